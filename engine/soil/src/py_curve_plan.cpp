#include "py_curve_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "korvex/engine/capacities.h"
#include "korvex/engine/exact_decimal.h"
#include "korvex/engine/fixed_format.h"

namespace korvex::soil {
namespace {

// A number as the engine reads it back from the curve file, whatever the
// process locale.
double read_back(const std::string& text, double fallback) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last && *first == ' ') ++first;
  double out = fallback;
  std::from_chars(first, last, out);
  return out;
}

// The value of `v` written with `digits` significant digits in exponent form
// and read back, computed without building the field: to_chars rounds the
// digits exactly as the field does and from_chars reads the same decimal
// number, so the double is the same. Returns false (the caller then goes
// through the text) for zero, NaN, infinities and exponents of three digits,
// which the fields write differently.
bool rounded_directly(double v, int digits, int exponent_shift, double& out) {
  if (!std::isfinite(v) || v == 0.0) return false;
  {
    double rounded = 0.0;
    int e10 = 0;
    if (engine::exact_rounding(v, digits, rounded, e10)) {
      if (std::abs(e10 + exponent_shift) > 99) return false;
      out = rounded;
      return true;
    }
  }
  char buf[40];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
  if (ec != std::errc()) return false;
  const char* e = buf;
  while (e < end && *e != 'e') ++e;
  if (e == end) return false;
  const char* first = e + 1;
  if (first < end && *first == '+') ++first;
  int e10 = 0;
  if (std::from_chars(first, end, e10).ec != std::errc()) return false;
  if (std::abs(e10 + exponent_shift) > 99) return false;
  // d.ddd: the digits as an integer, shifted by the exponent.
  std::uint64_t m = 0;
  int fraction = 0;
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  for (bool point = false; p < e; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    if (point) ++fraction;
  }
  if (engine::exact_decimal(m, e10 - fraction, negative, out)) return true;
  double value = 0.0;
  const auto read = std::from_chars(buf, end, value);
  if (read.ec != std::errc() || read.ptr != end) return false;
  out = value;
  return true;
}

// Stations of the wall as the engine places curves on them: the nearest
// station to the depth written in the curve file's curve header.
struct Stations {
  double h = 1.0;
  double free_height = 0.0;
  double top = 0.0;  // x of the first p-y layer's top
  int tip = 0;

  int of(double x) const {
    const double depth = free_height + x - top;
    // The curve header's list-directed depth: ten significant digits.
    double written = depth;
    if (!rounded_directly(depth, 10, 0, written))
      written = read_back(engine::fmt::list(depth), depth);
    return static_cast<int>(std::lround(written / h));
  }
  double x_of(int station) const { return station * h - free_height + top; }
};

Stations stations_of(const PyRun& run) {
  Stations s;
  s.h = run.in.increment_length;
  s.free_height = run.in.free_height;
  s.top = run.profile.layers.front().top;
  s.tip = static_cast<int>(std::lround(run.in.wall_length / run.in.increment_length));
  return s;
}

std::vector<CurveRecord> walk(const PyRun& state, int layer, const std::vector<double>& depths) {
  PyRun run = state;
  std::vector<CurveRecord> curves;
  run.depths[static_cast<std::size_t>(layer)] = depths;
  run.record = &curves;
  generate_layer_curves(run, layer);
  return curves;
}

// The curve the layer's criterion gives at depth x when it follows curve
// `after`. Only the stiff clay with free water below the first layer carries
// a running mean strength from curve to curve; every other criterion needs
// no more than the layer's first curve before it.
CurveRecord probe(const PyRun& state, int layer, const std::vector<double>& depths, int after,
                  double x) {
  const PyLayer& l = state.profile.layers[static_cast<std::size_t>(layer)];
  std::vector<double> path;
  if (l.type == kStiffClayFreeWater && layer > 0)
    path.assign(depths.begin(), depths.begin() + after + 1);
  else
    path.push_back(depths.front());
  path.push_back(x);
  return walk(state, layer, path).back();
}

// A point value as the curve file holds it (E10.3).
double as_written(double v) {
  double out = v;
  if (rounded_directly(v, 3, 1, out)) return out;
  return read_back(engine::fmt::E(10, 3, v), v);
}

CurveRecord as_written(CurveRecord c) {
  for (FacePoints* f : {&c.excavation, &c.backfill}) {
    for (double& v : f->p) v = as_written(v);
    for (double& v : f->y) v = as_written(v);
  }
  return c;
}

// An interval between consecutive curves and its worst departure.
struct Interval {
  int upper = 0;  // index of its upper curve
  Departure departure;
};

// Departures over the stations between consecutive curves (down to the
// tip), one per interval that has a station between its curves.
std::vector<Interval> check_layer(const PyRun& state, int layer, const std::vector<double>& depths,
                                  const std::vector<CurveRecord>& exact, const Stations& st) {
  std::vector<CurveRecord> curves;
  for (const CurveRecord& c : exact) curves.push_back(as_written(c));
  std::vector<Interval> out;
  for (std::size_t a = 0; a + 1 < curves.size(); ++a) {
    const int sa = st.of(curves[a].x);
    const int sb = st.of(curves[a + 1].x);
    Interval interval{static_cast<int>(a), {}};
    for (int s = sa + 1; s < sb && s <= st.tip; ++s) {
      const CurveRecord c = probe(state, layer, depths, static_cast<int>(a), st.x_of(s));
      const double r = static_cast<double>(s - sa) / (sb - sa);
      for (const Departure& d :
           {interpolation_departure(curves[a].excavation, curves[a + 1].excavation, r,
                                    c.excavation),
            interpolation_departure(curves[a].backfill, curves[a + 1].backfill, r, c.backfill)}) {
        interval.departure.resistance = std::max(interval.departure.resistance, d.resistance);
        interval.departure.modulus = std::max(interval.departure.modulus, d.modulus);
      }
    }
    if (sb - sa > 1 && sa < st.tip) out.push_back(interval);
  }
  return out;
}

Departure worst_of(const std::vector<Interval>& intervals) {
  Departure w;
  for (const Interval& i : intervals) {
    w.resistance = std::max(w.resistance, i.departure.resistance);
    w.modulus = std::max(w.modulus, i.departure.modulus);
  }
  return w;
}

constexpr int kUnlimited = -1;

// Halves the intervals that depart too far until none does, the worst
// first when at most `budget` curves may be added (kUnlimited: no limit).
// An interval with no station between its curves is never checked, so this
// ends.
LayerCurvePlan refine_layer(const PyRun& state, int layer, const Stations& st, double tolerance,
                            int budget) {
  LayerCurvePlan plan;
  plan.depths = state.depths[static_cast<std::size_t>(layer)];
  int added = 0;
  for (bool first = true;; first = false) {
    const std::vector<CurveRecord> curves = walk(state, layer, plan.depths);
    std::vector<Interval> intervals = check_layer(state, layer, plan.depths, curves, st);
    plan.remaining = worst_of(intervals);
    if (first) plan.five = plan.remaining;
    std::vector<Interval> failing;
    for (const Interval& i : intervals)
      if (i.departure.worst() > tolerance) failing.push_back(i);
    if (failing.empty() || (budget != kUnlimited && added >= budget)) break;
    std::stable_sort(failing.begin(), failing.end(), [](const Interval& a, const Interval& b) {
      return a.departure.worst() > b.departure.worst();
    });
    if (budget != kUnlimited)
      failing.resize(std::min(failing.size(), static_cast<std::size_t>(budget - added)));
    for (const Interval& i : failing) {
      const int sa = st.of(curves[static_cast<std::size_t>(i.upper)].x);
      const int sb = st.of(curves[static_cast<std::size_t>(i.upper) + 1].x);
      plan.depths.push_back(st.x_of((sa + sb) / 2));
      ++added;
    }
    std::sort(plan.depths.begin(), plan.depths.end());
  }
  plan.limited = plan.remaining.worst() > tolerance;
  return plan;
}

CurvePlan plan_with(const PyRun& dry, const Stations& st, double tolerance,
                    const std::vector<int>& budgets) {
  PyRun state = dry;
  state.depths.clear();
  for (const auto& five : dry.profile.curve_depths)
    state.depths.emplace_back(five.begin(), five.end());
  CurvePlan plan;
  for (std::size_t j = 0; j < budgets.size(); ++j) {
    const int layer = static_cast<int>(j);
    plan.layers.push_back(refine_layer(state, layer, st, tolerance, budgets[j]));
    // Lower layers see this layer's resistance as its curves build it up.
    state.depths[j] = plan.layers.back().depths;
    generate_layer_curves(state, layer);
    plan.curves += static_cast<int>(state.depths[j].size());
  }
  return plan;
}

}  // namespace

CurvePlan plan_curve_depths(const PyRun& dry, double tolerance, int capacity) {
  const std::size_t n = dry.profile.layers.size();
  // Stations the engine can hold: anything else (no increment, a wall
  // beyond the storage) keeps the five curves of every layer, and the
  // engine deals with it as before.
  const double h = dry.in.increment_length;
  const double deepest = dry.in.free_height + dry.profile.layers.back().bottom;
  if (!(h > 0.0) || !(dry.in.free_height >= 0.0) || !(dry.in.wall_length >= 0.0) ||
      !(dry.in.wall_length / h <= engine::kMaxNodes) || !(deepest / h <= engine::kMaxNodes + 4) ||
      !(tolerance >= 0.0)) {
    CurvePlan five;
    for (const auto& d : dry.profile.curve_depths) {
      five.layers.push_back({std::vector<double>(d.begin(), d.end()), {}, {}, false});
      five.curves += static_cast<int>(d.size());
    }
    return five;
  }
  const Stations st = stations_of(dry);
  std::vector<int> budgets(n, kUnlimited);
  CurvePlan plan = plan_with(dry, st, tolerance, budgets);
  if (plan.curves <= capacity) return plan;

  // Layers keep their five curves where the five come closest to the
  // criterion, until the set fits.
  const CurvePlan full = plan;
  std::vector<std::size_t> order;
  for (std::size_t j = 0; j < n; ++j)
    if (full.layers[j].depths.size() > dry.profile.curve_depths[j].size()) order.push_back(j);
  std::stable_sort(order.begin(), order.end(), [&full](std::size_t a, std::size_t b) {
    return full.layers[a].five.worst() < full.layers[b].five.worst();
  });
  std::vector<std::size_t> kept;
  for (std::size_t j : order) {
    budgets[j] = 0;
    kept.push_back(j);
    plan = plan_with(dry, st, tolerance, budgets);
    if (plan.curves <= capacity) break;
  }
  if (plan.curves > capacity) return plan;

  // What storage is left goes to the kept layers, the farthest off first,
  // each adding its worst intervals first.
  std::reverse(kept.begin(), kept.end());
  for (std::size_t j : kept) {
    int spare = capacity - plan.curves;
    while (spare > 0) {
      std::vector<int> trial = budgets;
      trial[j] = budgets[j] + spare;
      const CurvePlan next = plan_with(dry, st, tolerance, trial);
      if (next.curves <= capacity) {
        budgets = trial;
        plan = next;
        break;
      }
      // Lower layers moved with this one's resistance: try with less.
      spare -= std::max(1, next.curves - capacity);
    }
  }
  return plan;
}

}  // namespace korvex::soil
