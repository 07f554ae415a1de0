/*
 * Runs the earth-pressure stage from input to pressure file. It checks the input counts, builds
 * the working layer table and writes the wall, surcharge and soil sections, then stops on a table
 * it cannot use. Next it fills the overburden, computes coefficients and layer resultants, and
 * writes each table in turn. It sizes the pressure file against the point capacity and distributes
 * the active pressure, replacing it with a trapezoidal envelope for code 3. compute_overburden
 * must come before the distribution, which reads each layer's sigvp and below_wt.
 */
#include "korvex/soil/earth_pressure.h"

#include <algorithm>
#include <string>
#include <utility>

#include "korvex/engine/capacities.h"
#include "korvex/engine/run_stop.h"
#include "korvex/soil/earth_pressure_coefficients.h"
#include "korvex/soil/earth_pressure_distribution.h"
#include "korvex/soil/earth_pressure_report.h"
#include "korvex/soil/layer_pressures.h"
#include "korvex/soil/pressure_file.h"
#include "korvex/soil/soil_profile.h"
#include "korvex/soil/surcharge_pressure.h"

namespace korvex::soil {
namespace {

constexpr double kMinNetActiveForce = 1.0e-5;

// Ends the run: the reason goes into the report; the engine shows it on the
// console and closes the files.
[[noreturn]] void stop(std::ostream& report, const std::string& message) {
  // The reason is written and flushed before the throw, so the report keeps it even though the
  // stack unwinds.
  write_stage_message(report, message);
  report.flush();
  throw engine::RunStop(engine::StopKind::SoilStop, message);
}

bool has_surcharge_loads(const StageInput& in) {
  for (const Surcharge& s : resultant_surcharges(in))
    if (s.magnitude != 0.0) return true;
  return false;
}

// Input the table cannot be built from ends the run once the soil table
// shows what was read.
void check_profile(const SoilProfile& profile, std::ostream& report) {
  // The thickness check comes first because the layer walk stops at that layer, so the later
  // checks would only see a shortened table.
  if (profile.bad_thickness_layer > 0)
    stop(report, "STOP -- SOIL LAYER " + std::to_string(profile.bad_thickness_layer) +
                     " HAS A ZERO OR NEGATIVE THICKNESS");
  if (profile.overflow)
    stop(report, "STOP 2 -- MORE THAN " + std::to_string(kMaxProfileLayers) +
                     " SOIL LAYERS AFTER THE SPLITS AT EXCAVATION AND WATER TABLE");
  // Without this check, the index at the excavation layer and the loop over the layers above it
  // would run past the table.
  if (profile.excavation == SoilProfile::npos)
    stop(report, "STOP 1 -- NO SOIL LAYER TOP AT THE EXCAVATION LEVEL");
  for (std::size_t i = 0; i < profile.layers.size(); ++i) {
    const double phi = profile.layers[i].phi;
    // Written in negated form so a NaN angle stops the run too; the accepted range is 0 up to but
    // not including 90.
    if (!(phi >= 0.0 && phi < 90.0))
      stop(report, "STOP -- FRICTION ANGLE OF SOIL LAYER " + std::to_string(i + 1) +
                       " IS NOT BETWEEN 0 AND 90 DEGREES");
  }
}

}  // namespace

EarthPressureResult generate_earth_pressure(const StageInput& in, const engine::UnitLabels& labels,
                                            SoilStreams out, std::ostream& pressure_file) {
  std::ostream& report = out.report;
  if (in.layers.size() > static_cast<std::size_t>(engine::kMaxSoilLayers))
    stop(report, "STOP -- MORE THAN " + std::to_string(engine::kMaxSoilLayers) + " SOIL LAYERS");
  if (in.surcharges.size() > static_cast<std::size_t>(engine::kMaxSurcharges))
    stop(report, "STOP -- MORE THAN " + std::to_string(engine::kMaxSurcharges) + " SURCHARGES");

  const double gamw = water_unit_weight(in.unit_system);
  const SoilUnitLabels units(labels);
  SoilProfile profile = build_soil_profile(in);

  write_wall_information(report, in, gamw, units);
  write_surcharge_information(report, in, units);
  // The warning goes to the report and to the kept warnings; warn drops a text it already holds.
  if (in.free_height < kMinSurchargeHeight && has_surcharge_loads(in)) {
    const char* warning = "WARNING -- FREE HEIGHT BELOW 1.0E-6: SURCHARGE PRESSURES TAKEN AS ZERO";
    write_stage_message(report, warning);
    out.warn(warning);
  }
  write_soil_information(report, profile, in.unit_system);
  check_profile(profile, report);

  compute_overburden(profile, in.surcharge_at_top, in.water_depth_backfill, gamw);
  write_overburden_table(report, profile, units);

  const auto coefficients = earth_pressure_coefficients(profile, in.backfill_slope, in.free_height);
  write_coefficient_table(out, profile, coefficients);

  const LayerResultants resultants =
      layer_resultants(profile, coefficients, resultant_surcharges(in), in.free_height,
                       in.water_depth_backfill, gamw);
  write_layer_resultants(report, profile, resultants, units);
  if (resultants.water_section) write_water_resultants(report, resultants);
  // A total active force below 1.0E-5 only adds a message; the run goes on.
  if (resultants.pt < kMinNetActiveForce) {
    write_net_active_message(out);
  }

  // The file holds the points down to the wall's tip (or the profile's
  // bottom), with one line more for the excavation point the trapezoidal
  // layout repeats; all points above the excavation level are generated.
  const double points =
      std::min(distribution_point_count(profile, in.unit_system),
               pressure_file_point_count(profile, in.unit_system, in.wall_length));
  const double lines = points + (in.earth_pressure_code == 3 ? 1.0 : 0.0);
  double above = 1.0;
  // Counts the surface point plus every point down to the excavation level. These are generated
  // regardless of the cap, so they must fit on their own.
  for (std::size_t i = 0; i < profile.excavation; ++i)
    above += layer_point_count(profile.layers[i].thk, in.unit_system);
  if (lines > engine::kMaxPressurePoints || above > engine::kMaxPressurePoints)
    stop(report, "STOP -- MORE THAN " + std::to_string(engine::kMaxPressurePoints) +
                     " EARTH-PRESSURE POINTS DOWN THE WALL");
  const auto max_lines = static_cast<std::size_t>(lines);

  // Water enters the distribution when the resultants have a water section or the switch is 1.
  const bool with_water = resultants.water_section || in.pressure_switch == 1;
  PressureDistribution distribution = distribute_active_pressure(
      profile, coefficients, in, gamw, with_water, static_cast<std::size_t>(points));
  bool trapezoidal = false;
  if (in.earth_pressure_code == 3) {
    trapezoidal = apply_trapezoidal_envelope(
        distribution, in.free_height,
        {in.support_count, in.first_support_depth, in.last_support_depth});
    // The envelope refuses when there is no support, no point above the excavation level, a free
    // height below tolerance, or a zero-width span; the triangular points are then kept.
    if (!trapezoidal) {
      const char* warning =
          "WARNING -- NO SUPPORT OR NO FREE HEIGHT FOR THE TRAPEZOIDAL "
          "DISTRIBUTION: THE TRIANGULAR DISTRIBUTION IS USED";
      write_stage_message(report, warning);
      out.warn(warning);
    }
  }
  EarthPressureResult result;
  // The stress at the top of the excavation layer, effective or total as that layer is taken.
  result.sigvh = profile.layers[profile.excavation].sigvp;
  result.water_unit_weight = gamw;
  result.water_applied = with_water;
  result.coefficients = coefficients;
  result.resultants = resultants;
  result.file_lines = pressure_file_lines(distribution, trapezoidal, max_lines);
  write_pressure_file(pressure_file, result.file_lines);
  // The profile is moved last, after every use of it above.
  result.profile = std::move(profile);
  return result;
}

double surcharge_pressure_at(const StageInput& in, double depth) {
  return surcharge_pressure_on_grid(in.surcharges, depth, in.free_height, in.wall_length);
}

}  // namespace korvex::soil
