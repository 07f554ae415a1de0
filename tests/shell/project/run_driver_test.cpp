// The Run Analysis command with the engine, stand-in engines and none.
#include "korvex/project/run_driver.h"

#include <gtest/gtest.h>

#include <locale>

#include "korvex/project/project_files.h"
#include "korvex/project/replacing_file.h"
#include "project_fixture.h"
#include "run_fixture.h"

namespace korvex::project::testing {
namespace {

class RunDriverTest : public ProjectTest {
 protected:
  RunDriverTest() {
    settings.program_folder = kEngineFolder;
    // The run folder is where names.dat, the file list for the engine, is written.
    settings.run_folder = dir / "run";
    fs::create_directories(settings.run_folder);
    data_file = Path("cantilever.kv5d");
    fs::copy_file(kSourceDir / "examples" / "cantilever-sheet-pile" / "cantilever.kv5d", data_file);
    EXPECT_NO_THROW(OpenProject(project, data_file, FileVersion::k2015, dialogs));
    // The save hook writes the project back to its own file, so the run reads what is open.
    hooks.save = [](TProgramData& p) { SaveProject(p); };
    // Records each plot file the driver asks to read and reports it read.
    hooks.read_plot_data = [this](const std::string& plot) {
      plots_read.push_back(plot);
      return true;
    };
    hooks.after_run = [this] { ++after_runs; };
  }

  // names.dat is absent both when the driver never wrote it and when a run that reached the engine
  // removed it; only an engine that could not be loaded leaves it behind.
  bool NamesFileExists() const { return fs::exists(settings.run_folder / "names.dat"); }
  // The engine's outputs are named after the data file, with only the extension changed.
  std::string Result(const std::string& ext) const { return with_extension(data_file, ext); }

  RunSettings settings;
  RunHooks hooks;
  // One driver serves all runs of a test, so LastRun, ResultsAvailable and the loaded-engine guard
  // carry over between them.
  TRunDriver driver;
  std::string data_file;
  std::vector<std::string> plots_read;
  int after_runs = 0;
};

TEST_F(RunDriverTest, ASuccessfulRunLeavesTheResultsAndNoFileList) {
  const fs::path cwd = fs::current_path();
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kCompleted);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "information");
  // The completion, then the summary of the one problem (run_messages_test
  // has its lines).
  const std::string& text = dialogs.shown[0].text;
  // The dialog text starts with the completion text, then a blank line, then the first problem's
  // summary.
  EXPECT_EQ(text.rfind(std::string(kCompleted) + "\n\nProblem 1: ", 0), 0u) << text;
  for (const char* line : {"\n  Closed after ", "\n  Largest deflection: ", "\n  Largest moment: ",
                           "\n  Largest shear: "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(driver.LastRun().status, RunReport::Status::kCompleted);
  for (const char* ext : {".kv5o", ".kv5p", ".kv5r"}) EXPECT_TRUE(fs::exists(Result(ext))) << ext;
  EXPECT_FALSE(NamesFileExists());
  // The plot file is read exactly once, and only the .kv5p.
  EXPECT_EQ(plots_read, std::vector<std::string>{Result(".kv5p")});
  EXPECT_TRUE(driver.ResultsAvailable());
  EXPECT_EQ(after_runs, 1);
  // The working directory is the same after the run as before it.
  EXPECT_EQ(fs::current_path(), cwd);
  EXPECT_NE(ReadText(Result(".kv5o")).find("END OF ANALYSIS"), std::string::npos);
}

TEST_F(RunDriverTest, AProjectLeftWithTheDefaultNameIsNotRun) {
  // The project goes back to its default name; because the save hook does nothing, it keeps that
  // name, so the driver stops silently before writing names.dat.
  project.NewProject();
  hooks.save = [](TProgramData&) {};  // the Save As dialog was cancelled
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kNotSaved);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(NamesFileExists());
}

TEST_F(RunDriverTest, AFailedCheckEndsTheRunAfterItsWarning) {
  // With 50 nodes, the example's stiffness row ending at node 60 fails the input check, so nothing
  // is written or run.
  project.NodeCount = 50;  // the stiffness row ends at node 60
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kCheckFailed);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_FALSE(NamesFileExists());
  EXPECT_FALSE(fs::exists(Result(".kv5o")));
}

TEST_F(RunDriverTest, EnginesThatCannotBeUsedFailToInitialize) {
  for (const fs::path& folder : {dir / "no-engine-here", kStandIns / "no_entry"}) {
    dialogs.shown.clear();
    settings.program_folder = folder;
    EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kEngineNotLoaded);
    ASSERT_EQ(dialogs.shown.size(), 1u) << folder;
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    EXPECT_EQ(dialogs.shown[0].text, "Attempt to initialize DLL failed");
    EXPECT_TRUE(NamesFileExists());  // left for the next successful run
    EXPECT_FALSE(fs::exists(Result(".kv5o")));
  }
  // after_run is never called when the engine did not load.
  EXPECT_EQ(after_runs, 0);
  settings.program_folder = kEngineFolder;
  // A later run with the real engine succeeds and removes the names.dat left behind.
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kCompleted);
  EXPECT_FALSE(NamesFileExists());
}

TEST_F(RunDriverTest, AnEngineThatDoesNotComputeIsNotConsistent) {
  settings.program_folder = kStandIns / "not_computed";
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kNotComputed);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  const std::string& text = dialogs.shown[0].text;
  EXPECT_EQ(text.rfind("Computations can not be performed. Executable files are not consistent.\n"
                       "You may need to reinstall the program.\n",
                       0),
            0u);
  EXPECT_TRUE(plots_read.empty());
  EXPECT_FALSE(NamesFileExists());
  // An engine that loads but does not compute still gets after_run, yet no plot file is read.
  EXPECT_EQ(after_runs, 1);
}

TEST_F(RunDriverTest, TheFileListLinesNameTheDataAndResultFiles) {
  settings.program_folder = kStandIns / "no_entry";
  // Company and city are trimmed and joined by ", "; the number goes on its own line.
  settings.user = {"A. Engineer", " Firm ", " Town ", 7};
  driver.Run(project, dialogs, settings, hooks);
  EXPECT_EQ(ReadText(settings.run_folder / "names.dat"),
            "2015.5.15\nA. Engineer\nFirm, Town\n7\n" + data_file + "\n" + Result(".kv5o") + "\n" +
                Result(".kv5p") + "\n" + Result(".kv5r") + "\n");
}

TEST_F(RunDriverTest, TheFileListIgnoresTheUsersNumberFormat) {
  // Under this global locale, a grouped 123456 would be written as "123.456".
  struct Grouped : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  settings.program_folder = kStandIns / "no_entry";
  settings.user.number = 123456;
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new Grouped));
  driver.Run(project, dialogs, settings, hooks);
  // The locale is restored before the assertion, so a failure does not leave it set for later
  // tests.
  std::locale::global(previous);
  EXPECT_NE(ReadText(settings.run_folder / "names.dat").find("\n123456\n"), std::string::npos);
}

TEST_F(RunDriverTest, AFileListThatCannotBeWrittenStopsBeforeTheEngine) {
  settings.run_folder = dir / "run";
  fs::remove_all(settings.run_folder);
  // A folder named names.dat makes the file list impossible to write.
  fs::create_directories(settings.run_folder / "names.dat");  // a folder in the way
  // The error is thrown rather than shown, and the engine never runs.
  EXPECT_THROW(driver.Run(project, dialogs, settings, hooks), ProjectFileError);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(fs::exists(Result(".kv5o")));
}

TEST_F(RunDriverTest, ARunStartedWhileTheEngineIsLoadedIsRefused) {
  RunOutcome inner = RunOutcome::kCompleted;
  // The hook runs while the outer run still has the engine loaded, so the inner run meets the
  // guard.
  hooks.read_plot_data = [&](const std::string&) {
    inner = driver.Run(project, dialogs, settings, RunHooks{});
    return true;
  };
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kCompleted);
  EXPECT_EQ(inner, RunOutcome::kAlreadyLoaded);
  // shown[0] is the outer run's completion; shown[1] is the refusal of the inner run.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].kind, "warning");
  EXPECT_EQ(dialogs.shown[1].text, "Attempt to reinitialize DLL");
}

// A run that stops never says it completed: the warning has the engine's
// own error with its record and line, and offers the report at that place.
TEST_F(RunDriverTest, AnInputErrorIsAWarningThatOffersTheReportAtTheError) {
  // With an increment length of 0, the engine reports an input error instead of results.
  project.IncrementLength = 0;  // the engine refuses the wall's increments
  std::vector<std::pair<std::string, std::string>> opened;
  // Gets the report path and the place to show, which is the engine's error text.
  hooks.open_report = [&](const std::string& report, const std::string& place) {
    EXPECT_EQ(after_runs, 1);  // after the child windows closed
    opened.emplace_back(report, place);
  };
  // The answer queue supplies the reply to the warning-question.
  dialogs.answers = {Answer::kYes};
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  const std::string error = "ERROR -- THE INCREMENT LENGTH MUST BE POSITIVE";
  // The engine names no record for this check, only the line.
  EXPECT_EQ(dialogs.shown[0].text,
            "The analysis stopped at an input error: there are no results.\n\n" + error +
                "\nAt line 3 of the data file " + data_file + "\n\nOpen the report at this place?");
  EXPECT_EQ(driver.LastRun().status, RunReport::Status::kInputError);
  EXPECT_EQ(driver.LastRun().line, 3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, Result(".kv5o"));
  EXPECT_EQ(opened[0].second, error);
  EXPECT_NE(ReadText(Result(".kv5o")).find(error), std::string::npos);
  // names.dat is removed even though the run stopped.
  EXPECT_FALSE(NamesFileExists());

  // No: nothing opens.
  dialogs.shown.clear();
  // The second run answers No, so open_report is not called again.
  dialogs.answers = {Answer::kNo};
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kStopped);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RunDriverTest, AStopOfTheSoilStageIsAWarningWithItsMessage) {
  // A golden project whose soil stage stops the analysis.
  const std::string stop = Path("zero-cohesion.kv5d");
  fs::copy_file(kSourceDir / "tests" / "golden" / "py-stop-zero-cohesion" / "zero-cohesion.kv5d",
                stop);
  OpenProject(project, stop, FileVersion::k2015, dialogs);
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  const RunReport& run = driver.LastRun();
  EXPECT_EQ(run.status, RunReport::Status::kSoilStop);
  ASSERT_FALSE(run.message.empty());
  const std::string& text = dialogs.shown[0].text;
  EXPECT_EQ(
      text.rfind(
          "The soil stage stopped the analysis: there are no results.\n\n" + run.message + "\n", 0),
      0u)
      << text;
  // A stopped run never carries the completion text.
  EXPECT_EQ(text.find("Computations are completed"), std::string::npos);
  // The stop message shown is also written to the report.
  EXPECT_NE(ReadText(with_extension(stop, ".kv5o")).find(run.message), std::string::npos);
}

TEST_F(RunDriverTest, AFailureInsideTheEngineIsAWarningWithItsText) {
  settings.program_folder = kStandIns / "failed";
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  EXPECT_EQ(dialogs.shown[0].text,
            "The analysis failed inside the engine: there are no results.\n\n"
            "ERROR -- THE ANALYSIS FAILED: std::bad_alloc\n\nOpen the report at this place?");
}

TEST_F(RunDriverTest, AnEngineThatTellsNothingOfItsAnalysisIsNotTakenForSuccess) {
  settings.program_folder = kStandIns / "mute";
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kStopped);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning-question");
  EXPECT_EQ(dialogs.shown[0].text.rfind("The engine library did not hand back its analysis of " +
                                            data_file +
                                            ", so whether the run produced results "
                                            "is not known.",
                                        0),
            0u);
  EXPECT_EQ(driver.LastRun().status, RunReport::Status::kUnknown);
}

// An empty or plainly incomplete project is not handed to the engine.
TEST_F(RunDriverTest, AnIncompleteProjectIsNotRun) {
  // Without EI, the completeness check fails inside Run before names.dat is written.
  tables().PileSect().Cell(3, 0).SetReal(0);  // no EI
  EXPECT_EQ(driver.Run(project, dialogs, settings, hooks), RunOutcome::kCheckFailed);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_EQ(dialogs.shown[0].text.rfind("The wall has no flexural stiffness", 0), 0u);
  EXPECT_FALSE(NamesFileExists());
  EXPECT_FALSE(fs::exists(Result(".kv5o")));
}

}  // namespace
}  // namespace korvex::project::testing
