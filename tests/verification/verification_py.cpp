// p-y criteria: the engine's criterion kernels against the published curves,
// worked out here from their papers' formulas, at several depths and widths
// (SI units: kN, m).
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "korvex/engine/unit_labels.h"
#include "korvex/soil/py_clay_criteria.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/py_generation.h"
#include "korvex/soil/py_rock_criteria.h"
#include "korvex/soil/py_sand_silt_criteria.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWidths[] = {0.6, 1.2};
constexpr double kDepths[] = {1.0, 5.0};

// Labels every comparison row with its width and depth, so that the four width and depth
// combinations each case runs can be told apart in the output.
std::string where(double b, double x) {
  return "b = " + num(b, 4) + " m, x = " + num(x, 4) + " m";
}

// A published curve at one depth and width.
struct Reference {
  // The published ultimate resistance. compare sets it against the engine's value in a row of its
  // own, with the same 0.1 tolerance as the point rows.
  double ultimate = 0.0;            // the curve's largest resistance
  // The published curve p(y) in the case's units. It is evaluated at each At deflection and at 301
  // evenly spaced deflections from 0 for the figure, so it must give a finite value at y = 0.
  std::function<double(double)> p;  // p(y)
};

// A deflection where the published curve is read: its name in the curve's
// own terms (e.g. "y50") and its value.
struct At {
  // Used only in the row label; an empty name (as in P8) leaves the label with the bare value.
  const char* name;
  // The deflection in the case's length unit. compare prints it multiplied by 1000 as mm, and P8
  // prints it unchanged in inches.
  double y;
};

// Compares the ultimate resistance, and the curve at the deflections `at`
// that the published curve defines: the engine's 17 points are read there
// as the solver reads them, linearly between points; the Sampling column is
// the published curve read the same way through the engine's deflections.
// Adds both curves to the figure for the first width.
void compare(Case& c, Figure& f, double b, double x, const char* ultimate_name,
             double engine_ultimate, const Reference& ref, const soil::FacePoints& pts,
             std::initializer_list<At> at) {
  const std::string tag = where(b, x);
  c.rows.push_back({tag + ": " + ultimate_name + " (kN/m)", ref.ultimate, engine_ultimate, 0.1});
  // The engine's face points are copied into vectors, the form in which at_reference_point
  // receives the deflections and resistances it interpolates between.
  const std::vector<double> ys(pts.y.begin(), pts.y.end()), ps(pts.p.begin(), pts.p.end());
  for (const At& a : at)
    c.rows.push_back(
        at_reference_point(tag + ": p at y = " + a.name + " = " + num(a.y * 1000, 4) + " mm (kN/m)",
                           a.y, ys, ps, ref.p, ref.p, 0.1));
  // Only the first width, 0.6 m, is drawn, as curve_figure's caption states. The exact comparison
  // holds because b is taken from the same array.
  if (b != kWidths[0]) return;
  Series e, g;
  e.name = "published, x = " + num(x, 4) + " m";
  g.name = "engine, x = " + num(x, 4) + " m";
  g.markers = true;
  // The published curve is drawn up to the engine's last point, so both series span the same
  // deflection range.
  const double ymax = pts.y[soil::kFacePoints - 1];
  // Draws 301 samples with y = 0 at k = 0. For example, cbrt(0) and pow(0, 0.25) both give 0
  // there.
  for (int k = 0; k <= 300; ++k) {
    const double y = ymax * k / 300.0;
    e.x.push_back(y * 1000);
    e.y.push_back(ref.p(y));
  }
  // The engine's points are drawn as markers, so the straight lines between them can be seen
  // against the smooth published curve.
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
  c.basis = Basis::kTranscription;
  c.title = "Soft clay (soil type 1)";
  c.problem = "c = 25 kPa, γ' = 8 kN/m³, ε50 = 0.02; widths 0.6 and 1.2 m; depths 1 and 5 m.";
  c.reference =
      "Matlock (1970), static loading: Np = 3 + γ' x / c + J x / b with J = 0.5, at most 9; "
      "pu = Np c b; y50 = 2.5 ε50 b; p = 0.5 pu (y / y50)^⅓ up to y = 8 y50, pu beyond.";
  Figure f = curve_figure("p1-soft-clay", "P1 soft clay");
  const double cu = 25, gamma = 8, e50 = 0.02;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::soft_clay_face({cu, 0, gamma, e50, b}, x);
      Reference r;
      // Np is capped at 9. At b = 0.6 and x = 1: 3 + 8·1/25 + 0.5·1/0.6 = 4.153, so pu =
      // 4.153·25·0.6 = 62.3 kN/m. At b = 0.6 and x = 5, Np = 8.77, still under the cap, and pu =
      // 131.5.
      r.ultimate = std::min(9.0, 3 + gamma * x / cu + 0.5 * x / b) * cu * b;
      // For example, y50 = 2.5·0.02·0.6 = 0.03 m for the narrower width.
      const double pu = r.ultimate, y50 = 2.5 * e50 * b;
      // At y = 8 y50, cbrt(8) = 2, so 0.5 pu·2 = pu. The two branches meet, and the >= test
      // returns pu from there on.
      r.p = [pu, y50](double y) { return y >= 8 * y50 ? pu : 0.5 * pu * std::cbrt(y / y50); };
      // The three points show the curve at half its ultimate (y50), partway up (3 y50) and at the
      // start of the plateau (8 y50).
      compare(c, f, b, x, "pu", face.pu, r, face.points,
              {{"y50", y50}, {"3 y50", 3 * y50}, {"8 y50", 8 * y50}});
    }
  c.figures.push_back(f);
  return c;
}

// A value read from a published figure given as points (xs ascending):
// linear between them, the last segment continued.
template <std::size_t N>
double read_figure(const double (&xs)[N], const double (&values)[N], double r) {
  // The loop stops with [xs[i−1], xs[i]] as the segment that holds r. Past the last corner i stays
  // at N−1, so the last segment is continued; below xs[0] the first is. N must be at least 2, and
  // xs must be strictly ascending.
  std::size_t i = 1;
  while (i + 1 < N && r >= xs[i]) ++i;
  // For example, as_factor(1/0.6 = 1.667) stops at i = 2: 0.46 + 0.09·0.667 = 0.52.
  return values[i - 1] + (values[i] - values[i - 1]) * (r - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

// As of the stiff-clay curve at x/b.
double as_factor(double r) {
  // The last segment is flat, so every x/b beyond 4 reads 0.60, including 5/0.6 = 8.33.
  const double xs[] = {0, 1, 2, 3, 4, 5}, as[] = {0.223, 0.46, 0.55, 0.59, 0.60, 0.60};
  return read_figure(xs, as, r);
}

Case stiff_clay_free_water() {
  Case c;
  c.id = "P2";
  c.basis = Basis::kTranscription;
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
      const auto face = soil::stiff_clay_free_water_face({cu, cu, gamma, e50, b}, x, x, k);
      Reference r;
      // At b = 0.6 and x = 1: 120 + 6 + 283 = 409 against 660, so pc = 409. At x = 5: 120 + 30 +
      // 1415 = 1565 against 660, so pc = 660.
      const double pc = std::min(2 * cu * b + gamma * b * x + 2.83 * cu * x, 11 * cu * b);
      // ks is the slope of the initial line k x. At x = 1 it is 135 000 kN/m², so near y = 0 the
      // curve can rise no faster than that.
      const double as = as_factor(x / b), y50 = e50 * b, ks = k * x;
      r.ultimate = pc;
      r.p = [=](double y) {
        double p;
        // The value the third branch starts from at 6 As y50. The residual takes 0.75 As pc off
        // this same value.
        const double top = 0.5 * pc * std::sqrt(6 * as) - 0.411 * pc;
        // Each branch includes its upper end, so a point exactly at a boundary is read on the
        // earlier branch.
        if (y <= as * y50)
          p = 0.5 * pc * std::sqrt(y / y50);
        else if (y <= 6 * as * y50)
          p = 0.5 * pc * std::sqrt(y / y50) -
              0.055 * pc * std::pow((y - as * y50) / (as * y50), 1.25);
        else if (y <= 18 * as * y50)
          p = top - 0.0625 / y50 * pc * (y - 6 * as * y50);
        else
          p = top - 0.75 * pc * as;
        // Every branch is capped by the initial line. At small y, 0.5 pc (y/y50)^½ is steeper than
        // any straight line, so the cap governs first.
        return std::min(p, ks * y);
      };
      compare(c, f, b, x, "pc", face.pc, r, face.points,
              {{"As y50", as * y50}, {"3 As y50", 3 * as * y50}, {"18 As y50", 18 * as * y50}});
    }
  c.figures.push_back(f);
  c.remark =
      "At y = 6 As y50 the published curve steps by 0.00024 pc: 0.055 × 5^1.25 = 0.41124 "
      "against the rounded 0.411 of the next branch. The engine's point there, computed as "
      "twelve steps of 0.5 As y50, falls on the next branch.";
  return c;
}

Case stiff_clay_dry() {
  Case c;
  c.id = "P3";
  c.basis = Basis::kTranscription;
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
      const auto face = soil::stiff_clay_dry_face({cu, cu, gamma, e50, b}, x);
      Reference r;
      // At b = 0.6 and x = 1: (3 + 0.19 + 0.833)·60 = 241.4 kN/m, below the cap 9·100·0.6 = 540.
      const double pu = std::min((3 + gamma * x / cu + 0.5 * x / b) * cu * b, 9 * cu * b);
      const double y50 = 2.5 * e50 * b;
      r.ultimate = pu;
      // At 16 y50, 16^¼ = 2, so 0.5 pu·2 = pu. The curve reaches the plateau without a step.
      r.p = [pu, y50](double y) { return y >= 16 * y50 ? pu : 0.5 * pu * std::pow(y / y50, 0.25); };
      compare(c, f, b, x, "pu", face.pu, r, face.points,
              {{"y50", y50}, {"4 y50", 4 * y50}, {"16 y50", 16 * y50}});
    }
  c.figures.push_back(f);
  return c;
}

// The wedge and flow-around resistances of Reese, Cox and Koop (1974).
struct SandResistance {
  // wedge and flow are per unit length in the units of gamma·x·b. ka and kp are the active and
  // passive coefficients from the same φ.
  double wedge, flow, ka, kp;
};
SandResistance sand_resistance(double phi_deg, double gamma, double b, double x) {
  // phi arrives in degrees and is converted here. In the criterion's notation, a is α and be is β.
  const double phi = phi_deg * kPi / 180, a = phi / 2, be = kPi / 4 + phi / 2, k0 = 0.4;
  const double ka = std::pow(std::tan(kPi / 4 - phi / 2), 2);
  // The bracket has terms in b and in x, so the wedge resistance grows faster than linearly in x,
  // while the flow-around resistance below is linear in x.
  const double wedge =
      gamma * x *
      (k0 * x * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
       std::tan(be) / std::tan(be - phi) * (b + x * std::tan(be) * std::tan(a)) +
       k0 * x * std::tan(be) * (std::tan(phi) * std::sin(be) - std::tan(a)) - ka * b);
  // The two terms differ only in factors of β, so flow is proportional to γ' b x at every depth.
  const double flow = ka * b * gamma * x * (std::pow(std::tan(be), 8) - 1) +
                      k0 * b * gamma * x * std::tan(phi) * std::pow(std::tan(be), 4);
  // kp = tan²(45° + φ/2), the passive counterpart of ka.
  return {wedge, flow, ka, std::pow(std::tan(kPi / 4 + phi / 2), 2)};
}

// A and B of the static sand curve from the published figure at x/b.
void sand_ab(double r, double& A, double& B) {
  // Both tables share these corners and level off from x/b = 5, so any greater depth reads A =
  // 0.88 and B = 0.50.
  const double xs[] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
  const double as[] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
  const double bs[] = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50};
  A = read_figure(xs, as, r);
  B = read_figure(xs, bs, r);
}

// The curve of the sand frame: initial line, parabola, straight segment.
std::function<double(double)> sand_frame(double pu, double pm, double b, double ks) {
  // At b = 0.6, ym = 0.01 m and yu = 0.0225 m.
  const double ym = b / 60, yu = 3 * b / 80;
  // n is chosen so that the parabola's slope at ym, pm/(n ym), equals the segment's slope m. The
  // curve therefore turns smoothly into the straight segment.
  const double m = (pu - pm) / (yu - ym), n = pm / (m * ym);
  // C places the parabola through (ym, pm).
  const double C = pm / std::pow(ym, 1 / n);
  return [=](double y) {
    // Parabola below ym, the straight segment to yu, and pu beyond. The min with ks y then puts
    // the initial line wherever it lies lower.
    double p = y < ym ? C * std::pow(y, 1 / n) : (y < yu ? pm + m * (y - ym) : pu);
    return std::min(p, ks * y);
  };
}

Case sand() {
  Case c;
  c.id = "P4";
  c.basis = Basis::kTranscription;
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
      // The engine's input takes φ in radians, while sand_resistance below takes degrees.
      const auto face = soil::sand_face({phi * kPi / 180, 0, gamma, b, k}, x, x);
      const SandResistance s = sand_resistance(phi, gamma, b, x);
      double A, B;
      sand_ab(x / b, A, B);
      const double ps = std::min(s.wedge, s.flow);
      Reference r;
      r.ultimate = A * ps;
      // ks = k x: 25 000 kN/m² at x = 1 m.
      r.p = sand_frame(A * ps, B * ps, b, k * x);
      compare(c, f, b, x, "pu", face.pu, r, face.points,
              {{"ym/2", b / 120}, {"ym", b / 60}, {"yu", 3 * b / 80}});
    }
  c.figures.push_back(f);
  c.remark = "The engine takes π as 3.1416 in this criterion; the references use full precision.";
  return c;
}

Case silt() {
  Case c;
  c.id = "P5";
  c.basis = Basis::kTranscription;
  c.title = "Silt, a c-φ soil (soil type 5)";
  c.problem =
      "φ = 30°, c = 10 kPa, γ' = 9 kN/m³, k = 20 000 kN/m³; widths 0.6 and 1.2 m; depths 1 and "
      "5 m.";
  c.reference =
      "The sand frame of Reese, Cox and Koop (1974) with a cohesion term: Puφ = min(pst, psd) "
      "as for sand; Puc = Np c b with Np = 3 + γ' x / c + 0.5 x / b, at most 9, as in Matlock "
      "(1970); pu = A Puφ + Puc at yu = 3b/80 (the cohesion held to the ultimate, the "
      "program's rule), pm = 1.5 Puφ + Puc at ym = b/60; a parabola through pm, a straight "
      "segment to pu, never above the initial line k x y; A at x/b.";
  Figure f = curve_figure("p5-silt", "P5 silt");
  const double phi = 30, cu = 10, gamma = 9, k = 20000;
  for (double b : kWidths)
    for (double x : kDepths) {
      const auto face = soil::silt_face({phi * kPi / 180, cu, gamma, b, k}, x);
      const SandResistance s = sand_resistance(phi, gamma, b, x);
      double A, B;
      sand_ab(x / b, A, B);
      const double puphi = std::min(s.wedge, s.flow);
      // Matlock's Np with J = 0.5 and the cap of 9. At b = 0.6 and x = 1: (3 + 0.9 + 0.833)·10·0.6
      // = 28.4 kN/m.
      const double puc = std::min(9.0, 3 + gamma * x / cu + 0.5 * x / b) * cu * b;
      Reference r;
      r.ultimate = A * puphi + puc;
      // 1.5 stands where sand uses B from the table.
      const double pm = 1.5 * puphi + puc;
      const std::string tag = where(b, x);
      // The cohesion term and pm are compared directly, because the curve's shape below yu is not
      // rebuilt here.
      c.rows.push_back({tag + ": Puc (kN/m)", puc, face.pu_cohesion, 0.1});
      c.rows.push_back({tag + ": pm (kN/m)", pm, face.pm, 0.1});
      // Past yu every shape of the curve stands at pu (or on the initial line).
      const double pu = r.ultimate, ks = k * x;
      // This reference is flat pu capped by the initial line. It holds only past yu, which is why
      // it is read at a single deflection beyond yu.
      r.p = [pu, ks](double y) { return std::min(pu, ks * y); };
      // 1.2 yu = 1.2·3·0.6/80 = 0.027 m for the narrower width.
      compare(c, f, b, x, "pu", face.pu, r, face.points, {{"1.2 yu", 1.2 * 3 * b / 80}});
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
  c.basis = Basis::kTranscription;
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
        // The initial slope 2000 su reaches 0.8 su b at y = 0.0004 b.
        if (y < 0.0004 * b) return 2000 * su * y;
        // The second line adds 100 su·0.002 b = 0.2 su b, reaching su b at 0.0024 b. The factor (1
        // − 1e-9) lets a point computed as 0.0024 b fall on the residual despite rounding.
        if (y < 0.0024 * b * (1 - 1e-9)) return 0.8 * su * b + 100 * su * (y - 0.0004 * b);
        // The residual is much smaller than pu. At b = 0.6 and x = 1 it is 0.5·14·0.6·1 = 4.2 kN/m
        // against su b = 6000 kN/m.
        return 0.5 * gamma * b * x;
      };
      compare(c, f, b, x, "pu", face.pu, r, face.points,
              {{"0.0004 b", 0.0004 * b}, {"0.0014 b", 0.0014 * b}, {"0.0025 b", 0.0025 * b}});
    }
  c.figures.push_back(f);
  return c;
}

Case weak_rock() {
  Case c;
  c.id = "P7";
  c.basis = Basis::kTranscription;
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
      // With RQD = 50, αr = 1 − 0.333 = 0.667.
      const double alpha = 1 - 2.0 / 3.0 * rqd / 100;
      // With 3b = 1.8 m for the narrower width, x = 1 is shallow and x = 5 is deep.
      const bool shallow = x <= 3 * b;
      // At b = 0.6 and x = 1: 0.667·5000·0.6·(1 + 2.333) = 6667 kN/m. At xr = 3b both forms give
      // 5.2 αr qur b, so pur is continuous.
      const double pur = shallow ? alpha * qur * b * (1 + 1.4 * x / b) : 5.2 * alpha * qur * b;
      // At b = 0.6 and x = 1: (100 + 400/1.8)·500 000 = 1.61e8 kN/m². At xr = 3b the factor is 500
      // on both sides.
      const double kir = (shallow ? 100 + 400 * x / (3 * b) : 500) * eir;
      // For example, yrm = 0.0005·0.6 = 0.0003 m.
      const double yrm = krm * b;
      // yA is where Kir y equals (pur/2)(y/yrm)^¼. Solving gives y^¾ = pur/(2 yrm^¼ Kir), hence
      // the power 4/3.
      const double ya = std::pow(pur / (2 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);
      Reference r;
      r.ultimate = pur;
      r.p = [=](double y) {
        // The fourth-root branch reaches pur at (y/yrm)^¼ = 2, that is at 16 yrm, so 8 yrm is
        // still below the cap.
        return y <= ya ? kir * y : std::min(pur, 0.5 * pur * std::pow(y / yrm, 0.25));
      };
      compare(c, f, b, x, "pur", face.pur, r, face.points,
              {{"yA", ya}, {"yrm", yrm}, {"8 yrm", 8 * yrm}});
    }
  c.figures.push_back(f);
  return c;
}

// A wall of 20 increments of 12 in, excavation at 120 in, WA 96 and WP 24
// (no group reduction), one layer of `soil` below the surface, generated
// p-y curves; `kep` 2 generates the earth pressure too (English units).
std::string generated_curves_wall(const std::string& title, int kep, const std::string& soil) {
  // kep is written into the header line, and the soil block is followed by a closing "0".
  return title + "\n1 0\t1\t0\t" + std::to_string(kep) +
         "\t2 0 1 0 0\n20 12\t10\t1e-05\t120\t96\n0\t20\t1\t2e10\n1\n1\t0\t0\t500\t0\t0\n0\n"
         "120\t96\t24\t10000\t10000\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n" +
         soil + "0\n";
}

Case generated_curves_in_the_solver() {
  Case c;
  c.id = "P8";
  c.basis = Basis::kTranscription;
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
  // Each data set is run through the whole engine, so the rows check the curve as the solver
  // receives it, not as the generator returns it.
  const engine::Analysis clay = engine::analyse(clay_data);
  const engine::Analysis sand = engine::analyse(sand_data);
  auto first_curve = [](const engine::Analysis& a) -> const engine::CurveResult* {
    // Any failed or unexpected result gives nullptr. curve_rows then hands empty vectors on, and
    // the rows are still added.
    if (!a.ok() || a.problems.empty() || a.problems[0].py_curves.empty()) return nullptr;
    const engine::CurveResult& curve = a.problems[0].py_curves[0];
    return curve.y.size() == 33 ? &curve : nullptr;
  };
  // y50 = 2.5·0.01·24 = 0.6 in.
  const double cu = 5, gamma = 0.06, b = 24, y50 = 2.5 * 0.01 * b;
  auto matlock = [=](double x, double y) {
    // At x = 0.1 in, Np = 3.003 and pu = 360.4 lb/in. At x = 120.1 in, Np = 3 + 1.441 + 2.502 =
    // 6.944 and pu = 833.3 lb/in.
    const double pu = cu * b * std::min(3.0 + gamma * x / cu + 0.5 * x / b, 9.0);
    // The min with pu replaces the test at 8 y50 because cbrt(8) = 2.
    return std::min(0.5 * pu * std::cbrt(y / y50), pu);
  };
  // The 33 points as the solver holds them, and the published curve as the
  // program holds it: at the program's (rounded) deflections, rounded to
  // the nine digits of the curve file.
  auto curve_rows = [&](const engine::Analysis& a, const std::string& what,
                        const std::function<double(double)>& reference,
                        std::initializer_list<At> at) {
    const engine::CurveResult* curve = first_curve(a);
    const std::vector<double> ys = curve ? curve->y : std::vector<double>{};
    const std::vector<double> ps = curve ? curve->p : std::vector<double>{};
    for (const At& where : at)
      c.rows.push_back(at_reference_point(
          what + ": p at y = " + (*where.name ? std::string(where.name) + " = " : std::string()) +
              num(where.y, 4) + " in (lb/in)",
          where.y, ys, ps, reference, [&](double y) { return as_curve_file(reference(y)); }, 0.1));
  };
  // Signed like the deflection: the backfill face at negative deflections.
  auto clay_curve = [&](double y) { return y >= 0 ? matlock(0.1, y) : -matlock(120.1, -y); };
  // −8 y50 = −4.8 in lies on the backfill face's plateau.
  curve_rows(clay, "soft clay, backfill face", clay_curve, {{"-8 y50", -8 * y50}, {"-y50", -y50}});
  curve_rows(clay, "soft clay, excavation face", clay_curve,
             {{"y50", y50}, {"3 y50", 3 * y50}, {"8 y50", 8 * y50}});
  const double phi = 32.0 * kPi / 180.0;
  const double ka = std::pow(std::tan(kPi / 4.0 - phi / 2.0), 2);
  // For φ = 32°, Ka = tan²29° = 0.307, so the offset is −0.068·120·0.307·24 = −60.2 lb/in. It is
  // negative because it acts on the backfill face.
  const double offset = -0.068 * 120.0 * ka * b;
  // The reference is constant and is read only at y = 0, where the offset alone makes up the
  // curve.
  curve_rows(sand, "sand, offset on the backfill face", [offset](double) { return offset; },
             {{"", 0.0}});
  c.remark =
      "The curves reach the solver as the curve file writes them, nine significant digits "
      "(E16.9): below 1E-8 on every point (with three digits, E10.3, it was up to 0.5 %). The "
      "Sampling column holds that rounding, with the straight lines the solver draws between "
      "the points.";
  return c;
}

// The ultimate resistance of the static sand criterion at depth z: A at z/b
// times the smaller of the wedge and flow-around resistances.
double sand_ultimate(double phi, double gamma, double b, double z) {
  const SandResistance s = sand_resistance(phi, gamma, b, z);
  double A, B;
  sand_ab(z / b, A, B);
  return A * std::min(s.wedge, s.flow);
}

// The depth below `limit` where the wedge and flow-around resistances meet
// (bisection).
double wedge_meets_flow(double phi, double gamma, double b, double limit) {
  // lo starts just above 0 because both resistances vanish at zero depth. Each halving keeps lo
  // where the wedge is smaller, so the result assumes the wedge is smaller above the crossing and
  // larger at limit.
  double lo = 1e-9, hi = limit;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    const SandResistance s = sand_resistance(phi, gamma, b, mid);
    (s.wedge < s.flow ? lo : hi) = mid;
  }
  // After 200 halvings, lo and hi agree to the precision of a double.
  return lo;
}

// The integral of the sand's ultimate resistance from 0 to x: Simpson's rule
// in every piece between the corners of the A table and the depth where the
// wedge and flow-around resistances meet, 64 intervals each.
double sand_resistance_integral(double phi, double gamma, double b, double x) {
  std::vector<double> breaks;
  // These are the corners of the A table in metres. read_figure's slope changes there, so no
  // Simpson piece spans a kink.
  for (double r : {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0}) breaks.push_back(r * b);
  // The min of wedge and flow has a kink where they meet, so that depth is a break too.
  breaks.push_back(wedge_meets_flow(phi, gamma, b, 100 * b));
  breaks.push_back(x);
  std::sort(breaks.begin(), breaks.end());
  double sum = 0, from = 0;
  for (double to : breaks) {
    // Breaks past x are clipped to x. The piece ending at x then closes the integral, and the
    // later clipped breaks give to <= from and are skipped, as are duplicates.
    if (to > x) to = x;
    if (to <= from) continue;
    const int n = 64;
    const double h = (to - from) / n;
    for (int k = 0; k <= n; ++k) {
      // Simpson weights 1, 4, 2, …, 4, 1. This needs the even count n = 64.
      const double w = k == 0 || k == n ? 1 : (k % 2 == 1 ? 4 : 2);
      sum += w * h / 3 * sand_ultimate(phi, gamma, b, from + k * h);
    }
    from = to;
  }
  return sum;
}

// The depth at which the integral of the sand's ultimate resistance reaches
// `total` (bisection).
double sand_depth_for(double phi, double gamma, double b, double total) {
  // Each halving runs a full integral. If total exceeds the integral to 100 b, the result stays
  // near 100 b.
  double lo = 0, hi = 100 * b;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (sand_resistance_integral(phi, gamma, b, mid) < total ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

Case layered_sand() {
  Case c;
  c.id = "P9";
  c.title = "Layered sand: the equivalent depth of a lower layer";
  c.basis = Basis::kClosedForm;
  c.basis_note =
      "The sand criterion is retyped as in P4; what is independent is the equivalent depth, "
      "integrated and inverted here without the program's sums.";
  // Depths in this case are in metres below the excavation level. t1 is the upper sand's thickness
  // below that level.
  const double H = 2, b = 0.3, wa = 1.2, t1 = 2.4, phi1 = 36, phi2 = 30, gamma = 18, k = 60000;
  c.problem =
      "A row of piles b = WP = 0.3 m wide at WA = 1.2 m (WA/WP = 4, no group reduction), "
      "excavation at H = 2 m, dry. Sand with φ = 36° from the surface to 2.4 m below the "
      "excavation level over sand with φ = 30° down to 12 m below it; both γ = 18 kN/m³, "
      "k = 60 000 kN/m³; wall 12 m long below the excavation level, increments of 0.1 m, no "
      "generated earth pressure (no active-pressure offset). The p-y generator is run on this "
      "stage and the excavation face of the lower layer's curves at x = 2.41 m (its first "
      "curve) and 7.2 m (its middle curve) below the excavation level is compared.";
  c.reference =
      "Georgiadis (1983): the lower layer's curves are those of its own soil at an equivalent "
      "depth x − t₁ + x_eq, where x_eq is the depth at which the lower soil, continued up to the "
      "surface, builds up the ultimate resistance the upper layer builds up over its thickness "
      "t₁: ∫₀^x_eq pu₂(z) dz = ∫₀^t₁ pu₁(z) dz, with pu = A(z/b) min(pst, psd) of Reese, Cox "
      "and Koop (1974) (P4). Both integrals by Simpson's rule (64 intervals between the corners "
      "of the A table and the depth where the two resistances meet), x_eq by bisection. The "
      "factor A of a lower layer is read at the depth below the excavation level, as the "
      "program does (x/b ≥ 5 here, so A = 0.88 at either depth; the technical manual lists "
      "that reading among the departures). The program sums the upper layer's resistance "
      "over its curve depths (trapezoids, the last curve's resistance carried to the layer's "
      "bottom), inverts the lower layer's integral in 100 steps: the Sampling column is the "
      "reference worked out that way. Compared are the generator's values before the curve "
      "file rounds them to nine digits (P8 shows that rounding).";
  soil::StageInput in;
  in.unit_system = 2;
  in.earth_pressure_code = 0;
  in.py_curve_code = 2;
  in.free_height = H;
  in.active_width = wa;
  in.py_width = b;
  // The water levels are set deeper than the 14 m of soil, so no layer lies under water.
  in.water_depth_backfill = 100;
  in.water_depth_excavation = 100;
  // 140 increments of 0.1 m span the 14 m wall.
  in.node_count = 140;
  in.increment_length = 0.1;
  in.wall_length = 14;
  double bottom = 0;
  // The upper layer reaches from the surface (H above the excavation level) to t1 below it. The
  // lower layer's 9.6 m brings the profile's bottom to 14 m.
  for (const auto& [thickness, phi] : {std::pair{H + t1, phi1}, std::pair{9.6, phi2}}) {
    soil::SoilLayer l;
    l.type = 4;
    l.thickness = thickness;
    bottom += thickness;
    l.bottom_depth = bottom;
    l.top = {gamma, 0, phi, 0, k, 0};
    // The bottom values copy the top ones, so each layer's properties are uniform.
    l.bottom = l.top;
    in.layers.push_back(l);
  }
  std::vector<soil::GeneratedCurve> curves;
  {
    std::ostringstream report, monitor, console, file;
    try {
      // Any exception leaves curves empty, and the engine column then carries NaN.
      soil::generate_py_curves(in, 0.0, engine::UnitLabels::for_code(2), {report, monitor, console},
                               file, &curves);
    } catch (...) {
      curves.clear();
    }
  }
  // Independent: the integrals as they are.
  const double upper = sand_resistance_integral(phi1, gamma, b, t1);
  const double xeq = sand_depth_for(phi2, gamma, b, upper);
  // As the program samples them: trapezoids over its curve depths in the
  // upper layer, the last carried to the layer's bottom.
  std::vector<double> xs;
  for (const soil::GeneratedCurve& g : curves)
    if (g.x < t1) xs.push_back(g.x);
  double summed = 0;
  for (std::size_t i = 1; i < xs.size(); ++i)
    summed += (xs[i] - xs[i - 1]) *
              (sand_ultimate(phi1, gamma, b, xs[i]) + sand_ultimate(phi1, gamma, b, xs[i - 1])) / 2;
  // The last curve's resistance is carried at a constant value to the layer's bottom at t1.
  if (!xs.empty()) summed += (t1 - xs.back()) * sand_ultimate(phi1, gamma, b, xs.back());
  // ... and the lower soil's A times its wedge resistance summed in 100 steps
  // (each at the end of its step) up to the depth where the resistances meet,
  // interpolated inside the step that passes the sum; beyond it the
  // flow-around rate 0.88 γ b D x at the first curve's depth x.
  const double xcr = wedge_meets_flow(phi2, gamma, b, 100 * b);
  double xeq_sampled = std::nan("");
  {
    const double dz = xcr / 100;
    double sum = 0;
    // Each step adds A·wedge at its end depth. The loop stops at the first step whose sum passes
    // summed.
    for (int k2 = 1; k2 <= 100 && std::isnan(xeq_sampled); ++k2) {
      const double z = k2 * dz;
      double A, B;
      sand_ab(z / b, A, B);
      const double before = sum;
      sum += A * sand_resistance(phi2, gamma, b, z).wedge * dz;
      // Interpolates linearly within that step. For example, if the step adds 10 and overshoots by
      // 4, xeq_sampled = z − 0.4 dz.
      if (sum > summed) xeq_sampled = z - (sum - summed) * dz / (sum - before);
    }
    if (std::isnan(xeq_sampled)) {
      const double x = t1 + 0.01;
      const double flow_rate = 0.88 * sand_resistance(phi2, gamma, b, x).flow;
      // If the wedge sum never passes summed by xcr, the remainder is covered at a constant rate
      // evaluated at the first curve's depth.
      xeq_sampled = xcr + (summed - sum) / flow_rate;
    }
  }
  // 2.41 m is the lower layer's first curve and 7.2 m is its middle curve.
  for (double x : {t1 + 0.01, t1 + 0.5 * 9.6}) {
    const soil::GeneratedCurve* curve = nullptr;
    for (const soil::GeneratedCurve& g : curves)
      if (std::fabs(g.x - x) < 1e-6) curve = &g;
    double largest = std::nan("");
    if (curve != nullptr)
      largest = *std::max_element(curve->excavation.p.begin(), curve->excavation.p.end());
    auto lower = [&](double equivalent) {
      double A, B;
      // A is read at the depth below the excavation level, not at the equivalent depth. With x/b ≥
      // 5 it is 0.88 at both depths.
      sand_ab(x / b, A, B);
      const SandResistance s = sand_resistance(phi2, gamma, b, x - t1 + equivalent);
      return A * std::min(s.wedge, s.flow);
    };
    Comparison row{"pu at x = " + num(x, 4) + " m, equivalent depth x − t₁ + x_eq (kN/m)",
                   lower(xeq), largest, 0.1};
    // The Sampling value repeats the reference with the equivalent depth obtained from the
    // program-style sums.
    row.sampled = lower(xeq_sampled);
    c.rows.push_back(row);
  }
  std::ostringstream remark;
  // The classic locale keeps the decimal point independent of the environment, and precision 4
  // gives four significant digits.
  remark.imbue(std::locale::classic());
  remark.precision(4);
  const double plain = sand_ultimate(phi2, gamma, b, t1 + 0.01);
  // The first row is the x = 2.41 m curve. If there are no rows, NaN flows into the percentage.
  const double layered = c.rows.empty() ? std::nan("") : c.rows.front().reference;
  remark << "The upper layer builds up " << upper << " kN (by the program's sums " << summed
         << " kN); x_eq = " << xeq << " m (by the program's sums " << xeq_sampled
         << " m). Without the equivalent depth the first curve of the lower layer would reach "
         << plain << " kN/m, " << (1 - plain / layered) * 100 << " % less.";
  c.remark = remark.str();
  return c;
}

}  // namespace

Chapter py_criteria_chapter() {
  Chapter ch;
  ch.title = "p-y criteria";
  ch.introduction =
      "Each criterion of the p-y generator evaluated for one face of a curve, before the "
      "multipliers and the active-pressure offset, against the published criterion worked "
      "out here. The published curve is read at deflections it defines itself (y50, ym, yu, "
      "...); the engine's curve, 17 points joined by straight lines as the solver uses them, is "
      "read at the same deflection. The Sampling column is what those straight lines make of "
      "the published curve there: the part of the difference the 17 points explain, not an "
      "error of the formula. x is the depth below the face's surface. The criteria are retyped "
      "from their papers (transcription checks): they show that the program evaluates each "
      "criterion as published, not that the criterion suits the soil; P9 sets the equivalent "
      "depth of a layered profile against an independent integration.";
  // Cases appear in the chapter in this order, P1 to P9.
  ch.cases = {
      soft_clay(),   stiff_clay_free_water(), stiff_clay_dry(), sand(),
      silt(),        strong_rock(),           weak_rock(),      generated_curves_in_the_solver(),
      layered_sand()};
  return ch;
}

}  // namespace korvex::verification
