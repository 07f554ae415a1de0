// Filling curve tables from text files and clipboard text.
#include "korvex/tables/curve_text_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "korvex/tables/grid_table.h"
#include "table_fixture.h"

namespace korvex::tables {
namespace {

// The external p-y point table (2 to 17 rows) and the moment-EI point table
// (1 to 100 rows) as the program defines them.
constexpr std::string_view kCurves = R"(
object PYCurve2: TGridTableChart
  Identifier = 38
  Caption = 'External p-y Curve'
  MaxRows = 17
  MinRows = 2
  GetDataFromFile = True
  Col = {
    2
    2 ('Lateral Deflection, y (*)') True False False 'FLOATCOLUMN2' 'L' 0.0
    2 ('Soil Resistance, p') True False False 'FLOATCOLUMN2' 'F/L' 0.0
    True False 0 1 0 0
  }
end
object Rows2: TGridTableChart
  Identifier = 0
  Caption = 'Moment and EI data'
  MaxRows = 100
  GetDataFromFile = True
  Col = {
    2
    2 ('Bending moment') True False False 'FLOATCOLUMN2' 'F-L' 0.0
    2 ('Flexural rigidity') True False False 'FLOATCOLUMN2' 'F-L^2' 0.0
    True False 0 1 0 0
  }
end
)";

using Numbers = std::vector<double>;
using Lines = std::vector<std::string>;

// Numbers are read left to right, separated by blanks, tabs or one comma. Each number must end at
// a separator or at the line end. The first text that is no number ends the line and keeps the
// numbers read so far, so "1;2" yields nothing at all.
TEST(SplitNumbers, SeparatorsAndEndOfNumbers) {
  struct Case {
    std::string line;
    Numbers want;
  };
  const std::vector<Case> cases = {
      {"0 0", {0, 0}},
      {"0.5, 100", {0.5, 100}},  // comma and blank between
      {" \t1\t2  ", {1, 2}},     // leading blanks and tabs, trailing blanks
      {"3,4,", {3, 4}},
      {"5 6\r", {5, 6}},  // a carriage return ends a number
      {"1e3 -2.5E-1 +4", {1000, -0.25, 4}},
      {"Deflection Resistance", {}},  // a heading gives no numbers
      {"1 2 x 3", {1, 2}},            // a word ends the line
      {"1 , 2", {1}},                 // the empty text before the comma ends the line
      {"1,,2", {1}},
      {"1;2", {}},      // a semicolon separates nothing
      {"0,5", {0, 5}},  // the comma separates: "." is the decimal separator
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitNumbers(c.line), c.want) << '"' << c.line << '"';
}

// Twenty numbers on one line; reading keeps the first fifteen and drops the rest.
TEST(SplitNumbers, StopsAfterFifteenNumbers) {
  std::string line;
  for (int i = 1; i <= 20; ++i) line += std::to_string(i) + " ";
  const Numbers got = SplitNumbers(line);
  ASSERT_EQ(got.size(), 15u);
  EXPECT_EQ(got.front(), 1);
  EXPECT_EQ(got.back(), 15);
}

// LF, CR LF and a lone CR all end a line. A final line end adds no empty line, while an empty line
// between two ends is kept.
TEST(TextLines, FileLineEnds) {
  EXPECT_EQ(FileLines("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(FileLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(FileLines("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(FileLines("a\n\nb\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(FileLines("only line\n"), (Lines{"only line"}));
  EXPECT_EQ(FileLines(""), Lines{});
}

TEST(TextLines, ClipboardReadsOnlyEndedLines) {
  // Two lines ended by CR LF: two lines; without the final line end: one.
  EXPECT_EQ(ClipboardLines("1 2\r\n3 4\r\n").size(), 2u);
  EXPECT_EQ(ClipboardLines("1 2\r\n3 4").size(), 1u);
  // A carriage return that is the text's last character ends nothing.
  EXPECT_EQ(ClipboardLines("1 2\r").size(), 0u);
  // The first CR ends "1 2"; the last CR, as the final character, ends nothing.
  EXPECT_EQ(ClipboardLines("1 2\r3 4\r").size(), 1u);
  // Line feeds alone are this platform's line ends.
  EXPECT_EQ(ClipboardLines("1 2\n3 4\n"), (Lines{"1 2", "3 4"}));
  EXPECT_EQ(ClipboardLines(""), Lines{});
}

// Every test starts with two p-y rows whose first row is 7 and 8, so a test can see whether a read
// left the table alone. dir_ is unique per seed and test name and is removed by the destructor.
class CurveTable : public ::testing::Test {
 protected:
  CurveTable() : tables_(kCurves), py_(tables_["PYCurve2"]), mei_(tables_["Rows2"]) {
    py_.SetRowCount(2);
    py_.Column(0).SetText(0, "7");
    py_.Column(1).SetText(0, "8");
    dir_ = std::filesystem::temp_directory_path() /
           ("korvex-curve-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  ~CurveTable() override { std::filesystem::remove_all(dir_); }

  // Binary mode passes the line ends to the reader byte for byte. The temporary stream closes at
  // the end of its statement, before the path is returned, and each call overwrites the same
  // points.txt.
  std::string File(const std::string& text) const {
    const std::string path = (dir_ / "points.txt").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::vector<Numbers> Rows(const TGridTable& t) {
    std::vector<Numbers> rows;
    for (int r = 0; r < t.RowCount(); ++r)
      rows.push_back({static_cast<double>(t.Column(0).GetReal(r)),
                      static_cast<double>(t.Column(1).GetReal(r))});
    return rows;
  }

  testing::Tables tables_;
  TGridTable& py_;
  TGridTable& mei_;
  std::filesystem::path dir_;
};

// The heading line gives no numbers and is skipped. The result counts the rows read, and the table
// is marked changed.
TEST_F(CurveTable, HeadingSkippedAndPointsRead) {
  EXPECT_EQ(ReadCurveFile(py_, File("Deflection Resistance\n0 0\n0.5, 100\n")), 2);
  EXPECT_EQ(Rows(py_), (std::vector<Numbers>{{0, 0}, {0.5, 100}}));
  EXPECT_TRUE(py_.IsChanged());
}

// A file, unlike clipboard text, still reads a last line that has no line end.
TEST_F(CurveTable, FirstLineIsReadWhenMoreFollow) {
  EXPECT_EQ(ReadCurveFile(py_, File("1 10\r\n2 20\r\n3 30")), 3);
  EXPECT_EQ(Rows(py_), (std::vector<Numbers>{{1, 10}, {2, 20}, {3, 30}}));
}

// A file with one line, or with none, reads nothing and keeps the table's two rows.
TEST_F(CurveTable, SingleLineFileLeavesTableUnchanged) {
  const auto before = Rows(py_);
  for (const char* text : {"1 10\n", "1 10", ""}) {
    EXPECT_EQ(ReadCurveFile(py_, File(text)), 0) << text;
    EXPECT_EQ(Rows(py_), before) << text;
  }
}

// Only lines with exactly two numbers, one per column, are read; the three-number and one-number
// lines are skipped.
TEST_F(CurveTable, LinesWithAnotherCountAreSkipped) {
  EXPECT_EQ(ReadCurveFile(py_, File("1 2 3\n4 5\n6\n7 8 9\n10 11\n")), 2);
  EXPECT_EQ(Rows(py_), (std::vector<Numbers>{{4, 5}, {10, 11}}));
}

// With no valid line all five rows stay; the table is not cut to its minimum.
TEST_F(CurveTable, NoValidLineKeepsEveryRow) {
  py_.SetRowCount(5);
  const auto before = Rows(py_);
  EXPECT_EQ(ReadCurveFile(py_, File("y p\n1 2 3\n")), 0);
  EXPECT_EQ(Rows(py_), before);
}

// Thirty valid lines are read only up to MaxRows, 17; the last row, index 16, holds the
// seventeenth line.
TEST_F(CurveTable, ReadingStopsAtMaxRows) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += std::to_string(i) + " " + std::to_string(10 * i) + "\n";
  EXPECT_EQ(ReadCurveFile(py_, File(text)), 17);
  ASSERT_EQ(py_.RowCount(), 17);
  EXPECT_EQ(py_.Column(0).GetReal(16), 17);
  EXPECT_EQ(py_.Column(1).GetReal(16), 170);
}

// Rows beyond the three read are deleted, taking the table from six rows to three.
TEST_F(CurveTable, RowsLeftOverAreDeleted) {
  py_.SetRowCount(6);
  EXPECT_EQ(ReadCurveFile(py_, File("1 1\n2 4\n3 9\n")), 3);
  EXPECT_EQ(Rows(py_), (std::vector<Numbers>{{1, 1}, {2, 4}, {3, 9}}));
}

// The 19-digit input enters rounded to 15 significant digits, while the cell text shows only 8.
TEST_F(CurveTable, NumbersEnterWithFifteenSignificantDigits) {
  EXPECT_EQ(ReadCurveFile(mei_, File("M EI\n0.1234567890123456789 5E6\n2e5 4.5e6\n")), 2);
  EXPECT_EQ(mei_.Column(0).GetText(0), "0.12345679");  // the cell shows 8 digits
  EXPECT_DOUBLE_EQ(static_cast<double>(mei_.Column(0).GetReal(0)), 0.123456789012346);
  EXPECT_EQ(mei_.Column(1).GetReal(0), 5e6);
  EXPECT_EQ(mei_.Column(0).GetReal(1), 2e5);
}

// A missing file and a directory both throw CurveFileError, whose text names the path, and the
// rows stay as they were.
TEST_F(CurveTable, UnreadableFileRaisesWithItsNameAndKeepsTheTable) {
  const auto before = Rows(py_);
  const std::string missing = (dir_ / "missing.txt").string();
  try {
    ReadCurveFile(py_, missing);
    FAIL() << "no error for a missing file";
  } catch (const CurveFileError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(ReadCurveFile(py_, dir_.string()), CurveFileError);
  EXPECT_EQ(Rows(py_), before);
}

// A paste that reads no row keeps all four rows; otherwise the row count becomes the number read.
// "1 2\r\n3 4" reads one row, since an unended last line is dropped.
TEST_F(CurveTable, ClipboardText) {
  struct Case {
    std::string text;
    int rows_read;
  };
  const std::vector<Case> cases = {
      {"1 2\r\n3 4\r\n", 2}, {"1 2\r\n3 4", 1},
      {"1\t2\n3\t4\n", 2},  // tab-separated cells of a spreadsheet
      {"y p\r\n1 2\r\n", 1}, {"1 2", 0},
  };
  for (const Case& c : cases) {
    py_.SetRowCount(4);
    EXPECT_EQ(PasteCurveText(py_, c.text), c.rows_read) << c.text;
    EXPECT_EQ(py_.RowCount(), c.rows_read > 0 ? c.rows_read : 4) << c.text;
  }
  PasteCurveText(py_, "1 2\r\n3 4\r\n");
  EXPECT_EQ(Rows(py_), (std::vector<Numbers>{{1, 2}, {3, 4}}));
}

TEST(CurveTexts, Messages) {
  EXPECT_STREQ(kNoClipboardText, "There is no text on the Clipboard");
  EXPECT_STREQ(kEditorStartError, "An error occurred in running the Word Processor");
}

}  // namespace
}  // namespace korvex::tables
