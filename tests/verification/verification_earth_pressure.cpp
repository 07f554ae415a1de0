// Earth-pressure cases: the engine's earth-pressure stage (the pressure
// points it hands to the solver) against Rankine, hydrostatics and the
// surcharge solutions, in SI units.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "korvex/engine/unit_labels.h"
#include "korvex/soil/earth_pressure.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWater = 9.81;  // kN/m^3

double rad(double degrees) {
  return degrees * kPi / 180.0;
}

// One layer of si_stage: its type and properties, φ in degrees. kopt fills the sixth property,
// where E5 gives its coefficient of 0.3.
struct Layer {
  int type;
  double thickness, unit_weight, cohesion, phi, kopt;
};

// An SI stage: excavation at `h`, layers from the surface, increments of
// 0.1 m down to `length`.
soil::StageInput si_stage(double h, std::vector<Layer> layers, double length, double wtb = 1000.0,
                          double wte = 1000.0) {
  // Only the earth-pressure stage reads this input, so no p-y code is set and the fourth and fifth
  // properties stay 0.
  soil::StageInput in;
  in.unit_system = 2;
  in.earth_pressure_code = 2;
  in.free_height = h;
  in.active_width = 1.0;
  in.py_width = 1.0;
  // Water at the default 1000 m lies below every wall here, so a case is dry unless it passes its
  // own water tables.
  in.water_depth_backfill = wtb;
  in.water_depth_excavation = wte;
  in.increment_length = 0.1;
  // A 10 m wall gets 100 nodes and a 10.1 m wall 101.
  in.node_count = static_cast<int>(std::lround(length / 0.1));
  in.wall_length = length;
  // Layers are given by thickness and stacked from the surface; each bottom depth is the running
  // sum of thicknesses.
  double bottom = 0.0;
  for (const Layer& l : layers) {
    soil::SoilLayer s;
    s.type = l.type;
    s.thickness = l.thickness;
    bottom += l.thickness;
    s.bottom_depth = bottom;
    s.top = {l.unit_weight, l.cohesion, l.phi, 0.0, 0.0, l.kopt};
    s.bottom = s.top;
    in.layers.push_back(s);
  }
  return in;
}

std::vector<soil::PressurePoint> pressure_points(const soil::StageInput& in) {
  std::ostringstream report, monitor, console, file;
  // Only the pressure points are kept; the streams merely absorb output. A stage that throws
  // yields no points instead of ending the verification run.
  try {
    return soil::generate_earth_pressure(in, engine::UnitLabels::for_code(in.unit_system),
                                         {report, monitor, console}, file)
        .file_lines;
  } catch (...) {
    return {};
  }
}

// A column of the pressure points with their depths.
struct PointColumn {
  std::vector<double> z, p;
};

// value selects the field through a pointer to member: pat for the pressure the cases compare, paq
// for E4's surcharge part.
PointColumn column(const std::vector<soil::PressurePoint>& points,
                   double soil::PressurePoint::*value) {
  PointColumn c;
  for (const soil::PressurePoint& p : points) {
    c.z.push_back(p.zp);
    c.p.push_back(p.*value);
  }
  return c;
}

// The pressure at depth z read between the program's points, set against
// the reference at z; `as_sampled` is the reference as the program samples
// it at one of its points (the reference itself where the program evaluates
// its formula at the point's own depth).
Comparison pressure_at(std::string quantity, double z, const PointColumn& c,
                       const std::function<double(double)>& reference,
                       const std::function<double(double)>& as_sampled, double tolerance) {
  return at_reference_point(std::move(quantity), z, c.z, c.p, reference, as_sampled, tolerance);
}

// Where the program evaluates the formula at each point's own depth, the reference is its own
// sampling. The sampling part of the difference is then zero.
Comparison pressure_at(std::string quantity, double z, const PointColumn& c,
                       const std::function<double(double)>& reference, double tolerance) {
  return pressure_at(std::move(quantity), z, c, reference, reference, tolerance);
}

Figure pressure_figure(const std::string& name, const std::string& caption,
                       const std::vector<soil::PressurePoint>& points, double (*exact)(double),
                       double to_depth) {
  Figure f = figure(name, caption, "pressure (kPa)", "depth (m)");
  f.depth_down = true;
  Series e, g;
  e.name = "closed form";
  g.name = "engine";
  g.markers = true;
  // The closed form is drawn at 201 equal depths down to to_depth. The engine's markers take every
  // tenth point and stop at the first point below to_depth.
  for (int k = 0; k <= 200; ++k) {
    const double z = to_depth * k / 200.0;
    e.x.push_back(exact(z));
    e.y.push_back(z);
  }
  for (std::size_t k = 0; k < points.size(); k += 10) {
    if (points[k].zp > to_depth + 1e-9) break;
    g.x.push_back(points[k].pat);
    g.y.push_back(points[k].zp);
  }
  f.series = {e, g};
  return f;
}

double rankine_ka(double phi) {
  // tan²(45° − φ/2): 1/3 at φ = 30° and 0.490 at 20°.
  return std::pow(std::tan(rad(45.0 - phi / 2.0)), 2);
}

// Rankine for a backfill sloping at β, which requires β ≤ φ so that the square root's argument is
// not negative. At φ = 30° and β = 20°: d = √(0.8830 − 0.75) = 0.3647, so Ka = 0.9397 × 0.5750 /
// 1.3044 ≈ 0.414.
double sloping_ka(double phi, double beta) {
  const double cb = std::cos(rad(beta)), cp = std::cos(rad(phi));
  const double d = std::sqrt(cb * cb - cp * cp);
  return cb * (cb - d) / (cb + d);
}

// level_sand(3) = 18 kPa, one third of 18 × 3.
double level_sand(double z) {
  return rankine_ka(30) * 18.0 * z;
}
double sloping_sand(double z) {
  return sloping_ka(30, 20) * 18.0 * z;
}

Case rankine_case() {
  Case c;
  c.id = "E1";
  c.basis = Basis::kTranscription;
  c.title = "Rankine active pressure, level and sloping backfill";
  c.problem =
      "Dry sand, unit weight γ = 18 kN/m³, friction angle φ = 30°, no cohesion, excavation at "
      "H = 6 m, wall 10 m long (increments of 0.1 m). Backfill level, then sloping at "
      "β = 20°.";
  c.reference =
      "Rankine (1857): Ka = tan²(45° − φ/2) for a level backfill; for a backfill sloping at β "
      "below φ, Ka = cos β (cos β − √(cos²β − cos²φ)) / (cos β + √(cos²β − cos²φ)); the "
      "pressure on the wall is p = Ka σ'v with σ'v = γ z.";
  // The two stages differ only in the backfill slope, so their rows differ only through Ka.
  const auto level = pressure_points(si_stage(6, {{4, 10, 18, 0, 30, 0}}, 10));
  soil::StageInput sloped = si_stage(6, {{4, 10, 18, 0, 30, 0}}, 10);
  sloped.backfill_slope = 20;
  const auto sloping = pressure_points(sloped);
  const PointColumn level_p = column(level, &soil::PressurePoint::pat);
  const PointColumn sloping_p = column(sloping, &soil::PressurePoint::pat);
  // The row depths reach the cut at H = 6 m and no deeper.
  for (double z : {1.5, 3.0, 4.5, 6.0})
    c.rows.push_back(
        pressure_at("level, p at z = " + num(z, 4) + " m (kPa)", z, level_p, level_sand, 0.1));
  for (double z : {2.0, 6.0})
    c.rows.push_back(pressure_at("sloping 20°, p at z = " + num(z, 4) + " m (kPa)", z, sloping_p,
                                 sloping_sand, 0.1));
  c.figures.push_back(pressure_figure("e1-rankine-level", "E1: active pressure, level backfill.",
                                      level, level_sand, 6.0));
  c.remark =
      "With a sloping backfill the Rankine pressure acts parallel to the slope; the engine "
      "applies its whole magnitude horizontally, as the reference here does.";
  return c;
}

// Clay with φ = 0 has Ka = 1, so p = 19 z − 40, held at 0 above z₀ = 40/19 ≈ 2.105 m. At 3 m the
// pressure is 17 kPa.
double clay_pressure(double z) {
  return std::max(0.0, 19.0 * z - 2.0 * 20.0);
}

Case cohesion_case() {
  Case c;
  c.id = "E2";
  c.basis = Basis::kTranscription;
  c.title = "Cohesion: clay and a c-φ soil";
  c.problem =
      "Excavation at H = 6 m, wall 10 m. (a) Clay (soft clay, undrained): γ = 19 kN/m³, "
      "c = 20 kPa, φ = 0. (b) Silt (c-φ soil): γ = 18 kN/m³, c = 10 kPa, φ = 20°.";
  c.reference =
      "Rankine with cohesion (Bell 1915): p = Ka σ'v − 2 c √Ka, not below 0; the tension crack "
      "reaches z₀ = 2c / (γ √Ka).";
  const auto clay = pressure_points(si_stage(6, {{1, 10, 19, 20, 0, 0}}, 10));
  const auto silt = pressure_points(si_stage(6, {{5, 10, 18, 10, 20, 0}}, 10));
  const PointColumn clay_p = column(clay, &soil::PressurePoint::pat);
  const PointColumn silt_p = column(silt, &soil::PressurePoint::pat);
  for (double z : {3.0, 4.5, 6.0})
    c.rows.push_back(
        pressure_at("clay, p at z = " + num(z, 4) + " m (kPa)", z, clay_p, clay_pressure, 0.1));
  // The crack depth from the straight line through the pressures at 4 m and
  // 5 m, below it.
  const double p4 = polyline(clay_p.z, clay_p.p, 4.0), p5 = polyline(clay_p.z, clay_p.p, 5.0);
  c.rows.push_back({"clay, depth of the tension crack (m)", 2 * 20.0 / 19.0,
                    4.0 - p4 * (5.0 - 4.0) / (p5 - p4), 0.1});
  // A reference of 0 would turn the per-cent difference into a plain difference. Raising both
  // sides to 1e-3 with a tolerance of 0 makes the row pass only when the engine's value at 1 m is
  // at most 1e-3.
  c.rows.push_back({"clay, p at z = 1 m, in the crack (kPa, reference 0 taken as 1E-3)", 1e-3,
                    std::max(1e-3, polyline(clay_p.z, clay_p.p, 1.0)), 0.0});
  const double ka = rankine_ka(20);
  // At φ = 20°, 2c√Ka = 14.0 kPa, and the crack ends at 20 / (18 × 0.700) ≈ 1.59 m, so both silt
  // rows lie below it. At 3 m: 0.490 × 54 − 14.0 ≈ 12.5 kPa.
  auto silt_pressure = [ka](double z) { return ka * 18 * z - 2 * 10 * std::sqrt(ka); };
  for (double z : {3.0, 6.0})
    c.rows.push_back(
        pressure_at("silt, p at z = " + num(z, 4) + " m (kPa)", z, silt_p, silt_pressure, 0.1));
  c.figures.push_back(pressure_figure("e2-clay", "E2: active pressure of the clay with its crack.",
                                      clay, clay_pressure, 6.0));
  c.remark =
      "Inside the tension crack the engine hands the solver a tiny positive pressure (the point "
      "number times 1.0E-12) instead of 0; the row shows it rounded up to 1.0E-3.";
  return c;
}

Case uniform_surcharge_case() {
  Case c;
  c.id = "E3";
  c.basis = Basis::kTranscription;
  c.title = "Uniform surface pressure";
  c.problem = "Dry sand as in E1 (level), a uniform pressure q = 20 kPa on the backfill surface.";
  c.reference = "p = Ka (q + γ z).";
  soil::StageInput in = si_stage(6, {{4, 10, 18, 0, 30, 0}}, 10);
  in.surcharge_at_top = 20;
  const auto points = pressure_points(in);
  const double ka = rankine_ka(30);
  const PointColumn p = column(points, &soil::PressurePoint::pat);
  // At z = 0 this is 20/3 = 6.67 kPa, so the surface row checks the surcharge alone; at 6 m it is
  // 42.67 kPa.
  auto pressure = [ka](double z) { return ka * (20 + 18 * z); };
  for (double z : {0.0, 3.0, 6.0})
    c.rows.push_back(pressure_at("p at z = " + num(z, 4) + " m (kPa)", z, p, pressure, 0.1));
  return c;
}

// Lateral pressures of the surcharges as published (rigid wall).
double point_load(double Q, double x, double z, double H) {
  const double m = x / H, n = z / H;
  return m <= 0.4 ? 0.28 * Q * n * n / (H * H * std::pow(0.16 + n * n, 3))
                  : 1.77 * Q * m * m * n * n / (H * H * std::pow(m * m + n * n, 3));
}
double line_load(double q, double x, double z, double H) {
  const double m = x / H, n = z / H;
  return m <= 0.4 ? 0.203 * q * n / (H * std::pow(0.16 + n * n, 2))
                  : 4.0 / kPi * q * m * m * n / (H * std::pow(m * m + n * n, 2));
}
// The division by z needs z > 0; the case's exact lambda returns 0 for z ≤ 0 before calling this.
double strip_load(double q, double x, double width, double z) {
  const double t1 = std::atan((x - width / 2) / z), t2 = std::atan((x + width / 2) / z);
  const double beta = t2 - t1;
  return 2.0 / kPi * q * (beta - std::sin(beta) * std::cos(t1 + t2));
}

Case surcharge_case() {
  Case c;
  c.id = "E4";
  c.basis = Basis::kTranscription;
  c.title = "Point, line and strip surcharges";
  c.problem =
      "Sand as in E1 with H = 6 m and a wall 10.1 m long, loaded in turn by a point load "
      "Q = 50 kN at X = 2 m (m = X/H = 0.33), a line load q = 20 kN/m at X = 3 m (m = 0.5) and a "
      "strip load q = 30 kPa, 2 m wide, centred 3 m from the wall. The surcharge part of the "
      "pressure points is compared.";
  c.reference =
      "Modified Boussinesq solutions for a rigid wall (Terzaghi 1954; as tabulated in NAVFAC "
      "DM-7.02, 1986), n = z/H. Point load: m ≤ 0.4, σ = 0.28 Q n² / (H² (0.16 + n²)³); "
      "m > 0.4, σ = 1.77 Q m² n² / (H² (m² + n²)³). Line load: m ≤ 0.4, "
      "σ = 0.203 q n / (H (0.16 + n²)²); m > 0.4, σ = (4/π) q m² n / (H (m² + n²)²). Strip: "
      "σ = (2/π) q (β − sin β cos(θ₁ + θ₂)) with θ₁,₂ = atan((X ∓ B/2)/z), β = θ₂ − θ₁. The "
      "reference is evaluated at the depth z of the row; the program's pressure there is read "
      "between its points. The program samples each surcharge on a grid of 200 equal steps down "
      "the wall (0.0505 m here): a point takes the pressure of the deepest grid depth above it. "
      "The Sampling column is the reference sampled that way, read between the points: the "
      "difference the program's grid makes, which near the surface, where the pressure grows "
      "fast, is several per cent.";
  // dz = 10.1 / 200 = 0.0505 m, the program's surcharge grid as the problem text describes it.
  const double H = 6, length = 10.1, dz = length / 200;
  // One point, one line and one strip load, told apart by their first value (1, 2, 3), which exact
  // dispatches on.
  const soil::Surcharge loads[] = {{1, 50, 2, 0}, {2, 20, 3, 0}, {3, 30, 3, 2}};
  const char* names[] = {"point load", "line load", "strip load"};
  Figure f = figure("e4-surcharges",
                    "E4: lateral pressure of each surcharge, published solution and engine.",
                    "pressure (kPa)", "depth (m)");
  f.depth_down = true;
  for (int i = 0; i < 3; ++i) {
    // A separate stage for each load, so each column holds the pressure of one surcharge only.
    soil::StageInput in = si_stage(H, {{4, 10.1, 18, 0, 30, 0}}, length);
    in.surcharges = {loads[i]};
    const auto points = pressure_points(in);
    auto exact = [&](double z) {
      if (z <= 0) return 0.0;
      const soil::Surcharge& s = loads[i];
      return s.type == 1   ? point_load(s.magnitude, s.distance, z, H)
             : s.type == 2 ? line_load(s.magnitude, s.distance, z, H)
                           : strip_load(s.magnitude, s.distance, s.width, z);
    };
    // The program's grid depth for a point at z: the deepest step above it.
    auto on_grid = [&](double z) {
      // The 1e-9 sends a depth lying exactly on a grid step to the step above it. At z = 1 m: 1 /
      // 0.0505 = 19.8, which rounds up to 20, so step 19 at 0.9595 m is used. Depths within the
      // first step get 0.
      const double steps = std::ceil(z / dz - 1e-9) - 1;
      return steps >= 1 ? exact(dz * steps) : 0.0;
    };
    const PointColumn surcharge = column(points, &soil::PressurePoint::paq);
    for (double z : {1.0, 2.5, 5.0})
      c.rows.push_back(pressure_at(std::string(names[i]) + ", p at z = " + num(z, 4) + " m (kPa)",
                                   z, surcharge, exact, on_grid, 0.1));
    Series e, g;
    e.name = std::string(names[i]);
    g.name = std::string(names[i]) + ", engine";
    g.markers = true;
    // Starts at k = 1 to leave out z = 0.
    for (int k = 1; k <= 200; ++k) {
      const double z = H * k / 200.0;
      e.x.push_back(exact(z));
      e.y.push_back(z);
    }
    // The engine's markers use every eighth point, down to H.
    for (std::size_t k = 0; k < points.size() && points[k].zp <= H + 1e-9; k += 8) {
      g.x.push_back(points[k].paq);
      g.y.push_back(points[k].zp);
    }
    f.series.push_back(e);
    f.series.push_back(g);
  }
  c.figures.push_back(f);
  return c;
}

// Water case: sand with an earth-pressure coefficient of 0.3, excavation at
// 4 m, backfill water at 1.5 m, excavation side pumped down to 5.025 m.
double water_case_pressure(double z) {
  // At 3 m: σ'v = 20 × 1.5 + 10.19 × 1.5 = 45.3 kPa. Then 0.3 × 45.3 = 13.6 kPa, plus water 9.81 ×
  // 1.5 = 14.7 kPa, gives 28.3 kPa.
  const double gamma = 20, wtb = 1.5, wte = 5.025, H = 4;
  // The net water is the backfill's water pressure less the excavation side's. Below 5.025 m both
  // grow together, so the net stays at 9.81 × 3.525 = 34.6 kPa.
  const double net = kWater * std::max(0.0, z - wtb) - kWater * std::max(0.0, z - wte);
  // Below the cut only the net water is handed over; the soil there acts through the springs.
  if (z > H) return net;
  const double sv = gamma * std::min(z, wtb) + (gamma - kWater) * std::max(0.0, z - wtb);
  return 0.3 * sv + net;
}

Case water_case() {
  Case c;
  c.id = "E5";
  c.basis = Basis::kTranscription;
  c.title = "Water on both sides of the wall";
  c.problem =
      "Sand (drained) with γ = 20 kN/m³ and an earth-pressure coefficient of 0.3 given with the "
      "layer; excavation at H = 4 m; backfill water table at 1.5 m; excavation side pumped down "
      "to 5.025 m; wall 8 m long.";
  c.reference =
      "Effective stress σ'v = γ z above the water table and γ' = γ − γw below it; each side's "
      "water pressure hydrostatic from its own table, γw = 9.81 kN/m³; the wall takes the "
      "difference. Above H: p = 0.3 σ'v + γw (z − WTB)⁺ − γw (z − WTE)⁺. Below H only the net "
      "water γw (z − WTB)⁺ − γw (z − WTE)⁺ (the soil below the cut acts through the p-y "
      "curves).";
  // kopt = 0.3 sets the coefficient; the water tables are 1.5 m behind and 5.025 m in front.
  soil::StageInput in = si_stage(4, {{4, 8, 20, 0, 30, 0.3}}, 8, 1.5, 5.025);
  const auto points = pressure_points(in);
  const PointColumn p = column(points, &soil::PressurePoint::pat);
  // The rows straddle the cut at 4 m and the front water table at 5.025 m, and reach the tip at 8
  // m.
  for (double z : {1.0, 3.0, 4.0, 4.5, 5.0, 6.0, 8.0})
    c.rows.push_back(
        pressure_at("p at z = " + num(z, 4) + " m (kPa)", z, p, water_case_pressure, 0.1));
  c.figures.push_back(pressure_figure("e5-water", "E5: pressure with water on both sides.", points,
                                      water_case_pressure, 8.0));
  return c;
}

}  // namespace

Chapter earth_pressure_chapter() {
  Chapter ch;
  ch.title = "Earth pressure";
  ch.introduction =
      "The earth-pressure stage of the engine run on a stage input (what the engine reads from "
      "records 11 to 14 of a data file); compared are the pressure points it hands to the "
      "solver, per unit width of wall, in kPa, read between the points at the depths the "
      "references are evaluated at. The engine converts angles with 57.2958 degrees per radian; "
      "the references use full precision. Every case here retypes the published formula the "
      "program follows (a transcription check): it shows that the program evaluates the formula "
      "as published, not that the formula suits the wall; the technical manual lists where the "
      "program's use of a formula departs from its source.";
  // The cases appear in the chapter in this order.
  ch.cases = {rankine_case(), cohesion_case(), uniform_surcharge_case(), surcharge_case(),
              water_case()};
  return ch;
}

}  // namespace korvex::verification
