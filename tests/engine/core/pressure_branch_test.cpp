// The generated earth-pressure branch of the input: what the engine hands
// the stage about the wall's supports.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"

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
