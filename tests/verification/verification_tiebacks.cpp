// Tiebacks: an inclined tieback and a prestressed one at the top of a
// cantilever, against the stiffness and forces worked out by hand from the
// tieback's geometry (SI units: kN, m).
#include <cmath>
#include <string>

#include "verification_support.h"

namespace korvex::verification {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A cantilever 6 m long (fixed at its tip, EI = 5.0E5 kN·m² per metre of
// wall, analysed per WA = 1 m) with one tieback at its top: area A, modulus
// E, unbonded length Lu, spacing ST; `load` kN at the top.
struct TiedTop {
  double length = 6, ei = 5e5, area = 0.001, modulus = 2e8, unbonded = 6, spacing = 2, width = 1;
  double angle = 0, prestress = 0, load = 0;
  int n = 80;

  double radians() const { return angle * kPi / 180; }
  // Horizontal stiffness per metre of wall: the stretch of the tendon for a
  // horizontal movement u of the wall is u cos θ, the force along it
  // E A u cos θ / Lu, its horizontal part E A u cos² θ / Lu; one tieback
  // serves ST of wall.
  double tieback_stiffness() const {
    const double c = std::cos(radians());
    return modulus * area * c * c / unbonded * (width / spacing);
  }
  double wall_stiffness() const { return 3 * ei / (length * length * length); }

  std::string data() const {
    const std::string N = std::to_string(n);
    return "Tied cantilever\n" + control(2, 1, 1, 0, 0, 0, 1) + wall(n, length / n, width) + "3\t" +
           N + "\t0\t0\n0\t" + N + "\t1\t" + num(ei) + "\n1\n1\t0\t0\t" + num(load) +
           "\t0\t0\n0\n0\t" + num(area) + "\t" + num(modulus) + "\t" + num(unbonded) + "\t" +
           num(angle) + "\t" + num(spacing) + "\t" + num(prestress) + "\n0\n";
  }
};

double tieback_value(const engine::ProblemResult& p, double engine::TiebackResult::*value) {
  return p.tiebacks.empty() ? std::nan("") : p.tiebacks[0].*value;
}

Case inclined_tieback() {
  Case c;
  c.id = "T1";
  c.title = "Inclined tieback";
  TiedTop t;
  t.angle = 30;
  t.load = 20;
  c.problem =
      "A wall 6 m long, fixed at its tip, EI = 5.0E5 kN·m² per metre, analysed per WA = 1 m, "
      "N = 80; a load of 20 kN at the top, held there by a tieback inclined at θ = 30° below "
      "the horizontal: area 0.001 m², modulus 2.0E8 kPa, unbonded length 6 m, spacing 2 m, no "
      "prestress.";
  c.reference =
      "Geometry of the tendon and cantilever theory, worked out by hand. A horizontal movement "
      "u of the wall's top stretches the tendon by u cos θ; the force along it is "
      "E A u cos θ / Lu and its horizontal part E A u cos² θ / Lu, so one tieback is a spring "
      "k_t = E A cos² θ / Lu, and per metre of wall k_t WA/ST. The cantilever's top is a "
      "spring k_w = 3 EI / L³. The top deflects y₀ = Q / (k_w + k_t WA/ST); the horizontal "
      "force per metre of wall is k_t (WA/ST) y₀ towards the backfill, the force along one "
      "tieback E A y₀ cos θ / Lu.";
  const double kt = t.tieback_stiffness(), kw = t.wall_stiffness();
  const double y0 = t.load / (kw + kt);
  const engine::ProblemResult p = analyse_last(t.data(), &c, "t1-inclined-tieback.kv5d");
  c.rows.push_back({"top deflection (mm)", y0 * 1000, at(p.deflection, 0) * 1000, 0.5});
  c.rows.push_back({"horizontal force on the analysed width WA (kN)", -kt * y0,
                    tieback_value(p, &engine::TiebackResult::horizontal_per_station), 0.5});
  c.rows.push_back({"force along one tieback (kN, tension negative)",
                    -t.modulus * t.area * y0 * std::cos(t.radians()) / t.unbonded,
                    tieback_value(p, &engine::TiebackResult::per_tieback), 0.5});
  const double single_cos =
      t.modulus * t.area * std::cos(t.radians()) / t.unbonded * (t.width / t.spacing);
  c.remark = "With the stiffness E A cos θ / Lu (the cosine once) the top would deflect " +
             num(t.load / (kw + single_cos) * 1000, 4) + " mm.";
  return c;
}

Case prestressed_tieback() {
  Case c;
  c.id = "T2";
  c.title = "Prestressed tieback";
  TiedTop t;
  t.angle = 15;
  t.prestress = 100;
  c.problem =
      "The wall of T1 without a load at its top; the tieback inclined at θ = 15° with a "
      "prestress PR = 100 kN per tieback.";
  c.reference =
      "The program's prestress is a force along the tendon at zero deflection. The top then "
      "moves towards the backfill by y₀ = −PR cos θ (WA/ST) / (k_w + k_t WA/ST), which "
      "shortens the tendon by |y₀| cos θ, so the force along one tieback falls to "
      "T = PR + E A y₀ cos θ / Lu = PR k_w / (k_w + k_t WA/ST), with k_t and k_w as in T1 "
      "(worked out by hand).";
  const double kt = t.tieback_stiffness(), kw = t.wall_stiffness();
  const double ct = std::cos(t.radians());
  const double y0 = -t.prestress * ct * (t.width / t.spacing) / (kw + kt);
  const double force = t.prestress * kw / (kw + kt);
  const engine::ProblemResult p = analyse_last(t.data(), &c, "t2-prestressed-tieback.kv5d");
  c.rows.push_back({"top deflection (mm)", y0 * 1000, at(p.deflection, 0) * 1000, 0.5});
  c.rows.push_back({"horizontal force on the analysed width WA (kN)",
                    -force * ct * t.width / t.spacing,
                    tieback_value(p, &engine::TiebackResult::horizontal_per_station), 0.5});
  c.rows.push_back({"force along one tieback (kN, tension negative)", -force,
                    tieback_value(p, &engine::TiebackResult::per_tieback), 0.5});
  c.remark = "The tieback ends at " + num(force / t.prestress * 100, 3) +
             " % of its prestress: each stage starts from zero deflection, so the prestress "
             "is a force at zero deflection and not a lock-off load (the force the tendon "
             "holds once the wall has moved).";
  return c;
}

}  // namespace

Chapter tieback_chapter() {
  Chapter ch;
  ch.title = "Tiebacks";
  ch.introduction =
      "Whole analyses of a cantilever held at its top by one tieback, against the tieback's "
      "stiffness and forces worked out by hand from its geometry (independent references). "
      "The wall's width WA = 1 m and the spacing ST = 2 m: one tieback serves two metres of "
      "wall. Forces of the tieback are printed negative when the tendon is in tension.";
  ch.cases = {inclined_tieback(), prestressed_tieback()};
  return ch;
}

}  // namespace korvex::verification
