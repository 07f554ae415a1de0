/*
 * Checks how input soil layers become working layers: each layer is split at the excavation level
 * and at the water table, boundaries within a tolerance are moved instead of leaving slivers, and
 * the table is capped with an overflow flag. The profile also records the index of the first layer
 * at the excavation and at the water table, and the layer where a non-positive thickness stopped
 * the walk. compute_overburden then fills each working layer's top stress, taking pore pressure
 * off only in drained layers below water, and layer_bottom_stress and water_unit_weight are
 * checked on the result.
 */
#include "korvex/soil/soil_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "earth_pressure_test_input.h"

namespace korvex::soil {
namespace {

using testing::english_stage;

// Collects the top depth of each working layer, in order.
std::vector<double> tops(const SoilProfile& p) {
  std::vector<double> z;
  for (const WorkingLayer& w : p.layers) z.push_back(w.ztop);
  return z;
}

struct SplitCase {
  std::string name;
  std::vector<double> thicknesses;
  double h;
  double wtb;
  std::vector<double> tops;
  // The index of the working layer whose top is the excavation level, or npos when the excavation
  // lies at or below the profile bottom.
  std::size_t excavation;
  std::size_t water;  // layers.size() for a dry profile
};

class SubdivisionTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SubdivisionTest, SplitsAtExcavationAndWaterTable) {
  const SplitCase& c = GetParam();
  StageInput in = english_stage(c.h, {}, c.wtb);
  for (double t : c.thicknesses) {
    SoilLayer l;
    l.type = 4;
    l.thickness = t;
    in.layers.push_back(l);
  }
  const SoilProfile p = build_soil_profile(in);
  ASSERT_EQ(tops(p).size(), c.tops.size());
  for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(p.layers[i].ztop, c.tops[i], 1e-9);
  // Each split must yield a layer thicker than 1e-5.
  for (const WorkingLayer& w : p.layers) EXPECT_GT(w.thk, 1e-5) << "no empty layers";
  double sum = 0.0;
  for (double t : c.thicknesses) sum += t;
  EXPECT_NEAR(p.bottom, sum, 1e-4);
  EXPECT_EQ(p.excavation, c.excavation);
  EXPECT_EQ(p.water, c.water);
  EXPECT_FALSE(p.overflow);
}

constexpr std::size_t npos = SoilProfile::npos;

// Water 4e-6 below the 120 boundary moves that boundary instead of adding a layer; water at 180
// shares the excavation split; and water at the profile bottom or deeper counts as dry.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubdivisionTest,
    ::testing::Values(
        SplitCase{"DryExcavationInsideLayer", {120, 240}, 180, 1000, {0, 120, 180}, 2, 3},
        SplitCase{"WaterAtSurfaceSplitsNothing", {120, 240}, 180, 0, {0, 120, 180}, 2, 0},
        SplitCase{"WaterAtLayerBoundaryWithinTolerance",
                  {120, 240},
                  180,
                  120.000004,
                  {0, 120.000004, 180},
                  2,
                  1},
        SplitCase{"WaterAtExcavationLevelOneSplit", {120, 240}, 180, 180, {0, 120, 180}, 2, 2},
        SplitCase{"WaterAboveExcavation", {120, 240}, 180, 60, {0, 60, 120, 180}, 3, 1},
        SplitCase{"BothBreaksInOneLayer", {300}, 200, 100, {0, 100, 200}, 2, 1},
        SplitCase{"WaterBelowExcavationInOneLayer", {300}, 100, 200, {0, 100, 200}, 1, 2},
        SplitCase{"ExcavationAtLayerBoundary", {120, 240}, 120, 1000, {0, 120}, 1, 2},
        SplitCase{"ExcavationAtProfileBottom", {120, 240}, 360, 1000, {0, 120}, npos, 2},
        SplitCase{"ExcavationBelowProfile", {120}, 500, 1000, {0}, npos, 1},
        SplitCase{"WaterAtProfileBottomIsDry", {120, 240}, 60, 360, {0, 60, 120}, 1, 3},
        SplitCase{"WaterAboveTheSurface", {120}, 60, -24, {0, 60}, 1, 0}),
    [](const ::testing::TestParamInfo<SplitCase>& c) { return c.param.name; });

// Each row is type, thickness, unit weight, cu, phi and a sixth value copied to kopt. Types 1, 4
// and 7 are tested for drained: the clay is not, the sand and rock are.
TEST(SoilProfileTest, CopiesPropertiesAndFlags) {
  StageInput in = english_stage(60, {{1, 120, 0.07, 3.0, 0.0, 0.4},
                                     {4, 120, 0.068, 0.0, 32.0, 0.3},
                                     {7, 120, 0.09, 800.0, 0.0, 25.0}});
  in.active_pressure_factor = 1.25;
  const SoilProfile p = build_soil_profile(in);
  ASSERT_EQ(p.layers.size(), 4U);  // clay split at the excavation level
  EXPECT_FALSE(p.layers[0].drained);
  EXPECT_FALSE(p.layers[1].drained);
  EXPECT_TRUE(p.layers[2].drained);
  EXPECT_TRUE(p.layers[3].drained);
  EXPECT_DOUBLE_EQ(p.layers[1].cu, 3.0);
  EXPECT_DOUBLE_EQ(p.layers[1].kopt, 0.4);
  EXPECT_DOUBLE_EQ(p.layers[2].phi, 32.0);
  EXPECT_DOUBLE_EQ(p.layers[2].kopt, 0.3);
  EXPECT_DOUBLE_EQ(p.layers[3].kopt, 0.0) << "the RQD of weak rock is no coefficient";
  for (const WorkingLayer& w : p.layers) EXPECT_DOUBLE_EQ(w.moda, 1.25);
}

// An excavation at 30 and water at 150 each split a 12-inch layer, so 20 inputs would need 22
// working layers.
TEST(SoilProfileTest, MoreThanTwentyWorkingLayersOverflow) {
  StageInput in = english_stage(30, {}, 150);
  for (int i = 0; i < 20; ++i) {
    SoilLayer l;
    l.thickness = 12;
    in.layers.push_back(l);
  }
  SoilProfile p = build_soil_profile(in);
  EXPECT_TRUE(p.overflow);
  EXPECT_EQ(p.layers.size(), kMaxProfileLayers);

  in.layers.resize(18);  // 18 + 2 splits fill the table exactly
  p = build_soil_profile(in);
  EXPECT_FALSE(p.overflow);
  EXPECT_EQ(p.layers.size(), 20U);
}

TEST(SoilProfileTest, NonPositiveThicknessEndsTheWalkAndIsReported) {
  for (double t : {0.0, -12.0}) {
    const StageInput in =
        english_stage(60, {{4, 120, 0.07, 0, 30}, {4, t, 0.07, 0, 30}, {4, 120, 0.07, 0, 30}});
    const SoilProfile p = build_soil_profile(in);
    // The bad layer is numbered from 1. Only the first layer, split at 60, is kept.
    EXPECT_EQ(p.bad_thickness_layer, 2);
    EXPECT_EQ(p.layers.size(), 2U);
  }
}

// The excavation at 400 splits the third layer, so the last top is at 400, 220 into that clay,
// with no surcharge and dry soil.
TEST(SoilProfileTest, DryOverburdenIsTheWeightOfTheLayersAbove) {
  StageInput in =
      english_stage(400, {{4, 120, 0.07, 0, 30}, {4, 60, 0.06, 0, 30}, {3, 240, 0.072, 5, 0}});
  SoilProfile p = build_soil_profile(in);
  compute_overburden(p, 0.0, in.water_depth_backfill, 0.036);
  ASSERT_EQ(p.layers.size(), 4U);
  EXPECT_DOUBLE_EQ(p.layers[0].sigvp, 0.0);
  EXPECT_NEAR(p.layers[1].sigvp, 120 * 0.07, 1e-12);
  EXPECT_NEAR(p.layers[2].sigvp, 120 * 0.07 + 60 * 0.06, 1e-12);
  EXPECT_NEAR(p.layers[3].sigvp, 120 * 0.07 + 60 * 0.06 + 220 * 0.072, 1e-12);
  for (const WorkingLayer& w : p.layers) EXPECT_FALSE(w.below_wt);
}

TEST(SoilProfileTest, PorePressureIsSubtractedBelowTheWaterTableInDrainedLayersOnly) {
  // Water table 48 in down inside a sand layer; a uniform pressure of 1 psi;
  // a soft clay from 120 to 240 in, a sand below it.
  StageInput in = english_stage(
      150, {{4, 120, 0.07, 0, 30}, {1, 120, 0.065, 4, 0}, {4, 120, 0.068, 0, 32}}, 48);
  SoilProfile p = build_soil_profile(in);
  // The arguments are a surcharge of 1, the water depth of 48 and the water unit weight.
  compute_overburden(p, 1.0, 48, 0.036);
  ASSERT_EQ(p.layers.size(), 5U);  // tops 0, 48, 120, 150, 240
  EXPECT_FALSE(p.layers[0].below_wt);
  EXPECT_TRUE(p.layers[1].below_wt);
  EXPECT_NEAR(p.layers[0].sigvp, 1.0, 1e-12);
  EXPECT_NEAR(p.layers[1].sigvp, 1.0 + 48 * 0.07, 1e-12);
  // The undrained clay below the water table keeps its total stress.
  EXPECT_NEAR(p.layers[2].sigvp, 1.0 + 120 * 0.07, 1e-12);
  EXPECT_NEAR(p.layers[3].sigvp, 1.0 + 120 * 0.07 + 30 * 0.065, 1e-12);
  // The sand below the clay is at sigma_v - u, u hydrostatic from the water table.
  EXPECT_NEAR(p.layers[4].sigvp, 1.0 + 120 * 0.07 + 120 * 0.065 - 192 * 0.036, 1e-12);
  // Each layer's bottom in its own stress: the clay's total, the sand's effective.
  EXPECT_NEAR(layer_bottom_stress(p.layers[3], 0.036), 1.0 + 120 * 0.07 + 120 * 0.065, 1e-12);
  // The upper sand runs from 48 to 120, so 72 inches of water act at its bottom.
  EXPECT_NEAR(layer_bottom_stress(p.layers[1], 0.036), 1.0 + 120 * 0.07 - 72 * 0.036, 1e-12);
}

TEST(SoilProfileTest, WaterUnitWeightByUnitSystem) {
  // Unit systems 1 and 3 share 0.036; system 2, the one the SI curve tests set, gives 9.81.
  EXPECT_DOUBLE_EQ(water_unit_weight(1), 0.036);
  EXPECT_DOUBLE_EQ(water_unit_weight(2), 9.81);
  EXPECT_DOUBLE_EQ(water_unit_weight(3), 0.036);
}

}  // namespace
}  // namespace korvex::soil
