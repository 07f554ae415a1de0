/*
 * Turns the user p-y and moment-EI curve tables into run findings. CurvesOf gathers each applied
 * row that has a points sub-table, together with its message name, the table to check and, for p-y
 * sets, its two multipliers. CurveChecks scales each curve's points by those factors, passes them
 * to CheckCurvePoints, and writes every fault as a refusal or a doubt through Refusal or Doubt.
 * DoubtQuestion then builds the question the program asks from the doubts' texts.
 */
#include "korvex/checks/curve_checks.h"

#include <string>
#include <vector>

#include "korvex/numeric/number_text.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/curve_point_checks.h"

namespace korvex::project {
namespace {

using tables::CurveFault;
using tables::CurveKind;

// Column indices of the External p-y Curves rows; the points column holds a sub-table.
constexpr int kPYNodeColumn = 0, kPYPointsColumn = 1, kPYMultiplierColumn = 2,
              kYMultiplierColumn = 3;
constexpr int kMEIFromColumn = 0, kMEIToColumn = 1, kMEIPointsColumn = 2;

// Converts a zero-based point index to its one-based label; k = 0 gives "point 1".
std::string Point(int k) {
  return "point " + std::to_string(k + 1);
}

// One curve to check: its name in messages, the table that asks to be
// checked, and its points as the engine takes them.
struct Curve {
  std::string name;
  std::string where;
  const TGridTable* points;
  CurveKind kind;
  // x_factor scales each point's first column and y_factor its second. Moment-EI curves keep 1 and
  // 1.
  double x_factor = 1, y_factor = 1;
};

std::vector<Curve> CurvesOf(const TProgramData& project) {
  std::vector<Curve> curves;
  const auto& t = project.Tables();
  if (project.ApplyExternalPYCurves) {
    const TGridTable& sets = t.ExternalPYCurves();
    for (int r = 0; r < sets.RowCount(); ++r) {
      const TGridTable* points = sets.Cell(kPYPointsColumn, r).GetSubTable();
      // A row without a points sub-table gives no curve, and so no finding.
      if (points == nullptr) continue;
      // The argument order matters: the y-multiplier (column 3) becomes x_factor, and the
      // p-multiplier (column 2) becomes y_factor.
      curves.push_back({"p-y curve set " + std::to_string(r + 1) + " (node " +
                            sets.Cell(kPYNodeColumn, r).GetText() + ")",
                        "Please check the External p-y Curves table.", points, CurveKind::kPY,
                        static_cast<double>(sets.Cell(kYMultiplierColumn, r).GetReal()),
                        static_cast<double>(sets.Cell(kPYMultiplierColumn, r).GetReal())});
    }
  }
  if (project.ApplyMEICurves) {
    const TGridTable& mei = t.MEICurves();
    for (int r = 0; r < mei.RowCount(); ++r) {
      const TGridTable* points = mei.Cell(kMEIPointsColumn, r).GetSubTable();
      if (points == nullptr) continue;
      curves.push_back({"Moment-EI curve " + std::to_string(r + 1) + " (nodes " +
                            mei.Cell(kMEIFromColumn, r).GetText() + " to " +
                            mei.Cell(kMEIToColumn, r).GetText() + ")",
                        "Please check the Nonlinear Moment vs EI Curves table.", points,
                        CurveKind::kMomentEI});
    }
  }
  return curves;
}

// A non-positive EI quotes column 1 of the faulty point. Any other refusal is taken as an order
// fault, which compares point k with point k − 1, so it expects k ≥ 1. The message quotes the
// values as typed, not as scaled.
std::string Refusal(const Curve& c, const CurveFault& f) {
  const TGridTable& t = *c.points;
  const int k = f.point;
  if (f.kind == CurveFault::Kind::kNotPositive)
    return c.name + ", " + Point(k) + ":\nthe flexural rigidity EI, " + t.Cell(1, k).GetText() +
           ", is not positive.\n" + c.where;
  const bool py = c.kind == CurveKind::kPY;
  const std::string what = py ? "deflection y" : "bending moment";
  // A negative y-multiplier turns the order of the points the engine uses.
  const std::string turned = c.x_factor < 0 ? "times the y-multiplier of the set, " +
                                                  numeric::FormatGeneral(c.x_factor, 15) + ", "
                                            : std::string();
  return c.name + ", " + Point(k) + ":\nthe " + what + ", " + t.Cell(0, k).GetText() + ", " +
         turned + "is not greater than " + t.Cell(0, k - 1).GetText() + " of " + Point(k - 1) +
         ".\nThe points of a " + (py ? "p-y" : "moment-EI") + " curve go in increasing " +
         (py ? "deflection" : "moment") + "; out of order the curve folds back.\n" + c.where;
}

// Any doubt other than pushing is written as a curve that does not reach y = 0, quoting the first
// and last typed y.
std::string Doubt(const Curve& c, const CurveFault& f) {
  const TGridTable& t = *c.points;
  if (f.kind == CurveFault::Kind::kPushing)
    return c.name + ": the soil resistance p grows with the deflection from " + Point(f.point - 1) +
           " to " + Point(f.point) +
           ", so the curve pushes the wall there rather than resisting it (p takes the opposite "
           "sign to y).";
  return c.name + ": its points do not reach y = 0 from both sides (y from " +
         t.Cell(0, 0).GetText() + " to " + t.Cell(0, t.RowCount() - 1).GetText() + ").";
}

}  // namespace

// For stage 2, each text starts "Stage 2: "; an unstaged project (stage 0) gets no prefix.
std::vector<RunCheck> CurveChecks(const TProgramData& project, int stage) {
  const std::string prefix = stage > 0 ? "Stage " + std::to_string(stage) + ": " : std::string();
  std::vector<RunCheck> checks;
  for (const Curve& c : CurvesOf(project)) {
    std::vector<tables::CurvePoint> points = tables::CurvePointsOf(*c.points);
    // Points are scaled in place, so the rules judge the curve as the engine takes it.
    for (auto& [x, y] : points) {
      x *= c.x_factor;
      y *= c.y_factor;
    }
    for (const CurveFault& f : tables::CheckCurvePoints(c.kind, points)) {
      // After a curve's first refusal, its remaining faults are dropped. Doubts listed before that
      // refusal are kept.
      if (f.Refused()) {
        checks.push_back({RunCheck::Kind::kRefusal, stage, prefix + Refusal(c, f)});
        break;
      }
      checks.push_back({RunCheck::Kind::kDoubt, stage, prefix + Doubt(c, f)});
    }
  }
  return checks;
}

std::string DoubtQuestion(const std::vector<std::string>& doubts) {
  // A box the screen can hold: the first few, then how many more.
  constexpr std::size_t kListed = 4;
  std::string text = "Some p-y curves may not be what was meant:\n";
  for (std::size_t i = 0; i < doubts.size() && i < kListed; ++i) text += "\n- " + doubts[i];
  if (doubts.size() > kListed)
    text += "\n- and " + std::to_string(doubts.size() - kListed) + " more of the same kinds.";
  text +=
      "\n\nA resisting p-y curve runs through increasing deflection y with p of the opposite "
      "sign (p > 0 towards the backfill, p < 0 towards the excavation); an offset at y = 0 is "
      "allowed.\n\nRun the analysis anyway?";
  return text;
}

}  // namespace korvex::project
