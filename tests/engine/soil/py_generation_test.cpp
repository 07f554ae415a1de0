// The p-y driver: curve file layout, stops with their messages, warnings and
// the active-pressure offset, on small stage inputs.
#include "korvex/soil/py_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "korvex/engine/run_stop.h"
#include "korvex/soil/py_profile.h"
#include "korvex/soil/py_report.h"
#include "py_test_input.h"

namespace korvex::soil {
namespace {
using testing::params;
using testing::py_stage;

const SoilParameters kSand = params(0.068, 0.0, 32.0, 0.0, 90.0);
const SoilParameters kClay = params(0.060, 5.0, 0.0, 0.01, 0.0);
const SoilParameters kStiff = params(0.068, 12.0, 0.0, 0.007, 500.0);

// The same stage as a row of separate elements (WA/WP = 80/24): the pile
// criteria alone.
StageInput row_of_elements(StageInput in) {
  in.active_width = 80.0;
  return in;
}

struct PyRunOutput {
  std::ostringstream report, monitor, console, curves;
  void operator()(const StageInput& in, double sigvh = 0.0) {
    generate_py_curves(in, sigvh, engine::UnitLabels::for_code(1), {report, monitor, console},
                       curves);
  }
};

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream is(s);
  for (std::string l; std::getline(is, l);) out.push_back(l);
  return out;
}

// The resistance p of a curve row: point number, p, y.
double row_p(const std::string& row) {
  int number = 0;
  double p = 0.0;
  std::istringstream(row) >> number >> p;
  return p;
}

// The generated curves of a curve file (after `users` user curves): the
// depth of each and its 34 rows.
struct FileCurve {
  double depth = 0.0;
  std::vector<std::string> rows;
  double p(int row) const { return row_p(rows[static_cast<std::size_t>(row)]); }
};

std::vector<FileCurve> generated_curves(const std::vector<std::string>& lines, std::size_t first) {
  std::vector<FileCurve> out;
  for (std::size_t at = first; at < lines.size(); at += 35) {
    FileCurve c;
    int count = 0;
    std::istringstream(lines[at]) >> c.depth >> count;
    EXPECT_EQ(count, 34);
    if (at + 35 > lines.size()) {
      ADD_FAILURE() << "curve at line " << at << " has fewer than 34 rows";
      break;
    }
    c.rows.assign(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                  lines.begin() + static_cast<std::ptrdiff_t>(at) + 35);
    out.push_back(std::move(c));
  }
  return out;
}

TEST(PyGeneration, CurveFileCountsUserAndGeneratedCurves) {
  StageInput in = py_stage(
      120.0, {{4, 180.0, kSand, kSand}, {1, 60.0, kClay, kClay}, {3, 300.0, kStiff, kStiff}});
  in.user_curves = {{10, {0.0, 1.0}, {0.0, -50.0}}, {12, {0.0, 0.5, 2.0}, {0.0, -20.0, -40.0}}};
  PyRunOutput run;
  run(in);
  const auto lines = lines_of(run.curves.str());
  ASSERT_FALSE(lines.empty());
  const int total = std::stoi(lines[0]);
  EXPECT_EQ(lines[1], " 10 2");
  EXPECT_EQ(lines[3], " 2 -5.000000000E+01 1.000000000E+00");
  EXPECT_EQ(lines[4], " 12 3");
  // Then the generated curves, at least five per layer, of a header and 34
  // rows each, in depth order.
  ASSERT_GE(total, 2 + 15);
  ASSERT_EQ(lines.size(), 1u + 3u + 4u + static_cast<std::size_t>(total - 2) * 35u);
  const std::vector<FileCurve> curves = generated_curves(lines, 8);
  for (std::size_t i = 1; i < curves.size(); ++i) EXPECT_GT(curves[i].depth, curves[i - 1].depth);
  std::istringstream header(lines[8]);
  double depth = 0;
  int count = 0;
  header >> depth >> count;
  EXPECT_NEAR(depth, 120.1, 1e-9);
  EXPECT_EQ(count, 34);
  EXPECT_EQ(lines[9].substr(0, 5), "    1");
  EXPECT_EQ(lines[9 + 16].substr(0, 5), "   17");
  EXPECT_EQ(lines[9 + 17].substr(0, 5), "    1");
  EXPECT_NE(run.console.str().find(" READ SOIL DATA....\n"), std::string::npos);
}

// The pile criteria's offset (soldier piles: WA/WP above 1.5).
TEST(PyGeneration, SandOffsetLowersTheExcavationFaceAndRaisesTheBackfill) {
  const StageInput in = row_of_elements(py_stage(120.0, {{4, 600.0, kSand, kSand}}));
  const double sigvh = 8.0;
  PyRunOutput run;
  run(in, sigvh);
  const double ka = std::pow(std::tan(3.1416 / 4 - 16.0 * 3.1416 / 180), 2);
  const double pa0 = sigvh * ka * 24.0;
  const auto lines = lines_of(run.curves.str());
  // First generated curve: excavation row 1 and backfill row 1 at y = 0.
  EXPECT_NEAR(row_p(lines[2]), -pa0, 1e-8 * pa0);
  EXPECT_NEAR(row_p(lines[2 + 17]), pa0, 1e-8 * pa0);
}

TEST(PyGeneration, ZeroModulusIsWarnedInTheReport) {
  const StageInput in = row_of_elements(py_stage(
      120.0, {{4, 180.0, params(0.068, 0.0, 32.0, 0.0, 0.0), kSand}, {4, 600.0, kSand, kSand}}));
  PyRunOutput run;
  run(in);
  EXPECT_NE(run.report.str().find("     **** WARNING **** LAYER  1: THE SUBGRADE MODULUS k IS 0\n"
                                  "     ITS P-Y CURVES GIVE NO SOIL RESISTANCE TO THE WALL\n"),
            std::string::npos);
  EXPECT_EQ(run.report.str().find("LAYER  2: THE SUBGRADE"), std::string::npos);
}

TEST(PyGeneration, TinyE50WarnsOfSmallDeflections) {
  const StageInput in = row_of_elements(py_stage(
      0.0, {{1, 480.0, params(0.06, 5.0, 0.0, 1e-16, 0.0), params(0.06, 5.0, 0.0, 1e-16, 0.0)}}));
  PyRunOutput run;
  run(in);
  std::size_t warnings = 0;
  for (std::size_t at = 0;
       (at = run.report.str().find("**** WARNING ****", at)) != std::string::npos; ++at)
    ++warnings;
  // y50 = 6.0E-15: points 2 to 9 (8 y50 x 0.00025 to 0.15) stay below 1.0E-14 on every face
  // of every curve.
  const auto curves = static_cast<std::size_t>(std::stoi(lines_of(run.curves.str()).front()));
  EXPECT_GE(curves, 5u);
  EXPECT_EQ(warnings, curves * 2u * 8u);
  EXPECT_NE(run.report.str().find("DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM\n"),
            std::string::npos);
}

// The second soft-clay layer starts at the depth where its own soil would
// have built up the resistance of the first layer's curves.
TEST(PyGeneration, LowerLayerUsesTheEquivalentDepth) {
  const SoilParameters upper = params(0.06, 3.0, 0.0, 0.01, 0.0);
  const SoilParameters lower = params(0.06, 8.0, 0.0, 0.01, 0.0);
  StageInput in = py_stage(0.0, {{1, 100.0, upper, upper}, {1, 380.0, lower, lower}});
  in.active_width = 80.0;  // WA/WP above 3.1: no reduction, no continuous-wall rule
  PyRunOutput run;
  run(in);
  const std::vector<FileCurve> curves = generated_curves(lines_of(run.curves.str()), 1);
  // Row 16 of the excavation face carries pu. The upper layer builds up its
  // resistance over all its curves, however many there are.
  const double b = 24.0, g = 0.06;
  std::size_t n = 0;
  while (n < curves.size() && curves[n].depth < 100.0) ++n;
  ASSERT_GE(n, 5u);
  ASSERT_LT(n, curves.size());
  EXPECT_NEAR(curves[n].depth, 100.1, 1e-9);
  double fsum = 0.0;
  for (std::size_t i = 1; i < n; ++i)
    fsum += curves[i].p(15) * (curves[i].depth - curves[i - 1].depth);
  // Soft clay: F(x) = 3 c b x + gamma b x^2/2 + c x^2/4 below the cap at Np = 9.
  const double c = 8.0;
  const double a = 0.25 * c + 0.5 * g * b;
  const double xeq = (-3 * c * b + std::sqrt(9 * c * c * b * b + 4 * a * fsum)) / (2 * a);
  ASSERT_LT(xeq, 6 * c * b / (0.5 * c + g * b));
  const double xu = 100.1 - 100.0 + xeq;
  const double pu = c * b * std::min(3 + g * xu / c + 0.5 * xu / b, 9.0);
  EXPECT_NEAR(curves[n].p(15), pu, 1e-6 * pu);
}

// WA/WP below 1.1 is a continuous wall: the far end of the excavation face
// reaches the passive pressure b (sigma_v + 2 c) of the clay (no active
// pressure behind without generated earth pressure; the clay at rest,
// sigma_v, is the offset). From 1.5 on the pile criterion with the group
// reduction; in between a share of each, (1.5 - r)/0.4 smoothed: one half
// at r = 1.3.
TEST(PyGeneration, ContinuousWallBelowAWidthRatioOf1_1) {
  const double c = 5.0, g = 0.06, b = 24.0, x = 0.1;
  const double wall = b * (g * x + 2 * c);
  const double row = 0.5292 * std::pow(1.5, 0.5659) * c * b * (3 + g * x / c + 0.5 * x / b);
  const double row_13 = 0.5292 * std::pow(1.3, 0.5659) * c * b * (3 + g * x / c + 0.5 * x / b);
  // The excavation face's offset is -b sigma_v (the pile criterion's is 0).
  const double offset = b * g * x;
  struct Case {
    double ratio, far;
  };
  for (const Case& k : {Case{1.0, wall}, Case{1.09, wall}, Case{1.5, row},
                        Case{1.3, 0.5 * wall + 0.5 * (row_13 - offset) + 0.5 * offset}}) {
    StageInput in = py_stage(0.0, {{1, 480.0, kClay, kClay}});
    in.active_width = k.ratio * b;
    PyRunOutput run;
    run(in);
    const auto lines = lines_of(run.curves.str());
    // Row 17 of the excavation face of the first curve, where p = pu.
    EXPECT_NEAR(row_p(lines[1 + 17]), k.far, 1e-8 * k.far) << k.ratio;
  }
}

// The weak-rock head follows its face heading after two blank lines.
TEST(PyGeneration, WeakRockHeadTwoLinesBelowTheFaceHeading) {
  const SoilParameters rock = params(0.08, 800.0, 0.0, 0.0005, 1.0e5, 50.0);
  PyRunOutput run;
  run(py_stage(0.0, {{7, 480.0, rock, rock}}));
  const std::string head =
      "              DEPTH       DIAM        Qu       Eu  GAMMA AVG         E50\n";
  EXPECT_NE(run.report.str().find("         AT THE EXCAVATION SIDE\n\n\n" + head),
            std::string::npos)
      << run.report.str().substr(0, 3000);
  EXPECT_NE(run.report.str().find("         AT THE BACKFILL SIDE\n\n\n" + head), std::string::npos);
}

// A rock layer builds up no resistance for the layers below it: the clay
// under it starts again from the surface (equivalent depth 0).
TEST(PyGeneration, LayerBelowRockGetsNoEquivalentDepth) {
  const SoilParameters weak = params(0.08, 800.0, 0.0, 0.0005, 1.0e5, 50.0);
  const SoilParameters strong = params(0.08, 3000.0, 0.0, 0.0, 0.0);
  for (const auto& [type, rock] : {std::pair{6, strong}, std::pair{7, weak}}) {
    StageInput in = py_stage(0.0, {{type, 100.0, rock, rock}, {1, 380.0, kClay, kClay}});
    in.active_width = 80.0;  // no reduction, no continuous-wall rule
    PyRunOutput run;
    run(in);
    const std::vector<FileCurve> curves = generated_curves(lines_of(run.curves.str()), 1);
    const double c = 5.0, b = 24.0, xu = 0.1;
    const double g = (0.08 * 100.0 + 0.06 * 0.1) / 100.1;
    const double pu = c * b * (3 + g * xu / c + 0.5 * xu / b);
    std::size_t n = 0;
    while (n < curves.size() && curves[n].depth < 100.0) ++n;
    ASSERT_LT(n, curves.size()) << type;
    EXPECT_NEAR(curves[n].depth, 100.1, 1e-9) << type;
    EXPECT_NEAR(curves[n].p(15), pu, 1e-6 * pu) << type;
  }
}

// A boundary just above the cut two increments below the tip leaves a thin
// last layer; its curves are generated like any other.
TEST(PyGeneration, ThinLayerAtTheCutIsGenerated) {
  for (const auto& [type, lower] : {std::pair{4, kSand}, std::pair{2, kStiff}})
    for (double boundary : {503.95, 503.6}) {
      const StageInput in =
          py_stage(120.0, {{4, boundary, kSand, kSand}, {type, 600.0 - boundary, lower, lower}});
      PyRunOutput run;
      ASSERT_NO_THROW(run(in)) << type << " " << boundary << "\n" << run.report.str();
      const auto lines = lines_of(run.curves.str());
      const std::vector<FileCurve> curves = generated_curves(lines, 1);
      ASSERT_GE(curves.size(), 10u);
      EXPECT_EQ(std::stoi(lines[0]), static_cast<int>(curves.size()));
      // The last five curves lie inside the thin layer, above the cut at 504 in.
      for (std::size_t i = curves.size() - 5; i < curves.size(); ++i) {
        EXPECT_GT(curves[i].depth, boundary);
        EXPECT_LT(curves[i].depth, 504.0);
      }
    }
}

// Twelve weak-rock layers of 41 in (the rock depth restarts at each top):
// sixty curves of five per layer, and each layer would need more.
StageInput rock_stack() {
  const SoilParameters rock = params(0.08, 800.0, 0.0, 0.0005, 1.0e5, 50.0);
  StageInput in = py_stage(0.0, {}, 80, 6.0);
  double bottom = 0.0;
  for (int i = 0; i < 12; ++i) {
    SoilLayer l;
    l.type = kWeakRock;
    l.thickness = 41.0;
    bottom += 41.0;
    l.bottom_depth = bottom;
    l.top = l.bottom = rock;
    in.layers.push_back(l);
  }
  return in;
}

TEST(PyGeneration, CurvesBeyondTheStorageAreWarnedLayerByLayer) {
  PyRunOutput run;
  run(rock_stack());
  const auto lines = lines_of(run.curves.str());
  const int total = std::stoi(lines.at(0));
  EXPECT_EQ(total, 63);  // the storage is used to the last curve
  EXPECT_EQ(generated_curves(lines, 1).size(), 63u);
  const std::string report = run.report.str();
  const std::size_t at = report.find(
      "     **** WARNING **** THE STORAGE OF 63 P-Y CURVES DOES NOT HOLD ALL THE CURVE DEPTHS\n"
      "     NEEDED TO FOLLOW THE CRITERIA WITHIN  2.0 %. BETWEEN THEIR CURVES THE SPRINGS OF "
      "THESE\n"
      "     LAYERS DEPART FROM THEIR CRITERION BY UP TO:\n");
  ASSERT_NE(at, std::string::npos) << report.substr(0, 4000);
  // One warning, before the curves, naming layers with departures above 2 %.
  EXPECT_EQ(report.find("THE STORAGE OF", at + 40), std::string::npos);
  EXPECT_LT(at, report.find("P-Y CURVES DATA"));
  std::istringstream rows(report.substr(at));
  std::string line;
  for (int i = 0; i < 3; ++i) std::getline(rows, line);
  int named = 0;
  while (std::getline(rows, line) && line.rfind("     LAYER", 0) == 0) {
    ++named;
    const double resistance = std::stod(line.substr(26, 8));
    const double modulus = std::stod(line.substr(72, 8));
    EXPECT_GT(std::max(resistance, modulus), 2.0) << line;
  }
  EXPECT_GE(named, 1);
  EXPECT_LE(named, 12);
}

TEST(PyGeneration, RefinedCurvesFitTheStorageWithoutAWarning) {
  StageInput in = rock_stack();
  in.layers.resize(6);  // 30 curves of five; room for all the others
  PyRunOutput run;
  run(in);
  const int total = std::stoi(lines_of(run.curves.str()).at(0));
  EXPECT_GT(total, 30);
  EXPECT_LE(total, 63);
  EXPECT_EQ(run.report.str().find("THE STORAGE OF"), std::string::npos);
}

struct StopCase {
  const char* name;
  StageInput input;
  const char* message;
  const char* console;  // expected in the console, or empty
};

std::vector<StopCase> stop_cases() {
  std::vector<StopCase> cases;
  auto add = [&](const char* name, StageInput in, const char* msg, const char* console = "") {
    cases.push_back({name, std::move(in), msg, console});
  };
  add("ZeroCohesion",
      py_stage(0.0, {{1, 480.0, params(0.06, 0.0, 0, 0.01, 0), params(0.06, 0.0, 0, 0.01, 0)}}),
      "STOP -- P-Y LAYER 1: THE UNDRAINED STRENGTH OF A CLAY MUST BE GREATER THAN 0");
  add("ZeroE50",
      row_of_elements(py_stage(
          0.0, {{2, 480.0, params(0.06, 5.0, 0, 0.0, 100), params(0.06, 5.0, 0, 0.0, 100)}})),
      "STOP -- P-Y LAYER 1: E50 OF A CLAY MUST BE GREATER THAN 0");
  add("ZeroStiffClayCohesionBelow",
      py_stage(0.0, {{4, 100.0, kSand, kSand},
                     {3, 380.0, params(0.06, 0.0, 0, 0.01, 0), params(0.06, 0.0, 0, 0.01, 0)}}),
      "STOP -- P-Y LAYER 2: THE UNDRAINED STRENGTH OF A CLAY MUST BE GREATER THAN 0");
  add("SandWithoutFriction",
      py_stage(0.0, {{4, 480.0, params(0.068, 0, 0, 0, 90), params(0.068, 0, 0, 0, 90)}}),
      "STOP -- P-Y LAYER 1: THE FRICTION ANGLE OF A SAND MUST BE GREATER THAN 0");
  add("SiltWithoutFriction",
      py_stage(0.0, {{5, 480.0, params(0.068, 2, 0, 0, 90), params(0.068, 2, 0, 0, 90)}}),
      "STOP -- P-Y LAYER 1: THE FRICTION ANGLE OF A SILT MUST BE GREATER THAN 0",
      "\n\n       WARNING-------The Angle of the slope can not\n"
      "                     be greater than the internal  \n"
      "                     friction angle of the sand.   \n");
  add("StrongRockWithoutStrength",
      py_stage(0.0, {{6, 480.0, params(0.08, 0, 0, 0, 0), params(0.08, 0, 0, 0, 0)}}),
      "STOP -- P-Y LAYER 1: THE STRENGTH OF ROCK MUST BE GREATER THAN 0");
  add("WeakRockWithoutStrength",
      py_stage(0.0, {{7, 480.0, params(0.08, 0, 0, 0.0005, 1e5, 50),
                      params(0.08, 0, 0, 0.0005, 1e5, 50)}}),
      "STOP -- P-Y LAYER 1: THE STRENGTH OF WEAK ROCK IS 0",
      "\n       --------------------WARNING----------------------\n"
      "       THE COHESIVE STRENGTH IS 0 FOR ROCK ACCORING TO THE INPUT\n"
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n");
  add("WeakRockWithoutKrm",
      py_stage(0.0,
               {{7, 480.0, params(0.08, 900, 0, 0, 1e5, 50), params(0.08, 900, 0, 0, 1e5, 50)}}),
      "STOP -- P-Y LAYER 1: KRM (THE E50 COLUMN) OF WEAK ROCK MUST BE GREATER THAN 0");
  add("WeakRockRqdAbove100",
      py_stage(0.0, {{7, 480.0, params(0.08, 900, 0, 0.0005, 1e5, 50),
                      params(0.08, 900, 0, 0.0005, 1e5, 160)}}),
      "STOP -- P-Y LAYER 1: RQD OF WEAK ROCK MUST BE FROM 0 TO 100 PERCENT");
  add("SandWithoutWeight",
      py_stage(0.0, {{4, 480.0, params(0, 0, 30, 0, 90), params(0, 0, 30, 0, 90)}}),
      "STOP -- P-Y LAYER 1: THE EFFECTIVE UNIT WEIGHT OF A SAND MUST BE GREATER THAN 0");
  add("NegativeModulus",
      row_of_elements(py_stage(0.0, {{4, 480.0, params(0.068, 0, 30, 0, -5), kSand}})),
      "STOP -- P-Y LAYER 1: THE SUBGRADE MODULUS k MUST NOT BE NEGATIVE");
  add("NothingBelowTheCut", py_stage(600.0, {{4, 480.0, kSand, kSand}}),
      "STOP -- NO SOIL LAYER REACHES BELOW THE EXCAVATION LEVEL ABOVE THE WALL TIP");
  add("NoWidth", py_stage(0.0, {{4, 480.0, kSand, kSand}}, 40, 12.0, 0.0),
      "STOP -- THE P-Y WIDTH WP MUST BE GREATER THAN 0");
  StageInput many = py_stage(0.0, {});
  for (int i = 0; i < 21; ++i) many.layers.push_back({4, 20.0 * (i + 1), 20.0, kSand, kSand});
  add("TwentyOneLayers", many, "STOP -- MORE THAN 20 P-Y LAYERS BELOW THE EXCAVATION LEVEL");
  return cases;
}

class PyGenerationStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(PyGenerationStop, EndsTheRunWithAClearMessage) {
  const StopCase& c = GetParam();
  PyRunOutput run;
  try {
    run(c.input);
    FAIL() << "expected a stop";
  } catch (const engine::RunStop& s) {
    EXPECT_EQ(s.kind(), engine::StopKind::SoilStop);
    EXPECT_STREQ(s.what(), c.message);
  }
  const std::string report = run.report.str();
  const std::string last = std::string("\n\n     ") + c.message + "\n";
  ASSERT_GE(report.size(), last.size());
  EXPECT_EQ(report.substr(report.size() - last.size()), last);
  if (*c.console != '\0') {
    EXPECT_NE(run.console.str().find(c.console), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(BadInput, PyGenerationStop, ::testing::ValuesIn(stop_cases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PyProfileReport, MatchesTheExpectedText) {
  StageInput in = py_stage(60.0,
                           {{4, 120.0, kSand, kSand},
                            {1, 100.0, kClay, params(0.060, 7.0, 0.0, 0.02, 0.0)},
                            {6, 300.0, params(0.08, 2000, 0, 0, 0), params(0.08, 2000, 0, 0, 0)}},
                           30, 12.0, 24.0, 150.0);
  in.water_depth_excavation = 200.0;  // pumped down in front
  std::ostringstream os;
  write_py_profile_report(os, build_py_profile(in), in, engine::UnitLabels::for_code(1));
  write_reduction_factors(os, {{60.0, 0.5, 1.0}, {400.0, 0.8, 1.1}});
  std::ifstream expected(std::string(KORVEX_SOIL_TEST_DATA) + "/py_profile_report.txt");
  ASSERT_TRUE(expected) << "missing expected text";
  std::stringstream want;
  want << expected.rdbuf();
  EXPECT_EQ(os.str(), want.str());
}

}  // namespace
}  // namespace korvex::soil
