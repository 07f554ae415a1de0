/*
 * Writes a pressure distribution as a count line followed by one line per point, each with four
 * fields in E format with nine digits. The flag repeats the excavation point, the one at
 * last_above, and the optional limit cuts the output to that many point lines. In both cases the
 * count on the first line matches the lines written.
 */
#include "korvex/soil/pressure_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace korvex::soil {
namespace {

// getline drops the final newline, so no empty trailing line is counted.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// last_above = 2 makes the point at depth 2.0 the excavation point.
PressureDistribution small_distribution() {
  PressureDistribution d;
  d.points = {{0.0, 0.0, 0.0, 0.0},
              {1.0, 0.5, 0.25, 0.25},
              {2.0, 1.0, 0.75, 0.25},
              {3.0, 1.5, -0.125, 1.625},
              {4.0, 1.5, 1.25, 0.25}};
  d.last_above = 2;
  return d;
}

// That is one count line and five point lines. The depth field is 21 characters wide and each
// later field 20, and a minus sign takes the place of one space.
TEST(PressureFileTest, CountEqualsThePointLines) {
  std::ostringstream os;
  write_pressure_file(os, small_distribution(), false);
  const auto lines = lines_of(os.str());
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0], " 5");
  EXPECT_EQ(lines[2],
            "      0.100000000E+01     0.500000000E+00     0.250000000E+00     0.250000000E+00");
  EXPECT_EQ(lines[4],
            "      0.300000000E+01     0.150000000E+01    -0.125000000E+00     0.162500000E+01");
}

// lines[3] is the point at depth 2 and lines[4] repeats it, so the count rises from 5 to 6.
TEST(PressureFileTest, TrapezoidalLayoutRepeatsTheExcavationPoint) {
  std::ostringstream os;
  write_pressure_file(os, small_distribution(), true);
  const auto lines = lines_of(os.str());
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines[0], " 6");
  EXPECT_EQ(lines[3], lines[4]);
  EXPECT_NE(lines[4], lines[5]);
}

// With a limit of 4, the point lines are depths 0, 1, 2, 2 with the repeat and 0, 1, 2, 3 without
// it.
TEST(PressureFileTest, AtMostTheGivenLinesAndTheCountSaysHowMany) {
  for (const bool repeat : {false, true}) {
    std::ostringstream os;
    write_pressure_file(os, small_distribution(), repeat, 4);
    const auto lines = lines_of(os.str());
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], " 4");
    // Cut below the excavation point: with the repeat it takes the place of
    // the point at depth 3.
    EXPECT_EQ(lines[4].substr(0, 21), repeat ? lines[3].substr(0, 21) : "      0.300000000E+01");
  }
}

TEST(PressureFileTest, KeepsDeepDepthsDistinct) {
  // 10.05 m and 10.10 m would both read 0.101E+02 with three digits.
  PressureDistribution d;
  d.points = {{0.0, 0, 0, 0}, {10.05, 1, 1, 0}, {10.10, 1, 1, 0}};
  std::ostringstream os;
  write_pressure_file(os, d, false);
  const auto lines = lines_of(os.str());
  // Only the depth fields are compared: with nine digits they read 0.100500000E+02 and
  // 0.101000000E+02.
  EXPECT_NE(lines[2].substr(0, 21), lines[3].substr(0, 21));
}

}  // namespace
}  // namespace korvex::soil
