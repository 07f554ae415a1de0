#pragma once
// How closely the generated p-y curves follow their criterion between curve
// depths. The engine interpolates linearly between consecutive curves at the
// stations between them; the generator adds curve depths in a layer until
// that interpolation stays within a tolerance of the criterion at every such
// station. No I/O.
#include "korvex/soil/py_face_points.h"

namespace korvex::soil {

// Largest departure allowed between the interpolated springs and the
// criterion: a fraction of the criterion's ultimate resistance (and of the
// larger initial modulus).
inline constexpr double kCurveDepthTolerance = 0.02;

// The tolerance the generator uses: kCurveDepthTolerance unless set. The
// engine is single-threaded; tests tighten it to see the effect.
double curve_depth_tolerance();
void set_curve_depth_tolerance(double fraction);

// Departures as fractions: of the criterion's ultimate resistance (the
// largest |p| of its face) and of the larger of the two initial moduli.
struct Departure {
  double resistance = 0.0;
  double modulus = 0.0;
  double worst() const { return resistance > modulus ? resistance : modulus; }
};

// Resistance of a face at deflection y as the engine reads it: linear within
// the segment that holds y, the end segments extended.
double face_resistance(const FacePoints& face, double y);
// Slope of the first segment of a face (0 when it has no length).
double initial_modulus(const FacePoints& face);

// How far the interpolation (1 - r) upper + r lower departs from `criterion`
// (the face generated at the station's own depth), checked at every
// deflection of the three faces up to the criterion's last one.
Departure interpolation_departure(const FacePoints& upper, const FacePoints& lower, double r,
                                  const FacePoints& criterion);

}  // namespace korvex::soil
