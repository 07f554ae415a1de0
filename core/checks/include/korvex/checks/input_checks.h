#pragma once
// The checks made before a run, in one place for every door: the desktop
// program's Run Analysis, korvex-run and the Python module. Each check gives
// its finding as data; each door shows it its own way (the program a warning
// or a question, the runner its summary and exit status 2, Python an
// InputError or the list of check()).
//
// A finding is a refusal (the engine would analyse something other than
// what was meant, or nothing: the run does not go ahead) or a doubt (the
// input may not be what was meant: the program asks whether to run anyway,
// the runner and Python run and pass it on as a warning).
//
// The checks of one problem, in this order:
//   - the wall-stiffness rows: node numbers within the wall, and every node
//     0..NodeCount given a stiffness by a row (or by a moment-EI curve,
//     where they apply): the engine takes EI 0 for a node no row covers;
//   - the backfill slope against the friction angle at the top of every
//     sand and silt layer (short-term, and long-term when analysed);
//   - the user p-y and moment-EI curves (curve_checks.h);
//   - what an empty or plainly incomplete problem lacks: no wall stiffness
//     (no EI above 0 and no moment-EI curves), generated p-y curves without
//     soil below the excavation (the short-term and, when on, the long-term
//     layers), nothing that supports the wall (no p-y curves, springs,
//     tiebacks nor restraints).
#include <string>
#include <string_view>
#include <vector>

#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::project {

struct RunCheck {
  enum class Kind { kRefusal, kDoubt };
  Kind kind = Kind::kRefusal;
  int stage = 0;     // the construction stage it concerns; 0 for an unstaged project
  std::string text;  // the message, "Stage k: " first for a stage
  bool operator==(const RunCheck&) const = default;
};

// The checks of the problem the tables hold (the stage shown, with its
// long-term case), in the order above; `stage` is given to each finding.
std::vector<RunCheck> InputChecks(const TProgramData& project, int stage = 0);
std::vector<RunCheck> CompletenessChecks(const TProgramData& project, int stage = 0);

// Every check of every problem of a data file's text (the 2015 layout),
// stage by stage for a staged file: what the engine will analyse. The text
// is read into `scratch`, a project over tables of its own (a blank set of
// the program's). A text the project reader cannot read gives no finding:
// the engine then reports why it cannot be analysed.
std::vector<RunCheck> RunChecks(TProgramData& scratch, std::string_view data_text);

// The first refusal, if any.
const RunCheck* FirstRefusal(const std::vector<RunCheck>& checks);

// The program's way with the findings: the first refusal in a warning box
// (false); otherwise the doubts, if any, in one question whether to run
// anyway. True when the run may go ahead.
bool ConfirmRun(const std::vector<RunCheck>& checks, UserDialogs& dialogs);

}  // namespace korvex::project
