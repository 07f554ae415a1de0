#pragma once
// The units the result graphs are drawn in. By default the run summary's
// (English: ft for depths, in for deflections, kips, kip-ft, kip/ft; SI: m,
// mm, kN, kN-m, kN/m), the units of every other result of the program: the
// runner's summary and JSON, the calculation package's tables, the
// spreadsheet and Python. The graph windows also offer the engine's units,
// those of the report (in, lb, lb-in, lb/in; m, kN, kN-m, kN/m).
#include <string>

#include "korvex/library/run_summary.h"

namespace korvex::graphs {

enum class GraphUnits {
  kSummary = 0,  // the run summary's units
  kEngine = 1,   // the engine's units, as the report prints them
};

// The unit of each kind of axis, with the factor from the engine's units.
struct AxisUnits {
  project::EngineerUnit length;      // depths
  project::EngineerUnit deflection;  // deflections and p-y deflections y
  project::EngineerUnit force;       // shear, net reaction per station
  project::EngineerUnit moment;      // bending moment
  project::EngineerUnit line_load;   // earth pressure and p-y resistance per length of wall
};

// The axis units of a unit system (1 English, 2 SI, 3 symbolic: no
// conversion) for a choice.
AxisUnits AxisUnitsOf(int unit_system, GraphUnits choice);

// How the Plot menu names a choice for a unit system: "Run Summary's
// (ft, in, kips, kip-ft)", "Engine's, as in the Report (in, lb, lb-in)".
std::string GraphUnitsName(GraphUnits choice, int unit_system);

// The choice as stored in the settings ("summary", "engine") and back; an
// unknown text gives the summary's units.
std::string GraphUnitsKey(GraphUnits choice);
GraphUnits GraphUnitsFromKey(const std::string& key);

}  // namespace korvex::graphs
