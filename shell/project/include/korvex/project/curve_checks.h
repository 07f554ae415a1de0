#pragma once
// The checks of the user curves before a run: every external p-y curve set
// (when the project applies them) and every moment-EI curve (when it applies
// them), by the rules of korvex/tables/curve_point_checks.h. A curve the
// engine would refuse (points out of order, an EI that is not positive) is
// shown in a warning naming the set and the point, and the run is abandoned;
// curves that are only doubtful (a p-y curve that pushes, or does not reach
// y = 0 from both sides) are listed in one question whether to run anyway.
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::project {

// True when the run may go on.
bool CheckCurves(const TProgramData& project, UserDialogs& dialogs);

}  // namespace korvex::project
