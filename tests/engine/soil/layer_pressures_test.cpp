/*
 * Runs the steps that turn a stage input into per-layer active forces and checks each force and
 * lever depth against Rankine figures worked by hand. run() calls them in a fixed order: build the
 * profile, put the overburden on it, take the coefficients from that profile, then sum the layer
 * resultants with the surcharges and the water table. Each later step reads what the earlier ones
 * produced, so that order must hold. In these tests, layers start at the top, at the excavation
 * level and at the water table.
 */
#include "korvex/soil/layer_pressures.h"

#include <gtest/gtest.h>

#include "earth_pressure_test_input.h"
#include "korvex/soil/surcharge_pressure.h"

namespace korvex::soil {
namespace {

using testing::english_stage;
// The unit weight of water in English units, lb/in^3. The same value goes to both
// compute_overburden and layer_resultants, so the buoyant weights and the water forces the tests
// expect use one figure.
constexpr double kGamw = 0.036;

struct Stage {
  SoilProfile profile;
  std::vector<LayerCoefficients> k;
  LayerResultants r;
};

// compute_overburden works on the profile it is given and returns nothing, so it must run before
// the coefficients and the resultants read that profile.
Stage run(const StageInput& in) {
  Stage s;
  s.profile = build_soil_profile(in);
  compute_overburden(s.profile, in.surcharge_at_top, in.water_depth_backfill, kGamw);
  s.k = earth_pressure_coefficients(s.profile, in.backfill_slope, in.free_height);
  s.r = layer_resultants(s.profile, s.k, resultant_surcharges(in), in.free_height,
                         in.water_depth_backfill, kGamw);
  return s;
}

// Layer a is 96 in thick and layer b 144 in. For a, pa2 = 0.5 * 0.07 * 96^2 / 3 = 107.52. For b,
// pa1 = 6.72 * 144 / 3 = 322.56 and pa2 = 207.36, for a total of 637.44. z1 is the depth of the
// rectangle's centroid (48 = 96/2, 168 = 96 + 72), and z2 is the triangle's centroid at two thirds
// of the layer (64, and 96 + 96 = 192).
TEST(LayerResultantsTest, DrySandIsTheRankineTriangle) {
  // Two sand layers above the excavation level at 240 in, phi 30 (Ka = 1/3).
  const Stage s = run(english_stage(240, {{4, 96, 0.07, 0, 30}, {4, 240, 0.06, 0, 30}}));
  const double ka = 1.0 / 3.0;
  ASSERT_EQ(s.profile.excavation, 2U);
  const LayerResultant& a = s.r.layers[0];
  const LayerResultant& b = s.r.layers[1];
  EXPECT_NEAR(a.pa1, 0.0, 1e-12);
  EXPECT_NEAR(a.pa2, 0.5 * 0.07 * 96 * 96 * ka, 1e-3);
  EXPECT_NEAR(b.pa1, 96 * 0.07 * ka * 144, 1e-3);
  EXPECT_NEAR(b.pa2, 0.5 * 0.06 * 144 * 144 * ka, 1e-3);
  EXPECT_DOUBLE_EQ(a.z1, 48);
  EXPECT_DOUBLE_EQ(a.z2, 64);
  EXPECT_DOUBLE_EQ(b.z1, 168);
  EXPECT_DOUBLE_EQ(b.z2, 192);
  EXPECT_DOUBLE_EQ(a.z3, -1.0e-5) << "no tension";
  // The total is Ka times the vertical stress diagram's area.
  const double area = 0.5 * 0.07 * 96 * 96 + 96 * 0.07 * 144 + 0.5 * 0.06 * 144 * 144;
  EXPECT_NEAR(s.r.pt, ka * area, 1e-5 * area);
  EXPECT_FALSE(s.r.water_section);
}

// With c = 3, z0 = 85.714, so zc = 34.286 and pa4 = 0.5 * 34.286 * (8.4 - 6) = 41.14. z3 = 108.57,
// a third of the compressive part above the layer bottom. The whole force sits in pa4; the parts
// pa1 to pa3 stay zero.
TEST(LayerResultantsTest, CohesiveLayerCarriesOnlyItsCompressivePart) {
  // Clay phi 0, c = 3 psi, 120 in above the excavation: tension crack depth
  // 2c/gamma = 85.71 in; active force 0.5 (H - z0)(gamma H - 2c).
  const Stage s = run(english_stage(120, {{3, 120, 0.07, 3.0, 0}, {3, 120, 0.07, 3.0, 0}}));
  const LayerResultant& r = s.r.layers[0];
  const double z0 = 2 * 3.0 / 0.07;
  EXPECT_EQ(r.pa1, 0.0);
  EXPECT_EQ(r.pa2, 0.0);
  EXPECT_EQ(r.pa3, 0.0);
  // Angles are converted with 57.2958 degrees per radian: Ka = 1 to 1e-6.
  EXPECT_NEAR(r.zc, 120 - z0, 1e-3);
  EXPECT_NEAR(r.pa4, 0.5 * (120 - z0) * (0.07 * 120 - 6.0), 1e-3);
  EXPECT_NEAR(r.z3, 120 - (120 - z0) / 3, 1e-3);
}

// Here 2c = 10 exceeds gamma H = 8.4, so no part of the layer is in compression; z3 falls back to
// the layer bottom.
TEST(LayerResultantsTest, CohesionBeyondTheBottomPressureLeavesNoForce) {
  const Stage s = run(english_stage(120, {{3, 120, 0.07, 5.0, 0}, {3, 120, 0.07, 5.0, 0}}));
  const LayerResultant& r = s.r.layers[0];
  EXPECT_EQ(r.pa4, 0.0);
  EXPECT_EQ(r.zc, 0.0);
  EXPECT_NEAR(r.z3, 120.0, 1e-12);
  EXPECT_LT(s.r.pt, 1.0e-5);
}

// The water table at 60 in splits the layer, giving tops at 0, 60 and 180. For the wet layer, pa1
// = 4.2 / 3 * 120 = 168 and the buoyant pa2 = 0.5 * 0.034 * 14400 / 3 = 81.6. Water forces are
// stored negative, with |pw2| = 259.2, and pt adds that magnitude to the soil parts.
TEST(LayerResultantsTest, SubmergedSandHasBuoyantWeightAndSeparateWater) {
  // Water table at 60 in, excavation at 180, sand phi 30, gamma 0.07.
  const Stage s = run(english_stage(180, {{4, 360, 0.07, 0, 30}}, 60));
  const double ka = 1.0 / 3.0;
  ASSERT_EQ(s.profile.layers.size(), 3U);
  ASSERT_TRUE(s.r.water_section);
  const LayerResultant& dry = s.r.layers[0];
  const LayerResultant& wet = s.r.layers[1];
  EXPECT_FALSE(dry.water_row);
  EXPECT_TRUE(wet.water_row);
  EXPECT_NEAR(wet.pa1, 60 * 0.07 * ka * 120, 1e-3);
  EXPECT_NEAR(wet.pa2, 0.5 * (0.07 - kGamw) * 120 * 120 * ka, 1e-3);
  EXPECT_NEAR(wet.pw1, 0.0, 1e-12) << "top of the layer at the water table";
  EXPECT_NEAR(-wet.pw2, 0.5 * kGamw * 120 * 120, 1e-9);
  EXPECT_NEAR(s.r.pt, dry.pa2 + wet.pa1 + wet.pa2 + 0.5 * kGamw * 120 * 120, 1e-9);
}

// Layer 2 runs from 120 to 240 in and its top lies 60 in below the table. That gives a uniform
// water part of 60 * 0.036 * 120 = 259.2, the same as its triangle of 0.5 * 0.036 * 14400.
TEST(LayerResultantsTest, WaterResultantOfADeeperLayerHasItsUniformPart) {
  const Stage s = run(english_stage(240, {{4, 120, 0.07, 0, 30}, {4, 240, 0.07, 0, 30}}, 60));
  const LayerResultant& r = s.r.layers[2];  // tops 0, 60, 120, 240
  EXPECT_NEAR(-r.pw1, 60 * kGamw * 120, 1e-9);
  EXPECT_NEAR(-r.pw2, 0.5 * kGamw * 120 * 120, 1e-9);
}

// The table at 60 in lies above the cut at 180, so there is a water section, but this cohesive
// layer gets no water row or water force.
TEST(LayerResultantsTest, UndrainedLayersGetNoWaterRow) {
  const Stage s = run(english_stage(180, {{1, 360, 0.07, 8.0, 0}}, 60));
  EXPECT_TRUE(s.r.water_section);
  for (const LayerResultant& r : s.r.layers) {
    EXPECT_FALSE(r.water_row);
    EXPECT_EQ(r.pw1, 0.0);
    EXPECT_EQ(r.pw2, 0.0);
  }
}

// A table exactly at the excavation level does not open a water section.
TEST(LayerResultantsTest, WaterBelowTheExcavationHasNoWaterSection) {
  const Stage s = run(english_stage(120, {{4, 360, 0.07, 0, 30}}, 120));
  EXPECT_FALSE(s.r.water_section);
}

// The change in the top layer's pa1 must equal the sum of surcharge_layer_force over every entry
// of the list, each taken over 0 to 120 in.
TEST(LayerResultantsTest, EverySurchargeOfTheListAddsToTheLayerForce) {
  StageInput in = english_stage(120, {{4, 240, 0.07, 0, 30}});
  in.surcharges = {{1, 2000.0, 30.0, 0}, {1, 3000.0, 90.0, 0}};
  const Stage with = run(in);
  in.surcharges.clear();
  const Stage without = run(in);
  const double added = surcharge_layer_force({1, 2000.0, 30.0, 0}, 0, 120, 120) +
                       surcharge_layer_force({1, 3000.0, 90.0, 0}, 0, 120, 120);
  EXPECT_GT(added, 0.0);
  EXPECT_NEAR(with.r.layers[0].pa1 - without.r.layers[0].pa1, added, 1e-9);
}

// With the list empty, the legacy values 40 and 1500 load the layer as the entry {1, 1500, 40, 0}
// would.
TEST(LayerResultantsTest, LegacyRecordLoadsTheResultantsWhenTheListIsEmpty) {
  StageInput in = english_stage(120, {{4, 240, 0.07, 0, 30}});
  in.legacy = {40.0, 1500.0, 0.0, 0.0, 0.0};
  const Stage s = run(in);
  EXPECT_NEAR(s.r.layers[0].pa1, surcharge_layer_force({1, 1500.0, 40.0, 0}, 0, 120, 120), 1e-9);
}

}  // namespace
}  // namespace korvex::soil
