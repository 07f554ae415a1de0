// A continuous wall's springs at one depth, worked out by hand: the faces,
// the offset, what the engine's assembly makes of them at full
// mobilisation, and the transition to the pile criteria.
#include "korvex/soil/py_continuous_wall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvex::soil {
namespace {

double rad(double degrees) {
  return degrees * 3.1416 / 180.0;  // as the strength table converts them
}

// The force on the wall at deflection y as the engine assembles the two
// faces (linear between points, the last segment extended): towards the
// excavation (y > 0) Pa0 - p_excavation(y), towards the backfill
// Pa0 + p_backfill(|y|), both faces finished with the offset.
double force(const ContinuousWallCurve& c, double y) {
  const bool front = y >= 0.0;
  const FacePoints& f = front ? c.excavation.points : c.backfill.points;
  const double a = std::fabs(y);
  int k = kFacePoints - 2;
  for (int i = 1; i < kFacePoints; ++i)
    if (a <= f.y[i]) {
      k = i - 1;
      break;
    }
  const double p = f.p[k] + (f.p[k + 1] - f.p[k]) * (a - f.y[k]) / (f.y[k + 1] - f.y[k]);
  return front ? c.offset - p : c.offset + p;
}

// Sand, phi = 32 degrees, b = 12 in, 30 in below the excavation level of a
// 120 in cut: sigma'v 2 psi in front, 10 psi behind, the active pressure
// behind 3 psi.
ContinuousWallDepth sand_depth(double b) {
  ContinuousWallDepth d;
  d.soil = {kSand, rad(32), 0.0};
  d.b = b;
  d.front = 2.0;
  d.back = 10.0;
  d.active_back = 3.0;
  d.front_height = 30.0;
  d.back_height = 150.0;
  d.y_far = 360.0;
  return d;
}

TEST(ContinuousWallCurve, SandByHand) {
  const double b = 12.0, phi = rad(32), s = std::sin(phi);
  const double kpr = (1 + s) / (1 - s), kar = 1 / kpr, k0 = 1 - s;
  const double kp = kpr * std::exp(0.5 * std::log(kpr) * 1.443 * s);  // delta = phi/2
  // Between loose (29 deg, 0.04) and medium dense (33 deg, 0.02): 3/4 of the way.
  const double rp = 0.04 * std::pow(0.5, 0.75), ra = rp / 10;
  const ContinuousWallCurve c = continuous_wall_curve(sand_depth(b));

  EXPECT_NEAR(c.offset, b * (3.0 - k0 * 2.0), 1e-9);
  EXPECT_NEAR(c.excavation.kp, kp, 1e-9);
  EXPECT_NEAR(c.excavation.passive, kp * 2.0, 1e-9);
  EXPECT_NEAR(c.excavation.start, k0 * 2.0, 1e-9);
  EXPECT_NEAR(c.excavation.pu, b * (kp - k0) * 2.0, 1e-9);
  EXPECT_NEAR(c.excavation.y_passive, rp * 30.0, 1e-9);

  EXPECT_NEAR(c.backfill.passive, kp * 10.0, 1e-9);
  EXPECT_NEAR(c.backfill.start, 3.0, 1e-12);
  EXPECT_NEAR(c.backfill.relief, (k0 - kar) * 2.0, 1e-9);
  EXPECT_NEAR(c.backfill.y_passive, rp * 150.0, 1e-9);
  EXPECT_NEAR(c.backfill.y_active, ra * 30.0, 1e-9);
  EXPECT_NEAR(c.backfill.pu, b * (kp * 10.0 - 3.0) + b * (k0 - kar) * 2.0, 1e-9);

  // At zero deflection: active behind, at rest in front.
  EXPECT_NEAR(force(c, 0.0), b * (3.0 - k0 * 2.0), 1e-9);
  // Halfway to passive in front: the front pressure halfway from at rest.
  EXPECT_NEAR(force(c, 0.5 * rp * 30), b * (3.0 - (k0 * 2 + 0.5 * (kp - k0) * 2)), 1e-9);
  // Full mobilisation: passive in front less active behind, each once.
  for (double y : {rp * 30, 3 * rp * 30, 100.0, 359.0})
    EXPECT_NEAR(force(c, y), b * (3.0 - kp * 2.0), 1e-9) << y;
  // Towards the backfill: passive behind less active in front.
  for (double y : {rp * 150, 200.0})
    EXPECT_NEAR(force(c, -y), b * (kp * 10.0 - kar * 2.0), 1e-9) << y;
  // Between the two movements: the front is at active, the back partly mobilised.
  const double y = 0.5 * rp * 150;
  EXPECT_NEAR(force(c, -y), b * (3.0 + 0.5 * (kp * 10.0 - 3.0) - kar * 2.0), 1e-9);
}

// A clay in total stress: sigma_v - 2 su, sigma_v, sigma_v + 2 su, whatever
// friction angle the layer carries; movements 0.01 and 0.05 of the height.
TEST(ContinuousWallCurve, UndrainedClayByHand) {
  ContinuousWallDepth d;
  d.soil = {kStiffClayDry, rad(12), 30.0};
  d.b = 1.0;
  d.front = 40.0;                // kPa, total
  d.back = 190.0;                // kPa, total
  d.active_back = 190.0 - 60.0;  // sigma_v - 2 su behind
  d.front_height = 2.0;          // m
  d.back_height = 10.0;
  d.y_far = 15.0;
  const ContinuousWallCurve c = continuous_wall_curve(d);
  EXPECT_NEAR(c.offset, 130.0 - 40.0, 1e-9);
  EXPECT_NEAR(c.excavation.pu, 60.0, 1e-9);
  EXPECT_NEAR(c.excavation.y_passive, 0.1, 1e-12);
  // The front's active pressure, 40 - 60, is held at 0: it falls by 40.
  EXPECT_NEAR(c.backfill.relief, 40.0, 1e-9);
  EXPECT_NEAR(c.backfill.y_active, 0.02, 1e-12);
  EXPECT_NEAR(c.backfill.y_passive, 0.5, 1e-12);
  EXPECT_NEAR(force(c, 1.0), 130.0 - 100.0, 1e-9);  // 4 su - (sigma_v,back - sigma_v,front)
  EXPECT_NEAR(force(c, -1.0), 190.0 + 60.0, 1e-9);  // passive behind, nothing in front
}

// Results per unit width do not depend on the width: every force scales
// with b, no deflection does.
TEST(ContinuousWallCurve, TheWidthScalesForcesOnly) {
  const ContinuousWallCurve one = continuous_wall_curve(sand_depth(12.0));
  for (double b : {24.0, 39.37, 78.74}) {
    const ContinuousWallCurve c = continuous_wall_curve(sand_depth(b));
    EXPECT_NEAR(c.offset / b, one.offset / 12.0, 1e-12);
    for (int k = 0; k < kFacePoints; ++k) {
      EXPECT_EQ(c.excavation.points.y[k], one.excavation.points.y[k]);
      EXPECT_EQ(c.backfill.points.y[k], one.backfill.points.y[k]);
      EXPECT_NEAR(c.excavation.points.p[k] / b, one.excavation.points.p[k] / 12.0, 1e-12);
      EXPECT_NEAR(c.backfill.points.p[k] / b, one.backfill.points.p[k] / 12.0, 1e-12);
    }
  }
}

TEST(MobilisedFace, PointsAndTheLastOneFarOut) {
  const FacePoints f = mobilised_face(100.0, 2.0, 10.0, 0.2, 360.0);
  const double ys[] = {0,   0.1, 0.2, 0.5, 0.75, 1.0, 1.25, 1.5,  1.75,
                       2.0, 2.5, 3.0, 4.0, 6.0,  10., 20.0, 360.0};
  for (int k = 0; k < kFacePoints; ++k) {
    EXPECT_NEAR(f.y[k], ys[k], 1e-12) << k;
    const double p = 100.0 * std::min(1.0, ys[k] / 2.0) + 10.0 * std::min(1.0, ys[k] / 0.2);
    EXPECT_NEAR(f.p[k], p, 1e-12) << k;
  }
  EXPECT_NEAR(mobilised_face(1.0, 10.0, 0.0, 1.0, 5.0).y[16], 500.0, 1e-12);
}

TEST(ContinuousWallShare, OneBelowTheThresholdNoneFromARowAndSmoothBetween) {
  EXPECT_EQ(continuous_wall_share(0.5), 1.0);
  EXPECT_EQ(continuous_wall_share(1.0), 1.0);
  EXPECT_EQ(continuous_wall_share(1.0999), 1.0);
  EXPECT_EQ(continuous_wall_share(1.5), 0.0);
  EXPECT_EQ(continuous_wall_share(2.4), 0.0);
  EXPECT_NEAR(continuous_wall_share(1.3), 0.5, 1e-12);
  // t = (r - 1.1)/0.4, share 1 - t^2 (3 - 2t): flat where it meets either rule.
  for (double r : {1.1, 1.15, 1.2, 1.4, 1.45}) {
    const double t = (r - 1.1) / 0.4;
    EXPECT_NEAR(continuous_wall_share(r), 1 - t * t * (3 - 2 * t), 1e-12) << r;
  }
  EXPECT_NEAR(continuous_wall_share(1.1 + 1e-9), 1.0, 1e-12);
  EXPECT_NEAR(continuous_wall_share(1.5 - 1e-9), 0.0, 1e-12);
}

TEST(BlendFaces, EndsAreEachRuleAndTheMiddleTheMeanResistance) {
  const FacePoints wall = mobilised_face(100.0, 2.0, 0.0, 0.2, 50.0);
  FacePoints row;
  for (int k = 0; k < kFacePoints; ++k) {
    row.y[k] = 0.01 * k;
    row.p[k] = std::min(300.0, 3000.0 * row.y[k]);
  }
  EXPECT_EQ(blend_faces(wall, row, 1.0).p, wall.p);
  EXPECT_EQ(blend_faces(wall, row, 1.0).y, wall.y);
  EXPECT_EQ(blend_faces(wall, row, 0.0).p, row.p);
  EXPECT_EQ(blend_faces(wall, row, 0.0).y, row.y);
  const FacePoints half = blend_faces(wall, row, 0.5);
  for (int k = 0; k < kFacePoints; ++k) {
    const double y = 0.5 * (wall.y[k] + row.y[k]);
    EXPECT_NEAR(half.y[k], y, 1e-12);
    // The row's last segment is flat, the wall is linear to 2 then flat.
    const double p = 0.5 * 100.0 * std::min(1.0, y / 2.0) + 0.5 * std::min(300.0, 3000.0 * y);
    EXPECT_NEAR(half.p[k], p, 1e-9) << k;
  }
}

}  // namespace
}  // namespace korvex::soil
