#include "korvex/soil/py_curve_depths.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace korvex::soil {
namespace {

// Changed by tests only; atomic, since analyses on other threads may read it
// meanwhile.
std::atomic<double> g_tolerance{kCurveDepthTolerance};

double fraction(double difference, double scale) {
  if (scale > 0.0) return difference / scale;
  return difference > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

double curve_depth_tolerance() {
  return g_tolerance.load(std::memory_order_relaxed);
}

void set_curve_depth_tolerance(double fraction_of_ultimate) {
  g_tolerance.store(fraction_of_ultimate, std::memory_order_relaxed);
}

namespace {

// The resistance on segment a (points a and a + 1) at deflection y.
double on_segment(const FacePoints& face, int a, double y) {
  const double dw = face.y[a + 1] - face.y[a];
  if (dw == 0.0) return face.p[a + 1];
  return face.p[a] + (face.p[a + 1] - face.p[a]) * (y - face.y[a]) / dw;
}

// Deflections that never decrease, none of them NaN.
bool ascending(const FacePoints& face) {
  for (int k = 1; k < kFacePoints; ++k)
    if (!(face.y[k - 1] <= face.y[k])) return false;
  return true;
}

// face_resistance on an ascending face at deflections asked in ascending
// order (none of them NaN): the first point from the second on with y at or
// below it, which the scan looks for, is never before the one found for the
// deflection asked before, so the search goes on from there.
class AscendingFace {
 public:
  explicit AscendingFace(const FacePoints& face) : face_(face) {}
  double resistance(double y) {
    while (k_ < kFacePoints && !(y <= face_.y[k_])) ++k_;
    return on_segment(face_, k_ < kFacePoints ? k_ - 1 : kFacePoints - 2, y);
  }

 private:
  const FacePoints& face_;
  int k_ = 1;
};

}  // namespace

double face_resistance(const FacePoints& face, double y) {
  int a = kFacePoints - 2;
  for (int k = 1; k < kFacePoints; ++k) {
    if (y <= face.y[k]) {
      a = k - 1;
      break;
    }
  }
  return on_segment(face, a, y);
}

double initial_modulus(const FacePoints& face) {
  const double dw = face.y[1] - face.y[0];
  return dw > 0.0 ? (face.p[1] - face.p[0]) / dw : 0.0;
}

Departure interpolation_departure(const FacePoints& upper, const FacePoints& lower, double r,
                                  const FacePoints& criterion) {
  double ultimate = 0.0;
  for (double p : criterion.p) ultimate = std::max(ultimate, std::fabs(p));
  const double y_last = criterion.y[kFacePoints - 1];
  double worst = 0.0;
  // The check runs at every station between curves while the depths are
  // planned. The deflections of each face ascend, as generated curves' do,
  // so the segments are found in one pass along each face.
  const bool sorted = ascending(upper) && ascending(lower) && ascending(criterion);
  for (const FacePoints* f : {&upper, &lower, &criterion}) {
    AscendingFace on_upper(upper), on_lower(lower), on_criterion(criterion);
    for (double y : f->y) {
      if (!(y >= 0.0 && y <= y_last)) continue;
      const double interpolated =
          sorted ? (1.0 - r) * on_upper.resistance(y) + r * on_lower.resistance(y)
                 : (1.0 - r) * face_resistance(upper, y) + r * face_resistance(lower, y);
      const double criterion_p =
          sorted ? on_criterion.resistance(y) : face_resistance(criterion, y);
      worst = std::max(worst, std::fabs(interpolated - criterion_p));
    }
  }
  const double k_interpolated = (1.0 - r) * initial_modulus(upper) + r * initial_modulus(lower);
  const double k_criterion = initial_modulus(criterion);
  Departure d;
  d.resistance = fraction(worst, ultimate);
  d.modulus = fraction(std::fabs(k_interpolated - k_criterion),
                       std::max(std::fabs(k_interpolated), std::fabs(k_criterion)));
  return d;
}

}  // namespace korvex::soil
