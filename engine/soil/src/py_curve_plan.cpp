#include "py_curve_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "korvex/engine/fixed_format.h"

namespace korvex::soil {
namespace {

// Stations of the wall as the engine places curves on them: the nearest
// station to the depth written in the curve file.
struct Stations {
  double h = 1.0;
  double origin = 0.0;  // depth below the top of the wall of x = 0 in the curve file
  int tip = 0;

  int of(double x) const { return static_cast<int>(std::lround((origin + x) / h)); }
  double x_of(int station) const { return station * h - origin; }
};

Stations stations_of(const PyRun& run) {
  Stations s;
  s.h = run.in.increment_length;
  s.origin = run.in.free_height - run.profile.layers.front().top;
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

// A value as the engine reads it back from the curve file (E10.3), whatever
// the process locale.
double as_written(double v) {
  const std::string text = engine::fmt::E(10, 3, v);
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last && *first == ' ') ++first;
  double out = v;
  std::from_chars(first, last, out);
  return out;
}

CurveRecord as_written(CurveRecord c) {
  for (FacePoints* f : {&c.excavation, &c.backfill}) {
    for (double& v : f->p) v = as_written(v);
    for (double& v : f->y) v = as_written(v);
  }
  return c;
}

// Worst departure over the stations between consecutive curves (down to the
// tip); the intervals that exceed the tolerance go to `failing`.
Departure check_layer(const PyRun& state, int layer, const std::vector<double>& depths,
                      const std::vector<CurveRecord>& exact, const Stations& st,
                      double tolerance, std::vector<int>& failing) {
  std::vector<CurveRecord> curves;
  for (const CurveRecord& c : exact) curves.push_back(as_written(c));
  Departure worst;
  for (std::size_t a = 0; a + 1 < curves.size(); ++a) {
    const int sa = st.of(curves[a].x);
    const int sb = st.of(curves[a + 1].x);
    Departure interval;
    for (int s = sa + 1; s < sb && s <= st.tip; ++s) {
      const CurveRecord c = probe(state, layer, depths, static_cast<int>(a), st.x_of(s));
      const double r = static_cast<double>(s - sa) / (sb - sa);
      for (const Departure& d :
           {interpolation_departure(curves[a].excavation, curves[a + 1].excavation, r,
                                    c.excavation),
            interpolation_departure(curves[a].backfill, curves[a + 1].backfill, r, c.backfill)}) {
        interval.resistance = std::max(interval.resistance, d.resistance);
        interval.modulus = std::max(interval.modulus, d.modulus);
      }
    }
    if (interval.worst() > tolerance) failing.push_back(static_cast<int>(a));
    worst.resistance = std::max(worst.resistance, interval.resistance);
    worst.modulus = std::max(worst.modulus, interval.modulus);
  }
  return worst;
}

// Halves every interval that departs too far until none does. An interval
// with no station between its curves is never checked, so this ends.
LayerCurvePlan refine_layer(const PyRun& state, int layer, const Stations& st, double tolerance,
                            bool keep_five) {
  LayerCurvePlan plan;
  plan.depths = state.depths[static_cast<std::size_t>(layer)];
  plan.kept_five = keep_five;
  for (bool first = true;; first = false) {
    const std::vector<CurveRecord> curves = walk(state, layer, plan.depths);
    std::vector<int> failing;
    const Departure d = check_layer(state, layer, plan.depths, curves, st, tolerance, failing);
    if (first) plan.five = d;
    if (failing.empty() || keep_five) break;
    std::vector<double> added;
    for (int a : failing) {
      const int sa = st.of(curves[static_cast<std::size_t>(a)].x);
      const int sb = st.of(curves[static_cast<std::size_t>(a) + 1].x);
      added.push_back(st.x_of((sa + sb) / 2));
    }
    plan.depths.insert(plan.depths.end(), added.begin(), added.end());
    std::sort(plan.depths.begin(), plan.depths.end());
  }
  return plan;
}

}  // namespace

CurvePlan plan_curve_depths(const PyRun& dry, double tolerance, int capacity) {
  const Stations st = stations_of(dry);
  const std::size_t n = dry.profile.layers.size();
  std::vector<bool> keep_five(n, false);
  for (;;) {
    PyRun state = dry;
    state.depths.clear();
    for (const auto& five : dry.profile.curve_depths)
      state.depths.emplace_back(five.begin(), five.end());
    CurvePlan plan;
    for (std::size_t j = 0; j < n; ++j) {
      const int layer = static_cast<int>(j);
      plan.layers.push_back(refine_layer(state, layer, st, tolerance, keep_five[j]));
      // Lower layers see this layer's resistance as its curves build it up.
      state.depths[j] = plan.layers.back().depths;
      generate_layer_curves(state, layer);
      plan.curves += static_cast<int>(state.depths[j].size());
    }
    if (plan.curves <= capacity) return plan;
    // Give up the refinement where the five curves come closest.
    std::size_t least = n;
    for (std::size_t j = 0; j < n; ++j) {
      if (keep_five[j] || plan.layers[j].depths.size() <= dry.profile.curve_depths[j].size())
        continue;
      if (least == n || plan.layers[j].five.worst() < plan.layers[least].five.worst()) least = j;
    }
    if (least == n) return plan;
    keep_five[least] = true;
  }
}

}  // namespace korvex::soil
