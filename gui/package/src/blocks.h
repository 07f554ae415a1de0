#pragma once
// The blocks of the package as the builder makes them, and the input part
// of the package (input_blocks.cpp).
#include <string>
#include <utility>
#include <vector>

#include "korvex/engine/analysis.h"
#include "korvex/package/package_model.h"
#include "korvex/package/project_use.h"

namespace korvex::project {
class TProgramData;
}

namespace korvex::package::blocks {

// A block of `kind`, with its text, table or figures.
inline Block MakeBlock(Block::Kind kind, std::string text = {}, TextTable table = {},
                       std::vector<FigureRef> figures = {}) {
  Block b;
  b.kind = kind;
  b.text = std::move(text);
  b.table = std::move(table);
  b.figures = std::move(figures);
  return b;
}
inline Block Heading(std::string text) {
  return MakeBlock(Block::Kind::kHeading, std::move(text));
}
inline Block Subheading(std::string text) {
  return MakeBlock(Block::Kind::kSubheading, std::move(text));
}
inline Block Text(std::string text) {
  return MakeBlock(Block::Kind::kText, std::move(text));
}
inline Block Warning(std::string text) {
  return MakeBlock(Block::Kind::kWarning, std::move(text));
}
inline Block TableBlock(TextTable table) {
  return MakeBlock(Block::Kind::kTable, {}, std::move(table));
}
inline Block PageBreak() {
  return MakeBlock(Block::Kind::kPageBreak);
}
inline Block Figures(std::vector<FigureRef> figures) {
  return MakeBlock(Block::Kind::kFigures, {}, {}, std::move(figures));
}
inline FigureRef Figure(FigureRef::Kind kind, int index, std::string caption,
                        graphs::GraphKind graph = graphs::GraphKind::kDeflection) {
  FigureRef f;
  f.kind = kind;
  f.graph = graph;
  f.index = index;
  f.caption = std::move(caption);
  return f;
}

// A row of a quantity's table: what, value, unit.
inline std::vector<std::string> Fact(std::string what, std::string value, std::string unit = {}) {
  return {std::move(what), std::move(value), std::move(unit)};
}

// "Header (unit)".
inline std::string WithUnit(const std::string& header, const std::string& unit) {
  return header + " (" + unit + ")";
}

// The input of one stage (or of the whole unstaged project) as the dialogs
// and table windows show it: the wall, water and surcharge, the options and
// every table in use, in display units, numbers as they were typed (seven
// significant digits: no 999.99999 for 1000). Inputs the analysis does not
// use are left out and named in one line.
void AddStageInput(std::vector<Block>& out, const project::TProgramData& p);

// The earth-pressure code a stage is written with (0 none, 1 user-given, 2
// triangular, 3 trapezoidal) and whether its soil layers take part.
int EarthPressureCode(const project::TProgramData& p);
bool UsesSoilLayers(const project::TProgramData& p);

// The first results page's conventions: the positive directions with their
// picture, what width the results are for, the tieback forces' sign, the
// end stations' half EI and the units of every table and figure.
void AddConventions(std::vector<Block>& out, const ProjectUse& use);

// One problem's results: closure, conditions and warnings, the largest
// values, the tieback forces at the depth where each acts, its graphs.
void AddProblemResults(std::vector<Block>& out, const engine::ProblemResult& r,
                       const std::string& name, int index);

// One problem's generated loads and springs: the applied pressure diagram,
// the layers with their coefficients and resultants, and the table of the
// generated curves with what made each face.
// `stage` is the input the problem was analysed with.
void AddGeneratedLoads(std::vector<Block>& out, const engine::ProblemResult& r,
                       const std::string& name, int index, const project::TProgramData& stage);

// The results at every station of one problem (the appendix).
void AddStationTable(std::vector<Block>& out, const engine::ProblemResult& r,
                     const std::string& name);

// The assumptions and limitations that apply to the project, quoted from
// the technical manual.
void AddLimitations(std::vector<Block>& out, const ProjectUse& use);

}  // namespace korvex::package::blocks
