#pragma once
// Generated p-y curves (p-y curve code 2).
#include <ostream>
#include <vector>

#include "korvex/engine/unit_labels.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/soil_streams.h"
#include "korvex/soil/stage_input.h"

namespace korvex::soil {

// Builds the p-y layers below the excavation level, writes their report
// sections, and writes the curve file (count, user curves, then the
// generated curves layer by layer) to `curve_file`. Each layer gets its five
// curve depths and, between them, as many more as linear interpolation
// between curves needs to stay within curve_depth_tolerance() of the
// criterion at the stations (py_curve_depths.h), as far as the storage for
// curves allows. `sigvh` is the effective
// overburden at the excavation level from this problem's earth-pressure
// stage (0 when none ran). When `generated` is given, the generated curves
// are also appended to it as the file holds them. A stop throws
// engine::RunStop(SoilStop).
void generate_py_curves(const StageInput& in, double sigvh, const engine::UnitLabels& labels,
                        SoilStreams out, std::ostream& curve_file,
                        std::vector<GeneratedCurve>* generated = nullptr);

}  // namespace korvex::soil
