// Run Analysis in memory: the engine library's program interface, the result
// files beside the data file, and the messages of the run.
#include "korvex/runs/memory_run.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstring>
#include <locale>

#include "engine_harness.h"
#include "korvex/engine/entry_point.h"
#include "korvex/engine/run_sequence.h"
#include "korvex/files/project_files.h"
#include "korvex/library/dynlib.h"
#include "korvex/library/names_file_writer.h"
#include "project_fixture.h"
#include "run_fixture.h"

namespace korvex::project::testing {
namespace {

class MemoryRunTest : public ProjectTest {
 protected:
  // Copies a bundled example into the test's folder; returns its path.
  std::string CopyExample(const std::string& example) {
    const fs::path to = dir / fs::path(example).filename();
    fs::copy_file(kSourceDir / "examples" / example, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  void OpenExample(const std::string& example) {
    data_file_ = CopyExample(example);
    ASSERT_NO_THROW(OpenProject(project, data_file_, FileVersion::k2015, dialogs));
    dialogs.shown.clear();
  }
  MemoryRunHooks Hooks() {
    MemoryRunHooks hooks;
    hooks.save = [this] {
      SaveProject(project);
      return true;
    };
    hooks.show_results = [this](std::shared_ptr<const engine::Analysis> a,
                                const std::string& plot) {
      shown_analysis_ = std::move(a);
      plots_shown_.push_back(plot);
      return true;
    };
    hooks.after_run = [this] { ++after_runs_; };
    hooks.open_report = [this](const std::string& report, const std::string& place) {
      reports_opened_.push_back(report + "|" + place);
    };
    return hooks;
  }

  std::string data_file_;
  MemoryRunDriver driver_;
  std::shared_ptr<const engine::Analysis> shown_analysis_;
  std::vector<std::string> plots_shown_;
  std::vector<std::string> reports_opened_;
  int after_runs_ = 0;
};

// What the engine's entry point writes for `data` (names.dat in a run
// folder, the report dated `now`): the report, plot-data and monitor texts.
// The files are removed again.
std::array<std::string, 3> EntryPointResults(const std::string& data, const fs::path& run,
                                             const std::tm& now) {
  fs::create_directories(run);
  {
    std::ofstream names(run / kNamesFile, std::ios::binary);
    write_names_file(names, data);
  }
  engine::RunEnvironment env;
  env.work_dir = run;
  env.now = [now] { return now; };
  std::ostringstream console;
  env.console = &console;
  EXPECT_EQ(engine::run_engine(engine::kInterfaceCode, env), 0);
  const ResultFiles files = ResultFilesOf(data);
  std::array<std::string, 3> texts{ReadText(files.report), ReadText(files.plot),
                                   ReadText(files.monitor)};
  EXPECT_NE(texts[0].find("END OF ANALYSIS"), std::string::npos) << data;
  for (const std::string& f : {files.report, files.plot, files.monitor}) fs::remove(f);
  fs::remove_all(run);
  return texts;
}

// The three result files of every bundled example are byte for byte those
// the engine's entry point writes from names.dat, when both print the same
// date and time.
TEST_F(MemoryRunTest, ResultFilesAreThoseOfTheEntryPointForEveryExample) {
  const auto engine = EngineLibrary::LoadFrom(kEngineFolder);
  ASSERT_EQ(engine->GetStatus(), EngineLibrary::Status::kLoaded) << engine->Why();
  const std::tm now = test::fixed_clock();
  for (const std::string& example : Examples()) {
    SCOPED_TRACE(example);
    const std::string data = CopyExample(example);
    const ResultFiles files = ResultFilesOf(data);

    // The entry point's route: names.dat in a run folder.
    const auto [report, plot, monitor] = EntryPointResults(data, dir / "run", now);

    // In memory, through the library.
    const auto analysis = engine->Analyse(ReadText(data), data, &now);
    ASSERT_NE(analysis, nullptr);
    WriteResultFiles(*analysis, files);
    EXPECT_EQ(ReadText(files.report), report);
    EXPECT_EQ(ReadText(files.plot), plot);
    EXPECT_EQ(ReadText(files.monitor), monitor);
    EXPECT_FALSE(analysis->plot_values.empty());
  }
}

// The whole command on every example, opened and saved as the program does
// (staged projects included, their stages joined into the data file): the
// plot-data and monitor files of the run in memory are those the engine's
// entry point writes from names.dat for the saved file, and the run says
// it completed.
TEST_F(MemoryRunTest, TheCommandWritesWhatTheEntryPointWritesForTheSavedFile) {
  const std::tm now = test::fixed_clock();
  for (const std::string& example : Examples()) {
    SCOPED_TRACE(example);
    OpenExample(example);
    SaveProject(project);
    const ResultFiles files = ResultFilesOf(data_file_);
    const auto [report, plot, monitor] = EntryPointResults(data_file_, dir / "run", now);

    MemoryRunDriver in_memory;
    ASSERT_EQ(in_memory.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kCompleted);
    EXPECT_EQ(ReadText(files.plot), plot);
    EXPECT_EQ(ReadText(files.monitor), monitor);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].kind, "information");
    EXPECT_EQ(dialogs.shown[0].text.rfind(kCompleted, 0), 0u) << dialogs.shown[0].text;
    // Whatever follows (limit equilibrium's or the section's warning) is a
    // warning, never another completion.
    for (std::size_t i = 1; i < dialogs.shown.size(); ++i)
      EXPECT_EQ(dialogs.shown[i].kind, "warning") << dialogs.shown[i].text;
    dialogs.shown.clear();
  }
}

TEST_F(MemoryRunTest, ACompletedRunWritesTheFilesWithoutNamesFileOrFolderChange) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  const fs::path cwd = fs::current_path();

  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kCompleted);

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "information");
  // The completion, then the summary of the one problem (run_messages_test
  // has its lines).
  const std::string& text = dialogs.shown[0].text;
  EXPECT_EQ(text.rfind(std::string(kCompleted) + "\n\nProblem 1: ", 0), 0u) << text;
  for (const char* line : {"\n  Closed after ", "\n  Largest deflection: ", "\n  Largest moment: ",
                           "\n  Largest shear: "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  const ResultFiles files = ResultFilesOf(data_file_);
  EXPECT_EQ(plots_shown_, std::vector<std::string>{files.plot});
  ASSERT_NE(shown_analysis_, nullptr);
  EXPECT_EQ(shown_analysis_, driver_.LastAnalysis());
  EXPECT_EQ(ReadText(files.plot), shown_analysis_->plot);
  EXPECT_EQ(ReadText(files.report), shown_analysis_->report);
  EXPECT_EQ(ReadText(files.monitor), shown_analysis_->monitor);
  EXPECT_TRUE(driver_.ResultsAvailable());
  EXPECT_EQ(driver_.LastRun().status, RunReport::Status::kCompleted);
  EXPECT_EQ(after_runs_, 1);
  EXPECT_TRUE(reports_opened_.empty());
  // Nothing beside the data file but the three results, nothing in the
  // program's folder, and the same current folder.
  EXPECT_FALSE(fs::exists(dir / kNamesFile));
  EXPECT_FALSE(fs::exists(kEngineFolder / kNamesFile));
  EXPECT_FALSE(fs::exists(cwd / kNamesFile));
  for (const char* scratch : {"bmwall.001", "soildata", "debug.dat"})
    EXPECT_FALSE(fs::exists(cwd / scratch)) << scratch;
  EXPECT_EQ(fs::current_path(), cwd);
}

// The engine analyses the text the document hands over, not the file.
TEST_F(MemoryRunTest, TheEngineAnalysesTheTextItIsGiven) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  std::string saved;
  MemoryRunHooks hooks = Hooks();
  hooks.data_text = [&saved](const TProgramData& p) {
    saved = ReadText(p.DataFileName);
    std::string text = saved;
    text.replace(0, text.find('\n'), "A TITLE ONLY IN MEMORY");
    return text;
  };
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, hooks), RunOutcome::kCompleted);
  EXPECT_NE(ReadText(ResultFilesOf(data_file_).report).find("A TITLE ONLY IN MEMORY"),
            std::string::npos);
  EXPECT_EQ(ReadText(data_file_), saved);  // the saved file is left as saved
}

// A decimal-comma locale in the process changes nothing in the files, and
// the run leaves the locale as it was.
TEST_F(MemoryRunTest, ADecimalCommaLocaleIsNeitherUsedNorChanged) {
  OpenExample("soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d");
  ASSERT_EQ(driver_.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kCompleted);
  const std::string plot = ReadText(ResultFilesOf(data_file_).plot);

  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!german) GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
  const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
  MemoryRunDriver again;
  const RunOutcome outcome = again.Run(project, dialogs, kEngineFolder, Hooks());
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  const std::string global = std::locale().name();
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");

  EXPECT_EQ(outcome, RunOutcome::kCompleted);
  EXPECT_EQ(numeric, "de_DE.UTF-8");
  EXPECT_EQ(global, "de_DE.UTF-8");
  const std::string plot_de = ReadText(ResultFilesOf(data_file_).plot);
  // Same numbers; only the report's date and time may differ between runs.
  EXPECT_EQ(plot_de, plot);
  EXPECT_EQ(plot_de.find(','), std::string::npos);
}

TEST_F(MemoryRunTest, ARunThatStopsWarnsWritesTheFilesAndOffersTheReport) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  MemoryRunHooks hooks = Hooks();
  // A data text the engine cannot use to the end.
  hooks.data_text = [](const TProgramData& p) {
    const std::string text = ReadText(p.DataFileName);
    return text.substr(0, text.size() / 2);
  };
  dialogs.answers = {Answer::kYes};
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, hooks), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  EXPECT_EQ(dialogs.shown[0].text, StoppedRunText(driver_.LastRun(), data_file_));
  EXPECT_EQ(driver_.LastRun().status, RunReport::Status::kInputError);
  const ResultFiles files = ResultFilesOf(data_file_);
  EXPECT_NE(ReadText(files.report).find("END OF ANALYSIS"), std::string::npos);
  ASSERT_EQ(reports_opened_.size(), 1u);
  EXPECT_EQ(reports_opened_[0], files.report + "|" + ReportPlace(driver_.LastRun()));
}

TEST_F(MemoryRunTest, AResultFileThatCannotBeWrittenIsReportedNotShown) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  const ResultFiles files = ResultFilesOf(data_file_);
  fs::create_directories(files.plot);  // a folder where the plot file goes
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "error");
  EXPECT_EQ(dialogs.shown[0].text.rfind("Cannot write file " + files.plot + ".\n", 0), 0u)
      << dialogs.shown[0].text;
  EXPECT_TRUE(plots_shown_.empty());
  EXPECT_FALSE(driver_.ResultsAvailable());
  EXPECT_EQ(after_runs_, 1);
}

// An engine that could not even start its analysis (out of memory): an
// error, nothing written, nothing shown.
TEST_F(MemoryRunTest, NoAnalysisAtAllIsAnErrorAndWritesNothing) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  AnalysedRun none;
  none.run.data_file = data_file_;
  EXPECT_EQ(driver_.Finish(none, dialogs, Hooks()), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "error");
  EXPECT_EQ(dialogs.shown[0].text,
            "The analysis of cantilever.kv5d could not be carried out: there was not enough "
            "memory for it.\nNothing was written; the results of the last run stay as they are. "
            "Close other programs and run the analysis again.");
  EXPECT_FALSE(fs::exists(ResultFilesOf(data_file_).report));
  EXPECT_TRUE(plots_shown_.empty());
  EXPECT_FALSE(driver_.ResultsAvailable());
  EXPECT_EQ(after_runs_, 1);
}

// The engine library missing, without the program interface, or of another
// interface version: the run ends before any analysis with its message.
TEST_F(MemoryRunTest, AnEngineThatCannotServeTheProgramEndsTheRun) {
  struct Case {
    fs::path folder;
    RunOutcome outcome;
    const char* message;
  };
  const Case cases[] = {
      {dir / "no-engine-here", RunOutcome::kEngineNotLoaded, "Attempt to initialize DLL failed"},
      // A library without any entry point, and one with only the file-list
      // entry point of older hosts.
      {kStandIns / "no_entry", RunOutcome::kEngineNotLoaded, "Attempt to initialize DLL failed"},
      {kStandIns / "mute", RunOutcome::kEngineNotLoaded, "Attempt to initialize DLL failed"},
      {kStandIns / "other_version", RunOutcome::kNotComputed,
       "Computations can not be performed. Executable files are not consistent.\n"
       "You may need to reinstall the program.\n"
       "If the problem remains, please contact Korvex technical support."},
  };
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    dialogs.shown.clear();
    EXPECT_EQ(driver_.Run(project, dialogs, c.folder, Hooks()), c.outcome);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_FALSE(fs::exists(ResultFilesOf(data_file_).report));
    EXPECT_TRUE(plots_shown_.empty());
  }
}

TEST_F(MemoryRunTest, ChecksAndANeverSavedProjectEndTheRunBeforeTheEngine) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  project.NodeCount = 50;  // the stiffness row ends at node 60
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kCheckFailed);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_FALSE(fs::exists(ResultFilesOf(data_file_).report));

  project.NewProject();
  MemoryRunHooks hooks = Hooks();
  // The Save As dialog cancelled, and a save that left the default name.
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    dialogs.shown.clear();
    hooks.save = [saved] { return saved; };
    EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, hooks), RunOutcome::kNotSaved);
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// An empty or plainly incomplete project is not handed to the engine.
TEST_F(MemoryRunTest, AnIncompleteProjectIsNotRun) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  tables().WallStiffness().Cell(3, 0).SetReal(0);  // no EI
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kCheckFailed);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_EQ(dialogs.shown[0].text.rfind("The wall has no flexural stiffness", 0), 0u);
  EXPECT_FALSE(fs::exists(ResultFilesOf(data_file_).report));
  EXPECT_EQ(after_runs_, 0);
}

// A run that stops never says it completed: the warning has the engine's
// own error with its record and line, and offers the report at that place.
TEST_F(MemoryRunTest, AnInputErrorIsAWarningThatOffersTheReportAtTheError) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  project.IncrementLength = 0;  // the engine refuses the wall's increments
  std::vector<std::pair<std::string, std::string>> opened;
  MemoryRunHooks hooks = Hooks();
  hooks.open_report = [&](const std::string& report, const std::string& place) {
    EXPECT_EQ(after_runs_, 1);  // after the windows were updated
    opened.emplace_back(report, place);
  };
  dialogs.answers = {Answer::kYes};
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, hooks), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  const std::string error = "ERROR -- THE INCREMENT LENGTH MUST BE POSITIVE";
  // The engine names no record for this check, only the line.
  EXPECT_EQ(dialogs.shown[0].text,
            "The analysis stopped at an input error: there are no results.\n\n" + error +
                "\nAt line 3 of the data file " + data_file_ +
                "\n\nOpen the report at this place?");
  EXPECT_EQ(driver_.LastRun().status, RunReport::Status::kInputError);
  EXPECT_EQ(driver_.LastRun().line, 3);
  const ResultFiles files = ResultFilesOf(data_file_);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, files.report);
  EXPECT_EQ(opened[0].second, error);
  EXPECT_NE(ReadText(files.report).find(error), std::string::npos);

  // No: nothing opens.
  dialogs.shown.clear();
  dialogs.answers = {Answer::kNo};
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, hooks), RunOutcome::kStopped);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MemoryRunTest, AStopOfTheSoilStageIsAWarningWithItsMessage) {
  data_file_ = Path("zero-cohesion.kv5d");
  fs::copy_file(kSourceDir / "tests" / "golden" / "py-stop-zero-cohesion" / "zero-cohesion.kv5d",
                data_file_);
  OpenProject(project, data_file_, FileVersion::k2015, dialogs);
  dialogs.shown.clear();
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, Hooks()), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  const RunReport& run = driver_.LastRun();
  EXPECT_EQ(run.status, RunReport::Status::kSoilStop);
  ASSERT_FALSE(run.message.empty());
  const std::string& text = dialogs.shown[0].text;
  EXPECT_EQ(
      text.rfind(
          "The soil stage stopped the analysis: there are no results.\n\n" + run.message + "\n", 0),
      0u)
      << text;
  EXPECT_EQ(text.find("Computations are completed"), std::string::npos);
  EXPECT_NE(ReadText(ResultFilesOf(data_file_).report).find(run.message), std::string::npos);
}

// An analysis that failed inside the engine (it ran out of memory part way)
// is a warning with the engine's text, never a completion.
TEST_F(MemoryRunTest, AFailureInsideTheEngineIsAWarningWithItsText) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  auto failed = std::make_shared<engine::Analysis>();
  failed->status = engine::AnalysisStatus::Failed;
  failed->failure = "std::bad_alloc";
  failed->ended = true;
  AnalysedRun analysed;
  analysed.run.data_file = data_file_;
  analysed.analysis = failed;
  EXPECT_EQ(driver_.Finish(analysed, dialogs, Hooks()), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  EXPECT_EQ(dialogs.shown[0].text,
            "The analysis failed inside the engine: there are no results.\n\n"
            "ERROR -- THE ANALYSIS FAILED: std::bad_alloc\n\nOpen the report at this place?");
  EXPECT_EQ(driver_.LastRun().status, RunReport::Status::kFailed);
}

// A save that failed (its message shown by the Save command) stops the run:
// the engine would analyse what the file beside its results does not hold.
TEST_F(MemoryRunTest, ASaveThatFailedEndsTheRunBeforeTheEngine) {
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  MemoryRunHooks hooks = Hooks();
  bool analysed = false;
  hooks.data_text = [&analysed](const TProgramData&) {
    analysed = true;
    return std::string();
  };
  hooks.save = [] { return false; };
  EXPECT_EQ(driver_.Run(project, dialogs, kEngineFolder, hooks), RunOutcome::kNotSaved);
  EXPECT_FALSE(analysed);
  EXPECT_FALSE(fs::exists(ResultFilesOf(data_file_).report));
  EXPECT_TRUE(dialogs.shown.empty());
}

// Analyses keep the library loaded and are independent of one another.
TEST_F(MemoryRunTest, AnAnalysisOutlivesTheLibraryObjectThatMadeIt) {
  const std::string data = CopyExample("tied-back-soldier-pile/soldier-pile.kv5d");
  std::shared_ptr<const engine::Analysis> analysis;
  {
    const auto engine = EngineLibrary::LoadFrom(kEngineFolder);
    EXPECT_EQ(engine->EngineVersion(), "2015.5.15");
    analysis = engine->Analyse(ReadText(data), data);
  }
  ASSERT_NE(analysis, nullptr);
  EXPECT_TRUE(analysis->ok());
  EXPECT_FALSE(analysis->problems.empty());
  EXPECT_NE(analysis->report.find(fs::path(data).filename().string()), std::string::npos);
  EXPECT_FALSE(analysis->problems.back().tiebacks.empty());
}

// The library's exported functions as any host binds them.
TEST(EngineInterface, TheExportedFunctionsWithoutOptionsOrText) {
  TDynamicLibrary lib;
  lib.SetLibraryName((kEngineFolder / engine_library_file_name()).string());
  lib.Load();
  const auto version =
      reinterpret_cast<std::int32_t (*)()>(lib.GetEntry("korvex_interface_version"));
  const auto engine = reinterpret_cast<const char* (*)()>(lib.GetEntry("korvex_engine_version"));
  const auto analyse =
      reinterpret_cast<KorvexAnalysis* (*)(const char*, std::size_t, const KorvexRunOptions*)>(
          lib.GetEntry("korvex_analyse"));
  const auto data = reinterpret_cast<const engine::Analysis* (*)(const KorvexAnalysis*)>(
      lib.GetEntry("korvex_analysis_data"));
  const auto release = reinterpret_cast<void (*)(KorvexAnalysis*)>(lib.GetEntry("korvex_release"));
  ASSERT_TRUE(version && engine && analyse && data && release);
  EXPECT_EQ(version(), KORVEX_INTERFACE_VERSION);
  EXPECT_STREQ(engine(), "2015.5.15");
  EXPECT_EQ(data(nullptr), nullptr);
  release(nullptr);  // nothing to free

  // No text: the analysis says where the data ended; no options: the
  // report names the default files and keeps no texts.
  KorvexAnalysis* empty = analyse(nullptr, 0, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(data(empty)->status, engine::AnalysisStatus::InputError);
  EXPECT_EQ(data(empty)->error->message,
            "ERROR -- DATA FILE ENDS IN RECORD 1 (TITLE) AFTER LINE 0");
  EXPECT_TRUE(data(empty)->report.empty());
  EXPECT_TRUE(data(empty)->plot_values.empty());
  release(empty);

  KorvexRunOptions options{};
  options.keep_texts = 1;
  const std::string text =
      ReadText(kSourceDir / "examples" / "cantilever-sheet-pile" / "cantilever.kv5d");
  KorvexAnalysis* named = analyse(text.data(), text.size(), &options);
  EXPECT_TRUE(data(named)->ok());
  for (const char* name : {"wall.kv5d", "wall.kv5o", "wall.kv5p"})
    EXPECT_NE(data(named)->report.find(name), std::string::npos) << name;
  EXPECT_FALSE(data(named)->plot_values.empty());
  release(named);
}

}  // namespace
}  // namespace korvex::project::testing
