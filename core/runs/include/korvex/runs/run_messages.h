#pragma once
// What the Run Analysis command tells the engineer after the engine's call,
// from the analysis the engine hands back as data (never from the report's
// text): the summary of a completed run, or the warning of a run that
// stopped with the engine's error, its record and its line.
#include <string>

#include "korvex/engine/analysis.h"
#include "korvex/library/run_summary.h"

namespace korvex::project {

// How the engine's call ended.
struct RunReport {
  enum class Status {
    kCompleted,   // every problem solved
    kInputError,  // input the engine cannot use
    kSoilStop,    // the soil stage stopped the run
    kFailed,      // a failure inside the engine
    kUnknown,     // the library handed back no analysis
  };
  Status status = Status::kUnknown;
  std::string message;  // the engine's error or failure text
  std::string record;   // the data-file record of the error (may be empty)
  int line = 0;         // its data-file line (0: none)
  RunSummary summary;   // the problems solved
};

// The report of an analysis (kUnknown for none).
RunReport RunReportOf(const engine::Analysis* analysis);

// The completed-run message: the completion text, then per problem whether
// it closed, the conditions of the solution, the largest deflection, moment
// and shear with their depths, and the tieback forces, in display units.
std::string CompletedRunText(const RunSummary& summary);

// The warning of a run that did not complete, naming the data file, ending
// with the offer to open the report at the error.
std::string StoppedRunText(const RunReport& run, const std::string& data_file);

// The text of the report that shows where the run stopped (empty: none).
std::string ReportPlace(const RunReport& run);

}  // namespace korvex::project
