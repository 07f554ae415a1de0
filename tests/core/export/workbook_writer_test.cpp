// The exported workbook, read back with Python's openpyxl and the package's
// chart XML (check_workbook.py), and the writer's failure paths.
#include "korvex/export/workbook_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvex::exporting {
namespace {

namespace fs = std::filesystem;

// ColumnLetters turns a 1-based column number into spreadsheet letters, but only up to two
// letters. For example 27 = 1*26 + 1 gives "AA" and 702 = 26*26 + 26 gives "ZZ", while 703 (a
// three-letter column) and any number below 1 give an empty string.
TEST(ColumnLetters, OneAndTwoLetterColumns) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "A"},    {2, "B"},    {26, "Z"},   {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"},
      {676, "YZ"}, {677, "ZA"}, {702, "ZZ"}, {703, ""},  {0, ""},    {-3, ""},
  };
  for (const auto& [n, want] : cases) EXPECT_EQ(ColumnLetters(n), want) << n;
}

// Quotes a string for the checker's JSON. Only the double quote and the backslash are escaped;
// every other character is copied as it is.
std::string Json(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Seventeen significant digits let a double survive the trip through text, so the checker can
// compare workbook cells with the expected values exactly.
std::string Json(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", values[i]);
    out += (i ? ", " : "") + std::string(buf);
  }
  return out + "]";
}

// Builds expected.json: one object per graph holding its captions, depth flag and lines, each line
// with its name and x and y arrays, in input order.
std::string Json(const std::vector<ExportGraph>& graphs) {
  std::ostringstream out;
  out << "{\"graphs\": [";
  for (std::size_t g = 0; g < graphs.size(); ++g) {
    const ExportGraph& graph = graphs[g];
    out << (g ? ", " : "") << "{\"caption\": " << Json(graph.caption)
        << ", \"x_caption\": " << Json(graph.x_caption)
        << ", \"y_caption\": " << Json(graph.y_caption)
        << ", \"depth_graph\": " << (graph.depth_graph ? "true" : "false") << ", \"lines\": [";
    for (std::size_t k = 0; k < graph.lines.size(); ++k)
      out << (k ? ", " : "") << "{\"name\": " << Json(graph.lines[k].name)
          << ", \"x\": " << Json(graph.lines[k].x) << ", \"y\": " << Json(graph.lines[k].y) << "}";
    out << "]}";
  }
  out << "]}";
  return out.str();
}

class Workbook : public ::testing::Test {
 protected:
  // The folder name carries the process id and the test name, so parallel processes and different
  // tests never share a folder. Leftovers of both folders are removed before the test starts.
  Workbook()
      : dir_(fs::temp_directory_path() /
             ("korvex-export-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::remove_all(dir_.string() + "-check");
    fs::create_directories(dir_);
  }
  ~Workbook() override {
    fs::remove_all(dir_);
    fs::remove_all(dir_.string() + "-check");
  }

  // Runs the independent reader on the workbook; its output on failure.
  std::string CheckedBack(const fs::path& book, const std::vector<ExportGraph>& graphs) const {
    // The checker's files go into a sibling folder so that Files() lists only what the writer left
    // in dir_.
    const fs::path check_dir = dir_.string() + "-check";
    fs::create_directories(check_dir);
    const fs::path expected = check_dir / "expected.json";
    std::ofstream(expected) << Json(graphs);
    const fs::path log = check_dir / "check.log";
    // The command sends both output streams of the script to the log, so a failing check can
    // report everything the script printed.
    const std::string command = "/usr/bin/python3 '" KORVEX_EXPORT_CHECK_SCRIPT "' '" +
                                book.string() + "' '" + expected.string() + "' > '" + log.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // A nonzero status returns the script's exit code followed by its log. An empty string means
    // the check passed, and the tests compare against exactly that.
    if (status != 0) return "exit " + std::to_string(WEXITSTATUS(status)) + "\n" + text.str();
    return {};
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Names are sorted so that a test can compare them with a fixed vector.
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// A depth graph of one line, a p-y graph of three lines of which the last
// is shorter, and a three-line depth graph.
std::vector<ExportGraph> ThreeGraphs() {
  // Twenty-one points with y running from 0 to 10 in steps of 0.5. The x values carry more digits
  // than a double holds, plus a 1e-9 drift, so any rounding in the cells would show.
  ExportGraph deflection{"Deflection vs Depth", "Deflection (in)", "Depth (ft)", true, {}};
  ExportLine load{"Load #1", {}, {}};
  for (int i = 0; i <= 20; ++i) {
    load.x.push_back(0.1234567890123456789 * std::cos(i * 0.3) - 1e-9 * i);
    load.y.push_back(i * 0.5);
  }
  deflection.lines.push_back(load);

  ExportGraph py{"p-y Curves", "y (in)", "p (lbs/in)", false, {}};
  py.lines.push_back({"Depth 12", {0, 0.1, 0.2, 0.4}, {0, 150.5, 240.25, 300}});
  // Values as far apart as 3.5e7, a tiny negative number and 1/3 exercise the number formatting of
  // the cells.
  py.lines.push_back({"Depth 24", {0, 0.1, 0.2, 0.4}, {0, 3.5e7, -2.5e-12, 1.0 / 3.0}});
  // The third line has two points against four, which leaves its columns shorter than the others.
  py.lines.push_back({"Depth 36", {0, 0.3}, {0, 99}});

  ExportGraph combined{
      "Earth Pressure Combined", "Distributed Load (lbs/in)", "Depth (ft)", true, {}};
  combined.lines.push_back({"Total Earth Pressure", {0, 10, 20}, {0, 5, 10}});
  // The trailing space in this name is part of the expected text and must come back unchanged.
  combined.lines.push_back({"from Soils ", {0, 8, 16}, {0, 5, 10}});
  combined.lines.push_back({"from Surcharge Loads", {0, 2, 4}, {0, 5, 10}});
  return {deflection, py, combined};
}

TEST_F(Workbook, ReadBackIndependently) {
  const auto graphs = ThreeGraphs();
  const fs::path book = dir_ / "plots.xlsx";
  WriteWorkbook(book.string(), graphs);
  EXPECT_EQ(CheckedBack(book, graphs), "");
  // Nothing but the workbook is left in the folder.
  EXPECT_EQ(Files(), std::vector<std::string>{"plots.xlsx"});
}

TEST_F(Workbook, GraphWithoutPointsGivesAnEmptyChart) {
  // Earth pressure combined of a run without earth pressure.
  const std::vector<ExportGraph> graphs = {{"Earth Pressure Combined",
                                            "Distributed Load (lbs/in)",
                                            "Depth (ft)",
                                            true,
                                            {{"Total Earth Pressure", {}, {}},
                                             {"from Soils ", {}, {}},
                                             {"from Surcharge Loads", {}, {}}}},
                                           ThreeGraphs()[0]};
  const fs::path book = dir_ / "plots.xlsx";
  WriteWorkbook(book.string(), graphs);
  EXPECT_EQ(CheckedBack(book, graphs), "");
  // Without lines at all the workbook is still written.
  WriteWorkbook(book.string(), {ExportGraph{"p-y Curves", "y (in)", "p (lbs/in)", false, {}}});
  EXPECT_TRUE(fs::exists(book));
}

TEST_F(Workbook, TheCheckerCatchesAWrongCell) {
  // The reader must fail when the workbook differs from the input.
  auto graphs = ThreeGraphs();
  const fs::path book = dir_ / "plots.xlsx";
  WriteWorkbook(book.string(), graphs);
  // The graphs are changed only after writing, so the checker must report a difference. The
  // changed cell is reported on sheet Page_2, the sheet of the second graph.
  graphs[1].lines[2].y[1] = 98;
  // Marking the first graph as not a depth graph must make the checker object to the reversed
  // (maxMin) y axis that the writer gave it.
  graphs[0].depth_graph = false;
  const std::string report = CheckedBack(book, graphs);
  EXPECT_NE(report.find("Page_2 F7"), std::string::npos) << report;
  EXPECT_NE(report.find("Plot_1 axis y: orientation maxMin"), std::string::npos) << report;
}

TEST_F(Workbook, ReplacesAnExistingFileWithUsualPermissions) {
  const fs::path book = dir_ / "plots.xlsx";
  // The writer must replace this older file rather than fail because a file already exists.
  std::ofstream(book) << "an older file";
  WriteWorkbook(book.string(), {ThreeGraphs()[1]});
  EXPECT_EQ(CheckedBack(book, {ThreeGraphs()[1]}), "");
  const auto perms = fs::status(book).permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
  // Others must be able to read the result, which shows the replaced file was not left with the
  // restrictive mode of a temporary file.
  EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << "left private like a temporary";
}

TEST_F(Workbook, FailureLeavesTheTargetAsItWas) {
  const fs::path book = dir_ / "plots.xlsx";
  std::ofstream(book) << "an older file";
  ExportGraph wide{"Too wide", "x", "y", false, {}};
  // A graph with 352 lines is more than the writer accepts, so the write must throw ExportError.
  wide.lines.assign(352, ExportLine{"line", {0, 1}, {0, 1}});
  EXPECT_THROW(WriteWorkbook(book.string(), {wide}), ExportError);
  std::ifstream in(book);
  std::string text;
  std::getline(in, text);
  // After the failure the old content is intact and no temporary file remains.
  EXPECT_EQ(text, "an older file");
  EXPECT_EQ(Files(), std::vector<std::string>{"plots.xlsx"}) << "a temporary file was left";
}

TEST_F(Workbook, UnwritablePlacesGiveAMessageWithTheName) {
  // A path inside a missing folder, and a path that is an existing folder, must both throw an
  // error whose message contains that path.
  const std::vector<fs::path> places = {dir_ / "no such folder" / "plots.xlsx", dir_};
  for (const fs::path& place : places) {
    try {
      WriteWorkbook(place.string(), ThreeGraphs());
      ADD_FAILURE() << "no error for " << place;
    } catch (const ExportError& e) {
      EXPECT_NE(std::string(e.what()).find(place.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(Files().empty());
  // An empty list of graphs is an error, and no file may be created for it.
  EXPECT_THROW(WriteWorkbook((dir_ / "empty.xlsx").string(), {}), ExportError);
  EXPECT_FALSE(fs::exists(dir_ / "empty.xlsx"));
}

}  // namespace
}  // namespace korvex::exporting
