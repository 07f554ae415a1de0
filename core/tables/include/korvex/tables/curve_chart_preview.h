#pragma once
// What the chart above a curve table shows: the points of the table's X and
// Y columns in the table's current units, the axis titles, the number
// format of each axis and the left axis's range. Plain data; the window
// draws it with its chart control.
//
// Rules: the points are drawn in ascending order of X. When every row has
// the Y of row 0 (and there is more than one row) the curve is flat: its
// second point is drawn at 1.001 times that Y and the left axis is fixed to
// the band of 10 % around it; otherwise the axes follow the data. An axis
// shows "#,##0.###", or "#.0##E-0" when its data reach beyond 100000 in
// size or stay, not all zero, below 0.001. The chart of a p-y curve table
// marks the quadrants of a resisting curve.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvex::tables {

class TGridTableChart;

inline constexpr std::string_view kFixedAxisFormat = "#,##0.###";
inline constexpr std::string_view kScientificAxisFormat = "#.0##E-0";

struct AxisPreview {
  std::string title;  // caption line 0 of the column with its unit label
  bool inverted = false;
  std::string format{kFixedAxisFormat};
  bool automatic = true;  // the range follows the data
  double min = 0;         // the data range, or the fixed range
  double max = 0;
};

struct CurvePreview {
  std::vector<std::pair<double, double>> points;  // (X, Y), ascending X
  AxisPreview bottom;
  AxisPreview left;
  // A p-y curve: the chart marks the two quadrants a resisting curve passes
  // through (y < 0 with p > 0, y > 0 with p < 0).
  bool resisting_quadrants = false;
};

CurvePreview MakeCurvePreview(const TGridTableChart& table);

// The format for an axis whose data run from `min` to `max`.
std::string AxisValueFormat(double min, double max);

// `x` in one of the two axis formats, with the given separators:
// "#,##0.###" groups thousands and shows up to three decimals ("12,345.679",
// "0.5", "-3"); "#.0##E-0" shows one integer digit, one to three decimals
// and the exponent ("4.5E6", "5.005E6", "1.25E-4").
std::string FormatAxisValue(double x, std::string_view format, std::string_view decimal = ".",
                            std::string_view thousands = ",");

// The range an axis shows for [min, max]: the range itself, or around a
// single value by 10 % of it (by 1 for zero).
std::pair<double, double> ShownRange(double min, double max);

// Tick values of a shown range: multiples of 1, 2 or 5 times a power of ten,
// about five to ten of them, all within the range.
std::vector<double> AxisTicks(double min, double max);

}  // namespace korvex::tables
