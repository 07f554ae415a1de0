#pragma once
// Vertical stress in the soil on each face of the wall, below the excavation
// level, in the stress each layer is taken in: effective in a drained layer
// (sand, silt, rock: the total stress less the hydrostatic pore pressure of
// that face's own water table), total in an undrained clay (types 1 to 3,
// whose water is not taken apart). The excavation face's ground is the
// excavation level, with the water standing above it as a load; the
// backfill face's is the top of the wall, with the uniform surface pressure.
// Unit weights are the layers' top values. Engine units; no I/O.
#include <vector>

#include "korvex/soil/earth_pressure_coefficients.h"
#include "korvex/soil/soil_profile.h"
#include "korvex/soil/stage_input.h"

namespace korvex::soil {

class WallFaceStress {
 public:
  explicit WallFaceStress(const StageInput& in);

  // At x below the excavation level, in front of the wall.
  double excavation(double x) const;
  // At z below the top of the wall, behind it.
  double backfill(double z) const;
  // The active pressure behind the wall at z, by the rule of the generated
  // earth pressure (Ka sigma - 2 c Ta, times the active-pressure factor, the
  // layer's optional coefficient where given, the sloping-backfill Ka),
  // never negative. 0 in a problem whose earth pressure is not generated:
  // the user's pressure then stands for the whole active side.
  double backfill_active(double z) const;

 private:
  struct Segment {
    double top = 0.0, bottom = 0.0;  // below the top of the wall
    double gamma = 0.0;              // total unit weight
    bool drained = true;
  };
  double stress(double surface, double surface_stress, double water, double z) const;
  const Segment& segment_at(double z) const;

  std::vector<Segment> segments_;
  double free_height_ = 0.0;
  double surcharge_ = 0.0;
  double water_excavation_ = 0.0;
  double water_backfill_ = 0.0;
  double gamw_ = 0.0;
  bool active_ = false;  // earth pressure generated
  SoilProfile profile_;  // the working layers of the generated earth pressure
  std::vector<LayerCoefficients> coefficients_;
};

}  // namespace korvex::soil
