// Sand (Reese, Cox and Koop 1974) and silt criteria against their formulas,
// evaluated here directly.
#include "korvex/soil/py_sand_silt_criteria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvex::soil {
namespace {

// Degrees to radians with 3.1416, the same rounded pi passed to friction_resistance below.
constexpr double kDeg = 3.1416 / 180.0;

// r is depth over width (x / b), and a and b are the expected A and B factors.
struct AbCase {
  double r, a, b;
};
class SandFactorTable : public ::testing::TestWithParam<AbCase> {};

TEST_P(SandFactorTable, InterpolatesTheStaticValues) {
  const AbCase c = GetParam();
  const SandFactors f = sand_factors(c.r);
  EXPECT_NEAR(f.a, c.a, 1e-12);
  EXPECT_NEAR(f.b, c.b, 1e-12);
}

// From r = 5 on, the factors stay at 0.88 and 0.50, so the table is held flat past its last point.
INSTANTIATE_TEST_SUITE_P(Points, SandFactorTable,
                         ::testing::Values(AbCase{0.0, 2.83, 2.14}, AbCase{1.25, 1.935, 1.405},
                                           AbCase{3.0, 1.06, 0.71}, AbCase{3.5, 0.98, 0.62},
                                           AbCase{5.0, 0.88, 0.50}, AbCase{6.0, 0.88, 0.50},
                                           AbCase{12.0, 0.88, 0.50}));

// Deflections of the 17 points of a curve with its parabola: the origin, half
// way to y0, y0, nine steps to ym, thirds to yu, and 1.2 yu.
void parabola_deflections(double (&ys)[17], double y0, double ym, double yu) {
  ys[0] = 0;
  ys[1] = y0 / 2;
  ys[2] = y0;
  // Nine points at tenths of ym - y0: with y0 = 0.04 and ym = 0.4, ys[3] = 0.076, and ys[12] is
  // the tenth step, ym itself.
  for (int j = 1; j <= 9; ++j) ys[2 + j] = y0 + j * (ym - y0) / 10;
  ys[12] = ym;
  ys[13] = (2 * ym + yu) / 3;
  ys[14] = (ym + 2 * yu) / 3;
  ys[15] = yu;
  ys[16] = 1.2 * yu;
}

// The wedge and flow-around resistances as Reese, Cox and Koop give them.
double wedge(double phi, double g, double b, double x) {
  // K0 is 0.4, alpha is phi/2, beta is 45 degrees + phi/2, and ka is the Rankine active
  // coefficient tan^2(45 - phi/2).
  const double K0 = 0.4, a = phi / 2, be = 3.1416 / 4 + phi / 2;
  const double ka = std::pow(std::tan(3.1416 / 4 - phi / 2), 2);
  return g * x *
         (K0 * x * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
          std::tan(be) / std::tan(be - phi) * (b + x * std::tan(be) * std::tan(a)) +
          K0 * x * std::tan(be) * (std::tan(phi) * std::sin(be) - std::tan(a)) - ka * b);
}
double flow_around(double phi, double g, double b, double x) {
  const double be = 3.1416 / 4 + phi / 2;
  const double ka = std::pow(std::tan(3.1416 / 4 - phi / 2), 2);
  return ka * b * g * x * (std::pow(std::tan(be), 8) - 1) +
         0.4 * b * g * x * std::tan(phi) * std::pow(std::tan(be), 4);
}

// The last argument is the value of pi used; passing 3.1416 lets the helpers, which use it too,
// match to a relative 1e-9.
TEST(FrictionResistance, WedgeAndFlowAroundFormulas) {
  for (double x : {6.0, 60.0, 240.0}) {
    const FrictionResistance r = friction_resistance(35 * kDeg, 0.036, 24.0, x, 3.1416);
    EXPECT_NEAR(r.wedge, wedge(35 * kDeg, 0.036, 24.0, x), 1e-9 * r.wedge);
    EXPECT_NEAR(r.flow_around, flow_around(35 * kDeg, 0.036, 24.0, x), 1e-9 * r.flow_around);
    // At 35 degrees, ka = tan^2(27.5 degrees), about 0.271, the same at every depth.
    EXPECT_NEAR(r.ka, std::pow(std::tan((45 - 17.5) * kDeg), 2), 1e-12);
  }
}

// Sand curve: initial line, parabola, straight segment to pu.
struct SandCase {
  double x;
  // k is the modulus per depth; the initial line's slope is ks = k x.
  double k;
};
class SandCurve : public ::testing::TestWithParam<SandCase> {};

TEST_P(SandCurve, FollowsTheFourPartCurve) {
  const SandCase c = GetParam();
  const double phi = 35 * kDeg, g = 0.036, b = 24.0;
  const SandFace f = sand_face({phi, 0.0, g, b, c.k}, c.x, c.x);
  // The resistance ps is the smaller of wedge and flow-around; pu = A ps and pm = B ps.
  const double ps = std::min(wedge(phi, g, b, c.x), flow_around(phi, g, b, c.x));
  const SandFactors ab = sand_factors(c.x / b);
  const double pu = ab.a * ps, pm = ab.b * ps, ks = c.k * c.x;
  // With b = 24 these are ym = 0.4 and yu = 0.9.
  double ym = b / 60, yu = 3 * b / 80;
  // m is the slope from pm to pu. n makes the parabola's slope at ym equal m, and C makes C
  // ym^(1/n) = pm.
  const double m = (pu - pm) / (yu - ym), n = pm / (m * ym), C = pm / std::pow(ym, 1 / n);
  // Solving ks y = C y^(1/n) gives where the initial line meets the parabola: yk =
  // (C/ks)^(n/(n-1)).
  double yk = std::pow(C / ks, n / (n - 1));
  // If the line meets the parabola beyond yu, the curve is stretched: yu becomes pu/ks, ym is
  // scaled by the same ratio, and yk drops to ym/10.
  if (yu < yk) {
    ym = ym * (pu / ks) / yu;
    yu = pu / ks;
    yk = ym / 10;
  }
  // The second point sits at yk only when yk is within ym/5; otherwise it sits at ym/10.
  const double y0 = yk <= ym / 5 ? yk : ym / 10;
  EXPECT_NEAR(f.pu, pu, 1e-9 * pu);
  EXPECT_NEAR(f.pm, pm, 1e-9 * pm);
  double ys[17] = {};
  parabola_deflections(ys, y0, ym, yu);
  for (int i = 0; i < 17; ++i) {
    const double y = ys[i];
    double p = ks * y;
    // Below yk and short of ym the point stays on the line. Past that, the parabola runs to ym,
    // the straight segment to yu, and pu holds beyond.
    if (y > yk || y >= ym) p = y < ym ? C * std::pow(y, 1 / n) : (y < yu ? pm + m * (y - ym) : pu);
    EXPECT_NEAR(f.points.y[i], y, 1e-12 * yu) << i;
    // Every point is capped by the initial line ks y.
    EXPECT_NEAR(f.points.p[i], std::min(p, ks * y), 1e-9 * pu) << i;
  }
  EXPECT_NEAR(f.points.p[16], std::min(pu, ks * 1.2 * yu), 1e-9 * pu);
}

INSTANTIATE_TEST_SUITE_P(DepthsAndModuli, SandCurve,
                         ::testing::Values(SandCase{12.0, 90.0}, SandCase{60.0, 90.0},
                                           SandCase{180.0, 225.0}, SandCase{300.0, 20.0}));

// With ks = 0.5 x 60 = 30, the line reaches pu past 0.9, so yu moves out to pu/ks and the last two
// points lie on pu.
TEST(SandCurve, WeakInitialLineStretchesTheCurveToPuOverKs) {
  const double phi = 30 * kDeg, g = 0.036, b = 24.0, x = 60.0, k = 0.5;
  const SandFace f = sand_face({phi, 0.0, g, b, k}, x, x);
  const double ks = k * x;
  ASSERT_GT(f.pu / ks, 3 * b / 80);  // the line reaches pu beyond the first yu
  EXPECT_NEAR(f.points.y[15], f.pu / ks, 1e-12 * f.pu / ks);
  EXPECT_NEAR(f.points.y[16], 1.2 * f.pu / ks, 1e-12 * f.pu / ks);
  EXPECT_NEAR(f.points.p[15], f.pu, 1e-9 * f.pu);
  EXPECT_NEAR(f.points.p[16], f.pu, 1e-9 * f.pu);
}

// With ks = 0, C/ks would be unbounded, yet the deflections must stay finite and strictly rising
// and every p must be zero.
TEST(SandCurve, ZeroModulusGivesFiniteCurveWithoutResistance) {
  const SandFace f = sand_face({35 * kDeg, 0.0, 0.036, 24.0, 0.0}, 60.0, 60.0);
  for (int i = 0; i < kFacePoints; ++i) {
    EXPECT_TRUE(std::isfinite(f.points.y[i]));
    EXPECT_EQ(f.points.p[i], 0.0);
    if (i > 0) {
      EXPECT_GT(f.points.y[i], f.points.y[i - 1]);
    }
  }
}

// Offset = pressure x ka x width: 10 x 0.3 x 24 = 72, and no pressure gives no offset.
TEST(SandOffset, ActivePressureOnTheWidth) {
  EXPECT_NEAR(sand_active_offset(10.0, 0.3, 24.0), 72.0, 1e-12);
  EXPECT_EQ(sand_active_offset(0.0, 0.3, 24.0), 0.0);
}

// The bracket is pressure x ka - c, floored at zero: 24 x (2.5 - 1) = 36, while c = 3 makes it
// -0.5 and gives 0.
TEST(SiltOffset, CohesionReducesTheActivePressure) {
  EXPECT_NEAR(silt_active_offset(10.0, 0.25, 1.0, 24.0), 24.0 * (2.5 - 1.0), 1e-12);
  EXPECT_EQ(silt_active_offset(10.0, 0.25, 3.0, 24.0), 0.0);
}

// Silt is checked against friction_resistance with pi itself at 1e-12, so its friction term does
// not use 3.1416.
TEST(Silt, ZeroCohesionLeavesOnlyTheFrictionTerm) {
  const SiltFace f = silt_face({30 * kDeg, 0.0, 0.036, 24.0, 100.0}, 60.0);
  EXPECT_EQ(f.pu_cohesion, 0.0);
  EXPECT_NEAR(f.pm, 1.5 * f.pu_friction, 1e-12);
  const double pi = 4 * std::atan(1.0);
  const FrictionResistance r = friction_resistance(30 * kDeg, 0.036, 24.0, 60.0, pi);
  EXPECT_NEAR(f.pu_friction, std::min(r.wedge, r.flow_around), 1e-12);
  EXPECT_NEAR(f.pu, sand_factors(60.0 / 24.0).a * f.pu_friction, 1e-9);
}

// Shallow: 3 + 0.036 x 24/2 + 0.5 = 3.932, times c b = 48, about 188.7. Deep at 600 the factor
// 26.3 is capped at 9, giving 432.
TEST(Silt, CohesionTermAndItsCap) {
  const double c = 2.0, g = 0.036, b = 24.0;
  const SiltFace shallow = silt_face({30 * kDeg, c, g, b, 100.0}, 24.0);
  EXPECT_NEAR(shallow.pu_cohesion, c * (3 + g * 24 / c + 0.5 * 24 / b) * b, 1e-9);
  const SiltFace deep = silt_face({30 * kDeg, c, g, b, 100.0}, 600.0);
  EXPECT_NEAR(deep.pu_cohesion, 9 * c * b, 1e-9);
}

// The cohesion holds to the ultimate resistance: pu = A Pu-phi + Puc. Near
// the surface, where A is above 1.5, the curve rises from pm at ym to pu at
// yu and stays there; it does not shed the cohesion past ym.
TEST(Silt, CohesionHoldsToTheUltimateResistance) {
  // x/b = 0.5 and a stiff k = 5000 keep the initial line out of the way of the upper curve.
  const double c = 8.0, g = 0.036, b = 24.0, x = 12.0, k = 5000.0;
  const SiltFace f = silt_face({30 * kDeg, c, g, b, k}, x);
  const double pi = 4 * std::atan(1.0);
  const FrictionResistance r = friction_resistance(30 * kDeg, g, b, x, pi);
  const double puf = std::min(r.wedge, r.flow_around);
  const double puc = c * (3 + g * x / c + 0.5 * x / b) * b;
  const double a = sand_factors(x / b).a;  // 2.48 at x/b = 0.5
  EXPECT_NEAR(f.pu, a * puf + puc, 1e-9 * f.pu);
  EXPECT_NEAR(f.pm, 1.5 * puf + puc, 1e-9 * f.pm);
  ASSERT_GT(puc, puf);  // the cohesion is most of the resistance
  EXPECT_GE(f.pu, f.pm);
  // From ym on the curve never falls: it ends at pu (the line is stiff).
  const double ym = b / 60;
  // Past ym, each point may fall below the one before by no more than a rounding tolerance.
  for (int i = 1; i < kFacePoints; ++i) {
    if (f.points.y[i] > ym) {
      EXPECT_GE(f.points.p[i], f.points.p[i - 1] - 1e-9 * f.pu) << i;
    }
  }
  EXPECT_NEAR(f.points.p[16], f.pu, 1e-9 * f.pu);
}

// pu = A puf + puc and pm = 1.5 puf + puc, so pm > pu here; the checks use the factor from x/b =
// 2.5.
TEST(Silt, LargeCohesionFallsFromPmTowardsPu) {
  const SiltFace f = silt_face({25 * kDeg, 10.0, 0.036, 24.0, 2000.0}, 60.0);
  ASSERT_GT(f.pm, f.pu);
  const double ym = 24.0 / 60, yu = 3 * 24.0 / 80;
  for (int i = 0; i < kFacePoints; ++i) {
    const double y = f.points.y[i];
    // No point lies above the initial line.
    EXPECT_LE(f.points.p[i], f.ks * y + 1e-9);
    if (f.shape == 1 && y > ym && y <= yu) {
      EXPECT_NEAR(f.points.p[i], std::min(f.pm + (f.pu - f.pm) / (yu - ym) * (y - ym), f.ks * y),
                  1e-9 * f.pm);
    }
  }
  EXPECT_NEAR(f.points.p[16], std::min(f.pu, f.ks * f.points.y[16]), 1e-9 * f.pm);
}

// The silt curve worked out here from its frame: friction and cohesion
// resistances, then one of three shapes by where the initial line meets the
// parabola, the straight segment or pu.
struct SiltCase {
  double x, c, k;
};
class SiltCurve : public ::testing::TestWithParam<SiltCase> {};

TEST_P(SiltCurve, FollowsItsShape) {
  const SiltCase sc = GetParam();
  const double pi = 4 * std::atan(1.0);
  const double phi = 25 * pi / 180, g = 0.036, b = 24.0, x = sc.x, c = sc.c;
  const SiltFace f = silt_face({phi, c, g, b, sc.k}, x);
  // Wedge and flow-around resistances with pi itself, not 3.1416.
  const double K0 = 0.4, al = phi / 2, be = pi / 4 + phi / 2;
  const double ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
  const double pst =
      g * x *
      (K0 * x * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(al)) +
       std::tan(be) / std::tan(be - phi) * (b + x * std::tan(be) * std::tan(al)) +
       K0 * x * std::tan(be) * (std::tan(phi) * std::sin(be) - std::tan(al)) - ka * b);
  const double psd = ka * b * g * x * (std::pow(std::tan(be), 8) - 1) +
                     K0 * b * g * x * std::tan(phi) * std::pow(std::tan(be), 4);
  const double puf = std::min(pst, psd);
  // The cohesion term is zero when c = 0, so gamma x / c is never divided by zero, and it is
  // capped at 9 c b.
  const double puc = c > 0 ? c * std::min(3 + g * x / c + 0.5 * x / b, 9.0) * b : 0.0;
  const double a_factor = sand_factors(x / b).a;
  const double pu = a_factor * puf + puc, pm = 1.5 * puf + puc, ks = sc.k * x;
  double ym = b / 60, yu = 3 * b / 80;
  // m is negative when pm > pu, so n takes its magnitude to stay positive.
  const double m = (pu - pm) / (yu - ym), n = pm / (std::fabs(m) * ym);
  const double C = pm / std::pow(ym, 1 / n);
  double yk = std::pow(C / ks, n / (n - 1));
  EXPECT_NEAR(f.pu_friction, puf, 1e-9 * puf);
  EXPECT_NEAR(f.pu_cohesion, puc, 1e-9 * (puc + 1));
  EXPECT_NEAR(f.pu, pu, 1e-9 * pu);
  EXPECT_NEAR(f.pm, pm, 1e-9 * pm);
  int shape = 1;
  double y1 = 0, y2 = 0;
  // If the line misses the parabola (yk outside [0, ym)), y1 solves ks y = pm + m (y - ym). Shape
  // 2 applies if y1 lies in [ym, yu). Otherwise it is shape 3 when pu/ks reaches yu, or shape 1
  // again.
  if (!(yk >= 0 && yk < ym)) {
    y1 = (pm - m * ym) / (ks - m);
    if (y1 >= ym && y1 < yu) {
      shape = 2;
    } else {
      y2 = pu / ks;
      shape = y2 >= yu ? 3 : 1;
    }
  }
  EXPECT_EQ(f.shape, shape);
  double ys[17] = {};
  if (shape == 1) {
    if (yu < yk) {
      ym = ym * (pu / ks) / yu;
      yu = pu / ks;
      yk = ym / 10;
    }
    const double y0 = yk <= ym / 5 ? yk : ym / 10;
    parabola_deflections(ys, y0, ym, yu);
  } else if (shape == 2) {
    // Shape 2: eight equal steps to y1, then five sixths of the way to yu, then yu, 1.1 yu and 1.2
    // yu.
    for (int j = 1; j <= 8; ++j) ys[j] = j * y1 / 8;
    for (int k = 1; k <= 5; ++k) ys[8 + k] = y1 + k * (yu - y1) / 6;
    ys[14] = yu;
    ys[15] = 1.1 * yu;
    ys[16] = 1.2 * yu;
  } else {
    // Shape 3: eleven twelfths up to y2 = pu/ks, then y2 and steps of 5% up to 1.2 y2.
    for (int j = 1; j <= 11; ++j) ys[j] = j * y2 / 12;
    const double tail[] = {1.0, 1.05, 1.1, 1.15, 1.2};
    for (int k = 0; k < 5; ++k) ys[12 + k] = tail[k] * y2;
  }
  for (int i = 0; i < 17; ++i) {
    const double y = ys[i];
    // Points past the last named range sit on pu.
    double p = pu;
    if (shape == 1) {
      if (y <= yk)
        p = ks * y;
      else if (y <= ym)
        p = C * std::pow(y, 1 / n);
      else if (y <= yu)
        p = pm + m * (y - ym);
    } else if (shape == 2) {
      if (y <= y1)
        p = ks * y;
      else if (y <= yu)
        p = ks * y1 + m * (y - y1);
    } else if (y <= y2) {
      p = ks * y;
    }
    EXPECT_NEAR(f.points.y[i], y, 1e-12 * (yu + y2)) << i;
    EXPECT_NEAR(f.points.p[i], std::min(p, ks * y), 1e-9 * std::max(pu, pm)) << i;
  }
}

// Each shape occurs among these: a weak line (pu over ks beyond yu), lines
// meeting the parabola and, with much cohesion, the falling segment.
INSTANTIATE_TEST_SUITE_P(DepthsCohesionsModuli, SiltCurve,
                         ::testing::Values(SiltCase{12.0, 0.0, 200.0}, SiltCase{60.0, 1.0, 90.0},
                                           SiltCase{120.0, 2.0, 300.0}, SiltCase{12.0, 8.0, 20.0},
                                           SiltCase{12.0, 8.0, 1000.0}, SiltCase{60.0, 4.0, 2.0},
                                           SiltCase{200.0, 0.5, 5.0}));

// The three shapes, with the deflections each one lays out.
TEST(Silt, ShapeWhereTheLineMeetsTheStraightSegment) {
  // A stiff line with pm well above pu: it meets the falling segment.
  for (double k : {5.0, 20.0, 100.0, 1000.0}) {
    const SiltFace f = silt_face({20 * kDeg, 8.0, 0.036, 24.0, k}, 12.0);
    // With b = 24: ym = 24/60 and yu = 72/80.
    const double ym = 0.4, yu = 0.9;
    const double m = (f.pu - f.pm) / (yu - ym);
    if (f.shape == 2) {
      // In shape 2, point 8 is where the line meets the straight segment, and point 14 sits at yu
      // on pu.
      const double y1 = (f.pm - m * ym) / (f.ks - m);
      EXPECT_NEAR(f.points.y[8], y1, 1e-12);
      EXPECT_NEAR(f.points.p[8], f.ks * y1, 1e-9 * f.pm);
      EXPECT_NEAR(f.points.y[14], yu, 1e-12);
      EXPECT_NEAR(f.points.p[14], f.pu, 1e-9 * f.pm);
    } else if (f.shape == 3) {
      const double y2 = f.pu / f.ks;
      EXPECT_NEAR(f.points.y[12], y2, 1e-12 * y2);
      EXPECT_NEAR(f.points.p[12], f.pu, 1e-9 * f.pu);
      EXPECT_NEAR(f.points.y[16], 1.2 * y2, 1e-12 * y2);
    }
    // Whatever the shape, the deflections rise strictly.
    for (int i = 1; i < kFacePoints; ++i) EXPECT_GT(f.points.y[i], f.points.y[i - 1]) << k;
  }
}

TEST(Silt, EachShapeOccurs) {
  // The shape is used as the index, so it must lie in 0 to 3; only 1 to 3 are checked.
  bool seen[4] = {};
  for (double c : {0.0, 1.0, 4.0, 8.0})
    for (double k : {2.0, 20.0, 200.0, 2000.0})
      seen[silt_face({20 * kDeg, c, 0.036, 24.0, k}, 12.0).shape] = true;
  EXPECT_TRUE(seen[1]);
  EXPECT_TRUE(seen[2]);
  EXPECT_TRUE(seen[3]);
}

}  // namespace
}  // namespace korvex::soil
