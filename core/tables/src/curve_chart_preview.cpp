/*
 * Builds the chart preview of a chart table's X and Y columns: the points sorted by x, axis titles
 * taken from the first caption lines, the data ranges and their number formats, and a fixed y
 * range for a flat curve. AxisValueFormat chooses fixed or scientific notation from the
 * magnitudes, and FormatAxisValue prints a value in that notation with the given decimal and
 * thousands separators. ShownRange widens an empty range, and AxisTicks places the ticks at 1, 2
 * or 5 times a power of ten.
 */
#include "korvex/tables/curve_chart_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "korvex/tables/column.h"
#include "korvex/tables/curve_point_checks.h"
#include "korvex/tables/grid_table_chart.h"

namespace korvex::tables {
namespace {

// A column position outside the table, such as a YColumn past the last column, gives an empty
// title instead of an error.
std::string AxisTitle(const TGridTableChart& table, int column) {
  if (column < 0 || column >= table.ColumnCount()) return {};
  const TColumn& c = table.Column(column);
  return c.CaptionLineCount() > 0 ? c.GetCaptionLine(0) : std::string();
}

// A column outside the table reads as 0 in every row; a column that is not real throws
// InvalidCastError from GetReal.
double CellValue(const TGridTableChart& table, int column, int row) {
  if (column < 0 || column >= table.ColumnCount()) return 0;
  return static_cast<double>(table.Column(column).GetReal(row));
}

// An empty table leaves the axis range and format as they were created.
void SetDataRange(AxisPreview& axis, const std::vector<double>& values) {
  if (values.empty()) return;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  axis.min = *lo;
  axis.max = *hi;
  axis.format = AxisValueFormat(axis.min, axis.max);
}

// Digits of a non-negative integer value with a separator every three.
std::string Grouped(const std::string& digits, std::string_view thousands) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Example: "1234567" has n = 7, so separators go before i = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += thousands;
    out += digits[i];
  }
  return out;
}

}  // namespace

// Examples: (0, 250000) is scientific, (0.0001, 0.0005) is scientific, and (0.0001, 0.5) is fixed.
std::string AxisValueFormat(double min, double max) {
  const double a = std::fabs(min);
  const double b = std::fabs(max);
  if (min == 0 && max == 0) return std::string(kFixedAxisFormat);
  if (a > 100000 || b > 100000) return std::string(kScientificAxisFormat);
  if (a < 0.001 && b < 0.001) return std::string(kScientificAxisFormat);
  return std::string(kFixedAxisFormat);
}

std::string FormatAxisValue(double x, std::string_view format, std::string_view decimal,
                            std::string_view thousands) {
  // NaN is the only value that is unequal to itself.
  if (!std::isfinite(x)) return x != x ? "NAN" : (x > 0 ? "INF" : "-INF");
  char buf[64];
  if (format == kScientificAxisFormat) {
    if (x == 0) return "0" + std::string(decimal) + "0E0";
    int e = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    double m = std::round(x / std::pow(10.0, e) * 1000.0) / 1000.0;
    // Example: 99999.9 gives e = 4 and m = 9.99999, which rounds to 10. That is moved to m = 1 and
    // e = 5, and prints as "1.0E5".
    if (std::fabs(m) >= 10) {
      m /= 10;
      ++e;
    } else if (std::fabs(m) < 1) {  // log10 rounded below the true exponent
      m *= 10;
      --e;
      m = std::round(m * 1000.0) / 1000.0;
    }
    std::snprintf(buf, sizeof buf, "%.3f", m);
    std::string mantissa(buf);
    while (mantissa.back() == '0' && mantissa[mantissa.size() - 2] != '.') mantissa.pop_back();
    mantissa.replace(mantissa.find('.'), 1, decimal);
    return mantissa + "E" + (e < 0 ? "-" : "") + std::to_string(std::abs(e));
  }
  // Fixed notation prints the magnitude to three decimals, drops trailing zeros and adds the sign
  // afterwards. Example: -1234.5 prints as "-1,234.5" with "," for thousands.
  std::snprintf(buf, sizeof buf, "%.3f", std::fabs(x));
  std::string text(buf);
  const std::size_t point = text.find('.');
  std::string decimals = text.substr(point + 1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  const std::string whole = text.substr(0, point);
  // A value that rounds to zero, such as -0.0004, prints as "0" rather than "-0".
  const bool negative = x < 0 && (whole != "0" || !decimals.empty());
  std::string out = (negative ? "-" : "") + Grouped(whole, thousands);
  if (!decimals.empty()) out += std::string(decimal) + decimals;
  return out;
}

// Examples: min = max = 5 gives 4.5 to 5.5, and min = max = 0 gives -1 to 1. When min > max, the
// padding is centred on min.
std::pair<double, double> ShownRange(double min, double max) {
  if (min < max) return {min, max};
  const double pad = min == 0 ? 1.0 : 0.1 * std::fabs(min);
  return {min - pad, min + pad};
}

// Example: 0 to 37 gives rough = 7.4 and power = 1. A step of 1 gives 37 intervals and a step of 2
// gives 18.5, both over 10, so the step is 5 and the ticks are 0, 5, ..., 35.
std::vector<double> AxisTicks(double min, double max) {
  std::vector<double> ticks;
  if (!(min < max) || !std::isfinite(min) || !std::isfinite(max)) return ticks;
  const double rough = (max - min) / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (const double f : {1.0, 2.0, 5.0, 10.0}) {
    step = f * power;
    if ((max - min) / step <= 10.0) break;
  }
  // The 1e-9 tolerances keep a bound that is a multiple of the step as a tick, even when the
  // division lands slightly off.
  const double first = std::ceil(min / step - 1e-9);
  for (double k = first;; k += 1) {
    double t = k * step;
    if (t > max + step * 1e-9) break;
    if (std::fabs(t) < step * 1e-9) t = 0;  // no "-0" from rounding
    ticks.push_back(t);
  }
  return ticks;
}

CurvePreview MakeCurvePreview(const TGridTableChart& table) {
  CurvePreview p;
  const int n = table.RowCount();
  const double y0 = n > 0 ? CellValue(table, table.YColumn, 0) : 0;
  // A single row counts as varied; with more rows the curve is flat when every y equals the first
  // one.
  bool varied = n == 1;
  for (int i = 0; i < n && !varied; ++i) varied = CellValue(table, table.YColumn, i) != y0;

  std::vector<double> xs;
  std::vector<double> ys;
  for (int i = 0; i < n; ++i) {
    const double x = CellValue(table, table.XColumn, i);
    double y = CellValue(table, table.YColumn, i);
    // On a flat curve the second point's y is scaled by 1.001, so the two points differ unless y
    // is zero; ys gets the scaled value as well.
    if (!varied && i == 1) y *= 1.001;
    p.points.emplace_back(x, y);
    xs.push_back(x);
    ys.push_back(y);
  }
  // Points with equal x keep their table order; xs and ys were collected before the sort, so the
  // ranges do not depend on it.
  std::stable_sort(p.points.begin(), p.points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  p.bottom.title = AxisTitle(table, table.XColumn);
  p.left.title = AxisTitle(table, table.YColumn);
  // Resisting quadrants are shown only when a p-y table charts its first column against its
  // second.
  p.resisting_quadrants =
      CurveKindOf(table) == CurveKind::kPY && table.XColumn == 0 && table.YColumn == 1;
  p.bottom.inverted = table.InvertedXAxis;
  p.left.inverted = table.InvertedYAxis;
  SetDataRange(p.bottom, xs);
  SetDataRange(p.left, ys);
  // Example: a flat curve at y = 50 fixes the left axis from 45 to 55.
  if (!varied && n > 0) {
    p.left.automatic = false;
    const double band = 0.1 * std::fabs(y0);
    // A flat curve at zero has no band: show it from -1 to 1.
    p.left.min = band > 0 ? y0 - band : -1;
    p.left.max = band > 0 ? y0 + band : 1;
  }
  return p;
}

}  // namespace korvex::tables
