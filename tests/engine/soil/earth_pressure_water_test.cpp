// Water in the generated pressure file, checked point by point against
// hydrostatics: each side's water pressure grows with the unit weight of
// water from its own water table; the net pressure is backfill less
// excavation side. Above the excavation level the file holds the effective
// active pressure plus that net water; below it only the net water, which is
// all that loads the wall there (the p-y curves carry the soil).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "earth_pressure_test_input.h"
#include "korvex/soil/earth_pressure.h"

namespace korvex::soil {
namespace {

using testing::english_stage;

// The unit weight of water the engine uses: 0.036 lb/in^3 (62.2 pcf) in
// English units, 9.81 kN/m^3 in SI.
constexpr double kWaterEnglish = 0.036;
constexpr double kWaterSi = 9.81;
// Every layer here has the optional coefficient 0.3, so the soil part is
// 0.3 times the effective overburden (no cohesion term).
constexpr double kK = 0.3;

struct FilePoint {
  double z, pat, paw, paq;
};

std::vector<FilePoint> run_stage(const StageInput& in) {
  std::ostringstream report, monitor, console, file;
  generate_earth_pressure(in, engine::UnitLabels::for_code(in.unit_system),
                          {report, monitor, console}, file);
  std::istringstream is(file.str());
  int n = 0;
  is >> n;
  std::vector<FilePoint> points(static_cast<std::size_t>(n));
  for (FilePoint& p : points) is >> p.z >> p.pat >> p.paw >> p.paq;
  EXPECT_TRUE(is) << file.str();
  return points;
}

const FilePoint& at(const std::vector<FilePoint>& points, double z) {
  for (const FilePoint& p : points)
    if (std::abs(p.z - z) < 1e-6 * std::max(1.0, z)) return p;
  throw std::runtime_error("no point at depth " + std::to_string(z));
}

struct WaterCase {
  std::string name;
  int unit_system;
  double h, wtb, wte, length, gamma;
  std::vector<double> depths;
};

double water_weight(const WaterCase& c) {
  return c.unit_system == 2 ? kWaterSi : kWaterEnglish;
}

// Hydrostatic water pressure on each side and their difference.
double net_water(const WaterCase& c, double z) {
  const double gw = water_weight(c);
  return gw * std::max(0.0, z - c.wtb) - gw * std::max(0.0, z - c.wte);
}

double effective_overburden(const WaterCase& c, double z) {
  return c.gamma * std::min(z, c.wtb) + (c.gamma - water_weight(c)) * std::max(0.0, z - c.wtb);
}

StageInput sand_stage(const WaterCase& c) {
  StageInput in = english_stage(c.h, {{4, c.length, c.gamma, 0, 30, kK}}, c.wtb);
  in.unit_system = c.unit_system;
  in.water_depth_excavation = c.wte;
  return in;
}

class WaterTest : public ::testing::TestWithParam<WaterCase> {};

TEST_P(WaterTest, NetWaterIsHydrostaticFromBothTables) {
  const WaterCase& c = GetParam();
  const std::vector<FilePoint> points = run_stage(sand_stage(c));
  for (double z : c.depths) {
    const FilePoint& p = at(points, z);
    const double net = net_water(c, z);
    if (z <= c.h + 1e-9) {
      const double want = kK * effective_overburden(c, z) + net;
      EXPECT_NEAR(p.pat, want, 1e-7 * want + 1e-9) << "above the excavation level, z = " << z;
      EXPECT_NEAR(p.paw, want, 1e-7 * want + 1e-9) << z;
    } else if (net > 0.0) {
      EXPECT_NEAR(p.pat, net, 1e-7 * net) << "below the excavation level, z = " << z;
      EXPECT_EQ(p.paw, p.pat) << z;
      EXPECT_EQ(p.paq, 0.0) << z;
    } else {
      EXPECT_LT(p.pat, 1e-9) << "no water acts, z = " << z;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, WaterTest,
                         ::testing::Values(
                             // Excavation side pumped down below the cut: the net pressure grows
                             // with the backfill water alone from the cut to that table, then
                             // stays at the head between the tables.
                             WaterCase{"EnglishLoweredExcavationTable",
                                       1,
                                       120,
                                       48,
                                       160,
                                       240,
                                       0.07,
                                       {30, 48, 100, 120, 121, 140, 160, 161, 200, 240}},
                             WaterCase{"SiLoweredExcavationTable",
                                       2,
                                       4.0,
                                       1.5,
                                       5.025,
                                       8.0,
                                       19.0,
                                       {1.0, 1.5, 3.0, 4.0, 4.05, 4.5, 5.0, 5.05, 6.0, 8.0}},
                             // Water standing in the excavation above the cut.
                             WaterCase{"EnglishWaterInTheExcavation",
                                       1,
                                       120,
                                       48,
                                       84,
                                       240,
                                       0.07,
                                       {30, 60, 84, 100, 119, 120, 121, 150, 240}},
                             WaterCase{"SiWaterInTheExcavation",
                                       2,
                                       4.0,
                                       1.5,
                                       2.5,
                                       8.0,
                                       19.0,
                                       {1.0, 2.0, 2.5, 3.0, 4.0, 4.05, 6.0}},
                             // Backfill water table below the cut: dry above the excavation level,
                             // water only from the backfill table down.
                             WaterCase{"EnglishBackfillTableBelowTheCut",
                                       1,
                                       120,
                                       150,
                                       180,
                                       240,
                                       0.07,
                                       {60, 120, 140, 150, 170, 180, 200, 240}},
                             WaterCase{"SiBackfillTableBelowTheCut",
                                       2,
                                       4.0,
                                       5.0,
                                       100.0,
                                       8.0,
                                       19.0,
                                       {2.0, 4.0, 4.5, 5.0, 6.0, 8.0}}),
                         [](const ::testing::TestParamInfo<WaterCase>& c) { return c.param.name; });

// The figures of a wall as an engineer would check them by hand.
TEST(WaterTest, HandFiguresAtTheCut) {
  // SI: backfill water at 1.5 m, cut at 4 m, excavation pumped to 5.025 m;
  // below both tables 3.525 m of head.
  const WaterCase si{"", 2, 4.0, 1.5, 5.025, 8.0, 19.0, {}};
  const auto points = run_stage(sand_stage(si));
  EXPECT_NEAR(at(points, 4.5).pat, 29.43, 1e-6);
  EXPECT_NEAR(at(points, 5.0).pat, 34.335, 1e-6);
  EXPECT_NEAR(at(points, 5.05).pat, 34.58025, 1e-6);
  EXPECT_NEAR(at(points, 7.0).pat, 34.58025, 1e-6);
  // At the cut: 2.5 m of backfill water, continuous with the points beside.
  EXPECT_NEAR(at(points, 4.0).pat - kK * (19.0 * 1.5 + (19.0 - 9.81) * 2.5), 24.525, 1e-6);

  // English: water tables at 48 and 84 in, cut at 120 in: 36 in of head at
  // the cut and below it.
  const WaterCase en{"", 1, 120, 48, 84, 240, 0.07, {}};
  const auto english = run_stage(sand_stage(en));
  const double soil = kK * (0.07 * 48 + (0.07 - 0.036) * 72);
  EXPECT_NEAR(at(english, 120).pat - soil, 1.296, 1e-7);
  EXPECT_NEAR(at(english, 121).pat, 1.296, 1e-7);
  EXPECT_NEAR(at(english, 119).pat - kK * (0.07 * 48 + (0.07 - 0.036) * 71), 1.296, 1e-7);
}

TEST(WaterTest, OnlyDrainedLayersCarryWaterBelowTheCut) {
  // Sand down to 150 in over clay; the clay is analysed in total stress and
  // carries no separate water, so nothing acts on the wall there.
  StageInput in = english_stage(120, {{4, 150, 0.07, 0, 30, kK}, {3, 90, 0.07, 5.0, 0, 0}}, 48);
  in.water_depth_excavation = 160;
  const auto points = run_stage(in);
  EXPECT_NEAR(at(points, 140).pat, kWaterEnglish * (140 - 48), 1e-7);
  EXPECT_NEAR(at(points, 150).pat, kWaterEnglish * (150 - 48), 1e-7);
  for (double z : {151.0, 170.0, 240.0}) EXPECT_LT(at(points, z).pat, 1e-9) << z;
}

TEST(WaterTest, NoWaterSwitchMeansNoWaterAnywhere) {
  // Backfill water below the cut (the switch is not forced on by water above
  // the cut), excavation water deeper still.
  StageInput in = english_stage(120, {{4, 240, 0.07, 0, 30, kK}}, 150);
  in.water_depth_excavation = 180;
  in.pressure_switch = 0;
  const auto points = run_stage(in);
  EXPECT_NEAR(at(points, 100).pat, kK * 0.07 * 100, 1e-7);
  for (const FilePoint& p : points)
    if (p.z > 120) {
      EXPECT_LT(p.pat, 1e-9) << p.z;
    }
}

}  // namespace
}  // namespace korvex::soil
