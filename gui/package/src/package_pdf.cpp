/*
 * Paints a built Package into a PDF with Qt. WritePackageFile is the whole path from a request. It
 * reads the stage projects, gathers the source with the title data and section settings, makes the
 * figures, builds the package and writes it, turning any exception into error text.
 * WritePackagePdf works out the page geometry from the paper and margins and lets LayOutPages
 * place the blocks onto pages. It then paints each page's title block and its placed items, each
 * block kind with its own painter. PaperForLocale and ParsePaper choose the paper.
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

#include "korvex/library/names_file_writer.h"
#include "korvex/package/package_input.h"
#include "page_layout.h"

namespace korvex::package {
namespace {

using namespace layout;

// The left part holds the project title, as tall as TitleTextFor needs, then the data file and a
// fixed label in the small font. The right part holds the analysis time, the versions and the page
// number, right-aligned, one small line each.
void PaintTitleBlock(QPainter& p, const PageGeometry& g, const TitleBlock& t, int page, int pages) {
  const QRectF r = g.title;
  const double pad = Pt(4);
  p.setPen(QPen(Qt::black, Pt(0.75)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
  const double left_width = TitleLeftWidth(r.width());
  // The whole title: a smaller type or a second line, never cut.
  const TitleText title = TitleTextFor(t.project_title, r.width());
  const QFont small = MakeFont(8);
  const QFontMetricsF sm(small);
  p.setFont(title.font);
  p.drawText(QRectF(inner.left(), inner.top(), left_width, title.height),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(t.project_title));
  p.setFont(small);
  // A long name is shortened in its middle to fit the left part.
  p.drawText(
      QRectF(inner.left(), inner.top() + title.height, left_width, sm.height()),
      Qt::AlignLeft | Qt::AlignTop,
      sm.elidedText(QStringLiteral("Data file: ") + Q(t.data_file), Qt::ElideMiddle, left_width));
  p.drawText(
      QRectF(inner.left(), inner.top() + title.height + sm.height(), left_width, sm.height()),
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

// The checker's block: each field's name, then its value or a line to
// sign on.
void PaintSignatures(QPainter& p, const Placed& placed) {
  const TextTable& t = placed.block->table;
  const QRectF r = placed.rect;
  p.setPen(QPen(Qt::black, Pt(0.75)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  // Rows are 20 pt high, starting 4 pt below the top. The label column is as wide as "Prepared by"
  // in bold, plus twice the padding.
  const double row = Pt(20), pad = Pt(6);
  const QFont label = MakeFont(9, true), value = MakeFont(9);
  const double label_width =
      QFontMetricsF(label).horizontalAdvance(QStringLiteral("Prepared by")) + 2 * pad;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const auto& cells = t.rows[i];
    const double y = r.top() + Pt(4) + static_cast<double>(i) * row;
    p.setFont(label);
    p.setPen(Qt::black);
    p.drawText(QRectF(r.left() + pad, y, label_width, row), Qt::AlignLeft | Qt::AlignBottom,
               Q(cells.empty() ? std::string() : cells[0]));
    const QRectF field(r.left() + pad + label_width, y, r.width() - 2 * pad - label_width, row);
    const std::string text = cells.size() > 1 ? cells[1] : std::string();
    // A filled field shows its value, and an empty one shows a rule 2 pt above the row's foot for
    // a signature.
    if (!text.empty()) {
      p.setFont(value);
      p.drawText(field, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, Q(text));
    } else {
      p.setPen(QPen(Qt::black, Pt(0.5)));
      p.drawLine(QPointF(field.left(), field.bottom() - Pt(2)),
                 QPointF(field.right(), field.bottom() - Pt(2)));
    }
  }
}

// Draws one placed piece of a table. It paints the caption, marked "(continued)" on a piece that
// goes on from an earlier page, then the header, which every piece repeats. The rows run from
// row_begin up to row_end. Widths, heights and the type's scale come from the layout's
// TableGeometry.
void PaintTable(QPainter& p, const Placed& placed) {
  const TextTable& t = placed.block->table;
  const TableGeometry& g = placed.table;
  const double pad = Pt(kCellPadPt) * g.scale;
  double y = placed.rect.top();
  if (!t.caption.empty()) {
    p.setFont(MakeFont(9, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(placed.rect.left(), y, g.caption_width, g.caption_height),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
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
    // Shading counts from the piece's first row, so every piece starts with an unshaded row.
    if ((r - placed.row_begin) % 2 == 1)
      p.fillRect(QRectF(left, y, width, g.row_height), QColor(246, 247, 249));
    x = left;
    const auto& row = t.rows[r];
    for (std::size_t c = 0; c < t.header.size(); ++c) {
      // A short row leaves its last cells blank, and cells beyond the header are not drawn.
      if (c < row.size()) {
        const QString text = Q(row[c]);
        // Numbers line up on the right, words on the left.
        const bool number =
            !row[c].empty() && (std::isdigit(static_cast<unsigned char>(row[c][0])) ||
                                row[c][0] == '-' || row[c][0] == '.');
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

// A figure block is placed one figure at a time: item.figure picks the figure, and its caption
// goes 2 pt below its rectangle. Every kind without a painter of its own is drawn as wrapped text
// in the style StyleOf gives that kind.
void PaintPage(QPainter& p, const std::vector<Placed>& items, const PackageFigures& figures) {
  for (const Placed& item : items) {
    const Block& b = *item.block;
    switch (b.kind) {
      case Block::Kind::kTable:
        PaintTable(p, item);
        break;
      case Block::Kind::kSignatures:
        PaintSignatures(p, item);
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

// A locale measuring in US units gets Letter whatever its territory. Other locales get Letter only
// when their territory is in the list, and A4 otherwise.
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

// Case is ignored but nothing is trimmed, so "Letter" and "A4" parse while " A4" gives nullopt.
std::optional<Paper> ParsePaper(std::string_view text) {
  std::string lower;
  for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return Paper::kA4;
  if (lower == "letter") return Paper::kLetter;
  return std::nullopt;
}

// The page layout has no margins, because the margins are kept by the geometry below. The painter
// works in kDpi units per inch, so an A4 page of about 8.27 by 11.69 inches spans 8.27·kDpi by
// 11.69·kDpi units.
bool WritePackagePdf(const Package& package, const PackageFigures& figures, const QString& path,
                     Paper paper, QString* error, int* page_count) {
  QPdfWriter pdf(path);
  pdf.setTitle(Q("Calculation package: " + package.title.project_title));
  pdf.setCreator(QStringLiteral("Korvex ") + Q(package.title.program_version));
  pdf.setResolution(static_cast<int>(kDpi));
  const QPageSize size(paper == Paper::kLetter ? QPageSize::Letter : QPageSize::A4);
  pdf.setPageLayout(
      QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&pdf)) {
    if (error) *error = QStringLiteral("%1 cannot be written.").arg(path);
    return false;
  }
  const QSizeF inches = size.size(QPageSize::Inch);
  PageGeometry g;
  g.page = QRectF(0, 0, inches.width() * kDpi, inches.height() * kDpi);
  // 25.4 mm is one inch, so a 25.4 mm margin comes to kDpi units.
  const double margin = kMarginMm / 25.4 * kDpi;
  const QRectF inside = g.page.adjusted(margin, margin, -margin, -margin);
  // The title block's height depends on the project title, which may wrap, and the content starts
  // 10 pt below the block.
  g.title = QRectF(inside.left(), inside.top(), inside.width(),
                   TitleBlockHeight(package.title.project_title, inside.width()));
  g.content = QRectF(inside.left(), g.title.bottom() + Pt(10), inside.width(),
                     inside.bottom() - g.title.bottom() - Pt(10));

  const std::vector<std::vector<Placed>> pages = LayOutPages(package, g);
  const int count = static_cast<int>(pages.size());
  // The count is set from the layout before painting, so it holds even when a later step fails.
  if (page_count) *page_count = count;
  for (int i = 0; i < count; ++i) {
    // The painter's begin opened the first page, and each later page needs newPage.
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

bool WritePackageFile(const project::ProjectTables& tables, const PackageRequest& request,
                      std::string& error, int* pages) {
  try {
    // Text passed in the request is read as FileVersion::k2015, with the data file's path used in
    // messages. Otherwise the file itself is read from disk.
    const StageProjects stages = request.data_text.empty()
                                     ? StageProjects(tables, request.data_file)
                                     : StageProjects(tables, request.data_file, request.data_text,
                                                     project::FileVersion::k2015);
    PackageSource source;
    source.stages = stages.Stages();
    source.analysis = request.analysis;
    // Reading either keeps at least one stage or throws, so front() always has a stage here.
    source.title.project_title = source.stages.front()->Title;
    source.title.data_file = std::filesystem::path(request.data_file).filename().string();
    source.title.analysed_at = request.analysed_at;
    source.title.program_version = project::kVersionText;
    source.title.engine_version = engine::kEngineVersion;
    // A section settings error only removes the section check. Every other exception ends the
    // export with its message.
    try {
      source.section = design::read_section_settings(request.data_file);
    } catch (const design::DesignError& e) {
      source.section_error = e.what();
    }
    // The figures keep a pointer to source, and source's stages point into stages, so both must
    // outlive the write. All three are locals of this block.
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
