// p-y criteria: the engine's criterion kernels against the published curves,
// worked out here from their papers' formulas, at several depths and widths
// (SI units: kN, m).
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "korvex/soil/py_clay_criteria.h"
#include "korvex/soil/py_rock_criteria.h"
#include "korvex/soil/py_sand_silt_criteria.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWidths[] = {0.6, 1.2};
constexpr double kDepths[] = {1.0, 5.0};

std::string where(double b, double x) {
  return "b = " + num(b, 4) + " m, x = " + num(x, 4) + " m";
}

// A published curve at one depth and width.
struct Reference {
  double ultimate = 0.0;            // the curve's largest resistance
  std::function<double(double)> p;  // p(y)
};

// Compares the ultimate resistance and the points `indices` of the engine's
// face, and adds both curves to the figure for the first width.
void compare(Case& c, Figure& f, double b, double x, const char* ultimate_name,
             double engine_ultimate, const Reference& ref, const soil::FacePoints& pts,
             std::initializer_list<int> indices) {
  const std::string tag = where(b, x);
  c.rows.push_back({tag + ": " + ultimate_name + " (kN/m)", ref.ultimate, engine_ultimate, 0.1});
  for (int k : indices)
    c.rows.push_back({tag + ": p at y = " + num(pts.y[k] * 1000, 4) + " mm (kN/m)", ref.p(pts.y[k]),
                      pts.p[k], 0.1});
  if (b != kWidths[0]) return;
  Series e, g;
  e.name = "published, x = " + num(x, 4) + " m";
  g.name = "engine, x = " + num(x, 4) + " m";
  g.markers = true;
  const double ymax = pts.y[soil::kFacePoints - 1];
  for (int k = 0; k <= 300; ++k) {
    const double y = ymax * k / 300.0;
    e.x.push_back(y * 1000);
    e.y.push_back(ref.p(y));
  }
  for (int k = 0; k < soil::kFacePoints; ++k) {
    g.x.push_back(pts.y[k] * 1000);
    g.y.push_back(pts.p[k]);
  }
  f.series.push_back(e);
  f.series.push_back(g);
}

Figure curve_figure(const std::string& name, const std::string& what) {
  return figure(name, what + ": published curve and the engine's 17 points, b = 0.6 m.",
                "deflection y (mm)", "resistance p (kN/m)");
}

Case soft_clay() {
  Case c;
  c.id = "P1";
  c.title = "Soft clay (soil type 1)";
  c.problem = "c = 25 kPa, γ' = 8 kN/m³, ε50 = 0.02; widths 0.6 and 1.2 m; depths 1 and 5 m.";
  c.reference =
      "Matlock (1970), static loading: Np = 3 + γ' x / c + J x / b with J = 0.5, at most 9; "
      "pu = Np c b; y50 = 2.5 ε50 b; p = 0.5 pu (y / y50)^⅓ up to y = 8 y50, pu beyond.";
  Figure f = curve_figure("p1-soft-clay", "P1 soft clay");
  const double cu = 25, gamma = 8, e50 = 0.02;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::soft_clay_face({cu, 0, gamma, e50, b}, x, false);
      Reference r;
      r.ultimate = std::min(9.0, 3 + gamma * x / cu + 0.5 * x / b) * cu * b;
      const double pu = r.ultimate, y50 = 2.5 * e50 * b;
      r.p = [pu, y50](double y) { return y >= 8 * y50 ? pu : 0.5 * pu * std::cbrt(y / y50); };
      compare(c, f, b, x, "pu", face.pu, r, face.points, {4, 9, 15});
    }
  c.figures.push_back(f);
  return c;
}

// A value read from a published figure given as points (xs ascending):
// linear between them, the last segment continued.
template <std::size_t N>
double read_figure(const double (&xs)[N], const double (&values)[N], double r) {
  std::size_t i = 1;
  while (i + 1 < N && r >= xs[i]) ++i;
  return values[i - 1] + (values[i] - values[i - 1]) * (r - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

// As of the stiff-clay curve at x/b.
double as_factor(double r) {
  const double xs[] = {0, 1, 2, 3, 4, 5}, as[] = {0.223, 0.46, 0.55, 0.59, 0.60, 0.60};
  return read_figure(xs, as, r);
}

Case stiff_clay_free_water() {
  Case c;
  c.id = "P2";
  c.title = "Stiff clay with free water (soil type 2)";
  c.problem =
      "c = ca = 100 kPa, γ' = 10 kN/m³, ε50 = 0.005, k = 135 000 kN/m³; widths 0.6 and 1.2 m; "
      "depths 1 and 5 m.";
  c.reference =
      "Reese, Cox and Koop (1975), static loading: pct = 2 ca b + γ' b x + 2.83 ca x, "
      "pcd = 11 c b, pc the smaller; y50 = ε50 b; As from the published figure at x/b; "
      "p = 0.5 pc (y/y50)^½ up to As y50; less 0.055 pc ((y − As y50)/(As y50))^1.25 up to "
      "6 As y50; then 0.5 pc (6 As)^½ − 0.411 pc − 0.0625 pc (y − 6 As y50)/y50 up to "
      "18 As y50; then the residual 0.5 pc (6 As)^½ − 0.411 pc − 0.75 As pc; never above the "
      "initial line k x y.";
  Figure f = curve_figure("p2-stiff-clay-free-water", "P2 stiff clay with free water");
  const double cu = 100, gamma = 10, e50 = 0.005, k = 135000;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::stiff_clay_free_water_face({cu, cu, gamma, e50, b}, x, x, k, false);
      Reference r;
      const double pc = std::min(2 * cu * b + gamma * b * x + 2.83 * cu * x, 11 * cu * b);
      const double as = as_factor(x / b), y50 = e50 * b, ks = k * x;
      r.ultimate = pc;
      r.p = [=](double y) {
        double p;
        const double top = 0.5 * pc * std::sqrt(6 * as) - 0.411 * pc;
        if (y <= as * y50)
          p = 0.5 * pc * std::sqrt(y / y50);
        else if (y <= 6 * as * y50)
          p = 0.5 * pc * std::sqrt(y / y50) -
              0.055 * pc * std::pow((y - as * y50) / (as * y50), 1.25);
        else if (y <= 18 * as * y50)
          p = top - 0.0625 / y50 * pc * (y - 6 * as * y50);
        else
          p = top - 0.75 * pc * as;
        return std::min(p, ks * y);
      };
      compare(c, f, b, x, "pc", face.pc, r, face.points, {2, 12, 16});
    }
  c.figures.push_back(f);
  c.remark =
      "At y = 6 As y50 the published curve steps by 0.00024 pc: 0.055 × 5^1.25 = 0.41124 "
      "against the rounded 0.411 of the next branch. The engine's point lies there, computed "
      "as twelve steps of 0.5 As y50, and falls on the next branch; the difference shown is "
      "that step.";
  return c;
}

Case stiff_clay_dry() {
  Case c;
  c.id = "P3";
  c.title = "Stiff clay without free water (soil type 3)";
  c.problem =
      "c = ca = 100 kPa, γ' = 19 kN/m³, ε50 = 0.005; widths 0.6 and 1.2 m; depths 1 and 5 m.";
  c.reference =
      "Welch and Reese (1972), static loading: pu = (3 + γ' x / ca + 0.5 x / b) ca b, at most "
      "9 c b; y50 = 2.5 ε50 b; p = 0.5 pu (y / y50)^¼ up to 16 y50, pu beyond.";
  Figure f = curve_figure("p3-stiff-clay-dry", "P3 stiff clay without free water");
  const double cu = 100, gamma = 19, e50 = 0.005;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::stiff_clay_dry_face({cu, cu, gamma, e50, b}, x, false);
      Reference r;
      const double pu = std::min((3 + gamma * x / cu + 0.5 * x / b) * cu * b, 9 * cu * b);
      const double y50 = 2.5 * e50 * b;
      r.ultimate = pu;
      r.p = [pu, y50](double y) { return y >= 16 * y50 ? pu : 0.5 * pu * std::pow(y / y50, 0.25); };
      compare(c, f, b, x, "pu", face.pu, r, face.points, {5, 11, 14});
    }
  c.figures.push_back(f);
  return c;
}

// The wedge and flow-around resistances of Reese, Cox and Koop (1974).
struct SandResistance {
  double wedge, flow, ka, kp;
};
SandResistance sand_resistance(double phi_deg, double gamma, double b, double x) {
  const double phi = phi_deg * kPi / 180, a = phi / 2, be = kPi / 4 + phi / 2, k0 = 0.4;
  const double ka = std::pow(std::tan(kPi / 4 - phi / 2), 2);
  const double wedge =
      gamma * x *
      (k0 * x * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
       std::tan(be) / std::tan(be - phi) * (b + x * std::tan(be) * std::tan(a)) +
       k0 * x * std::tan(be) * (std::tan(phi) * std::sin(be) - std::tan(a)) - ka * b);
  const double flow = ka * b * gamma * x * (std::pow(std::tan(be), 8) - 1) +
                      k0 * b * gamma * x * std::tan(phi) * std::pow(std::tan(be), 4);
  return {wedge, flow, ka, std::pow(std::tan(kPi / 4 + phi / 2), 2)};
}

// A and B of the static sand curve from the published figure at x/b.
void sand_ab(double r, double& A, double& B) {
  const double xs[] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
  const double as[] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
  const double bs[] = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50};
  A = read_figure(xs, as, r);
  B = read_figure(xs, bs, r);
}

// The curve of the sand frame: initial line, parabola, straight segment.
std::function<double(double)> sand_frame(double pu, double pm, double b, double ks) {
  const double ym = b / 60, yu = 3 * b / 80;
  const double m = (pu - pm) / (yu - ym), n = pm / (m * ym);
  const double C = pm / std::pow(ym, 1 / n);
  return [=](double y) {
    double p = y < ym ? C * std::pow(y, 1 / n) : (y < yu ? pm + m * (y - ym) : pu);
    return std::min(p, ks * y);
  };
}

Case sand() {
  Case c;
  c.id = "P4";
  c.title = "Sand (soil type 4)";
  c.problem = "φ = 35°, γ' = 10 kN/m³, k = 25 000 kN/m³; widths 0.6 and 1.2 m; depths 1 and 5 m.";
  c.reference =
      "Reese, Cox and Koop (1974), static loading: K0 = 0.4, α = φ/2, β = 45° + φ/2, "
      "Ka = tan²(45° − φ/2); wedge resistance pst = γ' x [K0 x tanφ sinβ / (tan(β−φ) cosα) + "
      "tanβ / tan(β−φ) (b + x tanβ tanα) + K0 x tanβ (tanφ sinβ − tanα) − Ka b]; flow-around "
      "resistance psd = Ka b γ' x (tan⁸β − 1) + K0 b γ' x tanφ tan⁴β; ps the smaller; A and B "
      "from the published figure at x/b; pu = A ps at yu = 3b/80, pm = B ps at ym = b/60; a "
      "parabola C y^(1/n) through pm with n = pm / (m ym), m = (pu − pm)/(yu − ym); the initial "
      "line k x y.";
  Figure f = curve_figure("p4-sand", "P4 sand");
  const double phi = 35, gamma = 10, k = 25000;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::sand_face({phi * kPi / 180, 0, gamma, b, k}, x, x, false);
      const SandResistance s = sand_resistance(phi, gamma, b, x);
      double A, B;
      sand_ab(x / b, A, B);
      const double ps = std::min(s.wedge, s.flow);
      Reference r;
      r.ultimate = A * ps;
      r.p = sand_frame(A * ps, B * ps, b, k * x);
      compare(c, f, b, x, "pu", face.pu, r, face.points, {1, 12, 14});
    }
  c.figures.push_back(f);
  c.remark = "The engine takes π as 3.1416 in this criterion; the references use full precision.";
  return c;
}

Case silt() {
  Case c;
  c.id = "P5";
  c.title = "Silt, a c-φ soil (soil type 5)";
  c.problem =
      "φ = 30°, c = 10 kPa, γ' = 9 kN/m³, k = 20 000 kN/m³; widths 0.6 and 1.2 m; depths 1 and "
      "5 m.";
  c.reference =
      "The sand frame of Reese, Cox and Koop (1974) with a cohesion term: Puφ = min(pst, psd) "
      "as for sand; Puc = Np c b with Np = 3 + γ' x / c + 0.5 x / b, at most 9, as in Matlock "
      "(1970); pu = A Puφ at yu = 3b/80, pm = 1.5 Puφ + Puc at ym = b/60; a parabola through "
      "pm, a straight segment to pu, never above the initial line k x y; A at x/b.";
  Figure f = curve_figure("p5-silt", "P5 silt");
  const double phi = 30, cu = 10, gamma = 9, k = 20000;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::silt_face({phi * kPi / 180, cu, gamma, b, k}, x, x, false);
      const SandResistance s = sand_resistance(phi, gamma, b, x);
      double A, B;
      sand_ab(x / b, A, B);
      const double puphi = std::min(s.wedge, s.flow);
      const double puc = std::min(9.0, 3 + gamma * x / cu + 0.5 * x / b) * cu * b;
      Reference r;
      r.ultimate = A * puphi;
      const double pm = 1.5 * puphi + puc;
      const std::string tag = where(b, x);
      c.rows.push_back({tag + ": Puc (kN/m)", puc, face.pu_cohesion, 0.1});
      c.rows.push_back({tag + ": pm (kN/m)", pm, face.pm, 0.1});
      // Past yu every shape of the curve stands at pu (or on the initial line).
      const double pu = r.ultimate, ks = k * x;
      r.p = [pu, ks](double y) { return std::min(pu, ks * y); };
      compare(c, f, b, x, "pu", face.pu, r, face.points, {16});
    }
  c.remark =
      "The shape between the initial line and pu follows one of three cases (parabola frame, "
      "straight line meeting the segment, line up to pu) chosen as the technical manual "
      "describes; compared here are the two resistances that make the curve and its end.";
  return c;
}

Case strong_rock() {
  Case c;
  c.id = "P6";
  c.title = "Strong rock (soil type 6)";
  c.problem =
      "Uniaxial strength qu = 20 000 kPa, γ' = 14 kN/m³; widths 0.6 and 1.2 m; depths 1 and 5 m.";
  c.reference =
      "Brittle curve for strong rock (Reese and Nyman 1978, vuggy limestone): su = qu/2; "
      "p = 2000 su y up to y = 0.0004 b; then p = 0.8 su b + 100 su (y − 0.0004 b) up to "
      "pu = su b at y = 0.0024 b; beyond, the residual 0.5 γ' b x of this program.";
  Figure f = curve_figure("p6-strong-rock", "P6 strong rock");
  const double qu = 20000, gamma = 14;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::strong_rock_face(qu, gamma, b, x, 1.0);
      const double su = qu / 2;
      Reference r;
      r.ultimate = su * b;
      r.p = [=](double y) {
        if (y < 0.0004 * b) return 2000 * su * y;
        if (y < 0.0024 * b * (1 - 1e-9)) return 0.8 * su * b + 100 * su * (y - 0.0004 * b);
        return 0.5 * gamma * b * x;
      };
      compare(c, f, b, x, "pu", face.pu, r, face.points, {2, 10, 16});
    }
  c.figures.push_back(f);
  return c;
}

Case weak_rock() {
  Case c;
  c.id = "P7";
  c.title = "Weak rock (soil type 7)";
  c.problem =
      "Mean strength qur = 5000 kPa, RQD = 50 %, Eir = 500 000 kPa, krm = 0.0005; widths 0.6 and "
      "1.2 m; depths below the top of the rock 1 and 5 m.";
  c.reference =
      "Reese (1997): αr = 1 − (2/3) RQD/100; pur = αr qur b (1 + 1.4 xr / b) for xr ≤ 3b, "
      "5.2 αr qur b deeper; Kir = kir Eir with kir = 100 + 400 xr / (3b) for xr ≤ 3b, 500 "
      "deeper; yrm = krm b; p = Kir y up to yA = [pur / (2 yrm^¼ Kir)]^(4/3), then "
      "p = (pur/2)(y / yrm)^¼, at most pur.";
  Figure f = curve_figure("p7-weak-rock", "P7 weak rock");
  const double qur = 5000, rqd = 50, eir = 500000, krm = 0.0005;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::weak_rock_face({qur, rqd, eir, krm, b}, x);
      const double alpha = 1 - 2.0 / 3.0 * rqd / 100;
      const bool shallow = x <= 3 * b;
      const double pur = shallow ? alpha * qur * b * (1 + 1.4 * x / b) : 5.2 * alpha * qur * b;
      const double kir = (shallow ? 100 + 400 * x / (3 * b) : 500) * eir;
      const double yrm = krm * b;
      const double ya = std::pow(pur / (2 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);
      Reference r;
      r.ultimate = pur;
      r.p = [=](double y) {
        return y <= ya ? kir * y : std::min(pur, 0.5 * pur * std::pow(y / yrm, 0.25));
      };
      compare(c, f, b, x, "pur", face.pur, r, face.points, {0, 9, 16});
    }
  c.figures.push_back(f);
  return c;
}

// A wall of 20 increments of 12 in, excavation at 120 in, WA 96 and WP 24
// (no group reduction), one layer of `soil` below the surface, generated
// p-y curves; `kep` 2 generates the earth pressure too (English units).
std::string generated_curves_wall(const std::string& title, int kep, const std::string& soil) {
  return title + "\n1 0\t1\t0\t" + std::to_string(kep) +
         "\t2 0 1 0 0\n20 12\t10\t1e-05\t120\t96\n0\t20\t1\t2e10\n1\n1\t0\t0\t500\t0\t0\n0\n"
         "120\t96\t24\t10000\t10000\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n" +
         soil + "0\n";
}

Case generated_curves_in_the_solver() {
  Case c;
  c.id = "P8";
  c.title = "Generated curves as the solver uses them";
  c.problem =
      "Whole analyses (English units): a wall of 20 increments of 12 in, excavation at 120 in, "
      "WA = 96 in and WP = b = 24 in, one soil layer from the surface to 600 in with generated "
      "p-y curves. (a) Soft clay c = 5 psi, γ = 0.06 pci, ε50 = 0.01, no generated earth "
      "pressure. (b) Sand φ = 32°, γ = 0.068 pci, k = 90 pci, with generated earth pressure. "
      "Compared is the first curve (0.1 in below the excavation level) as the solver holds it: "
      "33 points, the backfill face mirrored to negative deflections, then the excavation face; "
      "p is given with the sign of the deflection it resists.";
  c.reference =
      "(a) Matlock (1970) on the excavation face at x = 0.1 in and on the backfill face at "
      "x = 120.1 in (its depth below the backfill surface); no offset without generated "
      "pressure. (b) The active-pressure offset Pa0 = σ'vH Ka b on the backfill face at y = 0, "
      "with σ'vH = γ H the effective overburden at the excavation level.";
  const std::string clay_data = generated_curves_wall(
      "Soft clay", 0, "1 600 \n0.06 5.0  0.0 0.01  0.0 0.0  \n0.06 5.0  0.0 0.01  0.0 0.0  \n");
  const std::string sand_data = generated_curves_wall(
      "Sand", 2, "4 600 \n0.068 0.0  32 0.0  90 0.0  \n0.068 0.0  32 0.0  90 0.0  \n");
  c.data_files.push_back({"p8-soft-clay-generated.kv5d", clay_data});
  c.data_files.push_back({"p8-sand-generated.kv5d", sand_data});
  const engine::Analysis clay = engine::analyse(clay_data);
  const engine::Analysis sand = engine::analyse(sand_data);
  const double nan = std::nan("");
  auto first_curve = [](const engine::Analysis& a) -> const engine::CurveResult* {
    if (!a.ok() || a.problems.empty() || a.problems[0].py_curves.empty()) return nullptr;
    const engine::CurveResult& curve = a.problems[0].py_curves[0];
    return curve.y.size() == 33 ? &curve : nullptr;
  };
  const double cu = 5, gamma = 0.06, b = 24, y50 = 2.5 * 0.01 * b;
  auto matlock = [&](double x, double y) {
    const double pu = cu * b * std::min(3.0 + gamma * x / cu + 0.5 * x / b, 9.0);
    return std::min(0.5 * pu * std::cbrt(y / y50), pu);
  };
  const engine::CurveResult* cc = first_curve(clay);
  // Points 1..17: the backfill face from its last point to its first; 18..33
  // the excavation face from its second point on.
  for (int k : {0, 6, 12}) {
    const double y = cc ? -cc->y[static_cast<std::size_t>(k)] : nan;
    c.rows.push_back({"soft clay, backfill face: p at y = " + num(-y, 4) + " in (lb/in)",
                      -matlock(120.1, y), cc ? cc->p[static_cast<std::size_t>(k)] : nan, 0.5});
  }
  for (int k : {20, 26, 32}) {
    const double y = cc ? cc->y[static_cast<std::size_t>(k)] : nan;
    c.rows.push_back({"soft clay, excavation face: p at y = " + num(y, 4) + " in (lb/in)",
                      matlock(0.1, y), cc ? cc->p[static_cast<std::size_t>(k)] : nan, 0.5});
  }
  const engine::CurveResult* sc = first_curve(sand);
  const double phi = 32.0 * kPi / 180.0;
  const double ka = std::pow(std::tan(kPi / 4.0 - phi / 2.0), 2);
  c.rows.push_back({"sand, offset on the backfill face at y = 0 (lb/in)", -0.068 * 120.0 * ka * b,
                    sc ? sc->p[16] : nan, 0.5});
  c.remark =
      "The curves reach the solver rounded as the curve file writes them (three significant "
      "digits), hence the tolerance of 0.5 %.";
  return c;
}

}  // namespace

Chapter py_criteria_chapter() {
  Chapter ch;
  ch.title = "p-y criteria";
  ch.introduction =
      "Each criterion of the p-y generator evaluated for one face of a curve, before the "
      "multipliers and the active-pressure offset, against the published criterion worked "
      "out here. The engine chooses the 17 deflections of a curve; the published curve is "
      "evaluated at the same deflections. x is the depth below the face's surface.";
  ch.cases = {
      soft_clay(), stiff_clay_free_water(), stiff_clay_dry(), sand(),
      silt(),      strong_rock(),           weak_rock(),      generated_curves_in_the_solver()};
  return ch;
}

}  // namespace korvex::verification
