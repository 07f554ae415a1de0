// Walls on generated springs where the criterion bends sharply with depth:
// the head deflection and the largest moment settle as the stations come
// closer, and hardly move when the curve depths follow the criterion more
// tightly than the generator's rule asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "verification_support.h"

using namespace korvex::test;
// The weak-rock pile and the scoped curve-depth tolerance are those of the
// verification manual's case R1.
using korvex::verification::rock_pile;
using Tolerance = korvex::verification::CurveDepthTolerance;

namespace {

struct Response {
  double head = 0.0;    // deflection at the top
  double moment = 0.0;  // largest |M|
  int curves = 0;       // generated curves in use
};

Response run(const std::string& data) {
  const EngineOutput out = run_engine_on(data);
  EXPECT_EQ(out.result, 0);
  EXPECT_NE(out.report.find("END OF ANALYSIS"), std::string::npos) << out.report;
  EXPECT_EQ(out.report.find("SOLUTION NOT CLOSED"), std::string::npos);
  const auto rows = last_profile(out.plot);
  Response r;
  if (rows.empty()) {
    ADD_FAILURE() << "no result rows";
    return r;
  }
  r.head = rows.front().deflection;
  for (const auto& row : rows) r.moment = std::max(r.moment, std::fabs(row.moment));
  const std::size_t at = out.report.find("P-Y CURVES DATA");
  for (std::size_t k = at; (k = out.report.find("AT THE EXCAVATION SIDE", k)) != std::string::npos;
       ++k)
    ++r.curves;
  return r;
}

// A cantilever sheet pile (30 ft, 10 ft cut) in one deep sand layer with
// generated earth pressure, English units.
std::string sheet_pile(int nodes) {
  const double h = 360.0 / nodes;
  std::ostringstream d;
  d << "Cantilever sheet pile in a deep sand layer\n"
    << "1 0\t1\t0\t2\t2 0 1 0 0\n"
    << nodes << ' ' << h << "\t10\t0.00001\t120\t12\n"
    << "0\t" << nodes << "\t1\t5.336E9\n"
    << "0\n0\n"
    << "120\t12\t12\t100000\t100000\t1\t1\t0\n"
    << "0\t0\t0\t0\t0\t0\n"
    << "0\n"
    << "1\n"
    << "4 900 \n"
    << "0.066840278 0.0  34 0.0  90 0 \n"
    << "0.066840278 0.0  34 0.0  90 0 \n"
    << "0\n";
  return d.str();
}

double change(double a, double b) {
  return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

// Halving the spacing three times: the changes shrink, and the last is
// small; tightening the rule to 0.5 % moves the largest moment by at most
// 1 % and the head deflection by at most `head_change`.
template <class Data>
void expect_converged(const char* what, Data data, double head_change) {
  const int nodes[] = {30, 60, 120, 240};
  std::vector<Response> r;
  for (int n : nodes) r.push_back(run(data(n)));
  for (std::size_t i = 0; i < r.size(); ++i)
    ASSERT_GT(std::fabs(r[i].head), 0.0) << what << " " << nodes[i];
  for (std::size_t i = 2; i < r.size(); ++i) {
    EXPECT_LT(change(r[i].head, r[i - 1].head), change(r[i - 1].head, r[i - 2].head) + 2e-3)
        << what << " head deflection, " << nodes[i] << " increments";
    EXPECT_LT(change(r[i].moment, r[i - 1].moment), change(r[i - 1].moment, r[i - 2].moment) + 2e-3)
        << what << " moment, " << nodes[i] << " increments";
  }
  EXPECT_LT(change(r[3].head, r[2].head), 0.02) << what;
  EXPECT_LT(change(r[3].moment, r[2].moment), 0.02) << what;

  for (std::size_t i = 0; i < r.size(); ++i) {
    Response tight;
    {
      const Tolerance t(0.005);
      tight = run(data(nodes[i]));
    }
    EXPECT_GE(tight.curves, r[i].curves) << what << " " << nodes[i];
    EXPECT_LE(change(tight.head, r[i].head), head_change)
        << what << " head deflection, " << nodes[i] << " increments: " << r[i].head << " at 2 %, "
        << tight.head << " at 0.5 %";
    EXPECT_LE(change(tight.moment, r[i].moment), 0.01)
        << what << " moment, " << nodes[i] << " increments: " << r[i].moment << " at 2 %, "
        << tight.moment << " at 0.5 %";
  }
}

// The head of a pile in stiff weak rock deflects mostly against the top
// metre, where the rule lets the interpolated initial modulus stand up to
// 2 % above the criterion's (the first curve lies 0.01 m below the
// station it acts at). Tightening the rule to 0.5 % takes 1.2 to 1.7 % off
// the head deflection here; the moment moves by less than 1 %.
TEST(GeneratedSpringsConverge, LongPileInWeakRockUnderAHeadLoad) {
  for (double load : {300.0, 1000.0})
    expect_converged(
        "weak rock pile", [load](int n) { return rock_pile(n, load); }, 0.02);
}

TEST(GeneratedSpringsConverge, CantileverSheetPileInDeepSand) {
  expect_converged("sheet pile in sand", sheet_pile, 0.01);
}

// The weak-rock pile with the tolerance opened so wide that every layer
// keeps its five curves is the fault this rule mends: the head deflects
// far more than with the criterion's own springs.
TEST(GeneratedSpringsConverge, FiveCurvesAloneMissTheWeakRock) {
  Response five;
  {
    const Tolerance t(1.0e9);
    five = run(rock_pile(120, 1000.0));
  }
  const Response refined = run(rock_pile(120, 1000.0));
  EXPECT_EQ(five.curves, 5);
  EXPECT_GT(refined.curves, 5);
  EXPECT_GT(five.head / refined.head, 1.2) << five.head << " " << refined.head;
}

}  // namespace

namespace {

// Walls whose curves already follow their criteria (twelve sand layers of
// one foot on stations 6 in apart: no station lies between the curves of a
// layer; and the stiff-clay example)
// give the same files, byte for byte, as the five curves alone.
TEST(GeneratedSpringsUnchanged, FilesFollowingTheirCriteriaKeepTheirBytes) {
  std::ostringstream thin;
  thin << "Cantilever sheet pile in thin sand layers\n"
       << "1 0\t1\t0\t2\t2 0 1 0 0\n"
       << "60 6\t10\t0.00001\t120\t12\n"
       << "0\t60\t1\t5.336E9\n"
       << "0\n0\n"
       << "120\t12\t12\t100000\t100000\t1\t1\t0\n"
       << "0\t0\t0\t0\t0\t0\n"
       << "0\n"
       << "12\n"
       << "4 120\n0.0668 0 32 0 90 0\n0.0668 0 32 0 90 0\n";
  for (int i = 1; i <= 11; ++i)
    thin << "4 " << 120 + 12 * i << "\n0.0668 0 " << 32 + i % 3 << " 0 90 0\n0.0668 0 "
         << 32 + i % 3 << " 0 90 0\n";
  thin << "0\n";
  // Eleven p-y layers (the first input layer ends at the excavation), and
  // the example's two.
  const std::pair<std::string, std::size_t> examples[] = {
      {thin.str(), 55},
      {read_file(std::filesystem::path(KORVEX_SOURCE_DIR) / "examples" /
                 "soldier-pile-stiff-clay-si" / "soldier-pile-clay.kv5d"),
       10}};
  for (const auto& [data, curves] : examples) {
    const EngineOutput refined = run_engine_on(data);
    EngineOutput five;
    {
      const Tolerance t(1.0e9);
      five = run_engine_on(data);
    }
    ASSERT_NE(refined.report.find("END OF ANALYSIS"), std::string::npos) << refined.report;
    ASSERT_EQ(refined.report.find("TOO MUCH DATA"), std::string::npos);
    std::size_t faces = 0;
    for (std::size_t k = 0;
         (k = refined.report.find("AT THE EXCAVATION SIDE\n", k)) != std::string::npos; ++k)
      ++faces;
    EXPECT_EQ(faces, curves);  // five curves per layer
    EXPECT_EQ(refined.report, five.report);
    EXPECT_EQ(refined.plot, five.plot);
    EXPECT_EQ(refined.monitor, five.monitor);
  }
}

}  // namespace
