#pragma once
// The walk over the curves of one p-y layer, both faces each: soil
// properties, equivalent depth, the criterion of the layer's soil type, the
// multipliers and the active-pressure offset, the report and the curve file.
#include <ostream>
#include <string>
#include <vector>

#include "korvex/engine/unit_labels.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/py_face_points.h"
#include "korvex/soil/py_multipliers.h"
#include "korvex/soil/py_profile.h"
#include "korvex/soil/py_properties.h"
#include "korvex/soil/soil_streams.h"
#include "korvex/soil/stage_input.h"
#include "korvex/soil/wall_face_stress.h"

namespace korvex::soil {

struct PyRun {
  const StageInput& in;
  const PyProfile& profile;
  const PyProperties& props;
  const PyMultipliers& multipliers;
  double sigvh;  // effective overburden at the excavation level
  const engine::UnitLabels& labels;
  SoilStreams out;
  std::ostream& curve_file;
  // Share of the continuous wall's springs (continuous_wall_share of WA/WP):
  // 1 a continuous wall, 0 a row of separate elements, between them the
  // transition.
  double continuous_share;
  const WallFaceStress& stresses;   // on both faces, for the continuous wall
  std::vector<double> accumulated;  // resistance built up per layer
  std::vector<double> equivalent;   // stored equivalent depth per layer
  // Curve depths in use per layer, x ascending: the five of the profile and
  // those inserted between them.
  std::vector<std::vector<double>> depths;
  // When set, every finished curve is appended here as the curve file
  // holds it.
  std::vector<GeneratedCurve>* record = nullptr;
  // What made the face being written, recorded with it.
  FaceParameters made;
};

// Generates, prints and writes the curves of layer `layer` (0-based) at
// run.depths[layer].
// A stop throws engine::RunStop(SoilStop) after its console lines.
void generate_layer_curves(PyRun& run, int layer);

}  // namespace korvex::soil
