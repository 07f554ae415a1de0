// Limit equilibrium beside the springs: the worked examples of Das
// (Principles of Foundation Engineering, ch. 14) in SI and English units,
// closed forms of a cantilever in dry sand (on strength and on passive) and
// in clay, equilibrium of the net pressure diagrams, and the spring
// analysis of one cantilever against embedment with its theoretical
// embedment marked.
#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/design/embedment_variant.h"
#include "korvex/design/limit_equilibrium.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

// Builds the verification chapter on limit equilibrium as five cases, each of which writes wall
// data files as text, runs design::limit_equilibrium on them with a chosen factor, factor basis
// and passive method, and records rows that pair a reference value with the program's value and a
// tolerance. wall_text turns SI inputs into a data file in SI or English units. settings fills the
// analysis options, and only picks out the single applying problem. References come from Das's
// recomputed answers, from closed forms evaluated here, from the equilibrium of the returned
// diagrams, or from spring analyses through analyse_last. limit_equilibrium_chapter builds the
// cases in the order LE1 to LE5.
constexpr double kPi = 3.14159265358979323846;
constexpr double kFt = 0.3048;              // m per ft
constexpr double kPcfPerKnm3 = 6.365880;    // lb/ft³ per kN/m³
constexpr double kKipPerKn = 0.2248089431;  // kips per kN
// Not computed (the C macro NAN is a float).
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rankine active coefficient (1 − sin φ)/(1 + sin φ); at 30° sin φ = 0.5, so Ka = 1/3. The passive
// coefficient is taken as its reciprocal further down.
double rankine_ka_of(double phi_degrees) {
  const double s = std::sin(phi_degrees * kPi / 180);
  return (1 - s) / (1 + s);
}

// One soil layer with its bottom depth measured from the top of the wall, in SI units; wall_text
// converts it when writing the English files.
struct Layer {
  int type;
  double bottom, gamma, c, phi;  // m, kN/m³, kPa, degrees
};

// A wall as a data file, SI (units 2) or English (units 1), from SI values:
// 100 increments, water levels from the top, one tieback at `anchor` (m,
// none when negative), per metre (or per foot) of wall.
std::string wall_text(int units, double h, double length, double water, std::vector<Layer> layers,
                      double anchor = -1) {
  const bool en = units == 1;
  // len gives inches in English files and disp gives feet; for example 5 m becomes 16.40 ft, or
  // 196.85 in.
  auto len = [&](double m) { return en ? m / kFt * 12 : m; };
  auto disp = [&](double m) { return en ? m / kFt : m; };
  // In English files unit weights go in per cubic inch: the pcf value divided by 12³; 17 kN/m³
  // becomes 108.2 pcf, or about 0.0626.
  auto weight = [&](double g) { return en ? g * kPcfPerKnm3 / 1728 : g; };
  auto stress = [&](double kpa) { return en ? kpa * 0.02088543 / 144 : kpa; };
  const double width = en ? 12 : 1;
  std::ostringstream t;
  // The classic locale keeps '.' as the decimal point whatever the global locale is, and precision
  // 10 keeps the converted values from losing digits.
  t.imbue(std::locale::classic());
  t.precision(10);
  t << "Limit equilibrium case\n"
    << units << " 0\t1\t0\t2\t2 0 1 0 " << (anchor >= 0 ? 1 : 0) << "\n"
    << 100 << ' ' << len(length) / 100 << "\t" << len(10) << "\t1e-06\t" << len(h) << "\t" << width
    << "\n"
    << "0\t100\t1\t" << (en ? 1.7e10 : 50000) << "\n0\n0\n";
  // This anchor line is written only when the flag on the header line above is 1, so the two must
  // stay in step.
  if (anchor >= 0)
    t << disp(anchor) << "\t1\t" << (en ? 29000000 : 200000000) << "\t5\t0\t" << disp(1) << "\t0\n";
  // The water level is written twice, once for each side of the wall.
  t << len(h) << "\t" << width << "\t" << width << "\t" << len(water) << "\t" << len(water)
    << "\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n"
    << layers.size() << "\n";
  for (const Layer& l : layers) {
    t << l.type << ' ' << len(l.bottom) << " \n";
    // Each layer's property line is written twice with identical values.
    for (int k = 0; k < 2; ++k)
      t << weight(l.gamma) << ' ' << stress(l.c) << ' ' << l.phi << " 0.0  " << (en ? 90 : 20000)
        << " 0 \n";
  }
  t << "0\n";
  return t.str();
}

// Sets only the factor, its basis and the passive method; every other option keeps its default.
design::LimitEquilibriumSettings settings(double f, design::FactorBasis on,
                                          design::PassiveMethod passive) {
  design::LimitEquilibriumSettings s;
  s.factor = f;
  s.basis = on;
  s.passive = passive;
  return s;
}

// Returns the problem only when there is exactly one and it applies; otherwise it returns a
// default-constructed static instance. Callers therefore always read fields, and a failed analysis
// shows up as default values rather than a crash.
const design::ProblemLimitEquilibrium& only(const design::LimitEquilibrium& le) {
  static const design::ProblemLimitEquilibrium kNone{};
  return le.problems.size() == 1 && le.problems[0].applies ? le.problems[0] : kNone;
}

// Das's three examples recomputed from their inputs (γw = 9.81), Rankine's
// coefficients.
Case das_examples() {
  Case c;
  c.id = "LE1";
  c.title = "Das's worked examples, cantilever and anchored";
  c.basis = Basis::kWorkedExample;
  c.basis_note =
      "Das, Principles of Foundation Engineering (8th ed.), Examples 14.1, 14.2 and 14.7, "
      "recomputed from their inputs with γw = 9.81 kN/m³ (the printed answers could not be "
      "seen); Rankine's coefficients as in the book (the passive coefficient option "
      "`rankine`). The English rows are the same walls in feet and pounds (γw = 62.2 lb/ft³, "
      "the engine's 0.036 lb/in³).";
  c.problem =
      "14.1: cantilever in sand, φ' = 32°, γ = 15.90 kN/m³ above and γsat = 19.33 kN/m³ below "
      "the water table 2 m down on both sides, dredge line at 5 m. 14.2: the same wall dry. "
      "14.7: anchored wall, φ' = 30°, γ = 16.0 and γsat = 19.5 kN/m³, water 3.05 m down, "
      "dredge line at 9.15 m, anchor 1.53 m below the top. Factor 1.";
  c.reference =
      "Net pressures: fixed-earth support for the cantilevers (D = L3 + L4 from Das's quartic; "
      "the largest moment where the shear is zero), free-earth support for the anchored wall "
      "(moments about the anchor give L4, the anchor force F = P − ½γ'(Kp − Ka)L4²). "
      "Recomputed answers (literature note): 14.1 D = 5.40 m, Mmax = 209.6 kN·m/m; 14.2 "
      "D = 4.53 m, Mmax = 212.1 kN·m/m; 14.7 D = 4.07 m, F = 116.2 kN/m, Mmax = 352.4 kN·m/m.";
  // A factor of 1 on passive leaves Rankine's Kp unchanged, as the book's examples require.
  const auto rankine = settings(1, design::FactorBasis::Passive, design::PassiveMethod::Rankine);
  struct Example {
    const char* name;
    double h, length, water;
    std::vector<Layer> layers;
    double anchor, d, mmax, force;
  };
  // An anchor of −1 marks a cantilever and a force of 0 suppresses the anchor-force row. 14.2 puts
  // the water 100 m down, below the 40 m layer, so that wall is dry.
  const Example examples[] = {
      {"14.1", 5, 12, 2, {{4, 2, 15.9, 0, 32}, {4, 40, 19.33, 0, 32}}, -1, 5.40, 209.6, 0},
      {"14.2", 5, 12, 100, {{4, 40, 15.9, 0, 32}}, -1, 4.53, 212.1, 0},
      {"14.7",
       9.15,
       16,
       3.05,
       {{4, 3.05, 16.0, 0, 30}, {4, 40, 19.5, 0, 30}},
       1.53,
       4.07,
       352.4,
       116.2},
  };
  for (const Example& e : examples) {
    for (int units : {2, 1}) {
      const bool en = units == 1;
      const std::string text = wall_text(units, e.h, e.length, e.water, e.layers, e.anchor);
      const design::ProblemLimitEquilibrium p = only(design::limit_equilibrium(text, rankine));
      const std::string tag = std::string(e.name) + (en ? " (English)" : "") + ": ";
      // D converts from metres to feet. The moment needs only kN→kip, because kN·m/m and kip·ft/ft
      // are both plain forces (209.6 → 47.1). The anchor force per foot also takes kFt (116.2 kN/m
      // → 7.96 kip/ft).
      const double l = en ? 1 / kFt : 1;
      c.rows.push_back(
          {tag + "embedment D (" + (en ? "ft" : "m") + ")", e.d * l, p.required_embedment, 2.0});
      c.rows.push_back({tag + "largest moment (" + (en ? "kip-ft/ft" : "kN·m/m") + ")",
                        e.mmax * (en ? kKipPerKn : 1), p.max_moment, 2.0});
      if (e.force > 0)
        c.rows.push_back({tag + "anchor force (" + (en ? "kip/ft" : "kN/m") + ")",
                          e.force * (en ? kKipPerKn * kFt : 1), p.support_force.value_or(kNaN),
                          2.0});
      // Only the SI walls are attached as data files.
      if (!en) c.data_files.push_back({"le1-das-" + std::string(e.name) + ".kv5d", text});
    }
  }
  c.remark =
      "The data files are analysed with `korvex-run --limit-equilibrium --factor 1 --on "
      "passive --passive rankine`. The English walls differ from the SI ones by the unit "
      "weight of water only (62.2 against 62.45 lb/ft³).";
  return c;
}

// Das's two-equation solution of a cantilever in dry sand, with the factor
// applied by hand to the coefficients.
Case dry_sand_closed_form() {
  Case c;
  c.id = "LE2";
  c.title = "Cantilever in dry sand, factors on strength and on passive";
  c.basis = Basis::kClosedForm;
  c.problem =
      "A cantilever retaining 4 m of dry sand, φ' = 33°, γ = 17 kN/m³, Rankine's coefficients, "
      "F = 1.25, 1.5 and 2 on strength (tan φ'/F on both faces) and on passive (Kp/F).";
  c.reference =
      "Das's fixed-earth solution of a dry cantilever (γ' = γ): L3 = Ka H/(Kp − Ka), P and z̄ "
      "of the pressure above the point of zero net pressure, L4 from Das's quartic (the "
      "horizontal force and moment equations with the height of the change-over above the "
      "toe eliminated), D = L3 + L4, and Mmax = P(z̄ + z') − γ(Kp − Ka)z'³/6 at "
      "z' = √(2P/(γ(Kp − Ka))); the coefficients worked out by hand at the factor.";
  for (const auto on : {design::FactorBasis::Strength, design::FactorBasis::Passive}) {
    for (double f : {1.25, 1.5, 2.0}) {
      // A factor on strength divides tan φ' and is converted back to an angle. At F = 1.5, tan 33°
      // = 0.6494 becomes 0.4329, φ = 23.4°, Ka = 0.431 and Kp = 2.32. On passive, Ka stays 0.295
      // and Kp = 3.39/1.5 = 2.26.
      const double tphi = std::tan(33 * kPi / 180) / (on == design::FactorBasis::Strength ? f : 1);
      const double phi = std::atan(tphi) * 180 / kPi;
      const double ka = rankine_ka_of(phi);
      const double kp = 1 / ka / (on == design::FactorBasis::Passive ? f : 1);
      // The saturated weight is set 9.81 above γ, so γsat − γw equals γ, matching the reference's
      // γ' = γ for dry sand.
      const DasCantilever r = das_cantilever(ka, kp, 17, 17 + 9.81, 4, 0);
      // The water is 100 m down and the single layer reaches 60 m, so the whole wall is dry.
      const design::ProblemLimitEquilibrium p =
          only(design::limit_equilibrium(wall_text(2, 4, 14, 100, {{4, 60, 17, 0, 33}}),
                                         settings(f, on, design::PassiveMethod::Rankine)));
      const std::string tag = "F = " + num(f, 3) + " on " + design::basis_name(on) + ": ";
      c.rows.push_back({tag + "D (m)", r.d, p.required_embedment, 0.01});
      c.rows.push_back({tag + "Mmax (kN·m/m)", r.mmax, p.max_moment, 0.01});
    }
  }
  return c;
}

// Sand over clay: the net passive 4c − q in the clay.
Case clay_closed_form() {
  Case c;
  c.id = "LE3";
  c.title = "Cantilever in clay: the net passive 4c − q";
  c.basis = Basis::kClosedForm;
  c.problem =
      "5 m of dry sand (φ' = 30°, γ = 16 kN/m³) retained, the wall embedded in clay "
      "(su = 30 kPa, γ = 19 kN/m³) in total stress; F = 1, 1.1 and 1.2 on strength. At "
      "F = 1.6 (4c = 75 kPa, q = 80 kPa) no embedment holds the wall.";
  c.reference =
      "Das's clay cantilever: D²(4c − q) − 2DP1 − P1(P1 + 12cz̄1)/(q + 2c) = 0, q = γH the "
      "vertical stress at the dredge line, P1 = ½KaγH² and z̄1 = H/3, c = su/F and Ka at "
      "tan φ'/F.";
  for (double f : {1.0, 1.1, 1.2}) {
    const double ka = rankine_ka_of(std::atan(std::tan(30 * kPi / 180) / f) * 180 / kPi);
    // q = γH = 16 × 5 = 80 kPa, P1 = ½ Ka γ H² with H² = 25, and z̄1 = H/3.
    const double su = 30 / f, q = 80, p1 = 0.5 * ka * 16 * 25, z1 = 5.0 / 3;
    // The coefficients of a D² + b D + k = 0, taking the positive root. At F = 1: Ka = 1/3, P1 =
    // 66.7, a = 40, b = −133.3, k = −317.5, so D = (133.3 + 261.9)/80 = 4.94 m. At F = 1.6, a = 75
    // − 80 is negative, which is why that factor is run separately.
    const double a = 4 * su - q, b = -2 * p1, k = -p1 * (p1 + 12 * su * z1) / (q + 2 * su);
    const double d = (-b + std::sqrt(b * b - 4 * a * k)) / (2 * a);
    const design::ProblemLimitEquilibrium p = only(design::limit_equilibrium(
        wall_text(2, 5, 30, 100, {{4, 5, 16, 0, 30}, {1, 60, 19, 30, 0}}),
        settings(f, design::FactorBasis::Strength, design::PassiveMethod::Rankine)));
    c.rows.push_back({"F = " + num(f, 3) + ": D (m)", d, p.required_embedment, 0.01});
  }
  // problems[0] is read directly rather than through only(), which would swap a problem that does
  // not apply for the blank default and lose its reason. The reason is empty when there are no
  // problems.
  const design::LimitEquilibrium none = design::limit_equilibrium(
      wall_text(2, 5, 30, 100, {{4, 5, 16, 0, 30}, {1, 60, 19, 30, 0}}),
      settings(1.6, design::FactorBasis::Strength, design::PassiveMethod::Rankine));
  c.remark = "At F = 1.6 the program says: \"" +
             (none.problems.empty() ? std::string() : none.problems[0].reason) + "\"";
  return c;
}

// The sums of the diagrams: zero force, zero moment about the toe or the
// support, at the theoretical embedment.
Case equilibrium_of_diagrams() {
  Case c;
  c.id = "LE4";
  c.title = "Equilibrium of the net pressure diagrams";
  c.basis = Basis::kSelfConsistency;
  c.basis_note =
      "The diagrams the program gives are summed here by the trapezoid rule (exact for their "
      "piecewise linear pressures), with the support force, independently of how the program "
      "found the embedment.";
  c.problem =
      "The walls of LE1 (14.1, 14.7), LE2 at F = 1.5 on strength and LE3 at F = 1.1, with the "
      "passive coefficient the springs use (log-spiral, δ = φ/2) for the sands.";
  c.reference =
      "Σ force = 0 and Σ moment = 0 about the toe (fixed earth) or the support (free earth), in "
      "millionths of the sums of the magnitudes (Σ abs(force), Σ abs(moment)): at most one.";
  struct Wall {
    const char* name;
    std::string text;
    design::LimitEquilibriumSettings s;
  };
  const auto springs = design::PassiveMethod::AsSprings;
  const Wall walls[] = {
      {"14.1", wall_text(2, 5, 12, 2, {{4, 2, 15.9, 0, 32}, {4, 40, 19.33, 0, 32}}),
       settings(1, design::FactorBasis::Passive, springs)},
      {"14.7", wall_text(2, 9.15, 16, 3.05, {{4, 3.05, 16.0, 0, 30}, {4, 40, 19.5, 0, 30}}, 1.53),
       settings(1.5, design::FactorBasis::Passive, springs)},
      {"dry sand", wall_text(2, 4, 14, 100, {{4, 60, 17, 0, 33}}),
       settings(1.5, design::FactorBasis::Strength, springs)},
      {"clay", wall_text(2, 5, 30, 100, {{4, 5, 16, 0, 30}, {1, 60, 19, 30, 0}}),
       settings(1.1, design::FactorBasis::Strength, springs)},
  };
  for (const Wall& w : walls) {
    const design::ProblemLimitEquilibrium p = only(design::limit_equilibrium(w.text, w.s));
    double force = 0, moment = 0, force_scale = 0, moment_scale = 0;
    // Moments are taken about the support depth when there is one (free earth), otherwise about
    // the deepest diagram point, the toe (fixed earth).
    const double about =
        p.support_depth ? *p.support_depth : (p.diagram.empty() ? 0 : p.diagram.back().depth);
    for (std::size_t i = 1; i < p.diagram.size(); ++i) {
      const double z0 = p.diagram[i - 1].depth, z1 = p.diagram[i].depth;
      const double q0 = p.diagram[i - 1].pressure, q1 = p.diagram[i].pressure;
      // The trapezoid force of a segment; it is exact because the pressure varies linearly between
      // points.
      const double f = 0.5 * (z1 - z0) * (q0 + q1);
      // The exact first moment ∫ q z dz of a linear pressure over [z0, z1]; together with f it
      // gives the moment about `about` as about·f − ∫ q z dz.
      const double qz = (z1 - z0) / 6 * (q0 * (2 * z0 + z1) + q1 * (z0 + 2 * z1));
      force += f;
      moment += about * f - qz;
      force_scale += 0.5 * (z1 - z0) * (std::fabs(q0) + std::fabs(q1));
      // The magnitude scale uses each segment's lever arm at its top; it only normalises the sum,
      // so it does not need to be exact.
      moment_scale += 0.5 * (z1 - z0) * (std::fabs(q0) + std::fabs(q1)) * std::fabs(about - z0);
    }
    // The support force balances the soil pressures, so it is subtracted from the force sum. Its
    // moment about the support itself is zero, so the moment sum needs no term for it.
    if (p.support_force) force -= *p.support_force;
    const std::string tag = std::string(w.name) + " (" + w.s.Describe() + "): ";
    // The reference is zero with a tolerance of one millionth of the magnitude sum; a missing
    // diagram gives NaN.
    c.rows.push_back(
        {tag + "Σ force (millionths)", 0, p.diagram.empty() ? kNaN : force / force_scale * 1e6, 1});
    c.rows.push_back({tag + "Σ moment (millionths)", 0,
                      p.diagram.empty() ? kNaN : moment / moment_scale * 1e6, 1});
  }
  return c;
}

// The largest moment of a closed solution; NaN otherwise.
double largest(const engine::ProblemResult& p) {
  double m = 0;
  for (double v : p.moment) m = std::max(m, std::fabs(v));
  return p.moment.empty() || !p.closed() ? kNaN : m;
}

// Das 14.1 as the springs see it, over a range of embedments, against the
// theoretical embedment at factor 1 with the springs' coefficient.
Case springs_against_embedment() {
  Case c;
  c.id = "LE5";
  c.title = "The spring analysis against embedment, the theoretical embedment marked";
  c.basis = Basis::kSelfConsistency;
  c.basis_note =
      "The spring analysis of the wall of LE1 (14.1) as a continuous wall, whose springs take "
      "the same log-spiral passive coefficient, set against limit equilibrium of the same data "
      "file at F = 1 on passive.";
  c.problem =
      "Das Ex. 14.1 per metre, EI = 50 000 kN·m²/m, increments of 0.05 m, generated pressure "
      "and curves; the embedment moved from 3 to 9 m.";
  c.reference =
      "At and beyond the theoretical embedment the springs reach the same largest moment as "
      "limit equilibrium (it lies above the point of zero net pressure, where both give the "
      "same pressures); shorter walls do not stand.";
  const auto at_one = settings(1, design::FactorBasis::Passive, design::PassiveMethod::AsSprings);
  // This result gives the theoretical embedment and its moment. The Rankine run below serves only
  // to compare the two required embedments and their Kp in the remark.
  const design::ProblemLimitEquilibrium le = only(design::limit_equilibrium(das_wall(6), at_one));
  const design::ProblemLimitEquilibrium rankine = only(design::limit_equilibrium(
      das_wall(6), settings(1, design::FactorBasis::Passive, design::PassiveMethod::Rankine)));
  std::vector<double> d, moment, head, d_closed;
  // The 1e-9 keeps 9.0 in range despite accumulated rounding in the 0.25 steps, giving 25
  // embedments.
  for (double e = 3.0; e <= 9.0 + 1e-9; e += 0.25) {
    const engine::ProblemResult p = analyse_last(das_wall(e));
    const double m = largest(p);
    // Embedments whose analysis does not close are dropped, so d.front() is the shortest one that
    // closes.
    if (std::isnan(m)) continue;
    d.push_back(e);
    moment.push_back(m);
    // The first deflection is the head, multiplied by 1000 so it plots in millimetres.
    head.push_back(p.deflection.empty() ? kNaN : p.deflection.front() * 1000);
  }
  const double theoretical = le.required_embedment;
  Figure fm = figure("le5-moment-against-embedment",
                     "LE5: largest moment of the spring analysis against embedment (Das 14.1); "
                     "the theoretical embedment by limit equilibrium (F = 1, log-spiral Kp, " +
                         num(theoretical, 3) + " m) marked, and its largest moment.",
                     "embedment below the excavation level (m)", "largest moment (kN·m/m)");
  fm.series.push_back(series("spring analysis", d, moment, true));
  // Each marker line reaches 10 % above the largest plotted value, or 1 when nothing closed.
  const double top = moment.empty() ? 1 : *std::max_element(moment.begin(), moment.end()) * 1.1;
  fm.series.push_back(series("theoretical embedment", {theoretical, theoretical}, {0, top}, false));
  fm.series.push_back(series("limit equilibrium moment", {d.empty() ? 0 : d.front(), 9},
                             {le.max_moment, le.max_moment}, false));
  Figure fh = figure("le5-head-against-embedment",
                     "LE5: head deflection of the spring analysis against embedment (Das 14.1), "
                     "the theoretical embedment by limit equilibrium (" +
                         num(theoretical, 3) + " m) marked.",
                     "embedment below the excavation level (m)", "head deflection (mm)");
  fh.series.push_back(series("spring analysis", d, head, true));
  const double hmax = head.empty() ? 1 : *std::max_element(head.begin(), head.end()) * 1.1;
  fh.series.push_back(
      series("theoretical embedment", {theoretical, theoretical}, {0, hmax}, false));
  c.figures = {fm, fh};
  // At 1.2 and 1.5 times the theoretical embedment the largest moments agree.
  for (double f : {1.2, 1.5}) {
    // Rounds to a multiple of the 0.05 m increment; for example 1.2 × 4.30 = 5.16 becomes 5.15 m.
    const double e = std::round(f * theoretical / 0.05) * 0.05;
    c.rows.push_back(
        {"largest moment, D = " + num(e, 4) + " m (kN·m/m)", le.max_moment,
         largest(analyse_last(das_wall(e), f == 1.2 ? &c : nullptr, "le5-das-14-1.kv5d")), 2.0});
  }
  std::ostringstream remark;
  remark.imbue(std::locale::classic());
  remark.precision(3);
  // Shortest is NaN when no embedment in the range closed.
  const double shortest = d.empty() ? kNaN : d.front();
  remark << "Limit equilibrium with the springs' coefficient needs " << theoretical
         << " m (with Rankine's, " << rankine.required_embedment
         << " m: the log-spiral Kp of a continuous wall, "
         << (le.coefficients.empty() ? kNaN : le.coefficients[0].kp) << " against Rankine's "
         << (rankine.coefficients.empty() ? kNaN : rankine.coefficients[0].kp)
         << ", shortens it). The shortest embedment of the range (steps of 0.25 m) whose spring "
            "analysis closes within the allowable deflection of 2 m is "
         << shortest << " m; "
         << (shortest >= theoretical
                 ? "no wall shorter than the theoretical embedment stands, and the head "
                   "deflection grows without bound as the embedment comes down to it: at limit "
                   "equilibrium the wall has no reserve left."
                 : "the springs hold a wall shorter than the theoretical embedment.")
         << " The design embedment comes from a factor (or D plus 20 to 30 %), not from where "
            "the spring analysis stops closing.";
  c.remark = remark.str();
  return c;
}

}  // namespace

// The cases run in order LE1 to LE5, each analysing its own walls, so their order only sets the
// order in the report.
Chapter limit_equilibrium_chapter() {
  Chapter ch;
  ch.title = "Limit equilibrium";
  ch.introduction =
      "The classical check beside the springs (korvex-run --limit-equilibrium, Computation > "
      "Limit Equilibrium): fixed-earth support of cantilevers and free-earth support of walls "
      "with one anchor, against Das's worked examples in SI and English units, closed forms in "
      "sand and clay with factors on strength and on passive, equilibrium of its diagrams, and "
      "the spring analysis of one cantilever against embedment.";
  ch.cases = {das_examples(), dry_sand_closed_form(), clay_closed_form(), equilibrium_of_diagrams(),
              springs_against_embedment()};
  return ch;
}

}  // namespace korvex::verification
