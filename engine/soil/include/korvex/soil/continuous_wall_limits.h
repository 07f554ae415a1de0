#pragma once
// The limits a continuous wall's springs work between, per unit area of
// wall, and the movements that mobilise them. Angles in
// radians, stresses in engine units. No I/O.
//
// The stress a soil is taken in: drained soils (sand, silt) in effective
// stress, with the water apart; undrained clays (types 1 to 3) in total
// stress, with no water apart and their friction angle not used.
#include "korvex/soil/py_profile.h"

namespace korvex::soil {

// Wall friction of the passive coefficient as a share of the friction angle
// (FHWA GEC-4 for sheet piles: delta = phi/2).
inline constexpr double kPassiveWallFrictionShare = 0.5;

// Rankine coefficients for a vertical wall and level ground.
double rankine_active(double phi);
double rankine_passive(double phi);
// Log-spiral passive coefficient for a vertical wall and level ground, the
// closed form of UFC 3-220-20 Eq. 4-12:
//   Kp = KpR exp[(delta/phi) ln(KpR) 1.443 sin(phi)],  KpR = (1 + sin phi)/(1 - sin phi);
// delta = 0 gives Rankine. phi > 0.
double log_spiral_passive(double phi, double delta);

// The soil at one depth as the continuous wall sees it.
struct WallSoil {
  int type = kSand;  // soil type 1 to 5
  double phi = 0.0;  // friction angle, radians (drained soils)
  double c = 0.0;    // cohesion; the undrained strength of a clay
};

// Clays (types 1 to 3) are taken undrained, in total stress.
bool undrained(int type);

// Passive coefficient of the soil: log-spiral with delta = phi/2 for a
// drained soil, 1 for an undrained clay.
double passive_coefficient(const WallSoil& s);
// Passive pressure at the vertical stress `sigma` (effective for a drained
// soil, total for a clay): Kp sigma + 2 c sqrt(KpR) (the cohesion term with
// Rankine's coefficient, no wall adhesion), or sigma + 2 su.
double passive_pressure(const WallSoil& s, double sigma);
// Rankine active pressure at the vertical stress `sigma`, level ground:
// KaR sigma - 2 c sqrt(KaR), or sigma - 2 su; never negative.
double active_pressure(const WallSoil& s, double sigma);
// Pressure at rest: K0 sigma with K0 = 1 - sin(phi) (Jaky) for a drained
// soil, the total vertical stress for an undrained clay (the middle of its
// active and passive pressures).
double at_rest_pressure(const WallSoil& s, double sigma);

// The wall movement that mobilises the passive pressure, as a share of the
// height of the soil that resists: Clough and Duncan (1991), as tabulated in
// the Caltrans Trenching and Shoring Manual, Table 4-1 (dense sand 0.01,
// medium-dense 0.02, loose 0.04, compacted silt 0.02, compacted clay 0.05).
// A sand's density class is the program's own reading of its friction angle:
// 0.04 up to 29 degrees, 0.02 at 33 degrees and 0.01 from 38 degrees on,
// log-linear in between, so that no step in phi makes a jump.
double passive_movement_ratio(const WallSoil& s);
// The same for the active pressure: dense sand 0.001, medium-dense 0.002,
// loose 0.004, compacted silt 0.002, compacted clay 0.01; a sand's share
// follows its friction angle as above.
double active_movement_ratio(const WallSoil& s);

}  // namespace korvex::soil
