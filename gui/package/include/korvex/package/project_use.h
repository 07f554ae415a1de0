#pragma once
// What a project analyses with, read from its stages: the calculation
// package's conventions, the inputs it shows and the limitations it quotes
// follow from it.
#include <vector>

namespace korvex::project {
class TProgramData;
}

namespace korvex::package {

// What the project analyses with, for the conventions and the limitations.
struct ProjectUse {
  int unit_system = 1;
  int stage_count = 1;
  bool generated_pressure = false;  // earth-pressure code 2 or 3
  bool generated_curves = false;    // p-y curves from the soil layers
  bool tiebacks = false;
  bool surcharges = false;  // point, line and strip loads
  bool moment_ei = false;
  double active_width = 0;  // Wa, engine units
  double py_width = 0;      // Wp, engine units
  double wall_length = 0;   // engine units
  double free_height = 0;   // engine units
  // Water tables within the wall's length on either side.
  bool water_on_the_wall = false;
  // Clay layers (types 1 to 3) and cohesive layers (clay or c-phi silt)
  // above the excavation level, where the earth pressure is generated.
  bool clay_above_excavation = false;
  bool cohesive_above_excavation = false;
};
// The use of a project's stages (one project for an unstaged file).
ProjectUse UseOf(const std::vector<const project::TProgramData*>& stages);

}  // namespace korvex::package
