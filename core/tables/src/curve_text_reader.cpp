/*
 * Turns lines of plain text, read from a file or pasted, into numeric rows of a TGridTable. The
 * text is first cut into lines, then each line is split into numbers. ReadCurveLines keeps only
 * lines with exactly one number per column and writes them into rows from the top. File text and
 * pasted text differ only in how line ends and the last line are treated; both then go through
 * ReadCurveLines, which also trims leftover rows.
 */
#include "korvex/tables/curve_text_reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "korvex/numeric/number_text.h"
#include "korvex/tables/column.h"
#include "korvex/tables/grid_table.h"

namespace korvex::tables {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// Rows are filled up to MaxRows (0: no limit).
bool RoomLeft(const TGridTable& table, int filled) {
  // A negative MaxRows also counts as no limit.
  return table.MaxRows() <= 0 || filled < table.MaxRows();
}

}  // namespace

// Words are split on blanks, tabs, commas or carriage returns. Reading stops at the first word
// ParseReal rejects and keeps the numbers before it, so "1, 2 x 3" gives {1, 2}. At most
// kMaxNumbersPerLine numbers are taken.
std::vector<double> SplitNumbers(std::string_view line) {
  std::vector<double> numbers;
  std::size_t pos = 0;
  while (static_cast<int>(numbers.size()) < kMaxNumbersPerLine) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::size_t end = pos;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    const bool last = end == line.size();
    const std::string_view word = line.substr(pos, end - pos);
    // A trailing separator leaves an empty last word, which ends the line without failing, so "1 2
    // " gives {1, 2}.
    if (last && word.empty()) break;
    long double x = 0;
    if (numeric::ParseReal(word, x, true) != numeric::RealParse::kOk) break;
    numbers.push_back(static_cast<double>(x));
    if (last) break;
    pos = end + 1;
  }
  return numbers;
}

// Each of "\n", "\r" and "\r\n" ends a line. A final line with no line end is kept, and a line end
// at the very end adds no empty line, so "a\r\nb\n" gives {"a", "b"}. Empty text gives no lines.
std::vector<std::string> FileLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

// Unlike FileLines, only text followed by a line end is taken: "1 2\r\n3 4" gives {"1 2\r"}, and
// the unended "3 4" is dropped.
std::vector<std::string> ClipboardLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end >= text.size()) break;  // no line end: the rest is not read
    if (text[end] == '\r') {
      if (end + 1 == text.size()) break;  // a carriage return that ends the text
      // The line keeps its carriage return, which separates like a blank.
      lines.emplace_back(text.substr(start, end - start + 1));
      start = end + 1;
      // Indexing here stays in range because the check above proved that a character follows the
      // carriage return.
      if (text[start] == '\n') ++start;
    } else {
      lines.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  return lines;
}

// Lines whose count of numbers differs from ColumnCount, such as headings or blank lines, are
// skipped without using a row. filled counts the rows written and is the result.
int ReadCurveLines(TGridTable& table, const std::vector<std::string>& lines) {
  int filled = 0;
  const int columns = table.ColumnCount();
  for (const std::string& line : lines) {
    if (!RoomLeft(table, filled)) break;
    const std::vector<double> numbers = SplitNumbers(line);
    if (static_cast<int>(numbers.size()) != columns) continue;
    // The table grows one row group at a time, and only once the rows it already has are used up.
    if (filled >= table.RowCount()) table.AppendGroup();
    for (int c = 0; c < columns; ++c) {
      // Read numbers, not typed entries: taken with 15 significant digits.
      long double x = 0;
      // The round trip through FormatGeneral drops binary noise: 0.30000000000000004 is stored as
      // 0.3.
      numeric::ParseReal(numeric::FormatGeneral(numbers[static_cast<std::size_t>(c)], 15), x);
      table.Column(c).SetReal(filled, x);
    }
    ++filled;
  }
  // When no row was read, the table is left as it was. Otherwise DeleteGroup at row filled repeats
  // until no more than filled rows remain.
  if (filled > 0)
    while (table.RowCount() > filled) table.DeleteGroup(filled);
  return filled;
}

int ReadCurveFile(TGridTable& table, const std::string& path) {
  std::error_code ec;
  // The error_code form does not throw. A failed check reads as "not a folder", and the open below
  // then reports the error.
  if (std::filesystem::is_directory(path, ec))
    throw CurveFileError("Cannot read \"" + path + "\": it is a folder, not a file.");
  // Binary mode keeps carriage returns, so FileLines sees every form of line end.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw CurveFileError("Cannot open the file \"" + path + "\": " + std::strerror(errno) + ".");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw CurveFileError("Cannot read the file \"" + path + "\".");
  const std::vector<std::string> lines = FileLines(text.str());
  // A file of one line (a heading at most) gives nothing to read.
  if (lines.size() <= 1) return 0;
  return ReadCurveLines(table, lines);
}

// Unlike a file, pasted text of a single ended line is still read.
int PasteCurveText(TGridTable& table, std::string_view text) {
  return ReadCurveLines(table, ClipboardLines(text));
}

}  // namespace korvex::tables
