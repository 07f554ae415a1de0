// The physical limits of the project's fields and columns: one rule set for
// a dialog field and a table cell of the same quantity, in every unit
// system; every number a project holds is limited to what a wall and its
// soil can be (not to what a double holds); only the quantities that have a
// direction may be negative; and every bundled example lies within them.
#include "korvex/project/physical_limits.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "korvex/files/project_files.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/project_fields.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/int_column.h"
#include "korvex/tables/table_column.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using tables::TFloatColumn;
using tables::TIntColumn;

class PhysicalLimitsTest : public ProjectTest {
 protected:
  TFloatColumn& Real(const std::string& table, int column) {
    for (TGridTable* t : tables().AllTables())
      if (t->Name() == table) return dynamic_cast<TFloatColumn&>(t->Column(column));
    throw std::runtime_error("no table " + table);
  }
};

// A field and a column that hold the same quantity refuse the same entries,
// in English (ft), SI (m) and the other units.
TEST_F(PhysicalLimitsTest, AFieldAndACellOfOneQuantityHaveTheSameLimits) {
  struct Pair {
    const char* field;
    const char* table;
    int column;
  } pairs[] = {
      {"FreeHeight", "NewSoil", kLayerDepthColumn},
      {"WaterDepthBackfill", "TiebackTable1", 0},
      {"WaterDepthExcavation", "PYMod", 0},
      {"FreeHeight", "LongSoil", kLayerDepthColumn},
      {"FreeHeight", "DistLoad", 0},
  };
  for (int system = 1; system <= 3; ++system) {
    project.SetUnitSystem(system);
    for (const Pair& p : pairs) {
      SCOPED_TRACE(std::string(p.field) + " / " + p.table + ", unit system " +
                   std::to_string(system));
      const ShownRange field = FindField(p.field)->Limits(system);
      const TFloatColumn& column = Real(p.table, p.column);
      EXPECT_EQ(column.MinValue(), field.min);
      EXPECT_EQ(column.MaxValue(), field.max);
    }
  }
  // Tens to hundreds of metres of wall, not a million feet.
  EXPECT_EQ(FindField("FreeHeight")->Limits(1).max, 1000);
  EXPECT_EQ(FindField("FreeHeight")->Limits(2).max, 300);
  // The other units (F, L) have no scale: the wider of the two.
  EXPECT_EQ(FindField("FreeHeight")->Limits(3).max, 1000);
  EXPECT_EQ(FindField("PYWidth")->Limits(2).max, 3);
  EXPECT_EQ(FindField("PYWidth")->Limits(3).max, 120);
}

// The quantities that have a direction (loads, moments, deflections and
// slopes, the angle of an anchor, the points and multipliers of an external
// curve); everything else (depths, lengths, widths, areas, counts, unit
// weights, strengths, stiffnesses, moduli, factors) is never negative.
const std::set<std::pair<std::string, int>> kSigned = {
    {"Soillayer", 2},     {"Soillayer", 3}, {"BoundCond", 3}, {"BoundCond", 4}, {"BoundCond", 5},
    {"TiebackTable1", 4}, {"DistLoad", 1},  {"LongDist", 1},  {"PYCurves2", 2}, {"PYCurves2", 3},
    {"PYCurve2", 0},      {"PYCurve2", 1},  {"Rows2", 0},
};

TEST_F(PhysicalLimitsTest, EveryNumberHasPhysicalLimitsAndOnlyDirectedOnesGoBelowZero) {
  // Far below what a double holds, far above anything a wall needs.
  constexpr long double kUnphysical = 1.0E17L;
  for (const ProjectField& f : ProjectFields()) {
    for (int system = 1; system <= 3; ++system) {
      SCOPED_TRACE(std::string(f.key) + ", unit system " + std::to_string(system));
      const ShownRange r = f.Limits(system);
      EXPECT_LT(r.max, kUnphysical);
      EXPECT_GT(r.min, -kUnphysical);
      if (std::string_view(f.key) == "BackfillSlope")
        EXPECT_LT(r.min, 0);
      else
        EXPECT_GE(r.min, 0);
    }
  }
  int reviewed = 0;
  for (int system = 1; system <= 3; ++system) {
    project.SetUnitSystem(system);
    for (TGridTable* t : tables().AllTables()) {
      for (int c = 0; c < t->ColumnCount(); ++c) {
        SCOPED_TRACE(t->Name() + " column " + std::to_string(c) + ", unit system " +
                     std::to_string(system));
        const bool directed = kSigned.count({t->Name(), c}) > 0;
        if (auto* real = dynamic_cast<TFloatColumn*>(&t->Column(c))) {
          ++reviewed;
          EXPECT_LT(real->MaxValue(), kUnphysical);
          EXPECT_GT(real->MinValue(), -kUnphysical);
          if (directed)
            EXPECT_LT(real->MinValue(), 0);
          else
            EXPECT_EQ(real->MinValue(), 0);
        } else if (auto* integer = dynamic_cast<TIntColumn*>(&t->Column(c))) {
          // Node numbers: the top of the wall to the tip of the longest.
          EXPECT_EQ(integer->Min(), 0);
          EXPECT_EQ(integer->Max(), limits::kMaxIncrements);
        }
      }
    }
  }
  EXPECT_GT(reviewed, 100);
}

// The limits refuse no wall a user has: every value of every bundled
// example lies within them.
TEST_F(PhysicalLimitsTest, EveryExampleLiesWithinTheLimits) {
  for (const std::string& example : Examples()) {
    SCOPED_TRACE(example);
    const fs::path file = kSourceDir / "examples" / example;
    ASSERT_NO_THROW(
        OpenProject(project, file.string(), FileVersionForPath(file.string()), dialogs));
    const int system = project.UnitSystem();
    for (const ProjectField& f : ProjectFields()) {
      const double held = f.get(project);
      EXPECT_NO_THROW(f.Check(held, system)) << f.key << " = " << held;
    }
    for (TGridTable* t : tables().ProjectTableList()) {
      std::vector<TGridTable*> with_subtables = {t};
      for (int c = 0; c < t->ColumnCount(); ++c)
        for (int r = 0; r < t->RowCount(); ++r)
          if (t->Column(c).TypeCode() == tables::TTableColumn::kTypeCode)
            if (TGridTable* sub = t->Column(c).GetSubTable(r)) {
              with_subtables.push_back(sub);
              for (int sc = 0; sc < sub->ColumnCount(); ++sc)
                for (int sr = 0; sr < sub->RowCount(); ++sr)
                  if (sub->Column(sc).TypeCode() == tables::TTableColumn::kTypeCode)
                    if (TGridTable* curve = sub->Column(sc).GetSubTable(sr))
                      with_subtables.push_back(curve);
            }
      for (TGridTable* table : with_subtables)
        for (int c = 0; c < table->ColumnCount(); ++c) {
          auto* real = dynamic_cast<TFloatColumn*>(&table->Column(c));
          if (real == nullptr) continue;
          for (int r = 0; r < table->RowCount(); ++r) {
            const long double x = real->GetReal(r);
            EXPECT_TRUE(x >= real->MinValue() && x <= real->MaxValue())
                << table->Name() << " column " << c << " row " << r << ": "
                << static_cast<double>(x);
          }
        }
    }
  }
}

}  // namespace
}  // namespace korvex::project::testing
