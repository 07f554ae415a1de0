#pragma once
// The checks made before a run: wall-stiffness node numbers against the
// number of nodes, and the backfill slope against the friction angle at the
// top of sand and silt layers. The first failure is shown in a warning box.
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::project {

// True when the run may go on; false after a warning was shown.
bool CheckInput(const TProgramData& project, UserDialogs& dialogs);

// The checks of a project that is empty or plainly incomplete, made after
// CheckInput: no wall stiffness (no EI above 0 and no moment-EI curves),
// generated p-y curves without soil below the excavation (the short-term
// and, when on, the long-term layers), and nothing that supports the wall
// (no p-y curves, springs, tiebacks nor restraints). A staged project is
// checked stage by stage (the stage shown, then the others from their stage
// files). The first one missing is shown in a warning box, with its stage;
// true when none is.
bool CheckProjectIsComplete(const TProgramData& project, UserDialogs& dialogs);

}  // namespace korvex::project
