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

inline Block Heading(std::string text) {
  Block b;
  b.kind = Block::Kind::kHeading;
  b.text = std::move(text);
  return b;
}

inline Block Subheading(std::string text) {
  Block b;
  b.kind = Block::Kind::kSubheading;
  b.text = std::move(text);
  return b;
}

inline Block Text(std::string text) {
  Block b;
  b.kind = Block::Kind::kText;
  b.text = std::move(text);
  return b;
}

inline Block Warning(std::string text) {
  Block b;
  b.kind = Block::Kind::kWarning;
  b.text = std::move(text);
  return b;
}

inline Block TableBlock(TextTable table) {
  Block b;
  b.kind = Block::Kind::kTable;
  b.table = std::move(table);
  return b;
}

inline Block PageBreak() {
  Block b;
  b.kind = Block::Kind::kPageBreak;
  return b;
}

inline Block Figures(std::vector<FigureRef> figures) {
  Block b;
  b.kind = Block::Kind::kFigures;
  b.figures = std::move(figures);
  return b;
}

// The input of one stage (or of the whole unstaged project) as the dialogs
// and table windows show it: the wall, water and surcharge, the options and
// every table in use, in display units.
void AddStageInput(std::vector<Block>& out, const project::TProgramData& p);

}  // namespace korvex::package::blocks
