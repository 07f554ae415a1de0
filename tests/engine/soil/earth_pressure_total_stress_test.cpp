// Undrained layers in total stress: a clay below the water table is loaded
// by sigma_v - 2 su, with no pore pressure taken off and no water apart;
// a drained layer keeps its effective stress and its water. Checked against
// hand values in both unit systems, point by point in the pressure file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/soil/earth_pressure.h"

namespace korvex::soil {
namespace {

// SI to English units of the engine.
constexpr double kInPerM = 39.37007874015748;
constexpr double kPsiPerKpa = 0.14503773773020923;
constexpr double kPciPerKnm3 = kPsiPerKpa / kInPerM;  // kN/m3 to lb/in3

struct Units {
  int system;
  double length, stress, weight, water;  // SI value times these: engine units
};
const Units kSi{2, 1.0, 1.0, 1.0, 9.81};
const Units kEnglish{1, kInPerM, kPsiPerKpa, kPciPerKnm3, 0.036};

// Sand 0-4 m (19 kN/m3, phi 30 degrees) over a stiff clay (20 kN/m3,
// su 30 kPa, type `clay`) to 16 m; water behind at 2 m, in front at the cut,
// cut at 8 m. With a drained lower layer (type 4, phi 34) instead of the
// clay the same profile is the drained case.
StageInput clay_case(const Units& u, int lower_type = 2) {
  StageInput in;
  in.unit_system = u.system;
  in.earth_pressure_code = 2;
  in.free_height = 8.0 * u.length;
  in.active_width = in.py_width = u.length;
  in.water_depth_backfill = 2.0 * u.length;
  in.water_depth_excavation = 8.0 * u.length;
  in.node_count = 64;
  in.increment_length = 0.25 * u.length;
  in.wall_length = 16.0 * u.length;
  const bool drained = lower_type >= 4;
  const struct {
    int type;
    double bottom, gamma, c, phi;
  } layers[] = {{4, 4.0, 19.0, 0.0, 30.0},
                {lower_type, 16.0, 20.0, drained ? 0.0 : 30.0, drained ? 34.0 : 0.0}};
  double top = 0.0;
  for (const auto& l : layers) {
    SoilLayer s;
    s.type = l.type;
    s.bottom_depth = l.bottom * u.length;
    s.thickness = (l.bottom - top) * u.length;
    s.top = s.bottom = {l.gamma * u.weight, l.c * u.stress, l.phi, 0.0, 0.0, 0.0};
    in.layers.push_back(s);
    top = l.bottom;
  }
  return in;
}

struct Stage {
  std::string report;
  std::vector<PressurePoint> points;
};

Stage run(const StageInput& in) {
  std::ostringstream report, monitor, console, file;
  const EarthPressureResult r =
      generate_earth_pressure(in, engine::UnitLabels::for_code(in.unit_system == 2 ? -1 : 1),
                              {report, monitor, console}, file);
  return {report.str(), r.file_lines};
}

// Rankine's coefficients as the stage computes them (degrees / 57.2958).
double ka(double phi) {
  return std::pow(std::tan((45 - 0.5 * phi) / 57.2958), 2);
}

class TotalStress : public ::testing::TestWithParam<Units> {};

// The case: sigma_v - 2 su = 96.0 kPa at 8 m and 20.0 kPa at 4.2 m
// (with the pore pressure taken off the clay's top it was 76.4 and 0.38).
TEST_P(TotalStress, ClayBelowTheWaterTableIsLoadedBySigmaVLessTwoSu) {
  const Units u = GetParam();
  const Stage s = run(clay_case(u));
  const double t = ka(0.0), root = std::sqrt(t);  // a hair above 1 with 57.2958
  int clay_points = 0;
  for (const PressurePoint& p : s.points) {
    const double z = p.zp / u.length;  // m
    if (z <= 4.0 + 1e-9 || z > 8.0 + 1e-9) continue;
    const double sigma_v = 19.0 * 4.0 + 20.0 * (z - 4.0);  // kPa, total
    const double want = (sigma_v * t - 2 * 30.0 * root) * u.stress;
    EXPECT_NEAR(p.pat, want, 1e-7 * u.stress * 100) << z << " m";
    EXPECT_NEAR(p.paw, want, 1e-7 * u.stress * 100) << z << " m";
    ++clay_points;
  }
  EXPECT_GT(clay_points, 70);
  auto at = [&](double z) {
    for (const PressurePoint& p : s.points)
      if (std::abs(p.zp / u.length - z) < 1e-6) return p.pat / u.stress;
    ADD_FAILURE() << "no point at " << z << " m";
    return 0.0;
  };
  EXPECT_NEAR(at(8.0), 96.0, 0.01);
  if (u.system == 2) {
    EXPECT_NEAR(at(4.2), 20.0, 0.01);  // English points lie an inch apart
  }
}

// The sand above the water table, and the sand between it and the clay
// with its water apart, do not move.
TEST_P(TotalStress, TheDrainedSandAboveTheClayKeepsItsEffectiveStressAndWater) {
  const Units u = GetParam();
  const Stage s = run(clay_case(u));
  for (const PressurePoint& p : s.points) {
    const double z = p.zp / u.length;
    if (z < 0.1 || z > 4.0 + 1e-9) continue;
    // In engine units: the water's unit weight is 0.036 lb/in3 in English.
    const double u_w = u.water * std::max(0.0, p.zp - 2.0 * u.length);
    const double want = ka(30.0) * (19.0 * u.weight * p.zp - u_w) + u_w;
    EXPECT_NEAR(p.pat, want, 1e-6 * std::max(1.0, want)) << z << " m";
  }
}

// The same profile with a drained sand below 4 m: sigma'v = sigma_v - u, the
// water apart, as before; below the cut the net water only.
TEST_P(TotalStress, ADrainedLayerBelowTheWaterTableDoesNotMove) {
  const Units u = GetParam();
  const Stage s = run(clay_case(u, 4));
  int checked = 0;
  for (const PressurePoint& p : s.points) {
    const double z = p.zp / u.length;
    if (z <= 4.0 + 1e-9) continue;
    // In engine units.
    const double u_back = u.water * (p.zp - 2.0 * u.length);
    const double u_front = u.water * std::max(0.0, p.zp - 8.0 * u.length);
    const double sigma_v = (19.0 * 4.0 * u.length + 20.0 * (p.zp - 4.0 * u.length)) * u.weight;
    const double want = z <= 8.0 + 1e-9 ? ka(34.0) * (sigma_v - u_back) + u_back
                                        : u_back - u_front;  // below the cut: the net water
    EXPECT_NEAR(p.pat, want, 1e-6 * std::max(1.0, want)) << z << " m";
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

// The report's table of vertical stress says which stress each row is.
TEST_P(TotalStress, TheReportSaysWhichStressEachRowIs) {
  const Units u = GetParam();
  const Stage s = run(clay_case(u));
  const auto from = s.report.find("VERTICAL STRESS AT THE LAYER TOPS");
  ASSERT_NE(from, std::string::npos);
  std::istringstream rows(s.report.substr(s.report.find("STRESS IS", from)));
  std::string line;
  std::getline(rows, line);  // the head
  std::getline(rows, line);  // the units
  std::getline(rows, line);  // a blank line
  // Tops 0, 2 (the water table), 4 (the clay), 8 (the cut): sand, sand, clay,
  // clay; at 2 m the water table itself, no pore pressure yet.
  const struct {
    double top, stress;
    const char* kind;
  } want[] = {{0.0, 0.0, "EFFECTIVE"},
              {2.0, 38.0, "EFFECTIVE"},
              {4.0, 76.0, "TOTAL"},
              {8.0, 156.0, "TOTAL"}};
  for (const auto& w : want) {
    ASSERT_TRUE(std::getline(rows, line));
    std::istringstream fields(line);
    double top = 0, stress = 0;
    std::string kind;
    fields >> top >> stress >> kind;
    // Printed with three significant digits.
    EXPECT_NEAR(top, w.top * u.length, 5e-3 * w.top * u.length) << line;
    EXPECT_NEAR(stress, w.stress * u.stress, 5e-3 * w.stress * u.stress) << line;
    EXPECT_EQ(kind, w.kind) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(UnitSystems, TotalStress, ::testing::Values(kSi, kEnglish),
                         [](const auto& i) { return i.param.system == 2 ? "SI" : "English"; });

}  // namespace
}  // namespace korvex::soil
