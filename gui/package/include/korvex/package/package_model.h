#pragma once
// The calculation package: what an engineer hands to a checker, as data.
//
// BuildPackage turns the project's input (one project per stage) and the
// finished analysis into an ordered list of blocks: headings, short texts,
// warnings, tables in the project's display units and references to
// figures. The numbers come from the analysis's data, never from the
// report's text. The PDF writer (package_pdf.h) lays the blocks out on
// pages and draws the figures; nothing here needs Qt.
#include <string>
#include <vector>

#include "korvex/design/section_check.h"
#include "korvex/engine/analysis.h"
#include "korvex/plots/graph_set.h"

namespace korvex::project {
class TProgramData;
}

namespace korvex::package {

// What the title block of every page shows (the page number is added by the
// writer).
struct TitleBlock {
  std::string project_title;
  std::string data_file;    // the file name, without its folder
  std::string analysed_at;  // "2026-12-13 14:05"
  std::string program_version;
  std::string engine_version;
};

struct TextTable {
  std::string caption;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// A figure of the package: the side view of a stage's input, one result
// graph of one problem, the picture of the positive directions, or the
// generated earth pressure applied to one problem.
struct FigureRef {
  enum class Kind { kSideView, kGraph, kConventions, kPressure };
  Kind kind = Kind::kGraph;
  graphs::GraphKind graph = graphs::GraphKind::kDeflection;
  int index = 0;  // the stage (side view) or the problem (graph, pressure), from 0
  std::string caption;
};

struct Block {
  enum class Kind {
    kHeading,     // a section: "Input", "Results", "Appendix"
    kSubheading,  // a stage or a problem
    kText,
    kWarning,  // a warning of the report or a condition of the solution
    kTable,
    kFigures,  // one row of figures side by side
    kPageBreak,
    // The checker's block: a box of fields (table rows of a name and a
    // value), each value on a line to sign where it is empty.
    kSignatures,
  };
  Kind kind = Kind::kText;
  std::string text;
  TextTable table;
  std::vector<FigureRef> figures;
};

struct Package {
  TitleBlock title;
  std::vector<Block> blocks;
};

// The checker's block of the first page: empty fields are lines to sign.
struct CheckerFields {
  std::string prepared_by;
  std::string checked_by;
  std::string date;
  std::string revision;
};

struct PackageSource {
  // The input of each stage, in order (one project for an unstaged file);
  // not owned.
  std::vector<const project::TProgramData*> stages;
  const engine::Analysis* analysis = nullptr;
  TitleBlock title;
  // The section check's settings beside the data file (none: no check), or
  // why they cannot be used.
  design::SectionSettings section;
  std::string section_error;
  CheckerFields checker;
};

// The package of a finished analysis.
Package BuildPackage(const PackageSource& source);

// The p-y curves a figure draws out of `count`: all of them up to
// kMostCurvesDrawn, else every k-th (k the smallest step that keeps within
// the limit) and the last, so the legend stays readable.
inline constexpr int kMostCurvesDrawn = 10;
std::vector<int> CurvesDrawn(int count);

// Numbers as the package prints them: four significant digits, "." whatever
// the locale (as the runner's printed summary).
std::string FormatValue(double value);

// The heading of problem `index` (from 0) of a run: "Stage 2", "Short-term",
// "Long-term", or "Analysis" for a single problem.
std::string ProblemName(const engine::Analysis& analysis, int stage_count, bool long_term,
                        int index);

}  // namespace korvex::package
