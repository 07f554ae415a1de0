/*
 * Chooses the names and scales of the graph axis units and turns the choice into a label and a
 * stored key. The engine choice uses fixed names at scale 1 for unit systems 1 and 2; any other
 * case takes the project's engineer units.
 */
#include "korvex/plots/graph_units.h"

namespace korvex::graphs {

AxisUnits AxisUnitsOf(int unit_system, GraphUnits choice) {
  if (choice == GraphUnits::kEngine && unit_system == 1)
    return {{"in", 1.0}, {"in", 1.0}, {"lb", 1.0}, {"lb-in", 1.0}, {"lb/in", 1.0}};
  if (choice == GraphUnits::kEngine && unit_system == 2)
    return {{"m", 1.0}, {"m", 1.0}, {"kN", 1.0}, {"kN-m", 1.0}, {"kN/m", 1.0}};
  const project::EngineerUnits u = project::engineer_units(unit_system);
  return {u.length, u.deflection, u.force, u.moment, u.line_load};
}

// Deflection is listed only when its name differs from the length unit: the engine choice under
// system 1 gives "Engine's, as in the Report (in, lb, lb-in)".
std::string GraphUnitsName(GraphUnits choice, int unit_system) {
  const AxisUnits u = AxisUnitsOf(unit_system, choice);
  std::string list = std::string(" (") + u.length.name;
  if (std::string(u.deflection.name) != u.length.name)
    list += std::string(", ") + u.deflection.name;
  list += std::string(", ") + u.force.name + ", " + u.moment.name + ")";
  return choice == GraphUnits::kEngine ? "Engine's, as in the Report" + list
                                       : "Run Summary's" + list;
}

std::string GraphUnitsKey(GraphUnits choice) {
  return choice == GraphUnits::kEngine ? "engine" : "summary";
}

// Any key other than "engine" selects the summary units.
GraphUnits GraphUnitsFromKey(const std::string& key) {
  return key == "engine" ? GraphUnits::kEngine : GraphUnits::kSummary;
}

}  // namespace korvex::graphs
