// The chart preview of curve tables: points, axis titles, formats, ranges.
#include "korvex/tables/curve_chart_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "korvex/tables/grid_table_chart.h"
#include "table_fixture.h"

namespace korvex::tables {
namespace {

// Two chart tables: p-y points with 2 to 17 rows and units L against F/L, and moment-EI points
// with up to 100 rows and units F-L against F-L^2. The last line of each Col block holds the chart
// properties, which pick the plotted columns.
constexpr std::string_view kCurves = R"(
object PYCurve2: TGridTableChart
  Identifier = 38
  Caption = 'External p-y Curve'
  MaxRows = 17
  MinRows = 2
  Col = {
    2
    2 ('Lateral Deflection, y (*)') True False False 'FLOATCOLUMN2' 'L' 0.0
    2 ('Soil Resistance, p') True False False 'FLOATCOLUMN2' 'F/L' 0.0
    True False 0 1 0 0
  }
end
object Rows2: TGridTableChart
  Identifier = 0
  Caption = 'Moment and EI data'
  MaxRows = 100
  Col = {
    2
    2 ('Bending moment') True False False 'FLOATCOLUMN2' 'F-L' 0.0
    2 ('Flexural rigidity') True False False 'FLOATCOLUMN2' 'F-L^2' 0.0
    True False 0 1 0 0
  }
end
)";

class Preview : public ::testing::Test {
 protected:
  // py_ and mei_ are references into tables_, so tables_ must be declared before them in order to
  // be built first.
  Preview()
      : tables_(kCurves),
        py_(static_cast<TGridTableChart&>(tables_["PYCurve2"])),
        mei_(static_cast<TGridTableChart&>(tables_["Rows2"])) {}
  // The row count is set first so that every row index written below exists. Column 0 is the x
  // column and column 1 the y column under the default chart settings.
  static void Fill(TGridTable& t, const std::vector<std::pair<double, double>>& rows) {
    t.SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      t.Column(0).SetReal(static_cast<int>(i), rows[i].first);
      t.Column(1).SetReal(static_cast<int>(i), rows[i].second);
    }
  }
  testing::Tables tables_;
  TGridTableChart& py_;
  TGridTableChart& mei_;
};

// All three moments carry EI 5e6, yet the preview shows the middle point as 5.005e6, that is 5e6
// times 1.001. The left axis is then fixed at 10 percent either side of 5e6, and it is scientific
// because 5e6 exceeds 100000. The bottom axis stays automatic over 0 to 200.
TEST_F(Preview, FlatMomentEICurveFixesTheLeftAxisAroundItsValue) {
  Fill(mei_, {{0, 5e6}, {100, 5e6}, {200, 5e6}});
  const CurvePreview p = MakeCurvePreview(mei_);
  ASSERT_EQ(p.points.size(), 3u);
  EXPECT_EQ(p.points[0].second, 5e6);
  EXPECT_DOUBLE_EQ(p.points[1].second, 5.005e6);
  EXPECT_EQ(p.points[2].second, 5e6);
  EXPECT_FALSE(p.left.automatic);
  EXPECT_DOUBLE_EQ(p.left.min, 4.5e6);
  EXPECT_DOUBLE_EQ(p.left.max, 5.5e6);
  EXPECT_EQ(p.left.format, kScientificAxisFormat);
  EXPECT_EQ(FormatAxisValue(p.left.min, p.left.format), "4.5E6");
  EXPECT_TRUE(p.bottom.automatic);
  EXPECT_EQ(p.bottom.format, kFixedAxisFormat);
  EXPECT_EQ(p.bottom.min, 0);
  EXPECT_EQ(p.bottom.max, 200);
}

// A single row gives no flat span to fix, so the axis stays automatic and the point is left as it
// is.
TEST_F(Preview, OneRowKeepsAnAutomaticAxis) {
  Fill(mei_, {{10, 3e6}});
  const CurvePreview p = MakeCurvePreview(mei_);
  EXPECT_TRUE(p.left.automatic);
  ASSERT_EQ(p.points.size(), 1u);
  EXPECT_EQ(p.points[0].second, 3e6);
}

// Ten percent of zero is no width, so the fixed axis falls back to -1 to 1, as in ShownRange(0,
// 0).
TEST_F(Preview, FlatCurveAtZeroShowsMinusOneToOne) {
  Fill(py_, {{0, 0}, {1, 0}});
  const CurvePreview p = MakeCurvePreview(py_);
  EXPECT_FALSE(p.left.automatic);
  EXPECT_EQ(p.left.min, -1);
  EXPECT_EQ(p.left.max, 1);
}

// Rows stored out of order are drawn sorted by x. The varying data keeps an automatic axis whose
// limits are the data's own 0 and 300.
TEST_F(Preview, PointsDrawnInAscendingX) {
  Fill(py_, {{0.4, 300}, {0, 0}, {0.2, 240}, {0.1, 150}});
  const CurvePreview p = MakeCurvePreview(py_);
  const std::vector<std::pair<double, double>> want = {{0, 0}, {0.1, 150}, {0.2, 240}, {0.4, 300}};
  EXPECT_EQ(p.points, want);
  EXPECT_TRUE(p.left.automatic);
  EXPECT_EQ(p.left.min, 0);
  EXPECT_EQ(p.left.max, 300);
}

// A title is the column caption, the unit in brackets and two trailing spaces. The default units
// turn L into in and F-L into lbs-in; after SetUnits(2), L becomes m and F/L becomes kN/m.
TEST_F(Preview, AxisTitlesCarryTheUnitsOfTheTable) {
  Fill(py_, {{0, 0}, {1, 5}});
  EXPECT_EQ(MakeCurvePreview(py_).bottom.title, "Lateral Deflection, y (*) (in)  ");
  py_.SetUnits(2);
  const CurvePreview si = MakeCurvePreview(py_);
  EXPECT_EQ(si.bottom.title, "Lateral Deflection, y (*) (m)  ");
  EXPECT_EQ(si.left.title, "Soil Resistance, p (kN/m)  ");
  EXPECT_EQ(MakeCurvePreview(mei_).bottom.title, "Bending moment (lbs-in)  ");
}

// Swapping the columns makes the first row (1, 10) the point (10, 1). InvertedYAxis flips only the
// left axis.
TEST_F(Preview, InvertedAxesAndOtherColumns) {
  Fill(py_, {{1, 10}, {2, 20}});
  py_.InvertedYAxis = true;
  py_.XColumn = 1;
  py_.YColumn = 0;
  const CurvePreview p = MakeCurvePreview(py_);
  EXPECT_TRUE(p.left.inverted);
  EXPECT_FALSE(p.bottom.inverted);
  EXPECT_EQ(p.points.front(), (std::pair<double, double>{10, 1}));
}

// The chart of a p-y curve marks the quadrants of a resisting curve (y
// against p); a moment-EI curve, or p-y columns plotted the other way round,
// has no such quadrants.
TEST_F(Preview, PYCurvesMarkTheQuadrantsOfAResistingCurve) {
  // p falls from 50 at y = -0.1 to -50 at y = 0.1, so the curve resists in both directions.
  Fill(py_, {{-0.1, 50}, {0, 0}, {0.1, -50}});
  EXPECT_TRUE(MakeCurvePreview(py_).resisting_quadrants);
  Fill(mei_, {{0, 1e5}, {100, 9e4}});
  EXPECT_FALSE(MakeCurvePreview(mei_).resisting_quadrants);
  // The same p-y data with its columns swapped no longer has the quadrants.
  py_.XColumn = 1;
  py_.YColumn = 0;
  EXPECT_FALSE(MakeCurvePreview(py_).resisting_quadrants);
}

// Fixed format holds up to 100000 in magnitude, and anything above is scientific. A small span is
// scientific when its largest magnitude is 0.0005 but fixed when it is 0.002. An empty range at
// zero stays fixed.
TEST(AxisFormat, ChosenFromTheDataRange) {
  struct Case {
    double min, max;
    std::string_view want;
  };
  const std::vector<Case> cases = {
      {0, 0, kFixedAxisFormat},
      {0, 100000, kFixedAxisFormat},
      {0, 100001, kScientificAxisFormat},
      {-150000, 5, kScientificAxisFormat},
      {0.0001, 0.0005, kScientificAxisFormat},
      {0, 0.0005, kScientificAxisFormat},
      {0.0001, 1, kFixedAxisFormat},
      {-0.002, 0.0005, kFixedAxisFormat},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AxisValueFormat(c.min, c.max), c.want) << c.min << " " << c.max;
}

TEST(AxisFormat, NumberTexts) {
  struct Case {
    double x;
    std::string_view format;
    std::string want;
  };
  const std::vector<Case> cases = {
      {12345.6789, kFixedAxisFormat, "12,345.679"},
      {1234567, kFixedAxisFormat, "1,234,567"},
      {0.5, kFixedAxisFormat, "0.5"},
      {-3, kFixedAxisFormat, "-3"},
      {0, kFixedAxisFormat, "0"},
      {-0.0001, kFixedAxisFormat, "0"},
      {999.9999, kFixedAxisFormat, "1,000"},
      {4.5e6, kScientificAxisFormat, "4.5E6"},
      {5e6, kScientificAxisFormat, "5.0E6"},
      {5.005e6, kScientificAxisFormat, "5.005E6"},
      {1.25e-4, kScientificAxisFormat, "1.25E-4"},
      {-2.5e7, kScientificAxisFormat, "-2.5E7"},
      {9.9996e5, kScientificAxisFormat, "1.0E6"},
      {0, kScientificAxisFormat, "0.0E0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAxisValue(c.x, c.format), c.want) << c.x;
  // The optional arguments are the decimal separator and then the group separator; the last case
  // groups with a narrow no-break space.
  EXPECT_EQ(FormatAxisValue(12345.6789, kFixedAxisFormat, ",", "."), "12.345,679");
  EXPECT_EQ(FormatAxisValue(4.5e6, kScientificAxisFormat, ","), "4,5E6");
  EXPECT_EQ(FormatAxisValue(1234567.5, kFixedAxisFormat, ",", "\u202f"), "1\u202f234\u202f567,5");
}

// ShownRange keeps a non-empty range as it is. Equal bounds widen by 10 percent of the value (10
// gives 9 to 11), or to -1 and 1 at zero.
TEST(AxisFormat, TicksAndShownRange) {
  EXPECT_EQ(ShownRange(2, 5), (std::pair<double, double>{2, 5}));
  EXPECT_EQ(ShownRange(10, 10), (std::pair<double, double>{9, 11}));
  EXPECT_EQ(ShownRange(0, 0), (std::pair<double, double>{-1, 1}));
  const std::vector<std::pair<double, double>> ranges = {
      {4.5e6, 5.5e6}, {0, 300}, {-0.37, 0.81}, {1e-5, 7e-5}, {0, 1}};
  // Each range gets 3 to 11 ticks inside its bounds, with a relative slack of 1e-12 for rounding.
  for (const auto& [lo, hi] : ranges) {
    const std::vector<double> t = AxisTicks(lo, hi);
    ASSERT_GE(t.size(), 3u) << lo << " " << hi;
    EXPECT_LE(t.size(), 11u) << lo << " " << hi;
    EXPECT_GE(t.front(), lo - 1e-12 * std::fabs(lo));
    EXPECT_LE(t.back(), hi + 1e-12 * std::fabs(hi));
    const double step = t[1] - t[0];
    // The step is divided by the power of ten at or below it, with 1e-9 guarding exact powers
    // whose log10 rounds just under an integer. For example, a step of 5e5 has log10 about 5.7,
    // the power 1e5, and mantissa 5.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                std::fabs(mantissa - 5) < 1e-6)
        << step;
  }
  // The band of the flat 5e6 curve has a tick at exactly 5e6. Equal bounds give no ticks at all.
  const std::vector<double> band = AxisTicks(4.5e6, 5.5e6);
  EXPECT_NE(std::find(band.begin(), band.end(), 5e6), band.end());
  EXPECT_TRUE(AxisTicks(3, 3).empty());
}

}  // namespace
}  // namespace korvex::tables
