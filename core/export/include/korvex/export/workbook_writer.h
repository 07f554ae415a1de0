#pragma once
// The result graphs written into a spreadsheet workbook (.xlsx).
//
// Sheets, in order: "Legend" (an index with a link to every data sheet),
// then per graph n (from 1) the data sheet "Page_" n and the chart sheet
// "Plot_" n.
//
// Legend: row 2, columns B to F, the bold, vertically centred headings; from
// row 3 the running numbers in column B and per graph in row n + 2 its
// caption (C), "Page_" n linked to that sheet's A1 (D), "Plot_" n (E) and the
// status "Complete" (F).
//
// Page_n: A1 the caption; A2 "X" and B2 the X-axis caption, A3 "Y" and B3
// the Y-axis caption; G1 the link "Go to Legend Page"; line k (from 1) in the
// columns 2k - 1 and 2k: row 4 its name, row 5 "X" and "Y", from row 6 its
// points (values rounded to 15 significant digits).
//
// Plot_n: an XY scatter with straight lines and markers, one series per line
// (named after it, X and Y from its column pair), no title, both axes titled
// with the captions and with major gridlines, the value axis reversed for
// depth graphs, the legend bordered in black on white.
//
// The workbook is written beside the target under a temporary name and
// renamed over the target only when complete, so a failure never leaves a
// partial workbook under the chosen name.
#include <stdexcept>
#include <string>
#include <vector>

namespace korvex::exporting {

struct ExportLine {
  std::string name;  // the legend text of the line
  std::vector<double> x;
  std::vector<double> y;  // as many values as x
};

struct ExportGraph {
  std::string caption;    // the graph's name ("Deflection vs Depth")
  std::string x_caption;  // axis captions with their units ("Deflection (in)")
  std::string y_caption;
  bool depth_graph = false;  // depth runs downwards: the value axis is reversed
  std::vector<ExportLine> lines;
};

// A workbook that could not be written; what() is the message to show.
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Spreadsheet column letters of the 1-based column n: "A" to "Z" for 1 to
// 26, "AA" to "ZZ" for 27 to 702, "" outside 1 to 702.
std::string ColumnLetters(int n);

// The sheet texts of the Legend.
inline constexpr const char* kLegendSheet = "Legend";
inline constexpr const char* kLegendLinkText = "Go to Legend Page";
inline constexpr const char* kStatusComplete = "Complete";
extern const char* const kLegendHeadings[5];

// Writes `graphs` (in order) into the workbook `path`, replacing a file of
// that name. ExportError when there is nothing to write (no graph) or the
// file cannot be written; the target is then left as it was.
void WriteWorkbook(const std::string& path, const std::vector<ExportGraph>& graphs);

}  // namespace korvex::exporting
