/*
 * Gives the vertical stress in front of and behind a wall at a depth, and the active pressure
 * behind it. stress sums unit weight over the layer segments from a surface down to z and
 * subtracts pore pressure in drained ground. Only for earth-pressure codes from 2 up are the soil
 * profile and its coefficients built.
 */
#include "korvex/soil/wall_face_stress.h"

#include <algorithm>

namespace korvex::soil {

WallFaceStress::WallFaceStress(const StageInput& in)
    : free_height_(in.free_height),
      surcharge_(in.surcharge_at_top),
      water_excavation_(in.water_depth_excavation),
      water_backfill_(in.water_depth_backfill),
      gamw_(water_unit_weight(in.unit_system)),
      active_(in.earth_pressure_code >= 2) {
  double top = 0.0;
  for (const SoilLayer& l : in.layers) {
    if (!(l.thickness > 0.0)) continue;  // a layer of no thickness weighs nothing
    // Layers stack from depth 0; types 4 and up count as drained.
    segments_.push_back({top, top + l.thickness, l.top.unit_weight, l.type >= 4});
    top += l.thickness;
  }
  if (!active_) return;
  profile_ = build_soil_profile(in);
  compute_overburden(profile_, in.surcharge_at_top, in.water_depth_backfill, gamw_);
  coefficients_ = earth_pressure_coefficients(profile_, in.backfill_slope, in.free_height);
}

const WallFaceStress::Segment& WallFaceStress::segment_at(double z) const {
  static const Segment kNone{};
  // With no layers, a default segment stands in for every depth.
  if (segments_.empty()) return kNone;
  for (const Segment& s : segments_)
    if (z < s.bottom) return s;
  return segments_.back();  // below the profile: its last layer continued
}

double WallFaceStress::stress(double surface, double surface_stress, double water, double z) const {
  double total = surface_stress;
  for (const Segment& s : segments_) {
    const double from = std::max(s.top, surface);
    const double to = std::min(s.bottom, z);
    if (to > from) total += s.gamma * (to - from);
  }
  // Below the last layer its unit weight goes on.
  if (!segments_.empty() && z > segments_.back().bottom)
    total += segments_.back().gamma * (z - std::max(segments_.back().bottom, surface));
  // Drainage is judged by the segment at z alone; only depth below the water level adds pore
  // pressure.
  if (!segment_at(z).drained) return total;
  return total - gamw_ * std::max(0.0, z - water);
}

double WallFaceStress::excavation(double x) const {
  // Water standing above the excavation level loads the ground in front.
  const double standing = gamw_ * std::max(0.0, free_height_ - water_excavation_);
  // x is measured below the excavation level; e.g. free height 10, water at 8 and gamw 9.81 start
  // the sum at 19.62.
  return stress(free_height_, standing, water_excavation_, free_height_ + x);
}

double WallFaceStress::backfill(double z) const {
  return stress(0.0, surcharge_, water_backfill_, z);
}

double WallFaceStress::backfill_active(double z) const {
  if (!active_ || profile_.layers.empty()) return 0.0;
  // Picks the last profile layer whose top is no deeper than z (the first layer for shallower z);
  // the coefficients share its index.
  std::size_t i = 0;
  while (i + 1 < profile_.layers.size() && z >= profile_.layers[i + 1].ztop) ++i;
  const WorkingLayer& w = profile_.layers[i];
  const LayerCoefficients& c = coefficients_[i];
  const double sigma = backfill(z);
  // Uses the segment-based backfill stress, not the profile's sigvp; the result is scaled by moda
  // and never negative.
  return std::max(0.0, (sigma * c.ka - 2.0 * w.cu * c.ta) * w.moda);
}

}  // namespace korvex::soil
