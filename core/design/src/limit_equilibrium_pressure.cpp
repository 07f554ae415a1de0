// The net pressures of limit equilibrium from the engine's soil kernels: the
// vertical stress of each face and the active pressure behind as the
// springs and the generated earth pressure have them, the passive pressure
// by the coefficient the springs use (or Rankine).
#include <algorithm>
#include <cmath>

#include "korvex/soil/continuous_wall_limits.h"
#include "korvex/soil/earth_pressure_coefficients.h"
#include "korvex/soil/py_continuous_wall.h"
#include "korvex/soil/soil_profile.h"
#include "korvex/soil/surcharge_pressure.h"
#include "korvex/soil/wall_face_stress.h"
#include "limit_equilibrium_model.h"

namespace korvex::design::le {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// Nodes of the polyline over its depth, besides the breaks.
constexpr int kSteps = 4000;

// The input with the strength factored and the surcharges multiplied.
soil::StageInput Factored(const soil::StageInput& in, const Factors& f) {
  soil::StageInput out = in;
  out.earth_pressure_code = 2;  // the active pressure from the soil, whatever the springs carry
  out.surcharge_at_top *= f.surcharge;
  for (soil::Surcharge& s : out.surcharges) s.magnitude *= f.surcharge;
  for (soil::SoilLayer& layer : out.layers) {
    for (soil::SoilParameters* p : {&layer.top, &layer.bottom}) {
      if (soil::undrained(layer.type)) {
        p->cohesion /= f.undrained;
      } else {
        p->friction_angle = std::atan(std::tan(p->friction_angle * kRadiansPerDegree) / f.tan_phi) /
                            kRadiansPerDegree;
        p->cohesion /= f.cohesion;
      }
    }
  }
  return out;
}

// The input layer at depth z: the one holding z, its top included (or just
// above z with `above`); below the profile its last layer goes on.
const soil::SoilLayer& LayerAt(const soil::StageInput& in, double z, bool above) {
  for (const soil::SoilLayer& l : in.layers)
    if (above ? z <= l.bottom_depth : z < l.bottom_depth) return l;
  return in.layers.back();
}

soil::WallSoil SoilOf(const soil::SoilLayer& l) {
  return {l.type, l.top.friction_angle * kRadiansPerDegree, l.top.cohesion};
}

}  // namespace

Factors factors_of(const LimitEquilibriumSettings& s, double f, double lowered) {
  Factors out;
  switch (s.basis) {
    case FactorBasis::Strength:
      out.tan_phi = out.cohesion = out.undrained = f;
      break;
    case FactorBasis::Passive:
      out.passive = f;
      break;
    case FactorBasis::Ec7Da1C2:
      // The set scaled together: F = 1.25 is the set itself.
      out.tan_phi = f;
      out.cohesion = f * kEc7CohesionFactor / kEc7FrictionFactor;
      out.undrained = f * kEc7UndrainedFactor / kEc7FrictionFactor;
      out.surcharge = kEc7SurchargeFactor;
      out.lowered = lowered;
      break;
  }
  return out;
}

NetPressure::NetPressure(const Problem& p, const LimitEquilibriumSettings& s, const Factors& f,
                         double bottom) {
  const soil::StageInput back_in = Factored(p.stage, f);
  const double h = p.stage.free_height;
  front_ = h + f.lowered;
  soil::StageInput front_in = back_in;
  front_in.free_height = front_;
  const soil::WallFaceStress back(back_in);
  const soil::WallFaceStress front(front_in);
  const double gamw = soil::water_unit_weight(p.unit_system);
  const double wtb = back_in.water_depth_backfill;
  const double wte = back_in.water_depth_excavation;
  const double below = back_in.py_width / back_in.active_width;  // WP / WA
  const bool log_spiral = s.passive == PassiveMethod::AsSprings &&
                          back_in.active_width / back_in.py_width < soil::kContinuousWallRatio;
  auto passive = [&](const soil::WallSoil& w, double sigma) {
    double v = 0;
    if (log_spiral || soil::undrained(w.type)) {
      v = soil::passive_pressure(w, sigma);
    } else {
      const double kp = soil::rankine_passive(w.phi);
      v = kp * sigma + 2.0 * w.c * std::sqrt(kp);
    }
    return v / f.passive;
  };
  // Both nets at depth z, in the layer just above z or just below it.
  auto nets = [&](double z, bool above) {
    const double zz = above ? z * (1 - 1e-12) - 1e-12 : z;
    const soil::WallSoil w = SoilOf(LayerAt(back_in, z, above));
    const bool drained = !soil::undrained(w.type);
    const double width = z < h || (above && z <= h) ? 1.0 : below;
    double surcharge = 0;
    for (const soil::Surcharge& x : back_in.surcharges)
      surcharge += soil::surcharge_lateral_pressure(x, zz, h, soil::SurchargeUse::Distribution);
    const double water_back = drained ? gamw * std::max(0.0, z - wtb) : 0.0;
    const double sigma_back = back.backfill(zz);
    const double behind_active = back.backfill_active(zz) + water_back + surcharge;
    const double behind_passive = passive(w, sigma_back) + water_back + surcharge;
    const bool ground = z > front_ || (!above && z >= front_);
    double water_front = gamw * std::max(0.0, z - wte);
    if (ground && !drained) water_front = 0;
    double front_passive = 0, front_active = 0;
    if (ground) {
      const double sigma = front.excavation(zz - front_);
      front_passive = passive(w, std::max(0.0, sigma));
      front_active = soil::active_pressure(w, std::max(0.0, sigma));
    }
    return std::pair{width * (behind_active - front_passive - water_front),
                     width * (behind_passive - front_active - water_front)};
  };

  // Breaks: layer bottoms, water tables, the excavation level and the
  // ground in front; a node on each side of each.
  std::vector<double> breaks{0.0, h, front_, bottom};
  for (const soil::SoilLayer& l : back_in.layers) breaks.push_back(l.bottom_depth);
  breaks.push_back(wtb);
  breaks.push_back(wte);
  std::erase_if(breaks, [&](double z) { return !(z >= 0 && z <= bottom); });
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  const double step = bottom / kSteps;
  auto node = [&](double z, bool above) {
    const auto [u, l] = nets(z, above);
    z_.push_back(z);
    up_.push_back(u);
    low_.push_back(l);
  };
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double a = breaks[i], b = breaks[i + 1];
    const int n = std::max(1, static_cast<int>(std::ceil((b - a) / step)));
    node(a, false);
    for (int k = 1; k < n; ++k) node(a + (b - a) * k / n, false);
    node(b, true);
  }
  a0_.assign(z_.size(), 0.0);
  a1_.assign(z_.size(), 0.0);
  for (std::size_t k = 1; k < z_.size(); ++k) {
    const double z0 = z_[k - 1], z1 = z_[k], q0 = up_[k - 1], q1 = up_[k];
    a0_[k] = a0_[k - 1] + 0.5 * (z1 - z0) * (q0 + q1);
    a1_[k] = a1_[k - 1] + (z1 - z0) / 6.0 * (q0 * (2 * z0 + z1) + q1 * (z0 + 2 * z1));
  }

  // The coefficients as used, per input layer.
  soil::SoilProfile profile = soil::build_soil_profile(back_in);
  soil::compute_overburden(profile, back_in.surcharge_at_top, wtb, gamw);
  const std::vector<soil::LayerCoefficients> k =
      soil::earth_pressure_coefficients(profile, back_in.backfill_slope, h);
  double top = 0;
  for (const soil::SoilLayer& l : back_in.layers) {
    LayerCoefficient c{top, l.bottom_depth, l.type, 0, 0};
    for (std::size_t i = 0; i < profile.layers.size(); ++i)
      if (profile.layers[i].ztop >= top - soil::kLayerTolerance) {
        c.ka = k[i].ka;
        break;
      }
    const soil::WallSoil w = SoilOf(l);
    c.kp = soil::undrained(l.type) ? 1.0 / f.passive
           : log_spiral            ? soil::passive_coefficient(w) / f.passive
                                   : soil::rankine_passive(w.phi) / f.passive;
    coefficients_.push_back(c);
    top = l.bottom_depth;
  }
  notes_.push_back(log_spiral ? "Passive coefficient: log-spiral with wall friction phi/2, as "
                                "the springs of a continuous wall."
                   : s.passive == PassiveMethod::Rankine
                       ? "Passive coefficient: Rankine, as chosen."
                       : "Passive coefficient: Rankine, as for a row of separate wall elements "
                         "(WA/WP from 1.1).");
}

std::size_t NetPressure::segment(double z) const {
  // The first segment of positive length that reaches z.
  std::size_t k = static_cast<std::size_t>(std::lower_bound(z_.begin(), z_.end(), z) - z_.begin());
  k = std::clamp<std::size_t>(k, 1, z_.size() - 1);
  while (k + 1 < z_.size() && z_[k] == z_[k - 1]) ++k;
  return k;  // from node k - 1 to node k
}

double NetPressure::up(double z) const {
  const std::size_t k = segment(z);
  const double z0 = z_[k - 1], z1 = z_[k];
  return up_[k - 1] + (up_[k] - up_[k - 1]) * (z - z0) / (z1 - z0);
}

double NetPressure::low(double z) const {
  const std::size_t k = segment(z);
  const double z0 = z_[k - 1], z1 = z_[k];
  return low_[k - 1] + (low_[k] - low_[k - 1]) * (z - z0) / (z1 - z0);
}

double NetPressure::force(double z) const {
  const std::size_t k = segment(z);
  const double z0 = z_[k - 1];
  return a0_[k - 1] + 0.5 * (z - z0) * (up_[k - 1] + up(z));
}

double NetPressure::first_moment(double z) const {
  const std::size_t k = segment(z);
  const double z0 = z_[k - 1], q0 = up_[k - 1], q1 = up(z);
  return a1_[k - 1] + (z - z0) / 6.0 * (q0 * (2 * z0 + z) + q1 * (z0 + 2 * z));
}

std::vector<std::pair<double, double>> NetPressure::up_points(double z) const {
  std::vector<std::pair<double, double>> out;
  const std::size_t k = segment(z);
  for (std::size_t i = 0; i < k; ++i) out.emplace_back(z_[i], up_[i]);
  out.emplace_back(z, up(z));
  return out;
}

}  // namespace korvex::design::le
