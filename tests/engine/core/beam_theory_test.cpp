// The solver against closed-form beam theory, through whole runs of data
// files in English and SI units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine_harness.h"

using namespace korvex::test;

namespace {

std::string num(double v) {
  std::ostringstream s;
  s.precision(10);
  s << v;
  return s.str();
}

// Control record with the counts that matter here.
std::string control(int units, int nbc, int nsect, int npyset = 0, int kpy = 0, int nmei = 0,
                    int ntie = 0) {
  return std::to_string(units) + " " + std::to_string(nbc) + "\t" + std::to_string(nsect) +
         "\t0\t0\t" + std::to_string(kpy) + " " + std::to_string(npyset) + " 1 " +
         std::to_string(nmei) + " " + std::to_string(ntie) + "\n";
}

std::string wall(int n, double h, double width = 12) {
  return std::to_string(n) + " " + num(h) + "\t1000\t1e-09\t0\t" + num(width) + "\n";
}

double relative(double got, double want) {
  return std::fabs(got - want) / std::fabs(want);
}

struct Units {
  int system;
  double length;  // length unit of the case in engine units
  double force;
};

}  // namespace

class BeamTheory : public ::testing::TestWithParam<Units> {};

// Cantilever fixed at its tip (both deflection and slope specified), load Q at
// the top: deflection Q L^3 / 3EI; moment Q (L - x).
TEST_P(BeamTheory, CantileverWithTipLoad) {
  const Units u = GetParam();
  const double L = 120 * u.length, EI = 1e9 * u.force * u.length * u.length, Q = 1000 * u.force;
  double previous_error = 1e9;
  for (int n : {20, 40, 80}) {
    const double h = L / n;
    const std::string data = "Cantilever\n" + control(u.system, 1, 1) + wall(n, h) + "3\t" +
                             std::to_string(n) + "\t0\t0\n0\t" + std::to_string(n) + "\t1\t" +
                             num(EI) + "\n1\n1\t0\t0\t" + num(Q) + "\t0\t0\n0\n0\n";
    const auto out = run_engine_on(data);
    const auto rows = last_profile(out.plot);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
    const double top = Q * L * L * L / (3 * EI);
    EXPECT_LT(relative(rows[0].deflection, top), 0.01) << n;
    // The largest moment is next to the support and matches Q (L - h).
    EXPECT_LT(relative(rows[n - 1].moment, Q * (L - h)), 0.01) << n;
    // Shear is Q along the wall and the net reaction at the support is -Q.
    EXPECT_LT(relative(rows[n / 2].shear, Q), 0.01);
    EXPECT_LT(relative(rows[n - 1].shear, Q), 0.01);
    EXPECT_LT(relative(rows[n].reaction, -Q), 0.01);
    // The support station itself carries the reaction couple: its moment is
    // the mean of Q L above and nothing below.
    EXPECT_LT(relative(rows[n].moment, Q * L / 2), 0.01);
    const double err = std::fabs(rows[0].deflection - top);
    EXPECT_LE(err, previous_error);
    previous_error = err;
  }
}

// Simply supported beam under uniform load w (as equal station loads, half at
// the supports): mid-span deflection 5 w L^4 / 384 EI, moment w L^2 / 8.
TEST_P(BeamTheory, SimplySupportedUniformLoad) {
  const Units u = GetParam();
  const double L = 240 * u.length, EI = 2e10 * u.force * u.length * u.length;
  const double w = 10 * u.force / u.length;
  double previous_error = 1e9;
  for (int n : {20, 40, 80}) {
    const double h = L / n;
    const std::string data = "Simple span\n" + control(u.system, 2, 1) + wall(n, h) +
                             "1\t0\t0\t0\n1\t" + std::to_string(n) + "\t0\t0\n0\t" +
                             std::to_string(n) + "\t1\t" + num(EI) + "\n1\n1\t0\t" +
                             std::to_string(n) + "\t" + num(w * h) + "\t0\t0\n0\n0\n";
    const auto rows = last_profile(run_engine_on(data).plot);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
    const double mid = 5 * w * std::pow(L, 4) / (384 * EI);
    EXPECT_LT(relative(rows[n / 2].deflection, mid), 0.01) << n;
    EXPECT_LT(relative(std::fabs(rows[n / 2].moment), w * L * L / 8), 0.01) << n;
    EXPECT_LT(relative(std::fabs(rows[1].shear), w * (L / 2 - h)), 0.02) << n;
    const double err = std::fabs(rows[n / 2].deflection - mid);
    EXPECT_LE(err, previous_error * 1.0001);
    previous_error = err;
  }
}

// A long beam on an elastic foundation with a point load in the middle:
// y = P lambda / 2k, M = P / 4 lambda, lambda = (k / 4EI)^(1/4). The
// foundation is given once as springs and once as linear user p-y curves.
TEST_P(BeamTheory, LongBeamOnElasticFoundation) {
  const Units u = GetParam();
  const double EI = 1e9 * u.force * u.length * u.length;
  const double k = 100 * u.force / (u.length * u.length);  // per unit length
  const double P = 5000 * u.force;
  const double lambda = std::pow(k / (4 * EI), 0.25);
  const double L = 12 / lambda;  // long: ends far from the load
  const double y0 = P * lambda / (2 * k), m0 = P / (4 * lambda);
  double previous_error[2] = {1e9, 1e9};
  for (int n : {40, 80, 160}) {
    const double h = L / n;
    const std::string N = std::to_string(n), mid = std::to_string(n / 2);
    const std::string head = control(u.system, 0, 1) + wall(n, h);
    const std::string stiffness = "0\t" + N + "\t1\t" + num(EI) + "\n";
    const std::string load = "1\n1\t" + mid + "\t" + mid + "\t" + num(P) + "\t0\t0\n";
    // Springs k h per station, half at the ends as for any range.
    const std::string springs =
        "Springs\n" + head + stiffness + load + "1\n0\t" + N + "\t1\t" + num(k * h) + "\t0\n0\n";
    // One curve every fourth station, interpolated between (the ends of the
    // curve sequence get half, as the springs do).
    std::string curves =
        "Curves\n" + control(u.system, 0, 1, n / 4 + 1, 1) + wall(n, h) + stiffness + load + "0\n";
    const double ymax = 10 * y0;
    for (int j = 0; j <= n; j += 4)
      curves += std::to_string(j) + "\t2\t1\t1\n" + num(-ymax) + "\t" + num(k * ymax) + "\n" +
                num(ymax) + "\t" + num(-k * ymax) + "\n";
    curves += "0\n";
    int which = 0;
    for (const std::string* data : {&springs, static_cast<const std::string*>(&curves)}) {
      const auto out = run_engine_on(*data);
      const auto rows = last_profile(out.plot);
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
      const double err = relative(rows[n / 2].deflection, y0);
      EXPECT_LT(err, 0.6 * previous_error[which]) << n << " " << which;
      previous_error[which++] = err;
      if (n == 160) {
        EXPECT_LT(err, 0.01);
        EXPECT_LT(relative(std::fabs(rows[n / 2].moment), m0), 0.01);
      }
      // A linear curve: no deflection off the curve, closed.
      EXPECT_EQ(out.report.find("DEFLECTION OFF"), std::string::npos);
      EXPECT_EQ(out.report.find("NOT CLOSED"), std::string::npos);
    }
  }
}

// A propped cantilever: fixed at the tip, held at the top by a tieback,
// uniform load w. With an elastic prop of stiffness kp the prop force is
// R = (3 w L / 8) / (1 + 3 EI / (kp L^3)).
TEST_P(BeamTheory, ProppedCantileverOnATieback) {
  const Units u = GetParam();
  const bool english = u.system == 1;
  const double L = 240 * u.length, EI = 5e10 * u.force * u.length * u.length;
  const double w = 20 * u.force / u.length;
  // Tieback: area, modulus, unbonded length (ft or m), spacing (ft or m),
  // horizontal; the wall width is one spacing.
  const double area = 2 * u.length * u.length, E = 29e6 * u.force / (u.length * u.length);
  const double free_length = english ? 20.0 : 20 * 0.3048;
  const double spacing = english ? 1.0 : 0.3048;
  const double width = 12 * u.length;
  const double kp = E * area / (english ? 12 * free_length : free_length);
  const double R = (3 * w * L / 8) / (1 + 3 * EI / (kp * L * L * L));
  double previous_error = 1e9;
  for (int n : {10, 20, 40, 80}) {
    const double h = L / n;
    const std::string data = "Propped\n" + control(u.system, 1, 1, 0, 0, 0, 1) + wall(n, h, width) +
                             "3\t" + std::to_string(n) + "\t0\t0\n0\t" + std::to_string(n) +
                             "\t1\t" + num(EI) + "\n1\n1\t0\t" + std::to_string(n) + "\t" +
                             num(w * h) + "\t0\t0\n0\n0\t" + num(area) + "\t" + num(E) + "\t" +
                             num(free_length) + "\t0\t" + num(spacing) + "\t0\n0\n";
    const auto out = run_engine_on(data);
    // The tieback row: its horizontal force per station carries the prop force.
    const auto at = out.report.find("TIE BACK RESULTS");
    ASSERT_NE(at, std::string::npos) << out.report;
    std::istringstream rows(out.report.substr(at));
    std::string line;
    for (int i = 0; i < 6; ++i) std::getline(rows, line);
    std::getline(rows, line);
    int number = 0, station = -1;
    double depth = 0, fh = 0, fs = 0, ft = 0;
    std::istringstream(line) >> number >> station >> depth >> fh >> fs >> ft;
    EXPECT_EQ(station, 0);
    EXPECT_LT(relative(ft, fh), 1e-3);  // one tieback per width, horizontal
    // The prop force converges as the spacing is halved (down to the four
    // digits printed).
    const double err = relative(-fh, R);
    EXPECT_LT(err, std::max(0.6 * previous_error, 5e-4)) << n << " " << line;
    previous_error = err;
    if (n == 80) {
      EXPECT_LT(err, 0.01) << line;
      const auto profile = last_profile(out.plot);
      const double fixed_end = w * L * L / 2 - R * L;
      EXPECT_LT(relative(std::fabs(profile[n - 1].moment), std::fabs(fixed_end - (w * L - R) * h)),
                0.01);
    }
  }
}

// The row of tieback 1 in the report: horizontal force per station, force
// along the tieback per station, force per tieback.
struct TiebackRow {
  int station = -1;
  double horizontal = 0, along = 0, per_tieback = 0;
};
TiebackRow first_tieback_row(const std::string& report) {
  TiebackRow row;
  const auto at = report.find("TIE BACK RESULTS");
  if (at == std::string::npos) return row;
  std::istringstream rows(report.substr(at));
  std::string line;
  for (int i = 0; i < 7; ++i) std::getline(rows, line);
  int number = 0;
  double depth = 0;
  std::istringstream(line) >> number >> row.station >> depth >> row.horizontal >> row.along >>
      row.per_tieback;
  return row;
}

// A cantilever fixed at its tip, loaded Q at its head and held there by one
// tieback inclined at θ with prestress PR, one tieback per width of wall.
// The tieback is a horizontal spring k = E A cos² θ / L (a movement u
// stretches it by u cos θ, and the force along it has the horizontal part
// cos θ of E A u cos θ / L) with the horizontal prestress PR cos θ against
// Q. The head is a spring of the cantilever, 3 EI / L³, in parallel:
// y = (Q − PR cos θ) / (3 EI / L³ + k); the tieback pulls with the horizontal
// force PR cos θ + k y, and along itself with that over cos θ.
TEST_P(BeamTheory, CantileverHeldAtItsHeadByAnInclinedTieback) {
  const Units u = GetParam();
  const bool english = u.system == 1;
  const double L = 120 * u.length, EI = 1e9 * u.force * u.length * u.length;
  const double Q = 1000 * u.force, PR = 300 * u.force;
  // Area, modulus, unbonded length (ft or m), spacing (ft or m); the wall
  // width is one spacing.
  const double area = 0.01 * u.length * u.length, E = 29e6 * u.force / (u.length * u.length);
  const double free_length = english ? 15.0 : 15 * 0.3048;
  const double spacing = english ? 1.0 : 0.3048;
  const double width = 12 * u.length;
  const double free_length_engine = english ? 12 * free_length : free_length;
  const double pi = std::acos(-1.0);
  const int n = 80;
  const double h = L / n;
  for (const double angle : {0.0, 30.0, 45.0}) {
    const double c = std::cos(angle * pi / 180);
    const double k = E * area * c * c / free_length_engine;
    const double y0 = (Q - PR * c) / (3 * EI / (L * L * L) + k);
    const double pull = PR * c + k * y0;
    const std::string N = std::to_string(n);
    const std::string data = "Inclined tieback\n" + control(u.system, 1, 1, 0, 0, 0, 1) +
                             wall(n, h, width) + "3\t" + N + "\t0\t0\n0\t" + N + "\t1\t" + num(EI) +
                             "\n1\n1\t0\t0\t" + num(Q) + "\t0\t0\n0\n0\t" + num(area) + "\t" +
                             num(E) + "\t" + num(free_length) + "\t" + num(angle) + "\t" +
                             num(spacing) + "\t" + num(PR) + "\n0\n";
    const auto out = run_engine_on(data);
    const auto rows = last_profile(out.plot);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2)) << out.report;
    EXPECT_LT(relative(rows[0].deflection, y0), 0.01) << angle;
    // The wall carries what the tieback does not: Q − pull at the head, a
    // moment of (Q − pull) L at the fixed tip.
    EXPECT_LT(relative(rows[n - 1].moment, (Q - pull) * (L - h)), 0.01) << angle;
    const TiebackRow t = first_tieback_row(out.report);
    EXPECT_EQ(t.station, 0) << out.report;
    // Tension is negative in the report's columns.
    EXPECT_LT(relative(-t.horizontal, pull), 0.01) << angle;
    EXPECT_LT(relative(-t.along, pull / c), 0.01) << angle;
    EXPECT_LT(relative(-t.per_tieback, pull / c), 0.01) << angle;
  }
}

// Half of a simply supported span 2L: the slope alone is specified at the
// symmetry plane (station 0), the deflection at the support (station N),
// uniform load w. Mid-span deflection 5 w (2L)^4 / 384 EI; at x from the
// symmetry plane the moment is w L^2 / 2 - w x^2 / 2 and the shear w x.
// Station 0 carries the reaction couple of the specified slope and prints the
// mean of the moment below it and of nothing above it.
TEST_P(BeamTheory, SlopeSpecifiedAloneAtASymmetryPlane) {
  const Units u = GetParam();
  const double L = 120 * u.length, EI = 2e10 * u.force * u.length * u.length;
  const double w = 10 * u.force / u.length;
  const double mid = 5 * w * std::pow(2 * L, 4) / (384 * EI), m0 = w * L * L / 2;
  double previous_error = 1e9;
  for (int n : {20, 40, 80}) {
    const double h = L / n;
    const std::string N = std::to_string(n);
    const std::string data = "Half span\n" + control(u.system, 2, 1) + wall(n, h) +
                             "2\t0\t0\t0\n1\t" + N + "\t0\t0\n0\t" + N + "\t1\t" + num(EI) +
                             "\n1\n1\t0\t" + N + "\t" + num(w * h) + "\t0\t0\n0\n0\n";
    const auto rows = last_profile(run_engine_on(data).plot);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
    EXPECT_LT(relative(rows[0].deflection, mid), 0.01) << n;
    EXPECT_LT(relative(std::fabs(rows[1].moment), m0 - w * h * h / 2), 0.01) << n;
    EXPECT_LT(relative(std::fabs(rows[0].moment), m0 / 2), 0.01) << n;
    EXPECT_LT(relative(std::fabs(rows[n / 2].shear), w * L / 2), 0.01) << n;
    const double err = std::fabs(rows[0].deflection - mid);
    EXPECT_LE(err, previous_error) << n;
    previous_error = err;
  }
}

// A support fixed inside the wall (deflection and slope specified at its
// middle station) holding two cantilever arms of length a, loaded Q at the
// top and 2Q at the tip in the same direction. Each arm is a cantilever:
// deflections Q a^3 / 3EI and 2Q a^3 / 3EI, moments Q (a - h) and 2Q (a - h)
// one station from the support, shears Q and 2Q, support force 3Q. The
// support station prints the mean of the moments on its two sides. The
// central slope condition cannot follow the kink of the moment jump, so the
// deflections converge at first order here: 1 % needs a fine spacing.
TEST_P(BeamTheory, FixedSupportInsideTheWall) {
  const Units u = GetParam();
  const double L = 160 * u.length, EI = 1e9 * u.force * u.length * u.length, Q = 1000 * u.force;
  const double a = L / 2;
  double previous_error = 1e9, previous_tip_error = 1e9;
  for (int n : {80, 160, 320}) {
    const double h = L / n;
    const int s = n / 2;
    const std::string data = "Fixed inside\n" + control(u.system, 1, 1) + wall(n, h) + "3\t" +
                             std::to_string(s) + "\t0\t0\n0\t" + std::to_string(n) + "\t1\t" +
                             num(EI) + "\n2\n1\t0\t0\t" + num(Q) + "\t0\t0\n1\t" +
                             std::to_string(n) + "\t" + std::to_string(n) + "\t" + num(2 * Q) +
                             "\t0\t0\n0\n0\n";
    const auto rows = last_profile(run_engine_on(data).plot);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
    const double tip_error = relative(rows[0].deflection, Q * a * a * a / (3 * EI));
    EXPECT_LT(tip_error, 0.6 * previous_tip_error) << n;
    previous_tip_error = tip_error;
    if (n == 320) {
      EXPECT_LT(tip_error, 0.01);
      EXPECT_LT(relative(rows[n].deflection, 2 * Q * a * a * a / (3 * EI)), 0.01);
    }
    const double above = rows[s - 1].moment, below = rows[s + 1].moment;
    EXPECT_LT(relative(std::fabs(above), Q * (a - h)), 0.01) << n;
    EXPECT_LT(relative(std::fabs(below), 2 * Q * (a - h)), 0.01) << n;
    EXPECT_GT(above * below, 0.0) << n;  // both arms bend the same way
    EXPECT_LT(relative(rows[s].moment, 1.5 * Q * a * (below > 0 ? 1 : -1)), 0.01) << n;
    // Shears beside the support are those of the arms; the support force
    // shows as the net reaction of its station, none beside it.
    EXPECT_LT(relative(std::fabs(rows[s - 1].shear), Q), 0.01) << n;
    EXPECT_LT(relative(std::fabs(rows[s + 1].shear), 2 * Q), 0.01) << n;
    EXPECT_LT(relative(rows[s].reaction, -3 * Q), 0.01) << n;
    EXPECT_LT(std::fabs(rows[s - 1].reaction), 0.01 * Q) << n;
    EXPECT_LT(std::fabs(rows[s + 1].reaction), 0.01 * Q) << n;
    // The largest moment beside the support tends to the support moment.
    const double err = std::fabs(std::fabs(below) - 2 * Q * a);
    EXPECT_LT(err, previous_error) << n;
    previous_error = err;
  }
}

// A couple T at mid-span of a simply supported beam: the span carries the
// constant shear T / L, the moment jumps by T at the couple (T x / L on one
// side), and the deflection is T x (L^2 - 4 x^2) / (24 EI L) for x <= L/2.
// Beside the couple the net reaction is zero.
TEST_P(BeamTheory, CoupleAtMidSpanOfASimplySupportedBeam) {
  const Units u = GetParam();
  const double L = 240 * u.length, EI = 2e10 * u.force * u.length * u.length;
  const double T = 1e5 * u.force * u.length;
  const int n = 80, s = n / 2;
  const double h = L / n;
  const std::string N = std::to_string(n), S = std::to_string(s);
  const std::string data = "Couple\n" + control(u.system, 2, 1) + wall(n, h) + "1\t0\t0\t0\n1\t" +
                           N + "\t0\t0\n0\t" + N + "\t1\t" + num(EI) + "\n1\n1\t" + S + "\t" + S +
                           "\t0\t" + num(T) + "\t0\n0\n0\n";
  const auto rows = last_profile(run_engine_on(data).plot);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
  const double x = L / 4;
  EXPECT_LT(
      relative(std::fabs(rows[n / 4].deflection), T * x * (L * L - 4 * x * x) / (24 * EI * L)),
      0.01);
  const double v = T / L;
  for (int j : {5, s - 1, s, s + 1, n - 5}) {
    EXPECT_LT(relative(std::fabs(rows[j].shear), v), 0.01) << j;
    EXPECT_GT(rows[j].shear * rows[5].shear, 0.0) << j;
  }
  EXPECT_LT(std::fabs(rows[s - 1].reaction), 0.01 * v);
  EXPECT_LT(std::fabs(rows[s + 1].reaction), 0.01 * v);
  EXPECT_LT(relative(std::fabs(rows[s - 1].moment), T * (L / 2 - h) / L), 0.01);
  EXPECT_LT(std::fabs(rows[s].moment), 0.01 * T);  // the mean of +T/2 and -T/2
}

// A rotational restraint R at mid-height of a cantilever loaded Q at its top
// and fixed at its tip: the restraint's couple R theta changes the moment,
// not the horizontal force, so the shear is Q everywhere and the stations
// beside the restraint take no net reaction (its force pair in the
// equations is no load on the wall).
TEST_P(BeamTheory, RotationalRestraintInsideACantileverLeavesTheShear) {
  const Units u = GetParam();
  const double L = 120 * u.length, EI = 1e9 * u.force * u.length * u.length, Q = 1000 * u.force;
  const double R = 1e8 * u.force * u.length;
  const int n = 80, s = n / 2;
  const double h = L / n;
  const std::string N = std::to_string(n), S = std::to_string(s);
  const std::string data = "Restraint\n" + control(u.system, 1, 1) + wall(n, h) + "3\t" + N +
                           "\t0\t0\n0\t" + N + "\t1\t" + num(EI) + "\n1\n1\t0\t0\t" + num(Q) +
                           "\t0\t0\n1\n" + S + "\t" + S + "\t1\t0\t" + num(R) + "\n0\n";
  const auto rows = last_profile(run_engine_on(data).plot);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2));
  for (int j : {1, s - 2, s - 1, s, s + 1, s + 2, n - 1})
    EXPECT_LT(relative(rows[j].shear, Q), 0.01) << j << ": " << rows[j].shear;
  for (int j : {s - 1, s, s + 1}) EXPECT_LT(std::fabs(rows[j].reaction), 0.01 * Q) << j;
  // The couple C = R theta at the restraint: with the tip fixed,
  // theta(L/2) = -(Q (L^2 - L^2/4)/2 + C L/2)/EI, so
  // C = -R Q 3 L^2 / (8 (EI + R L/2)): the moment steps by C there.
  const double C = -R * Q * 3 * L * L / (8 * (EI + R * L / 2));
  EXPECT_LT(relative(rows[s - 1].moment, Q * (L / 2 - h)), 0.01);
  EXPECT_LT(relative(rows[s + 1].moment - rows[s - 1].moment - 2 * h * Q, C), 0.01);
}

// A moment-EI curve of constant stiffness equal to the wall's changes
// nothing, also at a fixed tip, where the end station carries half the
// stiffness in the equations.
TEST_P(BeamTheory, AConstantMomentEiCurveChangesNothing) {
  const Units u = GetParam();
  const double L = 120 * u.length, EI = 1e9 * u.force * u.length * u.length, Q = 1000 * u.force;
  const int n = 40;
  const double h = L / n;
  const std::string N = std::to_string(n);
  auto data = [&](int nmei, const std::string& curves) {
    return "Cantilever\n" + control(u.system, 1, 1, 0, 0, nmei) + wall(n, h) + "3\t" + N +
           "\t0\t0\n0\t" + N + "\t1\t" + num(EI) + "\n1\n1\t0\t0\t" + num(Q) + "\t0\t0\n0\n" +
           curves + "0\n";
  };
  const auto plain = run_engine_on(data(0, ""));
  const auto curve = run_engine_on(
      data(1, "0\t" + N + "\t2\n0\t" + num(EI) + "\n" + num(1e3 * Q * L) + "\t" + num(EI) + "\n"));
  EXPECT_EQ(curve.plot, plain.plot);
  const auto rows = report_rows(curve.report);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 1));
  EXPECT_LT(relative(rows[n].ei, EI / 2), 5e-3);  // three digits printed
  EXPECT_LT(relative(rows[n / 2].ei, EI), 5e-3);
}

// A beam pinned at the top, loaded Q at mid-length and held at its tip only
// by one linear p-y curve of station stiffness K (below the free height, so
// the curve would open an interpolated range if another followed): the
// curve carries Q / 2, so the tip deflects Q / 2K and mid-length
// Q L^3 / 48 EI + Q / 4K.
TEST_P(BeamTheory, ASingleCurveBelowTheExcavationIsASpring) {
  const Units u = GetParam();
  const double L = 240 * u.length, EI = 2e10 * u.force * u.length * u.length;
  const double Q = 1000 * u.force;
  const int n = 80;
  const double h = L / n;
  const double K = 48 * EI / (L * L * L);
  const double ymax = 100 * Q / K;
  const std::string N = std::to_string(n);
  const std::string data =
      "One curve\n" + control(u.system, 1, 1, 1, 1) + wall(n, h) + "1\t0\t0\t0\n0\t" + N + "\t1\t" +
      num(EI) + "\n1\n1\t" + std::to_string(n / 2) + "\t" + std::to_string(n / 2) + "\t" + num(Q) +
      "\t0\t0\n0\n" + N + "\t2\t1\t1\n" + num(-ymax) + "\t" + num(K / h * ymax) + "\n" + num(ymax) +
      "\t" + num(-K / h * ymax) + "\n0\n";
  const auto out = run_engine_on(data);
  const auto rows = last_profile(out.plot);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 2)) << out.report;
  EXPECT_LT(relative(rows[n].deflection, Q / (2 * K)), 0.01);
  EXPECT_LT(relative(rows[n / 2].deflection, Q * L * L * L / (48 * EI) + Q / (4 * K)), 0.01);
  EXPECT_LT(relative(rows[n].reaction, -Q / 2), 0.01);
  EXPECT_EQ(out.report.find("NOT CLOSED"), std::string::npos);
}

// Couples given over a range, or interpolated between two lines, act station
// by station: the results equal those of the same couples given one station
// at a time.
TEST(Couples, RangesActStationByStation) {
  struct Case {
    const char* name;
    std::string ranged, single;
  } cases[] = {
      {"constant range", "1\n1\t19\t21\t0\t2e5\t0\n",
       "3\n1\t19\t19\t0\t1e5\t0\n1\t20\t20\t0\t2e5\t0\n1\t21\t21\t0\t1e5\t0\n"},
      {"interpolated lines", "2\n2\t18\t18\t0\t0\t0\n1\t30\t22\t0\t4e5\t0\n",
       "4\n1\t19\t19\t0\t1e5\t0\n1\t20\t20\t0\t2e5\t0\n1\t21\t21\t0\t3e5\t0\n1\t22\t22\t0\t2e5\t0"
       "\n"},
  };
  const std::string head =
      "Couples\n" + control(1, 2, 1) + wall(40, 6) + "1\t0\t0\t0\n1\t40\t0\t0\n0\t40\t1\t2e10\n";
  for (const Case& c : cases) {
    const auto ranged = run_engine_on(head + c.ranged + "0\n0\n");
    const auto single = run_engine_on(head + c.single + "0\n0\n");
    ASSERT_EQ(last_profile(ranged.plot).size(), 42U) << c.name << ranged.report;
    EXPECT_EQ(ranged.plot, single.plot) << c.name;
  }
}

std::string unit_name(const ::testing::TestParamInfo<Units>& p) {
  return p.param.system == 1 ? "English" : "SI";
}

INSTANTIATE_TEST_SUITE_P(Units, BeamTheory,
                         ::testing::Values(Units{1, 1.0, 1.0}, Units{2, 0.0254, 0.004448222}),
                         unit_name);
