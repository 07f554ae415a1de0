// Generated p-y curves through the whole engine: the curve file read back
// and assembled from its two faces, user curves beside generated ones, and
// the active-pressure offset of each problem.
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

struct PlotCurve {
  double head = 0.0;  // depth, or station when user curves are present
  std::vector<double> y, p;
};

// The p-y sections of a plot file, one per problem, skipping the earth
// pressure sections and the result blocks between them.
std::vector<std::vector<PlotCurve>> py_sections(const std::string& plot, int problems) {
  std::istringstream in(plot);
  std::vector<std::vector<PlotCurve>> out;
  auto line = [&in]() {
    std::string l;
    std::getline(in, l);
    return std::istringstream(l);
  };
  for (int k = 0; k < problems; ++k) {
    int nep = 0;
    line() >> nep;
    for (int i = 0; i < nep; ++i) line();
    int unit = 0, nc = 0;
    line() >> unit >> nc;
    std::vector<PlotCurve> curves(static_cast<std::size_t>(nc));
    for (PlotCurve& c : curves) {
      int n = 0;
      line() >> c.head >> n;
      c.y.resize(static_cast<std::size_t>(n));
      c.p.resize(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) line() >> c.y[i] >> c.p[i];
    }
    out.push_back(std::move(curves));
    if (k + 1 < problems) {
      int ncases = 0, rows = 0;
      line() >> ncases >> rows;
      for (int i = 0; i < rows; ++i) line();
    }
  }
  return out;
}

// A wall of 20 increments of 12 in, excavation at 120 in, WA 96 and WP 24
// (no group reduction), one soil layer; `control` is record 2 after the
// unit system, `pressure` the earth-pressure records, `curves` record 15.
std::string wall(const std::string& title, const std::string& control, const std::string& pressure,
                 const std::string& layer, const std::string& curves, int terminator) {
  return title + "\n1 0\t1\t0\t" + control + "\n20 12\t10\t1e-05\t120\t96\n0\t20\t1\t2e10\n" +
         "1\n1\t0\t0\t500\t0\t0\n0\n" + pressure + "120\t96\t24\t10000\t10000\t1\t1\t0\n" +
         "0\t0\t0\t0\t0\t0\n0\n1\n" + layer + curves + std::to_string(terminator) + "\n";
}

const std::string kSoftClay =
    "1 600 \n0.06 5.0  0.0 0.01  0.0 0.0  \n0.06 5.0  0.0 0.01  0.0 0.0  \n";
const std::string kSand = "4 600 \n0.068 0.0  32 0.0  90 0.0  \n0.068 0.0  32 0.0  90 0.0  \n";

// The soil criterion of Matlock (1970) for one face at depth xu.
void matlock(double xu, std::vector<double>& y, std::vector<double>& p) {
  const double c = 5.0, g = 0.06, b = 24.0, y50 = 2.5 * 0.01 * b;
  const double pu = c * b * std::min(3.0 + g * xu / c + 0.5 * xu / b, 9.0);
  const double f[] = {0,     0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                      0.225, 0.3,     0.4,    0.5,    0.65, 0.8,  1.0,  1.2};
  y.clear();
  p.clear();
  for (double fr : f) {
    const double yy = 8.0 * y50 * fr;
    y.push_back(yy);
    p.push_back(yy == 0.0 ? 0.0 : std::min(0.5 * pu * std::cbrt(yy / y50), pu));
  }
}

// The points reach the solver with nine significant digits (the curve
// file's E16.9): at most half a unit of the ninth apart.
void expect_close(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 5.1e-9 * std::fabs(want) + 1e-12) << what;
}

TEST(GeneratedCurves, AssembledFromTheBackfillAndExcavationFaces) {
  const auto out = run_engine_on(wall("Soft clay", "0\t2 0 1 0 0", "", kSoftClay, "", 0));
  ASSERT_NE(out.report.find("END OF ANALYSIS"), std::string::npos) << out.report;
  const auto sections = py_sections(out.plot, 1);
  ASSERT_EQ(sections.size(), 1u);
  // One layer cut 2 increments below the tip: its five curves and those
  // added between them where the criterion bends, in depth order.
  ASSERT_GE(sections[0].size(), 5u);
  for (std::size_t i = 1; i < sections[0].size(); ++i)
    EXPECT_GT(sections[0][i].head, sections[0][i - 1].head);
  const PlotCurve& first = sections[0][0];
  EXPECT_NEAR(first.head, 120.1, 1e-9);
  ASSERT_EQ(first.y.size(), 33u);
  std::vector<double> ye, pe, yb, pb;
  matlock(0.1, ye, pe);          // excavation face: depth below the excavation
  matlock(120.0 + 0.1, yb, pb);  // backfill face: depth below the top of the wall
  // Points 1 to 17: the backfill face from its last point to its first, with
  // deflections towards the backfill negative; 18 to 33: the excavation face
  // from its second point on, with resistance opposing the deflection.
  for (int k = 0; k < 17; ++k) {
    expect_close(first.y[k], -yb[16 - k], "backfill y " + std::to_string(k));
    expect_close(first.p[k], pb[16 - k], "backfill p " + std::to_string(k));
  }
  for (int k = 0; k < 16; ++k) {
    expect_close(first.y[17 + k], ye[1 + k], "excavation y " + std::to_string(k));
    expect_close(first.p[17 + k], -pe[1 + k], "excavation p " + std::to_string(k));
  }
}

// The solver takes the generated points at the curve file's precision, nine
// significant digits (E16.9): the first curve as the analysis holds it is
// Matlock's to 5E-9 at every one of its 33 points (three digits changed
// every spring by up to 0.5 %).
TEST(GeneratedCurves, TheSolverTakesThePointsAtFullPrecision) {
  const korvex::engine::Analysis a =
      korvex::engine::analyse(wall("Soft clay", "0\t2 0 1 0 0", "", kSoftClay, "", 0));
  ASSERT_TRUE(a.ok() && !a.problems.empty() && !a.problems[0].py_curves.empty());
  const korvex::engine::CurveResult& first = a.problems[0].py_curves[0];
  ASSERT_EQ(first.y.size(), 33u);
  std::vector<double> ye, pe, yb, pb;
  matlock(0.1, ye, pe);
  matlock(120.0 + 0.1, yb, pb);
  auto near = [](double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 5.1e-9 * std::fabs(want) + 1e-15) << what;
  };
  // Signed like the deflection: the backfill face at negative deflections.
  for (int k = 0; k < 17; ++k) {
    near(first.y[k], -yb[16 - k], "backfill y " + std::to_string(k));
    near(first.p[k], -pb[16 - k], "backfill p " + std::to_string(k));
  }
  for (int k = 0; k < 16; ++k) {
    near(first.y[17 + k], ye[1 + k], "excavation y " + std::to_string(k));
    near(first.p[17 + k], pe[1 + k], "excavation p " + std::to_string(k));
  }
}

// A user curve's p- and y-multipliers apply when curves are also generated:
// the wall responds as to the same curve given already multiplied.
TEST(GeneratedCurves, UserCurveMultipliersApplyBesideGeneratedCurves) {
  const std::string multiplied = "5\t3\t0.5\t2\n-1\t400\n0\t0\n1\t-400\n";
  const std::string given = "5\t3\t1\t1\n-2\t200\n0\t0\n2\t-200\n";
  const auto a = run_engine_on(wall("User curve", "0\t2 1 1 0 0", "", kSoftClay, multiplied, 0));
  const auto b = run_engine_on(wall("User curve", "0\t2 1 1 0 0", "", kSoftClay, given, 0));
  const auto ra = last_profile(a.plot);
  const auto rb = last_profile(b.plot);
  ASSERT_EQ(ra.size(), 22u) << a.report;
  ASSERT_EQ(rb.size(), ra.size());
  ASSERT_GT(std::fabs(ra[5].deflection), 1e-6);
  for (std::size_t i = 0; i < ra.size(); ++i) {
    EXPECT_DOUBLE_EQ(ra[i].deflection, rb[i].deflection) << i;
    EXPECT_DOUBLE_EQ(ra[i].moment, rb[i].moment) << i;
  }
  // The plot file shows the user curve as used.
  const auto sections = py_sections(a.plot, 1);
  const PlotCurve& user = sections.at(0).at(0);
  EXPECT_EQ(user.head, 5.0);
  ASSERT_EQ(user.y.size(), 3u);
  EXPECT_DOUBLE_EQ(user.y[0], -2.0);
  EXPECT_DOUBLE_EQ(user.p[0], 200.0);
}

// The offset comes from the earth-pressure stage of the same problem: a
// long-term problem with user pressure generates its curves without one.
TEST(GeneratedCurves, ActivePressureOffsetBelongsToItsOwnProblem) {
  const std::string generated = wall("Sand", "2\t2 0 1 0 0", "", kSand, "", 9);
  const std::string user = wall("Sand", "1\t2 0 1 0 0", "1\n0\t0\n", kSand, "", 0);
  const auto out = run_engine_on(generated + user);
  const auto sections = py_sections(out.plot, 2);
  ASSERT_EQ(sections.size(), 2u) << out.report;
  // Point 17 is the backfill face at y = 0, which carries the offset alone:
  // the active pressure at the excavation level on the width WP.
  const double phi = 32.0 * 3.1416 / 180.0;
  const double ka = std::pow(std::tan(3.1416 / 4.0 - phi / 2.0), 2);
  const double pa0 = 0.068 * 120.0 * ka * 24.0;
  expect_close(sections[0][0].p[16], pa0, "offset with generated pressure");
  EXPECT_EQ(sections[1][0].p[16], 0.0);
}

}  // namespace
