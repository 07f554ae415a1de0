/*
 * Carries out the Run Analysis command. The project is saved, the saved file is checked in scratch
 * tables, and names.dat is written in the run folder, which is the current directory throughout.
 * The engine library is then loaded and called, and the analysis it reports is turned into
 * messages. Plot data goes to the graphs and the hooks run, and a guard frees the library and
 * removes names.dat.
 */
#include "korvex/project/run_driver.h"

#include <cstdint>
#include <fstream>
#include <locale>
#include <sstream>
#include <system_error>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/project/input_checks.h"
#include "korvex/project/replacing_file.h"
#include "korvex/project/run_folder.h"

namespace korvex::project {
namespace fs = std::filesystem;
namespace {

using EntryPoint = std::int32_t (*)(std::int32_t);
using AnalysisQuery = const engine::Analysis* (*)();
// The value passed to the engine's entry point.
constexpr std::int32_t kInterfaceCode = 15;

}  // namespace

RunOutcome TRunDriver::Run(TProgramData& project, UserDialogs& dialogs, const RunSettings& settings,
                           const RunHooks& hooks) {
  // The save hook may leave the default name, and the run ends there without a message.
  if (hooks.save) hooks.save(project);
  if (project.DataFileName == kDefaultDataFileName) return RunOutcome::kNotSaved;
  {
    // The checks of what the engine will analyse: the file as saved.
    std::ifstream in(project.DataFileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto blank = project.Tables().Blank();
    TProgramData scratch(*blank);
    // Checked in a fresh blank table set, so the project's own tables are not overwritten by the
    // checks.
    if (!ConfirmRun(RunChecks(scratch, text.str()), dialogs)) return RunOutcome::kCheckFailed;
  }

  std::error_code ec;
  // Made absolute before the current directory changes, since a relative name would otherwise
  // resolve against the run folder.
  const fs::path data_file = fs::absolute(project.DataFileName, ec);
  const fs::path names = settings.run_folder / kNamesFile;
  // The previous directory comes back when Run returns or throws.
  CurrentDirectory cwd(settings.run_folder);
  {
    std::ofstream out(names, std::ios::binary | std::ios::trunc);
    out.imbue(std::locale::classic());  // the engine reads plain numbers
    write_names_file(out, data_file.string(), settings.user);
    out.close();
    // Closed before the state is tested, so a failed flush is caught too; the throw comes before
    // any library is loaded.
    if (!out) throw ProjectFileError("Cannot write file " + names.string());
  }

  // A library still held means a run is under way. On this return and on a failed load, the guard
  // below does not exist yet, so names.dat stays in the run folder.
  if (library_) {
    dialogs.Warning("Attempt to reinitialize DLL");
    return RunOutcome::kAlreadyLoaded;
  }
  EntryPoint entry = nullptr;
  try {
    library_ = std::make_unique<TDynamicLibrary>();
    library_->SetLibraryName((settings.program_folder / engine_library_file_name()).string());
    library_->Load();
    entry = reinterpret_cast<EntryPoint>(library_->GetEntry("_IKORVEX"));
  } catch (const EDLLError&) {
    entry = nullptr;
  }
  if (!entry) {
    library_.reset();
    dialogs.Warning("Attempt to initialize DLL failed");
    return RunOutcome::kEngineNotLoaded;
  }

  // The library is freed and names.dat deleted however the rest ends.
  struct Release {
    TRunDriver& driver;
    fs::path names;
    ~Release() {
      driver.library_.reset();
      std::error_code ignored;
      fs::remove(names, ignored);
    }
  } release{*this, names};

  // Reset before the call, so an engine returning 1 leaves the report at kUnknown.
  last_run_ = RunReport{};
  const std::int32_t result = entry(kInterfaceCode);
  RunOutcome outcome;
  bool open_report = false;
  if (result == 1) {
    dialogs.Warning(
        "Computations can not be performed. Executable files are not consistent.\n"
        "You may need to reinstall the program.\n"
        "If the problem remains, please contact Korvex technical support.");
    outcome = RunOutcome::kNotComputed;
  } else {
    // The analysis is the library's: it is copied before the library goes.
    const auto query = reinterpret_cast<AnalysisQuery>(library_->GetEntry("_IKORVEX_ANALYSIS"));
    // A library without the analysis query gives the report made from nullptr.
    last_run_ = RunReportOf(query ? query() : nullptr);
    if (last_run_.status == RunReport::Status::kCompleted) {
      // Limit equilibrium of the file as the engine read it.
      std::ifstream in(data_file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const design::LimitEquilibriumRunText limit =
          design::limit_equilibrium_run_text(text.str(), data_file.string());
      dialogs.Information(CompletedRunText(last_run_.summary) + limit.information);
      if (!limit.warning.empty()) dialogs.Warning(limit.warning);
      outcome = RunOutcome::kCompleted;
    } else {
      open_report = dialogs.WarningYesNo(StoppedRunText(last_run_, data_file.string()));
      outcome = RunOutcome::kStopped;
    }
    // The plot file is read after a stopped run as well as after a completed one; when it is
    // absent or the hook is unset, results_available_ keeps its previous value.
    const std::string plot = with_extension(data_file.string(), ".kv5p");
    if (fs::exists(plot, ec) && hooks.read_plot_data)
      results_available_ = hooks.read_plot_data(plot);
  }
  // Called for every outcome that reaches the engine call, including the one where it returned 1.
  if (hooks.after_run) hooks.after_run();
  // After the child windows closed, so the report stays open.
  if (open_report && hooks.open_report)
    hooks.open_report(with_extension(data_file.string(), ".kv5o"), ReportPlace(last_run_));
  return outcome;
}

}  // namespace korvex::project
