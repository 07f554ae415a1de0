/*
 * Generates the p-y curves of a stage in two passes. The first pass runs on streams that discard
 * all output, and it lets plan_curve_depths choose each layer's curve depths within the storage
 * left after the user curves. If that pass stops, or its plan does not fit, each layer falls back
 * to the profile's five depths. With the depths fixed, the total count heads the curve file, and
 * then the real pass writes the report and the curves layer by layer. Any RunStop is echoed to the
 * report and rethrown.
 */
#include "korvex/soil/py_generation.h"

#include <string>
#include <vector>

#include "korvex/engine/capacities.h"
#include "korvex/engine/fixed_format.h"
#include "korvex/engine/run_stop.h"
#include "korvex/soil/py_continuous_wall.h"
#include "korvex/soil/py_curve_depths.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/py_multipliers.h"
#include "korvex/soil/py_profile.h"
#include "korvex/soil/py_properties.h"
#include "korvex/soil/py_report.h"
#include "korvex/soil/wall_face_stress.h"
#include "py_curve_plan.h"
#include "py_layer_curves.h"

namespace korvex::soil {
namespace {

// Every check here ends the run through this, so generate_py_curves can copy the message to the
// report before passing it on.
[[noreturn]] void stop(const std::string& message) {
  throw engine::RunStop(engine::StopKind::SoilStop, message);
}

void generate(const StageInput& in, double sigvh, const engine::UnitLabels& labels, SoilStreams out,
              std::ostream& curve_file, std::vector<GeneratedCurve>* generated_curves) {
  out.console << " READ SOIL DATA....\n";
  // Written as a negated comparison so that a NaN width also stops; the width is later the divisor
  // of the width ratio.
  if (!(in.py_width > 0.0)) stop("STOP -- THE P-Y WIDTH WP MUST BE GREATER THAN 0");

  const PyProfile profile = build_py_profile(in);
  if (profile.layers.empty())
    stop("STOP -- NO SOIL LAYER REACHES BELOW THE EXCAVATION LEVEL ABOVE THE WALL TIP");
  if (static_cast<int>(profile.layers.size()) > engine::kMaxPyLayers)
    stop("STOP -- MORE THAN " + std::to_string(engine::kMaxPyLayers) +
         " P-Y LAYERS BELOW THE EXCAVATION LEVEL");

  write_py_profile_report(out.report, profile, in, labels);

  const PyMultipliers multipliers(in);
  // Ratio of the active width to the p-y width. It is printed through write_curve_rule and gives
  // the continuous-wall share used by every face.
  const double ratio = in.active_width / in.py_width;
  const double share = continuous_wall_share(ratio);
  const WallFaceStress stresses(in);
  const std::size_t n = profile.layers.size();
  std::vector<std::vector<double>> five;
  for (const auto& d : profile.curve_depths) five.emplace_back(d.begin(), d.end());

  // The curve depths are chosen first, on a run that writes nothing.
  const int users = static_cast<int>(in.user_curves.size());
  // Storage left for generated curves once the user curves, which are written first to the curve
  // file, are counted.
  const int capacity = engine::kMaxCurves - users;
  std::vector<std::vector<double>> depths = five;
  std::vector<CurveShortfall> shortfall;
  const double tolerance = curve_depth_tolerance();
  // Planning runs only when every layer can keep at least kCurvesPerLayer curves; otherwise the
  // profile's depths are used unchanged.
  if (kCurvesPerLayer * static_cast<int>(n) <= capacity) {
    // A stream without a buffer is in a failed state, so every insertion into it is dropped.
    std::ostream discard(nullptr);
    const SoilStreams quiet{discard, discard, discard};
    // The properties are built on the quiet streams too, so whatever they write while planning is
    // dropped.
    const PyProperties quiet_props(profile, quiet);
    const PyRun dry{in,
                    profile,
                    quiet_props,
                    multipliers,
                    sigvh,
                    labels,
                    quiet,
                    discard,
                    share,
                    stresses,
                    std::vector<double>(n, 0.0),
                    std::vector<double>(n, 0.0),
                    five,
                    nullptr,
                    {}};
    try {
      const CurvePlan plan = plan_curve_depths(dry, tolerance, capacity);
      // A plan that still exceeds the storage is ignored and the five depths stay. Otherwise each
      // layer takes its planned depths, and each layer that missed the tolerance is listed,
      // numbered from 1, with its remaining departures.
      if (plan.curves <= capacity) {
        for (std::size_t j = 0; j < n; ++j) {
          const LayerCurvePlan& l = plan.layers[j];
          depths[j] = l.depths;
          if (l.limited)
            shortfall.push_back(
                {static_cast<int>(j) + 1, l.remaining.resistance, l.remaining.modulus});
        }
      }
    } catch (const engine::RunStop&) {
      // The data stops the run; the five curves of each layer meet the stop
      // where they always did.
      depths = five;
      shortfall.clear();
    }
  }
  int generated = 0;
  for (const auto& d : depths) generated += static_cast<int>(d.size());

  // The count heads the curve file, which is why the depths had to be settled before any curve is
  // written.
  write_curve_count(curve_file, users + generated);
  write_user_curves(curve_file, in.user_curves);
  write_reduction_factors(out.report, in.py_mod);
  write_curve_rule(out.report, ratio);
  if (!shortfall.empty())
    write_curve_storage_warning(out, engine::kMaxCurves, tolerance, shortfall);
  write_py_curves_heading(out.report);

  const PyProperties props(profile, out);
  PyRun run{in,
            profile,
            props,
            multipliers,
            sigvh,
            labels,
            out,
            curve_file,
            share,
            stresses,
            std::vector<double>(n, 0.0),
            std::vector<double>(n, 0.0),
            depths,
            generated_curves,
            {}};
  // Layers go top-down, because each layer's equivalent depth sums the resistance accumulated by
  // the layers above it in this same run.
  for (int j = 0; j < static_cast<int>(n); ++j) generate_layer_curves(run, j);
}

}  // namespace

void generate_py_curves(const StageInput& in, double sigvh, const engine::UnitLabels& labels,
                        SoilStreams out, std::ostream& curve_file,
                        std::vector<GeneratedCurve>* generated) {
  try {
    generate(in, sigvh, labels, out, curve_file, generated);
  } catch (const engine::RunStop& s) {
    // The report keeps the reason the run ended.
    out.report << "\n\n" << engine::fmt::X(5) << s.what() << '\n';
    // Rethrown so the caller still sees the stop after the report has recorded it.
    throw;
  }
}

}  // namespace korvex::soil
