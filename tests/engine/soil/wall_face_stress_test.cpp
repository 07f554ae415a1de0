// Vertical stress on each face of the wall below the excavation level, and
// the active pressure behind it, worked out by hand: each face takes its own
// water table, drained layers are in effective stress, clays in total
// stress.
#include "korvex/soil/wall_face_stress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "korvex/soil/earth_pressure.h"

namespace korvex::soil {
namespace {

constexpr double kW = 9.81;

// SI: sand 0-4 m (19 kN/m3, phi 30), stiff clay 4-12 m (20 kN/m3, su 30
// kPa), sand 12-20 m (20 kN/m3, phi 34); cut at 8 m, uniform surcharge 10
// kPa, the backfill's water at 2 m, the excavation's at `wte`.
StageInput layered(double wte, int earth_pressure_code = 2) {
  StageInput in;
  in.unit_system = 2;
  in.earth_pressure_code = earth_pressure_code;
  in.py_curve_code = 2;
  in.free_height = 8.0;
  in.active_width = in.py_width = 1.0;
  in.water_depth_backfill = 2.0;
  in.water_depth_excavation = wte;
  in.surcharge_at_top = 10.0;
  in.node_count = 80;
  in.increment_length = 0.25;
  in.wall_length = 20.0;
  const struct {
    int type;
    double bottom, gamma, c, phi;
  } layers[] = {{4, 4.0, 19.0, 0.0, 30.0}, {3, 12.0, 20.0, 30.0, 0.0}, {4, 20.0, 20.0, 0.0, 34.0}};
  double top = 0.0;
  for (const auto& l : layers) {
    SoilLayer s;
    s.type = l.type;
    s.bottom_depth = l.bottom;
    s.thickness = l.bottom - top;
    s.top = s.bottom = {l.gamma, l.c, l.phi, 0.005, 0.0, 0.0};
    in.layers.push_back(s);
    top = l.bottom;
  }
  return in;
}

TEST(WallFaceStress, BackfillFromItsOwnWaterTable) {
  const WallFaceStress s(layered(9.0));
  // Sand below the water table: effective.
  EXPECT_NEAR(s.backfill(3.0), 10 + 19 * 3.0 - kW * 1.0, 1e-9);
  // The clay: total, no pore pressure taken off.
  EXPECT_NEAR(s.backfill(6.0), 10 + 19 * 4.0 + 20 * 2.0, 1e-9);
  EXPECT_NEAR(s.backfill(10.0), 10 + 19 * 4.0 + 20 * 6.0, 1e-9);
  // The sand below the clay: sigma_v - u, u hydrostatic from 2 m.
  EXPECT_NEAR(s.backfill(14.0), 10 + 19 * 4.0 + 20 * 8.0 + 20 * 2.0 - kW * 12.0, 1e-9);
}

TEST(WallFaceStress, ExcavationFromItsOwnWaterTable) {
  const WallFaceStress pumped(layered(9.0));
  // The clay in front, total: its own weight below the cut.
  EXPECT_NEAR(pumped.excavation(0.5), 20 * 0.5, 1e-9);
  // The sand below the clay: total less the front's pore pressure (water at 9 m).
  EXPECT_NEAR(pumped.excavation(5.0), 20 * 4.0 + 20 * 1.0 - kW * (13.0 - 9.0), 1e-9);
  // Water standing 2 m above the cut loads the clay's total stress; the
  // sand's effective stress does not change with it.
  const WallFaceStress flooded(layered(6.0));
  EXPECT_NEAR(flooded.excavation(0.5), kW * 2.0 + 20 * 0.5, 1e-9);
  EXPECT_NEAR(flooded.excavation(5.0), 20 * 5.0 - kW * (13.0 - 8.0), 1e-9);
  // The backfill face does not see the front's water.
  EXPECT_EQ(pumped.backfill(14.0), flooded.backfill(14.0));
}

TEST(WallFaceStress, ActiveBehindByTheRuleOfTheEarthPressure) {
  const WallFaceStress s(layered(9.0));
  // Rankine's coefficients with the stage's conversion of degrees (57.2958):
  // tan(45 deg) is a hair above 1.
  const double ta = std::tan(45 / 57.2958);
  const double sigma_clay = 10 + 19 * 4.0 + 20 * 2.0;
  EXPECT_NEAR(s.backfill_active(6.0), sigma_clay * ta * ta - 2 * 30.0 * ta, 1e-9);
  EXPECT_NEAR(s.backfill_active(6.0), sigma_clay - 2 * 30.0, 1e-3);
  const double ka = std::pow(std::tan((45 - 17) / 57.2958), 2);  // phi 34, the stage's conversion
  EXPECT_NEAR(s.backfill_active(14.0), ka * s.backfill(14.0), 1e-9);
  // Cohesion larger than the stress: no tension.
  StageInput shallow = layered(9.0);
  shallow.surcharge_at_top = 0.0;
  shallow.layers[1].top.cohesion = shallow.layers[1].bottom.cohesion = 100.0;
  EXPECT_EQ(WallFaceStress(shallow).backfill_active(5.0), 0.0);
  // Without generated earth pressure the user's pressure stands for it.
  EXPECT_EQ(WallFaceStress(layered(9.0, 1)).backfill_active(6.0), 0.0);
}

// At every point above the excavation level of a dry profile, the active
// pressure the springs' offset uses is the pressure the file applies there:
// the two are the same stress, continuous through the excavation level.
TEST(WallFaceStress, ActiveBehindIsThePressureTheFileApplies) {
  StageInput in = layered(100.0);
  in.water_depth_backfill = 100.0;
  const WallFaceStress s(in);
  std::ostringstream report, monitor, console, file;
  const EarthPressureResult r = generate_earth_pressure(in, engine::UnitLabels::for_code(-1),
                                                        {report, monitor, console}, file);
  int checked = 0;
  for (const PressurePoint& p : r.file_lines) {
    // The point at a layer boundary carries the layer above.
    if (p.zp > in.free_height + 1e-9 || p.zp < 0.1 || std::abs(p.zp - 4.0) < 1e-9) continue;
    EXPECT_NEAR(s.backfill_active(p.zp), p.paw + p.paq, 1e-6 * std::max(1.0, p.paw)) << p.zp;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace korvex::soil
