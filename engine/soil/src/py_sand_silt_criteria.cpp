/*
 * Builds the p-y points of a pile face in sand or in silt. Both faces take the smaller of the
 * wedge and flow-around resistances from friction_resistance and scale it by factors that
 * sand_factors interpolates from a depth-to-width ratio. make_frame fits an initial line ks·y, a
 * parabola and a straight segment through pm and pu. frame_deflections spaces the deflections, and
 * every point's resistance is capped by ks·y. The active offsets turn a vertical stress into a
 * force per width.
 */
#include "korvex/soil/py_sand_silt_criteria.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvex::soil {
namespace {

// The K0 coefficient used in both resistance formulas of friction_resistance.
constexpr double kK0 = 0.4;
// yk when ks is not positive: every y > yk test fails, every y <= yk test holds, and frame_start
// falls back to ym/10.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Deflections of the parabola frame: y0 (the end of the initial line, or
// ym/10), then steps to ym and on to 1.2 yu.
void frame_deflections(double y0, double ym, double yu, FacePoints& pts) {
  pts.y[0] = 0.0;
  pts.y[1] = 0.5 * y0;
  pts.y[2] = y0;
  // Nine equal steps fill y[3]..y[11] between y0 and ym, and y[12] = ym closes the tenth; with the
  // two third-points toward yu, the seventeen entries end at 1.2 yu.
  for (int j = 1; j <= 9; ++j) pts.y[2 + j] = y0 + j * (ym - y0) / 10.0;
  pts.y[12] = ym;
  pts.y[13] = (2.0 * ym + yu) / 3.0;
  pts.y[14] = (ym + 2.0 * yu) / 3.0;
  pts.y[15] = yu;
  pts.y[16] = 1.2 * yu;
}

// Parabola frame shared by both criteria: initial line ks y up to yk, the
// parabola C y^(1/n) up to ym, a straight segment from pm to pu at yu.
struct Frame {
  double ym = 0.0, yu = 0.0, m = 0.0, inv_n = 0.0, cp = 0.0, yk = kNever;
};

Frame make_frame(double b, double pu, double pm, double ks, bool magnitude_of_m) {
  Frame f;
  f.ym = b / 60.0;
  f.yu = 3.0 * b / 80.0;
  // Slope of the straight segment from (ym, pm) to (yu, pu); it is negative when pu is below pm.
  f.m = (pu - pm) / (f.yu - f.ym);
  // Setting the parabola's slope at ym, (1/n)·pm/ym, equal to m gives 1/n = m·ym/pm. Example: b =
  // 240, pm = 50, pu = 100 give ym = 4, yu = 9, m = 10, 1/n = 0.8.
  f.inv_n = (magnitude_of_m ? std::abs(f.m) : f.m) * f.ym / pm;  // 1/n
  // Puts the parabola through (ym, pm); in the example, cp = 50/4^0.8 ≈ 16.5.
  f.cp = pm / std::pow(f.ym, f.inv_n);
  // The initial line meets the parabola at yk; without a modulus it never does.
  if (ks > 0.0) f.yk = std::pow(f.cp / ks, 1.0 / (1.0 - f.inv_n));
  return f;
}

// Where the initial line reaches pu only beyond yu, the curve is stretched
// so that yu = pu/ks.
void stretch_frame(Frame& f, double pu, double ks) {
  // Only with a positive ks. ym keeps its ratio of 4/9 to yu, and yk becomes ym/10, which
  // frame_start then takes as the start.
  if (ks > 0.0 && f.yu < f.yk) {
    f.ym = f.ym * (pu / ks) / f.yu;
    f.yu = pu / ks;
    f.yk = f.ym / 10.0;
  }
}

double frame_start(const Frame& f) {
  // A meeting point within ym/5 starts the frame; a later or infinite one gives ym/10.
  return f.yk <= f.ym / 5.0 ? f.yk : f.ym / 10.0;
}

}  // namespace

SandFactors sand_factors(double r) {
  static constexpr double kR[] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
  static constexpr double kA[] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
  static constexpr double kB[] = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50};
  constexpr std::size_t n = std::size(kR);
  // Stops at the first bound above r, but never past the last segment: r from 5 on stays at A
  // 0.88, B 0.50, and r below 0 extends the first segment. Example: r = 1.25 stops at i = 3 with t
  // = 0.5, giving A = 1.935 and B = 1.405.
  std::size_t i = 1;
  while (i < n - 1 && !(r < kR[i])) ++i;
  const double t = (r - kR[i - 1]) / (kR[i] - kR[i - 1]);
  return {kA[i - 1] + t * (kA[i] - kA[i - 1]), kB[i - 1] + t * (kB[i] - kB[i - 1])};
}

// pi comes from the caller: sand_face passes kSandPi and silt_face passes 4·atan(1), and every
// angle below is built on it.
FrictionResistance friction_resistance(double phi, double gamma, double b, double xu, double pi) {
  FrictionResistance r;
  const double alpha = phi / 2.0;
  const double beta = pi / 4.0 + phi / 2.0;
  r.ka = std::pow(std::tan(pi / 4.0 - phi / 2.0), 2);
  r.kp = std::pow(std::tan(pi / 4.0 + phi / 2.0), 2);
  const double tb = std::tan(beta);
  const double tbf = std::tan(beta - phi);
  const double tphi = std::tan(phi);
  const double ta = std::tan(alpha);
  r.wedge =
      gamma * xu *
      (kK0 * xu * tphi * std::sin(beta) / (tbf * std::cos(alpha)) + tb / tbf * (b + xu * tb * ta) +
       kK0 * xu * tb * (tphi * std::sin(beta) - ta) - r.ka * b);
  r.flow_around = r.ka * b * gamma * xu * (std::pow(tb, 8) - 1.0) +
                  kK0 * b * gamma * xu * tphi * std::pow(tb, 4);
  return r;
}

SandFace sand_face(const FrictionSoil& s, double x_face, double xu) {
  SandFace f;
  const double b = s.b;
  f.resistance = friction_resistance(s.phi, s.gamma, b, xu, kSandPi);
  f.ps = std::min(f.resistance.wedge, f.resistance.flow_around);
  // The factors use x_face/b, while the resistance uses depth xu.
  f.factors = sand_factors(x_face / b);
  f.pu = f.factors.a * f.ps;
  f.pm = f.factors.b * f.ps;
  // The modulus grows linearly with depth.
  f.ks = xu * s.k;
  Frame fr = make_frame(b, f.pu, f.pm, f.ks, false);
  stretch_frame(fr, f.pu, f.ks);
  frame_deflections(frame_start(fr), fr.ym, fr.yu, f.points);
  for (int i = 0; i < kFacePoints; ++i) {
    const double y = f.points.y[i];
    double p = f.ks * y;
    // Past yk the parabola applies, and from ym on the frame applies whatever yk is; before both,
    // the initial line stands.
    if (y > fr.yk || y >= fr.ym) {
      if (y < fr.ym)
        p = fr.cp * std::pow(y, fr.inv_n);
      else if (y < fr.yu)
        p = f.pm + fr.m * (y - fr.ym);
      else
        p = f.pu;
    }
    f.points.p[i] = std::min(p, f.ks * y);
  }
  return f;
}

SiltFace silt_face(const FrictionSoil& s, double xu) {
  SiltFace f;
  const double b = s.b;
  const double pi = 4.0 * std::atan(1.0);
  f.resistance = friction_resistance(s.phi, s.gamma, b, xu, pi);
  f.pu_friction = std::min(f.resistance.wedge, f.resistance.flow_around);
  if (s.c > 0.0) {
    // Np grows from 3 with depth and is capped at 9; e.g. gamma·xu/c = 2 and xu/b = 4 give 7.
    const double np = std::min(3.0 + s.gamma * xu / s.c + 0.5 * xu / b, 9.0);
    f.pu_cohesion = s.c * np * b;
  }
  f.factors = sand_factors(xu / b);
  // The cohesion holds to the ultimate resistance: pu = A Pu-phi + Puc (the
  // program's rule; without Puc in pu the curve would shed the cohesion
  // between ym and yu).
  f.pu = f.factors.a * f.pu_friction + f.pu_cohesion;
  f.pm = 1.5 * f.pu_friction + f.pu_cohesion;
  f.ks = xu * s.k;
  // Taking |m| keeps 1/n positive when pu lies below pm.
  Frame fr = make_frame(b, f.pu, f.pm, f.ks, true);
  const double ks = f.ks;

  double y1 = 0.0, y2 = 0.0;
  f.shape = 1;
  // Shape 1 is kept when ks is not positive or the initial line meets the parabola before ym.
  // Otherwise shape 2 is taken when the line crosses the straight segment between ym and yu, shape
  // 3 when it reaches pu at or beyond yu, and shape 1 in the remaining cases.
  if (ks > 0.0 && !(fr.yk >= 0.0 && fr.yk < fr.ym)) {
    // Solves ks·y1 = pm + m·(y1 − ym).
    y1 = (f.pm - fr.m * fr.ym) / (ks - fr.m);
    if (y1 >= fr.ym && y1 < fr.yu) {
      f.shape = 2;
    } else {
      y2 = f.pu / ks;
      if (y2 >= fr.yu) f.shape = 3;
    }
  }

  FacePoints& pts = f.points;
  if (f.shape == 1) {
    stretch_frame(fr, f.pu, ks);
    frame_deflections(frame_start(fr), fr.ym, fr.yu, pts);
  } else if (f.shape == 2) {
    pts.y[0] = 0.0;
    // Eight equal steps to y1 and five sixths toward yu, then yu, 1.1 yu and 1.2 yu: seventeen
    // points.
    for (int j = 1; j <= 8; ++j) pts.y[j] = j * y1 / 8.0;
    for (int k = 1; k <= 5; ++k) pts.y[8 + k] = y1 + k * (fr.yu - y1) / 6.0;
    pts.y[14] = fr.yu;
    pts.y[15] = 1.1 * fr.yu;
    pts.y[16] = 1.2 * fr.yu;
  } else {
    pts.y[0] = 0.0;
    // Eleven twelfths toward y2, then y2 and four 5% steps up to 1.2 y2.
    for (int j = 1; j <= 11; ++j) pts.y[j] = j * y2 / 12.0;
    for (int k = 0; k < 5; ++k) pts.y[12 + k] = (1.0 + 0.05 * k) * y2;
  }
  for (int i = 0; i < kFacePoints; ++i) {
    const double y = pts.y[i];
    double p = f.pu;
    if (f.shape == 1) {
      if (y <= fr.yk)
        p = ks * y;
      else if (y <= fr.ym)
        p = fr.cp * std::pow(y, fr.inv_n);
      else if (y <= fr.yu)
        p = f.pm + fr.m * (y - fr.ym);
    } else if (f.shape == 2) {
      // Follows ks·y up to y1, then rises from ks·y1 with the segment's slope up to yu, and stays
      // at pu beyond.
      if (y <= y1)
        p = ks * y;
      else if (y <= fr.yu)
        p = ks * y1 + fr.m * (y - y1);
    } else if (y <= y2) {
      p = ks * y;
    }
    pts.p[i] = std::min(p, ks * y);
  }
  return f;
}

double sand_active_offset(double sigvh, double ka, double b) {
  const double offset = sigvh * ka * b;
  // Offsets below 1e-5, negative ones included, count as none.
  return offset < 1.0e-5 ? 0.0 : offset;
}

double silt_active_offset(double sigvh, double ka, double c, double b) {
  // Cohesion lowers the offset; e.g. sigvh·ka = 10, c = 5, ka = 0.25 give b·(10 − 5) = 5b.
  const double offset = b * (sigvh * ka - 2.0 * c * std::sqrt(ka));
  return offset < 1.0e-5 ? 0.0 : offset;
}

}  // namespace korvex::soil
