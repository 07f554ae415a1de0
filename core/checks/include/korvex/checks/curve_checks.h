#pragma once
// The checks of the user curves before a run (see input_checks.h): every
// external p-y curve set (when the project applies them) and every moment-EI
// curve (when it applies them), by the rules of
// korvex/tables/curve_point_checks.h. A curve the engine would refuse
// (points out of order, an EI that is not positive) is a refusal naming the
// set and the point; a curve that is only doubtful (a p-y curve that
// pushes, or does not reach y = 0 from both sides) is a doubt.
#include <vector>

#include "korvex/checks/input_checks.h"
#include "korvex/project/program_data.h"

namespace korvex::project {

// The first refusal of each curve, and every doubt, in the order of the
// tables.
std::vector<RunCheck> CurveChecks(const TProgramData& project, int stage = 0);

// The question the program asks about doubtful curves (the doubts' texts).
std::string DoubtQuestion(const std::vector<std::string>& doubts);

}  // namespace korvex::project
