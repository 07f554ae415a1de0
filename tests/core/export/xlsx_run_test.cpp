// korvex-run --xlsx on every bundled example and on a short-term / long-term
// pair: the workbook read back with openpyxl and compared with the plot-data
// file of the same run (check_run_workbook.py).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// status stays -1 when the command did not exit normally, for example when a signal stopped it.
struct Outcome {
  int status = -1;
  std::string output;
};

// Runs the command through the shell with both output streams sent to the log, then returns the
// exit code together with the log's text.
Outcome Shell(const std::string& command, const fs::path& log) {
  const int raw = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

class XlsxRun : public ::testing::TestWithParam<std::string> {
 protected:
  // The folder is per process and is recreated by each test. Tests within one process run one
  // after another, so they never share its contents.
  XlsxRun() : dir_(fs::temp_directory_path() / ("korvex-xlsx-run-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~XlsxRun() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(XlsxRun, WorkbookHoldsThePlotData) {
  const fs::path source = fs::path(KORVEX_SOURCE_DIR) / GetParam();
  // The run writes its files beside the data file: work on a copy.
  const fs::path data = dir_ / source.filename();
  fs::copy_file(source, data);
  const fs::path book = dir_ / "graphs.xlsx";
  const Outcome run = Shell(
      "'" KORVEX_RUN "' --xlsx '" + book.string() + "' '" + data.string() + "'", dir_ / "run.log");
  ASSERT_EQ(run.status, 0) << run.output;
  // The run's output must name the workbook it wrote.
  EXPECT_NE(run.output.find("workbook " + book.string()), std::string::npos) << run.output;
  // The plot-data file has the data file's name with the .kv5p extension. The checker compares the
  // workbook with that file.
  const fs::path plot = fs::path(data).replace_extension(".kv5p");
  const Outcome check = Shell("/usr/bin/python3 '" KORVEX_RUN_CHECK_SCRIPT "' '" + book.string() +
                                  "' '" + plot.string() + "'",
                              dir_ / "check.log");
  EXPECT_EQ(check.status, 0) << check.output;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, XlsxRun,
    ::testing::Values("examples/cantilever-sheet-pile/cantilever.kv5d",
                      "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d",
                      "examples/socketed-wall-weak-rock/socketed-wall.kv5d",
                      "examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d",
                      "examples/three-stage-excavation/excavation.kv5d",
                      "examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d",
                      "examples/tied-back-soldier-pile/soldier-pile.kv5d",
                      "tests/golden/long-term-pair/long-term.kv5d"),
    [](const ::testing::TestParamInfo<std::string>& param_info) {
      // The test name is the file's stem with every non-alphanumeric character replaced by an
      // underscore, e.g. "soldier-pile-clay" becomes "soldier_pile_clay".
      std::string name = fs::path(param_info.param).stem().string();
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(XlsxRun, UnwritableWorkbookFailsWithItsName) {
  const fs::path data = dir_ / "cantilever.kv5d";
  fs::copy_file(fs::path(KORVEX_SOURCE_DIR) / "examples/cantilever-sheet-pile/cantilever.kv5d",
                data);
  const fs::path book = dir_ / "no such folder" / "graphs.xlsx";
  const Outcome run = Shell(
      "'" KORVEX_RUN "' --xlsx '" + book.string() + "' '" + data.string() + "'", dir_ / "run.log");
  // A workbook that cannot be written gives exit status 1, a message naming the path, and no file.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(book.string()), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(book));
}

TEST_F(XlsxRun, OneDataFileOnly) {
  const Outcome run =
      Shell("'" KORVEX_RUN "' --xlsx '" + (dir_ / "b.xlsx").string() + "' a.kv5d b.kv5d",
            dir_ / "run.log");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_FALSE(fs::exists(dir_ / "b.xlsx"));
}

}  // namespace
