/*
 * Runs an analysis through the engine shared library in memory and reports it to the engineer.
 * EngineLibrary::Load opens the library, binds its five entry points and checks the interface
 * version; Analyse hands the data text to the engine and returns the analysis tied to a handle
 * that the library's own code frees. MemoryRunDriver splits a run into Prepare (save, checks,
 * library), Analyse (the engine's call, with no dialogs) and Finish (result files, messages,
 * hooks), and Run chains the three. Finish keeps the last analysis, its report and whether results
 * could be shown in the driver's fields.
 */
#include "korvex/runs/memory_run.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <type_traits>

#include "korvex/checks/input_checks.h"
#include "korvex/design/limit_equilibrium.h"
#include "korvex/design/section_check.h"
#include "korvex/engine/entry_point.h"
#include "korvex/files/replacing_file.h"
#include "korvex/library/dynlib.h"
#include "korvex/library/names_file_writer.h"

namespace korvex::project {
namespace fs = std::filesystem;
namespace {

// Shown when the library loads but reports an interface version other than the program's.
constexpr const char* kNotConsistent =
    "Computations can not be performed. Executable files are not consistent.\n"
    "You may need to reinstall the program.\n"
    "If the problem remains, please contact Korvex technical support.";

// The name shown in messages, without its folder.
std::string FileName(const std::string& path) {
  return fs::path(path).filename().string();
}

// Binary, so the text is written byte for byte; the stream is checked only after close, so a
// failure to open, write or flush each ends in ProjectFileError.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw ProjectFileError("Cannot write file " + path);
}

// The saved data file as the engine will get it, byte for byte; a file that cannot be opened
// leaves the stream failed and throws.
std::string ReadSavedText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw ProjectFileError("Cannot read file " + path);
  return text.str();
}

}  // namespace

// The bound entry points. The library member keeps the module loaded for as long as this object
// lives.
struct EngineLibrary::Interface {
  TDynamicLibrary library;
  std::int32_t (*version)() = nullptr;
  const char* (*engine_version)() = nullptr;
  KorvexAnalysis* (*analyse)(const char*, std::size_t, const KorvexRunOptions*) = nullptr;
  const engine::Analysis* (*data)(const KorvexAnalysis*) = nullptr;
  void (*release)(KorvexAnalysis*) = nullptr;
};

std::shared_ptr<EngineLibrary> EngineLibrary::Load(const fs::path& library) {
  // self_ holds a weak pointer to the object itself, so that Analyse can give each analysis a
  // strong reference that keeps the library loaded until the analysis is released.
  std::shared_ptr<EngineLibrary> lib(new EngineLibrary);
  lib->self_ = lib;
  auto api = std::make_unique<Interface>();
  // A load failure is reported through why_, preferring the loader's own error text to the
  // exception's; status_ stays as the constructor set it.
  try {
    api->library.SetLibraryName(library.string());
    api->library.Load();
  } catch (const EDLLError& e) {
    lib->why_ = api->library.LastError().empty() ? e.what() : api->library.LastError();
    return lib;
  }
  if (!api->library.IsLoaded()) {
    lib->why_ = api->library.LastError();
    return lib;
  }
  // Casts the looked-up address to the exact pointer type of the member and tells whether the name
  // was found.
  const auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(api->library.GetEntry(name));
    return fn != nullptr;
  };
  // One missing name is enough to refuse the library, with status_ left as it was.
  if (!bind(api->version, "korvex_interface_version") ||
      !bind(api->engine_version, "korvex_engine_version") ||
      !bind(api->analyse, "korvex_analyse") || !bind(api->data, "korvex_analysis_data") ||
      !bind(api->release, "korvex_release")) {
    lib->why_ = library.string() + " has no analysis in memory";
    return lib;
  }
  // A library of another interface version is not used: it is marked kNotConsistent and why_ names
  // both versions.
  if (api->version() != KORVEX_INTERFACE_VERSION) {
    lib->status_ = Status::kNotConsistent;
    lib->why_ = library.string() + " is of interface version " + std::to_string(api->version()) +
                ", the program of " + std::to_string(KORVEX_INTERFACE_VERSION);
    return lib;
  }
  // Only here does api_ become non-null, so EngineVersion and Analyse do nothing for a library
  // that stopped at any step above.
  lib->api_ = std::move(api);
  lib->status_ = Status::kLoaded;
  return lib;
}

// The library is looked for in the program folder under the name from engine_library_file_name.
std::shared_ptr<EngineLibrary> EngineLibrary::LoadFrom(const fs::path& program_folder) {
  return Load(program_folder / engine_library_file_name());
}

EngineLibrary::~EngineLibrary() = default;

std::string EngineLibrary::EngineVersion() const {
  return api_ ? api_->engine_version() : std::string();
}

// Null when the library is not loaded or the engine hands back no handle; Finish treats null as a
// run without an analysis.
std::shared_ptr<const engine::Analysis> EngineLibrary::Analyse(const std::string& data_text,
                                                               const std::string& data_file,
                                                               const std::tm* now) const {
  if (!api_) return nullptr;
  // The names printed in the report, as names.dat gives them to the entry
  // point: the full paths.
  const ResultFiles files = ResultFilesOf(data_file);
  // The option strings point into data_file and files, which both stay alive until analyse
  // returns; value-initialisation zeroes every field not set below.
  KorvexRunOptions options{};
  options.data_file = data_file.c_str();
  options.report_file = files.report.c_str();
  options.plot_file = files.plot.c_str();
  options.keep_texts = 1;
  options.now = now;
  KorvexAnalysis* handle = api_->analyse(data_text.data(), data_text.size(), &options);
  if (!handle) return nullptr;
  // The handle keeps the library: it is freed by the library's own code.
  std::shared_ptr<const EngineLibrary> keep = self_.lock();
  // The analysis pointer is valid only while the handle lives. The deleter captures both the
  // handle and keep, so dropping the last shared_ptr calls release while the library is still
  // loaded.
  const engine::Analysis* data = api_->data(handle);
  return std::shared_ptr<const engine::Analysis>(
      data, [keep, handle](const engine::Analysis*) { keep->api_->release(handle); });
}

// The three result file names beside the data file, each the data file's name with another
// extension.
ResultFiles ResultFilesOf(const std::string& data_file) {
  return {with_extension(data_file, ".kv5o"), with_extension(data_file, ".kv5p"),
          with_extension(data_file, ".kv5r")};
}

// Writes the three texts in turn; the first file that cannot be written throws, and the files
// after it are left as they were.
void WriteResultFiles(const engine::Analysis& analysis, const ResultFiles& files) {
  WriteText(files.report, analysis.report);
  WriteText(files.plot, analysis.plot);
  WriteText(files.monitor, analysis.monitor);
}

RunOutcome MemoryRunDriver::Prepare(const TProgramData& project, UserDialogs& dialogs,
                                    const fs::path& program_folder, const MemoryRunHooks& hooks,
                                    PreparedRun& out) {
  // A save hook that refuses, or a project still under the default data file name, stops the run
  // before anything is checked or loaded.
  if (hooks.save && !hooks.save()) return RunOutcome::kNotSaved;
  if (project.DataFileName == kDefaultDataFileName) return RunOutcome::kNotSaved;
  std::error_code ec;
  out = PreparedRun{};
  // The engine and the report get the absolute path; the error code keeps fs::absolute from
  // throwing.
  out.data_file = fs::absolute(project.DataFileName, ec).string();
  // Without a data_text hook the text is read back from the saved file, which throws
  // ProjectFileError if it cannot be read.
  out.data_text = hooks.data_text ? hooks.data_text(project) : ReadSavedText(out.data_file);
  // The checks of what the engine will analyse: every stage as saved.
  {
    // The checks parse the text into a scratch project built on blank tables, so the open project
    // is not changed by them; a check the engineer does not confirm ends the run here.
    const auto blank = project.Tables().Blank();
    TProgramData scratch(*blank);
    if (!ConfirmRun(RunChecks(scratch, out.data_text), dialogs)) return RunOutcome::kCheckFailed;
  }
  // The library is loaded afresh for each prepared run, and the PreparedRun holds it.
  out.engine = EngineLibrary::LoadFrom(program_folder);
  switch (out.engine->GetStatus()) {
    case EngineLibrary::Status::kLoaded:
      break;
    case EngineLibrary::Status::kNotLoaded:
      dialogs.Error("Attempt to initialize DLL failed");
      return RunOutcome::kEngineNotLoaded;
    case EngineLibrary::Status::kNotConsistent:
      dialogs.Error(kNotConsistent);
      return RunOutcome::kNotComputed;
  }
  // kCompleted here means only that the run is ready for Analyse.
  return RunOutcome::kCompleted;
}

// Takes the run by value and moves it into the result, so the analysed run carries its own data
// text, file name and library; a run with no engine gives a null analysis.
AnalysedRun MemoryRunDriver::Analyse(PreparedRun run) {
  AnalysedRun analysed;
  if (run.engine)
    analysed.analysis =
        run.engine->Analyse(run.data_text, run.data_file, run.now ? &*run.now : nullptr);
  analysed.run = std::move(run);
  return analysed;
}

RunOutcome MemoryRunDriver::Finish(const AnalysedRun& analysed, UserDialogs& dialogs,
                                   const MemoryRunHooks& hooks) {
  const std::string& data_file = analysed.run.data_file;
  const ResultFiles files = ResultFilesOf(data_file);
  // The analysis and its report are stored before any dialog, so they describe this run even when
  // it stops below; results_available_ stays false unless show_results says otherwise.
  last_analysis_ = analysed.analysis;
  last_run_ = RunReportOf(analysed.analysis.get());
  RunOutcome outcome;
  bool open_report = false;
  results_available_ = false;
  // Nothing is written for a null analysis, and after_run still runs.
  if (!analysed.analysis) {
    dialogs.Error("The analysis of " + FileName(data_file) +
                  " could not be carried out: there was not enough memory for it.\n"
                  "Nothing was written; the results of the last run stay as they are. Close "
                  "other programs and run the analysis again.");
    if (hooks.after_run) hooks.after_run();
    return RunOutcome::kStopped;
  }
  try {
    // The files are written for a stopped run too, so that the report can be opened at the place
    // where the run stopped.
    WriteResultFiles(*analysed.analysis, files);
  } catch (const ProjectFileError& e) {
    dialogs.Error(std::string(e.what()) + ".\nThe results of " + FileName(data_file) +
                  " could not be saved beside it. Check that the folder is writable and that "
                  "no other program holds the file open, then run the analysis again.");
    if (hooks.after_run) hooks.after_run();
    return RunOutcome::kStopped;
  }
  // A completed run adds the limit-equilibrium and section-check texts after the summary in one
  // dialog; their warnings come as separate dialogs.
  if (last_run_.status == RunReport::Status::kCompleted) {
    const design::SectionRunText section =
        design::section_run_text(*analysed.analysis, data_file);  // settings beside the file
    const design::LimitEquilibriumRunText limit =
        design::limit_equilibrium_run_text(analysed.run.data_text, data_file);
    dialogs.Information(CompletedRunText(last_run_.summary) + limit.information +
                        section.information);
    if (!limit.warning.empty()) dialogs.Warning(limit.warning);
    if (!section.warning.empty()) dialogs.Warning(section.warning);
    outcome = RunOutcome::kCompleted;
  } else {
    // The engineer's answer is kept and acted on only after show_results and after_run.
    open_report = dialogs.WarningYesNo(StoppedRunText(last_run_, data_file));
    outcome = RunOutcome::kStopped;
  }
  // show_results gets the analysis in memory and the plot file name; its answer sets
  // results_available_.
  if (hooks.show_results) results_available_ = hooks.show_results(analysed.analysis, files.plot);
  if (hooks.after_run) hooks.after_run();
  // The report opens last, at the place text from ReportPlace.
  if (open_report && hooks.open_report) hooks.open_report(files.report, ReportPlace(last_run_));
  return outcome;
}

// The analysis runs only when Prepare returns kCompleted; any other outcome of Prepare is returned
// unchanged.
RunOutcome MemoryRunDriver::Run(const TProgramData& project, UserDialogs& dialogs,
                                const fs::path& program_folder, const MemoryRunHooks& hooks) {
  PreparedRun prepared;
  const RunOutcome outcome = Prepare(project, dialogs, program_folder, hooks, prepared);
  if (outcome != RunOutcome::kCompleted) return outcome;
  return Finish(Analyse(std::move(prepared)), dialogs, hooks);
}

}  // namespace korvex::project
