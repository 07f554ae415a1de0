// A continuous wall analysed whole: its results per unit width do not depend
// on the width analysed, the springs go over to a row of elements without a
// jump as the spacing grows, each face takes its own water table, and a
// clay below the water table is loaded in total stress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "korvex/engine/analysis.h"

namespace korvex::test {
namespace {

namespace fs = std::filesystem;

constexpr double kInPerM = 39.37007874015748;

std::string number(double v) {
  std::ostringstream o;
  o << std::setprecision(12) << v;
  return o.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The bundled sheet pile: 60 increments of 6 in, a 10 ft cut, WA = WP =
// 12 in, water at 14 ft behind and 10 ft in front.
std::vector<std::string> sheet_pile() {
  return lines_of(read_file(fs::path(KORVEX_SOURCE_DIR) /
                            "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"));
}

// The sheet pile analysed for a width `wa` of wall, its resistance on
// `wp` (WA = WP: the same wall per `wa`, EI scaled with it).
std::string sheet_pile_as(double wa, double wp, double wte = 120.0) {
  std::vector<std::string> l = sheet_pile();
  l[2] = "60 6\t10\t0.00001\t120\t" + number(wa);
  l[3] = "0\t60\t1\t" + number(5.336e9 * wa / 12.0);
  l[6] = "120\t" + number(wa) + "\t" + number(wp) + "\t168\t" + number(wte) + "\t1\t1\t0";
  return joined(l);
}

// Two stages of a tied-back sheet pile in sand over stiff clay, generated
// pressure and curves, water at 10 ft behind and at the cut in front:
// a cantilever cut to 8 ft with a 1 kip load at the head, then a cut to
// 14 ft with a prestressed tieback at 4 ft every 8 ft. Everything given
// per width (EI, the load, WA and WP) is for `width` inches of wall.
std::string staged_wall(double width) {
  const double f = width / 12.0;
  const std::string w = number(width);
  auto stage = [&](int k, double cut, bool tieback) {
    std::ostringstream s;
    if (k == 1)
      s << "Two stages of a tied-back sheet pile in sand over stiff clay\n";
    else
      s << " Stage No : " << k << "\n";
    s << "1 0\t1\t0\t2\t2 0 2 0 " << (tieback ? 1 : 0) << "\n"
      << "60 6\t10\t0.00001\t" << number(cut) << "\t" << w << "\n"
      << "0\t60\t1\t" << number(5.336e9 * f) << "\n"
      << "1\n1\t0\t0\t" << number(1000.0 * f) << "\t0\t0\n"
      << "0\n";
    if (tieback) s << "4\t1.2\t29000000\t15\t15\t8\t40000\n";
    s << number(cut) << "\t" << w << "\t" << w << "\t120\t" << number(cut) << "\t1\t1\t0\n"
      << "0\t0\t0\t0\t0\t0\n"
      << "0\n"
      << "2\n"
      << "4 204 \n0.0668 0.0  32 0.0  90 0 \n0.0668 0.0  32 0.0  90 0 \n"
      << "3 600 \n0.069 6.94 0.0 0.007 0 0 \n0.069 6.94 0.0 0.007 0 0 \n"
      << k << "\n";
    return s.str();
  };
  return stage(1, 96.0, false) + stage(2, 168.0, true);
}

engine::Analysis analysed(const std::string& data) {
  engine::Analysis a = engine::analyse(data);
  EXPECT_TRUE(a.ok()) << (a.error ? a.error->message : a.failure);
  return a;
}

double largest_magnitude(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Per unit width against the 12 in analysis: the largest moment, shear and
// tieback force within 0.5 %, every deflection within 0.5 % of the largest.
void expect_same_per_width(const engine::Analysis& a, double wa, const engine::Analysis& base,
                           const std::string& what) {
  ASSERT_EQ(a.problems.size(), base.problems.size()) << what;
  for (std::size_t k = 0; k < a.problems.size(); ++k) {
    const engine::ProblemResult& p = a.problems[k];
    const engine::ProblemResult& q = base.problems[k];
    SCOPED_TRACE(what + ", problem " + std::to_string(k + 1));
    const double m = largest_magnitude(p.moment) * 12.0 / wa, mq = largest_magnitude(q.moment);
    const double v = largest_magnitude(p.shear) * 12.0 / wa, vq = largest_magnitude(q.shear);
    EXPECT_NEAR(m, mq, 0.005 * mq);
    EXPECT_NEAR(v, vq, 0.005 * vq);
    const double ymax = largest_magnitude(q.deflection);
    ASSERT_EQ(p.deflection.size(), q.deflection.size());
    for (std::size_t j = 0; j < p.deflection.size(); ++j)
      EXPECT_NEAR(p.deflection[j], q.deflection[j], 0.005 * ymax) << "station " << j;
    ASSERT_EQ(p.tiebacks.size(), q.tiebacks.size());
    // One tieback every 8 ft whatever the width analysed: its force stays.
    for (std::size_t t = 0; t < p.tiebacks.size(); ++t)
      EXPECT_NEAR(p.tiebacks[t].per_tieback, q.tiebacks[t].per_tieback,
                  0.005 * std::fabs(q.tiebacks[t].per_tieback));
  }
}

const double kWidths[] = {24.0, kInPerM, 2.0 * kInPerM};

TEST(ContinuousWallWidth, TheSheetPileGivesTheSameWallPerUnitWidth) {
  const engine::Analysis base = analysed(sheet_pile_as(12.0, 12.0));
  for (double w : kWidths)
    expect_same_per_width(analysed(sheet_pile_as(w, w)), w, base, "width " + number(w));
}

TEST(ContinuousWallWidth, TheStagedTiedBackWallGivesTheSameWallPerUnitWidth) {
  const engine::Analysis base = analysed(staged_wall(12.0));
  ASSERT_EQ(base.problems.size(), 2u);
  ASSERT_EQ(base.problems[1].tiebacks.size(), 1u);
  EXPECT_LT(base.problems[1].tiebacks[0].per_tieback, 0.0);  // tension, as the engine signs it
  for (double w : kWidths) expect_same_per_width(analysed(staged_wall(w)), w, base, number(w));
}

// Largest moment per inch of wall of the sheet pile with its elements
// `ratio` times as far apart as they are wide (WP = 12 in).
double moment_per_width(double ratio) {
  const engine::Analysis a = analysed(sheet_pile_as(12.0 * ratio, 12.0));
  if (a.problems.empty()) return 0.0;
  return largest_magnitude(a.problems[0].moment) / (12.0 * ratio);
}

// No jump at WA/WP = 1.1: around it (1 % and 5 % either side) and on
// through the transition to a row of elements, a 2 % change of spacing
// changes the largest moment by a few per cent at most.
TEST(ContinuousWallTransition, TwoPerCentOfSpacingNeverMovesTheMomentByMoreThanThreePerCent) {
  const double around[] = {0.95, 0.97, 0.99, 1.01, 1.03, 1.05};
  std::vector<double> m;
  for (double f : around) m.push_back(moment_per_width(1.1 * f));
  for (std::size_t i = 1; i < m.size(); ++i)
    EXPECT_NEAR(m[i], m[i - 1], 0.03 * m[i - 1]) << 1.1 * around[i];
  EXPECT_NEAR(m[3], m[2], 0.01 * m[2]) << "1 % either side of 1.1";
  EXPECT_NEAR(m[5], m[0], 0.10 * m[0]) << "5 % either side of 1.1";

  double previous = moment_per_width(1.0);
  for (double r = 1.0 * 1.02; r < 1.7; r *= 1.02) {
    const double here = moment_per_width(r);
    EXPECT_NEAR(here, previous, 0.03 * previous) << "WA/WP " << r;
    previous = here;
  }
}

// The row's results from WA/WP = 1.5 on are the pile criteria's alone: the
// transition ends there.
TEST(ContinuousWallTransition, FromARatioOfOnePointFiveThePileCriteriaStandAlone) {
  const engine::Analysis a = analysed(sheet_pile_as(18.0, 12.0));
  ASSERT_EQ(a.problems.size(), 1u);
  EXPECT_NE(a.problems[0].py_curve_rule.find("row of separate elements"), std::string::npos);
  EXPECT_NE(analysed(sheet_pile_as(12.0, 12.0)).problems[0].py_curve_rule.find("continuous wall"),
            std::string::npos);
  EXPECT_NE(analysed(sheet_pile_as(15.6, 12.0)).problems[0].py_curve_rule.find("0.50 of the"),
            std::string::npos);
}

// Rows of a report's weight table: depth and effective unit weight.
std::vector<std::pair<double, double>> weight_rows(const std::string& report, const char* face) {
  std::vector<std::pair<double, double>> rows;
  const auto at = report.find(std::string(face) + ", WATER TABLE AT");
  if (at == std::string::npos) return rows;
  std::istringstream in(report.substr(at));
  std::string line;
  std::getline(in, line);  // the face
  int n = 0;
  in >> n;
  std::getline(in, line);
  std::getline(in, line);  // heads
  std::getline(in, line);  // units
  for (int i = 0; i < n && std::getline(in, line); ++i) {
    std::replace(line.begin(), line.end(), 'D', 'E');
    std::istringstream fields(line);
    double x = 0, w = 0;
    fields >> x >> w;
    rows.push_back({x, w});
  }
  return rows;
}

// The sheet pile's weight tables against hand values: sand of 0.066840278
// lb/in3 to 16 ft and 0.072337963 below, water 0.036 lb/in3. In front the
// water stands at the cut (10 ft): all submerged; behind at 14 ft.
TEST(ContinuousWallWater, TheWeightTableShowsEachFaceFromItsOwnWaterTable) {
  const std::string report = run_engine_on(sheet_pile_as(12.0, 12.0)).report;
  const double upper = 0.066840278, lower = 0.072337963, water = 0.036;
  const std::vector<std::pair<double, double>> front = {
      {120, upper - water}, {192, upper - water}, {192, lower - water}, {372, lower - water}};
  const std::vector<std::pair<double, double>> back = {{120, upper},         {168, upper},
                                                       {168, upper - water}, {192, upper - water},
                                                       {192, lower - water}, {372, lower - water}};
  for (const auto& [face, want] :
       {std::pair{"AT THE EXCAVATION SIDE", front}, std::pair{"AT THE BACKFILL SIDE", back}}) {
    const auto rows = weight_rows(report, face);
    ASSERT_EQ(rows.size(), want.size()) << face;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_NEAR(rows[i].first, want[i].first, 1e-4) << face << " row " << i;
      // Printed with four significant digits.
      EXPECT_NEAR(rows[i].second, want[i].second, 5e-4 * want[i].second) << face << " row " << i;
    }
  }
}

// Water pumped deeper in front leaves the soil there heavier (effective
// weight) and the front stronger: the head deflects less each time.
TEST(ContinuousWallWater, DeeperWaterInFrontDeflectsTheHeadLess) {
  double previous = 0.0;
  for (double wte : {120.0, 168.0, 240.0, 360.0}) {
    const engine::Analysis a = analysed(sheet_pile_as(12.0, 12.0, wte));
    ASSERT_EQ(a.problems.size(), 1u);
    const double head = a.problems[0].deflection.front();
    EXPECT_GT(head, 0.0);
    if (previous > 0.0) {
      EXPECT_LT(head, previous) << "water in front at " << wte << " in";
    }
    previous = head;
  }
}

// Das, Principles of Foundation Engineering, Ex. 14.1: a cantilever sheet
// pile in sand (phi 32, gamma 15.9 kN/m3 above the water, 19.33 below; 2 m
// above the water table, 3 m below it to the dredge line; the same water
// level on both sides). Limit equilibrium with net pressures (Das's
// equations) and the passive coefficient the springs use (log-spiral,
// delta = phi/2) gives the embedment the wall needs at a factor of 1 and the
// largest moment; the springs at full mobilisation stand for the same
// pressures, so the wall must fail short of that embedment, hold beyond it,
// and carry the same largest moment.
struct Classical {
  double depth = 0.0;   // D = L3 + L4, m
  double moment = 0.0;  // kN-m/m
};

Classical das_cantilever(double ka, double kp) {
  const double g = 15.9, gp = 19.33 - 9.81, l1 = 2.0, l2 = 3.0;
  const double s1 = g * l1 * ka, s2 = (g * l1 + gp * l2) * ka;
  const double k = gp * (kp - ka);
  const double l3 = s2 / k;
  const double p = 0.5 * s1 * l1 + s1 * l2 + 0.5 * (s2 - s1) * l2 + 0.5 * s2 * l3;
  const double zbar = (0.5 * s1 * l1 * (l2 + l3 + l1 / 3) + s1 * l2 * (l3 + l2 / 2) +
                       0.5 * (s2 - s1) * l2 * (l3 + l2 / 3) + 0.5 * s2 * l3 * (2 * l3 / 3)) /
                      p;
  const double s5 = (g * l1 + gp * l2) * kp + gp * l3 * (kp - ka);
  const double a1 = s5 / k, a2 = 8 * p / k, a3 = 6 * p * (2 * zbar * k + s5) / (k * k);
  const double a4 = p * (6 * zbar * s5 + 4 * p) / (k * k);
  double lo = 0.1, hi = 20.0;  // L4: the root of L4^4 + a1 L4^3 - a2 L4^2 - a3 L4 - a4
  for (int i = 0; i < 200; ++i) {
    const double x = 0.5 * (lo + hi);
    (x * x * x * x + a1 * x * x * x - a2 * x * x - a3 * x - a4 > 0 ? hi : lo) = x;
  }
  const double zero_shear = std::sqrt(2 * p / k);  // below the point of zero net pressure
  return {l3 + lo, p * (zbar + zero_shear) - k * std::pow(zero_shear, 3) / 6};
}

std::string das_wall(double embedment) {
  const double h = 0.05;
  const int n = static_cast<int>(std::lround((5.0 + embedment) / h));
  std::ostringstream s;
  s << "Das Ex. 14.1, cantilever sheet pile in sand\n"
    << "2 0\t1\t0\t2\t2 0 1 0 0\n"
    << n << " " << h << "\t2\t1E-6\t5\t1\n"
    << "0\t" << n << "\t1\t50000\n0\n0\n"
    << "5\t1\t1\t2\t2\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n2\n"
    << "4 2 \n15.9 0.0  32 0.0  20000 0 \n15.9 0.0  32 0.0  20000 0 \n"
    << "4 30 \n19.33 0.0  32 0.0  20000 0 \n19.33 0.0  32 0.0  20000 0 \n0\n";
  return s.str();
}

TEST(ContinuousWallLimit, DasCantileverInSandFailsShortOfTheClassicalEmbedmentAndHoldsBeyond) {
  const double phi = 32 * 3.1416 / 180, sine = std::sin(phi);
  const double kpr = (1 + sine) / (1 - sine);
  const double kp = kpr * std::exp(0.5 * std::log(kpr) * 1.443 * sine);
  const double ka = std::pow(std::tan((45 - 16) / 57.2958), 2);
  // Das's own numbers with Rankine's Kp: D = 5.40 m, Mmax = 209.6 kN-m/m.
  const Classical rankine = das_cantilever(ka, kpr);
  EXPECT_NEAR(rankine.depth, 5.40, 0.01);
  EXPECT_NEAR(rankine.moment, 209.6, 0.5);
  const Classical c = das_cantilever(ka, kp);  // about 4.12 m and 173.6 kN-m/m
  const engine::Analysis shorter = engine::analyse(das_wall(0.95 * c.depth));
  ASSERT_EQ(shorter.problems.size(), 1u);
  EXPECT_TRUE(shorter.problems[0].deflection_exceeded());
  for (double factor : {1.1, 1.5}) {
    const engine::Analysis a = analysed(das_wall(factor * c.depth));
    ASSERT_EQ(a.problems.size(), 1u);
    EXPECT_TRUE(a.problems[0].closed()) << factor;
    EXPECT_NEAR(largest_magnitude(a.problems[0].moment), c.moment, 0.02 * c.moment) << factor;
  }
}

}  // namespace
}  // namespace korvex::test
