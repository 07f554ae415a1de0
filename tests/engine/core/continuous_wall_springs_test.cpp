// A continuous wall's springs as the engine uses them: the curve file's
// curves assembled as the engine assembles them, together with the load the
// pressure file applies below the excavation level, against the passive and
// active pressures worked out here by hand.
//
// Signs (the engine's): a deflection towards the excavation is positive, and
// so is a force on the wall that pushes it there. The pressure file loads
// the wall with the net water below the excavation level; the spring's force
// is Pa0 - p(y) for y > 0 and Pa0 + p(|y|) for y < 0. At full mobilisation
// towards the excavation the two together must be the total active pressure
// behind less the total passive pressure in front, times the width:
//   -b (sigma'p,front + u,front - sigma'a,back - u,back),
// and towards the backfill b (sigma'p,back + u,back - sigma'a,front - u,front).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/engine/iteration.h"
#include "korvex/engine/problem_model.h"
#include "korvex/engine/unit_labels.h"
#include "korvex/soil/earth_pressure.h"
#include "korvex/soil/py_generation.h"

namespace soil = korvex::soil;
using korvex::engine::PyCurve;

namespace {

constexpr double kW = 9.81;

double rad(double degrees) {
  return degrees * 3.1416 / 180.0;  // the strength table's conversion
}

// UFC 3-220-20 Eq. 4-12 with delta = phi/2.
double log_spiral(double phi) {
  const double s = std::sin(phi), kpr = (1 + s) / (1 - s);
  return kpr * std::exp(0.5 * std::log(kpr) * 1.443 * s);
}

// Rankine's active coefficient as the earth pressure computes it.
double rankine_ka(double phi_degrees) {
  return std::pow(std::tan((45 - 0.5 * phi_degrees) / 57.2958), 2);
}

struct Wall {
  int type = 4;
  double phi = 32.0, c = 0.0, gamma = 19.0;  // degrees, kPa, kN/m3
  double cut = 4.0, wtb = 2.0, wte = 5.0;    // m
  double b = 1.0;                            // m
};

// SI: one layer of soil from the top to 12 m, a 10 m wall of 0.25 m
// increments, generated earth pressure (for the active offset) and curves.
soil::StageInput stage(const Wall& w) {
  soil::StageInput in;
  in.unit_system = 2;
  in.earth_pressure_code = 2;
  in.py_curve_code = 2;
  in.free_height = w.cut;
  in.active_width = in.py_width = w.b;
  in.water_depth_backfill = w.wtb;
  in.water_depth_excavation = w.wte;
  in.node_count = 40;
  in.increment_length = 0.25;
  in.wall_length = 10.0;
  soil::SoilLayer l;
  l.type = w.type;
  l.thickness = l.bottom_depth = 12.0;
  l.top = l.bottom = {w.gamma, w.c, w.phi, 0.005, 20000.0, 0.0};
  in.layers.push_back(l);
  return in;
}

std::vector<soil::GeneratedCurve> curves_of(const soil::StageInput& in) {
  std::ostringstream report, monitor, console, file;
  std::vector<soil::GeneratedCurve> out;
  soil::generate_py_curves(in, 0.0, korvex::engine::UnitLabels::for_code(-1),
                           {report, monitor, console}, file, &out);
  return out;
}

// The generated pressure at depth z (the file's points, linear between).
double applied(const soil::StageInput& in, double z) {
  std::ostringstream report, monitor, console, file;
  const soil::EarthPressureResult r = soil::generate_earth_pressure(
      in, korvex::engine::UnitLabels::for_code(-1), {report, monitor, console}, file);
  const auto& p = r.file_lines;
  for (std::size_t i = 1; i < p.size(); ++i)
    if (z <= p[i].zp)
      return p[i - 1].pat + (p[i].pat - p[i - 1].pat) * (z - p[i - 1].zp) / (p[i].zp - p[i - 1].zp);
  return p.back().pat;
}

// The curve as the engine assembles it (forces per length, not yet per
// station), and its force at deflection y by the engine's linearisation.
double spring_force(const soil::GeneratedCurve& g, double y) {
  PyCurve c;
  c.NPTS = 33;
  for (int k = 0; k < 17; ++k) {
    c.W[k] = -g.backfill.y[16 - k];
    c.PC[k] = g.backfill.p[16 - k];
  }
  for (int k = 0; k < 16; ++k) {
    c.W[17 + k] = g.excavation.y[1 + k];
    c.PC[17 + k] = -g.excavation.p[1 + k];
  }
  bool off = false;
  const korvex::engine::Linearised l = korvex::engine::linearise(c, y, off);
  return l.intercept - l.slope * y;
}

// Hand values at x below the excavation level of a uniform sand: effective
// vertical stresses from each face's own water table, pore pressures.
struct Faces {
  double front, back, u_front, u_back;
};
Faces faces_at(const Wall& w, double x) {
  const double z = w.cut + x;
  Faces f;
  f.u_front = kW * std::max(0.0, z - w.wte);
  f.u_back = kW * std::max(0.0, z - w.wtb);
  f.front = w.gamma * x - f.u_front + kW * std::max(0.0, w.cut - w.wte);
  f.back = w.gamma * z - f.u_back;
  return f;
}

// The offset/spring derivation at one curve: water apart in the pressure
// file, effective stresses in the spring.
TEST(ContinuousWallSprings, AppliedPressureAndSpringGiveNetPassiveLessActiveOnce) {
  const Wall w;  // sand, phi 32, cut 4 m, water 2 m behind, 5 m in front
  const soil::StageInput in = stage(w);
  const std::vector<soil::GeneratedCurve> curves = curves_of(in);
  // x = 3.25 m: the layer's middle curve (the p-y layer runs to 6.5 m).
  const soil::GeneratedCurve* g = nullptr;
  for (const auto& c : curves)
    if (std::fabs(c.x - 3.25) < 1e-9) g = &c;
  ASSERT_NE(g, nullptr);
  const Faces f = faces_at(w, 3.25);
  const double phi = rad(w.phi), ka = rankine_ka(w.phi), s = std::sin(phi);
  const double kp = log_spiral(phi), kar = (1 - s) / (1 + s);
  const double active_back = ka * f.back, passive_front = kp * f.front;
  const double rest_front = (1 - s) * f.front;
  const double water = applied(in, 7.25);
  EXPECT_NEAR(water, f.u_back - f.u_front, 1e-9);  // 9.81 (5.25 - 2.25) kPa

  // Zero deflection: active behind, at rest in front, the water apart.
  EXPECT_NEAR(spring_force(*g, 0.0), w.b * (active_back - rest_front), 1e-9);
  // Far towards the excavation: passive in front less active behind, once.
  const double towards_excavation = spring_force(*g, 2.0) + w.b * water;
  EXPECT_NEAR(towards_excavation, -w.b * ((passive_front + f.u_front) - (active_back + f.u_back)),
              1e-9);
  // Far towards the backfill: passive behind less active in front.
  const double towards_backfill = spring_force(*g, -5.0) + w.b * water;
  EXPECT_NEAR(towards_backfill, w.b * ((kp * f.back + f.u_back) - (kar * f.front + f.u_front)),
              1e-9);
}

// Every curve of a continuous wall, in several soils and water levels: the
// resistance the soil in front gives at full mobilisation is the cited
// passive pressure times the width, never more.
struct BoundCase {
  const char* name;
  Wall wall;
};

class ContinuousWallPassiveBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ContinuousWallPassiveBound, NoCurveResistsMoreThanPassiveTimesTheWidth) {
  const Wall w = GetParam().wall;
  const std::vector<soil::GeneratedCurve> curves = curves_of(stage(w));
  ASSERT_GE(curves.size(), 5u);
  const bool clay = w.type <= 3;
  const double phi = rad(w.phi), s = std::sin(phi);
  for (const soil::GeneratedCurve& g : curves) {
    const double x = g.x;
    const Faces f = faces_at(w, x);
    // The front's pressure at full mobilisation: the active pressure behind
    // less the far force, per unit width.
    const double back = clay ? w.gamma * (w.cut + x) : f.back;
    const double active_back =
        clay ? std::max(0.0, back * rankine_ka(0) - 2 * w.c * std::sqrt(rankine_ka(0)))
             : std::max(0.0, rankine_ka(w.phi) * back - 2 * w.c * std::sqrt(rankine_ka(w.phi)));
    const double front_pressure = active_back - spring_force(g, 9.0) / w.b;
    // Clays: total stress, the water standing above the cut included.
    const double passive = clay
                               ? w.gamma * x + kW * std::max(0.0, w.cut - w.wte) + 2 * w.c
                               : log_spiral(phi) * f.front + 2 * w.c * std::sqrt((1 + s) / (1 - s));
    EXPECT_LE(front_pressure, passive * (1 + 1e-9) + 1e-9) << "x " << x;
    EXPECT_NEAR(front_pressure, passive, 1e-9 * std::max(1.0, passive)) << "x " << x;
  }
}

BoundCase bound_case(const char* name, int type, double phi, double c, double wtb, double wte,
                     double b = 1.0) {
  Wall w;
  w.type = type;
  w.phi = phi;
  w.c = c;
  w.wtb = wtb;
  w.wte = wte;
  w.b = b;
  return {name, w};
}

INSTANTIATE_TEST_SUITE_P(SoilsAndWater, ContinuousWallPassiveBound,
                         ::testing::Values(bound_case("LooseSandDry", 4, 28, 0, 100, 100),
                                           bound_case("SandWaterAtTheCut", 4, 32, 0, 2, 4),
                                           bound_case("DenseSandPumpedInFront", 4, 36, 0, 2, 7,
                                                      0.6),
                                           bound_case("VeryDenseSandFlooded", 4, 42, 0, 1, 3, 2.0),
                                           bound_case("SiltWaterBelow", 5, 30, 8, 6, 6),
                                           bound_case("SoftClayBelowTheWater", 1, 0, 25, 1, 2),
                                           bound_case("StiffClayFlooded", 3, 0, 60, 0, 2, 1.2)),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
