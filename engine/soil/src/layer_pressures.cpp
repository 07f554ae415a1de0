/*
 * Works out, for each layer above the excavation index, the active force components and their
 * depths, then the water forces in drained layers below the water table, and sums everything into
 * pt. Cohesive layers whose net top pressure would be tensile are replaced by a compressive wedge
 * alone.
 */
#include "korvex/soil/layer_pressures.h"

#include <algorithm>

#include "korvex/soil/surcharge_pressure.h"

namespace korvex::soil {

LayerResultants layer_resultants(const SoilProfile& profile,
                                 const std::vector<LayerCoefficients>& coefficients,
                                 const std::vector<Surcharge>& surcharges, double free_height,
                                 double wtb, double gamw) {
  LayerResultants out;
  out.layers.resize(profile.layers.size());
  const std::size_t lp = profile.excavation;

  for (std::size_t i = 0; i < lp; ++i) {
    const WorkingLayer& w = profile.layers[i];
    const LayerCoefficients& c = coefficients[i];
    LayerResultant& r = out.layers[i];
    // PA1 is the top vertical stress times Ka, over the thickness, scaled by moda, plus each
    // surcharge's force on this layer.
    r.pa1 = w.sigvp * c.ka * w.thk * w.moda;
    for (const Surcharge& s : surcharges)
      r.pa1 += surcharge_layer_force(s, w.ztop, w.thk, free_height);
    const double gam = layer_unit_weight(w, gamw);
    r.pa2 = 0.5 * gam * w.thk * w.thk * c.ka * w.moda;
    r.pa3 = 0.0 - 2.0 * w.cu * c.ta * w.thk * w.moda;  // +0 without cohesion
    r.z1 = w.ztop + 0.5 * w.thk;
    r.z2 = w.ztop + 2.0 * w.thk / 3.0;

    // When cohesion outweighs the PA1 part, PA1 to PA3 are zeroed and only the compressive wedge
    // of depth zc is kept, as PA4 acting zc/3 above the next layer's top. For example, a = 10, b =
    // 30 and thk = 4 give zc = min(4, 30·4/40) = 3. This branch reads layer i + 1, which must
    // exist.
    if (r.pa1 + r.pa3 < 0.0) {
      r.pa1 = r.pa2 = r.pa3 = 0.0;
      const double cohesion = 2.0 * w.cu * c.ta;
      const double a = cohesion - w.sigvp * c.ka;  // tension at the top
      // Pressure at the bottom, in the layer's own stress.
      const double b = layer_bottom_stress(w, gamw) * c.ka - cohesion;
      // Only a positive bottom pressure leaves a compressive part.
      r.zc = b > 0.0 && a + b > 0.0 ? std::min(w.thk, b * w.thk / (b + a)) : 0.0;
      r.pa4 = b > 0.0 ? w.moda * r.zc * b / 2.0 : 0.0;
      r.z3 = profile.layers[i + 1].ztop - r.zc / 3.0;
    }
  }

  // Water forces apply only when the water-table layer index is below lp. pw1 uses the head above
  // the layer top (zero when the top is above wtb) and pw2 the triangle over the thickness. Both
  // are stored negative.
  if (profile.water + 1 <= lp) {
    out.water_section = true;
    for (std::size_t i = profile.water; i < lp; ++i) {
      const WorkingLayer& w = profile.layers[i];
      LayerResultant& r = out.layers[i];
      if (!w.drained || !w.below_wt) continue;
      r.pw1 = -std::max(0.0, w.ztop - wtb) * gamw * w.thk;
      r.pw2 = -0.5 * gamw * w.thk * w.thk;
      r.water_row = true;
    }
  }

  for (std::size_t i = 0; i < lp; ++i) {
    const LayerResultant& r = out.layers[i];
    // The water terms are stored negative, so subtracting them adds the water forces to pt.
    out.pt += r.pa1 + r.pa2 + r.pa3 + r.pa4 - r.pw1 - r.pw2;
  }
  return out;
}

}  // namespace korvex::soil
