// How far springs interpolated between two curves depart from the criterion
// at a station, on faces built from straight lines where the answer is plain.
#include "korvex/soil/py_curve_depths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace korvex::soil {
namespace {

// A face p = min(k y, pu) on deflections 0, 0.1, ..., 1.6.
FacePoints bilinear(double k, double pu) {
  FacePoints f;
  for (int i = 0; i < kFacePoints; ++i) {
    f.y[i] = 0.1 * i;
    f.p[i] = std::min(k * f.y[i], pu);
  }
  return f;
}

TEST(CurveDepthDeparture, ResistanceReadAsTheEngineReadsIt) {
  const FacePoints f = bilinear(10.0, 4.0);
  EXPECT_DOUBLE_EQ(face_resistance(f, 0.25), 2.5);  // inside a segment
  EXPECT_DOUBLE_EQ(face_resistance(f, 0.3), 3.0);   // at a point
  EXPECT_DOUBLE_EQ(face_resistance(f, 1.0), 4.0);
  EXPECT_DOUBLE_EQ(face_resistance(f, 2.0), 4.0);  // last segment extended (flat)
  EXPECT_DOUBLE_EQ(initial_modulus(f), 10.0);
}

TEST(CurveDepthDeparture, CriterionLinearInDepthIsFollowedExactly) {
  // pu and k both grow linearly with depth: halfway between the curves the
  // criterion is the mean of the two, as the interpolation.
  const Departure d =
      interpolation_departure(bilinear(10.0, 2.0), bilinear(30.0, 6.0), 0.5, bilinear(20.0, 4.0));
  EXPECT_NEAR(d.resistance, 0.0, 1e-12);
  EXPECT_NEAR(d.modulus, 0.0, 1e-12);
}

TEST(CurveDepthDeparture, FractionsOfTheUltimateAndOfTheLargerModulus) {
  // pu growing with the square of depth: 0 at the upper curve, 4 at the
  // lower, 1 halfway. The interpolation gives 2 there: off by the whole
  // ultimate resistance of the criterion.
  const Departure d =
      interpolation_departure(bilinear(10.0, 0.0), bilinear(10.0, 4.0), 0.5, bilinear(10.0, 1.0));
  EXPECT_NEAR(d.resistance, 1.0, 1e-12);
  // The upper face has no resistance, so no modulus: 5 against 10, of 10.
  EXPECT_NEAR(d.modulus, 0.5, 1e-12);
  // Moduli 100 and 300 interpolate to 200 against a criterion of 150: off
  // by 50 of the larger, 200.
  const Departure k = interpolation_departure(bilinear(100.0, 50.0), bilinear(300.0, 50.0), 0.5,
                                              bilinear(150.0, 50.0));
  EXPECT_NEAR(k.modulus, 0.25, 1e-12);
  // A quarter of the way down, weights 3/4 and 1/4.
  const Departure q =
      interpolation_departure(bilinear(10.0, 2.0), bilinear(10.0, 6.0), 0.25, bilinear(10.0, 2.0));
  EXPECT_NEAR(q.resistance, 0.5, 1e-12);  // 3 against 2, of 2
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The departure as its definition reads, each resistance read from its
// face point by point.
Departure departure_by_definition(const FacePoints& upper, const FacePoints& lower, double r,
                                  const FacePoints& criterion) {
  double ultimate = 0.0, worst = 0.0;
  for (double p : criterion.p) ultimate = std::max(ultimate, std::fabs(p));
  for (const FacePoints* f : {&upper, &lower, &criterion})
    for (double y : f->y)
      if (y >= 0.0 && y <= criterion.y[kFacePoints - 1])
        worst = std::max(
            worst, std::fabs((1.0 - r) * face_resistance(upper, y) + r * face_resistance(lower, y) -
                             face_resistance(criterion, y)));
  const double ku = initial_modulus(upper), kl = initial_modulus(lower);
  const double ki = (1.0 - r) * ku + r * kl, kc = initial_modulus(criterion);
  const double scale = std::max(std::fabs(ki), std::fabs(kc));
  return {ultimate > 0.0 ? worst / ultimate : (worst > 0.0 ? kInfinity : 0.0),
          scale > 0.0 ? std::fabs(ki - kc) / scale : (ki != kc ? kInfinity : 0.0)};
}

// Faces as generated curves have them (deflections ascending, some of them
// repeated, some beyond the criterion's last) and faces out of order: the
// departure is the one by definition, to the last bit.
TEST(CurveDepthDeparture, SameAsByDefinitionOnAnyFaces) {
  std::mt19937_64 random(2015);
  std::uniform_real_distribution<double> step(0.0, 0.3), resistance(0.0, 50.0), unit(0.0, 1.0);
  auto face = [&](bool ascending) {
    FacePoints f;
    double y = 0.0;
    for (int i = 0; i < kFacePoints; ++i) {
      if (i > 0) y += unit(random) < 0.1 ? 0.0 : step(random);  // some repeated
      f.y[i] = ascending ? y : step(random) * 5.0;
      f.p[i] = resistance(random);
    }
    return f;
  };
  for (int i = 0; i < 3000; ++i) {
    const bool ascending = i % 10 != 0;
    const FacePoints upper = face(ascending), lower = face(true), criterion = face(ascending);
    const double r = unit(random);
    const Departure got = interpolation_departure(upper, lower, r, criterion);
    const Departure want = departure_by_definition(upper, lower, r, criterion);
    ASSERT_EQ(got.resistance, want.resistance) << "case " << i;
    ASSERT_EQ(got.modulus, want.modulus) << "case " << i;
  }
}

TEST(CurveDepthDeparture, ToleranceIsTwoPercentUnlessSet) {
  EXPECT_DOUBLE_EQ(kCurveDepthTolerance, 0.02);
  EXPECT_DOUBLE_EQ(curve_depth_tolerance(), kCurveDepthTolerance);
  set_curve_depth_tolerance(0.005);
  EXPECT_DOUBLE_EQ(curve_depth_tolerance(), 0.005);
  set_curve_depth_tolerance(kCurveDepthTolerance);
}

}  // namespace
}  // namespace korvex::soil
