#pragma once
// Run Analysis in memory: the engine analyses the project's data text held
// in memory, then the report, plot-data and monitor files are written beside
// the data file exactly as the engine's entry point writes them.
//
// No names.dat, no change of the current folder, no change of the process
// locale. The engine library is loaded from the program's folder and stays
// loaded while its analysis is in use.
//
// A run has three steps, so that the middle one can go to another thread:
//   1. Prepare (interface thread): save, checks, load the engine.
//   2. Analyse (any thread): the engine's analysis of the data text.
//   3. Finish  (interface thread): write the three files, tell the engineer
//      how the run went (the messages of run_messages.h), show the results.
// A run abandoned after step 2 writes nothing: the previous files stay.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "korvex/engine/analysis.h"
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/runs/run_messages.h"

namespace korvex::project {

enum class RunOutcome {
  kNotSaved,         // not saved, or still the default name: nothing shown
  kCheckFailed,      // a check warning was shown
  kEngineNotLoaded,  // "Attempt to initialize DLL failed"
  kNotComputed,      // the library is of another interface version
  kStopped,          // the run ended without all results (its message shown)
  kCompleted,
};

// The engine library's program interface (entry_point.h), bound by name.
// Loaded once, usable from any thread; each analysis it returns keeps the
// library loaded for as long as it lives.
class EngineLibrary {
 public:
  enum class Status {
    kLoaded,
    kNotLoaded,      // no library, or not the program interface in it
    kNotConsistent,  // a library of another interface version
  };
  // Loads `library` (a full path). Never throws.
  static std::shared_ptr<EngineLibrary> Load(const std::filesystem::path& library);
  // The engine library beside the program in `program_folder`.
  static std::shared_ptr<EngineLibrary> LoadFrom(const std::filesystem::path& program_folder);

  Status GetStatus() const noexcept { return status_; }
  const std::string& Why() const noexcept { return why_; }  // when not loaded
  std::string EngineVersion() const;

  // The analysis of a data file's text; the report prints `data_file`'s
  // name and those of its result files. `now` stands for the clock in the
  // report's date and time (null: the system clock). Null when the library
  // is not loaded or is out of memory.
  std::shared_ptr<const engine::Analysis> Analyse(const std::string& data_text,
                                                  const std::string& data_file,
                                                  const std::tm* now = nullptr) const;

  ~EngineLibrary();
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;

 private:
  EngineLibrary() = default;
  struct Interface;
  std::unique_ptr<Interface> api_;
  std::weak_ptr<EngineLibrary> self_;
  Status status_ = Status::kNotLoaded;
  std::string why_;
};

// The result files of a data file, as the engine's entry point names them.
struct ResultFiles {
  std::string report, plot, monitor;
};
ResultFiles ResultFilesOf(const std::string& data_file);

// Writes the analysis's report, plot-data and monitor texts into their
// files (from their start). Raises ProjectFileError naming a file that
// cannot be written.
void WriteResultFiles(const engine::Analysis& analysis, const ResultFiles& files);

// What steps 1 and 2 hand on.
struct PreparedRun {
  std::string data_file;  // full path of the saved data file
  std::string data_text;  // its text, as saved
  std::shared_ptr<EngineLibrary> engine;
  std::optional<std::tm> now;  // the report's date and time (tests); clock when empty
};
struct AnalysedRun {
  PreparedRun run;
  std::shared_ptr<const engine::Analysis> analysis;  // null: out of memory
};

struct MemoryRunHooks {
  // The Save command; it may ask for a name. False when the project was not
  // saved (the name was not given, or the file could not be written, its
  // message already shown): the run stops there, so no results stand
  // beside a file that does not hold what was analysed. A project left
  // with the default name is not run either.
  std::function<bool()> save;
  // The text the engine analyses: the data file as Save wrote it. When not
  // set, the saved file is read back.
  std::function<std::string(const TProgramData&)> data_text;
  // Hands the analysis to the graphs, the 3D view and the export; the
  // plot-data file has just been written beside the data file. True when
  // the graphs could be filled.
  std::function<bool(std::shared_ptr<const engine::Analysis>, const std::string& plot_file)>
      show_results;
  // Updates the result buttons after the run.
  std::function<void()> after_run;
  // Opens the report with `place`, a text of it, in view.
  std::function<void(const std::string& report_file, const std::string& place)> open_report;
};

class MemoryRunDriver {
 public:
  // Step 1. kCompleted means prepared (`out` is filled); any other outcome
  // ends the run: kNotSaved (nothing shown), kCheckFailed (the check has
  // shown its warning), kEngineNotLoaded ("Attempt to initialize DLL
  // failed"), kNotComputed (the library is of another version).
  RunOutcome Prepare(const TProgramData& project, UserDialogs& dialogs,
                     const std::filesystem::path& program_folder, const MemoryRunHooks& hooks,
                     PreparedRun& out);
  // Step 2; any thread, any number at once.
  static AnalysedRun Analyse(PreparedRun run);
  // Step 3: kCompleted or kStopped. A result file that cannot be written is
  // reported as a warning naming it, a run without any analysis (out of
  // memory) as a warning saying so; both kStopped, with no results shown.
  RunOutcome Finish(const AnalysedRun& analysed, UserDialogs& dialogs, const MemoryRunHooks& hooks);

  // All three steps on the calling thread.
  RunOutcome Run(const TProgramData& project, UserDialogs& dialogs,
                 const std::filesystem::path& program_folder, const MemoryRunHooks& hooks);

  bool ResultsAvailable() const noexcept { return results_available_; }
  const RunReport& LastRun() const noexcept { return last_run_; }
  // The last finished run's analysis (null before one).
  const std::shared_ptr<const engine::Analysis>& LastAnalysis() const noexcept {
    return last_analysis_;
  }

 private:
  bool results_available_ = false;
  RunReport last_run_;
  std::shared_ptr<const engine::Analysis> last_analysis_;
};

}  // namespace korvex::project
