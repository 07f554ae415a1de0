// The rules of the curves typed point by point, and the message a stored
// cell brings about in the shipped p-y and moment-EI point tables.
#include "korvex/tables/curve_point_checks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "korvex/tables/definition_file.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_registry.h"

namespace korvex::tables {
namespace {

using Kind = CurveFault::Kind;

// One rule case: the curve kind, the (x, y) points, and the expected faults as a kind and a
// zero-based point index, in the order CheckCurvePoints returns them.
struct RuleCase {
  const char* name;
  CurveKind kind;
  std::vector<CurvePoint> points;
  std::vector<std::pair<Kind, int>> faults;
};

// Folded marks the first point whose x is not greater than the one before, for instance -0.3 after
// -0.05 at index 2. Pushing marks the first point where p grows, index 1 in the sign case.
// Misses-zero is reported at index 0 when no point reaches y = 0, and it comes after pushing.
TEST(CurvePointChecks, RefusalsFirstThenWarnings) {
  const RuleCase cases[] = {
      {"resisting through the origin", CurveKind::kPY, {{-0.1, 50}, {0, 0}, {0.1, -50}}, {}},
      {"at-rest offset at y = 0", CurveKind::kPY, {{-0.1, 80}, {0, 30}, {0.1, -20}}, {}},
      {"folded (the issue's points)",
       CurveKind::kPY,
       {{-0.2, 80}, {-0.05, 20}, {-0.3, 90}, {0.1, -50}},
       {{Kind::kFolded, 2}}},
      {"repeated deflection", CurveKind::kPY, {{-0.1, 50}, {0, 0}, {0, -50}}, {{Kind::kFolded, 2}}},
      // p given the sign of y: the curve pushes everywhere.
      {"sign of the deflection",
       CurveKind::kPY,
       {{-0.1, -50}, {0, 0}, {0.1, 50}},
       {{Kind::kPushing, 1}}},
      {"excavation side only", CurveKind::kPY, {{0.01, -5}, {0.1, -50}}, {{Kind::kMissesZero, 0}}},
      {"pushing and short",
       CurveKind::kPY,
       {{0.01, -5}, {0.1, -50}, {0.2, -40}},
       {{Kind::kPushing, 2}, {Kind::kMissesZero, 0}}},
      {"moment-EI sound", CurveKind::kMomentEI, {{0, 1e5}, {100, 9e4}, {200, 5e4}}, {}},
      {"moments out of order",
       CurveKind::kMomentEI,
       {{0, 1e5}, {200, 9e4}, {100, 8e4}},
       {{Kind::kFolded, 2}}},
      {"EI zero", CurveKind::kMomentEI, {{0, 1e5}, {200, 0}}, {{Kind::kNotPositive, 1}}},
      // A moment-EI curve is not a p-y curve: an EI that rises is no "pushing".
      {"EI rising", CurveKind::kMomentEI, {{0, 1e5}, {200, 2e5}}, {}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto faults = CheckCurvePoints(c.kind, c.points);
    // ASSERT on the size stops the case before the loop could index past the expected faults.
    ASSERT_EQ(faults.size(), c.faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_EQ(faults[i].kind, c.faults[i].first);
      EXPECT_EQ(faults[i].point, c.faults[i].second);
      // Only folded and not-positive faults refuse the curve; pushing and misses-zero are
      // warnings.
      EXPECT_EQ(faults[i].Refused(),
                c.faults[i].first == Kind::kFolded || c.faults[i].first == Kind::kNotPositive);
    }
  }
}

std::string ShippedText() {
  std::ifstream in(KORVEX_TABLE_DEFINITIONS);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CurveCellTest : public ::testing::Test {
 protected:
  // plain_ and chart_ are declared before set_, so both registries already exist when
  // StandardTableClasses receives them.
  CurveCellTest() : set_(ReadDefinitions(ShippedText(), StandardTableClasses(plain_, chart_))) {}

  // Point table of a new p-y curve set or moment-EI curve, filled with rows.
  TGridTable& Points(const char* sets, int column, const std::vector<CurvePoint>& rows) {
    // The set table must exist in the shipped definitions, since Find is dereferenced. Its one
    // row's cell in the given column holds the point sub-table that is filled and returned.
    TGridTable& t = *set_.Find(sets);
    t.SetRowCount(1);
    TGridTable& points = *t.Cell(column, 0).GetSubTable();
    points.SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < points.RowCount(); ++r) {
      points.Cell(0, r).SetReal(rows[static_cast<std::size_t>(r)].first);
      points.Cell(1, r).SetReal(rows[static_cast<std::size_t>(r)].second);
    }
    return points;
  }

  TableRegistry plain_, chart_;
  TableSet set_;
};

// CurveCellMessage takes the table, a column and a row; messages number points from 1, so row 1 is
// point 2. A cell that breaks no rule gives an empty message.
TEST_F(CurveCellTest, StoredCellsOutOfOrderOrPushingAreNamed) {
  TGridTable& py = Points("PYCurves2", 1, {{-0.2, 80}, {-0.05, 20}, {0.1, -50}});
  ASSERT_EQ(CurveKindOf(py), CurveKind::kPY);
  EXPECT_EQ(CurveCellMessage(py, 0, 1), "");
  EXPECT_EQ(CurveCellMessage(py, 1, 1), "");
  // The third point typed over the second: y = -0.3 after -0.2.
  py.Cell(0, 1).SetText("-0.3");
  EXPECT_EQ(CurveCellMessage(py, 0, 1),
            "The deflection y of point 2, -0.3, is not greater than the deflection y of point 1, "
            "-0.2.\nThe points of a p-y curve go in increasing deflection; out of order the curve "
            "folds back and the analysis refuses it.\nThe value is kept, so that the curve can be "
            "typed point by point; correct it before running the analysis.");
  EXPECT_EQ(py.Cell(0, 1).GetText(), "-0.3");  // kept
  // Against the point after it.
  py.Cell(0, 1).SetText("0.2");
  EXPECT_NE(CurveCellMessage(py, 0, 1).find("The deflection y of point 3, 0.1, is not greater "
                                            "than the deflection y of point 2, 0.2."),
            std::string::npos);
  // Restoring -0.05 leaves the resistance rule as the only one broken next.
  py.Cell(0, 1).SetText("-0.05");
  // The resistance given the sign of the deflection.
  py.Cell(1, 2).SetText("50");
  EXPECT_EQ(CurveCellMessage(py, 1, 2),
            "The soil resistance p grows from point 2 (20) to point 3 (50): there the curve pushes "
            "the wall rather than resisting it.\nThe resistance takes the opposite sign to the "
            "deflection: p > 0 where y < 0 (towards the backfill), p < 0 where y > 0 (towards the "
            "excavation).\nThe value is kept, so that the curve can be typed point by point; "
            "correct it before running the analysis.");
}

TEST_F(CurveCellTest, MomentEiCellsAndOtherTables) {
  // In the moment-EI set the point table sits in column 2.
  TGridTable& mei = Points("MEICurves2", 2, {{0, 1e5}, {100, 9e4}});
  ASSERT_EQ(CurveKindOf(mei), CurveKind::kMomentEI);
  EXPECT_EQ(CurveCellMessage(mei, 1, 1), "");
  mei.Cell(1, 1).SetText("0");
  EXPECT_EQ(
      CurveCellMessage(mei, 1, 1),
      "The flexural rigidity EI of point 2, 0, is not positive; the analysis refuses it.\nThe "
      "value is kept, so that the curve can be typed point by point; correct it before "
      "running the analysis.");
  // A moment equal to the one before fails, because the order must be strictly increasing.
  mei.Cell(0, 1).SetText("0");
  EXPECT_NE(CurveCellMessage(mei, 0, 1).find("The bending moment of point 2, 0, is not greater "
                                             "than the bending moment of point 1, 0."),
            std::string::npos);
  // Other tables have no curve rules.
  TGridTable& stiffness = *set_.Find("PileSect");
  EXPECT_FALSE(CurveKindOf(stiffness).has_value());
  EXPECT_EQ(CurveCellMessage(stiffness, 0, 0), "");
}

}  // namespace
}  // namespace korvex::tables
