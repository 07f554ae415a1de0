#pragma once
// The package's pages laid out before they are drawn: fonts and sizes in
// pixels of the page resolution, tables measured (and shrunk to the page
// width), and every block placed on a page, tables split with their header
// repeated. The writer (package_pdf.cpp) then knows the page count before
// it draws the first title block.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

#include "korvex/package/package_model.h"

namespace korvex::package::layout {

// Pages are laid out in pixels of this resolution.
inline constexpr double kDpi = 300;
inline constexpr double kMarginMm = 15;
inline constexpr double kTablePoints = 8;
inline constexpr double kCellPadPt = 3;

// Points to pixels.
double Pt(double points);
QFont MakeFont(double points, bool bold = false, bool italic = false);
QString Q(const std::string& s);

// Styles of the text blocks.
struct TextStyle {
  double points;
  bool bold;
  QColor colour;
  double space_before;  // points
  double space_after;
};
TextStyle StyleOf(Block::Kind kind);

// Column widths and header height of a table at a font scale.
struct TableGeometry {
  double scale = 1;
  std::vector<double> widths;
  double header_height = 0;
  double row_height = 0;
  double caption_height = 0;
  double caption_width = 0;  // the width the caption wraps in
  double Width() const {
    double w = 0;
    for (double x : widths) w += x;
    return w;
  }
};

// One thing placed on a page.
struct Placed {
  const Block* block = nullptr;
  QRectF rect;
  // Tables: the rows on this page and whether the caption is repeated.
  std::size_t row_begin = 0, row_end = 0;
  bool continued = false;
  TableGeometry table;
  // Figures: which of the block's row.
  std::size_t figure = 0;
};

struct PageGeometry {
  QRectF page;     // the whole page
  QRectF content;  // inside the margins, below the title block
  QRectF title;    // the title block
};

// The title block's height for a project title on pages whose content is
// `width` wide: the whole title, in a smaller type or on two lines when long.
double TitleBlockHeight(const std::string& title, double width);
// The title's font and its box's height in the block's left part.
struct TitleText {
  QFont font;
  double height = 0;
};
TitleText TitleTextFor(const std::string& title, double width);
// The left part of the title block (the title and the file) of a block
// `width` wide.
double TitleLeftWidth(double width);
double CaptionHeight();
// The checker's block: a row of 20 points per field.
double SignaturesHeight(const TextTable& t);

// The blocks of `package` placed on pages of geometry `g`.
std::vector<std::vector<Placed>> LayOutPages(const Package& package, const PageGeometry& g);

}  // namespace korvex::package::layout
