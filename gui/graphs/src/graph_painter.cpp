/*
 * Draws one result graph into a rectangle on any QPainter device. The constructor auto-scales each
 * panel's line group into a full range and a current range. paint first takes pixels per inch from
 * Resolution or from the device, then lays out the area with LayoutPlot and places the legend. It
 * then draws captions, ticks and grid, curves, the legend box, the soil strip and the panel
 * frames, so later items cover earlier ones. Sizes are fractions of an inch times px or py, so one
 * graph scales from screen to printer. LegendCorner and CurvePixels choose the legend corner by
 * counting sampled curve pixels under each candidate box.
 */
#include "korvex/graphs/graph_painter.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvex::graphs {
namespace {

constexpr const char* kFontFamily = "Times New Roman";

// PaletteColor packs a colour as 0xRRGGBB, and the three bytes become red, green and blue.
QColor Palette(int position) {
  const std::uint32_t rgb = PaletteColor(position);
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

// The font is sized in pixels so text follows the layout's h in device pixels. The size is kept at
// least 1 because 0 or less is no valid pixel size.
QFont TextFont(int h, bool bold) {
  QFont f(kFontFamily);
  f.setStyleHint(QFont::Serif);
  f.setPixelSize(std::max(1, h));
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The height of a line of text in the painter's font (at least the text
// height h, which sets the font's pixel size; ascent and descent exceed it).
int BoxHeight(const QPainter& p, int h) {
  return std::max(h, p.fontMetrics().height());
}

// Text centred on a point, rotated to read upwards when `vertical`; the
// text box is BoxHeight high and lies to the right of x (vertical) or below
// y.
void CentredText(QPainter& p, int x, int y, int h, const QString& text, bool vertical) {
  const int w = p.fontMetrics().horizontalAdvance(text) + 2;
  h = BoxHeight(p, h);
  if (vertical) {
    p.save();
    p.translate(x, y);
    p.rotate(-90);
    p.drawText(QRect(-w / 2, 0, w, h), Qt::AlignCenter, text);
    p.restore();
  } else {
    p.drawText(QRect(x - w / 2, y, w, h), Qt::AlignCenter, text);
  }
}

// Places the MarkerCorners offsets around (x, y) as an open polyline drawn with the current pen,
// so markers are never filled.
void DrawMarker(QPainter& p, int x, int y, int shape, int px, int py) {
  const auto corners = MarkerCorners(shape, px, py);
  QPolygon poly;
  for (const auto& [dx, dy] : corners) poly << QPoint(x + dx, y + dy);
  p.drawPolyline(poly);
}

// The tile is 12 units square with strokes `scale` pixels wide: at scale 3 it is 36 pixels. Its
// white ground makes the textured brush opaque.
QPixmap PatternTile(int code, int scale) {
  const int s = std::max(1, scale);
  const int n = 12 * s;
  QImage tile(n, n, QImage::Format_RGB32);
  tile.fill(Qt::white);
  QPainter p(&tile);
  p.setPen(QPen(Qt::black, s));
  switch (code) {
    case 1:  // clay: short horizontal dashes in staggered rows
      p.drawLine(1 * s, 3 * s, 6 * s, 3 * s);
      p.drawLine(7 * s, 9 * s, 12 * s, 9 * s);
      p.drawLine(0, 9 * s, 0, 9 * s);
      break;
    case 7:  // sand: scattered dots
      for (const auto& [x, y] : {std::pair{2, 2}, {8, 4}, {5, 8}, {11, 10}, {1, 11}})
        p.drawPoint(x * s, y * s);
      break;
    case 8:  // silt: dots and dashes
      p.drawLine(1 * s, 3 * s, 5 * s, 3 * s);
      p.drawPoint(9 * s, 3 * s);
      p.drawLine(7 * s, 9 * s, 11 * s, 9 * s);
      p.drawPoint(3 * s, 9 * s);
      break;
    case 9:  // strong rock: brick courses
      p.drawLine(0, 0, n, 0);
      p.drawLine(0, 6 * s, n, 6 * s);
      p.drawLine(3 * s, 0, 3 * s, 6 * s);
      p.drawLine(9 * s, 6 * s, 9 * s, n);
      break;
    case 10:  // weak rock: broken courses with slanted joints
      p.drawLine(0, 0, 5 * s, 0);
      p.drawLine(7 * s, 0, n, 0);
      p.drawLine(0, 6 * s, 4 * s, 6 * s);
      p.drawLine(6 * s, 6 * s, n, 6 * s);
      p.drawLine(2 * s, 6 * s, 4 * s, 0);
      p.drawLine(8 * s, n, 10 * s, 6 * s);
      break;
    case 11:  // gravel: small circles
      p.drawEllipse(QPoint(3 * s, 3 * s), 2 * s, 2 * s);
      p.drawEllipse(QPoint(9 * s, 9 * s), 2 * s, 2 * s);
      break;
    case 12:  // fill: crosses
      p.drawLine(2 * s, 2 * s, 5 * s, 5 * s);
      p.drawLine(5 * s, 2 * s, 2 * s, 5 * s);
      p.drawLine(8 * s, 8 * s, 11 * s, 11 * s);
      p.drawLine(11 * s, 8 * s, 8 * s, 11 * s);
      break;
    default:
      break;
  }
  p.end();
  return QPixmap::fromImage(tile);
}

}  // namespace

// Codes 2–6 are Qt hatch brushes, whose gaps stay unpainted, so callers fill white first. The
// textured codes scale with px: at 300 pixels per inch px / 96 is 3.125, passed through Rnd.
QBrush LayerBrush(int code, int px) {
  switch (code) {
    case 2:
      return QBrush(Qt::black, Qt::FDiagPattern);
    case 3:
      return QBrush(Qt::black, Qt::CrossPattern);
    case 4:
      return QBrush(Qt::black, Qt::DiagCrossPattern);
    case 5:
      return QBrush(Qt::black, Qt::HorPattern);
    case 6:
      return QBrush(Qt::black, Qt::VerPattern);
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
      // The tile's scale follows the resolution: finer lines on a printer.
      return QBrush(PatternTile(code, std::max(1, Rnd(px / 96.0))));
    default:
      return QBrush(Qt::NoBrush);
  }
}

// With one panel, panels 1 and 2 copy panel 0's full range instead of scaling their own groups. A
// failed AutoScale clears scaled_ but the loop goes on, and that panel keeps a default-constructed
// range.
TGraphPainter::TGraphPainter(const TGraphPlot& graph) : graph_(&graph) {
  const std::array<LineGroup, 3> groups = {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0 && !graph.ShowThree) {
      full_[i] = full_[0];
      continue;
    }
    const auto r = AutoScale(graph.Lines(groups[i]));
    if (!r) {
      scaled_ = false;
      continue;
    }
    full_[i] = *r;
  }
  // Current starts equal to full, which means no zoom.
  current_ = full_;
}

int TGraphPainter::TextHeightFor(int py) const {
  return TextHeight(graph_->SizeFont, py);
}

TPlotLayout TGraphPainter::Layout(const QRectF& area, int px, int py) const {
  TLayoutInput in;
  in.area = TPixelRect{Rnd(area.left()), Rnd(area.top()), Rnd(area.left() + area.width()),
                       Rnd(area.top() + area.height())};
  in.px = px;
  in.py = py;
  in.h = TextHeightFor(py);
  in.x_on_top = graph_->XOnTop;
  in.title = graph_->Title.empty() ? TitlePlace::kNone
                                   : (graph_->TitleOnTop ? TitlePlace::kTop : TitlePlace::kBottom);
  // The strip is laid out only when the flag is on and the layer group has lines.
  in.show_layers = graph_->ShowLayers && graph_->GetLineCount(LineGroup::kLayers) > 0;
  in.show_three = graph_->ShowThree;
  in.mode = Mode;
  return LayoutPlot(in);
}

void TGraphPainter::paint(QPainter& p, const QRectF& area) const {
  const QPaintDevice* device = p.device();
  // Resolution overrides both axes, and a painter with no device falls back to 96 pixels per inch.
  const int px = Resolution > 0 ? Resolution : (device ? device->logicalDpiX() : 96);
  const int py = Resolution > 0 ? Resolution : (device ? device->logicalDpiY() : 96);
  p.save();
  p.fillRect(area, Qt::white);
  // An area under one inch in either direction gets only the white fill and nothing else.
  if (area.width() < px || area.height() < py) {
    p.restore();
    return;
  }
  // Frames and ticks stay crisp without antialiasing; PaintCurves turns it on inside its own save.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  TPlotLayout l = Layout(area, px, py);
  const int h = TextHeightFor(py);

  // Where the legend goes: where the window's list is, in the corner that
  // hides the fewest curves, or (figures) beside the plot when every corner
  // would hide some.
  LegendBox legend;
  QPoint legend_at;
  if (DrawLegend) {
    // Measuring needs the layout because the legend's column count depends on the plot height.
    legend = MeasureLegend(p, l, px, py, h);
    const TPixelRect& plot = l.plot;
    if (LegendFraction) {
      legend_at = QPoint(plot.left + Rnd(plot.Width() * LegendFraction->x()),
                         plot.top + Rnd(plot.Height() * LegendFraction->y()));
    } else if (LegendAvoidsCurves && !legend.rows.empty()) {
      std::size_t covered = 0;
      legend_at = LegendCorner(l, legend.size, px, py, &covered);
      const int beside = legend.size.width() + px / 8;
      const int below = legend.size.height() + py / 8;
      // The legend goes beside the plot when some curve pixel is covered and the plot keeps more
      // than three inches. For example, at 150 ppi a 300-pixel legend takes 318, so a 1200-pixel
      // area keeps 882, which is more than 450. The layout is rebuilt narrower and the legend
      // remeasured for the new plot height. When no panel had room, covered holds the size_t
      // maximum, which also counts as covered.
      if (covered > 0 && area.width() - beside > 3 * px) {
        l = Layout(QRectF(area.left(), area.top(), area.width() - beside, area.height()), px, py);
        legend = MeasureLegend(p, l, px, py, h);
        legend_at = QPoint(l.plot.right + px / 8, l.plot.top);
      } else if (covered > 0 && area.height() - below > 2 * py &&
                 legend.size.width() <= area.width()) {
        // Too narrow for it beside: under the graph, centred.
        l = Layout(QRectF(area.left(), area.top(), area.width(), area.height() - below), px, py);
        // In this branch the legend is not remeasured; its top sits one legend height above the
        // area's bottom.
        legend_at = QPoint(Rnd(area.left() + (area.width() - legend.size.width()) / 2),
                           Rnd(area.bottom()) - legend.size.height());
      }
    } else {
      // With no fraction and no curve avoidance, the legend goes to the bottom-right of the plot,
      // inset by a sixteenth of an inch.
      legend_at = QPoint(plot.right - legend.size.width() - px / 16,
                         plot.bottom - legend.size.height() - py / 16);
    }
  }

  PaintCaptions(p, l, px, py, h);
  for (int i = 0; i < l.panel_count; ++i)
    PaintTicks(p, l.panels[static_cast<std::size_t>(i)], current_[static_cast<std::size_t>(i)], px,
               py, h);
  PaintCurves(p, l, px, py);
  // The legend box is filled white, so it hides any curve under it. This is why its corner is
  // chosen by counting covered curve pixels.
  if (DrawLegend) PaintLegend(p, legend, legend_at, px, py, h);
  if (l.has_strip) PaintStrip(p, l, px, py);

  // The frame, one pixel larger on the right and bottom.
  p.setClipping(false);
  p.setPen(QPen(Qt::black, std::max(1, px / 96)));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < l.panel_count; ++i) {
    const TPixelRect& r = l.panels[static_cast<std::size_t>(i)];
    // drawRect's outline of a QRect ends one pixel beyond its right and
    // bottom: at r.right + 1 and r.bottom + 1.
    p.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
  }
  p.restore();
}

// Every caption uses the bold font set here. A single panel gets one X and one Y caption. With
// three panels each panel takes its pair from the numbered caption fields, and the X captions
// shift a quarter inch when the title shares their edge.
void TGraphPainter::PaintCaptions(QPainter& p, const TPlotLayout& l, int px, int py, int h) const {
  const TGraphPlot& g = *graph_;
  const TPixelRect& a = l.area;
  const bool title_top = !g.Title.empty() && g.TitleOnTop;
  const bool title_bottom = !g.Title.empty() && !g.TitleOnTop;
  p.setPen(Qt::black);
  p.setFont(TextFont(h, true));
  const int cx = (a.left + a.right) / 2;
  const int box = BoxHeight(p, h);
  if (!g.Title.empty()) {
    const int y = title_top ? a.top : a.bottom - box;
    CentredText(p, cx, y, h, QString::fromStdString(g.Title), false);
  }
  if (l.panel_count == 1) {
    const QString xc = QString::fromStdString(g.AxisCaption(g.XCaption, g.XUnits));
    const QString yc = QString::fromStdString(g.AxisCaption(g.YCaption, g.YUnits));
    int y;
    // With X on top, the caption sits below a top title (h / 8 + h down) or at the area top.
    // Otherwise it sits above the bottom edge, one box higher when the title is at the bottom.
    if (g.XOnTop)
      y = a.top + (title_top ? h / 8 + h : 0);
    else
      y = a.bottom - box - (title_bottom ? box : 0);
    CentredText(p, (l.plot.left + l.plot.right) / 2, y, h, xc, false);
    CentredText(p, a.left, (l.plot.top + l.plot.bottom) / 2, h, yc, true);
    return;
  }
  const std::array<std::pair<const std::string*, const std::string*>, 3> xs = {
      std::pair{&g.XCaption, &g.XUnits}, std::pair{&g.XCaption2, &g.XUnits2},
      std::pair{&g.XCaption3, &g.XUnits3}};
  const std::array<std::pair<const std::string*, const std::string*>, 3> ys = {
      std::pair{&g.YCaption, &g.YUnits}, std::pair{&g.YCaption2, &g.YUnits2},
      std::pair{&g.YCaption3, &g.YUnits3}};
  for (std::size_t i = 0; i < 3; ++i) {
    const TPixelRect& r = l.panels[i];
    const QString xc = QString::fromStdString(g.AxisCaption(*xs[i].first, *xs[i].second));
    const QString yc = QString::fromStdString(g.AxisCaption(*ys[i].first, *ys[i].second));
    int y;
    if (g.XOnTop)
      y = a.top + py / 16 + (title_top ? py / 4 : 0);
    else
      y = a.bottom - py / 16 - box - (title_bottom ? py / 4 : 0);
    CentredText(p, (r.left + r.right) / 2, y, h, xc, false);
    // The Y caption sits left of the panel, past the room of the tick labels (1/32 inch, two text
    // heights, 1/16 inch), but never beyond the area's left edge.
    const int x = std::max(a.left, r.left - px / 32 - 2 * h - px / 16);
    CentredText(p, x, (r.top + r.bottom) / 2, h, yc, true);
  }
}

// k counts minor steps of size minor from first to last, and every fifth k (k % 5 == 0, negative k
// included) is a major tick with a dotted grid line and a label. For example, with a minor step of
// 0.2, k = 5 gives the line and label at 1.0 and k = 6 only a tick at 1.2. Ticks that map outside
// the panel are skipped.
void TGraphPainter::PaintTicks(QPainter& p, const TPixelRect& panel, const TAxesRange& r, int px,
                               int py, int h) const {
  const TAxisTicks tx = AxisTicks(r.x, panel.Width(), h);
  const TAxisTicks ty = AxisTicks(r.y, panel.Height(), h);
  // If either axis has no intervals, this panel gets no ticks, labels or grid at all.
  if (tx.intervals == 0 || ty.intervals == 0) return;
  const bool top = graph_->XOnTop;
  const int thin = std::max(1, px / 96);
  QPen solid(Qt::black, thin);
  QPen dotted(QColor(0x60, 0x60, 0x60), thin, Qt::DotLine);
  p.setFont(TextFont(h, false));
  const int box = BoxHeight(p, h);
  if (tx.drawn) {
    for (int k = tx.first; k <= tx.last; ++k) {
      const double v = k * tx.minor;
      const int x = DataToPixelX(v, r.x, panel);
      if (x < panel.left || x > panel.right) continue;
      if (k % 5 == 0) {
        p.setPen(dotted);
        p.drawLine(x, panel.top, x, panel.bottom);
        p.setPen(Qt::black);
        const QString label = QString::fromStdString(FormatGeneral(v, 4));
        // X labels sit outside the panel: above it when X is on top, otherwise 1/16 inch below it.
        const int y = top ? panel.top - py / 32 - box : panel.bottom + py / 16;
        CentredText(p, x, y, h, label, false);
      }
      p.setPen(solid);
      if (top)
        p.drawLine(x, panel.top, x, panel.top + py / 16);
      else
        p.drawLine(x, panel.bottom, x, panel.bottom - py / 16);
    }
  }
  if (ty.drawn) {
    for (int k = ty.first; k <= ty.last; ++k) {
      const double v = k * ty.minor;
      const int y = DataToPixelY(v, r.y, panel, top);
      if (y < panel.top || y > panel.bottom) continue;
      if (k % 5 == 0) {
        p.setPen(dotted);
        p.drawLine(panel.left, y, panel.right, y);
        p.setPen(Qt::black);
        const QString label = QString::fromStdString(FormatGeneral(v, 4));
        // Y labels read upwards. Their box starts box + 1/32 inch left of the panel, so it ends
        // 1/32 inch from the edge.
        CentredText(p, panel.left - px / 32 - box, y, h, label, true);
      }
      p.setPen(solid);
      // Y ticks always sit on the left edge and point inward.
      p.drawLine(panel.left, y, panel.left + px / 16, y);
    }
  }
}

// The pen width is Rnd(px / 300) + 1 times WidthLine (at least 1), so lines thicken on printers.
// Each panel draws its own group with its own current range, clipped one pixel past its right and
// bottom.
void TGraphPainter::PaintCurves(QPainter& p, const TPlotLayout& l, int px, int py) const {
  const TGraphPlot& g = *graph_;
  const auto& main = g.Lines(LineGroup::kMain);
  const int width = (Rnd(px / 300.0) + 1) * std::max(1, g.WidthLine);
  const std::array<LineGroup, 3> groups = {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird};
  for (int panel = 0; panel < l.panel_count; ++panel) {
    const auto& lines = g.Lines(groups[static_cast<std::size_t>(panel)]);
    // A panel whose first line has fewer than two points draws nothing, even when later lines have
    // more.
    if (lines.empty() || lines.front().Points.size() < 2) continue;
    const TPixelRect& r = l.panels[static_cast<std::size_t>(panel)];
    const TAxesRange& range = current_[static_cast<std::size_t>(panel)];
    p.save();
    p.setClipRect(QRect(QPoint(r.left, r.top), QPoint(r.right + 1, r.bottom + 1)));
    p.setRenderHint(QPainter::Antialiasing, true);
    int colour = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // In three panels the flags of the main-group line at the same place.
      const TLine& flags = (panel > 0 && i < main.size()) ? main[i] : lines[i];
      if (!flags.Active) continue;
      // The colour counter advances for every active line, shown or not, so hiding a line leaves
      // the other colours unchanged. MeasureLegend counts the same way, so legend rows match their
      // curves.
      const QColor c = Palette(colour++);
      if (!flags.Shown) continue;
      std::size_t count = lines[i].Points.size();
      // With three panels and more than one line, the last point of each line is not drawn.
      if (l.panel_count == 3 && lines.size() > 1 && count > 1) --count;
      QPolygon poly;
      poly.reserve(static_cast<int>(count));
      for (std::size_t j = 0; j < count; ++j) {
        const TFloatPoint& pt = lines[i].Points[j];
        poly << QPoint(DataToPixelX(pt.X, range.x, r), DataToPixelY(pt.Y, range.y, r, g.XOnTop));
      }
      QPen pen(c, width);
      pen.setJoinStyle(Qt::RoundJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(poly);
      if (g.Markers > 0) {
        QPen marker(c, std::max(1, width / 2 + 1));
        p.setPen(marker);
        const int shape = MarkerShape(static_cast<int>(i));
        for (int j = 0; j < poly.size(); ++j)
          if (j == 0 || j % g.Markers == 0) DrawMarker(p, poly[j].x(), poly[j].y(), shape, px, py);
      }
    }
    p.restore();
  }
}

// Rows are the active, shown lines of the main group, named by LineName and optionally rewritten
// by onGetCaption. Empty rows (no lines, legend off or nothing shown) mean no box is drawn.
TGraphPainter::LegendBox TGraphPainter::MeasureLegend(QPainter& p, const TPlotLayout& l, int px,
                                                      int py, int h) const {
  LegendBox box;
  const TGraphPlot& g = *graph_;
  const auto& lines = g.Lines(LineGroup::kMain);
  if (lines.empty() || !g.ShowLegend) return box;
  int colour = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].Active) continue;
    const int c = colour++;
    if (!lines[i].Shown) continue;
    std::string text = g.LineName(LineGroup::kMain, static_cast<int>(i));
    if (g.onGetCaption) g.onGetCaption(static_cast<int>(i), text);
    box.rows.push_back({QString::fromStdString(text), c, static_cast<int>(i)});
  }
  if (box.rows.empty()) return box;
  p.save();
  p.setFont(TextFont(h, false));
  // The font is set only to read its metrics, and the painter's state is then restored.
  const QFontMetrics fm = p.fontMetrics();
  p.restore();
  for (const LegendRow& r : box.rows)
    box.widest = std::max(box.widest, fm.horizontalAdvance(r.text));
  box.text_height = fm.height();
  box.column_width = box.widest + 3 * px / 16;
  box.step = py / 32 + box.text_height;
  // In columns when long: at most half the plot's height.
  const int count = static_cast<int>(box.rows.size());
  // LegendColumns fits rows of height step into half the plot. Rows fill each column top-down: 7
  // rows in 2 columns give per_column = 4, leaving 3 in the second column.
  const int columns = LegendColumns(count, box.step, (l.plot.Height() - py / 32) / 2);
  box.per_column = (count + columns - 1) / columns;
  box.size = QSize(box.column_width * columns, box.per_column * box.step + py / 32);
  return box;
}

// Row i goes in column i / per_column at row i % per_column. Each row has a sample, either the
// line's marker 1/16 inch in or a short line from 1/32 to 3/32 inch. The text follows from 1/8
// inch, with sample and text both in the line's palette colour.
void TGraphPainter::PaintLegend(QPainter& p, const LegendBox& box, QPoint at, int px, int py,
                                int h) const {
  const TGraphPlot& g = *graph_;
  if (box.rows.empty()) return;
  p.setFont(TextFont(h, false));
  const int th = box.text_height;
  p.setPen(QPen(Qt::black, std::max(1, px / 96)));
  p.setBrush(Qt::white);
  p.drawRect(QRect(at, box.size));
  for (std::size_t i = 0; i < box.rows.size(); ++i) {
    const int column = static_cast<int>(i) / box.per_column;
    const int y = at.y() + py / 32 + (static_cast<int>(i) % box.per_column) * box.step;
    const int left_of = at.x() + column * box.column_width;
    const QColor c = Palette(box.rows[i].colour);
    p.setPen(QPen(c, std::max(1, px / 96) + 1));
    p.setBrush(Qt::NoBrush);
    if (g.Markers > 0)
      DrawMarker(p, left_of + px / 16, y + th / 2, MarkerShape(box.rows[i].position), px, py);
    else
      p.drawLine(left_of + px / 32, y + th / 2, left_of + 3 * px / 32, y + th / 2);
    p.setPen(c);
    p.drawText(QRect(left_of + px / 8, y, box.widest + px / 16, th),
               Qt::AlignLeft | Qt::AlignVCenter, box.rows[i].text);
  }
}

QPoint TGraphPainter::LegendCorner(const TPlotLayout& l, QSize box, int px, int py) const {
  return LegendCorner(l, box, px, py, nullptr);
}

// Panels are tried last to first and each panel's corners in the order listed. A corner wins only
// with strictly fewer covered pixels, so ties go to the earlier one, starting with the last
// panel's bottom-right. A panel must exceed the box by 1/8 inch each way. When none fits, best
// stays the plot's bottom-right and covered_pixels is the size_t maximum.
QPoint TGraphPainter::LegendCorner(const TPlotLayout& l, QSize box, int px, int py,
                                   std::size_t* covered_pixels) const {
  const int w = box.width(), height = box.height();
  // Bottom-right of the plot unless another corner covers fewer curves.
  QPoint best(l.plot.right - w - px / 16, l.plot.bottom - height - py / 16);
  const std::vector<QPoint> curve = CurvePixels(l);
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  // The corners of every panel, bottom-right of the last panel first.
  for (int i = l.panel_count - 1; i >= 0; --i) {
    const TPixelRect& r = l.panels[static_cast<std::size_t>(i)];
    if (r.Width() < w + px / 8 || r.Height() < height + py / 8) continue;
    const std::array<QPoint, 4> corners = {
        QPoint(r.right - w - px / 16, r.bottom - height - py / 16),
        QPoint(r.right - w - px / 16, r.top + py / 16),
        QPoint(r.left + px / 16, r.bottom - height - py / 16),
        QPoint(r.left + px / 16, r.top + py / 16)};
    for (const QPoint& c : corners) {
      const QRect rect(c, QSize(w, height));
      const auto covered = static_cast<std::size_t>(std::count_if(
          curve.begin(), curve.end(), [&](const QPoint& q) { return rect.contains(q); }));
      if (covered < fewest) {
        fewest = covered;
        best = c;
      }
    }
  }
  if (covered_pixels) *covered_pixels = fewest;
  return best;
}

// Takes every line of each panel's group, whatever its Active and Shown flags, mapped through the
// current (zoomed) range. Between consecutive points it inserts points about 4 pixels apart by
// Manhattan length, at most 200 steps. For example, a 100-pixel segment gives 25 steps: 24
// inserted points plus the end point.
std::vector<QPoint> TGraphPainter::CurvePixels(const TPlotLayout& l) const {
  const TGraphPlot& g = *graph_;
  const std::array<LineGroup, 3> groups = {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird};
  std::vector<QPoint> out;
  for (int panel = 0; panel < l.panel_count; ++panel) {
    const auto& lines = g.Lines(groups[static_cast<std::size_t>(panel)]);
    const TPixelRect& r = l.panels[static_cast<std::size_t>(panel)];
    const TAxesRange& range = current_[static_cast<std::size_t>(panel)];
    for (const TLine& line : lines) {
      QPoint last;
      for (std::size_t j = 0; j < line.Points.size(); ++j) {
        const QPoint q(DataToPixelX(line.Points[j].X, range.x, r),
                       DataToPixelY(line.Points[j].Y, range.y, r, g.XOnTop));
        if (j > 0) {
          const int steps = std::min(200, std::max(1, (q - last).manhattanLength() / 4));
          for (int k = 1; k < steps; ++k) out.push_back(last + (q - last) * k / steps);
        }
        out.push_back(q);
        last = q;
      }
    }
  }
  return out;
}

// Each of the first WallLineCount lines is one layer: its first point holds the kind code in X and
// the layer's bottom depth in Y. A line with no points gives code 0 (no brush) and bottom
// LayerTopDepth. When two more lines follow, their first Y values are the wall tip depth and the
// excavation depth.
void TGraphPainter::PaintStrip(QPainter& p, const TPlotLayout& l, int px, int /*py*/) const {
  const TGraphPlot& g = *graph_;
  const auto& lines = g.Lines(LineGroup::kLayers);
  if (lines.empty() || lines.front().Points.empty()) return;
  const TPixelRect& s = l.strip;
  const TAxesRange& range = current_[0];
  const auto depth_px = [&](double d) {
    // Depths beyond the strip are clamped to its top or bottom edge.
    return std::clamp(DataToPixelY(d, range.y, s, g.XOnTop), s.top, s.bottom);
  };
  p.save();
  p.setClipRect(QRect(QPoint(s.left, s.top), QPoint(s.right + 1, s.bottom + 1)));
  p.setPen(Qt::NoPen);
  const int layers = std::min<int>(g.WallLineCount, static_cast<int>(lines.size()));
  const auto bottom_of = [&](int i) {
    const auto& pts = lines[static_cast<std::size_t>(i)].Points;
    return pts.empty() ? g.LayerTopDepth : pts.front().Y;
  };
  const auto code_of = [&](int i) {
    const auto& pts = lines[static_cast<std::size_t>(i)].Points;
    return pts.empty() ? 0 : Rnd(pts.front().X);
  };
  const bool wall = g.ShowWall && static_cast<int>(lines.size()) >= layers + 2;
  if (!wall) {
    int top = s.top;
    for (int i = 0; i < layers; ++i) {
      int bottom = depth_px(bottom_of(i));
      // Every layer but the last reaches one pixel further down, clamped to the strip, and the
      // next layer starts on that row.
      if (i + 1 < layers) bottom = std::min(bottom + 1, s.bottom);
      const QRect rect(QPoint(s.left, top), QPoint(s.right, bottom));
      // White first, because the hatch brushes of codes 2–6 leave their gaps unpainted.
      p.fillRect(rect, Qt::white);
      p.fillRect(rect, LayerBrush(code_of(i), px));
      p.setPen(QPen(Qt::black, std::max(1, px / 96)));
      p.drawLine(s.left, bottom, s.right, bottom);
      const QString name = QString::fromStdString(lines[static_cast<std::size_t>(i)].Name);
      // The name is drawn on a white box centred in the layer. Blank names and zero-height layers
      // get no label.
      if (!name.trimmed().isEmpty() && rect.height() > 0) {
        QFont f = TextFont(TextHeight(10, px), false);
        p.setFont(f);
        const QFontMetrics fm(f);
        const int tw = fm.horizontalAdvance(name) + 4;
        const QRect box((s.left + s.right - tw) / 2, (top + bottom - fm.height()) / 2, tw,
                        fm.height());
        p.fillRect(box, Qt::white);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, name);
      }
      p.setPen(Qt::NoPen);
      top = bottom;
    }
  } else {
    // The strip is split into fifths: retained soil in the left two, the wall in the middle one
    // and the excavated side in the right two.
    const int w = s.right - s.left;
    const int retained_right = s.left + 2 * w / 5;
    const int excavation_left = s.left + 3 * w / 5;
    const double wall_bottom = lines[static_cast<std::size_t>(layers)].Points.empty()
                                   ? 0
                                   : lines[static_cast<std::size_t>(layers)].Points.front().Y;
    const double excavation = lines[static_cast<std::size_t>(layers + 1)].Points.empty()
                                  ? 0
                                  : lines[static_cast<std::size_t>(layers + 1)].Points.front().Y;
    const int ye = depth_px(excavation);
    double top_depth = g.LayerTopDepth;
    for (int i = 0; i < layers; ++i) {
      const double bottom_depth = bottom_of(i);
      const QBrush brush = LayerBrush(code_of(i), px);
      const int yt = i == 0 ? s.top : depth_px(top_depth);
      const int yb = depth_px(bottom_depth);
      const auto fill = [&](int x0, int y0, int x1, int y1) {
        // After clamping, an empty or upside-down span draws nothing.
        if (y1 <= y0) return;
        const QRect rect(QPoint(x0, y0), QPoint(x1, y1));
        p.fillRect(rect, Qt::white);
        p.fillRect(rect, brush);
        p.setPen(QPen(Qt::black, std::max(1, px / 96)));
        p.drawLine(x0, y1, x1, y1);
        p.setPen(Qt::NoPen);
      };
      // A layer ending above the excavation lies only on the retained side. Otherwise the
      // excavated side shows from ye down: the first layer reaches from the strip top on the left.
      // A layer wholly below the excavation spans the full width, with the wall painted over it
      // afterwards, and a layer crossing the excavation is split at ye on the right.
      if (bottom_depth <= excavation) {
        fill(s.left, yt, retained_right, yb);
      } else if (i == 0) {
        fill(s.left, s.top, retained_right, yb);
        fill(excavation_left, ye, s.right, yb);
      } else if (top_depth >= excavation) {
        fill(s.left, yt, s.right, yb);
      } else {
        fill(s.left, yt, retained_right, yb);
        fill(excavation_left, ye, s.right, yb);
      }
      top_depth = bottom_depth;
    }
    // The wall in the middle fifth, from the strip top to its tip.
    p.fillRect(QRect(QPoint(retained_right, s.top), QPoint(excavation_left, depth_px(wall_bottom))),
               QColor(0x80, 0x80, 0x80));
    p.setPen(QPen(Qt::black, std::max(1, px / 96)));
    // The excavation level is drawn as a line across the excavated side only.
    p.drawLine(excavation_left, ye, s.right, ye);
  }
  p.restore();
  // After restore the clip is gone, so the outline covers the strip's full edge.
  p.setPen(QPen(Qt::black, std::max(1, px / 96)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(s.left, s.top), QPoint(s.right, s.bottom)));
}

}  // namespace korvex::graphs
