/*
 * Writes a Package to a PDF file in two passes. Layout walks the blocks in order and places each
 * on a page in 300-per-inch pixel coordinates. It moves to a new page when a block does not fit,
 * and splits long tables over pages. Each page is then painted with its title block, which needs
 * the total page count, and its placed items. Table column widths are measured and fitted once
 * before placing, and the same geometry is reused for painting. WritePackageFile runs the whole
 * path from a request: read stages, build the package, write the PDF.
 */
#include "korvex/package/package_pdf.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "korvex/package/package_input.h"
#include "korvex/project/names_file_writer.h"

namespace korvex::package {
namespace {

// Pages are laid out in pixels of this resolution.
constexpr double kDpi = 300;
// Margin on every side of the page; the page layout itself is given no margins.
constexpr double kMarginMm = 15;

// Points to layout pixels: 9 pt is 37.5 px and 12 pt is 50 px.
double Pt(double points) {
  return points * kDpi / 72.0;
}

QFont MakeFont(double points, bool bold = false, bool italic = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  // No ligatures: "fl" stays two letters, so the text copied or searched
  // out of the PDF reads as it was written.
  f.setStyleStrategy(QFont::PreferNoShaping);
  // Pixel size is rounded to nearest, so 9 pt gives 38 px.
  f.setPixelSize(static_cast<int>(Pt(points) + 0.5));
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Styles of the text blocks.
struct TextStyle {
  double points;
  bool bold;
  QColor colour;
  double space_before;  // points
  double space_after;
};

// Any kind not listed, kText included, uses the body style.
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

constexpr double kTablePoints = 8;
constexpr double kCellPadPt = 3;

// Column widths and header height of a table at a font scale.
struct TableGeometry {
  double scale = 1;
  std::vector<double> widths;
  double header_height = 0;
  double row_height = 0;
  double caption_height = 0;
  double Width() const {
    double w = 0;
    for (double x : widths) w += x;
    return w;
  }
};

// Each column's natural width is the wider of its longest header word and its widest cell, plus
// padding on both sides, so headers may wrap at spaces but no word is split. header_full is the
// width of the header on one line. Cells past the header's column count are ignored.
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
  // Spare width goes to columns left to right, each up to its one-line header width, so earlier
  // columns are served first.
  for (std::size_t c = 0; c < n && spare > 0; ++c) {
    const double want = std::min(header_full[c] - g.widths[c], spare);
    if (want > 0) {
      g.widths[c] += want;
      spare -= want;
    }
  }
  g.header_height = 0;
  for (std::size_t c = 0; c < n; ++c) {
    // The header height is that of the tallest wrapped header at the final widths; the wrap width
    // is held at 1 pixel or more.
    const QRectF r = head.boundingRect(QRectF(0, 0, std::max(1.0, g.widths[c] - 2 * pad), 1e6),
                                       Qt::TextWordWrap, Q(t.header[c]));
    g.header_height = std::max(g.header_height, r.height() + 2 * pad);
  }
  g.row_height = cell.height() + 2 * pad;
  // The caption is always 9 pt bold, unscaled, and takes no height when empty.
  g.caption_height = t.caption.empty() ? 0 : cap.height() + Pt(3);
  return g;
}

// Tries the full font, then scales it down in steps of 0.05 to about 0.6 until the table fits. If
// it still does not fit, widths are multiplied by available / width: 1200 px into 1000 px
// multiplies each by 0.833. Cell text too long for its column is then elided when painted.
TableGeometry FitTable(const TextTable& t, double available) {
  TableGeometry g = MeasureTable(t, available, 1);
  for (double scale = 0.95; g.Width() > available && scale >= 0.6; scale -= 0.05)
    g = MeasureTable(t, available, scale);
  if (g.Width() > available) {
    // Still too wide: the columns share the width in proportion.
    const double f = available / g.Width();
    for (double& w : g.widths) w *= f;
  }
  return g;
}

// One thing placed on a page.
struct Placed {
  const Block* block = nullptr;
  QRectF rect;
  // Tables: the rows on this page and whether the caption is repeated.
  std::size_t row_begin = 0, row_end = 0;
  // Figures: which of the block's row.
  std::size_t figure = 0;
  // Set on every chunk after a table's first, so its caption gets "(continued)".
  bool continued = false;
  // The geometry is measured once per table and copied into each of its chunks.
  TableGeometry table;
};

struct PageGeometry {
  QRectF page;     // the whole page
  QRectF content;  // inside the margins, below the title block
  QRectF title;    // the title block
};

// The left column holds a title line and two small lines, the right column three small lines. The
// height is the taller of the two plus 10 pt, which covers the 4 pt padding painted on each side.
double TitleBlockHeight() {
  const QFontMetricsF big(MakeFont(10, true));
  const QFontMetricsF small(MakeFont(8));
  return std::max(big.height() + 2 * small.height(), 3 * small.height()) + Pt(10);
}

// Side views and p-y figures are three quarters as tall as wide, and other graphs 1.2 times as
// tall. All are capped at 44% of the content height.
double FigureHeight(const FigureRef& f, double width, double content_height) {
  double h = 0;
  if (f.kind == FigureRef::Kind::kSideView)
    h = width * 0.75;
  else if (f.graph == graphs::GraphKind::kPYCurves)
    h = width * 0.75;
  else
    h = width * 1.2;
  return std::min(h, 0.44 * content_height);
}

double CaptionHeight() {
  return QFontMetricsF(MakeFont(8, false, true)).height() + Pt(4);
}

class Layout {
 public:
  // Starts with one empty page, so Place always has a current page.
  explicit Layout(const PageGeometry& g) : g_(g) { pages_.emplace_back(); }

  // Moves the pages out, so Run is meant for a single call.
  std::vector<std::vector<Placed>> Run(const Package& package) {
    for (const Block& b : package.blocks) Place(b);
    return std::move(pages_);
  }

 private:
  // Height left on the current page below y_.
  double Room() const { return g_.content.bottom() - y_; }
  bool PageEmpty() const { return pages_.back().empty(); }
  void NewPage() {
    pages_.emplace_back();
    y_ = g_.content.top();
  }

  void Place(const Block& b) {
    switch (b.kind) {
      case Block::Kind::kPageBreak:
        // A break on an empty page is dropped, so leading or repeated breaks add no blank pages.
        if (!PageEmpty()) NewPage();
        return;
      case Block::Kind::kTable:
        PlaceTable(b);
        return;
      case Block::Kind::kFigures:
        PlaceFigures(b);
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
    // A block moves to a new page only if the current page already holds something. A block taller
    // than a whole page is placed anyway and runs past the bottom.
    if (need + keep > Room() && !PageEmpty()) NewPage();
    // No space is added before a block at the top of a page.
    if (!PageEmpty()) y_ += Pt(s.space_before);
    Placed p;
    p.block = &b;
    p.rect = QRectF(g_.content.left(), y_, g_.content.width(), r.height());
    pages_.back().push_back(p);
    y_ += r.height() + Pt(s.space_after);
  }

  // The do-while places the caption and header even for a table with no rows.
  void PlaceTable(const Block& b) {
    const TextTable& t = b.table;
    const TableGeometry geo = FitTable(t, g_.content.width());
    std::size_t row = 0;
    bool continued = false;
    const double gap = Pt(6);
    do {
      const double head = geo.caption_height + geo.header_height;
      const std::size_t min_rows = std::min<std::size_t>(t.rows.size() - row, 3);
      // Starts a new page unless the caption, header and up to three rows fit. So a table does not
      // begin at the foot of a page with fewer than three rows, unless it has fewer left.
      if (head + static_cast<double>(min_rows) * geo.row_height > Room() && !PageEmpty()) NewPage();
      const double rows_room = Room() - head;
      // At least one row per chunk, even with no room, so the loop always advances. With 2000 px
      // of room, 150 px of head and 50 px rows, 37 rows fit.
      std::size_t fit = static_cast<std::size_t>(std::max(1.0, rows_room / geo.row_height));
      fit = std::min(fit, t.rows.size() - row);
      Placed p;
      p.block = &b;
      p.table = geo;
      p.row_begin = row;
      p.row_end = row + fit;
      p.continued = continued;
      p.rect = QRectF(g_.content.left(), y_, geo.Width(),
                      head + static_cast<double>(fit) * geo.row_height);
      pages_.back().push_back(p);
      y_ += p.rect.height() + gap;
      row += fit;
      continued = true;
      // Rows left over go on the next page as a continued chunk.
      if (row < t.rows.size()) NewPage();
    } while (row < t.rows.size());
  }

  // All figures of a row share one width and the tallest height. With 2 figures and 2000 px of
  // content, each is (2000 - 50) / 2 = 975 px wide.
  void PlaceFigures(const Block& b) {
    if (b.figures.empty()) return;
    const double gap = Pt(12);
    const double n = static_cast<double>(b.figures.size());
    const double width = (g_.content.width() - (n - 1) * gap) / n;
    double height = 0;
    for (const FigureRef& f : b.figures)
      height = std::max(height, FigureHeight(f, width, g_.content.height()));
    // The room below the figures holds the caption that PaintPage draws, plus 8 pt.
    const double need = height + CaptionHeight() + Pt(8);
    if (need > Room() && !PageEmpty()) NewPage();
    double x = g_.content.left();
    for (std::size_t i = 0; i < b.figures.size(); ++i) {
      Placed p;
      p.block = &b;
      p.figure = i;
      p.rect = QRectF(x, y_, width, height);
      pages_.back().push_back(p);
      x += width + gap;
    }
    y_ += need;
  }

  PageGeometry g_;
  std::vector<std::vector<Placed>> pages_;
  // Initialised from g_, which must stay declared before y_.
  double y_ = g_.content.top();
};

// Shrinks the title by half points down to 7 pt, then elides it at the right; the data file name
// is elided in the middle. The left 66% holds the title, the data file and a fixed line. The rest
// holds three right-aligned lines, ending with the 1-based page number.
void PaintTitleBlock(QPainter& p, const PageGeometry& g, const TitleBlock& t, int page, int pages) {
  const QRectF r = g.title;
  const double pad = Pt(4);
  p.setPen(QPen(Qt::black, Pt(0.75)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
  const double left_width = inner.width() * 0.66;
  // A long title takes a smaller type before it is cut short.
  double title_points = 10;
  while (title_points > 7 &&
         QFontMetricsF(MakeFont(title_points, true)).horizontalAdvance(Q(t.project_title)) >
             left_width)
    title_points -= 0.5;
  const QFont big = MakeFont(title_points, true), small = MakeFont(8);
  const QFontMetricsF bm(big), sm(small);
  p.setFont(big);
  p.drawText(QRectF(inner.left(), inner.top(), left_width, bm.height()),
             Qt::AlignLeft | Qt::AlignTop,
             bm.elidedText(Q(t.project_title), Qt::ElideRight, left_width));
  p.setFont(small);
  p.drawText(
      QRectF(inner.left(), inner.top() + bm.height(), left_width, sm.height()),
      Qt::AlignLeft | Qt::AlignTop,
      sm.elidedText(QStringLiteral("Data file: ") + Q(t.data_file), Qt::ElideMiddle, left_width));
  p.drawText(QRectF(inner.left(), inner.top() + bm.height() + sm.height(), left_width, sm.height()),
             Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Calculation package"));
  const QRectF right(inner.left() + left_width, inner.top(), inner.width() - left_width,
                     inner.height());
  const QStringList lines = {QStringLiteral("Analysed: ") + Q(t.analysed_at),
                             QStringLiteral("Korvex ") + Q(t.program_version) +
                                 QStringLiteral(", engine ") + Q(t.engine_version),
                             QStringLiteral("Page %1 of %2").arg(page).arg(pages)};
  for (int i = 0; i < lines.size(); ++i)
    p.drawText(QRectF(right.left(), right.top() + i * sm.height(), right.width(), sm.height()),
               Qt::AlignRight | Qt::AlignTop, lines[i]);
}

void PaintTable(QPainter& p, const Placed& placed) {
  const TextTable& t = placed.block->table;
  const TableGeometry& g = placed.table;
  const double pad = Pt(kCellPadPt) * g.scale;
  double y = placed.rect.top();
  if (!t.caption.empty()) {
    p.setFont(MakeFont(9, true));
    p.setPen(Qt::black);
    // The caption is not wrapped and may reach past the table's width.
    p.drawText(QRectF(placed.rect.left(), y, placed.rect.width() * 4, g.caption_height),
               Qt::AlignLeft | Qt::AlignTop,
               Q(t.caption) + (placed.continued ? QStringLiteral(" (continued)") : QString()));
    y += g.caption_height;
  }
  const double left = placed.rect.left();
  const double width = g.Width();
  // Header on a light band.
  p.fillRect(QRectF(left, y, width, g.header_height), QColor(230, 234, 240));
  p.setFont(MakeFont(kTablePoints * g.scale, true));
  double x = left;
  for (std::size_t c = 0; c < t.header.size(); ++c) {
    p.drawText(QRectF(x + pad, y + pad, g.widths[c] - 2 * pad, g.header_height - 2 * pad),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, Q(t.header[c]));
    x += g.widths[c];
  }
  y += g.header_height;
  p.setPen(QPen(Qt::black, Pt(0.5)));
  p.drawLine(QPointF(left, y), QPointF(left + width, y));
  const QFont cell = MakeFont(kTablePoints * g.scale);
  p.setFont(cell);
  const QFontMetricsF cm(cell);
  for (std::size_t r = placed.row_begin; r < placed.row_end; ++r) {
    // Stripes count from the first row on this page, so each chunk starts with an unshaded row.
    if ((r - placed.row_begin) % 2 == 1)
      p.fillRect(QRectF(left, y, width, g.row_height), QColor(246, 247, 249));
    x = left;
    const auto& row = t.rows[r];
    for (std::size_t c = 0; c < t.header.size(); ++c) {
      if (c < row.size()) {
        const QString text = Q(row[c]);
        // Numbers line up on the right, words on the left.
        const bool number =
            !row[c].empty() && (std::isdigit(static_cast<unsigned char>(row[c][0])) ||
                                row[c][0] == '-' || row[c][0] == '.');
        // A cell counts as a number when it starts with a digit, '-' or '.', so "-inf" goes right
        // and "nan" left. Elision allows one pixel beyond the inner cell width.
        p.drawText(QRectF(x + pad, y, g.widths[c] - 2 * pad, g.row_height),
                   (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   cm.elidedText(text, Qt::ElideRight, g.widths[c] - 2 * pad + 1));
      }
      x += g.widths[c];
    }
    y += g.row_height;
  }
  p.setPen(QPen(Qt::black, Pt(0.5)));
  p.drawLine(QPointF(left, y), QPointF(left + width, y));
}

// Items are painted in placement order. Figures are drawn by PackageFigures into their rect, with
// the caption in the space PlaceFigures kept below them.
void PaintPage(QPainter& p, const std::vector<Placed>& items, const PackageFigures& figures) {
  for (const Placed& item : items) {
    const Block& b = *item.block;
    switch (b.kind) {
      case Block::Kind::kTable:
        PaintTable(p, item);
        break;
      case Block::Kind::kFigures: {
        const FigureRef& f = b.figures[item.figure];
        figures.Paint(p, item.rect, f);
        p.setPen(Qt::black);
        p.setFont(MakeFont(8, false, true));
        p.drawText(QRectF(item.rect.left(), item.rect.bottom() + Pt(2), item.rect.width(),
                          CaptionHeight()),
                   Qt::AlignHCenter | Qt::AlignTop, Q(f.caption));
        break;
      }
      default: {
        const TextStyle s = StyleOf(b.kind);
        p.setFont(MakeFont(s.points, s.bold));
        p.setPen(s.colour);
        p.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(b.text));
      }
    }
  }
}

}  // namespace

// A locale measuring in US imperial units gets Letter. Otherwise its territory is looked up in the
// list, and everything else gets A4.
Paper PaperForLocale(const QLocale& locale) {
  // The countries that print on Letter (Canada and Mexico among them,
  // though they measure in metric units).
  static constexpr QLocale::Territory kLetter[] = {
      QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,    QLocale::Philippines,
      QLocale::Chile,        QLocale::Colombia,   QLocale::Venezuela, QLocale::CostaRica,
      QLocale::Guatemala,    QLocale::ElSalvador, QLocale::Panama,    QLocale::PuertoRico,
      QLocale::Nicaragua,    QLocale::Belize};
  if (locale.measurementSystem() == QLocale::ImperialUSSystem) return Paper::kLetter;
  for (const QLocale::Territory t : kLetter)
    if (locale.territory() == t) return Paper::kLetter;
  return Paper::kA4;
}

// Case-insensitive, so "A4" and "LETTER" parse; anything else, surrounding spaces included, gives
// nullopt.
std::optional<Paper> ParsePaper(std::string_view text) {
  std::string lower;
  for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return Paper::kA4;
  if (lower == "letter") return Paper::kLetter;
  return std::nullopt;
}

bool WritePackagePdf(const Package& package, const PackageFigures& figures, const QString& path,
                     Paper paper, QString* error, int* page_count) {
  QPdfWriter pdf(path);
  pdf.setTitle(Q("Calculation package: " + package.title.project_title));
  pdf.setCreator(QStringLiteral("Korvex ") + Q(package.title.program_version));
  pdf.setResolution(static_cast<int>(kDpi));
  const QPageSize size(paper == Paper::kLetter ? QPageSize::Letter : QPageSize::A4);
  // Page margins are zero here; the margins and the title block are placed by hand in pixel
  // geometry.
  pdf.setPageLayout(
      QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&pdf)) {
    if (error) *error = QStringLiteral("%1 cannot be written.").arg(path);
    return false;
  }
  const QSizeF inches = size.size(QPageSize::Inch);
  PageGeometry g;
  // Page size in pixels: A4, at about 8.27 in, is about 2480 px wide, and the 15 mm margin is
  // about 177 px.
  g.page = QRectF(0, 0, inches.width() * kDpi, inches.height() * kDpi);
  const double margin = kMarginMm / 25.4 * kDpi;
  const QRectF inside = g.page.adjusted(margin, margin, -margin, -margin);
  g.title = QRectF(inside.left(), inside.top(), inside.width(), TitleBlockHeight());
  g.content = QRectF(inside.left(), g.title.bottom() + Pt(10), inside.width(),
                     inside.bottom() - g.title.bottom() - Pt(10));

  // All pages are laid out before painting so each title block can show the page count. page_count
  // is set even if writing fails later.
  const std::vector<std::vector<Placed>> pages = Layout(g).Run(package);
  const int count = static_cast<int>(pages.size());
  if (page_count) *page_count = count;
  for (int i = 0; i < count; ++i) {
    // The painter begins on the first page; each later page has to be added first.
    if (i > 0 && !pdf.newPage()) {
      if (error) *error = QStringLiteral("%1: a page could not be added.").arg(path);
      p.end();
      return false;
    }
    PaintTitleBlock(p, g, package.title, i + 1, count);
    PaintPage(p, pages[static_cast<std::size_t>(i)], figures);
  }
  if (!p.end()) {
    if (error) *error = QStringLiteral("%1 cannot be written.").arg(path);
    return false;
  }
  // QPdfWriter reports a file it could not open only through its painter;
  // check that the file is there.
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
    if (error) *error = QStringLiteral("%1 cannot be written.").arg(path);
    return false;
  }
  return true;
}

// data_text, when given, is read in place of the file, as a 2015-format file under the data file's
// name; otherwise the file at data_file is read. Reading from the file always yields at least one
// stage, so front() is valid. Any std::exception raised while reading, building or writing becomes
// the error text, and the result is false.
bool WritePackageFile(const project::ProjectTables& tables, const PackageRequest& request,
                      std::string& error, int* pages) {
  try {
    const StageProjects stages = request.data_text.empty()
                                     ? StageProjects(tables, request.data_file)
                                     : StageProjects(tables, request.data_file, request.data_text,
                                                     project::FileVersion::k2015);
    PackageSource source;
    // source holds raw pointers into stages, which lives to the end of the try block.
    source.stages = stages.Stages();
    source.analysis = request.analysis;
    source.title.project_title = source.stages.front()->Title;
    source.title.data_file = std::filesystem::path(request.data_file).filename().string();
    source.title.analysed_at = request.analysed_at;
    source.title.program_version = project::kVersionText;
    source.title.engine_version = engine::kEngineVersion;
    // The figures are built from the finished source and are used while the PDF is painted.
    const PackageFigures figures(source);
    QString why;
    if (!WritePackagePdf(BuildPackage(source), figures, QString::fromStdString(request.output),
                         request.paper, &why, pages)) {
      error = why.toStdString();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace korvex::package
