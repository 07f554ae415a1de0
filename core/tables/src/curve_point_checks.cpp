/*
 * Checks the points of the two curve tables recognised by their prototype's name (p-y and
 * moment-EI). The first column must increase strictly, moment-EI points need a positive EI, and a
 * p-y curve draws a warning where its resistance grows or where its deflections do not span zero.
 * CheckCurvePoints works on a list of points and stops at the first hard fault. CurveCellMessage
 * gives the message for one cell by comparing it with its neighbours, with `shown` optionally
 * reformatting the cell texts that the message quotes.
 */
#include "korvex/tables/curve_point_checks.h"

#include "korvex/tables/data.h"
#include "korvex/tables/grid_table.h"

namespace korvex::tables {
namespace {

// Ends every cell message, because the table keeps the faulty value.
constexpr const char* kKept =
    "The value is kept, so that the curve can be typed point by point; correct it before "
    "running the analysis.";

std::string Point(int row) {
  return "point " + std::to_string(row + 1);
}

using Shown = std::function<std::string(const std::string&)>;

// When set, `shown` maps the stored cell text to the text the message quotes.
std::string Text(const TGridTable& t, int column, int row, const Shown& shown) {
  const std::string text = t.Cell(column, row).GetText();
  return shown ? shown(text) : text;
}

double Value(const TGridTable& t, int column, int row) {
  return static_cast<double>(t.Cell(column, row).GetReal());
}

// The message about the first column of rows `a` < `b` out of order.
std::string Folded(const TGridTable& t, CurveKind kind, int a, int b, const Shown& shown) {
  const bool py = kind == CurveKind::kPY;
  const std::string what = py ? "deflection y" : "bending moment";
  return "The " + what + " of " + Point(b) + ", " + Text(t, 0, b, shown) +
         ", is not greater than the " + what + " of " + Point(a) + ", " + Text(t, 0, a, shown) +
         ".\nThe points of a " +
         (py ? "p-y curve go in increasing deflection"
             : "moment-EI curve go in increasing moment") +
         "; out of order the curve folds back and the analysis refuses it.\n" + kKept;
}

std::string Pushing(const TGridTable& t, int a, int b, const Shown& shown) {
  return "The soil resistance p grows from " + Point(a) + " (" + Text(t, 1, a, shown) + ") to " +
         Point(b) + " (" + Text(t, 1, b, shown) +
         "): there the curve pushes the wall rather than resisting it.\nThe resistance takes the "
         "opposite sign to the deflection: p > 0 where y < 0 (towards the backfill), p < 0 where "
         "y > 0 (towards the excavation).\n" +
         kKept;
}

}  // namespace

std::optional<CurveKind> CurveKindOf(const TGridTable& table) {
  // A sub-table is judged by its prototype's name, so each row table of a curve column is checked
  // like its prototype.
  const TGridTable* named = table.Prototype() != nullptr ? table.Prototype() : &table;
  if (named->Name() == "PYCurve2") return CurveKind::kPY;
  if (named->Name() == "Rows2") return CurveKind::kMomentEI;
  return std::nullopt;
}

std::vector<CurveFault> CheckCurvePoints(CurveKind kind, const std::vector<CurvePoint>& points) {
  using Kind = CurveFault::Kind;
  const int n = static_cast<int>(points.size());
  const auto at = [&](int k) { return points[static_cast<std::size_t>(k)]; };
  for (int k = 0; k < n; ++k) {
    // The first hard fault is returned alone and ends the check. Because of the negated
    // comparison, a NaN also counts as a fold.
    if (k > 0 && !(at(k).first > at(k - 1).first)) return {{Kind::kFolded, k}};
    if (kind == CurveKind::kMomentEI && !(at(k).second > 0.0)) return {{Kind::kNotPositive, k}};
  }
  std::vector<CurveFault> warnings;
  // Warnings apply only to p-y curves that have at least one point.
  if (kind != CurveKind::kPY || n == 0) return warnings;
  // Only the first pair in which p grows is reported.
  for (int k = 1; k < n; ++k)
    if (at(k).second > at(k - 1).second) {
      warnings.push_back({Kind::kPushing, k});
      break;
    }
  // The deflections must span 0: the first must be ≤ 0 and the last ≥ 0. For example, deflections
  // from 0.1 to 2 give kMissesZero.
  if (!(at(0).first <= 0.0 && at(n - 1).first >= 0.0)) warnings.push_back({Kind::kMissesZero, 0});
  return warnings;
}

std::vector<CurvePoint> CurvePointsOf(const TGridTable& table) {
  std::vector<CurvePoint> points;
  if (table.ColumnCount() < 2) return points;
  for (int r = 0; r < table.RowCount(); ++r)
    points.emplace_back(Value(table, 0, r), Value(table, 1, r));
  return points;
}

std::string CurveCellMessage(const TGridTable& table, int column, int row, const Shown& shown) {
  const std::optional<CurveKind> kind = CurveKindOf(table);
  // A table that is not a curve, has fewer than two columns, or is given a row out of range gets
  // no message.
  if (!kind || table.ColumnCount() < 2 || row < 0 || row >= table.RowCount()) return {};
  const int last = table.RowCount() - 1;
  // The cell is compared with the previous row first, so the message names the first neighbouring
  // pair that is out of order.
  if (column == 0) {
    if (row > 0 && !(Value(table, 0, row) > Value(table, 0, row - 1)))
      return Folded(table, *kind, row - 1, row, shown);
    if (row < last && !(Value(table, 0, row + 1) > Value(table, 0, row)))
      return Folded(table, *kind, row, row + 1, shown);
    return {};
  }
  if (column != 1) return {};
  if (*kind == CurveKind::kMomentEI) {
    if (Value(table, 1, row) > 0.0) return {};
    return "The flexural rigidity EI of " + Point(row) + ", " + Text(table, 1, row, shown) +
           ", is not positive; the analysis refuses it.\n" + kKept;
  }
  // In a p-y curve, p must not grow toward either neighbour. For example, -3 after -5 in the row
  // above gives the Pushing message.
  if (row > 0 && Value(table, 1, row) > Value(table, 1, row - 1))
    return Pushing(table, row - 1, row, shown);
  if (row < last && Value(table, 1, row + 1) > Value(table, 1, row))
    return Pushing(table, row, row + 1, shown);
  return {};
}

}  // namespace korvex::tables
