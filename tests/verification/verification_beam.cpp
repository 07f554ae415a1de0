// Beam-column cases: whole analyses of data files against closed-form beam
// theory, in English and SI units, with the spacing halved.
#include <cmath>
#include <string>

#include "verification_support.h"

namespace korvex::verification {
namespace {

// One unit system for a run. Inputs in inches and pounds are multiplied by length and force to
// reach the engine's units, and results are divided by them on the way back, so both systems meet
// one reference. The system field is 1 for English and 2 for SI, and it is passed to control().
struct UnitCase {
  const char* name;
  int system;
  double length;  // one inch in engine units
  double force;   // one pound in engine units
  const char* length_unit;
  const char* force_unit;
};

constexpr UnitCase kEnglish{"English", 1, 1.0, 1.0, "in", "lb"};
// 0.0254 m per inch and 0.004448222 kN per pound, so an SI run gets metres and kilonewtons.
constexpr UnitCase kSi{"SI", 2, 0.0254, 0.004448222, "m", "kN"};

std::string n_text(int n) {
  return std::to_string(n);
}

// Cantilever fixed at its tip, load Q at the top station.
engine::ProblemResult cantilever(const UnitCase& u, int n, double L, double EI, double Q,
                                 Case* keep) {
  // L has already been scaled by the caller, so h is in engine units; n sets both the spacing and
  // the file name.
  const double h = L / n;
  const std::string name = std::string("b1-cantilever-") + (u.system == 1 ? "english" : "si") +
                           "-n" + std::to_string(n) + ".kv5d";
  // The boundary record holds station n at 0 and 0, the stiffness range runs from 0 to n, and one
  // load record carries Q at station 0. keep and name go straight to analyse_last; callers pass
  // keep only for the run they want kept.
  return analyse_last("Cantilever\n" + control(u.system, 1, 1) + wall(n, h) + "3\t" + n_text(n) +
                          "\t0\t0\n0\t" + n_text(n) + "\t1\t" + num(EI) + "\n1\n1\t0\t0\t" +
                          num(Q) + "\t0\t0\n0\n0\n",
                      keep, name);
}

// Runs N = 20, 40, 80 and 160 in both systems. Every run feeds the convergence series, but rows
// are added only for English at each N and for SI at N = 80. Only the N = 80 runs are given &c as
// keep.
Case cantilever_case() {
  Case c;
  c.id = "B1";
  c.title = "Cantilever with a load at its top";
  c.problem =
      "A wall of length L = 120 in (3.048 m) with EI = 1.0E9 lb·in² (2870 kN·m²), fixed at its "
      "tip (deflection and slope specified as 0 at station N), a transverse load Q = 1000 lb "
      "(4.448 kN) at station 0. Run with N = 20, 40 and 80 increments in English units and with "
      "N = 80 in SI units.";
  c.reference =
      "Beam theory, x measured down from the loaded top: y(x) = Q (2L³ − 3L²x + x³) / (6 EI); "
      "at the top y₀ = Q L³ / (3 EI); bending moment M(x) = Q x, shear V = Q.";
  const double L = 120, EI = 1e9, Q = 1000;
  // Closed-form top deflection: 1000·120³ / (3·1E9) = 0.576 in, the value that B6 to B8 quote.
  const double top = Q * L * L * L / (3 * EI);
  Series error_en, error_si;
  error_en.name = "English";
  error_si.name = "SI";
  for (const UnitCase& u : {kEnglish, kSi}) {
    Series& err = u.system == 1 ? error_en : error_si;
    err.markers = true;
    for (int n : {20, 40, 80, 160}) {
      // Each input is scaled into the run's units: length by u.length, EI by force·length² and Q
      // by force.
      const engine::ProblemResult p =
          cantilever(u, n, L * u.length, EI * u.force * u.length * u.length, Q * u.force,
                     n == 80 ? &c : nullptr);
      // Divided by u.length so that both systems report inches.
      const double y0 = at(p.deflection, 0) / u.length;
      err.x.push_back(n);
      // Error in per cent of the closed form. With log axes, second-order convergence shows as a
      // line on which each halving of the spacing cuts the error to a quarter.
      err.y.push_back(std::fabs(y0 - top) / top * 100.0);
      if (u.system == 1 || n == 80)
        c.rows.push_back({std::string("top deflection, ") + u.name + ", N = " + n_text(n) + " (in)",
                          top, y0, 1.0});
      if (n == 80) {
        // Station n−1 lies at x = L − h. For N = 80, h = 1.5 in, so M = 1000·118.5 = 118 500
        // lb·in.
        const double h = L / n;
        c.rows.push_back({std::string("moment one station above the tip, ") + u.name + " (lb·in)",
                          Q * (L - h), at(p.moment, n - 1) / (u.force * u.length), 1.0});
        // Station n/2 is mid-length; the shear is Q throughout the cantilever.
        c.rows.push_back({std::string("shear at mid-length, ") + u.name + " (lb)", Q,
                          at(p.shear, n / 2) / u.force, 1.0});
      }
      // The deflection figure uses only the English N = 20 run, so its engine values are already
      // in inches and need no conversion.
      if (u.system == 1 && n == 20) {
        Figure f = figure("b1-cantilever-deflection",
                          "B1: deflection along the cantilever, closed form and engine (N = 20).",
                          "deflection (in)", "depth (in)");
        f.depth_down = true;
        Series exact, engine_values;
        // 61 points of the closed form, from x = 0 to L, plotted as deflection against depth x.
        for (int k = 0; k <= 60; ++k) {
          const double x = L * k / 60.0;
          exact.x.push_back(Q * (2 * L * L * L - 3 * L * L * x + x * x * x) / (6 * EI));
          exact.y.push_back(x);
        }
        exact.name = "closed form";
        for (std::size_t k = 0; k < p.depth.size(); ++k) {
          engine_values.x.push_back(p.deflection[k]);
          engine_values.y.push_back(p.depth[k]);
        }
        engine_values.name = "engine";
        engine_values.markers = true;
        f.series = {exact, engine_values};
        c.figures.push_back(f);
      }
    }
  }
  Figure conv =
      figure("b1-cantilever-convergence",
             "B1: error of the top deflection as the spacing is halved (English and SI coincide).",
             "increments N", "|error| (%)");
  // Log axes turn the power law error ∝ h² into a straight line.
  conv.log_axes = true;
  conv.series = {error_en, error_si};
  c.figures.push_back(conv);
  c.remark =
      "The error falls to a quarter each time the spacing is halved: the central differences "
      "are of second order.";
  return c;
}

Case simple_span_case() {
  Case c;
  c.id = "B2";
  c.title = "Simply supported span under a uniform load";
  c.problem =
      "A member of length L = 240 in (6.096 m), EI = 2.0E10 lb·in², deflection specified as 0 at "
      "stations 0 and N, a uniform load w = 10 lb/in given as the load w·h on every station "
      "(half at the two end stations, as any range), N = 40 and 80.";
  c.reference =
      "Mid-span deflection 5 w L⁴ / (384 EI); mid-span moment w L² / 8; shear one station from "
      "a support w (L/2 − h).";
  // References: 5·10·240⁴ / (384·2E10) ≈ 0.0216 in at mid-span, and 10·240² / 8 = 72 000 lb·in.
  const double L = 240, EI = 2e10, w = 10;
  for (const UnitCase& u : {kEnglish, kSi}) {
    for (int n : {40, 80}) {
      // SI runs only at N = 80. English runs at 40 and 80, but only the N = 80 runs are kept,
      // which is why the file name always ends in n80.
      if (u.system == 2 && n == 40) continue;
      const double h = L / n;
      // There are two boundary records, at stations 0 and n. The load per station is w·h, for
      // example 10·6 = 60 lb at N = 40, and it is scaled by force alone because h is still in
      // inches here.
      const engine::ProblemResult p = analyse_last(
          "Simple span\n" + control(u.system, 2, 1) + wall(n, h * u.length) + "1\t0\t0\t0\n1\t" +
              n_text(n) + "\t0\t0\n0\t" + n_text(n) + "\t1\t" +
              num(EI * u.force * u.length * u.length) + "\n1\n1\t0\t" + n_text(n) + "\t" +
              num(w * h * u.force) + "\t0\t0\n0\n0\n",
          n == 80 ? &c : nullptr,
          std::string("b2-simple-span-") + (u.system == 1 ? "english" : "si") + "-n80.kv5d");
      const std::string tag = std::string(u.name) + ", N = " + n_text(n);
      c.rows.push_back({"mid-span deflection, " + tag + " (in)",
                        5 * w * std::pow(L, 4) / (384 * EI), at(p.deflection, n / 2) / u.length,
                        1.0});
      // Magnitudes are compared, so the sign in which the engine prints moment and shear does not
      // enter the row.
      c.rows.push_back({"mid-span moment, " + tag + " (lb·in)", w * L * L / 8,
                        std::fabs(at(p.moment, n / 2)) / (u.force * u.length), 1.0});
      // At N = 80, h = 3 in, so the reference is 10·(120 − 3) = 1170 lb. This row allows 2 % where
      // the others allow 1 %.
      c.rows.push_back({"shear at station 1, " + tag + " (lb)", w * (L / 2 - h),
                        std::fabs(at(p.shear, 1)) / u.force, 2.0});
    }
  }
  return c;
}

Case elastic_foundation_case() {
  Case c;
  c.id = "B3";
  c.title = "Long beam on an elastic foundation";
  c.problem =
      "EI = 1.0E9 lb·in², foundation modulus k = 100 lb/in² (per unit length of the member), a "
      "point load P = 5000 lb at mid-length, length 12/λ. The foundation is given once as "
      "springs k·h on every station and once as linear user p-y curves on every fourth station "
      "(interpolated by the engine between them); both closed by the iteration. N = 40, 80, 160.";
  c.reference =
      "Hetényi's infinite beam: λ = (k / 4EI)^¼; under the load y₀ = P λ / (2k) and "
      "M₀ = P / (4λ).";
  const double EI = 1e9, k = 100, P = 5000;
  // λ = (100 / 4E9)^¼ ≈ 0.01257 per inch, so y₀ ≈ 0.314 in and M₀ ≈ 99 400 lb·in.
  const double lambda = std::pow(k / (4 * EI), 0.25);
  // The ends lie 6/λ from the load, where the infinite beam's decay factor is e⁻⁶ ≈ 0.0025, so the
  // finite member can stand in for the infinite one.
  const double L = 12 / lambda;
  const double y0 = P * lambda / (2 * k), m0 = P / (4 * lambda);
  Series err_springs, err_curves;
  err_springs.name = "springs";
  err_curves.name = "linear p-y curves";
  err_springs.markers = err_curves.markers = true;
  for (int n : {40, 80, 160}) {
    const double h = L / n;
    const std::string N = n_text(n), mid = n_text(n / 2);
    const std::string stiffness = "0\t" + N + "\t1\t" + num(EI) + "\n";
    const std::string load = "1\n1\t" + mid + "\t" + mid + "\t" + num(P) + "\t0\t0\n";
    // First model: springs of k·h per station over stations 0 to N, in English units.
    const std::string springs = "Springs\n" + control(1, 0, 1) + wall(n, h) + stiffness + load +
                                "1\n0\t" + N + "\t1\t" + num(k * h) + "\t0\n0\n";
    // Second model: the control record is told there are n/4 + 1 curves, one for each station j =
    // 0, 4, …, n. Every N used is a multiple of 4, so j reaches n exactly. For example, N = 40
    // gives 11 curves.
    std::string curves =
        "Curves\n" + control(1, 0, 1, n / 4 + 1, 1) + wall(n, h) + stiffness + load + "0\n";
    // Each curve is a straight line through (−ymax, k·ymax) and (ymax, −k·ymax): a resistance of
    // slope −k that spans ten times the expected deflection.
    const double ymax = 10 * y0;
    for (int j = 0; j <= n; j += 4)
      curves += n_text(j) + "\t2\t1\t1\n" + num(-ymax) + "\t" + num(k * ymax) + "\n" + num(ymax) +
                "\t" + num(-k * ymax) + "\n";
    curves += "0\n";
    // Both models run at each N. Only the N = 160 runs are kept and add table rows; the coarser
    // runs feed only the figure.
    for (int which = 0; which < 2; ++which) {
      const engine::ProblemResult p =
          analyse_last(which == 0 ? springs : curves, n == 160 ? &c : nullptr,
                       which == 0 ? "b3-springs-n160.kv5d" : "b3-py-curves-n160.kv5d");
      const double y = at(p.deflection, n / 2);
      Series& err = which == 0 ? err_springs : err_curves;
      err.x.push_back(n);
      err.y.push_back(std::fabs(y - y0) / y0 * 100.0);
      if (n == 160) {
        const std::string tag = which == 0 ? "springs" : "p-y curves";
        c.rows.push_back({"deflection under the load, " + tag + " (in)", y0, y, 1.0});
        c.rows.push_back({"moment under the load, " + tag + " (lb·in)", m0,
                          std::fabs(at(p.moment, n / 2)), 1.0});
        // Tolerance 0 requires an exact 1. For the curve model, a run that left a curve
        // (off_curve) scores 0 even if it closed.
        c.rows.push_back({"iteration closed, " + tag + " (1 = yes)", 1.0,
                          p.closed() && !p.off_curve ? 1.0 : 0.0, 0.0});
      }
    }
  }
  Figure conv = figure("b3-elastic-foundation-convergence",
                       "B3: error of the deflection under the load as the spacing is halved.",
                       "increments N", "|error| (%)");
  conv.log_axes = true;
  conv.series = {err_springs, err_curves};
  c.figures.push_back(conv);
  return c;
}

Case propped_cantilever_case() {
  Case c;
  c.id = "B4";
  c.title = "Propped cantilever on a horizontal tieback";
  c.problem =
      "A wall of length L = 240 in, EI = 5.0E10 lb·in², fixed at its tip, uniform load "
      "w = 20 lb/in, held at its top by one horizontal tieback (θ = 0): area 2 in², modulus "
      "29.0E6 psi, unbonded length 20 ft, spacing 1 ft, no prestress; the analysis width "
      "WA = 12 in is one spacing. N = 80, English and SI units.";
  c.reference =
      "Tieback stiffness k_t = E A / L_u (θ = 0). Propped cantilever on an elastic prop: "
      "R = (3 w L / 8) / (1 + 3 EI / (k_t L³)).";
  const double L = 240, EI = 5e10, w = 20, area = 2, E = 29e6;
  // Axial stiffness EA / L_u with L_u = 20 ft = 240 in: 29E6·2 / 240 ≈ 241 667 lb/in.
  const double kp = E * area / (12 * 20.0);
  // 3wL/8 = 1800 lb, and 3EI / (k_t L³) ≈ 0.0449, so R ≈ 1723 lb.
  const double R = (3 * w * L / 8) / (1 + 3 * EI / (kp * L * L * L));
  for (const UnitCase& u : {kEnglish, kSi}) {
    const bool english = u.system == 1;
    const int n = 80;
    const double h = L / n;
    // The unbonded length and the spacing are given in feet (English) or metres (SI) instead of
    // being scaled by u.length: 20 ft = 6.096 m and 1 ft = 0.3048 m.
    const double free_length = english ? 20.0 : 20 * 0.3048;
    const double spacing = english ? 1.0 : 0.3048;
    const engine::ProblemResult p = analyse_last(
        "Propped\n" + control(u.system, 1, 1, 0, 0, 0, 1) + wall(n, h * u.length, 12 * u.length) +
            "3\t" + n_text(n) + "\t0\t0\n0\t" + n_text(n) + "\t1\t" +
            num(EI * u.force * u.length * u.length) + "\n1\n1\t0\t" + n_text(n) + "\t" +
            num(w * h * u.force) + "\t0\t0\n0\n0\t" + num(area * u.length * u.length) + "\t" +
            num(E * u.force / (u.length * u.length)) + "\t" + num(free_length) + "\t0\t" +
            num(spacing) + "\t0\n0\n",
        &c, std::string("b4-propped-cantilever-") + (english ? "english" : "si") + ".kv5d");
    // With no tieback result the value is NaN, and a row holding NaN never passes. The printed
    // forces are negated before they are compared with the positive R.
    const double fh = p.tiebacks.empty() ? std::nan("") : -p.tiebacks[0].horizontal_per_station;
    const double ft = p.tiebacks.empty() ? std::nan("") : -p.tiebacks[0].per_tieback;
    c.rows.push_back({std::string("prop force, ") + u.name + " (lb)", R, fh / u.force, 1.0});
    c.rows.push_back({std::string("force per tieback, ") + u.name + " (lb)", R, ft / u.force, 1.0});
    // Fixed-end moment w L²/2 − R L ≈ 576 000 − 413 436 = 162 564 lb·in. One station up, the shear
    // (wL − R)·h ≈ 9232 is subtracted, giving about 153 332 lb·in.
    const double fixed_end = w * L * L / 2 - R * L;
    c.rows.push_back({std::string("moment one station above the tip, ") + u.name + " (lb·in)",
                      std::fabs(fixed_end - (w * L - R) * h),
                      std::fabs(at(p.moment, n - 1)) / (u.force * u.length), 1.0});
  }
  return c;
}

Case couple_case() {
  Case c;
  c.id = "B5";
  c.title = "Couple at mid-span of a simply supported beam";
  c.problem =
      "A member of length L = 240 in, EI = 2.0E10 lb·in², deflection specified as 0 at stations "
      "0 and N = 80, a couple T = 1.0E5 lb·in at mid-span; English and SI units.";
  c.reference =
      "Beam theory: reactions ±T/L, so the shear is T/L everywhere; at x ≤ L/2 from a support "
      "y = T x (L² − 4x²) / (24 EI L) and M = T x / L; the moment jumps by T at the couple, where "
      "the printed moment is the mean of the two sides, 0.";
  const double L = 240, EI = 2e10, T = 1e5;
  const int n = 80, s = n / 2;
  // s is the mid-span station, which carries the couple. The deflection reference at x = L/4 = 60
  // in is 1E5·60·(57 600 − 14 400) / (24·2E10·240) = 0.00225 in.
  const double h = L / n, x = L / 4;
  for (const UnitCase& u : {kEnglish, kSi}) {
    // The load record covers station s alone. T sits in the field after the transverse load, which
    // is 0 here, and is scaled by force·length.
    const engine::ProblemResult p =
        analyse_last("Couple\n" + control(u.system, 2, 1) + wall(n, h * u.length) +
                         "1\t0\t0\t0\n1\t" + n_text(n) + "\t0\t0\n0\t" + n_text(n) + "\t1\t" +
                         num(EI * u.force * u.length * u.length) + "\n1\n1\t" + n_text(s) + "\t" +
                         n_text(s) + "\t0\t" + num(T * u.force * u.length) + "\t0\n0\n0\n",
                     &c, std::string("b5-couple-") + (u.system == 1 ? "english" : "si") + ".kv5d");
    const std::string tag = std::string(", ") + u.name;
    c.rows.push_back({"deflection at L/4" + tag + " (in)",
                      T * x * (L * L - 4 * x * x) / (24 * EI * L),
                      std::fabs(at(p.deflection, n / 4)) / u.length, 1.0});
    // Station s − 1 is used because at s the printed moment is the mean of the two sides. The
    // shear reference is 1E5 / 240 ≈ 416.7 lb.
    c.rows.push_back({"shear beside the couple" + tag + " (lb)", T / L,
                      std::fabs(at(p.shear, s - 1)) / u.force, 1.0});
    // At x = L/2 − h = 117 in, M = 1E5·117 / 240 = 48 750 lb·in.
    c.rows.push_back({"moment one station above the couple" + tag + " (lb·in)", T * (L / 2 - h) / L,
                      std::fabs(at(p.moment, s - 1)) / (u.force * u.length), 1.0});
  }
  return c;
}

// Bending stiffness that falls with the moment: EI1 up to M1, then linear
// to EI2 at M2 (as a moment-EI curve gives it).
double cracked_ei(double m, double ei1, double m1, double ei2, double m2) {
  // A moment at or below m1, negative ones included, gives ei1. Beyond m2 the line would
  // extrapolate, but B6's largest moment, Q L = 120 000, equals m2 exactly. For example, m = 90
  // 000 gives 1E9 − 6E8·0.5 = 7E8.
  return m <= m1 ? ei1 : ei1 + (ei2 - ei1) * (m - m1) / (m2 - m1);
}

Case moment_ei_case() {
  Case c;
  c.id = "B6";
  c.title = "Cantilever whose stiffness falls with the moment";
  c.problem =
      "The cantilever of B1 (L = 120 in, fixed at its tip, Q = 1000 lb at the top) with a "
      "moment–EI curve over the whole wall: EI = 1.0E9 lb·in² up to M = 60 000 lb·in, then "
      "falling linearly to 4.0E8 lb·in² at 120 000 lb·in (a section that cracks). N = 80 and "
      "160; closure tolerance 1.0E-6 in.";
  c.reference =
      "The cantilever is statically determinate: M(x) = Q x, curvature φ(x) = M / EI(M), and "
      "the top deflects y₀ = ∫₀ᴸ x φ(x) dx (evaluated here by Simpson's rule with 4000 "
      "intervals). The stiffness at x = 3L/4 is EI(0.75 Q L) = 7.0E8 lb·in².";
  const double L = 120, Q = 1000, ei1 = 1e9, m1 = 60000, ei2 = 4e8, m2 = 120000;
  double y0 = 0;
  const int steps = 4000;
  // Simpson's rule needs an even number of intervals. The weights run 1, 4, 2, …, 4, 1, and the
  // integrand is x·M(x)/EI(M) with M = Q x.
  for (int k = 0; k <= steps; ++k) {
    const double x = L * k / steps;
    const double w = k == 0 || k == steps ? 1 : (k % 2 == 1 ? 4 : 2);
    y0 += w * x * Q * x / cracked_ei(Q * x, ei1, m1, ei2, m2);
  }
  // Multiplying by Δx / 3, with Δx = L / steps, completes Simpson's sum.
  y0 *= L / steps / 3;
  for (int n : {80, 160}) {
    const std::string N = n_text(n);
    // The geometry record is written out here and carries the 1E-6 closure tolerance the problem
    // names. The final table spans stations 0 to N with three points: (0, EI1), (M1, EI1) and (M2,
    // EI2).
    const engine::ProblemResult p = analyse_last(
        "Cracking cantilever\n" + control(1, 1, 1, 0, 0, 1) + N + " " + num(L / n) +
            "\t1000\t1e-06\t0\t12\n3\t" + N + "\t0\t0\n0\t" + N + "\t1\t" + num(ei1) +
            "\n1\n1\t0\t0\t" + num(Q) + "\t0\t0\n0\n0\t" + N + "\t3\n0\t" + num(ei1) + "\n" +
            num(m1) + "\t" + num(ei1) + "\n" + num(m2) + "\t" + num(ei2) + "\n0\n",
        &c, "b6-cracking-cantilever-n" + N + ".kv5d");
    const std::string tag = ", N = " + N;
    c.rows.push_back({"top deflection" + tag + " (in)", y0, at(p.deflection, 0), 1.0});
    c.rows.push_back({"stiffness at 3L/4" + tag + " (lb·in²)",
                      cracked_ei(0.75 * Q * L, ei1, m1, ei2, m2), at(p.ei, 3 * n / 4), 1.0});
    c.rows.push_back({"moment at 3L/4" + tag + " (lb·in)", 0.75 * Q * L,
                      std::fabs(at(p.moment, 3 * n / 4)), 1.0});
    c.rows.push_back({"iteration closed" + tag + " (1 = yes)", 1.0, p.closed() ? 1.0 : 0.0, 0.0});
  }
  c.remark =
      "Without the curve the top deflects 0.576 in (B1). Each stiffness update is a secant "
      "step, so the iteration closes slowly (about 70 passes here; with a closure tolerance of "
      "1.0E-9 in it does not close within the 100 passes).";
  return c;
}

// The cantilever of B1 (fixed at its tip, a load at station 0) with one
// more load-table or spring-table record.
std::string cantilever_with(int n, double L, double EI, double Q, const std::string& loads,
                            const std::string& springs) {
  const std::string N = n_text(n);
  // loads is either empty or one whole record ending in a newline, which raises the load-row count
  // to 2. springs must bring its own count line, for example "0\n" for none.
  const int load_rows = 1 + (loads.empty() ? 0 : 1);
  return "Cantilever\n" + control(1, 1, 1) + wall(n, L / n) + "3\t" + N + "\t0\t0\n0\t" + N +
         "\t1\t" + num(EI) + "\n" + std::to_string(load_rows) + "\n1\t0\t0\t" + num(Q) +
         "\t0\t0\n" + loads + springs + "0\n";
}

Case rotational_restraint_case() {
  Case c;
  c.id = "B7";
  c.title = "Rotational restraint at the top of a cantilever";
  c.problem =
      "The cantilever of B1 (L = 120 in, EI = 1.0E9 lb·in², fixed at its tip, Q = 1000 lb at "
      "the top) with a rotational restraint R = 1.0E8 lb·in per radian at the top (station 0, "
      "spring table), N = 80 and 160.";
  c.reference =
      "Beam theory. The restraint resists the rotation of the top with a couple C = R θ₀ (a "
      "couple of the applied-couple sense, which turns the wall against a positive slope; see "
      "the technical manual's sign conventions). Below it M(x) = Q x + C; with the tip fixed, "
      "θ₀ = −(Q L²/2 + C L)/EI, so C = −R Q L² / (2 (EI + R L)); the top deflects "
      "y₀ = (Q L³/3 + C L²/2)/EI.";
  const double L = 120, EI = 1e9, Q = 1000, R = 1e8;
  // C = −1E8·1000·14 400 / (2·(1E9 + 1.2E10)) ≈ −55 385 lb·in.
  const double C = -R * Q * L * L / (2 * (EI + R * L));
  // θ₀ ≈ −(7.2E6 − 6.646E6) / 1E9 ≈ −5.54E-4 rad.
  const double theta0 = -(Q * L * L / 2 + C * L) / EI;
  // y₀ ≈ (5.76E8 − 3.988E8) / 1E9 ≈ 0.177 in, against 0.576 in without the restraint.
  const double y0 = (Q * L * L * L / 3 + C * L * L / 2) / EI;
  for (int n : {80, 160}) {
    const double h = L / n;
    // The spring table has one record at station 0 carrying R, and the load table keeps only Q.
    const engine::ProblemResult p =
        analyse_last(cantilever_with(n, L, EI, Q, "", "1\n0\t0\t1\t0\t" + num(R) + "\n"),
                     n == 80 ? &c : nullptr, "b7-rotational-restraint-n80.kv5d");
    const std::string tag = ", N = " + n_text(n);
    c.rows.push_back({"top deflection" + tag + " (in)", y0, at(p.deflection, 0), 0.5});
    c.rows.push_back({"top slope" + tag + " (rad)", theta0, at(p.slope, 0), 0.5});
    // These rows are signed, unlike B1's, so the sign of C is checked too. At N = 80 the reference
    // is 1500 − 55 385 ≈ −53 885 lb·in.
    c.rows.push_back(
        {"moment at station 1, x = h" + tag + " (lb·in)", Q * h + C, at(p.moment, 1), 0.5});
    c.rows.push_back({"moment one station above the tip" + tag + " (lb·in)", Q * (L - h) + C,
                      at(p.moment, static_cast<std::size_t>(n - 1)), 0.5});
    c.rows.push_back({"shear at station 1, x = h" + tag + " (lb)", Q, at(p.shear, 1), 0.5});
  }
  c.remark =
      "Without the restraint the top deflects 0.576 in (B1). The moment printed at station 0 is "
      "the mean of the moments on its two sides, 0 above and C below (C/2), as at any station "
      "that carries a couple. The restraint's couple acts in the equations as a pair of forces "
      "on the stations beside it, which the printed shear and net reaction leave out as they "
      "do for an applied couple: the shear beside the restraint is the load Q.";
  return c;
}

Case axial_load_case() {
  Case c;
  c.id = "B8";
  c.title = "Cantilever under an axial load";
  c.problem =
      "The cantilever of B1 (L = 120 in, EI = 1.0E9 lb·in², fixed at its tip, Q = 1000 lb at "
      "the top) with an axial compression P = 50 000 lb over the whole wall (load table, "
      "stations 0 to N; 0.29 of the buckling load π² EI / (4 L²)), N = 80 and 160.";
  c.reference =
      "Beam-column theory (second order), with k = √(P/EI) and x down from the top: the "
      "moment M(x) = Q sin(kx) / (k cos(kL)) includes P times the deflection; the top deflects "
      "y₀ = Q (tan(kL) − kL) / (P k). The program prints the shear as dM/dx = "
      "Q cos(kx)/cos(kL) and the net reaction per station as h d²M/dx² = −h P M/EI: neither "
      "holds the P θ terms, so the printed shear is not the horizontal force in the wall, which "
      "is Q everywhere.";
  const double L = 120, EI = 1e9, Q = 1000, P = 5e4;
  // k = √(5E-5) ≈ 0.00707 per inch, so kL ≈ 0.849, cos(kL) ≈ 0.661, and y₀ ≈ 0.810 in.
  const double k = std::sqrt(P / EI);
  const double y0 = Q * (std::tan(k * L) - k * L) / (P * k);
  // Second-order moment, which grows from 0 at the top to Q tan(kL)/k at the tip.
  auto moment = [&](double x) { return Q * std::sin(k * x) / (k * std::cos(k * L)); };
  for (int n : {80, 160}) {
    const double h = L / n;
    const std::string N = n_text(n);
    // The extra load record applies axial P over stations 0 to N, and "0\n" leaves the spring
    // table empty.
    const engine::ProblemResult p =
        analyse_last(cantilever_with(n, L, EI, Q, "1\t0\t" + N + "\t0\t0\t" + num(P) + "\n", "0\n"),
                     n == 80 ? &c : nullptr, "b8-axial-load-n80.kv5d");
    const std::string tag = ", N = " + N;
    const double xm = L / 2;
    c.rows.push_back({"top deflection" + tag + " (in)", y0, at(p.deflection, 0), 0.5});
    c.rows.push_back({"moment one station above the tip" + tag + " (lb·in)", moment(L - h),
                      at(p.moment, static_cast<std::size_t>(n - 1)), 0.5});
    // The reference is cos(0.424) / cos(0.849) ≈ 1.38 times Q, the printed dM/dx rather than the
    // horizontal force.
    c.rows.push_back({"printed shear at mid-height, dM/dx" + tag + " (lb)",
                      Q * std::cos(k * xm) / std::cos(k * L),
                      at(p.shear, static_cast<std::size_t>(n / 2)), 0.5});
    // At N = 80, M(L/2) ≈ 88 080 lb·in, so the reference is −1.5·5E4·88 080 / 1E9 ≈ −6.6 lb.
    c.rows.push_back({"printed net reaction at mid-height, −h P M/EI" + tag + " (lb)",
                      -h * P * moment(xm) / EI, at(p.reaction, static_cast<std::size_t>(n / 2)),
                      0.5});
  }
  c.remark =
      "Without the axial load the top deflects 0.576 in (B1); with it 0.810 in. The printed "
      "shear at mid-height is Q − P θ there, about 1.38 times Q: a checker who wants the "
      "horizontal shear adds P θ to the printed shear (θ is printed too), and the soil force "
      "of a station is the printed net reaction plus h P d²y/dx² less the station's applied "
      "load.";
  return c;
}

}  // namespace

Chapter beam_column_chapter() {
  Chapter ch;
  ch.title = "Beam-column";
  ch.introduction =
      "Whole analyses of data files, solved by the finite-difference beam-column and its "
      "iteration, against closed-form beam theory worked out by hand (independent references). "
      "Results in SI units are converted back to pounds and inches for the table so that both "
      "systems meet the same reference. The references are evaluated at the stations whose "
      "values the rows compare, where the program defines its results.";
  // Each case runs its analyses while it is built, so building the chapter runs every beam-column
  // analysis in this order.
  ch.cases = {cantilever_case(),           simple_span_case(), elastic_foundation_case(),
              propped_cantilever_case(),   couple_case(),      moment_ei_case(),
              rotational_restraint_case(), axial_load_case()};
  return ch;
}

}  // namespace korvex::verification
