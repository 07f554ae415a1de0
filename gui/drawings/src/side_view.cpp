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

#include "korvex/library/run_summary.h"
#include "korvex/library/text_encoding.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/scene/scene.h"

namespace korvex::drawings {
namespace {

using project::TProgramData;
using tables::TGridTable;

double WallLength(const TProgramData& p) {
  return p.NodeCount * p.IncrementLength;
}

// Whether the soil layers take part: generated earth pressure or generated
// p-y curves (the codes a data file would carry).
bool DrawsSoilLayers(const TProgramData& p) {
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
  return node * p.IncrementLength + 0.1 * WallLength(p);
}

double CellReal(const TGridTable& t, int column, int row) {
  return static_cast<double>(t.Cell(column, row).GetReal());
}

}  // namespace

LayerTexts SideViewLayerTexts(const TProgramData& project, int row) {
  const TGridTable& layers = project.Tables().SoilLayers();
  const int type = layers.Cell(project::kLayerTypeColumn, row).GetInteger();
  static const char* const kNames[] = {
      "Soft clay", "Stiff clay w/free water", "Stiff clay w/o free water", "Sand", "Silt", "Rock",
      "Weak Rock"};
  LayerTexts out;
  if (type < 1 || type > 7) return out;
  out.name = kNames[type - 1];
  const TGridTable* params = layers.Cell(project::kLayerParametersColumn, row).GetSubTable();
  if (params == nullptr || params->RowCount() < 2) return out;
  auto value = [&](int column) {
    // Six significant digits: the stored values carry the noise of the unit
    // conversions (115.000000128 for 115).
    if (column >= params->ColumnCount()) return std::string();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", CellReal(*params, column, 1));
    return std::string(buf);
  };
  const std::string gamma = "; gamma= " + value(0);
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
  if (!p.ApplyTiebacks) return out;
  // Depth and free length are held in feet or metres; the angle in degrees
  // below the horizontal. The tiebacks reach into the retained side (left).
  const double feet = p.UnitSystem() == 1 ? 12 : 1;
  const double a = p.FreeHeight / 40;
  const TGridTable& t = p.Tables().Tiebacks();
  for (int r = 0; r < t.RowCount(); ++r) {
    const double depth = CellReal(t, 0, r) * feet;
    const double free_length = CellReal(t, 3, r) * feet;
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
  bool layers = false, water = false, tiebacks = false, restraints = false, py_curves = false,
       springs = false;
};

// The project's title, whole, in bold over the retained side.
// The project's title, whole, in bold above the retained ground (at
// `ground`), in a smaller type where it needs that to fit.
QRectF PaintTitle(QPainter& painter, const TProgramData& p, const QRectF& rect, double unit,
                  double ground) {
  const QString title = QString::fromStdString(project::DecodeText(p.Title)).trimmed();
  if (title.isEmpty()) return {};
  painter.save();
  QFont f = painter.font();
  f.setBold(true);
  const int full = QFontInfo(painter.font()).pixelSize();
  const QRectF room(rect.left() + 4 * unit, rect.top() + 2 * unit, 0.45 * rect.width(),
                    std::max(ground - rect.top() - 4 * unit, 1.0));
  QRectF need;
  for (double k = 1.0; k >= 0.6; k -= 0.05) {
    f.setPixelSize(std::max(8, static_cast<int>(full * k)));
    need =
        QFontMetricsF(f).boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    if (need.height() <= room.height()) break;
  }
  painter.setFont(f);
  painter.fillRect(need, Qt::white);
  painter.setPen(Qt::black);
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
  const double per_shown = p.UnitSystem() == 1 ? 12.0 : 1.0;  // engine units per ft or m
  const double pixels_per_shown = rect.width() / (w.xmax - w.xmin) * per_shown;
  if (!(pixels_per_shown > 0) || !std::isfinite(pixels_per_shown)) return;
  const double want = 0.2 * rect.width() / pixels_per_shown;
  double length = std::pow(10.0, std::floor(std::log10(want)));
  for (const double step : {2.0, 5.0, 10.0})
    if (length * step <= want) length = std::pow(10.0, std::floor(std::log10(want))) * step;
  const double bar = length * pixels_per_shown;
  const QFontMetricsF m(painter.font());
  const double x0 = rect.left() + 6 * unit, y = rect.bottom() - m.height() - 6 * unit;
  const QString unit_name = p.UnitSystem() == 1   ? QStringLiteral(" ft")
                            : p.UnitSystem() == 2 ? QStringLiteral(" m")
                                                  : QStringLiteral(" L");
  const QString end = QString::number(length, 'g', 6) + unit_name;
  painter.save();
  painter.fillRect(QRectF(x0 - 3 * unit, y - 6 * unit, bar + m.horizontalAdvance(end) + 10 * unit,
                          m.height() + 12 * unit),
                   Qt::white);
  painter.setPen(QPen(Qt::black, unit));
  painter.fillRect(QRectF(x0, y - 2 * unit, bar / 2, 4 * unit), Qt::black);
  painter.drawRect(QRectF(x0, y - 2 * unit, bar, 4 * unit));
  parts.scale_bar = QRectF(x0, y - 2 * unit, bar, 4 * unit);
  parts.scale_length = length;
  painter.drawText(QPointF(x0, y + 4 * unit + m.ascent()), QStringLiteral("0"));
  painter.drawText(QPointF(x0 + bar - m.horizontalAdvance(end) / 2, y + 4 * unit + m.ascent()),
                   end);
  painter.restore();
}

// What each mark of the drawing means, those it shows, in its bottom right
// corner.
void PaintLegend(QPainter& painter, const Shown& shown, const QRectF& rect, double unit,
                 double leftmost, SideViewParts& parts) {
  struct Entry {
    QString text;
    std::function<void(QPointF, double)> mark;  // drawn in a box of (width, at its left middle)
  };
  std::vector<Entry> entries;
  const auto line = [&painter, unit](QColor colour, double width, Qt::PenStyle style) {
    return [&painter, unit, colour, width, style](QPointF at, double w) {
      QPen pn(colour, width * unit, style);
      pn.setCapStyle(Qt::FlatCap);
      painter.setPen(pn);
      painter.drawLine(at, at + QPointF(w, 0));
    };
  };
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
  const double pad = 6 * unit;
  QSizeF size;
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
  parts.legend = box;
  for (const Entry& e : entries) parts.legend_entries.push_back(e.text.toStdString());
  painter.setPen(QPen(Qt::black, unit));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double y = box.top() + pad + row * (static_cast<double>(i) + 0.5);
    entries[i].mark(QPointF(box.left() + pad, y), mark_width);
    painter.setPen(Qt::black);
    painter.drawText(
        QPointF(box.left() + 2 * pad + mark_width, y + m.ascent() / 2 - m.descent() / 2),
        entries[i].text);
  }
  painter.restore();
}

}  // namespace

WorldWindow SideViewPainter::BaseWindow() const {
  const TProgramData& p = *project_;
  const double l = WallLength(p);
  WorldWindow w;
  if (p.Tables().WallStiffness().RowCount() == 0) return w;
  const double a = p.FreeHeight / 40;
  // Bounding box of the outline (-a .. a, 0.1 L .. 1.1 L) and (0, 0).
  w.xmin = std::min(-a, 0.0) * 1.05;
  w.xmax = std::max(a, 0.0) * 1.05;
  w.ymin = std::min(0.1 * l, 0.0) * 1.05;
  w.ymax = std::max(1.1 * l, 0.0) * 1.05;
  // Tiebacks that reach beyond it widen it on both sides alike, so the wall
  // stays in the middle of the drawing.
  for (const TiebackLine& t : SideViewTiebacks(p)) {
    const double reach = std::abs(t.end_x) * 1.05;
    if (std::isfinite(reach) && reach > w.xmax) {
      w.xmin = -reach;
      w.xmax = reach;
    }
    if (std::isfinite(t.end_y) && t.end_y * 1.05 > w.ymax) w.ymax = t.end_y * 1.05;
  }
  return w;
}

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

double SideViewPainter::PixelY(const QRectF& rect, double world_y) const {
  const WorldWindow w = DisplayWindow(rect);
  return rect.top() + rect.height() * (world_y - w.ymin) / (w.ymax - w.ymin);
}

QPointF SideViewPainter::Pixel(const QRectF& rect, double world_x, double world_y) const {
  const WorldWindow w = DisplayWindow(rect);
  return {rect.left() + rect.width() * (world_x - w.xmin) / (w.xmax - w.xmin),
          PixelY(rect, world_y)};
}

bool SideViewPainter::DepthAt(const QRectF& rect, double pixel_y, double& depth) const {
  const WorldWindow w = DisplayWindow(rect);
  if (w.Degenerate() || rect.height() <= 0) return false;
  const double y = w.ymin + (pixel_y - rect.top()) / rect.height() * (w.ymax - w.ymin);
  depth = y - 0.1 * WallLength(*project_);
  return true;
}

namespace {

// One painting of the side view: the painter, the project, and where the
// world's coordinates land in the drawing's rectangle. Pens and text are in
// proportion to the drawing (`unit`).
struct Canvas {
  Canvas(QPainter& on, const TProgramData& project, const QRectF& area, const WorldWindow& window,
         double pen_unit, SideViewPainter::Layout laid_out)
      : painter(on),
        p(project),
        rect(area),
        w(window),
        unit(pen_unit),
        layout(laid_out),
        metrics(on.font()),
        W(rect.width()),
        left(rect.left()),
        right(rect.right()),
        mid(left + W / 2),
        l(WallLength(p)),
        y0(py(0.1 * l)),
        excavation(0.1 * l + p.FreeHeight),
        ye(py(excavation)) {}

  // World X and Y to the drawing's pixels.
  double px(double x) const { return left + W * (x - w.xmin) / (w.xmax - w.xmin); }
  double py(double y) const {
    return rect.top() + rect.height() * (y - w.ymin) / (w.ymax - w.ymin);
  }
  // A solid pen of `width` units with flat ends.
  void pen(double width, QColor colour = Qt::black) const {
    QPen pn(colour, width * unit);
    pn.setCapStyle(Qt::FlatCap);
    painter.setPen(pn);
  }

  QPainter& painter;
  const TProgramData& p;
  const QRectF rect;
  const WorldWindow w;
  const double unit;
  const SideViewPainter::Layout layout;
  const QFontMetricsF metrics;
  const double W, left, right, mid;
  const double l;           // the wall's length (world)
  const double y0;          // the top of the wall, the retained ground (pixels)
  const double excavation;  // the excavation level (world)
  const double ye;          // the excavation level (pixels)
};

// One water table: a dashed blue line from `from` to `to` with the
// water-surface mark at `mark_x` and its depth beside it; the box of its
// label, or an empty one where the water is out of the drawing.
QRectF PaintWaterTable(const Canvas& c, double depth, double from, double to, double mark_x,
                       const QString& name, bool text_before) {
  QPainter& painter = c.painter;
  const QColor water(0, 90, 200);
  const double y = c.py(0.1 * c.l + depth);
  if (!(y >= c.rect.top() && y <= c.rect.bottom())) return {};
  QPen pn(water, 1.5 * c.unit, Qt::DashLine);
  painter.setPen(pn);
  painter.drawLine(QPointF(from, y), QPointF(to, y));
  const double s = 6 * c.unit;
  QPainterPath mark;
  mark.moveTo(mark_x - s, y - 1.6 * s);
  mark.lineTo(mark_x + s, y - 1.6 * s);
  mark.lineTo(mark_x, y);
  mark.closeSubpath();
  painter.setPen(QPen(water, c.unit));
  painter.setBrush(Qt::white);
  painter.drawPath(mark);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(mark_x - 0.6 * s, y + 0.5 * s), QPointF(mark_x + 0.6 * s, y + 0.5 * s));
  painter.drawLine(QPointF(mark_x - 0.3 * s, y + s), QPointF(mark_x + 0.3 * s, y + s));
  const QString text = name + QString::fromStdString(SideViewLength(c.p, depth));
  const double tx =
      text_before ? mark_x - 1.6 * s - c.metrics.horizontalAdvance(text) : mark_x + 1.6 * s;
  // On a white ground, readable where a tieback or a boundary passes.
  const QRectF box(tx - c.unit, y - 0.4 * s - c.metrics.ascent(),
                   c.metrics.horizontalAdvance(text) + 2 * c.unit, c.metrics.ascent() + c.unit);
  painter.fillRect(box, Qt::white);
  painter.drawText(QPointF(tx, y - 0.4 * s), text);
  return box;
}

// Water tables on both sides (they matter where the soil does), under the
// layers' lines and texts. Where the excavation side's label is, for the
// plan view to keep clear of it.
void PaintWaterTables(const Canvas& c, Shown& shown, QRectF& excavation_water_label) {
  if (!DrawsSoilLayers(c.p)) return;
  const QRectF retained = PaintWaterTable(c, c.p.WaterDepthBackfill, c.left, c.mid,
                                          c.left + 0.30 * c.W, QStringLiteral("DWb = "), false);
  if (!retained.isNull()) shown.water = true;
  const QRectF excavated = PaintWaterTable(c, c.p.WaterDepthExcavation, c.mid, c.right,
                                           c.left + 0.95 * c.W, QStringLiteral("DWe = "), true);
  if (!excavated.isNull()) {
    shown.water = true;
    const double s = 6 * c.unit;
    excavation_water_label = excavated.adjusted(-2 * s, -s, s, 2 * s);
  }
}

// The retained ground at the top of the wall: rising away from the wall at
// the backfill's slope, or hatched where it is level.
void PaintRetainedGround(const Canvas& c) {
  QPainter& painter = c.painter;
  c.pen(1);
  painter.drawLine(QPointF(c.left, c.y0), QPointF(c.mid, c.y0));
  if (c.p.BackfillSlope > 0) {
    const double run = c.W / 4;
    const double rise = run * std::tan(c.p.BackfillSlope * M_PI / 180);
    painter.drawLine(QPointF(c.mid, c.y0), QPointF(c.mid - run, c.y0 - rise));
  } else {
    const double step = std::max(20.0 * c.unit, c.W / 60), len = 15.0 * c.unit;
    for (int k = 1; k <= 5; ++k) {
      const double x = c.left + c.W / 3 + step * k;
      painter.drawLine(QPointF(x, c.y0), QPointF(x + len, c.y0 - len / 3));
    }
  }
}

// Soil layers: boundaries, the ground surface, names and parameters.
void PaintSoilLayers(const Canvas& c, Shown& shown) {
  if (!DrawsSoilLayers(c.p)) return;
  QPainter& painter = c.painter;
  const TGridTable& layers = c.p.Tables().SoilLayers();
  const double feet = c.p.UnitSystem() == 1 ? 12 : 1;
  double previous = 0;
  for (int r = 0; r < layers.RowCount(); ++r) {
    const double bottom = CellReal(layers, project::kLayerDepthColumn, r) * feet;
    const double yb = 0.1 * c.l + bottom, yt = 0.1 * c.l + previous;
    previous = bottom;
    if (r == 0) PaintRetainedGround(c);
    c.pen(c.layout == SideViewPainter::Layout::kPage ? 2 : 1, QColor(90, 60, 20));
    painter.drawLine(QPointF(c.left, c.py(yb)),
                     QPointF(yb >= c.excavation ? c.right : c.mid, c.py(yb)));
    shown.layers = true;
    const LayerTexts texts = SideViewLayerTexts(c.p, r);
    painter.setPen(Qt::black);
    const double tx = c.left + 4 * c.unit, ty = c.py(yt) + c.metrics.ascent() + 2 * c.unit;
    painter.drawText(QPointF(tx, ty), QString::fromStdString(texts.name));
    painter.drawText(QPointF(tx, ty + c.metrics.height()),
                     QString::fromStdString(texts.parameters));
  }
}

// The wall, one outline filled, and both ground surfaces.
void PaintWallAndGround(const Canvas& c) {
  QPainter& painter = c.painter;
  const double a = c.p.FreeHeight / 40, top = 0.1 * c.l, bottom = 1.1 * c.l;
  QPainterPath path;
  path.moveTo(c.px(-a), c.py(top));
  path.lineTo(c.px(a), c.py(top));
  path.lineTo(c.px(a), c.py(bottom));
  path.lineTo(c.px(-a), c.py(bottom));
  path.closeSubpath();
  painter.fillPath(path, Qt::black);

  c.pen(1);
  painter.drawLine(QPointF(c.left, c.y0), QPointF(c.mid, c.y0));
  painter.drawLine(QPointF(c.mid, c.ye), QPointF(c.right, c.ye));
}

// Tiebacks: the free length from the head on the wall, at the angle, and
// the anchor at its end.
void PaintTiebacks(const Canvas& c, Shown& shown) {
  QPainter& painter = c.painter;
  const QColor tie(0, 110, 0);
  int n = 0;
  for (const TiebackLine& t : SideViewTiebacks(c.p)) {
    ++n;
    const QPointF head(c.px(t.head_x), c.py(t.head_y)), end(c.px(t.end_x), c.py(t.end_y));
    c.pen(2, tie);
    painter.drawLine(head, end);
    shown.tiebacks = true;
    painter.setBrush(tie);
    painter.drawEllipse(end, 3.5 * c.unit, 3.5 * c.unit);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(tie);
    const QString name = QStringLiteral("T%1").arg(n);
    painter.drawText(QPointF(end.x() - c.metrics.horizontalAdvance(name) - 6 * c.unit,
                             end.y() + c.metrics.ascent() / 2),
                     name);
  }
}

// A dimension line at pixel x from world `top` to `bottom`, with arrowheads
// and its text along the line, reading upwards, a fraction `at` down it; it
// takes no room from the drawing beside it.
void PaintDimension(const Canvas& c, double x, double top, double bottom, double at,
                    const QString& text) {
  QPainter& painter = c.painter;
  const double yt = c.py(top), yb = c.py(bottom), s = 5 * c.unit;
  c.pen(1);
  painter.drawLine(QPointF(x, yt), QPointF(x, yb));
  for (const double y : {yt, yb}) painter.drawLine(QPointF(x - 2 * s, y), QPointF(x + 2 * s, y));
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
  painter.save();
  painter.translate(x + 3 * c.unit + c.metrics.ascent(), yt + at * (yb - yt));
  painter.rotate(-90);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(-c.metrics.horizontalAdvance(text) / 2, 0), text);
  painter.restore();
}

// Dimensions on the excavation side: the free height and the wall length
// (its text below the middle, clear of most excavation levels).
void PaintDimensions(const Canvas& c) {
  if (c.p.FreeHeight > 0)
    PaintDimension(
        c, c.left + 0.62 * c.W, 0.1 * c.l, c.excavation, 0.5,
        QStringLiteral("H = ") + QString::fromStdString(SideViewLength(c.p, c.p.FreeHeight)));
  PaintDimension(c, c.left + 0.74 * c.W, 0.1 * c.l, 1.1 * c.l, 0.7,
                 QStringLiteral("L = ") + QString::fromStdString(SideViewLength(c.p, c.l)));
}

// What acts on the wall at its nodes: restraints (arrowheads from the
// excavation side), external p-y curves (arrows on the retained side) and
// lateral springs above the excavation level.
void PaintNodeSupports(const Canvas& c, Shown& shown) {
  QPainter& painter = c.painter;
  const TProgramData& p = c.p;
  const double left = c.left, W = c.W;
  if (p.ApplyRestraints) {
    c.pen(2, Qt::darkRed);
    const TGridTable& t = p.Tables().Restraints();
    for (int r = 0; r < t.RowCount(); ++r) {
      const double y = c.py(NodeY(p, t.Cell(1, r).GetInteger()));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.52 * W, y));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.52 * W, y - 0.01 * W));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.52 * W, y + 0.01 * W));
      shown.restraints = true;
    }
  }
  if (p.ApplyExternalPYCurves) {
    c.pen(2, Qt::darkBlue);
    const TGridTable& t = p.Tables().ExternalPYCurves();
    for (int r = 0; r < t.RowCount(); ++r) {
      const double y = c.py(NodeY(p, t.Cell(0, r).GetInteger()));
      painter.drawLine(QPointF(left + 0.5 * W, y), QPointF(left + 0.45 * W, y));
      painter.drawLine(QPointF(left + 0.43 * W, y), QPointF(left + 0.38 * W, y));
      painter.drawLine(QPointF(left + 0.38 * W, y), QPointF(left + 0.40 * W, y - 0.01 * W));
      painter.drawLine(QPointF(left + 0.38 * W, y), QPointF(left + 0.40 * W, y + 0.01 * W));
      shown.py_curves = true;
    }
  }
  if (p.ApplyLateralSprings) {
    c.pen(5, QColor(200, 100, 0));
    const TGridTable& t = p.Tables().Springs();
    for (int r = 0; r < t.RowCount(); ++r) {
      const double wy = NodeY(p, t.Cell(1, r).GetInteger());
      if (wy >= c.excavation) continue;
      painter.drawLine(QPointF(left + 0.5 * W, c.py(wy)), QPointF(left + 0.6 * W, c.py(wy)));
      shown.springs = true;
    }
  }
}

// A continuous wall in plan: five pans of a sheet pile, each as wide as Wp,
// along the wall line from `top` down, in at most `room` pixels.
QRectF PaintSheetPilePlan(const Canvas& c, double cx, double top, double room) {
  const double pan = c.p.PYWidth;
  const double scale = std::min(room / (5 * pan), 0.05 * c.W / pan);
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
  c.painter.setBrush(Qt::NoBrush);
  c.painter.drawPath(line);
  return line.boundingRect();
}

// Separate elements in plan: five circles of diameter Wp at Wa apart.
QRectF PaintElementsPlan(const Canvas& c, double cx, double top, double room) {
  const TProgramData& p = c.p;
  const double span = 4 * p.ActiveWidth + p.PYWidth;  // world extent of the column
  const double scale = std::min(room / span, 0.05 * c.W / p.PYWidth);
  QRectF plan;
  c.painter.setBrush(Qt::white);
  for (int k = 0; k < 5; ++k) {
    const double cy = top + scale * (p.PYWidth / 2 + k * p.ActiveWidth);
    const double radius = scale * p.PYWidth / 2;
    c.painter.drawEllipse(QPointF(cx, cy), radius, radius);
    plan |= QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius);
  }
  c.painter.setBrush(Qt::NoBrush);
  return plan;
}

// Plan of the wall units in the top right corner, at their true
// proportion, clear of the excavation and its water's label: a continuous
// wall (Wa/Wp below 1.1) as a sheet pile's corrugated line, separate
// elements as circles. Headed "top view", the drawing "side view".
void PaintPlan(const Canvas& c, SideViewParts& parts) {
  const TProgramData& p = c.p;
  if (!(p.ActiveWidth > 0 && p.PYWidth > 0)) return;
  QPainter& painter = c.painter;
  const double text_h = c.metrics.height();
  const double top = c.rect.top() + 2 * text_h;
  double bottom = std::min(c.ye, c.rect.top() + 0.45 * c.rect.height()) - text_h;
  const QRectF& water_label = parts.excavation_water_label;
  if (!water_label.isEmpty() && water_label.top() > top)
    bottom = std::min(bottom, water_label.top() - text_h / 2);
  const double room = std::max(bottom - top, 3 * text_h);
  const double cx = c.left + 0.87 * c.W;
  const bool sheet = p.ActiveWidth / p.PYWidth < 1.1;
  parts.sheet_pile = sheet;
  c.pen(2);
  parts.plan = sheet ? PaintSheetPilePlan(c, cx, top, room) : PaintElementsPlan(c, cx, top, room);
  painter.setPen(Qt::black);
  const QString top_view =
      sheet ? QStringLiteral("top view (sheet pile)") : QStringLiteral("top view");
  painter.drawText(QPointF(std::min(cx - c.metrics.horizontalAdvance(top_view) / 2,
                                    c.right - c.metrics.horizontalAdvance(top_view) - 2 * c.unit),
                           c.rect.top() + text_h),
                   top_view);
  const QString side_view = QStringLiteral("side view");
  painter.drawText(
      QPointF(c.mid - c.metrics.horizontalAdvance(side_view) / 2, c.rect.top() + text_h),
      side_view);
}

}  // namespace

void SideViewPainter::paint(QPainter& painter, const QRectF& outer, Layout layout,
                            SideViewParts* parts_out) const {
  const TProgramData& p = *project_;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(outer, Qt::white);
  QFont font = painter.font();
  // Text and pens in proportion to the drawing, readable at any size.
  const double unit = std::max(1.0, std::min(outer.width(), outer.height()) / 700.0);
  font.setPixelSize(static_cast<int>(std::max(11.0, std::min(outer.width(), outer.height()) / 48)));
  painter.setFont(font);
  const QRectF rect = layout == Layout::kPage
                          ? outer.adjusted(0.1 * outer.width(), 0.1 * outer.height(),
                                           -0.1 * outer.width(), -0.1 * outer.height())
                          : outer;
  const WorldWindow w = DisplayWindow(rect);
  if (w.Degenerate()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(outer, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("No wall to draw yet: enter the wall's increments in "
                                    "Wall Properties and its free height in Wall Configuration."));
    painter.restore();
    return;
  }
  const Canvas canvas(painter, p, rect, w, unit, layout);
  // What the drawing shows, for its legend, and where its parts are.
  Shown shown;
  SideViewParts parts;
  // From the bottom layer up: water and soil, the wall and the ground,
  // what acts on the wall, its plan; then the title, the scale and what
  // the marks mean.
  PaintWaterTables(canvas, shown, parts.excavation_water_label);
  PaintSoilLayers(canvas, shown);
  PaintWallAndGround(canvas);
  PaintTiebacks(canvas, shown);
  PaintDimensions(canvas);
  PaintNodeSupports(canvas, shown);
  PaintPlan(canvas, parts);
  parts.title = PaintTitle(painter, p, rect, unit, canvas.y0);
  PaintScaleBar(painter, p, rect, w, unit, parts);
  PaintLegend(painter, shown, rect, unit,
              canvas.left + 0.74 * canvas.W + 1.5 * canvas.metrics.height(), parts);
  if (parts_out) *parts_out = std::move(parts);
  painter.restore();
}

void PrintSideView(const TProgramData& project, QPrinter& printer) {
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QStringLiteral("Soil-Pile Profile"));
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  const QRectF page(QPointF(0, 0), QSizeF(printer.width(), printer.height()));
  SideViewPainter(project).paint(painter, page, SideViewPainter::Layout::kPage);
}

bool SaveSideView(const TProgramData& project, const std::string& path, int width, int height) {
  const QString file = QString::fromStdString(path);
  const QString ext = QFileInfo(file).suffix().toLower();
  const SideViewPainter view(project);
  if (ext == "png" || ext == "bmp") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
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
  canvas_->setMouseTracking(true);
  canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  canvas_->installEventFilter(this);
  canvas_->setAccessibleName(QStringLiteral("Wall Profile"));
  print_ = new QPushButton(QStringLiteral("&Print"), this);
  print_->setToolTip(QStringLiteral("Print the side view on a landscape page"));
  connect(print_, &QPushButton::clicked, this, &TDlgSideView::PrintView);
  // The depth under the pointer, inside the window (its caption is lent to
  // the main window when it is maximized).
  readout_ = new QLabel(QStringLiteral("Point at the drawing to read the depth."), this);
  readout_->setObjectName(QStringLiteral("ReadOut"));
  save_ = new QPushButton(QStringLiteral("&Save Picture..."), this);
  save_->setToolTip(QStringLiteral("Save the side view as a PNG picture (or PDF, SVG)"));
  connect(save_, &QPushButton::clicked, this, &TDlgSideView::SaveView);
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
    if (event->type() == QEvent::Paint) {
      QPainter p(canvas_);
      painter_.paint(p, QRectF(canvas_->rect()));
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      const auto* me = static_cast<QMouseEvent*>(event);
      double depth = 0;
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
  const int per_metre = static_cast<int>(std::lround(canvas_->logicalDpiX() / 0.0254));
  image.setDotsPerMeterX(per_metre);
  image.setDotsPerMeterY(per_metre);
  {
    QPainter painter(&image);
    painter_.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return image.save(path, "PNG");
}

void TDlgSideView::SaveView() {
  QString selected;
  QString file = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save Picture"), QStringLiteral("Side View.png"),
      QStringLiteral("PNG image (*.png);;PDF (*.pdf);;SVG drawing (*.svg)"), &selected);
  if (file.isEmpty()) return;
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

void TDlgSideView::PrintView() {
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
