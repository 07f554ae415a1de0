#include "run_summary.h"

namespace korvex::run {

UnitNames unit_names(int unit_system) {
  if (unit_system == 1) return {"in", "lb", "lb-in"};
  if (unit_system == 2) return {"m", "kN", "kN-m"};
  return {"L", "F", "F-L"};
}

}  // namespace korvex::run
