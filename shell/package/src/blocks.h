#pragma once
// The blocks of the package as the builder makes them, and the input part
// of the package (input_blocks.cpp).
#include <string>
#include <utility>
#include <vector>

#include "korvex/package/package_model.h"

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

// The input of one stage (or of the whole unstaged project) as the dialogs
// and table windows show it: the wall, water and surcharge, the options and
// every table in use, in display units.
void AddStageInput(std::vector<Block>& out, const project::TProgramData& p);

}  // namespace korvex::package::blocks
