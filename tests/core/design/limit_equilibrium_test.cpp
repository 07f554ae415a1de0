// Limit equilibrium against the worked examples of Das (Principles of
// Foundation Engineering, 8th ed., ch. 14, recomputed from their inputs with
// gamma_w = 9.81 and Rankine coefficients), against the closed forms of a
// cantilever in dry sand and in clay written out here, and against
// equilibrium of every diagram it gives.
#include "korvex/design/limit_equilibrium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "korvex/design/section_check.h"

namespace korvex::design {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFt = 0.3048;            // m per ft
constexpr double kPcfPerKnm3 = 6.365880;  // lb/ft^3 per kN/m^3

struct Layer {
  int type;
  double bottom;  // m below the top
  double gamma;   // kN/m^3
  double c;       // kPa
  double phi;     // degrees
};

struct Tieback {
  double depth;  // m
  double angle = 0;
  double spacing = 1;  // m
};

// A wall in SI values; written as an SI or an English data file.
struct WallCase {
  double h = 5;        // free height, m
  double length = 12;  // wall, m
  double wtb = 100, wte = 100;
  double wa = 1, wp = 1;  // m
  double surcharge = 0;   // kPa
  std::vector<Layer> layers;
  std::vector<Tieback> tiebacks;
  int kep = 2;
  bool soil = true;  // records 11 to 14 (else user earth pressure and no p-y curves)
};

std::string N(double v) {
  std::ostringstream out;
  out.precision(12);
  out << v;
  return out.str();
}

std::string DataText(const WallCase& w, int units) {
  const bool en = units == 1;
  // Engine lengths: in or m.
  auto len = [&](double m) { return en ? m / kFt * 12 : m; };
  auto disp = [&](double m) { return en ? m / kFt : m; };  // ft or m
  auto unit_weight = [&](double g) { return en ? g * kPcfPerKnm3 / 1728 : g; };
  auto stress = [&](double kpa) {
    return en ? kpa * 1000 / 4.4482216 / 39.37007874 / 39.37007874 : kpa;
  };
  const int nodes = 100;
  std::ostringstream t;
  t << "Limit equilibrium case\n";
  t << units << " 0\t1\t0\t" << (w.soil ? w.kep : 1) << "\t" << (w.soil ? 2 : 0) << " 0 1 0 "
    << w.tiebacks.size() << "\n";
  t << nodes << ' ' << N(len(w.length) / nodes) << "\t" << N(len(10)) << "\t" << N(len(1e-5))
    << "\t" << N(len(w.h)) << "\t" << N(len(w.wa)) << "\n";
  t << "0\t" << nodes << "\t1\t" << (en ? "1e11" : "1e5") << "\n";
  t << "0\n0\n";
  for (const Tieback& b : w.tiebacks)
    t << N(disp(b.depth)) << "\t1\t" << (en ? "29000000" : "200000000") << "\t5\t" << N(b.angle)
      << "\t" << N(disp(b.spacing)) << "\t0\n";
  if (!w.soil || w.kep == 1) t << "0\n";  // record 10: no points of earth pressure
  if (!w.soil) return t.str() + "0\n";
  t << N(len(w.h)) << "\t" << N(len(w.wa)) << "\t" << N(len(w.wp)) << "\t" << N(len(w.wtb)) << "\t"
    << N(len(w.wte)) << "\t1\t1\t0\n";
  t << N(stress(w.surcharge)) << "\t0\t0\t0\t0\t0\n0\n" << w.layers.size() << "\n";
  for (const Layer& l : w.layers) {
    t << l.type << ' ' << N(len(l.bottom)) << " \n";
    for (int k = 0; k < 2; ++k)
      t << N(unit_weight(l.gamma)) << ' ' << N(stress(l.c)) << ' ' << N(l.phi) << " 0.0  "
        << (en ? "90" : "20000") << " 0 \n";
  }
  t << "0\n";
  return t.str();
}

LimitEquilibriumSettings Settings(double f = 1, FactorBasis on = FactorBasis::Passive,
                                  PassiveMethod passive = PassiveMethod::Rankine) {
  LimitEquilibriumSettings s;
  s.factor = f;
  s.basis = on;
  s.passive = passive;
  return s;
}

const ProblemLimitEquilibrium& Only(const LimitEquilibrium& le) {
  EXPECT_EQ(le.problems.size(), 1u);
  EXPECT_TRUE(le.problems.at(0).applies) << le.problems.at(0).reason;
  return le.problems.at(0);
}

// Force and moment of the diagram about the toe (no support) or about the
// support, by the trapezoid rule over its points (exact for the piecewise
// linear pressures of these walls), with the support force.
struct Balance {
  double force = 0, moment = 0;              // the sums
  double force_scale = 0, moment_scale = 0;  // sums of magnitudes
};
Balance BalanceOf(const ProblemLimitEquilibrium& p, double force_unit) {
  Balance b;
  const double toe = p.diagram.back().depth;
  const double about = p.support_depth ? *p.support_depth : toe;
  for (std::size_t i = 1; i < p.diagram.size(); ++i) {
    const double z0 = p.diagram[i - 1].depth, z1 = p.diagram[i].depth;
    const double q0 = p.diagram[i - 1].pressure, q1 = p.diagram[i].pressure;
    const double dz = z1 - z0;
    const double f = 0.5 * dz * (q0 + q1);
    const double qz = dz / 6 * (q0 * (2 * z0 + z1) + q1 * (z0 + 2 * z1));
    b.force += f;
    b.moment += about * f - qz;
    b.force_scale += 0.5 * dz * (std::fabs(q0) + std::fabs(q1));
    b.moment_scale += 0.5 * dz * (std::fabs(q0) + std::fabs(q1)) * std::fabs(about - z0);
  }
  if (p.support_force) b.force -= *p.support_force * force_unit;
  return b;
}

void ExpectBalanced(const ProblemLimitEquilibrium& p, double force_unit, const std::string& name) {
  const Balance b = BalanceOf(p, force_unit);
  EXPECT_LE(std::fabs(b.force), 1e-6 * b.force_scale) << name << ": force " << b.force;
  EXPECT_LE(std::fabs(b.moment), 1e-6 * b.moment_scale) << name << ": moment " << b.moment;
  // The moment line closes at the toe too.
  EXPECT_LE(std::fabs(p.diagram.back().moment), 1e-6 * b.moment_scale / force_unit) << name;
}

// Das, Ex. 14.1 and 14.2: a cantilever in sand, phi' 32 deg, gamma 15.90,
// gamma_sat 19.33 kN/m^3; 14.1 with the water table 2 m down on both sides
// and the dredge line 3 m below it, 14.2 dry with L = 5 m. Ex. 14.7: an
// anchored wall, phi' 30 deg, gamma 16.0, gamma_sat 19.5, L1 = 3.05 m,
// L2 = 6.10 m, anchor 1.53 m below the top.
struct DasCase {
  const char* name;
  WallCase wall;
  double d, m_max;
  std::optional<double> anchor_force;
};

std::vector<DasCase> DasCases() {
  DasCase e1{"Das 14.1", {}, 5.40, 209.6, {}};
  e1.wall.h = 5;
  e1.wall.wtb = e1.wall.wte = 2;
  e1.wall.layers = {{4, 2, 15.90, 0, 32}, {4, 40, 19.33, 0, 32}};
  DasCase e2{"Das 14.2", {}, 4.53, 212.1, {}};
  e2.wall.h = 5;
  e2.wall.layers = {{4, 40, 15.90, 0, 32}};
  DasCase e7{"Das 14.7", {}, 4.07, 352.4, 116.2};
  e7.wall.h = 9.15;
  e7.wall.length = 16;
  e7.wall.wtb = e7.wall.wte = 3.05;
  e7.wall.layers = {{4, 3.05, 16.0, 0, 30}, {4, 40, 19.5, 0, 30}};
  e7.wall.tiebacks = {{1.53}};
  return {e1, e2, e7};
}

TEST(LimitEquilibrium, DasWorkedExamplesInSiAndEnglishUnits) {
  for (const DasCase& c : DasCases()) {
    for (int units : {2, 1}) {
      const std::string name = std::string(c.name) + (units == 1 ? " (English)" : " (SI)");
      const LimitEquilibrium le = limit_equilibrium(DataText(c.wall, units), Settings());
      const ProblemLimitEquilibrium& p = Only(le);
      // Expected values in the result's units.
      const double length = units == 1 ? 1 / kFt : 1;
      const double moment = units == 1 ? 0.2248089 : 1;       // kN-m/m in kip-ft/ft
      const double force = units == 1 ? 0.2248089 * kFt : 1;  // kN/m in kip/ft
      EXPECT_EQ(p.method, c.anchor_force ? "free-earth" : "fixed-earth") << name;
      EXPECT_NEAR(p.required_embedment, c.d * length, 0.02 * c.d * length) << name;
      EXPECT_NEAR(p.max_moment, c.m_max * moment, 0.02 * c.m_max * moment) << name;
      if (c.anchor_force) {
        ASSERT_TRUE(p.support_force) << name;
        EXPECT_NEAR(*p.support_force, *c.anchor_force * force, 0.02 * *c.anchor_force * force)
            << name;
        // One tieback per 1 m (3.28 ft) at 0 degrees carries the force per width times it.
        ASSERT_TRUE(p.support_force_per_tieback) << name;
        const double per = units == 1 ? *p.support_force * (1 / kFt) : *p.support_force;
        EXPECT_NEAR(*p.support_force_per_tieback, per, 1e-6 * per) << name;
      } else {
        EXPECT_FALSE(p.support_force) << name;
      }
      ExpectBalanced(p, units == 1 ? 1000 : 1, name);
      // The wall given is longer than needed: the factor of safety on the
      // passive exceeds 1.
      ASSERT_TRUE(p.factor_of_safety) << name << p.fos_note;
      EXPECT_GT(*p.factor_of_safety, 1) << name;
    }
  }
}

// The theoretical embedment of a wall exactly as long as it needs is its
// own: a wall cut at the required embedment has a factor of safety of the
// factor used, on each basis.
TEST(LimitEquilibrium, FactorOfSafetyOfAWallCutAtItsRequiredEmbedmentIsTheFactor) {
  for (const FactorBasis on : {FactorBasis::Strength, FactorBasis::Passive}) {
    for (double f : {1.3, 2.0}) {
      WallCase w;
      w.layers = {{4, 40, 18, 0, 34}};
      LimitEquilibriumSettings s = Settings(f, on, PassiveMethod::AsSprings);
      const double d = Only(limit_equilibrium(DataText(w, 2), s)).required_embedment;
      w.length = w.h + d;
      const ProblemLimitEquilibrium p = Only(limit_equilibrium(DataText(w, 2), s));
      ASSERT_TRUE(p.factor_of_safety);
      EXPECT_NEAR(*p.factor_of_safety, f, 1e-4 * f) << basis_name(on) << " F " << f;
      EXPECT_NEAR(p.required_embedment, d, 1e-9 * d);
    }
  }
}

// A uniform dry sand cantilever: above the point of zero net pressure,
// L3 = Ka H / (Kp - Ka) below the excavation, the active thrust P at z
// above it; below it, the net pressure falls with s = gamma (Kp - Ka) to
// -p3 = -s L4 at the toe, and changes linearly over the height z above the
// toe to p4 = gamma H Kp + gamma L3 (Kp - Ka) + s L4. Horizontal force:
// P - p3 L4 / 2 + z (p3 + p4) / 2 = 0; moment about the toe:
// P (L4 + zbar) - p3 L4^2 / 6 + z^2 (p3 + p4) / 6 = 0. Both solved here by
// bisection, with the factor applied by hand.
double DrySandEmbedment(double gamma, double h, double ka, double kp, double* mmax) {
  const double l3 = ka * h / (kp - ka);
  const double pa = ka * gamma * h;
  const double p = 0.5 * pa * h + 0.5 * pa * l3;
  const double zbar = (0.5 * pa * h * (l3 + h / 3) + 0.5 * pa * l3 * (2 * l3 / 3)) / p;
  const double s = gamma * (kp - ka);
  auto moment = [&](double l4) {
    const double p3 = s * l4;
    const double p4 = gamma * h * kp + gamma * l3 * (kp - ka) + s * l4;
    const double z = (p3 * l4 - 2 * p) / (p3 + p4);
    return p * (l4 + zbar) - p3 * l4 * l4 / 6 + z * z * (p3 + p4) / 6;
  };
  double a = std::sqrt(2 * p / s) * 1.0001, b = 20 * h;  // z > 0 from a on
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (a + b);
    (moment(m) > 0 ? a : b) = m;
  }
  // Largest moment where the shear is zero, x' below the zero point:
  // P = s x'^2 / 2.
  const double x = std::sqrt(2 * p / s);
  *mmax = p * (zbar + x) - s * x * x * x / 6;
  return l3 + 0.5 * (a + b);
}

TEST(LimitEquilibrium, DrySandCantileverFollowsTheTwoEquationSolution) {
  const double gamma = 17.0, h = 4.0, phi = 33.0;
  for (const FactorBasis on : {FactorBasis::Strength, FactorBasis::Passive}) {
    for (double f : {1.0, 1.25, 1.5, 2.0}) {
      const std::string name = basis_name(on) + " F " + std::to_string(f);
      WallCase w;
      w.h = h;
      w.layers = {{4, 60, gamma, 0, phi}};
      // Coefficients by hand: Rankine on the factored angle, or Kp / F.
      const double tphi =
          on == FactorBasis::Strength ? std::tan(phi * kPi / 180) / f : std::tan(phi * kPi / 180);
      const double sphi = std::sin(std::atan(tphi));
      const double ka = (1 - sphi) / (1 + sphi);
      const double kp = (1 + sphi) / (1 - sphi) / (on == FactorBasis::Passive ? f : 1);
      double mmax = 0;
      const double d = DrySandEmbedment(gamma, h, ka, kp, &mmax);
      const ProblemLimitEquilibrium p = Only(limit_equilibrium(DataText(w, 2), Settings(f, on)));
      EXPECT_NEAR(p.required_embedment, d, 1e-4 * d) << name;
      EXPECT_NEAR(p.max_moment, mmax, 1e-4 * mmax) << name;
      ASSERT_FALSE(p.coefficients.empty());
      // The engine's active coefficient takes degrees as 1/57.2958 radian.
      EXPECT_NEAR(p.coefficients[0].ka, ka, 2e-6 * ka) << name;
      EXPECT_NEAR(p.coefficients[0].kp, kp, 1e-9 * kp) << name;
      ExpectBalanced(p, 1, name);
    }
  }
}

// Sand (dry, H = 5 m, gamma 16, phi' 30) over clay (c = 30 kPa): in the
// clay the net passive is 4c - q with q = gamma H, and the embedment solves
// D^2 (4c - q) - 2 D P1 - P1 (P1 + 12 c zbar1) / (q + 2c) = 0, P1 the active
// thrust above the excavation and zbar1 = H / 3 its height above it.
TEST(LimitEquilibrium, ClayCantileverFollowsTheQuadratic) {
  const double gamma = 16.0, h = 5.0, c0 = 30.0;
  for (double f : {1.0, 1.1, 1.2}) {
    WallCase w;
    w.h = h;
    w.length = 30;
    w.layers = {{4, h, gamma, 0, 30}, {1, 60, 19, c0, 0}};
    const double sphi = std::sin(std::atan(std::tan(30 * kPi / 180) / f));
    const double ka = (1 - sphi) / (1 + sphi);
    const double c = c0 / f, q = gamma * h, p1 = 0.5 * ka * gamma * h * h, z1 = h / 3;
    const double a = 4 * c - q, b = -2 * p1, cc = -p1 * (p1 + 12 * c * z1) / (q + 2 * c);
    const double d = (-b + std::sqrt(b * b - 4 * a * cc)) / (2 * a);
    const std::string name = "F " + std::to_string(f);
    const ProblemLimitEquilibrium p =
        Only(limit_equilibrium(DataText(w, 2), Settings(f, FactorBasis::Strength)));
    EXPECT_NEAR(p.required_embedment, d, 1e-4 * d) << name;
    // Total stress: sigma_a = Ka sigma - 2 c sqrt(Ka) with Ka = tan^2 45 deg
    // (the engine's degree of 1/57.2958 radian), sigma_p = sigma + 2 c.
    EXPECT_NEAR(p.coefficients[1].ka, 1.0, 2e-6);
    EXPECT_NEAR(p.coefficients[1].kp, 1.0, 1e-12);
    ExpectBalanced(p, 1, name);
  }
}

TEST(LimitEquilibrium, ClayWhoseNetPassiveIsNotPositiveHoldsNoEmbedment) {
  // 4c = 75 kPa at F = 1.6 against q = 80 kPa.
  WallCase w;
  w.h = 5;
  w.layers = {{4, 5, 16, 0, 30}, {1, 60, 19, 30, 0}};
  const LimitEquilibrium le =
      limit_equilibrium(DataText(w, 2), Settings(1.6, FactorBasis::Strength));
  ASSERT_EQ(le.problems.size(), 1u);
  const ProblemLimitEquilibrium& p = le.problems[0];
  EXPECT_FALSE(p.applies);
  EXPECT_NE(p.reason.find("4c = 75 kPa does not exceed q = 80 kPa"), std::string::npos) << p.reason;
  EXPECT_NE(p.reason.find("no embedment holds the wall"), std::string::npos) << p.reason;
  EXPECT_FALSE(le.any());
}

}  // namespace
}  // namespace korvex::design

namespace korvex::design {
namespace {

// A stage file's problems joined: each stage a problem of its own, the
// stage's number ending it.
std::string Staged(const std::vector<std::string>& stages) {
  std::string out;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    std::string t = stages[i];
    // Record 2's stage count and record 17's terminator.
    const std::size_t l2 = t.find('\n') + 1;
    const std::size_t count = t.find(" 0 1 0 ", l2);
    t.replace(count, 7, " 0 " + std::to_string(stages.size()) + " 0 ");
    t.replace(t.size() - 2, 1, std::to_string(i + 1));
    if (i > 0) t.replace(0, t.find('\n'), " Stage No : " + std::to_string(i + 1));
    out += t;
  }
  return out;
}

TEST(LimitEquilibrium, StagesEachAndTheGoverningOne) {
  WallCase w;
  w.length = 11;
  w.layers = {{4, 60, 18, 0, 34}};
  WallCase deeper = w;
  deeper.h = 6;
  WallCase held = w;
  held.h = 7;
  held.tiebacks = {{1.5}};
  const LimitEquilibrium le = limit_equilibrium(
      Staged({DataText(w, 2), DataText(deeper, 2), DataText(held, 2)}), Settings(1.5));
  ASSERT_EQ(le.problems.size(), 3u);
  for (const ProblemLimitEquilibrium& p : le.problems) EXPECT_TRUE(p.applies) << p.reason;
  EXPECT_EQ(le.problems[0].method, "fixed-earth");
  EXPECT_EQ(le.problems[2].method, "free-earth");
  EXPECT_EQ(le.problems[1].title, "Stage No : 2");
  // The 6 m cut with 5 m of wall below it has the lowest factor of safety.
  ASSERT_TRUE(le.governing);
  std::size_t lowest = 0;
  for (std::size_t i = 1; i < 3; ++i)
    if (*le.problems[i].factor_of_safety < *le.problems[lowest].factor_of_safety) lowest = i;
  EXPECT_EQ(*le.governing, lowest);
  EXPECT_EQ(lowest, 1u);
}

TEST(LimitEquilibrium, WallsItDoesNotApplyToSayWhy) {
  struct Case {
    const char* name;
    std::function<void(WallCase&)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"two tiebacks",
       [](WallCase& w) {
         w.tiebacks = {{1}, {3}};
       },
       "Limit equilibrium of one support does not apply to this wall: it is held by tieback 1, "
       "tieback 2. The spring analysis is the one to use here."},
      {"a tieback below the excavation", [](WallCase& w) { w.tiebacks = {{6}}; },
       "The tieback 1 lies at or below the excavation level: free-earth support needs it above."},
      {"rock",
       [](WallCase& w) {
         w.layers = {{4, 6, 18, 0, 34}, {7, 60, 22, 5000, 0}};
       },
       "Soil layer 2 is rock: limit equilibrium here covers soils (types 1 to 5) only."},
      {"no free height", [](WallCase& w) { w.h = 0; },
       "The wall has no free height: there is nothing to retain."},
  };
  for (const Case& c : cases) {
    WallCase w;
    w.layers = {{4, 60, 18, 0, 34}};
    c.change(w);
    const LimitEquilibrium le = limit_equilibrium(DataText(w, 2), Settings(1.5));
    ASSERT_EQ(le.problems.size(), 1u) << c.name;
    EXPECT_FALSE(le.problems[0].applies) << c.name;
    EXPECT_EQ(le.problems[0].reason, c.reason) << c.name;
    EXPECT_TRUE(le.problems[0].diagram.empty()) << c.name;
    EXPECT_FALSE(le.any()) << c.name;
    const std::string line = limit_equilibrium_line(le, le.problems[0]);
    if (std::string(c.reason).rfind("Limit equilibrium", 0) == 0)
      EXPECT_EQ(line, "l" + std::string(c.reason + 1));
    else
      EXPECT_EQ(line, std::string("limit equilibrium: ") + c.reason);
  }
}

// The EC7 set is F = 1.25 on tan phi' with the surcharges times 1.3 and the
// ground in front lowered: the same wall with the cut that much deeper and
// 1.3 times the surcharge needs, at 1.25 on strength, the same tip.
TEST(LimitEquilibrium, Ec7SetIsStrengthOneQuarterWithLoadsAndTheUnplannedExcavation) {
  struct Case {
    int units;
    double h;
    double lowered;  // expected, display length
  };
  const Case cases[] = {
      {2, 4.0, 0.4},            // 10 % of 4 m
      {2, 7.0, 0.5},            // 0.7 m, at most 0.5 m
      {1, 3.0, 0.1 * 3 / kFt},  // 10 % of 9.84 ft
      {1, 8.0, 0.5 / kFt},      // at most 1.64 ft
  };
  for (const Case& c : cases) {
    WallCase w;
    w.h = c.h;
    w.length = 3 * c.h;
    w.surcharge = 10;
    w.layers = {{4, 60, 18, 0, 32}};
    const ProblemLimitEquilibrium ec7 =
        Only(limit_equilibrium(DataText(w, c.units), Settings(1, FactorBasis::Ec7Da1C2)));
    EXPECT_NEAR(ec7.unplanned_excavation, c.lowered, 1e-9 * c.lowered) << c.h;
    EXPECT_EQ(ec7.factor, 1.25);
    WallCase by_hand = w;
    const double lowered_m = c.units == 1 ? c.lowered * kFt : c.lowered;
    by_hand.h = c.h + lowered_m;
    by_hand.surcharge = 1.3 * w.surcharge;
    const ProblemLimitEquilibrium strength =
        Only(limit_equilibrium(DataText(by_hand, c.units), Settings(1.25, FactorBasis::Strength)));
    EXPECT_NEAR(ec7.required_embedment, strength.required_embedment + c.lowered,
                1e-4 * ec7.required_embedment)
        << c.h;
    // In the tan phi' of the set's coefficients.
    const double sphi = std::sin(std::atan(std::tan(32 * kPi / 180) / 1.25));
    EXPECT_NEAR(ec7.coefficients[0].ka, (1 - sphi) / (1 + sphi), 2e-6) << c.h;
  }
}

// A lateral load at the head and the support force of an anchored wall are
// part of the equilibrium the diagram closes.
TEST(LimitEquilibrium, LoadsOnTheWallTakePartInEquilibrium) {
  WallCase w;
  w.layers = {{4, 60, 18, 0, 34}};
  std::string text = DataText(w, 2);
  // Record 6: a 20 kN/m load at the head (WA = 1 m).
  const std::size_t loads = text.find("\n0\n0\n", text.find("1e5")) + 1;
  text.replace(loads, 2, "1\n1\t0\t0\t20\t0\t0\n");
  const LimitEquilibrium plain = limit_equilibrium(DataText(w, 2), Settings(1.5));
  const LimitEquilibrium loaded = limit_equilibrium(text, Settings(1.5));
  const ProblemLimitEquilibrium& p = Only(loaded);
  EXPECT_GT(p.required_embedment, plain.problems[0].required_embedment);
  // The diagram's own force and moment about the toe, with the load.
  Balance b = BalanceOf(p, 1);
  const double toe = p.diagram.back().depth;
  b.force += 20;
  b.moment += 20 * toe;
  EXPECT_LE(std::fabs(b.force), 1e-6 * b.force_scale);
  EXPECT_LE(std::fabs(b.moment), 1e-6 * b.moment_scale);
  EXPECT_NEAR(p.diagram.front().shear, 0, 1e-12);
  EXPECT_NEAR(p.diagram.back().moment, 0, 1e-6 * p.max_moment);
}

TEST(LimitEquilibrium, RunTextGivesOneLineAndWarnsOfAShortWall) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "korvex_le_run_text";
  std::filesystem::create_directories(folder);
  const std::string data = (folder / "wall.kv5d").string();
  std::filesystem::remove(section_settings_file(data));
  WallCase w;
  w.layers = {{4, 60, 18, 0, 34}};
  w.length = 9;  // 4 m of embedment
  const std::string text = DataText(w, 2);
  const LimitEquilibrium le = limit_equilibrium(text, LimitEquilibriumSettings{});
  const ProblemLimitEquilibrium& p = Only(le);
  ASSERT_TRUE(p.shorter());
  const LimitEquilibriumRunText r = limit_equilibrium_run_text(text, data);
  std::ostringstream expected;
  expected.precision(3);
  expected << "\n\nlimit equilibrium (F = 1.5 on strength): theoretical embedment "
           << p.required_embedment << " m, the wall has 4 m, factor of safety "
           << *p.factor_of_safety;
  EXPECT_EQ(r.information, expected.str());
  EXPECT_NE(r.warning.find("The wall is shorter than its theoretical embedment by limit "
                           "equilibrium (F = 1.5 on strength): it reaches 4 m below the "
                           "excavation level"),
            std::string::npos)
      << r.warning;
  EXPECT_NE(r.warning.find("Computation > Limit Equilibrium..."), std::string::npos);
  // The settings beside the data file: on passive, F = 2.
  write_limit_equilibrium_settings(data,
                                   Settings(2, FactorBasis::Passive, PassiveMethod::AsSprings));
  EXPECT_EQ(
      limit_equilibrium_run_text(text, data)
          .information.rfind("\n\nlimit equilibrium (F = 2 on passive): theoretical embedment ", 0),
      0u);
  // A project that describes no soil: nothing said.
  WallCase user = w;
  user.soil = false;
  EXPECT_EQ(limit_equilibrium_run_text(DataText(user, 2), data).information, "");
  EXPECT_EQ(limit_equilibrium(DataText(user, 2), Settings()).problems.at(0).reason,
            "Limit equilibrium needs the soil layers: this problem generates neither the earth "
            "pressure nor the p-y curves from them.");
  std::filesystem::remove_all(folder);
}

TEST(LimitEquilibrium, SettingsShareTheFileWithTheSectionCheck) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "korvex_le_settings";
  std::filesystem::create_directories(folder);
  const std::string data = (folder / "wall.kv5d").string();
  std::filesystem::remove(section_settings_file(data));
  EXPECT_EQ(read_limit_equilibrium_settings(data).factor, 1.5);
  write_section_settings(data, {{}, {}, 62.9});
  write_limit_equilibrium_settings(data, Settings(1.75, FactorBasis::Ec7Da1C2));
  // Each writer keeps the other's lines.
  write_section_settings(data, {{}, {}, 70.0});
  const LimitEquilibriumSettings back = read_limit_equilibrium_settings(data);
  EXPECT_EQ(back.factor, 1.75);
  EXPECT_EQ(back.basis, FactorBasis::Ec7Da1C2);
  EXPECT_EQ(back.passive, PassiveMethod::Rankine);
  EXPECT_EQ(read_section_settings(data).allowable_moment, 70.0);
  write_limit_equilibrium_settings(data, Settings(2.5, FactorBasis::Strength));
  EXPECT_EQ(read_section_settings(data).allowable_moment, 70.0);
  std::ifstream in(section_settings_file(data));
  std::stringstream text;
  text << in.rdbuf();
  // One set of lines, not one per write.
  EXPECT_EQ(text.str().find("limit_equilibrium_factor"),
            text.str().rfind("limit_equilibrium_factor"));
  std::filesystem::remove_all(folder);

  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"limit_equilibrium_factor = 0\n",
       "Line 1 of the design settings: the factor needs a number more than 0, not \"0\"."},
      {"# c\nlimit_equilibrium_on = weight\n",
       "Line 2 of the design settings: The factor is on \"strength\", \"passive\" or "
       "\"ec7-da1-2\", not \"weight\"."},
      {"limit_equilibrium_passive = coulomb\n",
       "Line 1 of the design settings: The passive coefficient is \"as-springs\" or \"rankine\", "
       "not \"coulomb\"."},
      {"limit_equilibrium_f = 2\n",
       "Line 1 of the design settings: unknown name \"limit_equilibrium_f\" "
       "(limit_equilibrium_factor, limit_equilibrium_on, limit_equilibrium_passive)."},
  };
  for (const Bad& b : bad) {
    try {
      parse_limit_equilibrium_settings(b.text);
      ADD_FAILURE() << b.text;
    } catch (const DesignError& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
  // A decimal comma is not a number of this file.
  EXPECT_THROW(parse_limit_equilibrium_settings("limit_equilibrium_factor = 1,5\n"), DesignError);
}

}  // namespace
}  // namespace korvex::design
