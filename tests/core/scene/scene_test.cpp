// The 3-D scene as geometry: where the wall units, anchors, soil blocks,
// water tables and surcharge glyphs go, the wall bent along a deflection
// profile from a real engine run, and the factor stepping of the deformed
// shape.
#include "korvex/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

#include "drawings_fixture.h"
#include "korvex/engine/analysis.h"

namespace korvex::drawings {
namespace {

using testing::ProjectHolder;

std::vector<Box> BoxesOf(const Scene& s, Part part) {
  std::vector<Box> out;
  for (const Box& b : s.boxes)
    if (b.part == part) out.push_back(b);
  return out;
}
std::vector<Glyph> GlyphsOf(const Scene& s, Part part) {
  std::vector<Glyph> out;
  for (const Glyph& g : s.glyphs)
    if (g.part == part) out.push_back(g);
  return out;
}
Vec3 Centre(const Box& b) {
  const auto [lo, hi] = Bounds(b);
  return (lo + hi) * 0.5;
}

// An English wall: 40 increments of 6 in (20 ft), 8 ft free height, units
// 48 in apart and 24 in wide.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : p_(holder_.project()) {
    p_.NodeCount = 40;
    p_.IncrementLength = 6;
    p_.FreeHeight = 96;
    p_.ActiveWidth = 48;
    p_.PYWidth = 24;
  }
  project::TGridTable& Table(project::TGridTable& (project::ProjectTables::*get)() const) {
    return (holder_.tables().*get)();
  }
  ProjectHolder holder_;
  project::TProgramData& p_;
  SceneOptions options_;
};

TEST_F(SceneTest, DimensionsFollowTheWidthsAndFallBackToTheWallLength) {
  SceneDimensions d = ComputeDimensions(p_);
  EXPECT_DOUBLE_EQ(d.wall_length, 20);
  EXPECT_DOUBLE_EQ(d.increment, 0.5);
  EXPECT_DOUBLE_EQ(d.unit_width, 4);
  EXPECT_DOUBLE_EQ(d.thickness, 0.2);
  EXPECT_DOUBLE_EQ(d.half_along, 20);
  EXPECT_DOUBLE_EQ(d.half_across, 50);
  EXPECT_DOUBLE_EQ(d.free_height, 8);
  p_.ActiveWidth = 0;
  p_.PYWidth = 0;
  d = ComputeDimensions(p_);
  EXPECT_DOUBLE_EQ(d.unit_width, 2);    // L / 10
  EXPECT_DOUBLE_EQ(d.thickness, 0.2);   // L / 100
  EXPECT_DOUBLE_EQ(d.half_across, 25);  // 2.5 x 5 W
  // SI lengths stay in metres.
  p_.SetUnitSystem(2);
  p_.NodeCount = 50;
  p_.IncrementLength = 0.2;
  p_.ActiveWidth = 2.4;
  p_.PYWidth = 0.6;
  d = ComputeDimensions(p_);
  EXPECT_DOUBLE_EQ(d.wall_length, 10);
  EXPECT_DOUBLE_EQ(d.unit_width, 2.4);
  EXPECT_NEAR(d.thickness, 0.06, 1e-12);
}

TEST_F(SceneTest, TwentyWallUnitsHangFromTheTopOfTheWall) {
  const Scene s = BuildScene(p_, options_);
  const auto units = BoxesOf(s, Part::kWall);
  ASSERT_EQ(units.size(), 20u);
  std::set<double> centres;
  for (const Box& b : units) {
    const auto [lo, hi] = Bounds(b);
    EXPECT_DOUBLE_EQ(hi.x - lo.x, 0.2);
    EXPECT_DOUBLE_EQ(hi.y - lo.y, 4);
    EXPECT_DOUBLE_EQ(hi.z, 0);
    EXPECT_DOUBLE_EQ(lo.z, -20);
    EXPECT_TRUE(b.faces);
    centres.insert(Centre(b).y);
  }
  // Y = +-W (k + 0.5), k = 0..9.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(centres.count(4 * (k + 0.5)), 1u) << k;
    EXPECT_EQ(centres.count(-4 * (k + 0.5)), 1u) << k;
  }
  int caps = 0;
  for (const Quad& q : s.quads) caps += q.part == Part::kWallCap;
  EXPECT_EQ(caps, 20);
  options_.wall = false;
  EXPECT_TRUE(BoxesOf(BuildScene(p_, options_), Part::kWall).empty());
}

TEST_F(SceneTest, AnchorsOfARowSitAtHalfSpacingsEitherSideOfTheCentre) {
  // Unit width 48 in, spacing 10 ft: round(10 x 4 / 10) = 4 anchors a side,
  // at +-5, +-15, +-25, +-35 ft along the wall.
  p_.ApplyTiebacks = true;
  auto& t = holder_.tables().Tiebacks();
  t.SetRowCount(1);
  t.Cell(0, 0).SetReal(6);     // depth, ft
  t.Cell(1, 0).SetReal(2.25);  // area, in^2: a = 1.5 in
  t.Cell(3, 0).SetReal(24);    // unbonded length, ft
  t.Cell(4, 0).SetReal(30);    // degrees below the horizontal
  t.Cell(5, 0).SetReal(10);    // spacing, ft
  const Scene s = BuildScene(p_, options_);
  const auto bars = BoxesOf(s, Part::kTiebackBar);
  const auto bonds = BoxesOf(s, Part::kTiebackBond);
  ASSERT_EQ(bars.size(), 8u);
  ASSERT_EQ(bonds.size(), 8u);
  std::multiset<double> ys;
  const double c = std::cos(std::numbers::pi / 6), sn = std::sin(std::numbers::pi / 6);
  for (const Box& b : bars) {
    const Vec3 start = (b.v[0] + b.v[2]) * 0.5, end = (b.v[4] + b.v[6]) * 0.5;
    ys.insert(start.y);
    EXPECT_NEAR(start.x, 0, 1e-12);
    EXPECT_NEAR(start.z, -6, 1e-12);
    // Into the retained side, inclined 30 degrees downwards, 24 ft long.
    EXPECT_NEAR(end.x, -24 * c, 1e-9);
    EXPECT_NEAR(end.z, -6 - 24 * sn, 1e-9);
    // Square section of side sqrt(2.25) in = 0.125 ft.
    EXPECT_NEAR(std::hypot(b.v[1].x - b.v[0].x, b.v[1].y - b.v[0].y, b.v[1].z - b.v[0].z), 0.125,
                1e-12);
    EXPECT_NEAR(std::hypot(b.v[3].x - b.v[0].x, b.v[3].y - b.v[0].y, b.v[3].z - b.v[0].z), 0.125,
                1e-12);
  }
  EXPECT_EQ(ys, (std::multiset<double>{-35, -25, -15, -5, 5, 15, 25, 35}));
  // The bond block: 4a across, an eighth of the length, at the bar's end.
  const Box& bond = bonds.front();
  const Vec3 start = (bond.v[0] + bond.v[2]) * 0.5, end = (bond.v[4] + bond.v[6]) * 0.5;
  EXPECT_NEAR(std::hypot(end.x - start.x, end.z - start.z), 3, 1e-9);
  EXPECT_NEAR(std::hypot(bond.v[1].y - bond.v[0].y, bond.v[1].x - bond.v[0].x), 0.5, 1e-12);
  EXPECT_NEAR(std::hypot(start.x + 24 * c, start.z + 6 + 24 * sn), 0, 1e-9);
  // Without the project's tieback option nothing is drawn.
  p_.ApplyTiebacks = false;
  EXPECT_TRUE(BoxesOf(BuildScene(p_, options_), Part::kTiebackBar).empty());
}

TEST(AnchorCount, RoundsTenUnitWidthsOverTheSpacingHalvesToEven) {
  struct Case {
    double width, spacing;
    int expected;
  } cases[] = {
      {4, 10, 4},                 // the 48 in / 10 ft row
      {4, 16, 2},                 // 2.5 -> 2
      {7, 20, 4},                 // 3.5 -> 4
      {5, 20, 2},                 // 2.5 -> 2
      {2.4, 2.4, 10}, {4, 0, 0},  // no spacing: no anchors rather than a division by zero
      {0, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnchorsPerSide(c.width, c.spacing), c.expected) << c.width << " / " << c.spacing;
}

TEST_F(SceneTest, SoilLayersAreCutAtTheExcavationLevelAndAtTheTip) {
  // Bottoms at 5 ft (above the 8 ft excavation), 12 ft (across it) and
  // 30 ft (below the 20 ft tip).
  auto& layers = holder_.tables().SoilLayers();
  layers.SetRowCount(3);
  const double bottoms[] = {5, 12, 30};
  for (int r = 0; r < 3; ++r) {
    layers.Cell(0, r).SetInteger(4);
    layers.Cell(1, r).SetReal(bottoms[r]);
  }
  const Scene s = BuildScene(p_, options_);
  const double d = 50, b = 20, half = 0.1;
  struct Block {
    int layer;
    double x0, x1, top, bottom;
  } expected[] = {
      {0, -2 * d, -half, 0, 5},   {1, -2 * d, -half, 5, 8},   {1, -2 * d, -half, 8, 12},
      {1, half, 2 * d, 8, 12},    {2, -2 * d, -half, 12, 20}, {2, half, 2 * d, 12, 20},
      {2, -2 * d, 2 * d, 20, 30},
  };
  const auto blocks = BoxesOf(s, Part::kSoilLayer);
  ASSERT_EQ(blocks.size(), std::size(expected));
  for (const Block& e : expected) {
    const auto hit = std::find_if(blocks.begin(), blocks.end(), [&](const Box& box) {
      const auto [lo, hi] = Bounds(box);
      return box.index == e.layer && std::abs(lo.x - e.x0) < 1e-9 && std::abs(hi.x - e.x1) < 1e-9 &&
             std::abs(hi.z + e.top) < 1e-9 && std::abs(lo.z + e.bottom) < 1e-9;
    });
    ASSERT_NE(hit, blocks.end()) << "layer " << e.layer << " " << e.x0 << ".." << e.x1 << " "
                                 << e.top << ".." << e.bottom;
    const auto [lo, hi] = Bounds(*hit);
    EXPECT_DOUBLE_EQ(lo.y, -2 * b);
    EXPECT_DOUBLE_EQ(hi.y, 2 * b);
    const Rgba c = SoilLayerColour(e.layer);
    EXPECT_FLOAT_EQ(hit->face.a, 0.5f);
    EXPECT_FLOAT_EQ(hit->edge.a, 1);
    EXPECT_FLOAT_EQ(hit->face.r, c.r);
    EXPECT_FLOAT_EQ(hit->face.g, c.g);
    EXPECT_FLOAT_EQ(hit->face.b, c.b);
  }
  EXPECT_DOUBLE_EQ(ComputeDimensions(p_).deepest, 30);
  // No soil blocks without p-y generation from the layers, whatever the
  // display option says.
  p_.GeneratePYCurves = false;
  EXPECT_TRUE(BoxesOf(BuildScene(p_, options_), Part::kSoilLayer).empty());
}

TEST(SoilColours, RepeatEveryTenLayers) {
  const Rgba third = SoilLayerColour(3), seventh = SoilLayerColour(7);
  EXPECT_FLOAT_EQ(third.b, 0.55f);
  EXPECT_FLOAT_EQ(seventh.b, third.b);
  EXPECT_FLOAT_EQ(SoilLayerColour(14).g, SoilLayerColour(4).g);
  EXPECT_FLOAT_EQ(SoilLayerColour(6).r, 0.8f);
  EXPECT_FLOAT_EQ(SoilLayerColour(6).g, 0);
}

TEST_F(SceneTest, WaterTablesLieAtTheirDepthsOnTheirSides) {
  p_.WaterDepthBackfill = 60;     // 5 ft
  p_.WaterDepthExcavation = 132;  // 11 ft
  const Scene s = BuildScene(p_, options_);
  std::vector<Quad> water;
  for (const Quad& q : s.quads)
    if (q.part == Part::kWaterTable) water.push_back(q);
  ASSERT_EQ(water.size(), 2u);
  const double expected_z[] = {-5, -11};
  for (const Quad& q : water) {
    double x0 = q.v[0].x, x1 = q.v[0].x;
    for (const Vec3& v : q.v) {
      EXPECT_DOUBLE_EQ(v.z, expected_z[q.index]);
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
    }
    if (q.index == 0) {
      EXPECT_DOUBLE_EQ(x0, -100);
      EXPECT_DOUBLE_EQ(x1, -0.1);
    } else {
      EXPECT_DOUBLE_EQ(x0, 0.1);
      EXPECT_DOUBLE_EQ(x1, 100);
    }
    EXPECT_FLOAT_EQ(q.face.a, 0.75f);
    EXPECT_FLOAT_EQ(q.face.b, 1);
    // 5 x 5 downward pyramids with edge 4h, apexes on the surface.
    int pyramids = 0;
    for (const Glyph& g : GlyphsOf(s, Part::kWaterTable)) {
      if (g.index != q.index) continue;
      ++pyramids;
      EXPECT_EQ(g.kind, GlyphKind::kPyramid);
      EXPECT_DOUBLE_EQ(g.at.z, expected_z[q.index]);
      EXPECT_DOUBLE_EQ(g.size, 2);
      EXPECT_GT(g.at.x, x0);
      EXPECT_LT(g.at.x, x1);
    }
    EXPECT_EQ(pyramids, 25);
  }
  // A depth below the wall and the soil (the usual way to say "dry") marks
  // nothing on that side.
  p_.WaterDepthBackfill = 1000;  // 83 ft, the wall and the soil end at 20 ft
  int left = 0;
  for (const Quad& q : BuildScene(p_, options_).quads)
    if (q.part == Part::kWaterTable) left += q.index == 0 ? 100 : 1;
  EXPECT_EQ(left, 1);
  options_.water_level = false;
  EXPECT_TRUE(GlyphsOf(BuildScene(p_, options_), Part::kWaterTable).empty());
}

TEST_F(SceneTest, SurchargeGlyphsStandOnTheGroundAtTheirDistance) {
  p_.ApplyAdditionalSurcharge = true;
  auto& t = holder_.tables().Surcharges();
  t.SetRowCount(3);
  t.Cell(0, 0).SetInteger(1);  // point load 1000 lbs at 60 in
  t.Cell(1, 0).SetReal(1000);
  t.Cell(2, 0).SetReal(60);
  t.Cell(0, 1).SetInteger(2);  // line load at 120 in
  t.Cell(1, 1).SetReal(50);
  t.Cell(2, 1).SetReal(120);
  t.Cell(0, 2).SetInteger(3);  // strip load 240 in wide centred at 600 in
  t.Cell(1, 2).SetReal(2);
  t.Cell(2, 2).SetReal(600);
  t.Cell(3, 2).SetReal(240);
  const Scene s = BuildScene(p_, options_);
  const double w = 4;
  int point = 0, line = 0, strip = 0;
  std::multiset<double> strip_x;
  for (const Glyph& g : GlyphsOf(s, Part::kSurcharge)) {
    EXPECT_EQ(g.kind, GlyphKind::kForceArrow);
    EXPECT_DOUBLE_EQ(g.dir.z, -1);  // downward load
    // The tip rests on the ground.
    EXPECT_NEAR(g.at.z - g.size, 0, 1e-12);
    if (g.index == 0) {
      ++point;
      EXPECT_DOUBLE_EQ(g.at.x, -5);
      EXPECT_DOUBLE_EQ(g.size, 4 * w / 3);
      EXPECT_FLOAT_EQ(g.colour.r, 1);
    } else if (g.index == 1) {
      ++line;
      EXPECT_DOUBLE_EQ(g.at.x, -10);
      EXPECT_DOUBLE_EQ(g.size, w);
      EXPECT_FLOAT_EQ(g.colour.g, 1);
    } else {
      ++strip;
      strip_x.insert(g.at.x);
      EXPECT_DOUBLE_EQ(g.size, 2 * w / 3);
      EXPECT_FLOAT_EQ(g.colour.b, 1);
    }
  }
  EXPECT_EQ(point, 20);
  EXPECT_EQ(line, 20);
  EXPECT_EQ(strip, 60);
  EXPECT_EQ(strip_x.count(-60), 20u);
  EXPECT_EQ(strip_x.count(-50), 20u);
  EXPECT_EQ(strip_x.count(-40), 20u);
  // The line load's arrows are joined; the strip stands as translucent
  // boxes 2e wide, one unit long and 2W/3 high.
  EXPECT_EQ(s.lines.size(), 2u);
  for (const Polyline& l : s.lines) EXPECT_EQ(l.points.size(), 20u);
  const auto boxes = BoxesOf(s, Part::kSurcharge);
  ASSERT_EQ(boxes.size(), 20u);
  const auto [lo, hi] = Bounds(boxes.front());
  EXPECT_DOUBLE_EQ(lo.x, -60);
  EXPECT_DOUBLE_EQ(hi.x, -40);
  EXPECT_DOUBLE_EQ(hi.y - lo.y, w);
  EXPECT_DOUBLE_EQ(lo.z, 0);
  EXPECT_DOUBLE_EQ(hi.z, 2 * w / 3);
  EXPECT_FLOAT_EQ(boxes.front().face.a, 0.25f);
  // The half-extent across the wall reaches 0.9 x (50 + 10) ft.
  EXPECT_DOUBLE_EQ(ComputeDimensions(p_).half_across, 54);
  p_.ApplyAdditionalSurcharge = false;
  EXPECT_TRUE(GlyphsOf(BuildScene(p_, options_), Part::kSurcharge).empty());
  EXPECT_DOUBLE_EQ(ComputeDimensions(p_).half_across, 50);
}

TEST_F(SceneTest, SpringsRunOverTheirNodeRangesAndInterpolatedRowsJoin) {
  p_.ApplyLateralSprings = true;
  auto& t = holder_.tables().Springs();
  t.SetRowCount(3);
  t.Cell(0, 0).SetInteger(1);  // constant: nodes 2..3
  t.Cell(1, 0).SetInteger(2);
  t.Cell(2, 0).SetInteger(3);
  t.Cell(0, 1).SetInteger(2);  // interpolate: nodes 10 .. the next row's end 14
  t.Cell(1, 1).SetInteger(10);
  t.Cell(2, 1).SetInteger(11);
  t.Cell(0, 2).SetInteger(1);
  t.Cell(1, 2).SetInteger(12);
  t.Cell(2, 2).SetInteger(14);
  const auto springs = BoxesOf(BuildScene(p_, options_), Part::kSpring);
  EXPECT_EQ(springs.size(), (2u + 5u) * 20u);
  std::set<double> depths;
  for (const Box& b : springs) {
    const auto [lo, hi] = Bounds(b);
    depths.insert(-Centre(b).z);
    EXPECT_DOUBLE_EQ(lo.x, -25);  // d/2 towards the retained side
    EXPECT_DOUBLE_EQ(hi.x, 0);
    EXPECT_DOUBLE_EQ(hi.z - lo.z, 0.25);  // h/2
  }
  EXPECT_EQ(depths, (std::set<double>{1, 1.5, 5, 5.5, 6, 6.5, 7}));
}

// The wall bent along the deflection of a real run: the cantilever example
// (English, 60 increments of 6 in) run by the engine.
TEST_F(SceneTest, DeformedWallFollowsTheComputedDeflection) {
  const testing::TempFolder folder("deformed");
  const testing::Example& example = testing::Examples().front();
  ASSERT_TRUE(holder_.OpenExample(example, folder.path()));
  const DeflectionProfile profile = testing::RunExample(example, folder.path());
  ASSERT_EQ(profile.size(), static_cast<std::size_t>(p_.NodeCount) + 2);
  // The runner reports the largest deflection, 0.8914 in, at the top.
  EXPECT_NEAR(profile.front().deflection, 0.8914, 5e-5);
  options_.show_deformed = true;
  options_.factor = 20;
  const Scene s = BuildScene(p_, options_, &profile);
  const auto bricks = BoxesOf(s, Part::kWall);
  ASSERT_EQ(bricks.size(), 20u * static_cast<std::size_t>(p_.NodeCount));
  EXPECT_TRUE(BoxesOf(s, Part::kUndeformedOutline).empty());
  const double h = p_.IncrementLength / 12, thickness = ComputeDimensions(p_).thickness;
  for (int i = 1; i <= p_.NodeCount; ++i) {
    const Box& b = bricks[static_cast<std::size_t>(i - 1)];  // first unit
    const Vec3 top = (b.v[0] + b.v[1]) * 0.5, bottom = (b.v[4] + b.v[5]) * 0.5;
    const auto& node_top = profile[static_cast<std::size_t>(i - 1)];
    const auto& node_bottom = profile[static_cast<std::size_t>(i)];
    EXPECT_NEAR(node_top.depth, (i - 1) * p_.IncrementLength, 1e-6);
    EXPECT_NEAR(top.x, 20 * node_top.deflection / 12, 1e-9) << i;
    EXPECT_NEAR(bottom.x, 20 * node_bottom.deflection / 12, 1e-9) << i;
    EXPECT_NEAR(top.z, -(i - 1) * h, 1e-9);
    EXPECT_NEAR(bottom.z, -i * h, 1e-9);
    // Thickness at right angles to the centre line.
    const double dx = bottom.x - top.x, dz = bottom.z - top.z, len = std::hypot(dx, dz);
    const Vec3 across = b.v[1] - b.v[0];
    EXPECT_NEAR(std::abs(across.x * dz - across.z * dx) / len, thickness, 1e-6) << i;
  }
  // The bent wall leans towards the excavation at the top.
  EXPECT_GT(Centre(bricks.front()).x, 1.0);

  options_.show_undeformed = true;
  const auto outlines = BoxesOf(BuildScene(p_, options_, &profile), Part::kUndeformedOutline);
  ASSERT_EQ(outlines.size(), 20u);
  EXPECT_FALSE(outlines.front().faces);
  // Switched off, or without a profile, the wall stands straight.
  options_.show_deformed = false;
  EXPECT_EQ(BoxesOf(BuildScene(p_, options_, &profile), Part::kWall).size(), 20u);
  options_.show_deformed = true;
  EXPECT_EQ(BoxesOf(BuildScene(p_, options_, nullptr), Part::kWall).size(), 20u);
}

// A new project (no wall yet) and a wall of zero increments bent by a
// profile give finite geometry, not NaN.
TEST(EmptyScenes, NewProjectsAndZeroIncrementsStayFinite) {
  ProjectHolder holder;
  auto& p = holder.project();
  SceneOptions options;
  auto finite = [](const Mesh& m) {
    for (const auto* list : {&m.opaque, &m.translucent, &m.translucent_closed, &m.lines})
      for (const Vertex& v : *list)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
            !std::isfinite(v.nx))
          return false;
    return true;
  };
  EXPECT_TRUE(finite(Tessellate(BuildScene(p, options))));
  p.NodeCount = 10;
  p.IncrementLength = 0;
  options.show_deformed = true;
  const DeflectionProfile profile = {{0, 1}, {0, 2}, {0, 3}};
  EXPECT_TRUE(finite(Tessellate(BuildScene(p, options, &profile))));
}

TEST(DeflectionProfileTest, TheLastResultBlockOfAPlotFileIsRead) {
  const testing::TempFolder folder("plot");
  const auto file = folder.path() / "wall.kv5p";
  {
    // Two result blocks (a short-term and a long-term case) after their
    // earth-pressure and p-y sections; only the last counts.
    std::ofstream out(file);
    out << " 0\n 1 0\n 2 3 1\n"
           "   0.0000E+00   0.1000E+01   0.0000E+00   0.0000E+00   0.0000E+00\n"
           "   0.6000E+01   0.5000E+00   0.1000E+01   0.0000E+00   0.0000E+00\n"
           "   0.1200E+02   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00\n"
           " 0\n 1 0\n 2 3 1\n"
           "   0.0000E+00   0.2500E+01   0.0000E+00   0.0000E+00   0.0000E+00\n"
           "   0.6000E+01  -0.1250E+01   0.1000E+01   0.0000E+00   0.0000E+00\n"
           "   0.1200E+02   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00\n";
  }
  const DeflectionProfile p = ReadLastDeflectionProfile(file.string());
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[0].deflection, 2.5);
  EXPECT_DOUBLE_EQ(p[1].depth, 6);
  EXPECT_DOUBLE_EQ(p[1].deflection, -1.25);
  // A file cut short inside its last block is no profile.
  {
    std::ofstream out(file);
    out << " 1 3 1\n   0.0000E+00   0.2500E+01   0.0000E+00   0.0000E+00   0.0000E+00\n";
  }
  EXPECT_TRUE(ReadLastDeflectionProfile(file.string()).empty());
  EXPECT_TRUE(ReadLastDeflectionProfile((folder.path() / "none.kv5p").string()).empty());
}

// From an analysis in memory: the last problem's stations exactly (and the
// one below the tip), where the plot file gives them to four digits.
TEST(DeflectionProfileTest, TheLastProblemOfAnAnalysisAtFullPrecision) {
  for (const char* example :
       {"three-stage-excavation/excavation.kv5d", "cantilever-sheet-pile/cantilever.kv5d"}) {
    SCOPED_TRACE(example);
    std::ifstream in(std::filesystem::path(KORVEX_SOURCE_DIR) / "examples" / example);
    std::ostringstream text;
    text << in.rdbuf();
    engine::AnalysisOptions options;
    options.keep_texts = true;
    const engine::Analysis a = engine::analyse(text.str(), options);
    ASSERT_TRUE(a.ok());
    const engine::ProblemResult& last = a.problems.back();
    const DeflectionProfile p = LastDeflectionProfile(a);
    ASSERT_EQ(p.size(), last.deflection.size() + 1);
    for (std::size_t j = 0; j < last.deflection.size(); ++j) {
      EXPECT_EQ(p[j].depth, last.depth[j]);
      EXPECT_EQ(p[j].deflection, last.deflection[j]);
    }
    EXPECT_EQ(p.back().depth, last.increment_length * (last.increments + 1));

    testing::TempFolder folder("analysis-profile");
    const auto file = folder.path() / "wall.kv5p";
    std::ofstream(file, std::ios::binary) << a.plot;
    const DeflectionProfile rounded = ReadLastDeflectionProfile(file.string());
    ASSERT_EQ(rounded.size(), p.size());
    for (std::size_t j = 0; j < p.size(); ++j)
      EXPECT_NEAR(p[j].deflection, rounded[j].deflection, 5e-4 * std::fabs(rounded[j].deflection));
    // The results shown: the analysis when there is one, else the file.
    const DeflectionProfile shown = ResultDeflectionProfile(&a, file.string());
    ASSERT_EQ(shown.size(), p.size());
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), p.begin(), [](const auto& x, const auto& y) {
      return x.depth == y.depth && x.deflection == y.deflection;
    }));
    const DeflectionProfile from_file = ResultDeflectionProfile(nullptr, file.string());
    ASSERT_EQ(from_file.size(), rounded.size());
    EXPECT_EQ(from_file.back().deflection, rounded.back().deflection);
    EXPECT_TRUE(ResultDeflectionProfile(nullptr, (folder.path() / "none.kv5p").string()).empty());
  }
  EXPECT_TRUE(LastDeflectionProfile(engine::Analysis{}).empty());
}

TEST(DeflectionProfileTest, InterpolatesBetweenStationsAndHoldsTheEnds) {
  const DeflectionProfile profile = {{0, 1}, {10, 3}, {20, -1}};
  EXPECT_DOUBLE_EQ(DeflectionAt(profile, -5), 1);
  EXPECT_DOUBLE_EQ(DeflectionAt(profile, 5), 2);
  EXPECT_DOUBLE_EQ(DeflectionAt(profile, 15), 1);
  EXPECT_DOUBLE_EQ(DeflectionAt(profile, 25), -1);
  EXPECT_DOUBLE_EQ(DeflectionAt({}, 3), 0);
}

TEST(StepFactorTest, DoublesUpAndHalvesDown) {
  struct Case {
    double from;
    bool up;
    double to;
  } cases[] = {
      {1, true, 2},       {1, false, 0.5}, {50, true, 100}, {50, false, 25}, {0.3, true, 0.6},
      {0.3, false, 0.15}, {0, true, 1},    {0, false, 1},   {-3, true, 1},   {-3, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(StepFactor(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
  // Up then down comes back to the factor, however often.
  double f = 60;
  for (int i = 0; i < 5; ++i) f = StepFactor(f, true);
  EXPECT_DOUBLE_EQ(f, 60 * 32);
  for (int i = 0; i < 5; ++i) f = StepFactor(f, false);
  EXPECT_DOUBLE_EQ(f, 60);
}

// The factor the deformed shape opens with, worked by hand: the largest
// deflection drawn as a tenth of the wall length, wanted = 0.1 L / max|y|,
// then the nearest of 1, 2, 5 x 10^k as a ratio.
TEST(InitialFactorTest, DrawsTheLargestDeflectionAsATenthOfTheWall) {
  // A straight profile from y0 at the top to y1 at the tip of a wall L long.
  const auto wall = [](double length, double y0, double y1) {
    DeflectionProfile p;
    for (int i = 0; i <= 10; ++i) p.push_back({length * i / 10, y0 + (y1 - y0) * i / 10});
    return p;
  };
  struct Case {
    const char* what;
    DeflectionProfile profile;
    double factor;
  } cases[] = {
      // 30 ft wall in inches, 0.6 in at the top: 36 / 0.6 = 60, nearer 50
      // (60/50 = 1.2) than 100 (1.67).
      {"cantilever 360 in, 0.6 in", wall(360, 0.6, -0.05), 50},
      // 8 m wall, 20 mm: 0.8 / 0.02 = 40; 50/40 = 1.25 beats 40/20 = 2.
      {"8 m, 20 mm", wall(8, 0.02, 0), 50},
      // 0.8 / 0.04 = 20 exactly.
      {"8 m, 40 mm", wall(8, 0.04, 0), 20},
      // The largest deflection counts whatever its sign: 36 / 1.2 = 30;
      // 30/20 = 1.5 beats 50/30 = 1.67.
      {"tip kicks back 1.2 in", wall(360, 0.3, -1.2), 20},
      // 36 / 0.014 = 2571; 2571/2000 = 1.29 beats 5000/2571 = 1.94.
      {"stiff wall, 0.014 in", wall(360, 0.014, 0), 2000},
      // 0.8 / 0.06 = 13.3; 13.3/10 = 1.33 beats 20/13.3 = 1.5.
      {"8 m, 60 mm", wall(8, 0.06, 0), 10},
      // Already more than a tenth of the wall: drawn true to scale.
      {"8 m, 1.5 m", wall(8, 1.5, 0), 1},
      {"no deflection", wall(8, 0, 0), 1},
      {"one station", DeflectionProfile{{0, 0.5}}, 1},
      {"no profile", DeflectionProfile{}, 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(InitialFactor(c.profile), c.factor) << c.what;
  // What the panel says of it: 50 x 0.6 / 360 = 8.33 %.
  EXPECT_NEAR(DrawnShare(wall(360, 0.6, -0.05), 50), 50 * 0.6 / 360, 1e-12);
  EXPECT_DOUBLE_EQ(DrawnShare(DeflectionProfile{}, 50), 0);
}

TEST_F(SceneTest, BoxesTessellateIntoTwelveTrianglesAndTwelveEdges) {
  Scene s;
  s.boxes.push_back(AxisBox({0, 0, 0}, {1, 2, 3}, kWallFace, kWallEdge, Part::kWall));
  s.boxes.push_back(AxisBox({0, 0, 0}, {1, 1, 1}, Rgba{1, 0, 0, 0.5f}, kRed, Part::kSoilLayer));
  Box outline = AxisBox({0, 0, 0}, {1, 1, 1}, kWallFace, kWallEdge, Part::kUndeformedOutline);
  outline.faces = false;
  s.boxes.push_back(outline);
  const Mesh m = Tessellate(s);
  EXPECT_EQ(m.opaque.size(), 36u);
  EXPECT_TRUE(m.translucent.empty());
  ASSERT_EQ(m.translucent_closed.size(), 36u);
  // Wound counter-clockwise seen from outside (the unit box's centre is
  // (0.5, 0.5, 0.5)), so back faces can be culled.
  for (std::size_t i = 0; i < m.translucent_closed.size(); i += 3) {
    const Vertex* t = &m.translucent_closed[i];
    const Vec3 a{t[0].x, t[0].y, t[0].z}, b{t[1].x, t[1].y, t[1].z}, c{t[2].x, t[2].y, t[2].z};
    const Vec3 u = b - a, v = c - a;
    const Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const Vec3 out = (a + b + c) * (1.0 / 3) - Vec3{0.5, 0.5, 0.5};
    EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0) << i / 3;
  }
  EXPECT_EQ(m.lines.size(), 3u * 24u);
  // Flat normals have unit length.
  for (const Vertex& v : m.opaque)
    EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 1e-6);
}

// Every bundled example builds a scene whose wall spans the wall length.
TEST(ExampleScenes, EveryExampleHasItsWallAndTheTiedBackOnesTheirAnchors) {
  for (const testing::Example& e : testing::Examples()) {
    ProjectHolder holder;
    const testing::TempFolder folder("example");
    ASSERT_TRUE(holder.OpenExample(e, folder.path())) << e.file;
    const auto& p = holder.project();
    const Scene s = BuildScene(p, SceneOptions{});
    const auto [lo, hi] = Bounds(s);
    const SceneDimensions d = ComputeDimensions(p);
    EXPECT_GT(d.wall_length, 0) << e.file;
    EXPECT_EQ(BoxesOf(s, Part::kWall).size(), 20u) << e.file;
    EXPECT_LE(lo.z, -d.wall_length) << e.file;
    if (p.ApplyTiebacks) {
      EXPECT_FALSE(BoxesOf(s, Part::kTiebackBar).empty()) << e.file;
    }
  }
  // The SI soldier-pile wall: shafts 2.4 m apart, anchors every 2.4 m:
  // ten a side at +-1.2, +-3.6, ... m.
  ProjectHolder holder;
  const testing::TempFolder folder("soldier");
  ASSERT_TRUE(holder.OpenExample(testing::Examples()[6], folder.path()));
  const auto bars = BoxesOf(BuildScene(holder.project(), SceneOptions{}), Part::kTiebackBar);
  ASSERT_EQ(bars.size(), 20u);
  std::set<long> ys;
  for (const Box& b : bars) ys.insert(std::lround(10 * ((b.v[0] + b.v[2]) * 0.5).y));
  EXPECT_EQ(ys.count(12), 1u);
  EXPECT_EQ(ys.count(-228), 1u);
}

// The deflected wall and the undeformed outline must read on white and on
// every soil layer's face (drawn at half opacity over white): a contrast
// ratio of at least 3 by the relative-luminance formula of the web's
// accessibility guidelines. The wall's yellow edge, once used for both, gave
// about 1.2 on the first layer's sand colour.
double Luminance(float r, float g, float b) {
  auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(SceneColours, DeflectedWallReadsOnWhiteAndOnEverySoilFace) {
  for (const Rgba line : {kDeformedEdge, kUndeformedEdge}) {
    const double l = Luminance(line.r, line.g, line.b);
    EXPECT_GE(Contrast(l, 1.0), 3.0);
    for (int layer = 0; layer < 10; ++layer) {
      const Rgba c = SoilLayerColour(layer);
      const double face = Luminance(0.5f * c.r + 0.5f, 0.5f * c.g + 0.5f, 0.5f * c.b + 0.5f);
      EXPECT_GE(Contrast(l, face), 3.0) << "layer colour " << layer;
    }
  }
}

}  // namespace
}  // namespace korvex::drawings
