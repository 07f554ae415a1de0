#pragma once
// TRunDriver: the "Run Analysis" command. Saves the project, checks it,
// writes names.dat into the run folder, loads the engine library from the
// program's folder, calls its entry point with 15 on the calling thread,
// takes the run's analysis from the library as data, reports the outcome,
// hands the plot-data file to the graphs, unloads the library and deletes
// names.dat.
//
// Only a run that produced results says "Computations are completed",
// followed by its summary. A run that stopped (an input error, a stop of the
// soil stage, a failure inside the engine) says so in a warning with the
// engine's error, its record and line, and offers to open the report there.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "korvex/project/dynlib.h"
#include "korvex/project/names_file_writer.h"
#include "korvex/project/program_data.h"
#include "korvex/project/run_messages.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::project {

struct RunSettings {
  std::filesystem::path program_folder;  // holds the engine library
  // Per-user writable folder: names.dat and the engine's scratch files; the
  // current directory during the call.
  std::filesystem::path run_folder;
  UserIdentification user;
};

struct RunHooks {
  // The Save command; it may ask for a name (a project left with the default
  // name is not run).
  std::function<void(TProgramData&)> save;
  // Reads the plot-data file into the graphs after a run; true on success.
  std::function<bool(const std::string& plot_file)> read_plot_data;
  // Updates the result buttons and closes the child windows.
  std::function<void()> after_run;
  // Opens the report with `place`, a text of it, in view.
  std::function<void(const std::string& report_file, const std::string& place)> open_report;
};

enum class RunOutcome {
  kNotSaved,         // still the default name: nothing shown
  kCheckFailed,      // a check warning was shown
  kAlreadyLoaded,    // "Attempt to reinitialize DLL"
  kEngineNotLoaded,  // "Attempt to initialize DLL failed"; names.dat stays
  kNotComputed,      // the engine returned 1
  kStopped,          // the engine ran and stopped without all results (warning shown)
  kCompleted,
};

class TRunDriver {
 public:
  // names.dat that cannot be written raises ProjectFileError before any
  // engine call.
  RunOutcome Run(TProgramData& project, UserDialogs& dialogs, const RunSettings& settings,
                 const RunHooks& hooks);
  // Whether the last completed run's plot data was read.
  bool ResultsAvailable() const noexcept { return results_available_; }
  // How the last engine call ended (kUnknown before one, and for a call
  // that returned 1).
  const RunReport& LastRun() const noexcept { return last_run_; }

 private:
  std::unique_ptr<TDynamicLibrary> library_;  // only during a run
  bool results_available_ = false;
  RunReport last_run_;
};

}  // namespace korvex::project
