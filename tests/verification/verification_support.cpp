/*
 * Turns the verification cases' inputs into data-file text and the engine's results into checked
 * numbers. Each builder writes with the classic locale, so decimals always use a point, and
 * analyse_last runs one analysis in memory and hands back its last problem. station_at, at and
 * polyline read a result at a depth or between points, and at_reference_point uses the same broken
 * line for both the computed value and the reference as sampled. CurveDepthTolerance changes the
 * p-y generator's shared curve-depth tolerance only while it is alive, so an analysis must run
 * inside its scope.
 */
#include "verification_support.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "korvex/soil/py_curve_depths.h"
#include "korvex/soil/py_curve_file.h"

namespace korvex::verification {

std::string num(double v, int digits) {
  std::ostringstream s;
  // Without the classic locale a global locale with a decimal comma would write 0,5 and the engine
  // could not read the file.
  s.imbue(std::locale::classic());
  // Default floating format, so precision counts significant digits: num(1.0 / 3, 4) gives
  // "0.3333".
  s.precision(digits);
  s << v;
  return s.str();
}

// The fields go out in the record's order, which is not the parameter order: kpy comes before
// npyset. For example control(2, 1, 1, 0, 0, 0, 1) gives "2 1\t1\t0\t0\t0 0 1 0 1\n".
std::string control(int units, int nbc, int nsect, int npyset, int kpy, int nmei, int ntie) {
  return std::to_string(units) + " " + std::to_string(nbc) + "\t" + std::to_string(nsect) +
         "\t0\t0\t" + std::to_string(kpy) + " " + std::to_string(npyset) + " 1 " +
         std::to_string(nmei) + " " + std::to_string(ntie) + "\n";
}

std::string wall(int n, double h, double width) {
  return std::to_string(n) + " " + num(h) + "\t1000\t1e-09\t0\t" + num(width) + "\n";
}

engine::ProblemResult analyse_last(const std::string& data, Case* keep, const std::string& name) {
  // The file is stored before the analysis, so a case keeps its data even when the analysis fails.
  if (keep != nullptr) keep->data_files.push_back({name, data});
  const engine::Analysis a = engine::analyse(data);
  // A failed analysis gives a default result, whose columns read NaN through at(), so the
  // comparisons fail.
  if (!a.ok() || a.problems.empty()) return {};
  return a.problems.back();
}

Figure figure(std::string name, std::string caption, std::string x_label, std::string y_label) {
  Figure f;
  f.name = std::move(name);
  f.caption = std::move(caption);
  f.x_label = std::move(x_label);
  f.y_label = std::move(y_label);
  return f;
}

Series series(std::string name, std::vector<double> x, std::vector<double> y, bool markers) {
  Series s;
  s.name = std::move(name);
  s.x = std::move(x);
  s.y = std::move(y);
  s.markers = markers;
  return s;
}

std::size_t station_at(const engine::ProblemResult& p, double z) {
  std::size_t best = 0;
  // The strict < keeps the earliest of two equally near stations. An empty depth column returns
  // station 0.
  for (std::size_t k = 0; k < p.depth.size(); ++k)
    if (std::fabs(p.depth[k] - z) < std::fabs(p.depth[best] - z)) best = k;
  return best;
}

double at(const std::vector<double>& column, std::size_t station) {
  return station < column.size() ? column[station] : std::numeric_limits<double>::quiet_NaN();
}

double polyline(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
  // Only the shorter list's length is used, so an extra x or y is ignored.
  const std::size_t n = std::min(xs.size(), ys.size());
  for (std::size_t k = 1; k < n; ++k) {
    // The loop stops at the first point at or beyond x. With xs {0, 1, 2}, ys {0, 10, 40} and x =
    // 1.5, k = 2 gives 10 + 30 · 0.5 = 25.
    if (x > xs[k]) continue;
    // If x lies before even the previous point, it is below the first point: break, then NaN.
    if (x < xs[k - 1]) break;
    const double span = xs[k] - xs[k - 1];
    // At an x shared by two points, the first segment that ends there answers. A zero span, which
    // only happens when the first two xs are equal, takes the later y.
    return span > 0.0 ? ys[k - 1] + (ys[k] - ys[k - 1]) * (x - xs[k - 1]) / span : ys[k];
  }
  // A single point can only match exactly, because the loop never runs.
  if (n == 1 && x == xs[0]) return ys[0];
  return std::numeric_limits<double>::quiet_NaN();
}

Comparison at_reference_point(std::string quantity, double x, const std::vector<double>& xs,
                              const std::vector<double>& ys,
                              const std::function<double(double)>& reference,
                              const std::function<double(double)>& as_sampled, double tolerance) {
  std::vector<double> sampled;
  sampled.reserve(xs.size());
  // The reference is taken at the program's own points and read along the same broken line as the
  // computed values. The gap between that reading and the reference is the share that sampling
  // explains.
  for (double xi : xs) sampled.push_back(as_sampled(xi));
  Comparison c{std::move(quantity), reference(x), polyline(xs, ys, x), tolerance};
  c.sampled = polyline(xs, sampled, x);
  // x lies outside the points here. Infinity makes the comparison fail rather than excusing any
  // difference.
  if (std::isnan(c.sampled)) c.sampled = std::numeric_limits<double>::infinity();
  return c;
}

double as_curve_file(double v) {
  char text[32];
  // Scientific format with kCurveFieldDigits − 1 digits after the point keeps kCurveFieldDigits
  // significant digits. For example 1046.1300051 becomes 1.04613001e+03, read back as 1046.13001.
  const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific,
                                     soil::kCurveFieldDigits - 1);
  double out = v;
  // If the parse fails, out keeps v.
  std::from_chars(text, written.ptr, out);
  return out;
}

// The current tolerance is saved before the new one is set, so the destructor can restore it.
// Copying is deleted, so the restore happens exactly once per scope.
CurveDepthTolerance::CurveDepthTolerance(double fraction) : saved_(soil::curve_depth_tolerance()) {
  soil::set_curve_depth_tolerance(fraction);
}

CurveDepthTolerance::~CurveDepthTolerance() {
  soil::set_curve_depth_tolerance(saved_);
}

std::string rock_pile(int nodes, double load) {
  // nodes must be positive. For example 120 nodes give h = 0.1 m.
  const double h = 12.0 / nodes;
  std::ostringstream d;
  d.imbue(std::locale::classic());
  d << "Pile in weak rock under a head load\n"
    << "2 0\t1\t0\t0\t2 0 1 0 0\n"
    << nodes << ' ' << h << "\t1\t1e-07\t0\t0.6\n"
    << "0\t" << nodes << "\t1\t190000\n"
    << "1\n1\t0\t0\t" << load << "\t0\t0\n"
    << "0\n"
    << "0\t0.6\t0.6\t1000\t1000\t1\t1\t0\n"
    << "0\t0\t0\t0\t0\t0\n"
    << "0\n"
    << "1\n"
    << "7 20\n"
    << "22 5000 0 0.0005 500000 50\n"
    << "22 5000 0 0.0005 500000 50\n"
    << "0\n";
  return d.str();
}

// Das's cantilever sheet pile in sand (net pressures, simplified fixed-earth
// support) with water at the same level on both sides.
DasCantilever das_cantilever(double ka, double kp, double g, double gsat, double l1, double l2) {
  const double gp = gsat - 9.81;  // the engine's unit weight of water
  const double s1 = g * l1 * ka, s2 = (g * l1 + gp * l2) * ka;
  // Slope of the net pressure below the dredge line, γ′ (Kp − Ka), with γ′ = gsat − 9.81.
  const double k = gp * (kp - ka);
  DasCantilever r;
  // L3 is the depth below the dredge line where the net pressure s2 − k·L3 falls to zero.
  r.l3 = s2 / k;
  // P is the sum of four areas: the triangle above the water table, the rectangle and triangle
  // between the water table and the dredge line, and the triangle down to the zero-pressure point.
  const double p1 = 0.5 * s1 * l1, p2 = s1 * l2, p3 = 0.5 * (s2 - s1) * l2, p4 = 0.5 * s2 * r.l3;
  r.p = p1 + p2 + p3 + p4;
  // z̄ is the arm of P measured up from the zero-pressure point, taking each area at its centroid.
  r.zbar = (p1 * (r.l3 + l2 + l1 / 3) + p2 * (r.l3 + l2 / 2) + p3 * (r.l3 + l2 / 3) +
            p4 * 2 * r.l3 / 3) /
           r.p;
  const double s5 = (g * l1 + gp * l2) * kp + gp * r.l3 * (kp - ka);
  const double a1 = s5 / k, a2 = 8 * r.p / k, a3 = 6 * r.p * (2 * r.zbar * k + s5) / (k * k),
               a4 = r.p * (6 * r.zbar * s5 + 4 * r.p) / (k * k);
  // f is the quartic L4⁴ + A1 L4³ − A2 L4² − A3 L4 − A4 in Horner form.
  auto f = [&](double x) { return (((x + a1) * x - a2) * x - a3) * x - a4; };
  // Bisection on [0, 100] m. It relies on f(0) = −A4 being negative and f(100) positive. 200
  // halvings shrink the interval far below a double's resolution.
  double lo = 0, hi = 100;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < 0 ? lo : hi) = mid;
  }
  r.l4 = 0.5 * (lo + hi);
  r.d = r.l3 + r.l4;
  // z′ is the depth below L3 of zero shear, where ½ k z′² = P.
  const double zp = std::sqrt(2 * r.p / k);
  // The moment there is P's moment about that point, less that of the triangle of passive net
  // pressure, k z′³ / 6.
  r.mmax = r.p * (r.zbar + zp) - k * zp * zp * zp / 6;
  return r;
}

// Das Ex. 14.1 as a data file: 5 m of sand above the dredge line, water 2 m
// below the top on both sides, embedment `d`, EI = 50 000 kN·m²/m,
// increments of 0.05 m, per metre of wall.
std::string das_wall(double d) {
  // The number of increments is rounded to an integer. For d = 2 it gives lround(140) = 140.
  const int n = static_cast<int>(std::lround((5 + d) / 0.05));
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  s << "Das Ex. 14.1, embedment " << d << " m\n"
    << "2 0\t1\t0\t2\t2 0 1 0 0\n"
    << n << " 0.05\t2\t1e-06\t5\t1\n"
    << "0\t" << n << "\t1\t50000\n0\n0\n"
    << "5\t1\t1\t2\t2\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n2\n"
    << "4 2\n15.9 0 32 0 20000 0\n15.9 0 32 0 20000 0\n"
    << "4 30\n19.33 0 32 0 20000 0\n19.33 0 32 0 20000 0\n0\n";
  return s.str();
}

}  // namespace korvex::verification
