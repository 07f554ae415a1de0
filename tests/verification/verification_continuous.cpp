// Continuous walls, water on each face and clay below the water table: the
// springs of a continuous wall against published passive coefficients and
// movements, the results per unit width at several widths, each face's
// effective stress against hydrostatics, an undrained clay's active pressure
// in total stress, and a cantilever sheet pile against Das's limit
// equilibrium at its own embedment.
#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/engine/unit_labels.h"
#include "korvex/soil/continuous_wall_limits.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/py_generation.h"
#include "korvex/soil/py_profile.h"
#include "korvex/soil/py_properties.h"
#include "korvex/soil/wall_face_stress.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGw = 9.81;  // the engine's unit weight of water, kN/m³

double radians(double degrees) {
  return degrees * kPi / 180.0;
}

// Rankine's active coefficient, level ground.
double rankine_ka(double phi_degrees) {
  // For φ = 30°, sin φ = 0.5 and Ka = 0.5 / 1.5 = 1/3. CW1 adds this value back as the active
  // pressure behind the wall.
  const double s = std::sin(radians(phi_degrees));
  return (1 - s) / (1 + s);
}

// Builds a layer whose properties are the same at top and bottom, with φ in degrees. Types 3 and
// below get 0.005 as the fourth property and every other type gets 0. Every layer gets 20000 as
// the fifth. The thickness is left for continuous_stage to set from the bottom depths.
soil::SoilLayer layer(int type, double bottom, double gamma, double c, double phi) {
  soil::SoilLayer l;
  l.type = type;
  l.bottom_depth = bottom;
  l.top = {gamma, c, phi, type <= 3 ? 0.005 : 0.0, 20000, 0};
  l.bottom = l.top;
  return l;
}

// A continuous wall (WA = WP = 1 m), SI, increments of 0.1 m, with generated
// pressure and curves.
soil::StageInput continuous_stage(double free_height, double length, double wtb, double wte,
                                  std::vector<soil::SoilLayer> layers) {
  // Unit system 2 is the SI of the problem texts. Both widths are 1 m, the WA = WP = 1 m of a
  // continuous wall, so the generated springs are per metre of wall.
  soil::StageInput in;
  in.unit_system = 2;
  in.earth_pressure_code = 2;
  in.py_curve_code = 2;
  in.free_height = free_height;
  in.active_width = 1;
  in.py_width = 1;
  in.water_depth_backfill = wtb;
  in.water_depth_excavation = wte;
  in.increment_length = 0.1;
  // One node per 0.1 m increment, rounded to the nearest whole count, so a 12 m wall gets 120
  // nodes.
  in.node_count = static_cast<int>(std::lround(length / 0.1));
  in.wall_length = length;
  // Each thickness is the step between consecutive bottom depths, so the layers must be listed
  // from the top with growing bottoms. A single layer down to 20 m gets a thickness of 20.
  double top = 0;
  for (soil::SoilLayer& l : layers) {
    l.thickness = l.bottom_depth - top;
    top = l.bottom_depth;
  }
  in.layers = std::move(layers);
  return in;
}

// The generated curves of a stage, as the generator records them (the
// multipliers and the offset applied, before the curve file).
std::vector<soil::GeneratedCurve> generated(const soil::StageInput& in) {
  std::vector<soil::GeneratedCurve> curves;
  std::ostringstream report, monitor, console, file;
  // The report, monitor, console and file streams only absorb output, and the cases compare the
  // curve list the generator fills. A generator that throws leaves no curves. Then nearest returns
  // null and the rows read NaN, instead of the throw stopping the whole verification run.
  try {
    soil::generate_py_curves(in, 0.0, engine::UnitLabels::for_code(in.unit_system),
                             {report, monitor, console}, file, &curves);
  } catch (...) {
    curves.clear();
  }
  return curves;
}

// The curve nearest to depth x below the excavation level; null without
// curves.
const soil::GeneratedCurve* nearest(const std::vector<soil::GeneratedCurve>& curves, double x) {
  // Among equally near curves the first one met is kept, because only a strictly smaller distance
  // replaces it. Callers take the reference at this curve's own depth rather than at the requested
  // x.
  const soil::GeneratedCurve* best = nullptr;
  for (const soil::GeneratedCurve& c : curves)
    if (best == nullptr || std::fabs(c.x - x) < std::fabs(best->x - x)) best = &c;
  return best;
}

// The deflection at which a face reaches its largest resistance.
double full_mobilisation(const soil::FacePoints& f) {
  // Dereferences the largest element, so the face must hold points. Returns the deflection of the
  // first point within a relative 1e-9 of the peak. On an elastic–perfectly plastic face that is
  // the corner where the rise meets the plateau; later plateau points are ignored.
  const double top = *std::max_element(f.p.begin(), f.p.end());
  for (int k = 0; k < soil::kFacePoints; ++k)
    if (f.p[k] >= top - 1e-9 * std::fabs(top)) return f.y[k];
  return std::nan("");
}

// The largest moment of a closed solution in magnitude; NaN otherwise.
double largest_moment(const engine::ProblemResult& p) {
  // Takes magnitudes from 0 upward, so moments of −250 and 180 give 250. An empty or unclosed
  // result gives NaN, which makes its row fail.
  double m = 0;
  for (double v : p.moment) m = std::max(m, std::fabs(v));
  return p.moment.empty() || !p.closed() ? std::nan("") : m;
}

Case passive_pressure() {
  Case c;
  c.id = "CW1";
  c.title = "Passive pressure of a continuous wall";
  c.basis = Basis::kPublishedTable;
  c.basis_note =
      "The reference coefficients are Caquot and Kerisel's log-spiral values as the Caltrans "
      "Trenching and Shoring Manual gives them (Example 8-1); the program's coefficient is the "
      "closed form of UFC 3-220-20 Eq. 4-12, which approximates the log-spiral.";
  c.problem =
      "The passive coefficient of a sand with φ = 30° for a vertical wall and level ground, and "
      "the springs of a continuous wall (WA = WP = 1 m, SI): a 4 m cut in dry sand, φ = 30°, "
      "γ = 18 kN/m³, wall 12 m long, increments of 0.1 m, generated pressure and curves. "
      "Compared is the passive pressure in front of the wall that the excavation face's spring "
      "reaches at full mobilisation, at the curves nearest 1, 3 and 6 m below the excavation "
      "level (x).";
  c.reference =
      "Caquot–Kerisel for a vertical wall and level ground at φ = 30°: Kp = 6.30 with δ = φ and "
      "6.30 × 0.746 = 4.70 with δ = φ/2 (Caltrans, Ex. 8-1); δ = 0 is Rankine, (1 + sin φ)/"
      "(1 − sin φ) = 3.00. The program's wall friction is δ = φ/2 (FHWA GEC-4 for sheet-pile "
      "walls). In front the passive pressure is Kp γ x. The spring at full mobilisation holds "
      "b (σp,front − σa,back) (technical manual, section 8.8): the passive pressure is read "
      "from it by adding back the Rankine active pressure behind, Ka γ (H + x), Ka = 1/3.";
  const double phi = radians(30);
  const soil::WallSoil sand{soil::kSand, phi, 0.0};
  // Tolerances are per cent of the reference. The closed form of Eq. 4-12 may lie 6 % from the
  // table, but at δ = 0 it must reduce to Rankine's 3.00 within 1e-6 %.
  c.rows.push_back(
      {"Kp, δ = φ/2, the springs' coefficient", 4.70, soil::passive_coefficient(sand), 6.0});
  c.rows.push_back({"Kp, δ = φ (Eq. 4-12)", 6.30, soil::log_spiral_passive(phi, phi), 6.0});
  c.rows.push_back({"Kp, δ = 0 (Eq. 4-12)", 3.0, soil::log_spiral_passive(phi, 0.0), 1e-6});
  const double H = 4, gamma = 18;
  // Water at 100 m on both sides lies below the 12 m wall and the 20 m layer, so the sand is dry,
  // as the problem states.
  const auto curves = generated(continuous_stage(H, 12, 100, 100, {layer(4, 20, gamma, 0, 30)}));
  for (double x : {1.0, 3.0, 6.0}) {
    const soil::GeneratedCurve* g = nearest(curves, x);
    // The reference is evaluated at the found curve's own depth. Without curves the requested x is
    // reported and the computed value stays NaN.
    const double at = g != nullptr ? g->x : x;
    double computed = std::nan("");
    if (g != nullptr) {
      // The excavation face's largest resistance is the net spring b (σp − σa) with b = 1 m, so
      // adding Ka γ (H + x) gives back σp. At x = 1 m the added term is 18 × 5 / 3 = 30 kPa,
      // against a reference of 4.70 × 18 × 1 = 84.6 kPa.
      const double top = *std::max_element(g->excavation.p.begin(), g->excavation.p.end());
      computed = top + rankine_ka(30) * gamma * (H + at);
    }
    c.rows.push_back({"passive pressure in front at x = " + num(at, 4) + " m (kPa)",
                      4.70 * gamma * at, computed, 6.0});
  }
  c.remark =
      "Eq. 4-12 lies 5.1 % below Caquot and Kerisel's value at δ = φ/2, on the safe side, and "
      "5.2 % above it at δ = φ, which the program does not use. Coulomb's coefficient, which "
      "UFC 3-220-20 warns overstates passive pressure, is 4.98 at δ = φ/2 and 10.10 at δ = φ; "
      "the pile criteria's earlier continuous-wall rule took Coulomb times the factor A of "
      "single piles, up to 2.83 times it.";
  return c;
}

Case mobilisation() {
  Case c;
  c.id = "CW2";
  c.title = "Movements that mobilise a continuous wall's springs";
  c.basis = Basis::kPublishedTable;
  c.basis_note =
      "The movements are those of Clough and Duncan (1991) as the Caltrans Trenching and Shoring "
      "Manual tabulates them (Table 4-1). The density class a sand takes from its friction angle "
      "(loose at 29°, medium dense at 33°, dense at 38°) and the height each movement is a share "
      "of (the depth of the spring on its own face) are the program's own readings.";
  c.problem =
      "Continuous walls (WA = WP = 1 m, SI), a 4 m cut, one dry layer: sand of φ = 29°, 33° and "
      "38° (γ = 18 kN/m³), a silt (c = 5 kPa, φ = 30°) and a clay (su = 50 kPa). The curve "
      "nearest x = 2 m below the excavation level: the deflection at which its excavation face "
      "reaches its largest resistance, divided by x, and for the 33° sand also the deflection "
      "where its backfill face reaches passive, divided by H + x, and the resistance at half "
      "the movement.";
  c.reference =
      "Movement to passive as a share of the height: loose sand 0.04, medium-dense sand 0.02, "
      "dense sand 0.01, compacted silt 0.02, compacted clay 0.05. Between them each face is "
      "linear (elastic–perfectly plastic, the subgrade-reaction springs of CWALSSI and EN 1997-1 "
      "§9.5.4): at half the movement, half the resistance.";
  // Each soil with the movement ratio its class takes from the table. Type, c and φ (in degrees)
  // are passed to layer as given, following the problem text's sands, silt and clay.
  struct Soil {
    const char* name;
    int type;
    double c, phi, ratio;
  };
  const Soil soils[] = {{"loose sand, φ = 29°", 4, 0, 29, 0.04},
                        {"medium-dense sand, φ = 33°", 4, 0, 33, 0.02},
                        {"dense sand, φ = 38°", 4, 0, 38, 0.01},
                        {"silt, c = 5 kPa, φ = 30°", 5, 5, 30, 0.02},
                        {"clay, su = 50 kPa", 3, 50, 0, 0.05}};
  const double H = 4;
  // Each soil gets its own dry stage: a 12 m wall, a 4 m cut and water at 100 m on both faces.
  for (const Soil& s : soils) {
    const auto curves =
        generated(continuous_stage(H, 12, 100, 100, {layer(s.type, 20, 18, s.c, s.phi)}));
    const soil::GeneratedCurve* g = nearest(curves, 2.0);
    const double x = g != nullptr ? g->x : 2.0;
    // The movement over x: for the medium-dense sand at x = 2 m the corner should lie at 0.02 × 2
    // = 0.04 m. A tolerance of 0.01 % requires the tabulated ratio almost exactly.
    c.rows.push_back({std::string(s.name) + ": movement to passive in front / x", s.ratio,
                      g != nullptr ? full_mobilisation(g->excavation) / x : std::nan(""), 0.01});
    // Only the 33° sand also checks the backfill face and the shape of the rise. The comparison
    // with 33 is exact because the value is the table's literal.
    if (s.phi != 33) continue;
    // The backfill face counts its height from the top of the wall, so the divisor is H + x. At x
    // = 2 m the expected movement is 0.02 × 6 = 0.12 m.
    c.rows.push_back({std::string(s.name) + ": movement to passive behind / (H + x)", s.ratio,
                      g != nullptr ? full_mobilisation(g->backfill) / (H + x) : std::nan(""),
                      0.01});
    double half = std::nan("");
    if (g != nullptr) {
      // Copies the face's points into vectors so that polyline can read between them.
      const std::vector<double> ys(g->excavation.y.begin(), g->excavation.y.end());
      const std::vector<double> ps(g->excavation.p.begin(), g->excavation.p.end());
      const double yp = full_mobilisation(g->excavation);
      const double start = ps.front(), top = polyline(ys, ps, yp);
      // The resistance at zero deflection is subtracted first, so a face that starts above zero is
      // judged by its rise alone. On a straight rise the share is exactly 0.5.
      half = (polyline(ys, ps, yp / 2) - start) / (top - start);
    }
    c.rows.push_back(
        {std::string(s.name) + ": share of the resistance at half the movement", 0.5, half, 0.01});
  }
  return c;
}

// A continuous wall in sand with water on both sides, analysed per `b`
// metres of wall (WA = WP = b, EI and nothing else scaled): cut 4 m, water
// 2 m behind and 5 m in front, wall 12 m, increments of 0.1 m.
std::string sheet_pile_per(double b) {
  // The classic locale keeps the decimal point a dot whatever the global locale is. Ten digits
  // carry b and 50000 b into the data file without rounding them.
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  // b enters three records, once as the stiffness 50000 b. The rest of the text is identical for
  // every width, so only the analysis width changes between runs.
  s << "Sheet pile per " << b << " m\n"
    << "2 0\t1\t0\t2\t2 0 1 0 0\n"
    << "120 0.1\t10\t1e-06\t4\t" << b << "\n"
    << "0\t120\t1\t" << 50000 * b << "\n0\n0\n"
    << "4\t" << b << "\t" << b << "\t2\t5\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n"
    << "4 20\n19 0 32 0 20000 0\n19 0 32 0 20000 0\n0\n";
  return s.str();
}

Case width_independence() {
  Case c;
  c.id = "CW3";
  c.title = "A continuous wall analysed per 0.5, 1 and 2 m";
  c.basis = Basis::kSelfConsistency;
  c.basis_note =
      "The program against itself at another analysis width: every force of a continuous wall "
      "is a pressure times the width and no length depends on it, so the results per unit "
      "width must not move. It shows that they do not; it does not show that they are right.";
  c.problem =
      "A cantilever sheet pile (EI = 50 000 kN·m² per metre), 12 m long, 4 m cut in sand "
      "(φ = 32°, γ = 19 kN/m³), water 2 m behind and 5 m in front, generated pressure and "
      "curves, increments of 0.1 m; analysed per b = 0.5, 1 and 2 m of wall (WA = WP = b, EI "
      "times b).";
  c.reference = "The analysis per 1 m.";
  // Only the 1 m run is passed the case and a file name. The 0.5 and 2 m runs are compared but not
  // recorded with the case.
  const engine::ProblemResult one = analyse_last(sheet_pile_per(1), &c, "cw3-sheet-pile-1m.kv5d");
  for (double b : {0.5, 2.0}) {
    const engine::ProblemResult p = analyse_last(sheet_pile_per(b));
    const std::string tag = "per " + num(b, 4) + " m: ";
    // Moments scale with the analysed width, so each run's moment is divided by b before
    // comparison; per 2 m the program should report twice the 1 m moment. Head deflections are
    // compared undivided, because loads and stiffness both grow with b.
    c.rows.push_back({tag + "largest moment per metre (kN·m/m)", largest_moment(one),
                      largest_moment(p) / b, 0.5});
    // at reads node 0, the head of the wall. The factor 1000 turns metres into millimetres.
    c.rows.push_back({tag + "head deflection (mm)", at(one.deflection, 0) * 1000,
                      at(p.deflection, 0) * 1000, 0.5});
  }
  return c;
}

Case water_on_each_face() {
  Case c;
  c.id = "CW4";
  c.title = "Water on each face";
  c.basis = Basis::kClosedForm;
  c.problem =
      "The bundled sheet pile (English units): a 10 ft cut, sand of γ = 0.066840 lb/in³ to "
      "16 ft and 0.072338 lb/in³ below, water at 14 ft behind the wall and at the excavation "
      "level (10 ft) in front. Compared are the mean effective unit weight of each face between "
      "the excavation level and x (the weight the row criteria use) and each face's effective "
      "vertical stress (the continuous wall's springs), at x = 2, 5 and 10 ft below the "
      "excavation level.";
  c.reference =
      "Hydrostatics: each face is submerged (γ − γw, γw = 0.036 lb/in³) below its own water "
      "table, the excavation face below 10 ft, the backfill face below 14 ft. In front "
      "σ'v = Σ γ' dz from the excavation level; behind σ'v = Σ γ dz from the top of the wall "
      "less γw (z − 14 ft)⁺. The mean weight of a face is its σ'v gained below the excavation "
      "level, divided by x.";
  soil::StageInput in;
  // English units: lengths in inches and stresses in psi. 120 is the 10 ft cut, 168 the 14 ft
  // water behind, 192 the 16 ft layer boundary and 360 the 30 ft wall, that is 60 increments of 6
  // in.
  in.unit_system = 1;
  in.earth_pressure_code = 2;
  in.py_curve_code = 2;
  in.free_height = 120;
  in.active_width = 12;
  in.py_width = 12;
  in.water_depth_backfill = 168;
  in.water_depth_excavation = 120;
  in.node_count = 60;
  in.increment_length = 6;
  in.wall_length = 360;
  // The unit weights carry more digits than the problem text gives. gw is the engine's 0.036
  // lb/in³.
  const double g1 = 0.066840278, g2 = 0.072337963, gw = 0.036;
  soil::SoilLayer upper, lower;
  upper.type = lower.type = 4;
  upper.bottom_depth = 192;
  upper.thickness = 192;
  upper.top = {g1, 0, 32, 0, 90, 0};
  upper.bottom = upper.top;
  lower.bottom_depth = 600;
  lower.thickness = 408;
  lower.top = {g2, 0, 36, 0, 125, 0};
  lower.bottom = lower.top;
  in.layers = {upper, lower};
  // Integrals of the unit weight by hand: total from the surface to z, and
  // the effective of each face.
  auto total = [&](double z) { return g1 * std::min(z, 192.0) + g2 * std::max(0.0, z - 192); };
  // Behind the wall only the depth below 168 in is submerged, so back(z) is the total weight less
  // the water weight from there down.
  auto back = [&](double z) { return total(z) - gw * std::max(0.0, z - 168); };
  // In front the water stands at the cut, so all depth below 120 in is submerged. At x = 24 in,
  // front = 24 × (0.066840 − 0.036) = 0.740 psi.
  auto front = [&](double x) { return total(120 + x) - total(120) - gw * x; };
  std::ostringstream report, monitor, console;
  // The mean weights come from the p-y properties and the stresses from the face-stress object.
  // These are two separate routes through the soil kernel, each checked against the same hand
  // integrals.
  const soil::PyProfile profile = soil::build_py_profile(in);
  const soil::PyProperties props(profile, {report, monitor, console});
  const soil::WallFaceStress stress(in);
  for (double ft : {2.0, 5.0, 10.0}) {
    const double x = 12 * ft;
    const std::string at_x = " at x = " + num(ft, 4) + " ft";
    c.rows.push_back({"excavation face: mean γ'" + at_x + " (lb/in³)", front(x) / x,
                      props.gamma_avg(x, soil::Face::kExcavation), 1e-6});
    // The backfill mean is the stress gained below the cut, back(120 + x) − back(120), divided by
    // x. For x up to 48 in this stays above the 168 in water table and equals 0.066840.
    c.rows.push_back({"backfill face: mean γ'" + at_x + " (lb/in³)",
                      (back(120 + x) - back(120)) / x, props.gamma_avg(x, soil::Face::kBackfill),
                      1e-6});
    c.rows.push_back(
        {"excavation face: σ'v" + at_x + " (psi)", front(x), stress.excavation(x), 1e-6});
    // The backfill stress is read at 120 + x, its depth from the top of the wall, because that
    // face counts from the surface.
    c.rows.push_back(
        {"backfill face: σ'v" + at_x + " (psi)", back(120 + x), stress.backfill(120 + x), 1e-6});
  }
  // The whole wall as the front water table is lowered.
  auto head = [](double wte) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << "Sheet pile\n1 0\t1\t0\t2\t2 0 1 0 0\n60 6\t10\t0.00001\t120\t12\n0\t60\t1\t5.336E9\n0\n"
         "0\n120\t12\t12\t168\t"
      << wte
      << "\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n2\n4 192\n0.066840278 0 32 0 90 0\n0.066840278 0 32 0 "
         "90 0\n4 600\n0.072337963 0 36 0 125 0\n0.072337963 0 36 0 125 0\n0\n";
    return at(analyse_last(s.str()).deflection, 0);
  };
  std::ostringstream remark;
  remark.imbue(std::locale::classic());
  remark.precision(4);
  // Front water at 120, 168, 240 and 360 in is 10, 14, 20 and 30 ft; the last lies at the wall's
  // tip.
  remark << "Lowering the water in front from the excavation level (10 ft) to 14, 20 and 30 ft "
            "makes the soil in front heavier and the wall stiffer: the head deflects "
         << head(120) << ", " << head(168) << ", " << head(240) << " and " << head(360)
         << " in. (When both faces took the backfill's water table, moving the front water "
            "table barely moved the answer.)";
  c.remark = remark.str();
  return c;
}

// Sand 0 to 4 m (γ = 19 kN/m³, φ = 30°) over stiff clay (γ = 20 kN/m³,
// su = 30 kPa) to 16 m, water 2 m behind the wall and at the cut (8 m) in
// front; a wall 16 m long fixed at its tip, no springs, generated pressure.
// SI, or English with every value converted.
std::string clay_wall(bool english) {
  // An English value is the SI value times these factors: inches per metre, lb/in³ per kN/m³ and
  // psi per kPa. In SI every factor is 1.
  const double m = english ? 39.37007874015748 : 1.0;  // length
  const double w = english ? 0.0036839 : 1.0;          // unit weight
  const double s = english ? 0.14503773773 : 1.0;      // stress
  std::ostringstream d;
  d.imbue(std::locale::classic());
  d.precision(10);
  d << "Clay below the water table\n"
    << (english ? 1 : 2) << " 1\t1\t0\t2\t0 0 1 0 0\n"
    << "160 " << 0.1 * m << "\t1000\t1e-9\t" << 8 * m << "\t" << m << "\n"
    << "3\t160\t0\t0\n0\t160\t1\t" << 1e5 * (english ? 1 / (0.004448222 * 0.0254 * 0.0254) : 1)
    << "\n0\n0\n"
    << 8 * m << "\t" << m << "\t" << m << "\t" << 2 * m << "\t" << 8 * m << "\t1\t1\t0\n"
    << "0\t0\t0\t0\t0\t0\n0\n2\n"
    << "4 " << 4 * m << "\n"
    << 19 * w << " 0 30 0 0 0\n"
    << 19 * w << " 0 30 0 0 0\n"
    << "2 " << 16 * m << "\n"
    << 20 * w << " " << 30 * s << " 0 0.005 0 0\n"
    << 20 * w << " " << 30 * s << " 0 0.005 0 0\n0\n";
  return d.str();
}

Case clay_in_total_stress() {
  Case c;
  c.id = "CW5";
  c.title = "Undrained clay below the water table";
  c.basis = Basis::kClosedForm;
  c.problem =
      "Sand 0 to 4 m (γ = 19 kN/m³, φ = 30°) over stiff clay (γ = 20 kN/m³, su = 30 kPa), water "
      "2 m behind the wall and at the excavation level (8 m) in front; generated pressure, "
      "WA = 1 m; SI and the same in English units (lb, in). Compared is the pressure on the "
      "wall at depths where the reference is given, read between the program's pressure "
      "points.";
  c.reference =
      "Total stress in the undrained clay (FHWA GEC-4 Eq. 6; φ = 0, Ka = 1): σa = σv − 2su with "
      "σv the total vertical stress and no separate water pressure, so at depth z in the clay "
      "19·4 + 20 (z − 4) − 60 kPa: 20.0 kPa at 4.2 m and 96.0 kPa at 8 m. In the drained sand "
      "Ka (σv − u) + u, Ka = 1/3, u = γw (z − 2): 25.54 kPa at 3 m (γw = 9.81 kN/m³; in English "
      "units the engine's 0.036 lb/in³).";
  // gw: the engine's unit weight of water, 9.81 kN/m³ or 0.036 lb/in³.
  auto reference = [](double z, double gw) {
    // Sand above 4 m: Ka = 1/3 on the effective stress, plus the full water pressure below the 2 m
    // table. At z = 3 m: (57 − 9.81) / 3 + 9.81 = 25.54 kPa.
    if (z <= 4) return (19 * z - gw * std::max(0.0, z - 2)) / 3 + gw * std::max(0.0, z - 2);
    // Clay in total stress: σv less 2 su = 60 kPa, with no separate water term. At 6 m: 76 + 40 −
    // 60 = 56 kPa.
    return 19.0 * 4 + 20 * (z - 4) - 60;
  };
  for (bool english : {false, true}) {
    // The English water weight is taken back into kN/m³ (0.036 / 0.0036839, about 9.77). The SI
    // formula then reproduces the water weight the engine uses in English.
    const double gw = english ? 0.036 / 0.0036839 : kGw;
    const double m = english ? 39.37007874015748 : 1.0;
    const double kpa = english ? 0.14503773773 : 1.0;  // psi per kPa
    const engine::ProblemResult p =
        analyse_last(clay_wall(english), &c,
                     english ? "cw5-clay-below-water-english.kv5d" : "cw5-clay-below-water.kv5d");
    std::vector<double> zs, ps;
    for (const engine::PressureResult& e : p.earth_pressure) {
      zs.push_back(e.depth);
      ps.push_back(e.total / m);  // per unit width of wall
    }
    const std::string unit = english ? " (psi)" : " (kPa)";
    // One depth lies in the sand and three in the clay. 4.2 m lies just below the interface, where
    // the pressure drops from the sand's value to the clay's 20 kPa.
    for (double z : {3.0, 4.2, 6.0, 8.0}) {
      const std::string where =
          "z = " + num(z, 4) + " m" + (english ? " (" + num(z * m, 5) + " in)" : "");
      // Depths are passed in program units (z times m), so the reference converts back to metres,
      // evaluates in kPa and scales to psi. The same function serves as the sampled value, so its
      // sampling part is zero.
      c.rows.push_back(
          at_reference_point((z <= 4 ? "sand, " : "clay, ") + where + unit, z * m, zs, ps,
                             [&](double zz) { return reference(zz / m, gw) * kpa; },
                             [&](double zz) { return reference(zz / m, gw) * kpa; }, 0.1));
    }
  }
  c.remark =
      "With the pore pressure at the clay's top taken off (the common reading), the clay was "
      "loaded by 76.4 kPa at 8 m and 0.38 kPa at 4.2 m: unconservative by γw times the depth of "
      "the clay's top below the water table.";
  return c;
}

Case das_example() {
  Case c;
  c.id = "CW6";
  c.title = "Cantilever sheet pile against limit equilibrium (Das Ex. 14.1)";
  c.basis = Basis::kWorkedExample;
  c.basis_note =
      "Das's worked example recomputed from its inputs by his method (the printed answers "
      "could not be seen), with the springs' passive coefficient in place of Rankine's.";
  // Ka at 32° is (1 − 0.530) / (1 + 0.530), about 0.307. The springs' Kp is the log-spiral value
  // at δ = 16°.
  const double ka = rankine_ka(32);
  const double kp = soil::log_spiral_passive(radians(32), radians(16));
  // das_cantilever gives L3, P, z̄, L4, D and Mmax from Ka, Kp, the two unit weights, L1 = 2 m and
  // L2 = 3 m. The Rankine result appears only in the reference text; the rows use le.
  const DasCantilever le = das_cantilever(ka, kp, 15.9, 19.33, 2, 3);
  const DasCantilever rankine = das_cantilever(ka, 1 / ka, 15.9, 19.33, 2, 3);
  c.problem =
      "Das, Principles of Foundation Engineering, Example 14.1: a cantilever sheet pile in sand, "
      "φ' = 32°, γ = 15.9 kN/m³ above and γsat = 19.33 kN/m³ below the water table, L1 = 2 m "
      "above the water table and L2 = 3 m below it to the dredge line, the same water level on "
      "both sides. Analysed as a continuous wall per metre (EI = 50 000 kN·m²/m, increments of "
      "0.05 m, generated pressure and curves) with the embedment 1.1 and 1.5 times the limit "
      "embedment D of the reference.";
  std::ostringstream ref;
  ref.imbue(std::locale::classic());
  ref.precision(4);
  ref << "Net pressures with simplified fixed-earth support (Das, ch. 14): L3 = σ'2/(γ'(Kp − Ka)), "
         "the resultant P above the point of zero net pressure and its arm z̄, L4 from "
         "L4⁴ + A1 L4³ − A2 L4² − A3 L4 − A4 = 0, D = L3 + L4, and the largest moment "
         "P (z̄ + z') − γ'(Kp − Ka) z'³/6 at z' = √(2P/(γ'(Kp − Ka))) below that point. With "
         "Rankine's Kp = "
      << 1 / ka << " this gives L3 = " << rankine.l3 << " m, P = " << rankine.p
      << " kN/m, z̄ = " << rankine.zbar << " m, L4 = " << rankine.l4 << " m, D = " << rankine.d
      << " m and Mmax = " << rankine.mmax
      << " kN·m/m (the book's answer as recomputed in the literature note: D = 5.40 m, Mmax = "
         "209.6 kN·m/m). With the springs' log-spiral Kp = "
      << kp << " (δ = φ/2): L3 = " << le.l3 << " m, P = " << le.p << " kN/m, z̄ = " << le.zbar
      << " m, L4 = " << le.l4 << " m, D = " << le.d << " m, Mmax = " << le.mmax << " kN·m/m.";
  c.reference = ref.str();
  for (double f : {1.1, 1.5}) {
    // Rounds the embedment to the 0.05 m increments. A limit of 4.32 m gives 1.1 × 4.32 = 4.752,
    // which becomes 4.75 m.
    const double d = std::round(f * le.d / 0.05) * 0.05;
    const engine::ProblemResult p =
        analyse_last(das_wall(d), f == 1.1 ? &c : nullptr, "cw6-das-14-1.kv5d");
    c.rows.push_back(
        {"largest moment, D = " + num(d, 4) + " m (kN·m/m)", le.mmax, largest_moment(p), 2.0});
  }
  const double short_d = std::round(0.9 * le.d / 0.05) * 0.05;
  const engine::ProblemResult short_wall = analyse_last(das_wall(short_d));
  std::ostringstream remark;
  remark.imbue(std::locale::classic());
  remark.precision(4);
  // The text takes the first state that holds: deflection exceeded, then closed, otherwise not
  // closed.
  remark << "With D = " << short_d << " m (0.9 times the limit embedment) the wall "
         << (short_wall.deflection_exceeded()
                 ? "exceeds the allowable deflection of 2 m: the soil cannot hold it."
                 : (short_wall.closed() ? "still stands." : "does not close."))
         << " The largest moment lies above the point of zero net pressure, where the springs "
            "are fully mobilised and give the net pressures of the method.";
  c.remark = remark.str();
  return c;
}

}  // namespace

Chapter continuous_walls_chapter() {
  Chapter ch;
  ch.title = "Continuous walls, water on each face, clay below the water table";
  ch.introduction =
      "The springs of a continuous wall (WA/WP below 1.1) against the passive coefficients and "
      "the movements they are taken from, the results per unit width at several analysis "
      "widths, each face's effective stress against hydrostatics, the active pressure of an "
      "undrained clay below the water table in total stress, and a whole cantilever sheet pile "
      "against limit equilibrium at the embedment of the worked example.";
  // The cases appear in the chapter in this order.
  ch.cases = {passive_pressure(),   mobilisation(),         width_independence(),
              water_on_each_face(), clay_in_total_stress(), das_example()};
  return ch;
}

}  // namespace korvex::verification
