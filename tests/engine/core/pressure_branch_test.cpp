// The generated earth-pressure branch of the input: what the engine hands
// the stage about the wall's supports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "korvex/engine/analysis.h"

using namespace korvex::test;

namespace {

// Trapezoidal pressure over a 24 ft cut in sand (English, h = 6 in) held by
// the spring records given; no tiebacks.
std::string braced_cut(const std::string& spring_records, int spring_count) {
  return "Braced cut\n1 0\t1\t0\t3\t2 0 1 0 0\n80 6\t10\t0.00001\t288\t12\n0\t80\t1\t5.336E9\n0\n" +
         std::to_string(spring_count) + "\n" + spring_records +
         "288\t12\t12\t1000\t1000\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n"
         "4 600 \n0.0666 0.0  32 0.0  90 0 \n0.0666 0.0  32 0.0  90 0 \n0\n";
}

struct PressureRow {
  double depth, total;
};

std::vector<PressureRow> pressure_section(const std::string& plot) {
  std::istringstream in(plot);
  int n = 0;
  in >> n;
  std::vector<PressureRow> rows(static_cast<std::size_t>(n));
  for (auto& r : rows) {
    double soil, surcharge;
    in >> r.depth >> r.total >> soil >> surcharge;
  }
  return rows;
}

}  // namespace

// Two struts at 8 ft (station 16) and a distributed spring below the cut:
// the range record is one more support but has no depth, so the envelope is
// the one of supports from 8 ft to 8 ft, as with a second record at 8 ft.
TEST(SupportLevels, ARangeRecordLeavesTheSupportDepthsAlone) {
  const auto with_range = run_engine_on(braced_cut("16 16 1 1000 0\n50 80 1 10 0\n", 2));
  const auto with_strut = run_engine_on(braced_cut("16 16 1 1000 0\n16 16 1 0 0\n", 2));
  ASSERT_NE(with_range.report.find("END OF ANALYSIS"), std::string::npos) << with_range.report;
  const auto rows = pressure_section(with_range.plot);
  ASSERT_GT(rows.size(), 5u);
  EXPECT_EQ(rows.size(), pressure_section(with_strut.plot).size());
  const auto strut_rows = pressure_section(with_strut.plot);
  for (std::size_t k = 0; k < rows.size() && k < strut_rows.size(); ++k)
    EXPECT_DOUBLE_EQ(rows[k].total, strut_rows[k].total) << rows[k].depth;

  // Several supports with H1 = Hn = 96 in and H = 288 in: ramps over the top
  // 2·96/3 = 64 in and the lowest 2·(288 − 96)/3 = 128 in, a plateau between.
  double plateau = 0;
  for (const auto& r : rows)
    if (std::fabs(r.depth - 96) < 1e-6) plateau = r.total;
  ASSERT_GT(plateau, 0);
  for (const auto& r : rows) {
    if (r.depth < 64 - 1e-6 || r.depth > 160 + 1e-6) continue;
    EXPECT_NEAR(r.total, plateau, 1e-3 * plateau) << r.depth;
  }
}

namespace {

// Trapezoidal pressure over a 5 m cut in dry sand (SI, h = 0.2 m, 50
// increments, tip fixed) held by one spring record and one tieback record.
std::string anchored_cut(const std::string& spring_record, double tieback_depth) {
  return "Anchored cut\n2 1\t1\t0\t3\t0 0 1 0 1\n50 0.2\t10\t1e-9\t5\t1\n3\t50\t0\t0\n"
         "0\t50\t1\t1e5\n0\n1\n" +
         spring_record + std::to_string(tieback_depth) +
         "\t0.001\t2e8\t6\t15\t2\t0\n"
         "5\t1\t1\t100\t100\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n"
         "4 10\n18 0 30 0 0 0\n18 0 30 0 0 0\n0\n";
}

}  // namespace

// The envelope spans from the shallowest to the deepest support whatever the
// order of the records: tiebacks always follow the springs in the file.
TEST(SupportLevels, TiebackAboveASpringGivesTheSameEnvelopeAsBelow) {
  const auto tieback_above = run_engine_on(anchored_cut("18 18 1 50000 0\n", 1.8));
  const auto spring_above = run_engine_on(anchored_cut("9 9 1 50000 0\n", 3.6));
  ASSERT_NE(tieback_above.report.find("TIE BACK RESULTS"), std::string::npos)
      << tieback_above.report;
  const auto rows = pressure_section(tieback_above.plot);
  const auto other = pressure_section(spring_above.plot);
  ASSERT_EQ(rows.size(), other.size());
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_DOUBLE_EQ(rows[k].total, other[k].total) << rows[k].depth;

  // The plot file holds three digits. H1 = 1.8 m, Hn = 3.6 m, H = 5 m: the plateau from 2 H1/3
  // = 1.2 m to H - 2 (H - Hn)/3 = 4.0667 m carries 1.3 times the triangle's resultant.
  const double ka = std::pow(std::tan((45.0 - 15.0) / 57.2958), 2);
  const double triangle = 0.5 * ka * 18.0 * 5.0 * 5.0;
  const double pmax = 1.3 * triangle / (5.0 - 1.8 / 3 - (5.0 - 3.6) / 3);
  double area = 0;
  for (std::size_t k = 1; k < rows.size() && rows[k].depth <= 5.0 + 1e-9; ++k) {
    area += 0.5 * (rows[k - 1].total + rows[k].total) * (rows[k].depth - rows[k - 1].depth);
    if (rows[k].depth > 1.2 + 1e-6 && rows[k].depth < 4.06) {
      EXPECT_NEAR(rows[k].total, pmax, 3e-3 * pmax) << rows[k].depth;
    }
  }
  EXPECT_NEAR(area, 1.3 * triangle, 5e-3 * triangle);
}

namespace {

struct WaterWall {
  const char* name;
  int unit_system;
  double h, n, free_height, wa, wp, wtb, gamma, ei, gamw;
};

// A wall fixed at its tip, without p-y curves, loaded by the generated
// pressure of a sand (optional coefficient 0.3) with water; the excavation
// side's water table as given.
std::string fixed_wall(const WaterWall& w, double wte, double surcharge = 0) {
  std::ostringstream s;
  s.precision(10);
  const int n = static_cast<int>(w.n);
  s << "Water below the cut\n"
    << w.unit_system << " 1\t1\t0\t2\t0 0 1 0 0\n"
    << n << " " << w.h << "\t1000\t1e-9\t" << w.free_height << "\t" << w.wa << "\n"
    << "3\t" << n << "\t0\t0\n0\t" << n << "\t1\t" << w.ei << "\n0\n0\n"
    << w.free_height << "\t" << w.wa << "\t" << w.wp << "\t" << w.wtb << "\t" << wte
    << "\t1\t1\t0\n"
    << surcharge << "\t0\t0\t0\t0\t0\n0\n1\n4 " << w.n * w.h << "\n"
    << w.gamma << " 0 30 0 0 0.3\n"
    << w.gamma << " 0 30 0 0 0.3\n0\n";
  return s.str();
}

class WaterStatics : public ::testing::TestWithParam<WaterWall> {};

}  // namespace

// Raising the excavation-side water table from d below the cut to the cut
// lowers the net water pressure below the cut by gw (z - H) down to H + d and
// by gw d below; nothing changes above the cut. With the wall fixed at its tip
// and no soil springs, the shear above the tip changes by that change of
// pressure times WP, integrated from the cut down to that station.
TEST_P(WaterStatics, ShearAboveTheTipChangesByTheWaterTimesWp) {
  const WaterWall w = GetParam();
  const double d = 8 * w.h;
  const auto lowered = run_engine_on(fixed_wall(w, w.free_height + d));
  const auto raised = run_engine_on(fixed_wall(w, w.free_height));
  ASSERT_NE(lowered.report.find("END OF ANALYSIS"), std::string::npos) << lowered.report;
  const auto a = last_profile(lowered.plot);
  const auto b = last_profile(raised.plot);
  const std::size_t n = static_cast<std::size_t>(w.n);
  ASSERT_GE(a.size(), n + 1);
  ASSERT_EQ(a.size(), b.size());
  const double z = a[n - 1].depth;  // the station above the tip
  const double depth_below = z - w.free_height;
  ASSERT_GT(depth_below, d);
  const double change = -w.gamw * (0.5 * d * d + d * (depth_below - d)) * w.wp;
  const double shear_change = b[n - 1].shear - a[n - 1].shear;
  EXPECT_NEAR(std::fabs(shear_change), std::fabs(change), 0.01 * std::fabs(change))
      << "shear " << a[n - 1].shear << " -> " << b[n - 1].shear;
  // The water below the cut pushes the wall the same way as the soil above.
  EXPECT_GT(std::fabs(a[n - 1].shear), std::fabs(b[n - 1].shear));
  // Nothing changes above the cut.
  for (std::size_t k = 0; k < n && a[k].depth < w.free_height - 1e-9; ++k)
    EXPECT_DOUBLE_EQ(a[k].shear, b[k].shear) << a[k].depth;
}

// gw: the engine's unit weight of water, 0.036 lb/in^3 and 9.81 kN/m^3.
INSTANTIATE_TEST_SUITE_P(
    Units, WaterStatics,
    ::testing::Values(WaterWall{"English", 1, 6, 40, 120, 12, 18, 48, 0.07, 1e9, 0.036},
                      WaterWall{"Si", 2, 0.2, 40, 4, 1, 0.6, 1.5, 19, 1e5, 9.81}),
    [](const ::testing::TestParamInfo<WaterWall>& c) { return std::string(c.param.name); });

namespace {

struct LoadedWall {
  WaterWall wall;
  double surcharge;
};

class StationLoads : public ::testing::TestWithParam<LoadedWall> {};

}  // namespace

// The stations carry the integral of the applied pressure diagram: above the
// cut WA (0.3 sigma'v + the water behind), below it WP times the net water
// gw (z - WTB), the excavation side dry. The diagram is straight between
// stations (the water table lies on one), so the trapezoidal rule holds it
// exactly. The wall is free at its top and held only at its tip: the shear
// printed at a station is the load above it and half its own, that is the
// integral from the top down to the station, to rounding, both above the
// cut and below it (nothing counted twice at the cut, and the top station
// takes its half increment of the surface pressure).
TEST_P(StationLoads, TheShearAtEveryStationIsThePressureIntegratedAboveIt) {
  const LoadedWall c = GetParam();
  const WaterWall& w = c.wall;
  const double qs = c.surcharge, H = w.free_height, wtb = w.wtb;
  const korvex::engine::Analysis a = korvex::engine::analyse(fixed_wall(w, 1000 * H, qs));
  ASSERT_TRUE(a.ok() && a.problems.size() == 1);
  const std::vector<double>& shear = a.problems[0].shear;
  const std::size_t n = static_cast<std::size_t>(w.n);
  ASSERT_EQ(shear.size(), n + 1);
  // The integral of the pressure from the top to depth a (a <= H), and of
  // the net water from the cut to z (z >= H).
  auto above = [&](double depth) {
    const double wet = std::max(0.0, depth - wtb);
    return 0.3 * (qs * depth + w.gamma * depth * depth / 2) + 0.7 * w.gamw * wet * wet / 2;
  };
  auto below = [&](double z) {
    return w.gamw * ((z - wtb) * (z - wtb) - (H - wtb) * (H - wtb)) / 2;
  };
  const double total = w.wa * above(H) + w.wp * below(w.n * w.h);
  const std::size_t cut = static_cast<std::size_t>(std::lround(H / w.h));
  for (std::size_t j = 1; j < n; ++j) {
    if (j == cut) continue;  // the cut station: the mean of the two sides
    const double z = static_cast<double>(j) * w.h;
    const double want = z < H ? w.wa * above(z) : w.wa * above(H) + w.wp * below(z);
    EXPECT_NEAR(shear[j], want, 1e-7 * total) << "station " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Units, StationLoads,
    ::testing::Values(LoadedWall{WaterWall{"English", 1, 6, 40, 120, 12, 18, 48, 0.07, 1e9, 0.036},
                                 0.1},
                      LoadedWall{WaterWall{"Si", 2, 0.2, 40, 4, 1, 0.6, 1.6, 19, 1e5, 9.81}, 10}),
    [](const ::testing::TestParamInfo<LoadedWall>& c) { return std::string(c.param.wall.name); });
