#pragma once
// Filling a curve table (moment-EI points, external p-y points) from a text
// file or from clipboard text.
//
// A line is split into at most 15 numbers; a line whose count of numbers
// equals the table's column count fills the next row (rows are appended as
// needed, up to MaxRows), any other line is skipped. When at least one row
// was filled, the rows left over from before are deleted. Numbers reach the
// cells as their text in general format with 15 significant digits through
// the column's SetText, so they are taken in the units the captions show.
//
// Numbers in these texts use "." as the decimal separator whatever the
// locale (the comma separates numbers).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::tables {

class TGridTable;

inline constexpr int kMaxNumbersPerLine = 15;
inline constexpr const char* kNoClipboardText = "There is no text on the Clipboard";
inline constexpr const char* kEditorStartError = "An error occurred in running the Word Processor";

// A file that cannot be opened or read; what() is the message to show.
class CurveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The numbers at the start of a line. Leading blanks and tabs are dropped;
// a blank, tab, comma or carriage return ends a number; a text that is not
// a number (an empty one between two separators included) ends the line.
std::vector<double> SplitNumbers(std::string_view line);

// The lines of a file's text: each ends at a line feed, a carriage return
// or both together. A final line end adds no empty line.
std::vector<std::string> FileLines(std::string_view text);

// The lines of clipboard text that are read: each ends at a carriage return
// with the line feed that follows it, at a carriage return that is not the
// text's last character, or at a line feed alone. Text after the last line
// end is not read.
std::vector<std::string> ClipboardLines(std::string_view text);

// Fills `table` from `lines` by the rules above; returns the rows filled.
int ReadCurveLines(TGridTable& table, const std::vector<std::string>& lines);

// "Read values from File": a file of a single line (or none) leaves the
// table unchanged. CurveFileError when the file cannot be read (the table is
// then unchanged); a cell's entry error escapes with the rows filled so far.
int ReadCurveFile(TGridTable& table, const std::string& path);

// "Paste values from Clipboard (text)".
int PasteCurveText(TGridTable& table, std::string_view text);

}  // namespace korvex::tables
