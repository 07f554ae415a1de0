#pragma once
// What the runner prints about a finished run: the summary built from the
// analysis's data, shared with the desktop program.
#include "korvex/library/run_summary.h"

namespace korvex::run {

using project::engineer_units;
using project::EngineerUnit;
using project::EngineerUnits;
using project::Extreme;
using project::kTiebackForceSign;
using project::ProblemSummary;
using project::RunSummary;
using project::summary_of;
using project::TiebackResult;
using project::unit_names;
using project::UnitNames;

}  // namespace korvex::run
