#pragma once
// The arithmetic of the graph window as plain functions: automatic scales,
// tick steps and labels, the layout of plot, panels and layer strip, the
// mapping between data and pixels, rubber-band zoom and zoom-out, marker
// corners and the curve palette. Pixels are integers as on a canvas.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvex/plots/graph_plot.h"

namespace korvex::graphs {

struct TRange {
  double min = 0;
  double max = 0;
  double Width() const noexcept { return max - min; }
  bool operator==(const TRange&) const = default;
};

struct TAxesRange {
  TRange x;
  TRange y;
  bool operator==(const TAxesRange&) const = default;
};

// Rounding to the nearest integer, halves to even.
int Rnd(double v) noexcept;

// The step of a range width R: 10^floor(log10 R), divided by 10 when the
// fractional part of log10 R is below log10 3, so R/s lies in [3, 30).
// 0 for a width that is not positive or not finite.
double ScaleStep(double width) noexcept;

// The range rounded outwards to multiples of the step (nullopt when the step
// is zero). A range whose ends are equal is first widened by 0.01 each way.
std::optional<TRange> RoundedRange(TRange r);

// Auto-scale of a group: the range of every point of every line, with 0
// always inside, each axis rounded by RoundedRange. nullopt when a step is
// zero (the window then closes).
std::optional<TAxesRange> AutoScale(const std::vector<TLine>& lines);

// The part of a graph of curves (p-y curves) a figure shows: deflections up
// to twice the largest at which a curve first reaches 99 % of its largest
// resistance on either side (beyond it the curves run on at about that
// resistance, out to the long deflections their last points reach), and the
// resistances the curves take there; rounded as AutoScale rounds. nullopt
// when that is no smaller than the auto-scale's range.
std::optional<TAxesRange> CurvesRange(const std::vector<TLine>& lines);

// Ticks of one axis: the number of labelled intervals that fit, the major
// and minor (a fifth) steps and the first and last tick index k (ticks at
// k × minor). `drawn` is false when there are no intervals or the last index
// does not exceed the first.
struct TAxisTicks {
  int intervals = 0;
  double major = 0;
  double minor = 0;
  int first = 0;
  int last = 0;
  bool drawn = false;
};
// `extent` in pixels (its absolute value counts), `h` the text height.
TAxisTicks AxisTicks(TRange r, int extent, int h);

// A number in general format with `digits` significant digits: fixed when
// the exponent is below `digits` and the value at least 1e-5 in magnitude,
// else "d.ddE±x"; trailing zeros removed ("0.6", "1.5E20", "-2.5E-6").
std::string FormatGeneral(double v, int digits);

// Pixel rectangles (right and bottom inclusive coordinates as on a canvas).
struct TPixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  bool Contains(int x, int y) const noexcept {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  bool operator==(const TPixelRect&) const = default;
};

enum class LayoutMode {
  kScreen,  // the window
  kPage,    // a printed page (the area is the page inside its margins)
  kBitmap,  // a saved picture: screen rules, half-inch strip, no title room
};
enum class TitlePlace { kNone, kTop, kBottom };

struct TLayoutInput {
  TPixelRect area;
  int px = 96;  // pixels per inch
  int py = 96;
  int h = 14;  // text height
  bool x_on_top = false;
  TitlePlace title = TitlePlace::kNone;
  bool show_layers = false;
  bool show_three = false;
  LayoutMode mode = LayoutMode::kScreen;
};

struct TPlotLayout {
  TPixelRect area;
  TPixelRect plot;
  std::array<TPixelRect, 3> panels{};  // panel 1 is the plot without ShowThree
  int panel_count = 1;
  TPixelRect strip;  // empty without ShowLayers
  bool has_strip = false;
};

TPlotLayout LayoutPlot(const TLayoutInput& in);

// Text height in pixels: 14 screen pixels (at 96 per inch) scaled to the
// resolution and by SizeFont / 10.
int TextHeight(int size_font, int py);

// Data to pixels in a panel; the inverse gives data for a pixel (0, 0 when
// the pixel is outside the panel's horizontal extent).
int DataToPixelX(double x, TRange r, const TPixelRect& panel);
int DataToPixelY(double y, TRange r, const TPixelRect& panel, bool x_on_top);
std::optional<std::pair<double, double>> PixelToData(int x, int y, const TAxesRange& r,
                                                     const TPixelRect& panel, bool x_on_top);

// Rubber-band zoom of one axis: the box's range ordered from low to high;
// when the full range is more than 20 times the box, the box's centre
// ± full/40; a range sticking out of the full range is shifted back inside.
TRange ZoomAxis(TRange full, double a, double b);
// Right-click zoom-out of one axis around the clicked value.
TRange ZoomOutAxis(TRange full, TRange current, double clicked);

// Marker shape of a line position (1 … 10) and its corner offsets for a
// resolution: corner i at (rnd(sin θi × px/32), −rnd(cos θi × py/32)).
int MarkerShape(int position) noexcept;
std::vector<std::pair<int, int>> MarkerCorners(int shape, int px, int py);

// Columns of a legend of `entries` rows of `row_height` pixels that keep it
// within `max_height` (at least one; no more than the entries).
int LegendColumns(int entries, int row_height, int max_height) noexcept;

// The curve palette: 17 RGB colours used by position modulo 17.
std::uint32_t PaletteColor(int position) noexcept;

}  // namespace korvex::graphs
