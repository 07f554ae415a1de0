// The limit pressures of a continuous wall and the movements that mobilise
// them, against published values and the formulas worked out here.
#include "korvex/soil/continuous_wall_limits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex::soil {
namespace {

// Degrees to radians as the strength table converts them.
double rad(double degrees) {
  return degrees * 3.1416 / 180.0;
}

// Coulomb's passive coefficient for a vertical wall and level ground.
double coulomb(double phi, double delta) {
  const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi) / std::cos(delta));
  return std::pow(std::cos(phi), 2) / (std::cos(delta) * std::pow(1.0 - root, 2));
}

// UFC 3-220-20 Eq. 4-12 as printed: the Rankine coefficient times
// exp[(delta/phi) ln((1 + sin phi)/(1 - sin phi)) 1.443 sin phi].
struct LogSpiralCase {
  double phi, delta, published;  // degrees; the value the literature note computes
};

class LogSpiralPassive : public ::testing::TestWithParam<LogSpiralCase> {};

TEST_P(LogSpiralPassive, ClosedFormOfTheLogSpiral) {
  const LogSpiralCase c = GetParam();
  const double s = std::sin(rad(c.phi));
  const double kpr = (1 + s) / (1 - s);
  const double expected = kpr * std::exp(c.delta / c.phi * std::log(kpr) * 1.443 * s);
  EXPECT_NEAR(log_spiral_passive(rad(c.phi), rad(c.delta)), expected, 1e-12 * expected);
  EXPECT_NEAR(log_spiral_passive(rad(c.phi), rad(c.delta)), c.published, 0.005);
  // Coulomb overstates passive with wall friction; without it both are Rankine's.
  EXPECT_LT(log_spiral_passive(rad(c.phi), rad(c.delta)), coulomb(rad(c.phi), rad(c.delta)));
}

INSTANTIATE_TEST_SUITE_P(Published, LogSpiralPassive,
                         ::testing::Values(LogSpiralCase{30, 15, 4.46}, LogSpiralCase{30, 30, 6.63},
                                           LogSpiralCase{32, 16, 5.11}));

TEST(LogSpiralPassive, WithoutWallFrictionItIsRankine) {
  for (double phi : {20.0, 30.0, 40.0}) {
    const double s = std::sin(rad(phi));
    EXPECT_NEAR(log_spiral_passive(rad(phi), 0.0), (1 + s) / (1 - s), 1e-12);
    EXPECT_NEAR(rankine_passive(rad(phi)) * rankine_active(rad(phi)), 1.0, 1e-12);
  }
  EXPECT_NEAR(rankine_passive(rad(30)), 3.0, 1e-4);  // 3.1416 for pi: 30 degrees and a hair
}

// Drained soils in effective stress with phi/2 wall friction; clays in
// total stress, sigma +- 2 su, at rest sigma.
TEST(WallPressures, DrainedAndUndrainedLimits) {
  const double phi = rad(32), sigma = 10.0;
  const double kp = log_spiral_passive(phi, phi / 2), s = std::sin(phi);
  const double kar = (1 - s) / (1 + s), kpr = (1 + s) / (1 - s);
  const WallSoil sand{kSand, phi, 0.0};
  EXPECT_NEAR(passive_coefficient(sand), kp, 1e-12);
  EXPECT_NEAR(passive_pressure(sand, sigma), kp * sigma, 1e-12);
  EXPECT_NEAR(active_pressure(sand, sigma), kar * sigma, 1e-12);
  EXPECT_NEAR(at_rest_pressure(sand, sigma), (1 - s) * sigma, 1e-12);

  const WallSoil silt{kSilt, phi, 1.5};
  EXPECT_NEAR(passive_pressure(silt, sigma), kp * sigma + 2 * 1.5 * std::sqrt(kpr), 1e-12);
  EXPECT_NEAR(active_pressure(silt, sigma), kar * sigma - 2 * 1.5 * std::sqrt(kar), 1e-12);
  EXPECT_EQ(active_pressure(silt, 0.5), 0.0);  // cohesion holds it: no tension

  for (int type : {kSoftClay, kStiffClayFreeWater, kStiffClayDry}) {
    // A friction angle given with a clay is not used: undrained, phi = 0.
    const WallSoil clay{type, rad(20), 4.0};
    EXPECT_TRUE(undrained(type));
    EXPECT_EQ(passive_coefficient(clay), 1.0);
    EXPECT_NEAR(passive_pressure(clay, 30.0), 38.0, 1e-12);
    EXPECT_NEAR(active_pressure(clay, 30.0), 22.0, 1e-12);
    EXPECT_EQ(active_pressure(clay, 6.0), 0.0);
    EXPECT_NEAR(at_rest_pressure(clay, 30.0), 30.0, 1e-12);
  }
  for (int type : {kSand, kSilt}) EXPECT_FALSE(undrained(type));
}

// Clough and Duncan (1991), Caltrans Table 4-1: movement / height to reach
// active and passive pressure.
TEST(MovementRatios, TheTableOfClassesAndTheFrictionAngleBetweenThem) {
  struct Row {
    WallSoil soil;
    double active, passive;
  };
  for (const Row& r : {Row{{kSand, rad(29), 0}, 0.004, 0.04}, Row{{kSand, rad(25), 0}, 0.004, 0.04},
                       Row{{kSand, rad(33), 0}, 0.002, 0.02}, Row{{kSand, rad(38), 0}, 0.001, 0.01},
                       Row{{kSand, rad(45), 0}, 0.001, 0.01}, Row{{kSilt, rad(30), 2}, 0.002, 0.02},
                       Row{{kSoftClay, 0, 5}, 0.01, 0.05}, Row{{kStiffClayDry, 0, 5}, 0.01, 0.05},
                       Row{{kStiffClayFreeWater, 0, 5}, 0.01, 0.05}}) {
    EXPECT_NEAR(active_movement_ratio(r.soil), r.active, 1e-9 * r.active);
    EXPECT_NEAR(passive_movement_ratio(r.soil), r.passive, 1e-9 * r.passive);
  }
  // Between the classes log-linear in phi: 31 degrees lies halfway from
  // loose to medium dense, 35.5 halfway from medium dense to dense.
  EXPECT_NEAR(passive_movement_ratio({kSand, rad(31), 0}), 0.04 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(passive_movement_ratio({kSand, rad(35.5), 0}), 0.02 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(active_movement_ratio({kSand, rad(35.5), 0}), 0.002 / std::sqrt(2.0), 1e-9);
}

TEST(MovementRatios, NoStepInTheFrictionAngleMakesAJump) {
  double previous = passive_movement_ratio({kSand, rad(20), 0});
  for (double phi = 20.0; phi <= 45.0; phi += 0.01) {
    const double r = passive_movement_ratio({kSand, rad(phi), 0});
    EXPECT_LE(r, previous + 1e-15) << phi;             // denser, stiffer
    EXPECT_LT(previous / r, 1.0 + 0.01 * 0.2) << phi;  // at most 0.2 % per 0.01 degree
    EXPECT_NEAR(active_movement_ratio({kSand, rad(phi), 0}), r / 10, 1e-12) << phi;
    previous = r;
  }
}

}  // namespace
}  // namespace korvex::soil
