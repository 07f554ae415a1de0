#include "py_curve_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "korvex/engine/capacities.h"
#include "korvex/engine/read_back.h"

namespace korvex::soil {
namespace {

// Stations of the wall as the engine places curves on them: the nearest
// station to the depth written in the curve file's curve header.
struct Stations {
  double h = 1.0;
  double free_height = 0.0;
  double top = 0.0;  // x of the first p-y layer's top
  int tip = 0;

  int of(double x) const {
    const double depth = free_height + x - top;
    // The curve header's list-directed depth, as the engine reads it.
    double written = depth;
    if (!engine::read_back_list(depth, written)) written = depth;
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

// Only the stiff clay with free water below the first layer carries a
// running mean strength from curve to curve; every other criterion needs no
// more than the layer's first curve before a curve at depth x.
bool depends_on_path(const PyRun& state, int layer) {
  return state.profile.layers[static_cast<std::size_t>(layer)].type == kStiffClayFreeWater &&
         layer > 0;
}

// A point value as the curve file holds it, and so as the solver takes it.
double as_written(double v) {
  double out = v;
  if (!engine::read_back_E(kCurveFieldWidth, kCurveFieldDigits, v, out)) out = v;
  return out;
}

GeneratedCurve as_written(GeneratedCurve c) {
  for (FacePoints* f : {&c.excavation, &c.backfill}) {
    for (double& v : f->p) v = as_written(v);
    for (double& v : f->y) v = as_written(v);
  }
  return c;
}

// The curves of one layer the refinement looks at: those at the curve
// depths, as the file holds them, and the criterion's own at the stations
// between them.
//
// Where a curve depends on its own depth alone (and on the layer's first
// curve, which stays first as curves are added between), each is worked out
// once: the curves at every station the five curves span come from one walk
// down the layer, and a station's curve serves again when a curve is added
// there. Otherwise every pass walks the layer's curves anew and each probe
// walks the curves above it.
class LayerCurves {
 public:
  LayerCurves(const PyRun& state, int layer, const Stations& st)
      : state_(state), layer_(layer), by_depth_(!depends_on_path(state, layer)) {
    const std::vector<double>& five = state.depths[static_cast<std::size_t>(layer)];
    if (!by_depth_ || five.empty()) return;
    // The five curves and every station a probe can ask for, in one walk.
    std::vector<double> path(five.begin(), five.end());
    for (std::size_t a = 0; a + 1 < five.size(); ++a) {
      const int sa = st.of(five[a]);
      const int sb = st.of(five[a + 1]);
      for (int s = sa + 1; s < sb && s <= st.tip; ++s)
        if (st.x_of(s) > five.front()) path.push_back(st.x_of(s));
    }
    std::sort(path.begin() + 1, path.end());
    path.erase(std::unique(path.begin() + 1, path.end()), path.end());
    for (GeneratedCurve& c : walk(path)) exact_.emplace(c.x, std::move(c));
  }

  // The curves at `depths` as the file holds them.
  std::vector<GeneratedCurve> written(const std::vector<double>& depths) {
    std::vector<GeneratedCurve> out;
    if (!by_depth_) {
      for (const GeneratedCurve& c : walk(depths)) out.push_back(as_written(c));
      return out;
    }
    for (double x : depths) {
      auto at = written_.find(x);
      if (at == written_.end())
        at = written_.emplace(x, as_written(exact(depths.front(), x))).first;
      out.push_back(at->second);
    }
    return out;
  }

  // The curve the criterion gives at depth x when it follows curve `after`
  // of `depths`.
  GeneratedCurve probe(const std::vector<double>& depths, int after, double x) {
    if (by_depth_) return exact(depths.front(), x);
    std::vector<double> path(depths.begin(), depths.begin() + after + 1);
    path.push_back(x);
    return walk(path).back();
  }

  bool by_depth() const { return by_depth_; }

 private:
  std::vector<GeneratedCurve> walk(const std::vector<double>& depths) const {
    PyRun run = state_;
    std::vector<GeneratedCurve> curves;
    run.depths[static_cast<std::size_t>(layer_)] = depths;
    run.record = &curves;
    generate_layer_curves(run, layer_);
    return curves;
  }

  const GeneratedCurve& exact(double first, double x) {
    auto at = exact_.find(x);
    if (at == exact_.end()) {
      const std::vector<double> path =
          x == first ? std::vector<double>{first} : std::vector<double>{first, x};
      at = exact_.emplace(x, walk(path).back()).first;
    }
    return at->second;
  }

  const PyRun& state_;
  int layer_;
  bool by_depth_;
  std::map<double, GeneratedCurve> exact_;    // by depth
  std::map<double, GeneratedCurve> written_;  // by depth
};

// An interval between consecutive curves and its worst departure.
struct Interval {
  int upper = 0;  // index of its upper curve
  Departure departure;
};

// Departures over the stations between consecutive curves (down to the
// tip), one per interval that has a station between its curves. Where the
// curves depend on their depths alone, an interval's departure is kept by
// the depths of its two curves in `known`.
std::vector<Interval> check_layer(LayerCurves& source, const std::vector<double>& depths,
                                  const std::vector<GeneratedCurve>& curves, const Stations& st,
                                  std::map<std::pair<double, double>, Departure>& known) {
  std::vector<Interval> out;
  for (std::size_t a = 0; a + 1 < curves.size(); ++a) {
    const int sa = st.of(curves[a].x);
    const int sb = st.of(curves[a + 1].x);
    if (sb - sa <= 1 || sa >= st.tip) continue;
    Interval interval{static_cast<int>(a), {}};
    const std::pair<double, double> key{curves[a].x, curves[a + 1].x};
    if (const auto found = known.find(key); source.by_depth() && found != known.end()) {
      interval.departure = found->second;
      out.push_back(interval);
      continue;
    }
    for (int s = sa + 1; s < sb && s <= st.tip; ++s) {
      const GeneratedCurve c = source.probe(depths, static_cast<int>(a), st.x_of(s));
      const double r = static_cast<double>(s - sa) / (sb - sa);
      for (const Departure& d :
           {interpolation_departure(curves[a].excavation, curves[a + 1].excavation, r,
                                    c.excavation),
            interpolation_departure(curves[a].backfill, curves[a + 1].backfill, r, c.backfill)}) {
        interval.departure.resistance = std::max(interval.departure.resistance, d.resistance);
        interval.departure.modulus = std::max(interval.departure.modulus, d.modulus);
      }
    }
    if (source.by_depth()) known.emplace(key, interval.departure);
    out.push_back(interval);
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
  LayerCurves source(state, layer, st);
  std::map<std::pair<double, double>, Departure> known;
  int added = 0;
  for (bool first = true;; first = false) {
    const std::vector<GeneratedCurve> curves = source.written(plan.depths);
    std::vector<Interval> intervals = check_layer(source, plan.depths, curves, st, known);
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
