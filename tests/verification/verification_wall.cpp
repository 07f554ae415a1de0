// Multipliers and whole walls: the group and modification multipliers of
// generated curves, the statics of water below the cut, the anchored-wall
// envelope, staged construction and the curve-depth refinement.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>

#include "korvex/soil/py_multipliers.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

Case group_reduction() {
  Case c;
  c.id = "M1";
  c.basis = Basis::kTranscription;
  c.title = "Reduction for closely spaced wall elements";
  c.problem =
      "Free height 4 m; the p-multiplier of generated curves below and above the excavation "
      "level for width ratios WA/WP of 1.0 to 3.5, without p-y modification rows.";
  c.reference =
      "pm = 0.5292 (WA/WP)^0.5659 for 1.1 ≤ WA/WP < 3.1 below the excavation level, 1 "
      "otherwise; the y-multiplier is 1. (At WA/WP = 1.1 this gives 0.56. A continuous wall, "
      "WA/WP < 1.1, has springs of its own without this factor, and from 1.1 to 1.5 the factor "
      "applies to the pile criteria's share of the springs: chapter 7.)";
  for (double ratio : {1.0, 1.1, 1.5, 2.0, 3.0, 3.5}) {
    soil::StageInput in;
    // A free height of 4 m puts the cut at 4 m, so 6 m lies below it and 3 m above.
    in.free_height = 4;
    in.py_width = 1;
    in.active_width = ratio;
    const soil::PyMultipliers m(in);
    // The lower bound 1.1 is inclusive and the upper bound 3.1 exclusive. For example WA/WP = 2
    // gives 0.5292 · 2^0.5659 ≈ 0.783.
    const double want = ratio >= 1.1 && ratio < 3.1 ? 0.5292 * std::pow(ratio, 0.5659) : 1.0;
    // Tolerances are in percent, so 0.01 here means 0.01 %.
    c.rows.push_back({"WA/WP = " + num(ratio, 4) + ", pm at 6 m", want, m.p(6), 0.01});
    // The exact comparison is reliable because ratio is the literal 2.0 taken from the list.
    if (ratio == 2.0) {
      c.rows.push_back({"WA/WP = 2, pm at 3 m (above the cut)", 1.0, m.p(3), 0.01});
      c.rows.push_back({"WA/WP = 2, ym at 6 m", 1.0, m.y(6), 0.01});
    }
  }
  return c;
}

Case modification_table() {
  Case c;
  c.id = "M2";
  c.basis = Basis::kTranscription;
  c.title = "p-y modification factors by depth";
  c.problem =
      "A modification table of rows (depth, p-factor, y-factor): (2 m, 0.5, 0.8), (6 m, 1.0, "
      "1.0), (6 m, 0.7, 1.2), (10 m, 0.9, 1.0).";
  c.reference =
      "Linear interpolation between rows; 1 above the first row and below the last; at a depth "
      "given twice (a step) the deeper row's factors.";
  soil::StageInput in;
  in.free_height = 4;
  in.py_width = 1;
  in.active_width = 2;
  // The two rows at 6 m make a step in the table.
  in.py_mod = {{2, 0.5, 0.8}, {6, 1.0, 1.0}, {6, 0.7, 1.2}, {10, 0.9, 1.0}};
  const soil::PyMultipliers m(in);
  struct Row {
    double z, p, y;
  };
  for (const Row& r :
       {Row{1, 1, 1}, Row{4, 0.75, 0.9}, Row{6, 0.7, 1.2}, Row{8, 0.8, 1.1}, Row{12, 1, 1}}) {
    c.rows.push_back({"p-factor at " + num(r.z, 4) + " m", r.p, m.p(r.z), 0.01});
    c.rows.push_back({"y-factor at " + num(r.z, 4) + " m", r.y, m.y(r.z), 0.01});
  }
  return c;
}

// A wall fixed at its tip, without p-y curves, loaded by the generated
// pressure of a sand (earth-pressure coefficient 0.3) with water; SI.
std::string water_wall(double wte) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  s << "Water below the cut\n"
    << "2 1\t1\t0\t2\t0 0 1 0 0\n"
    << "40 0.2\t1000\t1e-9\t4\t1\n"
    << "3\t40\t0\t0\n0\t40\t1\t100000\n0\n0\n"
    << "4\t1\t0.6\t1.5\t" << wte << "\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n4 8\n"
    << "19 0 30 0 0 0.3\n19 0 30 0 0 0.3\n0\n";
  return s.str();
}

Case water_below_the_cut() {
  Case c;
  c.id = "W1";
  c.basis = Basis::kClosedForm;
  c.basis_note =
      "Statics: the change of shear equals the change of load above the station. The load "
      "itself follows the program's rule for water below the cut (the net water times WP).";
  c.title = "Statics of water below the cut";
  c.problem =
      "A wall 8 m long (40 increments of 0.2 m) fixed at its tip, no soil springs, loaded by the "
      "generated pressure of a sand (γ = 19 kN/m³, coefficient 0.3) with the excavation at 4 m, "
      "the backfill water table at 1.5 m, WA = 1 m and WP = 0.6 m. The excavation side's water "
      "table is raised from d = 1.6 m below the cut to the cut.";
  c.reference =
      "Raising the excavation water lowers the net water pressure below the cut by γw (z − H) "
      "down to H + d and by γw d below; the shear one station above the tip changes by that "
      "pressure times WP integrated from the cut: ΔV = γw WP (d²/2 + d (z − H − d)); nothing "
      "changes above the cut.";
  const double d = 1.6, H = 4, wp = 0.6, gw = 9.81;
  // wte = H + d puts the excavation-side water 1.6 m below the cut. The second analysis puts it at
  // the cut.
  const engine::ProblemResult lowered =
      analyse_last(water_wall(H + d), &c, "w1-water-excavation-lowered.kv5d");
  const engine::ProblemResult raised =
      analyse_last(water_wall(H), &c, "w1-water-excavation-at-the-cut.kv5d");
  const std::size_t n = 40;
  // Station 39, one above the tip at station 40, lies at 7.8 m.
  const double z = 0.2 * (n - 1);
  // With d = 1.6 and z − H − d = 2.2: 9.81 · 0.6 · (1.28 + 3.52) ≈ 28.25 kN.
  const double change = gw * wp * (0.5 * d * d + d * (z - H - d));
  c.rows.push_back({"change of shear one station above the tip (kN)", change,
                    std::fabs(at(raised.shear, n - 1) - at(lowered.shear, n - 1)), 1.0});
  double largest = 0;
  // Only stations above the cut, k = 0 to 19. The 1e-9 keeps rounding from admitting the station
  // at 4 m.
  for (std::size_t k = 0; k < n && 0.2 * static_cast<double>(k) < H - 1e-9; ++k)
    largest = std::max(largest, std::fabs(at(raised.shear, k) - at(lowered.shear, k)));
  // A reference of 0 has no percent difference, so both sides are floored at 1E-6. With tolerance
  // 0 the row passes only if no change exceeds 1E-6.
  c.rows.push_back({"largest change of shear above the cut (kN, reference 0 taken as 1E-6)", 1e-6,
                    std::max(1e-6, largest), 0.0});
  return c;
}

// Trapezoidal pressure over a 5 m cut in dry sand (SI, h = 0.2 m, 50
// increments, tip fixed) held by one spring record and one tieback.
std::string anchored_cut(double spring_depth, double tieback_depth) {
  // The spring's station is its depth over the 0.2 m increment, so 3.6 m gives station 18.
  const int station = static_cast<int>(std::lround(spring_depth / 0.2));
  return "Anchored cut\n2 1\t1\t0\t3\t0 0 1 0 1\n50 0.2\t10\t1e-9\t5\t1\n3\t50\t0\t0\n"
         "0\t50\t1\t1e5\n0\n1\n" +
         std::to_string(station) + "\t" + std::to_string(station) + "\t1\t50000\t0\n" +
         num(tieback_depth) +
         "\t0.001\t2e8\t6\t15\t2\t0\n"
         "5\t1\t1\t100\t100\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n"
         "4 10\n18 0 30 0 0 0\n18 0 30 0 0 0\n0\n";
}

Case anchored_envelope() {
  Case c;
  c.id = "W2";
  c.basis = Basis::kTranscription;
  c.basis_note =
      "The envelope's rule is retyped (FHWA GEC-4 after Terzaghi and Peck); the Rankine "
      "triangle it redistributes is worked out by hand.";
  c.title = "Apparent-pressure envelope of an anchored wall";
  c.problem =
      "A 5 m cut in dry sand (γ = 18 kN/m³, φ = 30°), earth-pressure code 3 (trapezoidal), a "
      "tieback at H1 = 1.8 m and a strut (spring) at Hn = 3.6 m; SI, increments of 0.2 m.";
  c.reference =
      "The envelope for anchored walls after Terzaghi and Peck (1967), with the total of 1.3 "
      "times the Rankine triangle ½ Ka γ H²: upper ramp to 2 H1/3, lower ramp over "
      "2 (H − Hn)/3, plateau pmax = 1.3 · ½ Ka γ H² / (H − H1/3 − (H − Hn)/3) between.";
  const engine::ProblemResult p = analyse_last(anchored_cut(3.6, 1.8), &c, "w2-anchored-cut.kv5d");
  // Ka = tan²(45° − φ/2) with φ = 30°, which gives 1/3.
  const double H = 5, ka = std::pow(std::tan((45.0 - 15.0) * 3.14159265358979323846 / 180), 2);
  // ½ · (1/3) · 18 · 5² = 75 kN/m.
  const double triangle = 0.5 * ka * 18 * H * H;
  // 97.5 / (5 − 0.6 − 0.467) ≈ 24.8 kPa.
  const double pmax = 1.3 * triangle / (H - 1.8 / 3 - (H - 3.6) / 3);
  double area = 0, plateau = 0;
  const auto& e = p.earth_pressure;
  Figure f = figure("w2-envelope",
                    "W2: trapezoidal envelope, published shape and the engine's pressure points.",
                    "pressure (kPa)", "depth (m)");
  f.depth_down = true;
  Series ref, got;
  ref.name = "envelope";
  got.name = "engine";
  got.markers = true;
  ref.x = {0, pmax, pmax, 0};
  // The plateau runs from 2 H1/3 = 1.2 m to H − 2 (H − Hn)/3 ≈ 4.07 m.
  ref.y = {0, 1.2, H - 2 * (H - 3.6) / 3, H};
  // Pressure points down to the cut, with 1e-9 admitting the point at 5 m. Their trapezoidal sum
  // is the resultant.
  for (std::size_t k = 1; k < e.size() && e[k].depth <= H + 1e-9; ++k) {
    area += 0.5 * (e[k - 1].total + e[k].total) * (e[k].depth - e[k - 1].depth);
    // If no point lies within 1e-6 of 2.5 m, plateau stays 0 and the row fails.
    if (std::fabs(e[k].depth - 2.5) < 1e-6) plateau = e[k].total;
    // Every fifth point is plotted, every 0.25 m with the 0.05 m spacing, so the markers stay
    // legible.
    if (k % 5 == 0) {
      got.x.push_back(e[k].total);
      got.y.push_back(e[k].depth);
    }
  }
  f.series = {ref, got};
  c.figures.push_back(f);
  // An empty pressure list gives NaN, so the row fails instead of comparing 0.
  c.rows.push_back({"plateau pmax at 2.5 m (kPa)", pmax, e.empty() ? std::nan("") : plateau, 0.5});
  c.rows.push_back(
      {"resultant above the cut (kN/m)", 1.3 * triangle, e.empty() ? std::nan("") : area, 0.5});
  c.remark =
      "The resultant is the trapezoidal sum over the pressure points (0.05 m apart); the "
      "tolerance covers the corners of the envelope that fall between two points.";
  return c;
}

// Three stages of one cantilever (fixed at its tip): a load at the top, then
// a spring added at the top, then the load doubled.
std::string staged_cantilever(double L, double EI, double Q, double k) {
  const int n = 40;
  const double h = L / n;
  std::string data;
  struct Stage {
    double load, spring;
  };
  const Stage stages[] = {{Q, 0}, {Q, k}, {2 * Q, k}};
  int number = 1;
  for (const Stage& s : stages) {
    // Only the first stage carries the title. Later stages start with the stage header line.
    data += number == 1 ? "Staged cantilever\n" : " Stage No : " + std::to_string(number) + "\n";
    data += "1 1\t1\t0\t0\t0 0 3 0 0\n" + wall(n, h) + "3\t" + std::to_string(n) + "\t0\t0\n0\t" +
            std::to_string(n) + "\t1\t" + num(EI) + "\n1\n1\t0\t0\t" + num(s.load) + "\t0\t0\n";
    // The spring sits at station 0, the top, in the stages that have one.
    data += s.spring > 0 ? "1\n0\t0\t1\t" + num(s.spring) + "\t0\n" : "0\n";
    data += std::to_string(number) + "\n";
    ++number;
  }
  return data;
}

Case staged_construction() {
  Case c;
  c.id = "S1";
  c.basis = Basis::kSelfConsistency;
  c.basis_note =
      "Each stage's number is a closed form, but what the case checks is the program's "
      "own staging rule (every stage rebuilt from its data and solved from zero deflection), "
      "which no published source defines.";
  c.title = "Staged construction";
  c.problem =
      "Three stages of one cantilever (L = 120 in, EI = 1.0E9 lb·in², fixed at its tip, N = 40): "
      "stage 1 a load Q = 1000 lb at the top; stage 2 adds a spring k = 2000 lb/in at the top; "
      "stage 3 doubles the load. Each stage is a problem of its own; loads and springs are "
      "rebuilt from each stage's data.";
  c.reference =
      "A cantilever with a spring k at its loaded top: y₀ = Q / (3 EI / L³ + k); without the "
      "spring Q L³ / (3 EI).";
  const double L = 120, EI = 1e9, Q = 1000, k = 2000;
  const std::string data = staged_cantilever(L, EI, Q, k);
  c.data_files.push_back({"s1-staged-cantilever.kv5d", data});
  const engine::Analysis a = engine::analyse(data);
  const double flex = 3 * EI / (L * L * L);
  // 3 EI / L³ = 3E9 / 1.728E6 ≈ 1736 lb/in, so the deflections are 0.576, 0.268 and 0.535 in.
  const double want[] = {Q / flex, Q / (flex + k), 2 * Q / (flex + k)};
  for (int s = 0; s < 3; ++s) {
    // Unless the analysis gives exactly three problems, every stage reads NaN and fails.
    const double got = a.ok() && a.problems.size() == 3
                           ? at(a.problems[static_cast<std::size_t>(s)].deflection, 0)
                           : std::nan("");
    c.rows.push_back(
        {"stage " + std::to_string(s + 1) + ": top deflection (in)", want[s], got, 1.0});
  }
  return c;
}

struct PileResponse {
  // NaN defaults make every comparison fail when the analysis gives no stations.
  double head = std::nan(""), moment = std::nan("");
  int curves = 0;
};

PileResponse pile(int nodes, double tolerance) {
  // The tolerance stays set while the analysis runs and is restored when pile returns.
  const CurveDepthTolerance t(tolerance);
  const engine::ProblemResult p = analyse_last(rock_pile(nodes, 1000));
  PileResponse r;
  if (p.deflection.empty()) return r;
  r.head = p.deflection[0];
  r.moment = 0;
  // The largest moment is taken by absolute value, whatever its sign.
  for (double m : p.moment) r.moment = std::max(r.moment, std::fabs(m));
  // Only generated curves count toward the figure shown in the remark.
  for (const auto& curve : p.py_curves) r.curves += curve.generated ? 1 : 0;
  return r;
}

Case curve_depth_refinement() {
  Case c;
  c.id = "R1";
  c.basis = Basis::kSelfConsistency;
  c.basis_note =
      "The program against itself with a tighter curve-depth rule: it shows what the rule "
      "costs, not that the criterion is right.";
  c.title = "Curve-depth refinement";
  c.problem =
      "A free-headed pile 0.6 m wide and 12 m long (EI = 190 000 kN·m²) in weak rock from its "
      "head (qu = 5000 kPa, RQD = 50 %, Eir = 500 000 kPa, krm = 0.0005, γ = 22 kN/m³), "
      "1000 kN at the head, N = 120. Generated curves with the program's rule (each interval "
      "between curves within 2 % of the criterion) against the same with the rule tightened "
      "to 0.25 %, where the springs follow the criterion at every station.";
  c.reference =
      "The analysis with the criterion followed at 0.25 % (the springs at every station are "
      "then the criterion's own to that tolerance).";
  const PileResponse rule = pile(120, 0.02), tight = pile(120, 0.0025);
  // 1e9 is a fraction no curve interval can exceed. The remark treats this as no refinement.
  const PileResponse five = pile(120, 1.0e9);
  c.data_files.push_back({"r1-weak-rock-pile-n120.kv5d", rock_pile(120, 1000)});
  // The 0.25 % run is the reference and the 2 % rule is the computed value.
  c.rows.push_back({"head deflection, 2 % rule (mm)", tight.head * 1000, rule.head * 1000, 2.0});
  c.rows.push_back({"largest moment, 2 % rule (kN·m)", tight.moment, rule.moment, 1.0});
  Figure f = figure("r1-refinement",
                    "R1: head deflection as the spacing is halved, 2 % rule and 0.25 % rule.",
                    "increments N", "head deflection (mm)");
  // The axis is fitted to the values because the differences between runs are small against the
  // deflection.
  f.y_from_zero = false;
  Series a, b;
  a.name = "2 % rule";
  b.name = "0.25 % rule";
  a.markers = b.markers = true;
  // Each N is analysed twice more, once under each tolerance.
  for (int n : {30, 60, 120, 240}) {
    a.x.push_back(n);
    a.y.push_back(pile(n, 0.02).head * 1000);
    b.x.push_back(n);
    b.y.push_back(pile(n, 0.0025).head * 1000);
  }
  f.series = {a, b};
  c.figures.push_back(f);
  std::ostringstream remark;
  remark.imbue(std::locale::classic());
  remark.precision(4);
  remark << "With the five curves of the layer alone (no refinement) the head deflects "
         << five.head * 1000 << " mm, " << (five.head / tight.head - 1) * 100
         << " % more: the refinement is what brings the springs to the criterion. The 2 % rule "
            "uses "
         << rule.curves << " generated curves here, the 0.25 % rule " << tight.curves << ".";
  c.remark = remark.str();
  return c;
}

// A beam on an elastic foundation of modulus k (force per length per
// deflection) over a length Lb, loaded at its top end (xi = 0) by a moment M0
// and a shear V0 (M = EI y'', V = dM/dxi), free at xi = Lb: the closed-form
// solution y = e^(λξ) (C1 cos λξ + C2 sin λξ) + e^(−λξ) (C3 cos λξ + C4 sin λξ),
// λ = (k/4EI)^¼, with the four constants from the four end conditions.
class FoundationBeam {
 public:
  FoundationBeam(double ei, double k, double length, double m0, double v0)
      : ei_(ei), lambda_(std::pow(k / (4 * ei), 0.25)), length_(length) {
    // Rows: EI y''(0) = M0, EI y'''(0) = V0, y''(Lb) = 0, y'''(Lb) = 0.
    std::array<std::array<double, 5>, 4> a{};
    // Rows 0 and 1 are scaled by EI to equal M0 and V0. Rows 2 and 3 keep a zero right-hand side
    // from the value-initialised array.
    for (int j = 0; j < 4; ++j) {
      a[0][j] = ei * basis(j, 2, 0);
      a[1][j] = ei * basis(j, 3, 0);
      a[2][j] = basis(j, 2, length);
      a[3][j] = basis(j, 3, length);
    }
    a[0][4] = m0;
    a[1][4] = v0;
    // Gauss-Jordan elimination with partial pivoting.
    for (int col = 0; col < 4; ++col) {
      int pivot = col;
      for (int r = col + 1; r < 4; ++r)
        if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
      // The row with the largest entry becomes the pivot, so the division never uses a needlessly
      // small divisor.
      std::swap(a[col], a[pivot]);
      for (int r = 0; r < 4; ++r) {
        if (r == col) continue;
        const double f = a[r][col] / a[col][col];
        // Earlier columns of the pivot row are already zero, so starting at col is enough.
        for (int j = col; j < 5; ++j) a[r][j] -= f * a[col][j];
      }
    }
    // Each constant is its row's right-hand side over the diagonal.
    for (int j = 0; j < 4; ++j) c_[j] = a[j][4] / a[j][j];
  }

  // The n-th derivative of the deflection at xi.
  double derivative(int n, double xi) const {
    double sum = 0;
    for (int j = 0; j < 4; ++j) sum += c_[j] * basis(j, n, xi);
    return sum;
  }
  double moment(double xi) const { return ei_ * derivative(2, xi); }
  // The depth of the largest moment: where the shear EI y''' changes sign
  // (scanned, then bisected).
  double largest_moment_at() const {
    // The scan step is Lb / 2000, which is 6 mm for Lb = 12 m.
    const double step = length_ / 2000;
    double lo = 0;
    while (lo + step < length_ && derivative(3, lo + step) > 0) lo += step;
    double hi = lo + step;
    // 100 halvings bracket the root far below a double's resolution of the depth.
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      (derivative(3, mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }

 private:
  // Pair j of the solution, e^(s ξ) with s = ±λ + iλ (real part for even j,
  // imaginary part for odd j); the growing pair is measured from the far end
  // so that the numbers stay small.
  double basis(int j, int n, double xi) const {
    const std::complex<double> s =
        j < 2 ? std::complex<double>(lambda_, lambda_) : std::complex<double>(-lambda_, lambda_);
    // Measuring the growing pair from Lb keeps e^(λ(ξ − Lb)) at most 1. This only rescales C1 and
    // C2.
    const double origin = j < 2 ? length_ : 0.0;
    const std::complex<double> v =
        std::pow(s, n) * std::exp(std::complex<double>(s.real() * (xi - origin), s.imag() * xi));
    return j % 2 == 0 ? v.real() : v.imag();
  }

  double ei_, lambda_, length_;
  // The constants C1 to C4, in the order of basis's pairs.
  std::array<double, 4> c_{};
};

// A free wall 16 m long (H = 4 m) in dry sand with generated pressure above
// the cut and linear user p-y curves below it, on every fourth station.
std::string user_curves_wall(double ei, double k) {
  // Station 40 of 0.1 m lies at the cut, 4 m down.
  const int n = 160, first = 40;
  const double ymax = 1.0;
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  // Every fourth station from 40 to 160 gives 31 curves.
  const int curves = (n - first) / 4 + 1;
  s << "User curves under generated pressure\n"
    << "2 0\t1\t0\t2\t1 " << curves << " 1 0 0\n"
    << n << " 0.1\t1000\t1e-9\t4\t1\n"
    << "0\t" << n << "\t1\t" << ei << "\n0\n0\n"
    << "4\t1\t0.25\t100\t100\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n4 20\n"
    << "18 0 30 0 0 0\n18 0 30 0 0 0\n";
  // Each curve is two points, (−1, k) and (1, −k): a straight line p = −k y through the origin.
  for (int j = first; j <= n; j += 4)
    s << j << "\t2\t1\t1\n"
      << -ymax << "\t" << k * ymax << "\n"
      << ymax << "\t" << -k * ymax << "\n";
  s << "0\n";
  return s.str();
}

Case user_curves_with_generated_pressure() {
  Case c;
  c.id = "W3";
  c.basis = Basis::kClosedForm;
  c.title = "User p-y curves under generated earth pressure";
  c.problem =
      "A free wall 16 m long (160 increments of 0.1 m), EI = 50 000 kN·m², excavation at "
      "H = 4 m, analysed per WA = 1 m (WP = 0.25 m). Dry sand (γ = 18 kN/m³, φ = 30°) gives the "
      "generated triangular pressure above the excavation level (earth-pressure code 2). Below "
      "it the wall rests on user p-y curves only (p-y code 1): straight lines p = −k y with "
      "k = 20 000 kN/m² per metre of wall, on every fourth station from the excavation level "
      "to the tip (the engine interpolates between them).";
  c.reference =
      "Worked out by hand. Above the cut the Rankine pressure q(x) = Ka γ x WA, Ka = 1/3, is "
      "statically determinate: at the cut M₀ = Ka γ H³/6 and V₀ = Ka γ H²/2. Below it the wall "
      "is a beam on an elastic foundation, EI y'''' + k y = 0 over Lb = 12 m, loaded by M₀ and "
      "V₀ at its top and free at its tip (Hetényi's solution with four constants, "
      "λ = (k/4EI)^¼, λ Lb = 6.7). The top deflects y_cut − θ_cut H + Ka γ H⁵/(30 EI). The "
      "program loads the stations with the pressure by the trapezoidal rule (half an increment "
      "at the top and at the cut), which holds the triangle's resultant exactly.";
  const double ei = 5e4, k = 2e4, H = 4, Lb = 12;
  // (1/3) · 18 · 1 = 6 kN/m per metre of depth.
  const double slope = 18.0 / 3.0;  // Ka γ WA: kN/m per metre of depth
  // M₀ = 6 · 64 / 6 = 64 kN·m and V₀ = 6 · 16 / 2 = 48 kN.
  const double m0 = slope * H * H * H / 6, v0 = slope * H * H / 2;
  // λ = (2E4 / 2E5)^¼ ≈ 0.562 per metre.
  const FoundationBeam exact(ei, k, Lb, m0, v0);
  const engine::ProblemResult p = analyse_last(user_curves_wall(ei, k), &c, "w3-user-curves.kv5d");
  auto top = [&](const FoundationBeam& b) {
    // The cut's deflection, carried up rigidly by its rotation over H, plus the cantilever
    // deflection of the triangular load above the cut.
    return b.derivative(0, 0) - b.derivative(1, 0) * H + slope * std::pow(H, 5) / (30 * ei);
  };
  // The cut lies at station 40, that is 4 m / 0.1 m.
  const std::size_t cut = 40;
  c.rows.push_back({"moment at the cut (kN·m)", m0, at(p.moment, cut), 0.5});
  Comparison deflection{"deflection at the cut (mm)", exact.derivative(0, 0) * 1000,
                        at(p.deflection, cut) * 1000, 0.5};
  c.rows.push_back(deflection);
  Comparison head{"top deflection (mm)", top(exact) * 1000, at(p.deflection, 0) * 1000, 0.5};
  c.rows.push_back(head);
  // xi is measured down from the cut. The program's moment is read between its stations at H + xi.
  const double xi = exact.largest_moment_at();
  Comparison largest{"largest moment below the cut, at x = " + num(H + xi, 4) + " m (kN·m)",
                     exact.moment(xi), polyline(p.depth, p.moment, H + xi), 0.5};
  c.rows.push_back(largest);
  c.remark =
      "Before the stations took the pressure by the trapezoidal rule, the station at the cut "
      "took a whole increment of the pressure there, half of it below the cut: h/H more force "
      "above the cut than the triangle holds, here 2.5 %, and the deflections 1.3 to 1.4 % "
      "too large.";
  return c;
}

}  // namespace

Chapter multipliers_chapter() {
  Chapter ch;
  ch.title = "Multipliers of generated curves";
  ch.introduction =
      "The p- and y-multipliers the p-y generator applies to every generated point, at a depth "
      "below the top of the wall: the program's rules retyped (transcription checks).";
  // Cases appear in the chapter in this order.
  ch.cases = {group_reduction(), modification_table()};
  return ch;
}

Chapter wall_statics_chapter() {
  Chapter ch;
  ch.title = "Whole walls";
  ch.introduction =
      "Whole analyses where the soil stage and the solver work together: water below the cut, "
      "the envelope of an anchored wall, user p-y curves under generated pressure, staged "
      "construction and the refinement of the curve depths.";
  // The manual lists the cases in this order.
  ch.cases = {water_below_the_cut(), anchored_envelope(), user_curves_with_generated_pressure(),
              staged_construction(), curve_depth_refinement()};
  return ch;
}

}  // namespace korvex::verification
