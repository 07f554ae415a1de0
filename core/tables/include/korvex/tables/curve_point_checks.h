#pragma once
// The rules of the curves typed point by point: the external p-y curves
// (table "PYCurve2": deflection y, soil resistance p) and the moment-EI
// curves (table "Rows2": bending moment, flexural rigidity). The engine looks
// a deflection or a curvature up by walking the points in order, so a curve
// is refused when
//   - its first column is not strictly increasing (the curve folds back), or
//   - (moment-EI) a flexural rigidity is not positive.
// A p-y curve is only warned about (an offset at y = 0, such as an at-rest
// pressure, is legitimate) when
//   - its resistance grows with the deflection anywhere (it pushes rather
//     than resists: p should take the opposite sign to y), or
//   - its points do not reach y = 0 from both sides (the first y above 0 or
//     the last below it).
// Used by the table window when a cell is stored (a message; the value is
// kept) and by the checks before a run.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvex::tables {

class TGridTable;

enum class CurveKind { kPY, kMomentEI };

// The kind of the point table `table` (or of its prototype); none for other
// tables.
std::optional<CurveKind> CurveKindOf(const TGridTable& table);

struct CurveFault {
  enum class Kind {
    kFolded,       // refused: point `point` is not beyond point `point` - 1
    kNotPositive,  // refused: the EI of point `point` is not positive
    kPushing,      // warned: p grows from point `point` - 1 to point `point`
    kMissesZero,   // warned: the points do not reach y = 0 from both sides
  };
  Kind kind;
  int point = 0;  // 0-based
  bool Refused() const { return kind == Kind::kFolded || kind == Kind::kNotPositive; }
};

using CurvePoint = std::pair<double, double>;  // (column 0, column 1)

// The first refusal of the points, else the warnings (each kind once, at its
// first point); empty when the curve is sound.
std::vector<CurveFault> CheckCurvePoints(CurveKind kind, const std::vector<CurvePoint>& points);

// The points of a point table, in row order.
std::vector<CurvePoint> CurvePointsOf(const TGridTable& table);

// What storing the cell (column, row) of a point table brought about: a
// message about that cell against its neighbouring points, or empty. The
// numbers are the cells' texts, passed through `shown` when given (the
// window shows them with the locale's decimal separator).
std::string CurveCellMessage(const TGridTable& table, int column, int row,
                             const std::function<std::string(const std::string&)>& shown = {});

}  // namespace korvex::tables
