// The graph window's arithmetic: automatic scales, ticks and labels, layout,
// mapping, zoom and zoom-out, markers and the palette. Expected values are
// worked out by hand from the rules, not taken from the code.
#include "korvex/plots/plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "korvex/plots/graph_plot.h"

namespace g = korvex::graphs;

namespace {

std::vector<g::TLine> Lines(std::initializer_list<std::vector<g::TFloatPoint>> points) {
  std::vector<g::TLine> lines;
  for (const auto& p : points) {
    lines.emplace_back(static_cast<double>(lines.size() + 1));
    lines.back().Points = p;
  }
  return lines;
}

}  // namespace

TEST(ScaleStep, KeepsTheRangeOverStepBetweenThreeAndThirty) {
  struct Case {
    double width, step;
  };
  // log10 R fractional part below log10 3 = 0.477 divides by ten.
  for (const Case c : {Case{7.3, 1}, Case{25, 1}, Case{3, 1}, Case{2.99, 0.1}, Case{30, 10},
                       Case{0.02, 0.001}, Case{180, 10}, Case{350, 100}}) {
    const double s = g::ScaleStep(c.width);
    EXPECT_NEAR(s, c.step, c.step * 1e-12) << c.width;
    EXPECT_GE(c.width / s, 3 - 1e-9) << c.width;
    EXPECT_LT(c.width / s, 30) << c.width;
  }
  EXPECT_EQ(g::ScaleStep(0), 0);
  EXPECT_EQ(g::ScaleStep(-1), 0);
  EXPECT_EQ(g::ScaleStep(std::numeric_limits<double>::infinity()), 0);
}

TEST(AutoScale, RoundsOutwardsAndAlwaysHoldsZero) {
  // 0 … 7.3: step 1 gives [0, 8].
  auto r = g::AutoScale(Lines({{{0, 0}, {7.3, 2}}}));
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x.min, 0);
  EXPECT_DOUBLE_EQ(r->x.max, 8);
  // 0 … 25: the leading digit 2.5 is below 3, so step 1 and [0, 25].
  r = g::AutoScale(Lines({{{25, 1}}}));
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x.max, 25);
  EXPECT_DOUBLE_EQ(r->x.min, 0);
  // Points away from zero: 0 stays inside; negatives round away from zero.
  r = g::AutoScale(Lines({{{5, -3.2}, {6, -17.4}}}));
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x.min, 0);
  EXPECT_DOUBLE_EQ(r->x.max, 6);
  EXPECT_DOUBLE_EQ(r->y.min, -18);  // range 17.4: step 1
  EXPECT_DOUBLE_EQ(r->y.max, 0);
  // Every line counts, also the second one.
  r = g::AutoScale(Lines({{{1, 1}}, {{-40, 2}}}));
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->x.min, -40);
}

TEST(AutoScale, AllZeroPointsGetARangeAroundZero) {
  // ±0.01, then the step 0.001 of the width 0.02 keeps it.
  const auto r = g::AutoScale(Lines({{{0, 0}, {0, 0}}}));
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->x.min, -0.01, 1e-15);
  EXPECT_NEAR(r->x.max, 0.01, 1e-15);
  EXPECT_NEAR(r->y.min, -0.01, 1e-15);
  EXPECT_NEAR(r->y.max, 0.01, 1e-15);
  // No lines at all scale the same way.
  EXPECT_TRUE(g::AutoScale({}));
}

TEST(AutoScale, AnInfiniteWidthHasNoStep) {
  EXPECT_FALSE(g::AutoScale(Lines({{{1e308, 0}, {-1e308, 0}}})));
}

TEST(AxisTicks, SixhundredPixelsAndARangeOfEight) {
  // 600 / (6 × 14) = 7 intervals; raw 8/7 = 1.14: major 1, minor 0.2;
  // ticks k = 0 … 40, labels at k = 0, 5, … 40 (0, 1, … 8).
  const g::TAxisTicks t = g::AxisTicks({0, 8}, 600, 14);
  EXPECT_EQ(t.intervals, 7);
  EXPECT_DOUBLE_EQ(t.major, 1);
  EXPECT_DOUBLE_EQ(t.minor, 0.2);
  EXPECT_EQ(t.first, 0);
  EXPECT_EQ(t.last, 40);
  EXPECT_TRUE(t.drawn);
}

TEST(AxisTicks, MajorStepByLeadingDigit) {
  struct Case {
    double width;
    int intervals;
    double major;
  };
  // raw = width / intervals; q = leading digit of raw.
  for (const Case c : {Case{10, 10, 1},           // raw 1: q 1
                       Case{25, 10, 2},           // raw 2.5: q 2
                       Case{45, 10, 2},           // raw 4.5: q 4
                       Case{50, 10, 5},           // raw 5
                       Case{89, 10, 5},           // raw 8.9: q 8
                       Case{95, 10, 10},          // raw 9.5: q 9
                       Case{0.03, 10, 0.002}}) {  // raw 0.003: q 3
    const g::TAxisTicks t = g::AxisTicks({0, c.width}, 6 * 14 * c.intervals, 14);
    EXPECT_EQ(t.intervals, c.intervals);
    EXPECT_NEAR(t.major, c.major, c.major * 1e-9) << c.width;
    EXPECT_NEAR(t.minor, c.major / 5, c.major * 1e-9) << c.width;
  }
}

TEST(AxisTicks, NegativeRangesCountDownFromZero) {
  // [-130, 50] over 9 intervals: raw 20, major 20, minor 4;
  // k from -32 (-128 ≥ -130) to 12 (48 ≤ 50).
  const g::TAxisTicks t = g::AxisTicks({-130, 50}, 9 * 6 * 14, 14);
  EXPECT_DOUBLE_EQ(t.minor, 4);
  EXPECT_EQ(t.first, -32);
  EXPECT_EQ(t.last, 12);
  // Negative extents (a Y axis drawn upwards) count by their size.
  EXPECT_EQ(g::AxisTicks({-130, 50}, -9 * 6 * 14, 14).intervals, 9);
}

TEST(AxisTicks, TooSmallAPanelHasNoTicks) {
  const g::TAxisTicks t = g::AxisTicks({0, 8}, 83, 14);  // 83 / 84 = 0
  EXPECT_EQ(t.intervals, 0);
  EXPECT_FALSE(t.drawn);
}

TEST(AxisTicks, EndsThatAreMultiplesOfTheStepDespiteRounding) {
  // 0.3 / 0.02 is 14.999… in binary; the tick at 0.3 is kept.
  const g::TAxisTicks t = g::AxisTicks({0, 0.3}, 3 * 84, 14);
  EXPECT_NEAR(t.minor, 0.02, 1e-15);
  EXPECT_EQ(t.last, 15);
}

TEST(FormatGeneral, FourSignificantDigitsAsTickLabels) {
  EXPECT_EQ(g::FormatGeneral(3 * 0.2, 4), "0.6");
  EXPECT_EQ(g::FormatGeneral(-0.15, 4), "-0.15");
  EXPECT_EQ(g::FormatGeneral(0, 4), "0");
  EXPECT_EQ(g::FormatGeneral(-1e-17, 4), "-1E-17");
  EXPECT_EQ(g::FormatGeneral(1234.5678, 4), "1235");
  EXPECT_EQ(g::FormatGeneral(12346, 4), "1.235E4");
  EXPECT_EQ(g::FormatGeneral(0.0000125, 4), "0.0000125");
  EXPECT_EQ(g::FormatGeneral(0.0000012, 4), "1.2E-6");
  EXPECT_EQ(g::FormatGeneral(0.0001, 4), "0.0001");
  EXPECT_EQ(g::FormatGeneral(120.1, 15), "120.1");
  EXPECT_EQ(g::FormatGeneral(1, 15), "1");
  EXPECT_EQ(g::FormatGeneral(12.3456, 5), "12.346");
}

TEST(Layout, ScreenRulesWithCaptionsOnTop) {
  g::TLayoutInput in;
  in.area = {0, 0, 800, 600};
  in.px = in.py = 96;
  in.h = 14;
  in.x_on_top = true;
  const g::TPlotLayout l = g::LayoutPlot(in);
  // left 2h + px/8 + h/8 = 28 + 12 + 1; right 800 - 24 - 7.
  EXPECT_EQ(l.plot, (g::TPixelRect{41, 41, 769, 569}));  // bottom 600 - 24 - 7
  in.x_on_top = false;
  EXPECT_EQ(g::LayoutPlot(in).plot, (g::TPixelRect{41, 31, 769, 559}));  // top 7 + 24
  // A title on top moves the plot down by h/8 + h; at the bottom, up by h.
  in.title = g::TitlePlace::kTop;
  EXPECT_EQ(g::LayoutPlot(in).plot.top, 31 + 15);
  in.title = g::TitlePlace::kBottom;
  EXPECT_EQ(g::LayoutPlot(in).plot.bottom, 559 - 14);
}

TEST(Layout, LayerStripAndThreePanels) {
  g::TLayoutInput in;
  in.area = {0, 0, 1000, 700};
  in.h = 14;
  in.x_on_top = true;
  in.show_layers = true;
  in.show_three = true;
  const g::TPlotLayout l = g::LayoutPlot(in);
  // plot right 1000 - 31 = 969, minus an inch: 873; strip 873 + 19 … 969.
  EXPECT_EQ(l.plot.right, 873);
  EXPECT_TRUE(l.has_strip);
  EXPECT_EQ(l.strip.left, 892);
  EXPECT_EQ(l.strip.right, 969);
  // w = (832 - 56 - 48) / 3 = 242; panels 2h + px/4 = 52 apart.
  EXPECT_EQ(l.panel_count, 3);
  EXPECT_EQ(l.panels[0].left, 41);
  EXPECT_EQ(l.panels[0].right, 283);
  EXPECT_EQ(l.panels[1].left, 335);
  EXPECT_EQ(l.panels[1].right, 577);
  EXPECT_EQ(l.panels[2].left, 629);
  EXPECT_EQ(l.panels[2].right, 873);
  // A saved picture takes half an inch for the strip.
  in.mode = g::LayoutMode::kBitmap;
  EXPECT_EQ(g::LayoutPlot(in).plot.right, 969 - 48);
}

TEST(Layout, PrintedPageReachesTheAreaEdges) {
  g::TLayoutInput in;
  in.area = {600, 600, 6000, 4500};  // a page inside one-inch margins at 600 per inch
  in.px = in.py = 600;
  in.h = g::TextHeight(10, 600);  // 14 × 600 / 96 = 87.5 → 88
  EXPECT_EQ(in.h, 88);
  in.x_on_top = true;
  in.mode = g::LayoutMode::kPage;
  const g::TPlotLayout l = g::LayoutPlot(in);
  EXPECT_EQ(l.plot.right, 6000);
  EXPECT_EQ(l.plot.bottom, 4500);
  EXPECT_EQ(l.plot.top, 600 + 176 + 75 + 11);
  EXPECT_EQ(l.plot.left, 600 + 176 + 75 + 11);
  in.title = g::TitlePlace::kBottom;
  EXPECT_EQ(g::LayoutPlot(in).plot.bottom, 4500 - 300);
}

TEST(Mapping, DataToPixelsAndBack) {
  const g::TPixelRect panel{100, 50, 500, 450};
  const g::TAxesRange r{{0, 8}, {0, 40}};
  EXPECT_EQ(g::DataToPixelX(0, r.x, panel), 100);
  EXPECT_EQ(g::DataToPixelX(8, r.x, panel), 500);
  EXPECT_EQ(g::DataToPixelX(2, r.x, panel), 200);
  // Depth graphs grow downwards, others upwards.
  EXPECT_EQ(g::DataToPixelY(10, r.y, panel, true), 150);
  EXPECT_EQ(g::DataToPixelY(10, r.y, panel, false), 350);
  // Halves round to even: 0.5 → 0, 1.5 → 2.
  EXPECT_EQ(g::DataToPixelX(0.01, {0, 8}, panel), 100);  // 0.5 px
  EXPECT_EQ(g::DataToPixelX(0.03, {0, 8}, panel), 102);  // 1.5 px
  const auto back = g::PixelToData(200, 150, r, panel, true);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->first, 2);
  EXPECT_DOUBLE_EQ(back->second, 10);
  EXPECT_FALSE(g::PixelToData(99, 150, r, panel, true));
  EXPECT_FALSE(g::PixelToData(501, 150, r, panel, true));
}

TEST(Zoom, ABoxBecomesTheRangeOrderedLowToHigh) {
  const g::TRange r = g::ZoomAxis({0, 100}, 60, 20);
  EXPECT_DOUBLE_EQ(r.min, 20);
  EXPECT_DOUBLE_EQ(r.max, 60);
}

TEST(Zoom, ATinyBoxIsWidenedToATwentiethAroundItsCentre) {
  // Box 1 wide in a full range of 100: 100 > 20 × 1, so centre ± 100/40.
  const g::TRange r = g::ZoomAxis({0, 100}, 50, 51);
  EXPECT_DOUBLE_EQ(r.min, 50.5 - 2.5);
  EXPECT_DOUBLE_EQ(r.max, 50.5 + 2.5);
  EXPECT_DOUBLE_EQ(r.Width(), 100.0 / 20);
  // Exactly a twentieth is kept as drawn.
  const g::TRange k = g::ZoomAxis({0, 100}, 10, 15);
  EXPECT_DOUBLE_EQ(k.min, 10);
  EXPECT_DOUBLE_EQ(k.max, 15);
}

TEST(Zoom, AWidenedBoxStickingOutIsShiftedBackInside) {
  const g::TRange low = g::ZoomAxis({0, 100}, 0.2, 0.4);
  EXPECT_DOUBLE_EQ(low.min, 0);
  EXPECT_DOUBLE_EQ(low.max, 5);
  const g::TRange high = g::ZoomAxis({-40, 0}, -0.1, -0.05);
  EXPECT_DOUBLE_EQ(high.max, 0);
  EXPECT_DOUBLE_EQ(high.min, -2);
}

TEST(Zoom, RightClicksReturnToTheFullRangeAndStopThere) {
  const g::TRange full{0, 100};
  g::TRange r{40, 45};
  // Width 5 → 10 → 20 → 40 → 80 → then half the full range each way.
  const double widths[] = {10, 20, 40, 80, 100, 100};
  for (const double w : widths) {
    r = g::ZoomOutAxis(full, r, 42);
    EXPECT_DOUBLE_EQ(r.Width(), w);
    EXPECT_GE(r.min, full.min);
    EXPECT_LE(r.max, full.max);
  }
  EXPECT_EQ(r, full);
  // A click near an end is clamped so the range stays inside.
  const g::TRange edge = g::ZoomOutAxis(full, {0, 10}, 1);
  EXPECT_DOUBLE_EQ(edge.min, 0);
  EXPECT_DOUBLE_EQ(edge.max, 20);
}

TEST(Markers, ShapesCycleByLinePosition) {
  EXPECT_EQ(g::MarkerShape(0), 1);
  EXPECT_EQ(g::MarkerShape(9), 10);
  EXPECT_EQ(g::MarkerShape(10), 1);
  EXPECT_EQ(g::MarkerShape(11), 2);
  EXPECT_EQ(g::MarkerShape(15), 6);
}

TEST(Markers, CornersAtAThirtySecondOfAnInch) {
  // Shape 1: a triangle pointing down, corners at θ = π, 5π/3, 7π/3, 3π.
  const auto tri = g::MarkerCorners(1, 96, 96);
  ASSERT_EQ(tri.size(), 4u);
  EXPECT_EQ(tri[0], std::make_pair(0, 3));  // straight down: sin π = 0, -cos π × 3
  // 5π/3 at a radius of 10: sin = -0.866, cos = 0.5: (-8.66, -5) → (-9, -5).
  EXPECT_EQ(g::MarkerCorners(1, 320, 320)[1], std::make_pair(-9, -5));
  EXPECT_EQ(tri[3], tri[0]);
  // Shape 2: a square with corners on the diagonals, closed.
  const auto sq = g::MarkerCorners(2, 320, 320);  // radius 10
  ASSERT_EQ(sq.size(), 5u);
  EXPECT_EQ(sq[0], std::make_pair(7, -7));  // sin 45° × 10 = 7.07
  EXPECT_EQ(sq[2], std::make_pair(-7, 7));
  // Shape 6: a hexagon with its first corner straight up.
  const auto hex = g::MarkerCorners(6, 320, 320);
  ASSERT_EQ(hex.size(), 7u);
  EXPECT_EQ(hex[0], std::make_pair(0, -10));
  EXPECT_EQ(hex[3], std::make_pair(0, 10));
}

TEST(Palette, SeventeenColoursByPosition) {
  EXPECT_EQ(g::PaletteColor(0), 0x000000u);
  EXPECT_EQ(g::PaletteColor(1), 0x0000FFu);
  EXPECT_EQ(g::PaletteColor(2), 0xD00000u);
  EXPECT_EQ(g::PaletteColor(17), g::PaletteColor(0));
  EXPECT_EQ(g::PaletteColor(35), g::PaletteColor(1));
}

TEST(Legend, LongLegendsGoIntoColumnsWithinTheHeight) {
  const struct {
    int entries, row_height, max_height, columns;
  } cases[] = {
      {3, 20, 300, 1},   // 60 px fit
      {15, 20, 300, 1},  // exactly 300
      {16, 20, 300, 2},  // one row too many
      {20, 27, 285, 2},  // ten rows of 27 per column
      {40, 20, 100, 8},  // five rows per column
      {5, 20, 10, 5},    // not even one row fits: one per column, no more
      {1, 20, 0, 1},    {0, 20, 300, 1}, {4, 0, 300, 1},  // no height known
  };
  for (const auto& c : cases)
    EXPECT_EQ(g::LegendColumns(c.entries, c.row_height, c.max_height), c.columns)
        << c.entries << " rows of " << c.row_height << " within " << c.max_height;
}

// Relative luminance of an sRGB colour (WCAG 2 definition).
double Luminance(std::uint32_t rgb) {
  auto linear = [](std::uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
         0.0722 * linear(rgb & 0xFF);
}

// Lines and legend texts are drawn in these colours on white: every one must
// read as text does (contrast 4.5:1 at least), and no two curves may share a
// colour.
TEST(Palette, EveryColourReadsOnWhiteAndNoneRepeats) {
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 17; ++i) {
    const std::uint32_t rgb = g::PaletteColor(i);
    const double contrast = (1.0 + 0.05) / (Luminance(rgb) + 0.05);
    EXPECT_GE(contrast, 4.5) << "palette position " << i << " colour " << std::hex << rgb;
    EXPECT_TRUE(seen.insert(rgb).second) << "palette position " << i << " repeats a colour";
  }
  // Spot checks of the formula: yellow and light grey are unreadable.
  EXPECT_LT((1.05) / (Luminance(0xFFFF00) + 0.05), 1.1);
  EXPECT_NEAR((1.05) / (Luminance(0xC0C0C0) + 0.05), 1.82, 0.01);
}

TEST(GraphPlot, LinesAndPointsGrowAndShrinkFromTheEnd) {
  g::TGraphPlot plot;
  plot.SetLineCount(g::LineGroup::kMain, 3);
  EXPECT_EQ(plot.Line(g::LineGroup::kMain, 2).Value, 3);
  plot.SetPointCount(g::LineGroup::kMain, 4);
  EXPECT_EQ(plot.GetPointCount(g::LineGroup::kMain), 4);
  plot.Line(g::LineGroup::kMain, 0).Points[0] = {1, 2};
  plot.SetPointCount(g::LineGroup::kMain, 2);
  EXPECT_EQ(plot.GetPoint(g::LineGroup::kMain, 0, 0).Y, 2);
  plot.SetLineCount(g::LineGroup::kMain, -5);
  EXPECT_EQ(plot.GetLineCount(g::LineGroup::kMain), 0);
  EXPECT_EQ(plot.GetPointCount(g::LineGroup::kMain), 0);
}

TEST(GraphPlot, DefaultNamesAndFirstTwentyActive) {
  g::TGraphPlot plot;
  plot.CurveName = "Load #";
  plot.SetLineCount(g::LineGroup::kMain, 25);
  EXPECT_EQ(plot.LineName(0), "Load #1");
  plot.Line(g::LineGroup::kMain, 1).Value = 120.1;
  EXPECT_EQ(plot.LineName(1), "Load #120.1");
  plot.Line(g::LineGroup::kMain, 2).Name = "Stage: 3";
  EXPECT_EQ(plot.LineName(2), "Stage: 3");
  plot.ResetActiveLines();
  for (int i = 0; i < 25; ++i) EXPECT_EQ(plot.Line(g::LineGroup::kMain, i).Active, i < 20) << i;
}

TEST(GraphPlot, UnitsPatternsAndClamping) {
  EXPECT_EQ(g::ExpandUnits("F/L", 1), "lbs/in");
  EXPECT_EQ(g::ExpandUnits("F/L", 2), "kN/m");
  EXPECT_EQ(g::ExpandUnits("L2", 1), "ft");
  EXPECT_EQ(g::ExpandUnits("F1-L1", 1), "kips-in");
  EXPECT_EQ(g::ExpandUnits("F2/L1", 2), "kN/mm");
  EXPECT_EQ(g::ExpandUnits("F/L", 3), "F/L");
  g::TGraphPlot plot;
  plot.SetUnits(7);
  EXPECT_EQ(plot.Units(), 3);
  plot.SetUnits(0);
  EXPECT_EQ(plot.Units(), 1);
  EXPECT_EQ(plot.AxisCaption("p", "F/L"), "p (lbs/in)");
  EXPECT_EQ(plot.AxisCaption("Bending Moment (in-kips)", ""), "Bending Moment (in-kips)");
}

// A figure of p-y curves shows them where they bend: to twice the largest
// deflection at which a side first reaches 99 % of its largest resistance,
// not out to the long deflections of their last points.
TEST(CurvesRange, UpToTwiceTheDeflectionThatReachesTheResistance) {
  // Two curves: one reaches 100 at y = -2 and -50 at y = 1; the other 40 at
  // y = -4 and -20 at y = 3; both run on flat to y = +-360.
  std::vector<g::TLine> lines(2);
  lines[0].Points = {{-360, 100}, {-2, 100}, {-1, 60}, {0, 0}, {1, -50}, {360, -50}};
  lines[1].Points = {{-360, 40}, {-4, 40}, {0, 0}, {3, -20}, {360, -20}};
  const auto range = g::CurvesRange(lines);
  ASSERT_TRUE(range.has_value());
  // Deflections to 2 x 4 = 8 each way, rounded by the auto-scale's step.
  EXPECT_EQ(range->x, g::RoundedRange({-8, 8}));
  // The resistances met inside that range.
  EXPECT_EQ(range->y, g::RoundedRange({-50, 100}));
  // A resistance reached only at the last point: the whole curve is shown.
  std::vector<g::TLine> rising(1);
  rising[0].Points = {{-10, 10}, {0, 0}, {10, -10}};
  EXPECT_FALSE(g::CurvesRange(rising).has_value());
  // A curve that falls after its peak (strong rock): the peak's deflection.
  std::vector<g::TLine> peak(1);
  peak[0].Points = {{-100, 5}, {-1, 50}, {0, 0}, {1, -50}, {100, -5}};
  const auto at_peak = g::CurvesRange(peak);
  ASSERT_TRUE(at_peak.has_value());
  EXPECT_EQ(at_peak->x, g::RoundedRange({-2, 2}));
  // No resistance at all: nothing to choose.
  std::vector<g::TLine> flat(1);
  flat[0].Points = {{-1, 0}, {1, 0}};
  EXPECT_FALSE(g::CurvesRange(flat).has_value());
}
