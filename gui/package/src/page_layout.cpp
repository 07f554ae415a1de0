/*
 * Lays out the package's blocks on pages before anything is drawn, working in pixels at kDpi. The
 * free functions build fonts, text styles and the sizes of the title block, captions and signature
 * rows, and MeasureTable and FitTable turn a table into column widths that fit the content width.
 * Layout walks the blocks once, in order, keeping a vertical cursor on the last page. Each Place
 * method checks the room left, may start a new page, then appends Placed records, splitting tables
 * across pages. LayOutPages builds a Layout for one run and returns its pages.
 */
#include "page_layout.h"

#include <QFontMetricsF>
#include <algorithm>

#include "korvex/library/text_encoding.h"

namespace korvex::package::layout {

double Pt(double points) {
  // Points are 1/72 inch, so at 300 dpi 12 pt becomes 12 * 300 / 72 = 50 pixels.
  return points * kDpi / 72.0;
}

QFont MakeFont(double points, bool bold, bool italic) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  // No ligatures: "fl" stays two letters, so the text copied or searched
  // out of the PDF reads as it was written.
  f.setStyleStrategy(QFont::PreferNoShaping);
  // Pixel sizes are whole numbers, so the size is rounded to the nearest pixel: 9 pt gives 37.5 +
  // 0.5, which truncates to 38.
  f.setPixelSize(static_cast<int>(Pt(points) + 0.5));
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QString Q(const std::string& s) {
  // Every measurement in this layout passes the stored text through DecodeText first.
  return QString::fromStdString(project::DecodeText(s));
}

// The fields are points, bold, colour, then the space before and after in points. Every kind not
// listed, plain text included, takes the 9 pt default.
TextStyle StyleOf(Block::Kind kind) {
  switch (kind) {
    case Block::Kind::kHeading:
      return {14, true, Qt::black, 4, 6};
    case Block::Kind::kSubheading:
      return {11, true, Qt::black, 6, 4};
    case Block::Kind::kWarning:
      return {9, false, QColor(150, 0, 0), 1, 2};
    default:
      return {9, false, Qt::black, 1, 3};
  }
}

double TitleLeftWidth(double width) {
  // Two 4 pt gaps come off the block width, and 66% of what is left goes to the title.
  return (width - 2 * Pt(4)) * 0.66;
}

TitleText TitleTextFor(const std::string& title, double width) {
  const double left = TitleLeftWidth(width);
  // A long title takes a smaller type, then a second line; it is never cut.
  double points = 10;
  // The size steps down from 10 pt in 0.5 pt steps and stops at 8 pt, so there are at most four
  // reductions. A title still too wide at 8 pt wraps instead.
  while (points > 8 && QFontMetricsF(MakeFont(points, true)).horizontalAdvance(Q(title)) > left)
    points -= 0.5;
  TitleText t;
  t.font = MakeFont(points, true);
  const QFontMetricsF m(t.font);
  // The max keeps at least one line's height, even for an empty title.
  t.height = std::max(m.height(),
                      m.boundingRect(QRectF(0, 0, left, 1e6), Qt::TextWordWrap, Q(title)).height());
  return t;
}

double TitleBlockHeight(const std::string& title, double width) {
  const QFontMetricsF small(MakeFont(8));
  // The height is the larger of the title plus two 8 pt lines or three 8 pt lines, plus a 10 pt
  // margin.
  return std::max(TitleTextFor(title, width).height + 2 * small.height(), 3 * small.height()) +
         Pt(10);
}

double SignaturesHeight(const TextTable& t) {
  // Three rows give 3 * 20 + 8 = 68 pt, about 283 pixels.
  return static_cast<double>(t.rows.size()) * Pt(20) + Pt(8);
}

double CaptionHeight() {
  return QFontMetricsF(MakeFont(8, false, true)).height() + Pt(4);
}

namespace {

// The column count comes from the header. Cells past it are ignored, and short rows simply
// contribute nothing to the missing columns. Each width has the cell padding added on both sides.
TableGeometry MeasureTable(const TextTable& t, double available, double scale) {
  TableGeometry g;
  g.scale = scale;
  const QFontMetricsF cell(MakeFont(kTablePoints * scale));
  const QFontMetricsF head(MakeFont(kTablePoints * scale, true));
  const QFontMetricsF cap(MakeFont(9, true));
  const double pad = Pt(kCellPadPt) * scale;
  const std::size_t n = t.header.size();
  std::vector<double> natural(n, 0), header_full(n, 0);
  for (std::size_t c = 0; c < n; ++c) {
    const QString h = Q(t.header[c]);
    header_full[c] = head.horizontalAdvance(h) + 2 * pad;
    double word = 0;
    // A header may wrap between words, so its longest word sets the column's minimum.
    for (const QString& w : h.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      word = std::max(word, head.horizontalAdvance(w));
    natural[c] = word + 2 * pad;
    for (const auto& row : t.rows)
      if (c < row.size())
        natural[c] = std::max(natural[c], cell.horizontalAdvance(Q(row[c])) + 2 * pad);
  }
  g.widths = natural;
  // Room left over widens the columns whose headers would wrap.
  double spare = available - g.Width();
  // Spare width is handed out from left to right. The leftmost columns whose full header is wider
  // than their natural width get it first, until it runs out.
  for (std::size_t c = 0; c < n && spare > 0; ++c) {
    const double want = std::min(header_full[c] - g.widths[c], spare);
    if (want > 0) {
      g.widths[c] += want;
      spare -= want;
    }
  }
  g.header_height = 0;
  for (std::size_t c = 0; c < n; ++c) {
    // The wrap width is kept at least one pixel so boundingRect always has a positive width.
    const QRectF r = head.boundingRect(QRectF(0, 0, std::max(1.0, g.widths[c] - 2 * pad), 1e6),
                                       Qt::TextWordWrap, Q(t.header[c]));
    g.header_height = std::max(g.header_height, r.height() + 2 * pad);
  }
  // Cells are measured on one line: a row is one cell line plus padding.
  g.row_height = cell.height() + 2 * pad;
  g.caption_width = available;
  // The caption uses a fixed 9 pt bold font, not the table scale, and wraps across the full
  // available width. An empty caption takes no height.
  g.caption_height = t.caption.empty() ? 0
                                       : cap.boundingRect(QRectF(0, 0, available, 1e6),
                                                          Qt::TextWordWrap, Q(t.caption))
                                                 .height() +
                                             Pt(3);
  return g;
}

TableGeometry FitTable(const TextTable& t, double available) {
  TableGeometry g = MeasureTable(t, available, 1);
  // Each attempt remeasures from scratch at a smaller font, 0.95, 0.90 and so on, down to about
  // 0.6. The spare width is therefore spread again at that scale.
  for (double scale = 0.95; g.Width() > available && scale >= 0.6; scale -= 0.05)
    g = MeasureTable(t, available, scale);
  if (g.Width() > available) {
    // Still too wide: the columns share the width in proportion.
    const double f = available / g.Width();
    for (double& w : g.widths) w *= f;
  }
  return g;
}

// The height is a share of the figure's width that depends on its kind. It is capped at 44% of the
// content height, whatever the width.
double FigureHeight(const FigureRef& f, double width, double content_height) {
  double h = 0;
  if (f.kind == FigureRef::Kind::kSideView)
    h = width * 0.75;
  else if (f.kind == FigureRef::Kind::kConventions)
    h = width * 0.42;
  else if (f.kind == FigureRef::Kind::kGraph && f.graph == graphs::GraphKind::kPYCurves)
    h = width * 0.6;
  else
    h = width * 1.2;
  return std::min(h, 0.44 * content_height);
}

// A figure alone in its row that reads best narrower than the page: a depth
// graph.
bool Narrow(const Block& b) {
  // Only a single figure can be narrow. A row of several figures always uses the computed shared
  // width.
  if (b.figures.size() != 1) return false;
  const FigureRef& f = b.figures.front();
  return f.kind == FigureRef::Kind::kPressure ||
         (f.kind == FigureRef::Kind::kGraph && f.graph != graphs::GraphKind::kPYCurves);
}

// Makes a single pass over a package. Run moves the pages out, so each Layout is used once.
class Layout {
 public:
  // The first page exists from the start, so pages_.back() is always valid.
  explicit Layout(const PageGeometry& g) : g_(g) { pages_.emplace_back(); }

  std::vector<std::vector<Placed>> Run(const Package& package) {
    for (const Block& b : package.blocks) Place(b);
    return std::move(pages_);
  }

 private:
  // This can be negative once a block has run past the bottom.
  double Room() const { return g_.content.bottom() - y_; }
  bool PageEmpty() const { return pages_.back().empty(); }
  void NewPage() {
    pages_.emplace_back();
    y_ = g_.content.top();
  }

  void Place(const Block& b) {
    switch (b.kind) {
      case Block::Kind::kPageBreak:
        // A break on an empty page does nothing, so consecutive breaks, or a break at the top,
        // make no blank page.
        if (!PageEmpty()) NewPage();
        return;
      case Block::Kind::kTable:
        PlaceTable(b);
        return;
      case Block::Kind::kFigures:
        PlaceFigures(b);
        return;
      case Block::Kind::kSignatures:
        PlaceSignatures(b);
        return;
      default:
        PlaceText(b);
    }
  }

  void PlaceText(const Block& b) {
    const TextStyle s = StyleOf(b.kind);
    const QFontMetricsF m(MakeFont(s.points, s.bold));
    const QRectF r =
        m.boundingRect(QRectF(0, 0, g_.content.width(), 1e6), Qt::TextWordWrap, Q(b.text));
    // A heading keeps at least a few lines of what follows on its page.
    const double keep = b.kind == Block::Kind::kText || b.kind == Block::Kind::kWarning
                            ? 0
                            : 4 * QFontMetricsF(MakeFont(9)).height();
    const double need = Pt(s.space_before) + r.height() + Pt(s.space_after);
    // On an empty page no break is made, so a block taller than the page is placed anyway.
    if (need + keep > Room() && !PageEmpty()) NewPage();
    // The space before is dropped at the top of a page.
    if (!PageEmpty()) y_ += Pt(s.space_before);
    Placed p;
    p.block = &b;
    p.rect = QRectF(g_.content.left(), y_, g_.content.width(), r.height());
    pages_.back().push_back(p);
    y_ += r.height() + Pt(s.space_after);
  }

  void PlaceTable(const Block& b) {
    const TextTable& t = b.table;
    const TableGeometry geo = FitTable(t, g_.content.width());
    std::size_t row = 0;
    bool continued = false;
    const double gap = Pt(6);
    // The loop runs at least once, so a table with no rows still places its caption and header:
    // fit becomes min(1, 0) = 0.
    do {
      const double head = geo.caption_height + geo.header_height;
      // Up to three rows must fit with the caption and header, or the piece starts on a new page.
      const std::size_t min_rows = std::min<std::size_t>(t.rows.size() - row, 3);
      if (head + static_cast<double>(min_rows) * geo.row_height > Room() && !PageEmpty()) NewPage();
      const double rows_room = Room() - head;
      // At least one row is placed even without room. Otherwise the count is floored: 500 pixels
      // of room at 60 pixels a row gives 8 rows.
      std::size_t fit = static_cast<std::size_t>(std::max(1.0, rows_room / geo.row_height));
      fit = std::min(fit, t.rows.size() - row);
      Placed p;
      p.block = &b;
      p.table = geo;
      p.row_begin = row;
      p.row_end = row + fit;
      // Every piece after the first is marked continued.
      p.continued = continued;
      p.rect = QRectF(g_.content.left(), y_, geo.Width(),
                      head + static_cast<double>(fit) * geo.row_height);
      pages_.back().push_back(p);
      y_ += p.rect.height() + gap;
      row += fit;
      continued = true;
      // A new page follows only when rows remain, so the next block can share the page with the
      // table's last piece.
      if (row < t.rows.size()) NewPage();
    } while (row < t.rows.size());
  }

  void PlaceSignatures(const Block& b) {
    const double height = SignaturesHeight(b.table);
    if (height > Room() && !PageEmpty()) NewPage();
    Placed p;
    p.block = &b;
    p.rect = QRectF(g_.content.left(), y_, g_.content.width(), height);
    pages_.back().push_back(p);
    y_ += height + Pt(10);
  }

  void PlaceFigures(const Block& b) {
    if (b.figures.empty()) return;
    const double gap = Pt(12);
    // A narrow figure gets the width of one of two figures and is centred at the x below.
    const double n = Narrow(b) ? 2 : static_cast<double>(b.figures.size());
    // For example, a 2000 pixel content width, three figures and a 50 pixel gap give (2000 - 100)
    // / 3, about 633 pixels each.
    const double width = (g_.content.width() - (n - 1) * gap) / n;
    double height = 0;
    for (const FigureRef& f : b.figures)
      height = std::max(height, FigureHeight(f, width, g_.content.height()));
    const double need = height + CaptionHeight() + Pt(8);
    if (need > Room() && !PageEmpty()) NewPage();
    double x = g_.content.left() + (Narrow(b) ? (g_.content.width() - width) / 2 : 0);
    for (std::size_t i = 0; i < b.figures.size(); ++i) {
      Placed p;
      p.block = &b;
      p.figure = i;
      p.rect = QRectF(x, y_, width, height);
      pages_.back().push_back(p);
      x += width + gap;
    }
    // The cursor moves past the figures, the caption height and an 8 pt gap.
    y_ += need;
  }

  PageGeometry g_;
  std::vector<std::vector<Placed>> pages_;
  // This initializer reads g_, so it depends on g_ being declared above it.
  double y_ = g_.content.top();
};

}  // namespace

// The geometry is copied into a temporary Layout, which is discarded after it returns its pages.
std::vector<std::vector<Placed>> LayOutPages(const Package& package, const PageGeometry& g) {
  return Layout(g).Run(package);
}

}  // namespace korvex::package::layout
