/*
 * Provides the numeric and layout helpers for drawing the graphs. It covers rounding, nice axis
 * ranges and tick spacing, number formatting, splitting a page or bitmap into plot panels and a
 * layer strip, mapping between data and pixels, zooming, marker shapes, legend columns and line
 * colours. AutoScale and CurvesRange build ranges through RoundedRange and ScaleStep. AxisTicks
 * places ticks within such a range, and the pixel mappings use the same range and panel in both
 * directions.
 */
#include "korvex/plots/plot_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace korvex::graphs {

int Rnd(double v) noexcept {
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);  // the default mode rounds halves to even
  if (r >= 1e9) return 1000000000;
  if (r <= -1e9) return -1000000000;
  return static_cast<int>(r);
}

// Returns a power of ten s with width / s in [3, 30), or 0 for a zero, negative, NaN or infinite
// width. For width 2.5, s starts at 1, the ratio 2.5 is below 3, so s becomes 0.1 (ratio 25).
// Width 45 gives s = 10 (ratio 4.5).
double ScaleStep(double width) noexcept {
  if (!(width > 0) || !std::isfinite(width)) return 0;
  double s = std::pow(10.0, std::floor(std::log10(width)));
  // log10 is not exact at powers of ten and at 3 × 10^n: decide by the
  // ratio, which is what the step is for (width / s in [3, 30)).
  constexpr double kSlack = 1e-12;
  if (width / s >= 10 * (1 - kSlack)) s *= 10;
  if (width / s < 1 * (1 - kSlack)) s /= 10;
  if (width / s < 3 * (1 - kSlack)) s /= 10;
  return std::isfinite(s) && s > 0 ? s : 0;
}

// A zero-width range is first widened by 0.01 on each side. The ends are then rounded outward to
// multiples of the step: [1.23, 4.56] has width 3.33 and step 1, so it becomes [1, 5]. Nothing is
// returned when the step is 0 or the rounded ends are not finite and ordered.
std::optional<TRange> RoundedRange(TRange r) {
  if (r.max == r.min) {
    r.max += 0.01;
    r.min -= 0.01;
  }
  const double s = ScaleStep(r.max - r.min);
  if (s == 0) return std::nullopt;
  TRange out{s * std::floor(r.min / s), s * std::ceil(r.max / s)};
  if (!std::isfinite(out.min) || !std::isfinite(out.max) || !(out.max > out.min))
    return std::nullopt;
  return out;
}

// Widens x and y from TRange's starting values by every point of every line, then rounds each
// axis; if either axis cannot be rounded, there is no result.
std::optional<TAxesRange> AutoScale(const std::vector<TLine>& lines) {
  TRange x, y;
  for (const auto& line : lines) {
    for (const auto& p : line.Points) {
      if (p.X < x.min)
        x.min = p.X;
      else if (p.X > x.max)
        x.max = p.X;
      if (p.Y < y.min)
        y.min = p.Y;
      else if (p.Y > y.max)
        y.max = p.Y;
    }
  }
  const auto rx = RoundedRange(x);
  const auto ry = RoundedRange(y);
  if (!rx || !ry) return std::nullopt;
  return TAxesRange{*rx, *ry};
}

// Narrows the x range of p-y curves to twice the largest deflection at which any side of any curve
// first reaches 99% of its peak resistance. For example, if that deflection is 0.3, x is cut to at
// most [-0.6, 0.6] within the full range. There is no result when nothing reaches a positive
// resistance.
std::optional<TAxesRange> CurvesRange(const std::vector<TLine>& lines) {
  // The deflection at which each side of each curve reaches its resistance.
  double reach = 0;
  for (const auto& line : lines)
    for (const int side : {-1, 1}) {
      double largest = 0;
      for (const auto& p : line.Points)
        if (p.X * side > 0) largest = std::max(largest, std::fabs(p.Y));
      if (!(largest > 0)) continue;
      double at = std::numeric_limits<double>::infinity();
      for (const auto& p : line.Points)
        if (p.X * side > 0 && std::fabs(p.Y) >= 0.99 * largest) at = std::min(at, std::fabs(p.X));
      if (std::isfinite(at)) reach = std::max(reach, at);
    }
  if (!(reach > 0) || !std::isfinite(reach)) return std::nullopt;
  const auto full = AutoScale(lines);
  if (!full) return std::nullopt;
  const double limit = 2 * reach;
  TRange x{std::max(full->x.min, -limit), std::min(full->x.max, limit)};
  // The resistances along the part shown, the ends of each segment cut at
  // its edges included.
  TRange y;
  const auto take = [&y](double v) {
    y.min = std::min(y.min, v);
    y.max = std::max(y.max, v);
  };
  for (const auto& line : lines)
    for (std::size_t j = 0; j < line.Points.size(); ++j) {
      const TFloatPoint& p = line.Points[j];
      if (p.X >= x.min && p.X <= x.max) take(p.Y);
      if (j == 0) continue;
      const TFloatPoint& q = line.Points[j - 1];
      for (const double edge : {x.min, x.max})
        if ((q.X - edge) * (p.X - edge) < 0) take(q.Y + (p.Y - q.Y) * (edge - q.X) / (p.X - q.X));
    }
  const auto rx = RoundedRange(x);
  const auto ry = RoundedRange(y);
  if (!rx || !ry) return std::nullopt;
  // When the rounded cut still spans the full range, nothing is narrowed, so there is no result.
  if (rx->min <= full->x.min && rx->max >= full->x.max) return std::nullopt;
  return TAxesRange{*rx, *ry};
}

// Allows one interval per six text heights of extent. The major step is 1, 2, 5 or 10 times the
// power of ten below width / intervals, and the minor step is a fifth of it. For width 100 over
// 600 px with h = 10: 10 intervals, raw 10, g 10, q 1, so major 10 and minor 2.
TAxisTicks AxisTicks(TRange r, int extent, int h) {
  TAxisTicks t;
  if (h <= 0) return t;
  t.intervals = std::abs(extent) / (6 * h);
  const double width = r.max - r.min;
  if (t.intervals <= 0 || !(width > 0) || !std::isfinite(width)) return t;
  const double raw = width / t.intervals;
  const double g = std::pow(10.0, std::floor(std::log10(raw)));
  const double q = std::trunc(raw / g);
  if (q < 2)
    t.major = g;
  else if (q < 5)
    t.major = 2 * g;
  else if (q < 9)
    t.major = 5 * g;
  else
    t.major = 10 * g;
  t.minor = t.major / 5;
  if (!(t.minor > 0) || !std::isfinite(t.minor)) return t;
  // k × minor within [min, max], counted from 0 in minor steps (a small
  // allowance keeps multiples that land on an end despite rounding).
  const double eps = 1e-9;
  const double lo = std::ceil(r.min / t.minor - eps);
  const double hi = std::floor(r.max / t.minor + eps);
  // Zoomed ranges away from 0 are still counted from 0; the count is held
  // to what an int takes.
  const double first = std::clamp(std::min(lo, 0.0), -1e9, 0.0);
  const double last = std::clamp(std::max(hi, 0.0), 0.0, 1e9);
  t.first = static_cast<int>(first);
  t.last = static_cast<int>(last);
  t.drawn = t.last > t.first;
  return t;
}

// Uses plain notation when the rounded exponent is below digits and |v| is at least 1e-5;
// otherwise it writes the mantissa, "E" and the exponent, with trailing zeros dropped in both
// forms. 7.2 at 5 digits gives "7.2", 123456 at 5 gives "1.2346E5", and 1e-6 gives "1E-6".
std::string FormatGeneral(double v, int digits) {
  if (v == 0 || !std::isfinite(v)) return v == 0 ? "0" : (std::isnan(v) ? "NAN" : "INF");
  digits = std::clamp(digits, 1, 17);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, v);
  // Mantissa and exponent of the rounded value.
  std::string s(buf);
  const auto e = s.find('E');
  // The exponent comes from the rounded output, so 99999.7 at 5 digits rounds to 1.0000E+05 and
  // prints as "1E5".
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string out;
  if (exponent < digits && std::fabs(v) >= 1e-5) {
    const int decimals = std::max(0, digits - 1 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    out = buf;
    if (out.find('.') != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  } else {
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    out = mantissa + "E" + std::to_string(exponent);
  }
  // A negative value that rounds to zero prints without its sign.
  if (out == "-0") out = "0";
  return out;
}

// Page mode runs the plot to the area's right edge, and to its bottom when the X axis is on top,
// leaving 2h plus an eighth of px and h for the axis labels. Other modes inset every side. The
// layer strip takes px (page) or px / 2 (bitmap) off the right. Three panels are each (width − 4h
// − px / 2) / 3 wide with gaps of 2h + px / 4, and the last panel runs to the right edge,
// absorbing the rounding.
TPlotLayout LayoutPlot(const TLayoutInput& in) {
  TPlotLayout l;
  l.area = in.area;
  const int h = in.h, px = in.px, py = in.py;
  const int W = in.area.Width(), H = in.area.Height();
  const int x0 = in.area.left, y0 = in.area.top;
  TPixelRect p;
  if (in.mode == LayoutMode::kPage) {
    p.left = x0 + 2 * h + px / 8 + h / 8;
    p.right = in.area.right;
    if (in.x_on_top) {
      p.top = y0 + 2 * h + px / 8 + h / 8;
      p.bottom = in.area.bottom;
    } else {
      p.top = y0;
      p.bottom = in.area.bottom - (2 * h + px / 8 + h / 8);
    }
    if (in.title == TitlePlace::kTop) p.top += py / 4;
    if (in.title == TitlePlace::kBottom) p.bottom -= py / 2;
  } else {
    p.left = x0 + 2 * h + px / 8 + h / 8;
    p.right = x0 + W - px / 4 - h / 2;
    if (in.x_on_top) {
      p.top = y0 + 2 * h + py / 8 + h / 8;
      p.bottom = y0 + H - py / 4 - h / 2;
    } else {
      p.top = y0 + h / 2 + py / 4;
      p.bottom = y0 + H - 2 * h - py / 8 - h / 8;
    }
    if (in.title == TitlePlace::kTop) p.top += h / 8 + h;
    if (in.title == TitlePlace::kBottom) p.bottom -= h;
  }
  if (in.show_layers) {
    const int old_right = p.right;
    p.right -= in.mode == LayoutMode::kBitmap ? px / 2 : px;
    // The strip starts px / 5 right of the narrowed plot and ends at the plot's former right edge.
    l.strip = TPixelRect{p.right + px / 5, p.top, old_right, p.bottom};
    l.has_strip = true;
  }
  l.plot = p;
  if (in.show_three) {
    const int w = (p.Width() - 4 * h - px / 2) / 3;
    const int gap = 2 * h + px / 4;
    l.panels[0] = TPixelRect{p.left, p.top, p.left + w, p.bottom};
    l.panels[1] = TPixelRect{l.panels[0].right + gap, p.top, l.panels[0].right + gap + w, p.bottom};
    l.panels[2] = TPixelRect{l.panels[1].right + gap, p.top, p.right, p.bottom};
    l.panel_count = 3;
  } else {
    l.panels[0] = p;
    l.panel_count = 1;
  }
  return l;
}

// 14 pixels at 96 dpi for font size 10, scaled by py and the font size: py 192 with size 12 gives
// 33.6, rounded to 34.
int TextHeight(int size_font, int py) {
  return std::abs(Rnd(14.0 * py / 96.0 * size_font / 10.0));
}

// Maps r.min to panel.left and r.max to panel.right, rounding the offset to a whole pixel.
int DataToPixelX(double x, TRange r, const TPixelRect& panel) {
  return Rnd((x - r.min) / (r.max - r.min) * (panel.right - panel.left)) + panel.left;
}

// With the X axis on top, Y grows downward from the top edge, so depth reads downward; otherwise
// it grows upward from the bottom.
int DataToPixelY(double y, TRange r, const TPixelRect& panel, bool x_on_top) {
  const int d = Rnd((y - r.min) / (r.max - r.min) * (panel.bottom - panel.top));
  return x_on_top ? panel.top + d : panel.bottom - d;
}

// The inverse of the two mappings above, without rounding. A pixel left or right of the panel, or
// a panel of zero size, gives nothing; y is not checked against the panel, so rows above or below
// extrapolate.
std::optional<std::pair<double, double>> PixelToData(int x, int y, const TAxesRange& r,
                                                     const TPixelRect& panel, bool x_on_top) {
  if (x < panel.left || x > panel.right || panel.Width() == 0 || panel.Height() == 0)
    return std::nullopt;
  const double fx = static_cast<double>(x - panel.left) / panel.Width();
  const double d = x_on_top ? y - panel.top : panel.bottom - y;
  const double fy = d / panel.Height();
  return std::pair{r.x.min + fx * r.x.Width(), r.y.min + fy * r.y.Width()};
}

// A picked interval narrower than a twentieth of the full width is widened to that around its
// centre, then shifted, not shrunk, to lie inside the full range. For full [0, 100] and a pick of
// [98, 99], it widens to [96, 101] and shifts to [95, 100].
TRange ZoomAxis(TRange full, double a, double b) {
  TRange r{std::min(a, b), std::max(a, b)};
  const double fw = full.Width();
  if (fw > 20 * r.Width()) {
    const double c = (r.min + r.max) / 2;
    r = TRange{c - fw / 40, c + fw / 40};
  }
  if (r.min < full.min) {
    r.max += full.min - r.min;
    r.min = full.min;
  } else if (r.max > full.max) {
    r.min -= r.max - full.max;
    r.max = full.max;
  }
  return r;
}

// Doubles the current width around the click, capped at the full width, and keeps the result
// inside the full range. For full [0, 100], a current width of 20 and a click at 5, b is 20, the
// centre clamps to 20, and the result is [0, 40].
TRange ZoomOutAxis(TRange full, TRange current, double clicked) {
  const double b = std::min(current.Width(), full.Width() / 2);
  const double v = std::clamp(clicked, full.min + b, std::max(full.min + b, full.max - b));
  return TRange{v - b, v + b};
}

// Gives shapes 1 to 10, repeating every ten positions; a negative position uses its magnitude.
int MarkerShape(int position) noexcept {
  return (std::abs(position) % 10) + 1;
}

// Returns corner offsets from the marker centre, with the first corner repeated to close the
// outline, sized 1/32 of px and py. Shape 1 is a triangle with a corner at the bottom and shape 2
// a square. Any other value is clamped to 3 to 10 and gives a regular polygon with that many
// corners, starting at the top. Y is negated because screen rows grow downward.
std::vector<std::pair<int, int>> MarkerCorners(int shape, int px, int py) {
  using std::numbers::pi;
  std::vector<double> angles;
  if (shape == 1) {
    for (int i = 0; i <= 3; ++i) angles.push_back(pi + i * 2 * pi / 3);
  } else if (shape == 2) {
    for (int i = 0; i <= 4; ++i) angles.push_back(pi / 4 + i * pi / 2);
  } else {
    const int n = std::clamp(shape, 3, 10);
    for (int i = 0; i <= n; ++i) angles.push_back(i * 2 * pi / n);
  }
  const double rx = px / 32.0, ry = py / 32.0;
  std::vector<std::pair<int, int>> corners;
  for (double a : angles) corners.emplace_back(Rnd(std::sin(a) * rx), -Rnd(std::cos(a) * ry));
  return corners;
}

// For example, 25 entries in rows of 20 px with a height of 200 give 10 per column and 3 columns;
// there are never more columns than entries.
int LegendColumns(int entries, int row_height, int max_height) noexcept {
  if (entries <= 1 || row_height <= 0) return 1;
  const int per_column = std::max(1, max_height / row_height);
  return std::clamp((entries + per_column - 1) / per_column, 1, entries);
}

std::uint32_t PaletteColor(int position) noexcept {
  // Seventeen distinct colours, each at least 4.5:1 against the white
  // background so that lines and legend texts stay readable (no yellow,
  // light grey or bright cyan); the first ones keep the familiar order.
  static constexpr std::array<std::uint32_t, 17> kPalette = {
      0x000000, 0x0000FF, 0xD00000, 0x008000, 0x800080, 0x800000, 0x000080, 0xC000C0, 0x707000,
      0x008080, 0x6E6E6E, 0xB34A00, 0x6A5ACD, 0x9A6A00, 0xB03060, 0x505050, 0x0077AA};
  // Positions cycle through the 17 colours, and a negative position uses its magnitude.
  return kPalette[static_cast<std::size_t>(std::abs(position) % 17)];
}

}  // namespace korvex::graphs
