#include "run_summary.h"

namespace korvex::run {

TiebackResult tieback_in_tension(int number, int station, double depth,
                                 double horizontal_per_station, double along_per_station,
                                 double per_tieback) {
  // The engine's forces pull the wall towards the backfill, the negative
  // direction of its deflections.
  return {number, station, depth, -horizontal_per_station, -along_per_station, -per_tieback};
}

UnitNames unit_names(int unit_system) {
  if (unit_system == 1) return {"in", "lb", "lb-in"};
  if (unit_system == 2) return {"m", "kN", "kN-m"};
  return {"L", "F", "F-L"};
}

}  // namespace korvex::run
