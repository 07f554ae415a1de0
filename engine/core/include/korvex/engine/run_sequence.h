#pragma once
// One engine call: names.dat, the problem loop, and the end of the run.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "korvex/engine/analysis.h"

namespace korvex::engine {

inline constexpr int kInterfaceCode = 15;

struct RunEnvironment {
  // Folder of names.dat and the scratch files; relative paths in names.dat
  // are taken from here too.
  std::filesystem::path work_dir = ".";
  std::ostream* console = nullptr;  // standard output when null
  // Local date and time printed in each problem's report; the system clock
  // when empty.
  std::function<std::tm()> now;
  // Test seam handed to the analysis (AnalysisOptions::before_solve).
  std::function<void(int problem)> before_solve;
  // When set, receives the run's analysis as data (without its texts, which
  // went into the files) whenever a report was written.
  std::optional<Analysis>* keep = nullptr;
};

// Runs the analysis named in names.dat through the in-memory analysis and
// writes its texts into the files (and the scratch files "bmwall.001",
// "debug.dat" and "soildata" into the work folder). Returns 1 when
// `interface_code` is not 15 (nothing is read or written), 0 otherwise,
// whatever happened in the run: a failure inside the engine ends the report
// with its message and "END OF ANALYSIS".
int run_engine(int interface_code, const RunEnvironment& env);

}  // namespace korvex::engine
