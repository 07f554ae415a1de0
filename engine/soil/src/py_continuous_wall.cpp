/*
 * Builds p-y faces for a wall treated as continuous and blends them with faces for a row of
 * elements. continuous_wall_share turns the ratio into a weight that falls smoothly between
 * kContinuousWallRatio and kElementRowRatio. continuous_wall_curve forms excavation and backfill
 * faces from movement ratios and pressures. blend_faces mixes a continuous face and a row face by
 * that weight.
 */
#include "korvex/soil/py_continuous_wall.h"

#include <algorithm>

#include "korvex/soil/py_curve_depths.h"

namespace korvex::soil {

double continuous_wall_share(double ratio) {
  if (ratio < kContinuousWallRatio) return 1.0;
  if (ratio >= kElementRowRatio) return 0.0;
  const double t = (ratio - kContinuousWallRatio) / (kElementRowRatio - kContinuousWallRatio);
  // This is a smoothstep: t = 0.5 gives 1 − 0.25·2 = 0.5, and the slope is zero at both ends.
  return 1.0 - t * t * (3.0 - 2.0 * t);
}

// Resistance is a passive part dp, mobilised linearly up to yp, plus a part da mobilised up to ya;
// each stays flat past its limit. A zero yp or ya counts that part in full at once. Point 0 is
// forced to zero.
FacePoints mobilised_face(double dp, double yp, double da, double ya, double y_far) {
  static constexpr double kBeyond[] = {0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0,
                                       1.25, 1.5,   2.0, 3.0,   5.0,  10.0};
  FacePoints f;
  f.y[1] = 0.5 * ya;
  f.y[2] = ya;
  for (int k = 0; k < 13; ++k) f.y[3 + k] = kBeyond[k] * yp;
  f.y[16] = std::max(50.0 * yp, y_far);
  for (int k = 0; k < kFacePoints; ++k) {
    const double y = f.y[k];
    f.p[k] = dp * (yp > 0.0 ? std::min(1.0, y / yp) : 1.0) +
             da * (ya > 0.0 ? std::min(1.0, y / ya) : 1.0);
  }
  f.p[0] = 0.0;
  return f;
}

ContinuousWallCurve continuous_wall_curve(const ContinuousWallDepth& d) {
  ContinuousWallCurve c;
  const double yp = passive_movement_ratio(d.soil) * d.front_height;
  const double ya = active_movement_ratio(d.soil) * d.front_height;
  const double yp_back = passive_movement_ratio(d.soil) * d.back_height;
  const double front_rest = at_rest_pressure(d.soil, d.front);
  const double front_active = active_pressure(d.soil, d.front);
  // offset is the width times the backfill's active stress less the front's at-rest stress.
  c.offset = d.b * (d.active_back - front_rest);

  ContinuousWallFace& e = c.excavation;
  e.sigma = d.front;
  e.kp = passive_coefficient(d.soil);
  e.passive = passive_pressure(d.soil, d.front);
  e.start = front_rest;
  e.y_passive = yp;
  e.pu = d.b * std::max(0.0, e.passive - e.start);
  e.points = mobilised_face(e.pu, yp, 0.0, ya, d.y_far);

  ContinuousWallFace& k = c.backfill;
  k.sigma = d.back;
  k.kp = e.kp;
  k.passive = passive_pressure(d.soil, d.back);
  k.start = d.active_back;
  k.y_passive = yp_back;
  // The backfill face also gains the front's drop from at-rest to active stress, mobilised over ya
  // and never negative.
  k.relief = std::max(0.0, front_rest - front_active);
  k.y_active = ya;
  const double rise = d.b * std::max(0.0, k.passive - k.start);
  k.pu = rise + d.b * k.relief;
  k.points = mobilised_face(rise, yp_back, d.b * k.relief, ya, d.y_far);
  return c;
}

FacePoints blend_faces(const FacePoints& continuous, const FacePoints& row, double share) {
  FacePoints out;
  for (int k = 0; k < kFacePoints; ++k) {
    // Deflection and resistance are blended with the same share, and each resistance is read off
    // its face at the blended deflection.
    const double y = share * continuous.y[k] + (1.0 - share) * row.y[k];
    out.y[k] = y;
    out.p[k] = share * face_resistance(continuous, y) + (1.0 - share) * face_resistance(row, y);
  }
  return out;
}

}  // namespace korvex::soil
