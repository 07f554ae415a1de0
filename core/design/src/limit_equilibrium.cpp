// Fixed-earth and free-earth limit equilibrium of each problem, the factor
// of safety of the wall as it is, and the net pressure, shear and moment
// at the theoretical embedment.
#include "korvex/design/limit_equilibrium.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "korvex/soil/continuous_wall_limits.h"
#include "limit_equilibrium_model.h"

namespace korvex::design {
namespace {

using le::NetPressure;
using le::Problem;

// Scan steps of the embedment search and bisection steps of every root.
constexpr int kScanSteps = 400;
constexpr int kBisections = 100;
// The factor of safety is searched between these.
constexpr double kLowestFactor = 1.0 / 64;
constexpr double kHighestFactor = 64;

// Display factors from engine units, per unit width.
struct Scale {
  double length = 1, pressure = 1, force = 1, moment = 1, per_support = 1;
};
Scale ScaleOf(int unit_system) {
  if (unit_system == 1) return {1.0 / 12, 144.0, 0.012, 0.001, 0.001};
  return {};
}

std::string Text(double v, int digits = 3) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(digits);
  out << v;
  return out.str();
}

// The wall of one problem with its support (none for a cantilever).
struct Wall {
  const Problem& p;
  const LimitEquilibriumSettings& settings;
  std::optional<le::Support> support;
  double bottom = 0;   // deepest tip the search tries
  double lowered = 0;  // EC7 unplanned excavation

  NetPressure Net(double f) const {
    return NetPressure(p, settings, le::factors_of(settings, f, lowered), bottom);
  }

  // Loads above depth z: force and moment about z (the toe convention:
  // positive turns the head towards the excavation).
  std::pair<double, double> Loads(double z) const {
    double force = 0, moment = 0;
    for (const le::WallLoad& l : p.loads) {
      if (l.depth > z) continue;
      force += l.force;
      moment += l.force * (z - l.depth) + l.couple;
    }
    return {force, moment};
  }

  // Fixed earth: the height t of the change-over above the toe at tip L from
  // horizontal equilibrium; nullopt when none in the embedment balances.
  std::optional<double> Changeover(const NetPressure& n, double L) const {
    const double d = L - n.front_ground();
    if (!(d > 0)) return std::nullopt;
    const double loads = Loads(L).first;
    const double toe = n.low(L);
    auto g = [&](double t) { return n.force(L - t) + 0.5 * t * (n.up(L - t) + toe) + loads; };
    double a = 0, b = d;
    if (!(g(a) < 0) || !(g(b) > 0)) return std::nullopt;
    for (int i = 0; i < kBisections && b - a > 1e-14 * L; ++i) {
      const double m = 0.5 * (a + b);
      (g(m) < 0 ? a : b) = m;
    }
    return 0.5 * (a + b);
  }

  // Fixed earth: moment about the toe with the change-over t.
  double ToeMoment(const NetPressure& n, double L, double t) const {
    const double top = L - t;
    const double v1 = n.up(top), v2 = n.low(L);
    return L * n.force(top) - n.first_moment(top) + t * t * (2 * v1 + v2) / 6 + Loads(L).second;
  }

  // Free earth: moment about the support, positive turning the toe towards
  // the excavation.
  double SupportMoment(const NetPressure& n, double L) const {
    const double zs = support->depth;
    double m = n.first_moment(L) - zs * n.force(L);
    for (const le::WallLoad& l : p.loads)
      if (l.depth <= L) m += l.force * (l.depth - zs) - l.couple;
    return m;
  }

  bool Stable(const NetPressure& n, double L) const {
    if (support) return L > n.front_ground() && SupportMoment(n, L) <= 0;
    const std::optional<double> t = Changeover(n, L);
    return t && ToeMoment(n, L, *t) <= 0;
  }

  // The shortest tip that is stable, nullopt when none down to the bottom.
  std::optional<double> RequiredTip(const NetPressure& n) const {
    const double from = n.front_ground();
    double previous = from;
    for (int i = 1; i <= kScanSteps; ++i) {
      const double L = from + (bottom - from) * i / kScanSteps;
      if (!Stable(n, L)) {
        previous = L;
        continue;
      }
      if (i == 1 && Stable(n, from + 1e-9 * (bottom - from))) return from;
      double a = previous, b = L;
      for (int k = 0; k < kBisections && b - a > 1e-13 * bottom; ++k) {
        const double m = 0.5 * (a + b);
        (Stable(n, m) ? b : a) = m;
      }
      return b;
    }
    return std::nullopt;
  }
};

// Shear and moment down a polyline of pressures with point forces (and
// couples) at their depths; each segment's moment is cubic, its largest
// value where the shear changes sign.
struct Diagram {
  std::vector<NetPressurePoint> points;
  double largest = 0, largest_depth = 0;
};

struct PointForce {
  double depth, force, couple;
};

// Advances shear v and moment m over a segment of length x whose pressure
// runs from q0 with slope s, noting the largest moment inside it.
template <class Note>
void Advance(double z0, double x, double q0, double s, double& v, double& m, Note note) {
  auto moment = [&](double r) { return m + v * r + q0 * r * r / 2 + s * r * r * r / 6; };
  // Zero shear: v + q0 r + s r^2 / 2 = 0.
  if (s != 0) {
    const double disc = q0 * q0 - 2 * s * v;
    if (disc >= 0)
      for (double r : {(-q0 + std::sqrt(disc)) / s, (-q0 - std::sqrt(disc)) / s})
        if (r > 0 && r < x) note(z0 + r, moment(r));
  } else if (q0 != 0) {
    const double r = -v / q0;
    if (r > 0 && r < x) note(z0 + r, moment(r));
  }
  m = moment(x);
  v += q0 * x + s * x * x / 2;
}

Diagram Integrate(std::vector<std::pair<double, double>> line, std::vector<PointForce> forces) {
  // A node at the depth of each force.
  for (const PointForce& f : forces) {
    auto at = std::lower_bound(line.begin(), line.end(), f.depth,
                               [](const auto& node, double z) { return node.first < z; });
    if (at != line.end() && at->first == f.depth) continue;
    if (at == line.begin() || at == line.end()) continue;  // outside the wall
    const auto [z0, q0] = *(at - 1);
    const auto [z1, q1] = *at;
    line.insert(at, {f.depth, q0 + (q1 - q0) * (f.depth - z0) / (z1 - z0)});
  }
  std::sort(forces.begin(), forces.end(),
            [](const PointForce& a, const PointForce& b) { return a.depth < b.depth; });
  Diagram d;
  double v = 0, m = 0;
  std::size_t next = 0;
  auto note = [&](double z, double value) {
    if (std::fabs(value) > d.largest) {
      d.largest = std::fabs(value);
      d.largest_depth = z;
    }
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto [z, q] = line[i];
    if (i > 0) {
      const auto [z0, q0] = line[i - 1];
      const double x = z - z0;
      Advance(z0, x, q0, x > 0 ? (q - q0) / x : 0, v, m, note);
    }
    d.points.push_back({z, q, v, m});
    note(z, m);
    bool applied = false;
    while (next < forces.size() && forces[next].depth <= z) {
      v += forces[next].force;
      m += forces[next].couple;
      ++next;
      applied = true;
    }
    if (applied) {
      d.points.push_back({z, q, v, m});
      note(z, m);
    }
  }
  return d;
}

}  // namespace

LimitEquilibriumUnits limit_equilibrium_units(int unit_system) {
  if (unit_system == 1) return {"ft", "kip/ft", "kip-ft/ft", "psf", "kips"};
  if (unit_system == 2) return {"m", "kN/m", "kN-m/m", "kPa", "kN"};
  return {"L", "F/L", "F-L/L", "F/L^2", "F"};
}

}  // namespace korvex::design

namespace korvex::design {
namespace {

// How far EC7's unplanned excavation may lower the ground, in engine length.
double UnplannedLimit(int unit_system) {
  return unit_system == 1 ? kEc7UnplannedLimitM / 0.0254 : kEc7UnplannedLimitM;
}

// Why a clay in front cannot hold the wall at any embedment: its net
// passive 4c - q is not positive; empty when that is not the reason.
std::string ClayReason(const Wall& w, double f, const Scale& scale,
                       const LimitEquilibriumUnits& units) {
  const le::Factors k = le::factors_of(w.settings, f, w.lowered);
  const double front = w.p.stage.free_height + k.lowered;
  const soil::SoilLayer* below = nullptr;
  for (const soil::SoilLayer& l : w.p.stage.layers)
    if (front < l.bottom_depth) {
      below = &l;
      break;
    }
  if (!below || !soil::undrained(below->type)) return {};
  const NetPressure n = w.Net(f);
  // The net pressure just below the ground in front is q - 4c.
  const double c = below->top.cohesion / k.undrained;
  const double q = n.up(front * (1 + 1e-9) + 1e-9) + 4 * c;
  if (4 * c > q) return {};
  return "In the clay below the excavation level 4c = " + Text(4 * c * scale.pressure) + " " +
         units.pressure + " does not exceed q = " + Text(q * scale.pressure) + " " +
         units.pressure +
         ", the pressure behind the wall at that level: the net passive pressure 4c - q is not "
         "positive, so no embedment holds the wall. Give the clay's strength again, or support "
         "the wall.";
}

ProblemLimitEquilibrium Solve(const Problem& p, const LimitEquilibriumSettings& s) {
  ProblemLimitEquilibrium r;
  r.problem = p.number;
  r.title = p.title;
  r.factor = s.Factor();
  r.factor_on = basis_name(s.basis);
  const Scale scale = ScaleOf(p.unit_system);
  const LimitEquilibriumUnits units = limit_equilibrium_units(p.unit_system);
  const double h = p.stage.free_height;
  r.embedment = (p.tip() - h) * scale.length;
  auto no = [&](std::string why) {
    r.reason = std::move(why);
    return r;
  };
  r.soil = p.soil;
  if (!p.soil)
    return no(
        "Limit equilibrium needs the soil layers: this problem generates neither the earth "
        "pressure nor the p-y curves from them.");
  if (p.stage.layers.empty()) return no("The problem has no soil layers.");
  for (std::size_t i = 0; i < p.stage.layers.size(); ++i)
    if (p.stage.layers[i].type < 1 || p.stage.layers[i].type > 5)
      return no("Soil layer " + std::to_string(i + 1) +
                " is rock: limit equilibrium here covers soils (types 1 to 5) only.");
  if (!(h > 0)) return no("The wall has no free height: there is nothing to retain.");
  if (!(p.stage.active_width > 0) || !(p.stage.py_width > 0))
    return no("The widths for earth pressure and soil resistance must be more than 0.");
  if (!(p.tip() > h)) return no("The wall's tip is not below the excavation level.");
  if (s.basis == FactorBasis::Ec7Da1C2 && p.unit_system == 3)
    return no("The EC7 set needs English or SI units: its unplanned excavation is 0.5 m at most.");
  if (!p.other_supports.empty() || p.supports.size() > 1) {
    std::string list;
    for (const le::Support& x : p.supports) list += (list.empty() ? "" : ", ") + x.Name();
    for (const std::string& x : p.other_supports) list += (list.empty() ? "" : ", ") + x;
    return no("Limit equilibrium of one support does not apply to this wall: it is held by " +
              list + ". The spring analysis is the one to use here.");
  }
  Wall w{p, s, std::nullopt, 0, 0};
  if (!p.supports.empty()) {
    w.support = p.supports.front();
    if (!(w.support->depth < h))
      return no("The " + w.support->Name() +
                " lies at or below the excavation level: free-earth support needs it above.");
  }
  r.method = w.support ? "free-earth" : "fixed-earth";
  if (s.basis == FactorBasis::Ec7Da1C2) {
    const double height = w.support ? h - w.support->depth : h;
    w.lowered = std::min(kEc7UnplannedShare * height, UnplannedLimit(p.unit_system));
    r.unplanned_excavation = w.lowered * scale.length;
  }
  w.bottom = std::max(p.tip() + h, 11 * h);
  const double f = s.Factor();
  const NetPressure n = w.Net(f);
  const std::optional<double> tip = w.RequiredTip(n);
  if (!tip) {
    const std::string clay = ClayReason(w, f, scale, units);
    return no(!clay.empty() ? clay
                            : "No embedment down to " + Text((w.bottom - h) * scale.length) + " " +
                                  units.length + " below the excavation level holds the wall at " +
                                  s.Describe() + ".");
  }
  r.applies = true;
  r.required_embedment = (*tip - h) * scale.length;

  // The diagram at the theoretical embedment.
  std::vector<PointForce> forces;
  for (const le::WallLoad& l : p.loads)
    if (l.depth <= *tip) forces.push_back({l.depth, l.force, l.couple});
  std::vector<std::pair<double, double>> line;
  if (w.support) {
    line = n.up_points(*tip);
    const double force = n.force(*tip) + w.Loads(*tip).first;
    forces.push_back({w.support->depth, -force, 0});
    r.support_force = force * scale.force;
    r.support_depth = w.support->depth * scale.length;
    if (w.support->kind == le::Support::Tieback)
      r.support_force_per_tieback = force * w.support->spacing /
                                    std::cos(w.support->angle * 3.14159265358979323846 / 180) *
                                    scale.per_support;
    if (force < 0)
      r.notes.push_back("The support pushes instead of pulling: the wall would stand without it.");
  } else {
    const double t = w.Changeover(n, *tip).value_or(0);
    line = n.up_points(*tip - t);
    line.emplace_back(*tip, n.low(*tip));
    r.pivot_depth = (*tip - t) * scale.length;
  }
  const Diagram d = Integrate(line, forces);
  r.max_moment = d.largest * scale.moment;
  r.max_moment_depth = d.largest_depth * scale.length;
  for (const NetPressurePoint& x : d.points)
    r.diagram.push_back({x.depth * scale.length, x.pressure * scale.pressure, x.shear * scale.force,
                         x.moment * scale.moment});

  // The factor that makes the wall as it is just stable.
  auto stable = [&](double k) { return w.Stable(w.Net(k), p.tip()); };
  double lo = 1, hi = 1;
  if (stable(1)) {
    while (stable(hi *= 2)) {
      lo = hi;
      if (hi >= kHighestFactor) break;
    }
  } else {
    while (!stable(lo /= 2)) {
      hi = lo;
      if (lo <= kLowestFactor) break;
    }
  }
  if (lo >= kHighestFactor) {
    r.fos_note = "more than " + Text(kHighestFactor);
  } else if (hi <= kLowestFactor) {
    r.fos_note = "less than " + Text(kLowestFactor);
  } else {
    for (int i = 0; i < 40; ++i) {
      const double m = 0.5 * (lo + hi);
      (stable(m) ? lo : hi) = m;
    }
    r.factor_of_safety = 0.5 * (lo + hi);
  }

  for (LayerCoefficient c : n.coefficients()) {
    c.top *= scale.length;
    c.bottom *= scale.length;
    r.coefficients.push_back(c);
  }
  r.notes.insert(r.notes.begin(), n.notes().begin(), n.notes().end());
  if (p.stage.earth_pressure_code == 1)
    r.notes.push_back(
        "The springs carry the user's earth pressure; limit equilibrium takes the "
        "active pressure from the soil layers.");
  if (p.stage.earth_pressure_code == 3)
    r.notes.push_back(
        "The springs carry the apparent (trapezoidal) pressure; limit equilibrium "
        "takes the active pressure of the soil itself.");
  if (s.basis == FactorBasis::Ec7Da1C2)
    r.notes.push_back("EC7 DA1-2: the ground in front lowered by " + Text(r.unplanned_excavation) +
                      " " + units.length + ", every surcharge taken as a variable load (x 1.3).");
  return r;
}

// Lowest factor of safety first, then the longest required embedment.
double FosKey(const ProblemLimitEquilibrium& p) {
  if (p.factor_of_safety) return *p.factor_of_safety;
  return p.fos_note.rfind("more", 0) == 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

LimitEquilibrium limit_equilibrium(std::string_view data_text,
                                   const LimitEquilibriumSettings& settings) {
  if (!(settings.factor > 0) || !std::isfinite(settings.factor))
    throw DesignError("The factor must be a number more than 0.");
  const std::vector<Problem> problems = le::read_problems(data_text);
  LimitEquilibrium out;
  out.unit_system = problems.front().unit_system;
  out.units = limit_equilibrium_units(out.unit_system);
  out.settings = settings;
  for (const Problem& p : problems) {
    out.problems.push_back(Solve(p, settings));
    const ProblemLimitEquilibrium& r = out.problems.back();
    if (!r.applies) continue;
    if (!out.governing) {
      out.governing = out.problems.size() - 1;
      continue;
    }
    const ProblemLimitEquilibrium& g = out.problems[*out.governing];
    if (FosKey(r) < FosKey(g) ||
        (FosKey(r) == FosKey(g) && r.required_embedment > g.required_embedment))
      out.governing = out.problems.size() - 1;
  }
  return out;
}

}  // namespace korvex::design
