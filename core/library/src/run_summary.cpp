/*
 * Builds a RunSummary from an engine Analysis: each problem's heading, passes, closure, unit
 * system and warnings are copied, its counters become condition lines, the largest-magnitude
 * deflection, moment and shear are kept with their depths, and tieback forces are negated to
 * tension positive. unit_names and engineer_units map a unit-system number to labels and
 * conversion factors; any number other than 1 or 2 gets generic letters with factor 1.
 */
#include "korvex/library/run_summary.h"

#include <cmath>

namespace korvex::project {
namespace {

void keep_extreme(std::optional<Extreme>& e, double value, double depth) {
  // Strictly greater, so on equal magnitudes the earlier station stays: values -5 then 5 keep -5
  // and its depth.
  if (!e || std::fabs(value) > std::fabs(e->value)) e = Extreme{value, depth};
}

}  // namespace

RunSummary summary_of(const engine::Analysis& a) {
  RunSummary out;
  out.ended = a.ended;
  if (a.error) out.input_error = a.error->message;
  for (const engine::ProblemResult& p : a.problems) {
    ProblemSummary s;
    s.heading = p.heading;
    // Every problem present in the analysis is marked solved.
    s.solved = true;
    s.passes = p.passes;
    s.closed = p.closed();
    s.unit_system = p.unit_system;
    if (p.off_curve) s.conditions.emplace_back("deflection off the p-y curves");
    if (p.stations_over_limit > 0)
      s.conditions.push_back("maximum allowable deflection exceeded at " +
                             std::to_string(p.stations_over_limit) + " stations");
    if (p.stations_not_closed > 0)
      s.conditions.push_back("solution not closed within the tolerance at " +
                             std::to_string(p.stations_not_closed) + " stations");
    // Bounded by depth, so deflection, moment and shear need at least as many entries as depth.
    for (std::size_t j = 0; j < p.depth.size(); ++j) {
      keep_extreme(s.deflection, p.deflection[j], p.depth[j]);
      keep_extreme(s.moment, p.moment[j], p.depth[j]);
      keep_extreme(s.shear, p.shear[j], p.depth[j]);
    }
    // The engine's forces pull the wall towards the backfill, the negative
    // direction of its deflections: the summary gives them as tension, positive.
    for (const auto& t : p.tiebacks)
      s.tiebacks.push_back({t.number, t.station, t.depth, -t.horizontal_per_station,
                            -t.along_per_station, -t.per_tieback});
    s.warnings = p.warnings;
    out.problems.push_back(std::move(s));
  }
  return out;
}

UnitNames unit_names(int unit_system) {
  if (unit_system == 1) return {"in", "lb", "lb-in"};
  if (unit_system == 2) return {"m", "kN", "kN-m"};
  return {"L", "F", "F-L"};
}

EngineerUnits engineer_units(int unit_system) {
  // Factors from inches and pounds: 24 in depth gives 2 ft, 120000 lb-in gives 10 kip-ft, lb/in
  // times 12e-3 gives kip/ft, lb/in^2 times 144 gives psf, lb/in^3 times 1728 gives pcf.
  if (unit_system == 1)  // engine: in, lb, lb-in
    return {{"ft", 1.0 / 12.0},           {"in", 1.0},        {"kips", 1.0e-3},
            {"kip-ft", 1.0 / 12000.0},    {"ft", 1.0 / 12.0}, {"kip/ft", 12.0e-3},
            {"kip-ft^2", 1.0 / 144000.0}, {"psf", 144.0},     {"pcf", 1728.0}};
  // Metres to millimetres is the only factor other than 1.
  if (unit_system == 2)  // engine: m, kN, kN-m
    return {{"m", 1.0},    {"mm", 1000.0},  {"kN", 1.0},  {"kN-m", 1.0},  {"m", 1.0},
            {"kN/m", 1.0}, {"kN-m^2", 1.0}, {"kPa", 1.0}, {"kN/m^3", 1.0}};
  return {{"L", 1.0},   {"L", 1.0},     {"F", 1.0},     {"F-L", 1.0},  {"L", 1.0},
          {"F/L", 1.0}, {"F-L^2", 1.0}, {"F/L^2", 1.0}, {"F/L^3", 1.0}};
}

}  // namespace korvex::project
