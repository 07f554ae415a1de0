#include "korvex/soil/earth_pressure_distribution.h"

#include <algorithm>
#include <cmath>

#include "korvex/soil/surcharge_pressure.h"

namespace korvex::soil {
namespace {

constexpr double kMinPressure = 1.0e-5;    // smaller pressures are written as tiny positives
constexpr double kTinyPressure = 1.0e-12;  // times the point number
constexpr double kMinSurfacePressure = 1.0e-6;

// The engine never reads a non-positive active pressure: point k (1-based)
// gets k * 1.0E-12 instead.
double positive(double p, std::size_t k) {
  return p < kMinPressure ? static_cast<double>(k) * kTinyPressure : p;
}

}  // namespace

double layer_point_count(double thk, int unit_system) {
  return std::round(unit_system == 2 ? 20.0 * thk : thk);
}

double distribution_point_count(const SoilProfile& profile, int unit_system) {
  double n = 1.0;
  for (const WorkingLayer& w : profile.layers) n += layer_point_count(w.thk, unit_system);
  return n;
}

double pressure_file_point_count(const SoilProfile& profile, int unit_system, double wall_length) {
  if (profile.layers.empty()) return 1.0;
  double n = 1.0;
  for (std::size_t l = 0; l + 1 < profile.layers.size(); ++l)
    n += layer_point_count(profile.layers[l].thk, unit_system);
  n += layer_point_count(wall_length - profile.layers.back().ztop, unit_system);
  return std::max(1.0, n);
}

PressureDistribution distribute_active_pressure(const SoilProfile& profile,
                                                const std::vector<LayerCoefficients>& coefficients,
                                                const StageInput& in, double gamw, bool with_water,
                                                std::size_t max_points) {
  PressureDistribution d;
  const double h = in.free_height;
  const double qs = in.surcharge_at_top;
  const double wtb = in.water_depth_backfill;
  const double wte = in.water_depth_excavation;
  const std::size_t lp = profile.excavation;
  const std::size_t nl = profile.layers.size();
  if (nl == 0) return d;
  d.points.reserve(static_cast<std::size_t>(std::min(
      distribution_point_count(profile, in.unit_system), static_cast<double>(max_points))));

  {
    const double surface = coefficients[0].ka * qs * profile.layers[0].moda;
    d.points.push_back({0.0, surface, 0.0, qs > 0.0 ? surface : 0.0});
  }

  // Water pressure on each side, hydrostatic from that side's own water
  // table; none at all without the water switch.
  auto backfill_water = [&](double z) { return with_water ? gamw * std::max(0.0, z - wtb) : 0.0; };
  auto excavation_water = [&](double z) {
    return with_water ? gamw * std::max(0.0, z - wte) : 0.0;
  };

  for (std::size_t l = 0; l < nl; ++l) {
    const WorkingLayer& w = profile.layers[l];
    const LayerCoefficients& c = coefficients[l];
    const bool submerged = w.below_wt && w.drained;
    const bool carries_water = submerged && with_water;
    const double water = carries_water ? gamw : 0.0;
    const double gam = layer_unit_weight(w, gamw);
    const double cohesion = 2.0 * w.cu * c.ta * w.moda;
    const bool above = l < lp;

    // Above the excavation level: effective active pressure plus the
    // backfill water of a layer that carries it.
    const double slope = water + gam * c.ka * w.moda;
    const double base = (w.ztop - wtb) * water + w.sigvp * c.ka * w.moda - cohesion;
    // The uniform surface pressure's share; the water stays in the soil part.
    const double qt = qs < kMinSurfacePressure ? 0.0 : std::max(0.0, qs * c.ka * w.moda - cohesion);

    // A layer reaching far below the wall may count more points than any
    // integer holds; generation below the excavation ends at max_points.
    const double n = layer_point_count(w.thk, in.unit_system);
    const double bottom = l + 1 < nl ? profile.layers[l + 1].ztop : profile.bottom;
    for (double j = 1; j <= n; ++j) {
      if (!above && d.points.size() >= max_points) return d;
      const double zl = j == n ? bottom - w.ztop : j * w.thk / n;
      PressurePoint p;
      p.zp = j == n ? bottom : w.ztop + zl;
      const std::size_t k = d.points.size() + 1;
      if (above) {
        const double p0 = slope * zl + base;
        const double ps = surcharge_pressure_on_grid(in.surcharges, p.zp, h, in.wall_length);
        p.pat = p0 + ps;
        p.paw = p0;
        // Water standing in the excavation pushes back on the wall.
        if (w.below_wt) {
          const double uw = excavation_water(p.zp);
          p.pat -= uw;
          p.paw -= uw;
        }
        p.pat = positive(p.pat, k);
        p.paw = positive(p.paw, k);
        const PressurePoint& prev = d.points.back();
        d.ftot += 0.5 * (prev.pat + p.pat) * (p.zp - prev.zp);
        p.paq = ps + qt;
        p.paw -= qt;
      } else {
        // Below it the p-y curves carry the soil; what acts on the wall is
        // the unbalanced water of a layer that carries water.
        const double net = carries_water ? backfill_water(p.zp) - excavation_water(p.zp) : 0.0;
        p.pat = positive(net, k);
        p.paw = p.pat;
        p.paq = 0.0;
      }
      d.points.push_back(p);
    }
    if (l < lp) d.last_above = d.points.size() - 1;
  }
  return d;
}

bool apply_trapezoidal_envelope(PressureDistribution& d, double free_height,
                                const SupportLevels& supports) {
  const double h = free_height;
  if (supports.count < 1 || d.last_above < 1 || !(h >= kLayerTolerance)) return false;
  const double h1 = supports.first_depth;
  const double hn = supports.last_depth;
  const double a = 2.0 * h1 / 3.0;
  double b = 0.0;
  double pmax = 0.0;
  if (supports.count == 1) {
    b = 2.0 * (h - h1) / 3.0;
    pmax = 1.3 * d.ftot * 3.0 / (2.0 * h);
  } else {
    b = 2.0 * (h - hn) / 3.0;
    const double span = h - h1 / 3.0 - (h - hn) / 3.0;
    if (!(span >= kLayerTolerance)) return false;
    pmax = 1.3 * d.ftot / span;
  }
  const double lower = h - b;  // start of the lower ramp
  for (std::size_t k = 1; k <= d.last_above; ++k) {
    PressurePoint& p = d.points[k];
    double pat = pmax;
    if (p.zp < a)
      pat = pmax * p.zp / a;
    else if (p.zp > lower)
      pat = pmax - (p.zp - lower) * pmax / b;
    p.pat = positive(pat, k + 1);
  }
  return true;
}

}  // namespace korvex::soil
