/*
 * Draws a project's soil-pile profile as a two-dimensional side view with QPainter, for the
 * screen, a printer or an image file. Free functions turn project data into world geometry: the
 * wall length, node depths, tieback lines and layer texts. SideViewPainter fits a world window
 * around the wall to the aspect of the target rectangle. It then paints water tables, layers,
 * wall, tiebacks, dimensions, markers, plan, title, scale bar and legend in that order, so later
 * items cover earlier ones, and it records where some of them landed in SideViewParts.
 * PrintSideView and SaveSideView use the same painter for pages and files. TDlgSideView shows the
 * drawing through an event filter on its canvas and reads the depth under the pointer.
 */
#include "korvex/drawings/side_view.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "korvex/drawings/scene.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/run_summary.h"
#include "korvex/project/text_encoding.h"

namespace korvex::drawings {
namespace {

using project::TProgramData;
using tables::TGridTable;

// Wall length in engine units, the node count times the increment length: 40 nodes of 6 give 240.
// World Y grows downwards, and the wall runs from 0.1 L to 1.1 L.
double WallLength(const TProgramData& p) {
  return p.NodeCount * p.IncrementLength;
}

// Whether the soil layers take part: generated earth pressure or generated
// p-y curves (the codes a data file would carry).
bool DrawsSoilLayers(const TProgramData& p) {
  // Rebuilds the two option codes. A user earth pressure gives kep 1 whatever the option is;
  // otherwise EarthPressureOption counts only when p-y curves are generated or the earth pressure
  // comes from a file. Soil is drawn only for kep 2 or 3, or for generated p-y curves (kpy 2). For
  // example, a user earth pressure with generation off gives kep 1 and kpy at most 1, so no layers
  // are drawn.
  int kep = 0;
  if (p.UserEarthPressure)
    kep = 1;
  else if (p.GeneratePYCurves || p.EarthPressureFromFile)
    kep = p.EarthPressureOption;
  const int kpy = p.GeneratePYCurves ? 2 : p.ApplyExternalPYCurves ? 1 : 0;
  return kep == 2 || kep == 3 || kpy == 2;
}

// Node number to world Y.
double NodeY(const TProgramData& p, int node) {
  // Node 0 sits at the wall top, 0.1 L below world zero, which leaves a tenth of the length above
  // the wall as margin. Node n lies n increments lower: with L 240 and increment 6, node 10 is at
  // 24 + 60 = 84.
  return node * p.IncrementLength + 0.1 * WallLength(p);
}

// Reads the cell through GetReal and widens the result to double for the geometry.
double CellReal(const TGridTable& t, int column, int row) {
  return static_cast<double>(t.Cell(column, row).GetReal());
}

}  // namespace

// Builds the texts for one soil-layer row: the type name, and the key parameters from row 1 of the
// row's sub-table. A type outside 1 to 7 leaves both texts empty. A missing sub-table, or one with
// fewer than two rows, leaves only the name.
LayerTexts SideViewLayerTexts(const TProgramData& project, int row) {
  const TGridTable& layers = project.Tables().NewSoil();
  const int type = layers.Cell(project::kLayerTypeColumn, row).GetInteger();
  static const char* const kNames[] = {
      "Soft clay", "Stiff clay w/free water", "Stiff clay w/o free water", "Sand", "Silt", "Rock",
      "Weak Rock"};
  LayerTexts out;
  if (type < 1 || type > 7) return out;
  // Layer types 1 to 7 map to kNames indices 0 to 6.
  out.name = kNames[type - 1];
  const TGridTable* params = layers.Cell(project::kLayerParametersColumn, row).GetSubTable();
  if (params == nullptr || params->RowCount() < 2) return out;
  auto value = [&](int column) {
    // Six significant digits: the stored values carry the noise of the unit
    // conversions (115.000000128 for 115).
    if (column >= params->ColumnCount()) return std::string();
    char buf[32];
    // %.6g prints 0.0001234567 as 0.000123457, and drops trailing zeros.
    std::snprintf(buf, sizeof buf, "%.6g", CellReal(*params, column, 1));
    return std::string(buf);
  };
  const std::string gamma = "; gamma= " + value(0);
  // Column 0 follows "gamma=" for every type. Column 1 follows "c=" for types 1 to 3, the angle
  // label for types 4 and 5 (type 5 adds c from column 2), and "compressive strength=" for types 6
  // and 7, which reach the default case.
  switch (type) {
    case 1:
    case 2:
    case 3:
      out.parameters = "c= " + value(1) + gamma;
      break;
    case 4:
      out.parameters = "\xC3\xB8= " + value(1) + gamma;  // o-slash, as the original code page
      break;
    case 5:
      out.parameters = "\xC3\xB8= " + value(1) + "; c= " + value(2) + gamma;
      break;
    default:
      out.parameters = "compressive strength= " + value(1) + gamma;
      break;
  }
  return out;
}

std::vector<TiebackLine> SideViewTiebacks(const TProgramData& p) {
  std::vector<TiebackLine> out;
  // With tiebacks off the list is empty, so neither BaseWindow nor paint takes any tiebacks into
  // account.
  if (!p.ApplyTiebacks) return out;
  // Depth and free length are held in feet or metres; the angle in degrees
  // below the horizontal. The tiebacks reach into the retained side (left).
  const double feet = p.UnitSystem() == 1 ? 12 : 1;
  // Half the wall's drawn thickness, a fortieth of the free height; the same value the wall
  // outline and BaseWindow use, so the tieback heads sit on the outline's left face.
  const double a = p.FreeHeight / 40;
  const TGridTable& t = p.Tables().TiebackTable1();
  for (int r = 0; r < t.RowCount(); ++r) {
    const double depth = CellReal(t, 0, r) * feet;
    const double free_length = CellReal(t, 3, r) * feet;
    // Columns 0, 3 and 4 hold the depth, free length and angle. With an angle of 30 degrees and a
    // free length of 20, the end lies 17.32 further left and 10 lower than the head.
    const double angle = CellReal(t, 4, r) * M_PI / 180;
    TiebackLine line;
    line.head_x = -a;
    line.head_y = 0.1 * WallLength(p) + depth;
    line.end_x = line.head_x - free_length * std::cos(angle);
    line.end_y = line.head_y + free_length * std::sin(angle);
    out.push_back(line);
  }
  return out;
}

// Labels an engine length. In unit system 1 it is shown in feet (240 gives "20.00 ft"), in system
// 2 in metres with two decimals, and otherwise with four significant digits and no unit.
std::string SideViewLength(const TProgramData& p, double engine_length) {
  char buf[48];
  if (p.UnitSystem() == 1)
    std::snprintf(buf, sizeof buf, "%.2f ft", engine_length / 12);
  else if (p.UnitSystem() == 2)
    std::snprintf(buf, sizeof buf, "%.2f m", engine_length);
  else
    std::snprintf(buf, sizeof buf, "%.4g", engine_length);
  return buf;
}

namespace {

// What a side view shows besides the wall and the ground, for its legend.
struct Shown {
  // Set by paint as each kind of mark is actually drawn, so the legend lists only those marks; the
  // wall entry is always listed.
  bool layers = false, water = false, tiebacks = false, restraints = false, py_curves = false,
       springs = false;
};

// The project's title, whole, in bold over the retained side.
// The project's title, whole, in bold above the retained ground (at
// `ground`), in a smaller type where it needs that to fit.
QRectF PaintTitle(QPainter& painter, const TProgramData& p, const QRectF& rect, double unit,
                  double ground) {
  // The title is decoded and trimmed. A blank title draws nothing and returns an empty rectangle
  // for SideViewParts.title.
  const QString title = QString::fromStdString(project::DecodeText(p.Title)).trimmed();
  if (title.isEmpty()) return {};
  painter.save();
  QFont f = painter.font();
  f.setBold(true);
  // full is the pixel size that paint chose for this drawing. The room is the left 45% of the
  // width, from near the top down to just above the retained ground, and at least one pixel high.
  const int full = QFontInfo(painter.font()).pixelSize();
  const QRectF room(rect.left() + 4 * unit, rect.top() + 2 * unit, 0.45 * rect.width(),
                    std::max(ground - rect.top() - 4 * unit, 1.0));
  QRectF need;
  // Shrinks the bold type from full size in 5% steps, down to about 60%, until the wrapped title
  // fits the height of the room, and never below 8 px: at 24 px the sizes tried are 24, 22, 21, 20
  // and so on. If no size fits, the last size tried is kept.
  for (double k = 1.0; k >= 0.6; k -= 0.05) {
    f.setPixelSize(std::max(8, static_cast<int>(full * k)));
    need =
        QFontMetricsF(f).boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    if (need.height() <= room.height()) break;
  }
  painter.setFont(f);
  // Paints white under the measured text so that layer lines and hatching behind the title do not
  // run through the letters.
  painter.fillRect(need, Qt::white);
  painter.setPen(Qt::black);
  // The rectangle is extended downwards by any overflow, so a title that still does not fit at the
  // smallest size runs on below the room instead of being clipped.
  painter.drawText(room.adjusted(0, 0, 0, std::max(0.0, need.height() - room.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
  painter.restore();
  return need;
}

// A bar of a round length (1, 2 or 5 times a power of ten feet or metres)
// near a fifth of the drawing's width, in its bottom left corner: the
// drawing keeps one scale across and down.
void PaintScaleBar(QPainter& painter, const TProgramData& p, const QRectF& rect,
                   const WorldWindow& w, double unit, SideViewParts& parts) {
  if (w.Degenerate()) return;
  // per_shown is the number of engine units per foot or metre, so the bar is measured in the unit
  // shown on it.
  const double per_shown = p.UnitSystem() == 1 ? 12.0 : 1.0;  // engine units per ft or m
  const double pixels_per_shown = rect.width() / (w.xmax - w.xmin) * per_shown;
  // A scale of zero, or one that is not finite, draws no bar and leaves scale_bar in parts unset.
  if (!(pixels_per_shown > 0) || !std::isfinite(pixels_per_shown)) return;
  const double want = 0.2 * rect.width() / pixels_per_shown;
  // Starts from the power of ten at or below the target and raises it by the steps while the
  // product still fits: a target of 37 gives 10, then 20, and 50 is too long, so the bar is 20.
  double length = std::pow(10.0, std::floor(std::log10(want)));
  for (const double step : {2.0, 5.0, 10.0})
    if (length * step <= want) length = std::pow(10.0, std::floor(std::log10(want))) * step;
  const double bar = length * pixels_per_shown;
  const QFontMetricsF m(painter.font());
  // The bar's left end sits 6 units in from the left edge, one text line above the bottom, leaving
  // room for its labels underneath.
  const double x0 = rect.left() + 6 * unit, y = rect.bottom() - m.height() - 6 * unit;
  const QString unit_name = p.UnitSystem() == 1   ? QStringLiteral(" ft")
                            : p.UnitSystem() == 2 ? QStringLiteral(" m")
                                                  : QStringLiteral(" L");
  const QString end = QString::number(length, 'g', 6) + unit_name;
  painter.save();
  // Paints a white backing across the bar and its end label so that ground lines do not cut
  // through them.
  painter.fillRect(QRectF(x0 - 3 * unit, y - 6 * unit, bar + m.horizontalAdvance(end) + 10 * unit,
                          m.height() + 12 * unit),
                   Qt::white);
  painter.setPen(QPen(Qt::black, unit));
  // Fills the left half of the bar and outlines the whole bar, which marks the halfway point.
  painter.fillRect(QRectF(x0, y - 2 * unit, bar / 2, 4 * unit), Qt::black);
  painter.drawRect(QRectF(x0, y - 2 * unit, bar, 4 * unit));
  // Records the bar's rectangle and its length in parts, for callers that need to know the scale
  // that was drawn.
  parts.scale_bar = QRectF(x0, y - 2 * unit, bar, 4 * unit);
  parts.scale_length = length;
  painter.drawText(QPointF(x0, y + 4 * unit + m.ascent()), QStringLiteral("0"));
  // The end label is centred under the bar's right end, and "0" starts at its left end.
  painter.drawText(QPointF(x0 + bar - m.horizontalAdvance(end) / 2, y + 4 * unit + m.ascent()),
                   end);
  painter.restore();
}

// What each mark of the drawing means, those it shows, in its bottom right
// corner.
void PaintLegend(QPainter& painter, const Shown& shown, const QRectF& rect, double unit,
                 double leftmost, SideViewParts& parts) {
  // Each legend entry pairs its text with a callback that draws its mark. The callbacks capture
  // the painter by reference, so they can only be run inside this call.
  struct Entry {
    QString text;
    std::function<void(QPointF, double)> mark;  // drawn in a box of (width, at its left middle)
  };
  std::vector<Entry> entries;
  // Makes a mark callback that draws a plain horizontal stroke in the given colour, width (in
  // units) and style. Flat caps keep the stroke exactly w long.
  const auto line = [&painter, unit](QColor colour, double width, Qt::PenStyle style) {
    return [&painter, unit, colour, width, style](QPointF at, double w) {
      QPen pn(colour, width * unit, style);
      pn.setCapStyle(Qt::FlatCap);
      painter.setPen(pn);
      painter.drawLine(at, at + QPointF(w, 0));
    };
  };
  // The wall entry is always added and comes first; the other entries follow in the order their
  // flags are tested here, which fixes the row order.
  entries.push_back(
      {QStringLiteral("wall"), [&painter, unit](QPointF at, double w) {
         painter.fillRect(QRectF(at.x() + w / 2 - 2 * unit, at.y() - 5 * unit, 4 * unit, 10 * unit),
                          Qt::black);
       }});
  if (shown.layers)
    entries.push_back(
        {QStringLiteral("layer boundary"), line(QColor(90, 60, 20), 1, Qt::SolidLine)});
  if (shown.water)
    entries.push_back({QStringLiteral("water table"), line(QColor(0, 90, 200), 1.5, Qt::DashLine)});
  if (shown.tiebacks)
    entries.push_back({QStringLiteral("tieback, anchor"), [&painter, unit](QPointF at, double w) {
                         const QColor tie(0, 110, 0);
                         painter.setPen(QPen(tie, 2 * unit));
                         painter.drawLine(at, at + QPointF(w, 0));
                         painter.setBrush(tie);
                         painter.drawEllipse(at, 3 * unit, 3 * unit);
                         painter.setBrush(Qt::NoBrush);
                       }});
  if (shown.restraints)
    entries.push_back({QStringLiteral("restraint"), [&painter, unit](QPointF at, double w) {
                         painter.setPen(QPen(Qt::darkRed, 2 * unit));
                         const QPointF tip = at + QPointF(w / 3, 0);
                         painter.drawLine(tip, tip + QPointF(w / 3, 0));
                         painter.drawLine(tip, tip + QPointF(w / 4, -w / 6));
                         painter.drawLine(tip, tip + QPointF(w / 4, w / 6));
                       }});
  if (shown.py_curves)
    entries.push_back({QStringLiteral("user p-y curve"), [&painter, unit](QPointF at, double w) {
                         painter.setPen(QPen(Qt::darkBlue, 2 * unit));
                         painter.drawLine(at + QPointF(w / 3, 0), at + QPointF(w, 0));
                         painter.drawLine(at + QPointF(w / 3, 0), at + QPointF(w / 2, -w / 6));
                         painter.drawLine(at + QPointF(w / 3, 0), at + QPointF(w / 2, w / 6));
                       }});
  if (shown.springs)
    entries.push_back(
        {QStringLiteral("lateral spring"), line(QColor(200, 100, 0), 5, Qt::SolidLine)});
  painter.save();
  // Right of `leftmost` (the dimension lines): a smaller type where needed.
  QFont font = painter.font();
  // Box layout: the width is three pads, a mark three text lines wide, and the widest text; the
  // height is two pads plus 1.3 lines per entry. With four entries at a 20 px line, the height is
  // 2 pads plus 104.
  const double pad = 6 * unit;
  QSizeF size;
  // Tries 90% of the painter's font size, then smaller sizes down to about 60%, until the box's
  // left edge lies right of leftmost. If no size fits, the box is placed with the last size tried,
  // even though it then reaches past leftmost.
  for (double f = 0.9; f >= 0.6; f -= 0.05) {
    font.setPixelSize(std::max(8, static_cast<int>(QFontInfo(painter.font()).pixelSize() * f)));
    const QFontMetricsF fm(font);
    double text_width = 0;
    for (const Entry& e : entries) text_width = std::max(text_width, fm.horizontalAdvance(e.text));
    size = QSizeF(pad * 3 + 3 * fm.height() + text_width,
                  pad * 2 + 1.3 * fm.height() * static_cast<double>(entries.size()));
    if (rect.right() - size.width() - 4 * unit >= leftmost) break;
  }
  painter.setFont(font);
  const QFontMetricsF m(font);
  const double mark_width = 3 * m.height(), row = 1.3 * m.height();
  const QRectF box(rect.right() - size.width() - 4 * unit, rect.bottom() - size.height() - 4 * unit,
                   size.width(), size.height());
  // Records the box and the entry texts in parts, for callers that need to know what the legend
  // listed and where it is.
  parts.legend = box;
  for (const Entry& e : entries) parts.legend_entries.push_back(e.text.toStdString());
  painter.setPen(QPen(Qt::black, unit));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Row i is centred 1.3 × (i + 0.5) text lines below the top pad.
    const double y = box.top() + pad + row * (static_cast<double>(i) + 0.5);
    entries[i].mark(QPointF(box.left() + pad, y), mark_width);
    painter.setPen(Qt::black);
    // The baseline sits half the ascent less half the descent below the row's middle, so the text
    // lines up with the centre of its mark.
    painter.drawText(
        QPointF(box.left() + 2 * pad + mark_width, y + m.ascent() / 2 - m.descent() / 2),
        entries[i].text);
  }
  painter.restore();
}

}  // namespace

// The world window before it is fitted to a rectangle. With an empty pile-section table it returns
// a default-constructed window, which paint and DepthAt test with Degenerate.
WorldWindow SideViewPainter::BaseWindow() const {
  const TProgramData& p = *project_;
  const double l = WallLength(p);
  WorldWindow w;
  if (p.Tables().PileSect().RowCount() == 0) return w;
  const double a = p.FreeHeight / 40;
  // Bounding box of the outline (-a .. a, 0.1 L .. 1.1 L) and (0, 0).
  w.xmin = std::min(-a, 0.0) * 1.05;
  w.xmax = std::max(a, 0.0) * 1.05;
  w.ymin = std::min(0.1 * l, 0.0) * 1.05;
  w.ymax = std::max(1.1 * l, 0.0) * 1.05;
  // Tiebacks that reach beyond it widen it on both sides alike, so the wall
  // stays in the middle of the drawing.
  for (const TiebackLine& t : SideViewTiebacks(p)) {
    // reach is the tieback end's distance from the wall line plus 5%. Non-finite values from bad
    // table entries are ignored.
    const double reach = std::abs(t.end_x) * 1.05;
    if (std::isfinite(reach) && reach > w.xmax) {
      w.xmin = -reach;
      w.xmax = reach;
    }
    // The window only grows downwards; a tieback never lifts its top.
    if (std::isfinite(t.end_y) && t.end_y * 1.05 > w.ymax) w.ymax = t.end_y * 1.05;
  }
  return w;
}

// Stretches one axis so that a world unit is as long across as it is down. r is the rectangle's
// aspect divided by the window's: a 700×560 rect (1.25) with the window above (6.3 by 277.2) gives
// r ≈ 55, so x becomes about -173 to 173. Scaling is about world zero, so an r below 1 adds its
// extra room below the wall. BaseWindow is recomputed on every call, tiebacks included.
WorldWindow SideViewPainter::DisplayWindow(const QRectF& rect) const {
  WorldWindow w = BaseWindow();
  if (w.Degenerate() || rect.width() <= 0 || rect.height() <= 0) return w;
  const double r = (rect.width() / rect.height()) / ((w.xmax - w.xmin) / (w.ymax - w.ymin));
  if (r >= 1) {
    w.xmin *= r;
    w.xmax *= r;
  } else {
    w.ymin /= r;
    w.ymax /= r;
  }
  return w;
}

// Maps world Y linearly into the rectangle; the fitted window is recomputed on each call.
double SideViewPainter::PixelY(const QRectF& rect, double world_y) const {
  const WorldWindow w = DisplayWindow(rect);
  return rect.top() + rect.height() * (world_y - w.ymin) / (w.ymax - w.ymin);
}

QPointF SideViewPainter::Pixel(const QRectF& rect, double world_x, double world_y) const {
  const WorldWindow w = DisplayWindow(rect);
  return {rect.left() + rect.width() * (world_x - w.xmin) / (w.xmax - w.xmin),
          PixelY(rect, world_y)};
}

// Inverts PixelY and subtracts the wall top, so the depth is measured from node 0. Example: a rect
// 560 high from y 0, with y running 0 to 277.2, gives pixel 280 → 138.6, and with L 240 a depth of
// 114.6. Returns false only when there is nothing drawn.
bool SideViewPainter::DepthAt(const QRectF& rect, double pixel_y, double& depth) const {
  const WorldWindow w = DisplayWindow(rect);
  if (w.Degenerate() || rect.height() <= 0) return false;
  const double y = w.ymin + (pixel_y - rect.top()) / rect.height() * (w.ymax - w.ymin);
  depth = y - 0.1 * WallLength(*project_);
  return true;
}

// Everything is painted between one save and one restore, so the caller's painter state is
// unchanged afterwards, including on the empty-window path.
void SideViewPainter::paint(QPainter& painter, const QRectF& outer, Layout layout,
                            SideViewParts* parts_out) const {
  SideViewParts parts;
  const TProgramData& p = *project_;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(outer, Qt::white);
  QFont font = painter.font();
  // Text and pens in proportion to the drawing, readable at any size.
  const double unit = std::max(1.0, std::min(outer.width(), outer.height()) / 700.0);
  font.setPixelSize(static_cast<int>(std::max(11.0, std::min(outer.width(), outer.height()) / 48)));
  painter.setFont(font);
  // Page layout insets 10% on every side as margins; screen and image drawings use the whole
  // rectangle.
  const QRectF rect = layout == Layout::kPage
                          ? outer.adjusted(0.1 * outer.width(), 0.1 * outer.height(),
                                           -0.1 * outer.width(), -0.1 * outer.height())
                          : outer;
  const WorldWindow w = DisplayWindow(rect);
  // A degenerate window paints only a hint centred in the outer rectangle and returns with
  // parts_out untouched.
  if (w.Degenerate()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(outer, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("No wall to draw yet: enter the wall's increments in "
                                    "Wall Properties and its free height in Wall Configuration."));
    painter.restore();
    return;
  }
  const double W = rect.width(), left = rect.left(), right = rect.right();
  // The same linear maps as Pixel and PixelY, but computed from the window fitted once above.
  auto px = [&](double x) { return left + W * (x - w.xmin) / (w.xmax - w.xmin); };
  auto py = [&](double y) { return rect.top() + rect.height() * (y - w.ymin) / (w.ymax - w.ymin); };
  auto pen = [&](double width, QColor colour = Qt::black) {
    QPen pn(colour, width * unit);
    pn.setCapStyle(Qt::FlatCap);
    painter.setPen(pn);
  };
  const double l = WallLength(p);
  const double y0 = py(0.1 * l);
  const double excavation = 0.1 * l + p.FreeHeight;
  const double ye = py(excavation);
  const double mid = left + W / 2;
  const QFontMetricsF metrics(painter.font());
  // What the drawing shows, for its legend; where the excavation side's
  // water label is, for the plan view to keep clear of it.
  Shown shown;
  // A reference, so the water_table lambda writes the label box straight into parts.
  QRectF& excavation_water_label = parts.excavation_water_label;

  // Water tables on both sides (they matter where the soil does), under the
  // layers' lines and texts: a dashed blue line with the water-surface mark
  // and its depth.
  if (DrawsSoilLayers(p)) {
    const QColor water(0, 90, 200);
    auto water_table = [&](double depth, double from, double to, double mark_x, const QString& name,
                           bool text_before) {
      const double y = py(0.1 * l + depth);
      // A depth whose line falls outside the rectangle, or is not a number, draws nothing and
      // leaves shown.water unset.
      if (!(y >= rect.top() && y <= rect.bottom())) return;
      QPen pn(water, 1.5 * unit, Qt::DashLine);
      painter.setPen(pn);
      painter.drawLine(QPointF(from, y), QPointF(to, y));
      const double s = 6 * unit;
      QPainterPath mark;
      mark.moveTo(mark_x - s, y - 1.6 * s);
      mark.lineTo(mark_x + s, y - 1.6 * s);
      mark.lineTo(mark_x, y);
      mark.closeSubpath();
      painter.setPen(QPen(water, unit));
      painter.setBrush(Qt::white);
      painter.drawPath(mark);
      painter.setBrush(Qt::NoBrush);
      painter.drawLine(QPointF(mark_x - 0.6 * s, y + 0.5 * s),
                       QPointF(mark_x + 0.6 * s, y + 0.5 * s));
      painter.drawLine(QPointF(mark_x - 0.3 * s, y + s), QPointF(mark_x + 0.3 * s, y + s));
      const QString text = name + QString::fromStdString(SideViewLength(p, depth));
      // On the excavation side the label goes left of the mark, which sits near the right edge, so
      // the text stays inside the drawing.
      const double tx =
          text_before ? mark_x - 1.6 * s - metrics.horizontalAdvance(text) : mark_x + 1.6 * s;
      // On a white ground, readable where a tieback or a boundary passes.
      const QRectF box(tx - unit, y - 0.4 * s - metrics.ascent(),
                       metrics.horizontalAdvance(text) + 2 * unit, metrics.ascent() + unit);
      painter.fillRect(box, Qt::white);
      painter.drawText(QPointF(tx, y - 0.4 * s), text);
      shown.water = true;
      // The excavation label's box, enlarged by the mark's size, is the area the plan view keeps
      // clear of.
      if (text_before) excavation_water_label = box.adjusted(-2 * s, -s, s, 2 * s);
    };
    // The backfill water runs across the left half with its mark at 30% of the width; the
    // excavation water runs across the right half with its mark at 95%.
    water_table(p.WaterDepthBackfill, left, mid, left + 0.30 * W, QStringLiteral("DWb = "), false);
    water_table(p.WaterDepthExcavation, mid, right, left + 0.95 * W, QStringLiteral("DWe = "),
                true);
  }

  // Soil layers: boundaries, the ground surface, names and parameters.
  const TGridTable& layers = p.Tables().NewSoil();
  if (DrawsSoilLayers(p)) {
    const double feet = p.UnitSystem() == 1 ? 12 : 1;
    double previous = 0;
    for (int r = 0; r < layers.RowCount(); ++r) {
      // The depth column holds each layer's bottom. The previous row's bottom is this layer's top,
      // and the first layer's top is the wall top.
      const double bottom = CellReal(layers, project::kLayerDepthColumn, r) * feet;
      const double yb = 0.1 * l + bottom, yt = 0.1 * l + previous;
      previous = bottom;
      // The retained ground surface is drawn with the first layer. A positive slope rises
      // leftwards over a quarter of the width: 20 degrees over 175 px rises about 63.7 px.
      // Otherwise five short hatch strokes are drawn.
      if (r == 0) {
        pen(1);
        painter.drawLine(QPointF(left, y0), QPointF(mid, y0));
        if (p.BackfillSlope > 0) {
          // The backfill rises away from the wall at its slope.
          const double run = W / 4;
          const double rise = run * std::tan(p.BackfillSlope * M_PI / 180);
          painter.drawLine(QPointF(mid, y0), QPointF(mid - run, y0 - rise));
        } else {
          // Ground hatching above the retained surface.
          const double step = std::max(20.0 * unit, W / 60), len = 15.0 * unit;
          for (int k = 1; k <= 5; ++k) {
            const double x = left + W / 3 + step * k;
            painter.drawLine(QPointF(x, y0), QPointF(x + len, y0 - len / 3));
          }
        }
      }
      pen(layout == Layout::kPage ? 2 : 1, QColor(90, 60, 20));
      // Boundaries at or below the excavation level run the full width; shallower ones stop at the
      // wall, since the excavation side above that level has been dug out.
      painter.drawLine(QPointF(left, py(yb)), QPointF(yb >= excavation ? right : mid, py(yb)));
      shown.layers = true;
      const LayerTexts texts = SideViewLayerTexts(p, r);
      painter.setPen(Qt::black);
      // Each layer's name and parameters go just under its top boundary, at the left edge.
      const double tx = left + 4 * unit, ty = py(yt) + metrics.ascent() + 2 * unit;
      painter.drawText(QPointF(tx, ty), QString::fromStdString(texts.name));
      painter.drawText(QPointF(tx, ty + metrics.height()),
                       QString::fromStdString(texts.parameters));
    }
  }

  // The wall: one outline, filled.
  {
    // Filled after the layers so the wall covers their lines where they meet it.
    const double a = p.FreeHeight / 40, top = 0.1 * l, bottom = 1.1 * l;
    QPainterPath path;
    path.moveTo(px(-a), py(top));
    path.lineTo(px(a), py(top));
    path.lineTo(px(a), py(bottom));
    path.lineTo(px(-a), py(bottom));
    path.closeSubpath();
    painter.fillPath(path, Qt::black);
  }

  // Both ground surfaces.
  pen(1);
  // The retained ground is drawn at the wall top across the left half, and the excavation floor at
  // the excavation level across the right half, over the wall outline.
  painter.drawLine(QPointF(left, y0), QPointF(mid, y0));
  painter.drawLine(QPointF(mid, ye), QPointF(right, ye));

  // Tiebacks: the free length from the head on the wall, at the angle, and
  // the anchor at its end.
  {
    const QColor tie(0, 110, 0);
    int n = 0;
    // Tiebacks are numbered T1, T2 and so on in table row order, with each name placed left of its
    // anchor.
    for (const TiebackLine& t : SideViewTiebacks(p)) {
      ++n;
      const QPointF head(px(t.head_x), py(t.head_y)), end(px(t.end_x), py(t.end_y));
      pen(2, tie);
      painter.drawLine(head, end);
      shown.tiebacks = true;
      painter.setBrush(tie);
      painter.drawEllipse(end, 3.5 * unit, 3.5 * unit);
      painter.setBrush(Qt::NoBrush);
      painter.setPen(tie);
      const QString name = QStringLiteral("T%1").arg(n);
      painter.drawText(QPointF(end.x() - metrics.horizontalAdvance(name) - 6 * unit,
                               end.y() + metrics.ascent() / 2),
                       name);
    }
  }

  // Dimensions on the excavation side: the free height and the wall length.
  {
    // Draws a vertical dimension line with end ticks and filled arrowheads that point outwards to
    // the ticks, then writes its text rotated to read upwards, centred a fraction at of the way
    // down.
    auto dimension = [&](double x, double top, double bottom, double at, const QString& text) {
      const double yt = py(top), yb = py(bottom), s = 5 * unit;
      pen(1);
      painter.drawLine(QPointF(x, yt), QPointF(x, yb));
      for (const double y : {yt, yb})
        painter.drawLine(QPointF(x - 2 * s, y), QPointF(x + 2 * s, y));
      QPainterPath heads;
      heads.moveTo(x, yt);
      heads.lineTo(x - s * 0.6, yt + 2 * s);
      heads.lineTo(x + s * 0.6, yt + 2 * s);
      heads.closeSubpath();
      heads.moveTo(x, yb);
      heads.lineTo(x - s * 0.6, yb - 2 * s);
      heads.lineTo(x + s * 0.6, yb - 2 * s);
      heads.closeSubpath();
      painter.fillPath(heads, Qt::black);
      // The text along the line, reading upwards, a fraction `at` down it
      // (the wall length's below the middle, clear of most excavation
      // levels); it takes no room from the drawing beside it.
      painter.save();
      painter.translate(x + 3 * unit + metrics.ascent(), yt + at * (yb - yt));
      painter.rotate(-90);
      painter.setPen(Qt::black);
      painter.drawText(QPointF(-metrics.horizontalAdvance(text) / 2, 0), text);
      painter.restore();
    };
    // The free height is dimensioned only when it is positive. The wall length's line at 74% of
    // the width also sets the legend's leftmost limit further down.
    if (p.FreeHeight > 0)
      dimension(left + 0.62 * W, 0.1 * l, excavation, 0.5,
                QStringLiteral("H = ") + QString::fromStdString(SideViewLength(p, p.FreeHeight)));
    dimension(left + 0.74 * W, 0.1 * l, 1.1 * l, 0.7,
              QStringLiteral("L = ") + QString::fromStdString(SideViewLength(p, l)));
  }

  // Restrained nodes: arrowheads at the wall from the excavation side.
  if (p.ApplyRestraints) {
    pen(2, Qt::darkRed);
    const TGridTable& t = p.Tables().Soillayer();
    for (int r = 0; r < t.RowCount(); ++r) {
      // Restraint column 1 holds the node number. Three strokes from the wall line at mid-width
      // form an arrowhead pointing at the wall from the excavation side.
      const double y = py(NodeY(p, t.Cell(1, r).GetInteger()));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.52 * W, y));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.52 * W, y - 0.01 * W));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.52 * W, y + 0.01 * W));
      shown.restraints = true;
    }
  }

  // Nodes with external p-y curves: arrows on the retained side.
  if (p.ApplyExternalPYCurves) {
    pen(2, Qt::darkBlue);
    const TGridTable& t = p.Tables().PYCurves2();
    for (int r = 0; r < t.RowCount(); ++r) {
      // Column 0 of the p-y table holds the node. The arrow runs leftwards from the wall with a
      // gap between 43% and 45% of the width, and its head at 38%.
      const double y = py(NodeY(p, t.Cell(0, r).GetInteger()));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.45 * W, y));
      painter.drawLine(QPointF(left + 0.43 * W, y), QPointF(left + 0.38 * W, y));
      painter.drawLine(QPointF(left + 0.38 * W, y), QPointF(left + 0.40 * W, y - 0.01 * W));
      painter.drawLine(QPointF(left + 0.38 * W, y), QPointF(left + 0.40 * W, y + 0.01 * W));
      shown.py_curves = true;
    }
  }

  // Lateral springs above the excavation level.
  if (p.ApplyLateralSprings) {
    pen(5, QColor(200, 100, 0));
    const TGridTable& t = p.Tables().SoilStrength();
    for (int r = 0; r < t.RowCount(); ++r) {
      // Spring column 1 holds the node; springs at or below the excavation level are skipped.
      const double wy = NodeY(p, t.Cell(1, r).GetInteger());
      if (wy >= excavation) continue;
      painter.drawLine(QPointF(left + 0.5 * W, py(wy)), QPointF(left + 0.6 * W, py(wy)));
      shown.springs = true;
    }
  }

  // Plan of the wall units in the top right corner, at their true
  // proportion, clear of the excavation and its water's label: a
  // continuous wall (Wa/Wp below 1.1) as a sheet pile's corrugated line,
  // separate elements as five circles of diameter Wp at Wa apart.
  if (p.ActiveWidth > 0 && p.PYWidth > 0) {
    // Plan space runs from two text lines below the top down to the higher of the excavation level
    // and 45% of the height, less one line. It is raised above the excavation water label when
    // that label lies lower, and it is at least three lines tall.
    const double text_h = metrics.height();
    const double top = rect.top() + 2 * text_h;
    double bottom = std::min(ye, rect.top() + 0.45 * rect.height()) - text_h;
    if (!excavation_water_label.isEmpty() && excavation_water_label.top() > top)
      bottom = std::min(bottom, excavation_water_label.top() - text_h / 2);
    const double room = std::max(bottom - top, 3 * text_h);
    const double cx = left + 0.87 * W;
    // The width ratio decides the drawing: Wa 1 with Wp 1 gives a sheet pile, and Wa 3 with Wp 1
    // gives separate circles.
    const bool sheet = p.ActiveWidth / p.PYWidth < 1.1;
    parts.sheet_pile = sheet;
    pen(2);
    if (sheet) {
      // Five pans of a sheet pile, each as wide as Wp, along the wall line.
      const double pan = p.PYWidth;
      // The scale fits five pans into the space, capped so that one pan is at most 5% of the
      // width. Each pan rises over two slopes and a flat (0.7 of its length) and runs straight for
      // the rest, swapping sides from pan to pan.
      const double scale = std::min(room / (5 * pan), 0.05 * W / pan);
      const double depth = 0.35 * pan * scale, flat = 0.3 * pan * scale, slope = 0.2 * pan * scale;
      QPainterPath line;
      line.moveTo(cx - depth / 2, top);
      double y = top;
      for (int k = 0; k < 5; ++k) {
        const double side = k % 2 == 0 ? -1 : 1;
        line.lineTo(cx + side * depth / 2, y + slope);
        line.lineTo(cx + side * depth / 2, y + slope + flat);
        line.lineTo(cx - side * depth / 2, y + 2 * slope + flat);
        line.lineTo(cx - side * depth / 2, y + pan * scale);
        y += pan * scale;
      }
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(line);
      parts.plan = line.boundingRect();
    } else {
      // Centres are Wa apart, so five circles span 4 Wa plus one diameter: Wa 3 and Wp 1 give 13.
      // The scale fits that span into the space, with a diameter of at most 5% of the width.
      const double span = 4 * p.ActiveWidth + p.PYWidth;  // world extent of the column
      const double scale = std::min(room / span, 0.05 * W / p.PYWidth);
      painter.setBrush(Qt::white);
      for (int k = 0; k < 5; ++k) {
        const double cy = top + scale * (p.PYWidth / 2 + k * p.ActiveWidth);
        const double radius = scale * p.PYWidth / 2;
        painter.drawEllipse(QPointF(cx, cy), radius, radius);
        parts.plan |= QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius);
      }
      painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(Qt::black);
    const QString top_view =
        sheet ? QStringLiteral("top view (sheet pile)") : QStringLiteral("top view");
    // The caption is centred over the plan but pulled left so that it ends 2 units inside the
    // right edge.
    painter.drawText(QPointF(std::min(cx - metrics.horizontalAdvance(top_view) / 2,
                                      right - metrics.horizontalAdvance(top_view) - 2 * unit),
                             rect.top() + text_h),
                     top_view);
    const QString side_view = QStringLiteral("side view");
    painter.drawText(QPointF(mid - metrics.horizontalAdvance(side_view) / 2, rect.top() + text_h),
                     side_view);
  }

  // The title, the scale and what the marks mean.
  parts.title = PaintTitle(painter, p, rect, unit, y0);
  PaintScaleBar(painter, p, rect, w, unit, parts);
  PaintLegend(painter, shown, rect, unit, left + 0.74 * W + 1.5 * metrics.height(), parts);
  // parts is moved out only when the caller asked for it; otherwise it is discarded.
  if (parts_out) *parts_out = std::move(parts);
  painter.restore();
}

// Prints on a landscape page sized in the printer's device pixels, with the page margins. If the
// painter fails to start on the printer, nothing is printed.
void PrintSideView(const TProgramData& project, QPrinter& printer) {
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("Soil-Pile Profile"));
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  const QRectF page(QPointF(0, 0), QSizeF(printer.width(), printer.height()));
  SideViewPainter(project).paint(painter, page, SideViewPainter::Layout::kPage);
}

// Chooses the format by the lower-cased extension. PNG and BMP are painted at width × height on
// white. PDF goes on an A4 landscape page at 300 dpi with page margins and ignores the size
// arguments. SVG gets a view box of the given size. Any other extension returns false; otherwise
// the result is the image save or the painter's end.
bool SaveSideView(const TProgramData& project, const std::string& path, int width, int height) {
  const QString file = QString::fromStdString(path);
  const QString ext = QFileInfo(file).suffix().toLower();
  const SideViewPainter view(project);
  if (ext == "png" || ext == "bmp") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The painter is scoped so it finishes with the image before the image is saved.
      QPainter painter(&image);
      view.paint(painter, QRectF(0, 0, width, height));
    }
    return image.save(file);
  }
  if (ext == "pdf") {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("Soil-Pile Profile"));
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    view.paint(painter, QRectF(0, 0, writer.width(), writer.height()),
               SideViewPainter::Layout::kPage);
    return painter.end();
  }
  if (ext == "svg") {
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setTitle(QStringLiteral("Side View"));
    QPainter painter(&svg);
    if (!painter.isActive()) return false;
    view.paint(painter, QRectF(0, 0, width, height));
    return painter.end();
  }
  return false;
}

// ---- The window ----

TDlgSideView::TDlgSideView(const TProgramData& project, QWidget* parent)
    : QWidget(parent), project_(&project), painter_(project) {
  setWindowTitle(QStringLiteral("Side View"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("Wall Profile"), this);
  QFont f = label_->font();
  f.setBold(true);
  label_->setFont(f);
  canvas_ = new QWidget(this);
  canvas_->setMinimumSize(320, 240);
  // Mouse tracking delivers moves with no button held, so the depth readout follows the pointer.
  // The event filter sends the canvas's paint and move events to this window.
  canvas_->setMouseTracking(true);
  canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  canvas_->installEventFilter(this);
  canvas_->setAccessibleName(QStringLiteral("Wall Profile"));
  print_ = new QPushButton(QStringLiteral("&Print"), this);
  print_->setToolTip(QStringLiteral("Print the side view on a landscape page"));
  connect(print_, &QPushButton::clicked, this, &TDlgSideView::PrintClick);
  // The depth under the pointer, inside the window (its caption is lent to
  // the main window when it is maximized).
  readout_ = new QLabel(QStringLiteral("Point at the drawing to read the depth."), this);
  readout_->setObjectName(QStringLiteral("ReadOut"));
  save_ = new QPushButton(QStringLiteral("&Save Picture..."), this);
  save_->setToolTip(QStringLiteral("Save the side view as a PNG picture (or PDF, SVG)"));
  connect(save_, &QPushButton::clicked, this, &TDlgSideView::SaveClick);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(readout_);
  bottom->addStretch();
  bottom->addWidget(save_);
  bottom->addWidget(print_);
  layout->addWidget(label_);
  layout->addWidget(canvas_, 1);
  layout->addLayout(bottom);
  resize(720, 560);
}

bool TDlgSideView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == canvas_) {
    // Painting is done here and the event is consumed, so the plain canvas widget never paints
    // over the drawing.
    if (event->type() == QEvent::Paint) {
      QPainter p(canvas_);
      painter_.paint(p, QRectF(canvas_->rect()));
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      const auto* me = static_cast<QMouseEvent*>(event);
      double depth = 0;
      // DepthAt fails only when there is nothing drawn; the readout then keeps its previous text.
      if (painter_.DepthAt(QRectF(canvas_->rect()), me->position().y(), depth)) {
        // In the unit of every depth of the results: ft or m.
        const project::EngineerUnit length = project::engineer_units(project_->UnitSystem()).length;
        readout_->setText(QStringLiteral("Depth: ") + QString::number(length.of(depth), 'f', 2) +
                          QStringLiteral(" ") + QString::fromLatin1(length.name));
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TDlgSideView::changeEvent(QEvent* event) {
  // Repaints on activation, so project changes made while another window was active show up.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) canvas_->update();
  QWidget::changeEvent(event);
}

void TDlgSideView::Refresh() {
  canvas_->update();
}

void TDlgSideView::PrintTo(QPrinter& printer) const {
  PrintSideView(*project_, printer);
}

bool TDlgSideView::SavePicture(const QString& path) const {
  // A PNG as the window shows it, pixel for pixel, marked with the screen's
  // resolution; PDF and SVG by their extension.
  const QSize size = canvas_->size();
  if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
    return SaveSideView(*project_, path.toStdString(), size.width(), size.height());
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Screen dots per inch are converted to dots per metre: 96 dpi gives 3780.
  const int per_metre = static_cast<int>(std::lround(canvas_->logicalDpiX() / 0.0254));
  image.setDotsPerMeterX(per_metre);
  image.setDotsPerMeterY(per_metre);
  {
    QPainter painter(&image);
    // The same painter and canvas size as the window, so the PNG matches what is on screen.
    painter_.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return image.save(path, "PNG");
}

void TDlgSideView::SaveClick() {
  QString selected;
  QString file = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save Picture"), QStringLiteral("Side View.png"),
      QStringLiteral("PNG image (*.png);;PDF (*.pdf);;SVG drawing (*.svg)"), &selected);
  if (file.isEmpty()) return;
  // A name without an extension gets one from the chosen filter, since SavePicture and
  // SaveSideView choose the format by extension and fail without one.
  if (QFileInfo(file).suffix().isEmpty())
    file += selected.contains(QLatin1String("pdf"))   ? QStringLiteral(".pdf")
            : selected.contains(QLatin1String("svg")) ? QStringLiteral(".svg")
                                                      : QStringLiteral(".png");
  if (!SavePicture(file))
    QMessageBox::warning(this, QStringLiteral("Save Picture"),
                         QStringLiteral("The picture could not be written to %1.\nChoose a folder "
                                        "you can write to and save it again.")
                             .arg(QDir::toNativeSeparators(file)));
}

void TDlgSideView::PrintClick() {
  // Landscape at high resolution. When there is no printer, the output goes to a PDF file chosen
  // by the user; otherwise the print dialog is shown. Cancelling either one prints nothing.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    // No printer installed: a vector PDF instead.
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF"),
                                                      QStringLiteral("Soil-Pile Profile.pdf"),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
  } else {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  PrintTo(printer);
}

}  // namespace korvex::drawings
