// The whole earth-pressure stage: its stops, its warnings and the pressure
// file it hands to the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "earth_pressure_test_input.h"
#include "korvex/engine/list_reader.h"
#include "korvex/engine/run_stop.h"
#include "korvex/soil/earth_pressure.h"

namespace korvex::soil {
namespace {

using ::testing::EndsWith;
using testing::english_stage;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test builds a fresh StageRun, so every stream starts empty and tests can compare a whole
// stream, such as the monitor, with one exact text. The three streams go to the stage in the order
// report, monitor, console; the pressure file is passed separately.
struct StageRun {
  std::ostringstream report, monitor, console, file;
  EarthPressureResult result;
};

// Unit code 1 matches the English units of english_stage. If the stage throws, r.result is never
// assigned, but the streams keep what was written before the stop; StageStopTest reads the report
// after the catch.
void run(const StageInput& in, StageRun& r) {
  r.result = generate_earth_pressure(in, engine::UnitLabels::for_code(1),
                                     {r.report, r.monitor, r.console}, r.file);
}

// Baseline wall: cut at 120 in, one sand layer of 240 in, gamma 0.07, phi 30.
StageInput sand_wall() {
  return english_stage(120, {{4, 240, 0.07, 0, 30}});
}

// The name becomes the test-name suffix through the lambda at the instantiation, so each must be
// unique and made of identifier characters.
struct StopCase {
  std::string name;
  StageInput input;
  std::string message;
};

class StageStopTest : public ::testing::TestWithParam<StopCase> {};

// Each bad input must throw a SoilStop whose text equals the message. The report must end with
// that message, set off by two newlines and five spaces, and the pressure file must stay empty.
TEST_P(StageStopTest, EndsTheRunWithAClearMessage) {
  const StopCase& c = GetParam();
  StageRun r;
  try {
    run(c.input, r);
    // FAIL() returns from the test body, so the report and file checks below run only after a
    // throw.
    FAIL() << "the stage should stop";
  } catch (const engine::RunStop& stop) {
    EXPECT_EQ(stop.kind(), engine::StopKind::SoilStop);
    EXPECT_EQ(std::string(stop.what()), c.message);
  }
  EXPECT_THAT(r.report.str(), EndsWith("\n\n     " + c.message + "\n"));
  EXPECT_EQ(r.file.str(), "") << "no pressure file after a stop";
}

// n layers of 12 in each. With 20 layers, a cut at 30 and water at 150 both fall inside a layer
// (2.5 and 12.5 layers down), so the two splits make 22 working layers and give STOP 2. With 21
// layers and water at 1000, below the profile, the input count alone trips.
StageInput with_layers(int n, double h, double wtb) {
  StageInput in = english_stage(h, {}, wtb);
  for (int i = 0; i < n; ++i) {
    SoilLayer l;
    l.type = 4;
    l.thickness = 12;
    l.top = {0.07, 0, 30, 0, 0, 0};
    in.layers.push_back(l);
  }
  return in;
}

// n identical surcharges; 5000 lies far above the limit of 20.
StageInput with_surcharges(std::size_t n) {
  StageInput in = sand_wall();
  in.surcharges.assign(n, {1, 100.0, 24.0, 0});
  return in;
}

// Only the second layer's thickness varies, so the stop names layer 2 (counted from 1).
StageInput with_thickness(double t) {
  StageInput in = english_stage(60, {{4, 120, 0.07, 0, 30}, {4, t, 0.07, 0, 30}});
  return in;
}

// Both 90 and -1 are rejected, so the accepted range excludes 90 itself.
StageInput with_phi(double phi) {
  return english_stage(60, {{4, 120, 0.07, 0, phi}});
}

// At one point per inch, a single 3000 in layer needs more than the 2000 allowed points.
StageInput too_deep() {
  return english_stage(120, {{4, 3000, 0.07, 0, 30}});
}

// 2000 points and the repeated excavation point of the trapezoid.
StageInput trapezoid_one_line_too_many() {
  // 1999 in at one point per inch gives 2000 points. The trapezoidal layout repeats the excavation
  // point, which makes 2001 and one too many; TwoThousandTrapezoidLinesFit shows that 1998 in just
  // fits.
  StageInput in = english_stage(120, {{4, 1999, 0.07, 0, 30}});
  in.earth_pressure_code = 3;
  // A support is needed, or the trapezoid falls back to the plain layout and the extra point never
  // appears.
  in.support_count = 1;
  in.first_support_depth = in.last_support_depth = 24;
  return in;
}

// A wall shorter than its free height: the points above the excavation
// level are all generated.
StageInput free_height_too_deep() {
  // The 2400 points above a 2400 in cut exceed 2000 by themselves, even though the wall is only
  // 100 in long.
  StageInput in = english_stage(2400, {{4, 3000, 0.07, 0, 30}});
  in.wall_length = 100;
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, StageStopTest,
    ::testing::Values(
        StopCase{"NoLayerAtExcavation", english_stage(300, {{4, 240, 0.07, 0, 30}}),
                 "STOP 1 -- NO SOIL LAYER TOP AT THE EXCAVATION LEVEL"},
        StopCase{"NoLayersAtAll", english_stage(120, {}),
                 "STOP 1 -- NO SOIL LAYER TOP AT THE EXCAVATION LEVEL"},
        StopCase{"TwentyOneWorkingLayers", with_layers(20, 30, 150),
                 "STOP 2 -- MORE THAN 20 SOIL LAYERS AFTER THE SPLITS AT EXCAVATION AND WATER "
                 "TABLE"},
        StopCase{"ZeroThickness", with_thickness(0.0),
                 "STOP -- SOIL LAYER 2 HAS A ZERO OR NEGATIVE THICKNESS"},
        StopCase{"NegativeThickness", with_thickness(-5.0),
                 "STOP -- SOIL LAYER 2 HAS A ZERO OR NEGATIVE THICKNESS"},
        StopCase{"FrictionAngleOfNinety", with_phi(90.0),
                 "STOP -- FRICTION ANGLE OF SOIL LAYER 1 IS NOT BETWEEN 0 AND 90 DEGREES"},
        StopCase{"NegativeFrictionAngle", with_phi(-1.0),
                 "STOP -- FRICTION ANGLE OF SOIL LAYER 1 IS NOT BETWEEN 0 AND 90 DEGREES"},
        StopCase{"TooManyInputLayers", with_layers(21, 30, 1000),
                 "STOP -- MORE THAN 20 SOIL LAYERS"},
        StopCase{"HugeSurchargeCount", with_surcharges(5000), "STOP -- MORE THAN 20 SURCHARGES"},
        StopCase{"TooManyPressurePoints", too_deep(),
                 "STOP -- MORE THAN 2000 EARTH-PRESSURE POINTS DOWN THE WALL"},
        StopCase{"TrapezoidOneLineTooMany", trapezoid_one_line_too_many(),
                 "STOP -- MORE THAN 2000 EARTH-PRESSURE POINTS DOWN THE WALL"},
        StopCase{"FreeHeightTooDeep", free_height_too_deep(),
                 "STOP -- MORE THAN 2000 EARTH-PRESSURE POINTS DOWN THE WALL"}),
    [](const ::testing::TestParamInfo<StopCase>& c) { return c.param.name; });

// The soil table is written before STOP 1 is raised, and the overburden table that would follow it
// is never reached.
TEST(StageStopTest, TheSoilTableIsPrintedBeforeStopOne) {
  StageRun r;
  EXPECT_THROW(run(english_stage(300, {{4, 240, 0.07, 0, 30}}), r), engine::RunStop);
  EXPECT_THAT(r.report.str(), HasSubstr("*                SOIL INFORMATION                *"));
  EXPECT_THAT(r.report.str(), Not(HasSubstr("EFFECTIVE OVERBURDEN")));
}

// The pressure file as the engine reads it: count, then that many lines.
TEST(EarthPressureStageTest, PressureFileHoldsAsManyLinesAsItsCount) {
  // Code 2 writes 241 points, 0 to 240 in. Code 3 with one support repeats the excavation point,
  // giving 242.
  for (int code : {2, 3}) {
    StageInput in = sand_wall();
    in.earth_pressure_code = code;
    in.support_count = 1;
    in.first_support_depth = in.last_support_depth = 24;
    StageRun r;
    run(in, r);
    std::istringstream file(r.file.str());
    engine::ListReader reader(file);
    int count = 0;
    reader.read("count", count);
    EXPECT_EQ(count, code == 2 ? 241 : 242);
    double z = 0, pat = 0, paw = 0, paq = 0, last_z = -1;
    for (int i = 0; i < count; ++i) {
      reader.read("point", z, pat, paw, paq);
      // Greater-or-equal, not greater, because the repeated excavation point has the same depth
      // twice.
      EXPECT_GE(z, last_z);
      EXPECT_GE(pat, 0.0);
      last_z = z;
    }
    // The count must match the number of point lines exactly, with nothing left over.
    EXPECT_TRUE(reader.at_end());
    EXPECT_DOUBLE_EQ(z, 240.0);
    // Effective overburden at the excavation level for the p-y criteria.
    EXPECT_NEAR(r.result.sigvh, 0.07 * 120, 1e-12);
  }
}

struct FileLines {
  int count = 0;
  std::vector<double> depths;
};

// Reads the count line, then exactly that many points, keeping only the depths. The at_end check
// inside the helper flags any extra lines in every case that uses it.
FileLines read_pressure_file(const std::string& text) {
  std::istringstream file(text);
  engine::ListReader reader(file);
  FileLines f;
  reader.read("count", f.count);
  for (int i = 0; i < f.count; ++i) {
    double z = 0, pat = 0, paw = 0, paq = 0;
    reader.read("point", z, pat, paw, paq);
    f.depths.push_back(z);
  }
  EXPECT_TRUE(reader.at_end());
  return f;
}

struct TipCase {
  std::string name;
  int unit_system;
  double wall_length;
  std::vector<double> thicknesses;
  int code;
  int count;          // 1 + points per length unit times the wall length
  double last_depth;  // the tip or the profile's bottom
};

class PressureFileTipTest : public ::testing::TestWithParam<TipCase> {};

// A profile that reaches below the tip of the wall is read down to the tip
// only, however deep it goes; a shallower one down to its bottom. The
// trapezoidal layout writes its excavation point twice.
TEST_P(PressureFileTipTest, PointsEndAtTheTipOrTheProfileBottom) {
  const TipCase& c = GetParam();
  // No layers are given here; they are added from the case's thicknesses below.
  StageInput in = english_stage(c.unit_system == 2 ? 1.8 : 120, {});
  in.unit_system = c.unit_system;
  in.earth_pressure_code = c.code;
  in.support_count = 1;
  // A support at 24 in (0.6 m in SI) lets code 3 take the trapezoidal layout.
  in.first_support_depth = in.last_support_depth = c.unit_system == 2 ? 0.6 : 24;
  double bottom = 0;
  for (double t : c.thicknesses) {
    SoilLayer l;
    l.type = 4;
    l.thickness = t;
    bottom += t;
    // bottom_depth is the running sum of the thicknesses, so the layers stack without gaps.
    l.bottom_depth = bottom;
    l.top = l.bottom = {c.unit_system == 2 ? 18.0 : 0.07, 0, 30, 0, 0, 0};
    in.layers.push_back(l);
  }
  in.wall_length = c.wall_length;
  StageRun r;
  run(in, r);
  const FileLines f = read_pressure_file(r.file.str());
  EXPECT_EQ(f.count, c.count);
  ASSERT_FALSE(f.depths.empty());
  EXPECT_NEAR(f.depths.back(), c.last_depth, 1e-9);
}

// Example: a wall of 180 in over a 240 in layer gives 181 points (0 to 180), and 182 with the
// trapezoid's repeat. In SI, 3.0 m at 0.05 m steps gives 60 + 1 = 61 points.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressureFileTipTest,
    ::testing::Values(TipCase{"ProfileBelowTheTip", 1, 180, {240}, 2, 181, 180},
                      TipCase{"TrapezoidBelowTheTip", 1, 180, {240}, 3, 182, 180},
                      TipCase{"TipInsideAnUpperLayer", 1, 180, {150, 90, 600}, 2, 181, 180},
                      TipCase{"DeepLastLayerUnderAShortWall", 1, 240, {60, 12000}, 2, 241, 240},
                      // Found by the engine fuzzer: a point count beyond every
                      // integer was converted to int.
                      TipCase{"LastLayerBeyondEveryCount", 1, 240, {60, 7e102}, 2, 241, 240},
                      TipCase{"ProfileAboveTheTip", 1, 300, {240}, 2, 241, 240},
                      TipCase{"TrapezoidAboveTheTip", 1, 300, {240}, 3, 242, 240},
                      TipCase{"SiProfileBelowTheTip", 2, 3.0, {1.8, 3.0}, 2, 61, 3.0},
                      TipCase{"TwoThousandLinesFit", 1, 1999, {1999}, 2, 2000, 1999},
                      TipCase{"TwoThousandTrapezoidLinesFit", 1, 1998, {1998}, 3, 2000, 1998}),
    [](const ::testing::TestParamInfo<TipCase>& c) { return c.param.name; });

TEST(EarthPressureStageTest, SlopeWarningGoesToMonitorAndReport) {
  // The slope of 20 degrees exceeds the clay's phi of 0 but not the sand's 30, so only layer 1
  // triggers the warning. The row after it shows the clay's coefficient of 1.0.
  StageInput in = english_stage(120, {{1, 60, 0.07, 4.0, 0}, {4, 240, 0.07, 0, 30}});
  in.backfill_slope = 20;
  StageRun r;
  run(in, r);
  const std::string warning =
      "\n\n**** WARNING ******\nTHE BACKFILL SLOPE ANGLE SHOULD BE LESS THAN THE 'INTERNAL "
      "FRICTION ANGLE OF SAND.\n";
  EXPECT_EQ(r.monitor.str(), warning) << "once: only the clay above the excavation";
  // The warning stands just before the clay's coefficient row.
  EXPECT_THAT(r.report.str(), HasSubstr(warning + "           1          0.100E+01"));
}

TEST(EarthPressureStageTest, NegativeNetActiveForceIsReportedAndTheRunGoesOn) {
  // With c = 8 psi and Ka = 1, gamma z - 2c is 8.4 - 16 at the 120 in cut, so the whole free
  // height is in tension. The message goes to the console and the report, but a pressure file is
  // still written.
  StageInput in = english_stage(120, {{3, 240, 0.07, 8.0, 0}});
  StageRun r;
  run(in, r);
  const std::string message = "\n\n     Net active pressure is negative.\n\n";
  EXPECT_EQ(r.console.str(), message);
  EXPECT_THAT(r.report.str(), HasSubstr(message));
  EXPECT_THAT(r.file.str(), Not(""));
}

// Code 3 without a support falls back to the plain layout. The count of 241 shows that the
// excavation point is not repeated.
TEST(EarthPressureStageTest, TrapezoidWithoutSupportFallsBackWithAWarning) {
  StageInput in = sand_wall();
  in.earth_pressure_code = 3;
  StageRun r;
  run(in, r);
  EXPECT_THAT(r.report.str(), HasSubstr("WARNING -- NO SUPPORT OR NO FREE HEIGHT FOR THE "
                                        "TRAPEZOIDAL DISTRIBUTION"));
  EXPECT_EQ(r.file.str().substr(0, 5), " 241\n");
}

TEST(EarthPressureStageTest, NoFreeHeightWithSurchargesIsSaidOnce) {
  // Free height 0 with two surcharges: equal first and last positions of the text prove the
  // warning is printed once, not once per surcharge.
  StageInput in = english_stage(0, {{4, 240, 0.07, 0, 30}});
  in.surcharges = {{1, 1000.0, 24.0, 0}, {2, 50.0, 30.0, 0}};
  StageRun r;
  run(in, r);
  const std::string text = "WARNING -- FREE HEIGHT BELOW 1.0E-6: SURCHARGE PRESSURES TAKEN AS ZERO";
  const std::string report = r.report.str();
  ASSERT_THAT(report, HasSubstr(text));
  EXPECT_EQ(report.find(text), report.rfind(text));
}

TEST(EarthPressureStageTest, UserPressureSurchargeUsesTheGrid) {
  StageInput in = sand_wall();
  in.surcharges = {{1, 1000.0, 24.0, 0}};
  // Wall of 240 in: grid step 1.2 in; 0.5 in lies above the first step.
  EXPECT_EQ(surcharge_pressure_at(in, 0.5), 0.0);
  // At 60 in, below the first grid step, the surcharge 24 in away gives a positive pressure.
  EXPECT_GT(surcharge_pressure_at(in, 60.0), 0.0);
}

}  // namespace
}  // namespace korvex::soil
