/*
 * Gives the limiting earth pressures and movement ratios of the soil beside a continuous wall.
 * Undrained clays are taken in total stress with a coefficient of 1 and a 2c cohesion term.
 * Drained soils use Rankine coefficients, a log-spiral passive coefficient and 1 - sin phi at
 * rest. Movement ratios are fixed for clay and silt; for sand they are interpolated on the
 * friction angle between loose, medium dense and dense classes. Angles come in radians and are
 * turned into degrees only to look up the sand classes.
 */
#include "korvex/soil/continuous_wall_limits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvex::soil {
namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.1416;  // the strength table's conversion

// Friction angle (degrees) and movement ratio where a sand is loose, medium
// dense and dense.
constexpr double kSandPhi[] = {29.0, 33.0, 38.0};
// Each denser class halves the passive ratio, and each active ratio is a tenth of its passive one.
constexpr double kSandPassive[] = {0.04, 0.02, 0.01};
constexpr double kSandActive[] = {0.004, 0.002, 0.001};
constexpr double kSiltPassive = 0.02;
constexpr double kSiltActive = 0.002;
constexpr double kClayPassive = 0.05;
constexpr double kClayActive = 0.01;

// Log-linear in the friction angle between the classes, flat outside.
double sand_ratio(double phi_degrees, const double (&ratio)[3]) {
  // Example: phi = 31 degrees gives t = (31 - 29) / 4 = 0.5, so the passive ratio is 0.04 *
  // sqrt(0.5), about 0.0283, midway on a log scale between 0.04 and 0.02.
  if (phi_degrees <= kSandPhi[0]) return ratio[0];
  for (std::size_t i = 1; i < std::size(kSandPhi); ++i) {
    if (phi_degrees < kSandPhi[i]) {
      const double t = (phi_degrees - kSandPhi[i - 1]) / (kSandPhi[i] - kSandPhi[i - 1]);
      return ratio[i - 1] * std::pow(ratio[i] / ratio[i - 1], t);
    }
  }
  // At or above 38 degrees the dense value holds: 0.01 passive, 0.001 active.
  return ratio[std::size(kSandPhi) - 1];
}

}  // namespace

double rankine_active(double phi) {
  const double s = std::sin(phi);
  return (1.0 - s) / (1.0 + s);
}

double rankine_passive(double phi) {
  const double s = std::sin(phi);
  return (1.0 + s) / (1.0 - s);
}

double log_spiral_passive(double phi, double delta) {
  const double kpr = rankine_passive(phi);
  // With delta = 0 the exponent is 0 and the result falls back to the Rankine value; phi must be
  // non-zero, which passive_coefficient ensures by calling this only for drained soils.
  return kpr * std::exp(delta / phi * std::log(kpr) * 1.443 * std::sin(phi));
}

bool undrained(int type) {
  return type == kSoftClay || type == kStiffClayFreeWater || type == kStiffClayDry;
}

double passive_coefficient(const WallSoil& s) {
  if (undrained(s.type)) return 1.0;
  return log_spiral_passive(s.phi, kPassiveWallFrictionShare * s.phi);
}

double passive_pressure(const WallSoil& s, double sigma) {
  // With a passive coefficient of 1 this is the total-stress limit sigma + 2c.
  if (undrained(s.type)) return sigma + 2.0 * s.c;
  return passive_coefficient(s) * sigma + 2.0 * s.c * std::sqrt(rankine_passive(s.phi));
}

double active_pressure(const WallSoil& s, double sigma) {
  const double p = undrained(s.type) ? sigma - 2.0 * s.c
                                     : rankine_active(s.phi) * sigma -
                                           2.0 * s.c * std::sqrt(rankine_active(s.phi));
  // Negative active pressure is clipped: sigma = 10 with c = 8 gives an undrained 10 - 16 = -6,
  // and the result is 0.
  return std::max(0.0, p);
}

double at_rest_pressure(const WallSoil& s, double sigma) {
  if (undrained(s.type)) return sigma;
  // At rest is total stress for clays and Jaky's 1 - sin phi for drained soils.
  return (1.0 - std::sin(s.phi)) * sigma;
}

double passive_movement_ratio(const WallSoil& s) {
  if (undrained(s.type)) return kClayPassive;
  if (s.type == kSilt) return kSiltPassive;
  return sand_ratio(s.phi * kDegreesPerRadian, kSandPassive);
}

double active_movement_ratio(const WallSoil& s) {
  if (undrained(s.type)) return kClayActive;
  if (s.type == kSilt) return kSiltActive;
  return sand_ratio(s.phi * kDegreesPerRadian, kSandActive);
}

}  // namespace korvex::soil
