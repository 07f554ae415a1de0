#pragma once
// The springs of a continuous wall (a sheet pile, WA/WP below 1.1) at one
// curve depth, and the transition to the springs of a row of separate wall
// elements as the spacing grows. Engine units, angles in radians. No I/O.
//
// A continuous wall has no width of its own: everything here is per unit
// area of wall times the analysed width b = WP, and the movements that
// mobilise the limit pressures are shares of the height of soil above each
// spring on its face (x in front, H + x behind), so the results per unit
// width do not depend on the width analysed (nor on the embedment).
//
// Each face is elastic-perfectly plastic between the limit pressures, with
// the stiffness of the movement that mobilises them. The engine's split
// stays: the active pressure behind the wall above the excavation level is
// applied as load, and below it the springs carry the soil's pressures as
// their offset Pa0, the force at zero deflection, here
// Pa0 = b (sigma_a,back - sigma_0,front): the active pressure behind at the
// curve's own depth less the pressure at rest in front. With the engine's
// assembly (force on the wall Pa0 - p(y) towards the excavation, Pa0 + p(|y|)
// towards the backfill):
// - excavation face: p rises from 0 to b (sigma_p,front - sigma_0,front) over
//   the movement to passive, so the spring reaches
//   b (sigma_a,back - sigma_p,front): the passive pressure in front less the
//   active pressure behind, each counted once;
// - backfill face: the soil behind rises from active to passive over the
//   movement to passive and the soil in front falls from at rest to active
//   over the movement to active, so the spring reaches
//   b (sigma_p,back - sigma_a,front).
#include "korvex/soil/continuous_wall_limits.h"
#include "korvex/soil/py_face_points.h"

namespace korvex::soil {

// WA/WP below which the wall is continuous, and from which it is a row of
// separate elements whose pile criteria stand alone.
inline constexpr double kContinuousWallRatio = 1.1;
inline constexpr double kElementRowRatio = 1.5;

// The share of the continuous wall's springs in the springs of a wall of
// WA/WP = `ratio`: 1 below 1.1, 0 from 1.5, and 1 - t^2 (3 - 2t) in between,
// t = (ratio - 1.1)/0.4 (the program's own transition, so that the
// resistance does not jump as the spacing grows, flat where it meets either
// rule).
double continuous_wall_share(double ratio);

// The soil and stresses at one curve depth.
struct ContinuousWallDepth {
  WallSoil soil;
  double b = 0.0;            // WP
  double front = 0.0;        // vertical stress in front of the wall, at x
  double back = 0.0;         // vertical stress behind it, at the same level
  double active_back = 0.0;  // active pressure behind, by the earth pressure's rule
  // The height of the soil above the spring on each face, whose movement
  // mobilises its pressures: x in front, H + x behind.
  double front_height = 0.0;
  double back_height = 0.0;
  double y_far = 0.0;  // a deflection the curves reach (the wall's length)
};

struct ContinuousWallFace {
  double sigma = 0.0;    // the face's vertical stress
  double kp = 0.0;       // passive coefficient
  double passive = 0.0;  // the face's passive pressure
  // The face's pressure at zero deflection: at rest in front, active behind.
  double start = 0.0;
  double y_passive = 0.0;  // the movement that mobilises the passive pressure
  // Backfill face only: the pressure in front falls by `relief` (from at rest
  // to active) over the movement `y_active`.
  double relief = 0.0;
  double y_active = 0.0;
  double pu = 0.0;    // ultimate resistance per length of wall, before the offset
  FacePoints points;  // before the multipliers and the offset
};

struct ContinuousWallCurve {
  ContinuousWallFace excavation;  // pu = b (sigma_p,front - sigma_0,front)
  // pu = b (sigma_p,back - sigma_a,back) + b (sigma_0,front - sigma_a,front)
  ContinuousWallFace backfill;
  double offset =
      0.0;  // Pa0 = b (sigma_a,back - sigma_0,front); negative where the front holds more
};

ContinuousWallCurve continuous_wall_curve(const ContinuousWallDepth& d);

// Elastic-perfectly plastic face: p = dp min(1, y/yp) + da min(1, y/ya),
// ya < yp/4; points at 0, ya/2, ya, yp/4 to yp in eighths, then 1.25, 1.5,
// 2, 3, 5 and 10 yp, and the last at 50 yp or `y_far`, whichever is further
// (so that no deflection of the wall runs off the curve).
FacePoints mobilised_face(double dp, double yp, double da, double ya, double y_far);

// The resistance of a face in the transition: share s of the continuous
// wall's face and 1 - s of the row's at every deflection, sampled at
// deflections that move point by point from the one's to the other's. Both
// faces finished (multipliers and offsets applied); each is read as the
// engine reads a curve (linear between points, its last segment extended).
FacePoints blend_faces(const FacePoints& continuous, const FacePoints& row, double share);

}  // namespace korvex::soil
