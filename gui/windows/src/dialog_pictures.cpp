/*
 * Draws the small explanatory diagrams shown beside dialog fields: a wall section, a plan of the
 * wall members, surcharge loads and a tieback anchor. Every drawing function works in one fixed
 * 200 x 150 box. TDialogPicture::paint scales that box uniformly into the target rectangle,
 * centres it, sets antialiasing and an 11-pixel font, and then picks the drawing from the Kind.
 * Arrow, Dimension and WaterMark are shared helpers. Fills use the colour constants, while labels
 * use an ink pen taken from the palette's window text colour, so text follows the desktop theme.
 */
#include "korvex/windows/dialog_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace korvex::ui {
namespace {

// Drawings are laid out in a 200 x 150 box and scaled into the area.
constexpr double kBoxWidth = 200;
constexpr double kBoxHeight = 150;

const QColor kSoil(222, 200, 160);
const QColor kWater(60, 120, 210);
const QColor kLoad(200, 40, 40);
const QColor kWall(90, 90, 90);

// Draws the shaft and then a filled triangular head at `to`. The angle a is the shaft direction,
// and the two back corners lie `head` units behind the tip along that direction turned by plus and
// minus pi/7. For example, from (0,0) to (10,0) with head 4, a is 0 and the corners are at about
// (6.40, 1.74) and (6.40, -1.74).
void Arrow(QPainter& p, QPointF from, QPointF to, double head = 4) {
  p.drawLine(from, to);
  const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
  const double s = std::numbers::pi / 7;
  QPolygonF tip;
  tip << to << QPointF(to.x() - head * std::cos(a - s), to.y() - head * std::sin(a - s))
      << QPointF(to.x() - head * std::cos(a + s), to.y() - head * std::sin(a + s));
  // The brush is switched to the pen colour only to fill the tip; restore gives the caller back
  // its own brush.
  p.save();
  p.setBrush(p.pen().color());
  p.drawPolygon(tip);
  p.restore();
}

// A dimension line with arrows at both ends and its label beside the middle.
void Dimension(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF label_offset) {
  // Both arrows start at the midpoint and point outward, which gives one line with a head at each
  // end.
  Arrow(p, (a + b) / 2, a, 3.5);
  Arrow(p, (a + b) / 2, b, 3.5);
  const QPointF mid = (a + b) / 2 + label_offset;
  p.drawText(QRectF(mid.x() - 20, mid.y() - 8, 40, 16), Qt::AlignCenter, label);
}

// Draws an outlined triangle, 8 units wide, pointing down, with its point 1 unit above the water
// line at y.
void WaterMark(QPainter& p, double x, double y) {
  QPolygonF mark;
  mark << QPointF(x - 4, y - 6) << QPointF(x + 4, y - 6) << QPointF(x, y - 1);
  p.save();
  p.setPen(kWater);
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(mark);
  p.restore();
}

// The backfill surface rises from (10, 20) at the left edge to (97, 32) at the wall, and the
// excavation side is level at 82. The wall rectangle starts 4 units above the soil at the wall and
// runs down to the tip at 140.
void WallSection(QPainter& p, const QPen& ink) {
  const double wall_x = 100, top = 32, excavation = 82, tip = 140;
  // Backfill (left) rising at the slope beta, excavation side (right).
  QPolygonF backfill;
  backfill << QPointF(10, top - 12) << QPointF(wall_x - 3, top) << QPointF(wall_x - 3, tip)
           << QPointF(10, tip);
  QPolygonF front;
  front << QPointF(wall_x + 3, excavation) << QPointF(190, excavation) << QPointF(190, tip)
        << QPointF(wall_x + 3, tip);
  p.setPen(Qt::NoPen);
  p.setBrush(kSoil);
  p.drawPolygon(backfill);
  p.drawPolygon(front);
  p.setBrush(kWall);
  p.drawRect(QRectF(wall_x - 3, top - 4, 6, tip - top + 4));

  // Water tables.
  QPen water(kWater, 1, Qt::DashLine);
  p.setPen(water);
  p.drawLine(QPointF(12, 62), QPointF(wall_x - 4, 62));
  p.drawLine(QPointF(wall_x + 4, 104), QPointF(188, 104));
  WaterMark(p, 24, 62);
  WaterMark(p, 170, 104);

  // Uniform load on the backfill.
  p.setPen(QPen(kLoad, 1));
  // Load arrows follow the sloping backfill. The fraction (x - 10) / 87 runs from the left edge, x
  // 10, to the wall face, x 97. For x = 26, y is about 22.2, and the arrow stops 1 unit above the
  // surface. The loop draws six arrows, at x = 26, 39, 52, 65, 78 and 91.
  for (double x = 26; x < wall_x - 6; x += 13) {
    const double y = top - 12 + (x - 10) * 12 / (wall_x - 13);
    Arrow(p, QPointF(x, y - 12), QPointF(x, y - 1), 3);
  }
  p.drawText(QRectF(8, 6, 14, 14), Qt::AlignCenter, QStringLiteral("q"));

  p.setPen(ink);
  p.drawText(QRectF(10, top - 6, 14, 14), Qt::AlignCenter, QString(QChar(0x03B2)));
  Dimension(p, QPointF(wall_x + 14, top - 4), QPointF(wall_x + 14, excavation), QStringLiteral("H"),
            QPointF(10, 0));
  // DWb and DWe are measured from the wall head down to the two water tables, at 62 behind the
  // wall and 104 in front of it.
  Dimension(p, QPointF(60, top - 4), QPointF(60, 62), QStringLiteral("DWb"), QPointF(-18, 0));
  Dimension(p, QPointF(150, top - 4), QPointF(150, 104), QStringLiteral("DWe"), QPointF(18, 0));
  // A dotted line at the wall-head level gives the H and DWe dimensions a visible level to start
  // from.
  p.setPen(QPen(ink.color(), 0.5, Qt::DotLine));
  p.drawLine(QPointF(wall_x + 3, top - 4), QPointF(160, top - 4));
}

// Draws three members of diameter 16, centred at x = 40, 100 and 160. Wa spans the
// centre-to-centre spacing from 40 to 100. Wp spans one diameter, between the extension lines at
// 100 +/- 8.
void WallPlan(QPainter& p, const QPen& ink) {
  const double y = 70, d = 16;
  p.setPen(QPen(kWall, 1));
  p.setBrush(kWall.lighter(160));
  for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(40 + 60 * i, y), d / 2, d / 2);
  p.setPen(QPen(ink.color(), 0.5, Qt::DotLine));
  for (int i = 0; i < 2; ++i) p.drawLine(QPointF(40 + 60 * i, y), QPointF(40 + 60 * i, y - 34));
  p.drawLine(QPointF(100 - d / 2, y + 4), QPointF(100 - d / 2, y + 34));
  p.drawLine(QPointF(100 + d / 2, y + 4), QPointF(100 + d / 2, y + 34));
  p.setPen(ink);
  Dimension(p, QPointF(40, y - 30), QPointF(100, y - 30), QStringLiteral("Wa"), QPointF(0, -10));
  Dimension(p, QPointF(100 - d / 2, y + 30), QPointF(100 + d / 2, y + 30), QStringLiteral("Wp"),
            QPointF(24, 0));
  p.drawText(QRectF(0, 128, kBoxWidth, 16), Qt::AlignCenter, QStringLiteral("Plan view"));
}

void Surcharge(QPainter& p, const QPen& ink) {
  const double wall_x = 30, ground = 60;
  p.setPen(Qt::NoPen);
  p.setBrush(kSoil);
  p.drawRect(QRectF(wall_x + 3, ground, 160, 80));
  p.setBrush(kWall);
  p.drawRect(QRectF(wall_x - 3, ground - 4, 6, 84));
  p.setPen(QPen(kLoad, 1.2));
  Arrow(p, QPointF(70, ground - 34), QPointF(70, ground - 1));
  p.drawText(QRectF(40, 8, 60, 14), Qt::AlignCenter, QStringLiteral("point, line"));
  // The strip arrows stand at 120, 128.5 and so on up to 171, seven in all, and the line drawn
  // next joins their tails.
  for (double x = 120; x <= 172; x += 8.5)
    Arrow(p, QPointF(x, ground - 18), QPointF(x, ground - 1), 3);
  p.drawLine(QPointF(120, ground - 18), QPointF(172, ground - 18));
  p.drawText(QRectF(126, 18, 40, 14), Qt::AlignCenter, QStringLiteral("strip"));
  p.setPen(ink);
  // The first X runs from the wall to the point load at 70. The second runs to 146, the middle of
  // the strip from 120 to 172. W is the strip width of 52.
  Dimension(p, QPointF(wall_x, ground + 16), QPointF(70, ground + 16), QStringLiteral("X"),
            QPointF(0, 10));
  Dimension(p, QPointF(wall_x, ground + 46), QPointF(146, ground + 46), QStringLiteral("X"),
            QPointF(0, 10));
  Dimension(p, QPointF(120, ground + 24), QPointF(172, ground + 24), QStringLiteral("W"),
            QPointF(0, -9));
}

void Tieback(QPainter& p, const QPen& ink) {
  const double wall_x = 150, top = 20, excavation = 80;
  p.setPen(Qt::NoPen);
  p.setBrush(kSoil);
  p.drawRect(QRectF(10, top, wall_x - 13, 125));
  p.drawRect(QRectF(wall_x + 3, excavation, 40, 65));
  p.setBrush(kWall);
  p.drawRect(QRectF(wall_x - 3, top - 4, 6, 129));
  // Anchor: unbonded length, then the grouted bond zone.
  const double angle = 20 * std::numbers::pi / 180;
  const QPointF head(wall_x - 3, 46);
  const QPointF bond_start = head + QPointF(-70 * std::cos(angle), 70 * std::sin(angle));
  const QPointF end = bond_start + QPointF(-50 * std::cos(angle), 50 * std::sin(angle));
  p.setPen(QPen(ink.color(), 1.2));
  p.drawLine(head, bond_start);
  p.setPen(QPen(kWall, 7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(bond_start, end);
  p.setPen(QPen(kLoad, 1.2));
  p.setBrush(kLoad);
  p.drawRect(QRectF(wall_x + 3, 42, 5, 8));
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  p.drawLine(head, head + QPointF(-40, 0));
  // Qt counts arc angles in 1/16 degree, counterclockwise from three o'clock. Starting at 180
  // degrees and sweeping 20 degrees therefore runs from the horizontal line down to the anchor.
  p.drawArc(QRectF(head.x() - 34, head.y() - 34, 68, 68), 180 * 16, 20 * 16);
  p.drawText(QRectF(head.x() - 58, head.y() - 16, 24, 14), Qt::AlignCenter, QString(QChar(0x03B1)));
  p.drawText(QRectF(12, 110, 130, 14), Qt::AlignLeft, QStringLiteral("bonded length"));
  p.drawText(QRectF(wall_x + 12, 36, 40, 14), Qt::AlignLeft, QStringLiteral("T"));
}

}  // namespace

// The preferred size policy lets layouts grow or shrink the picture around its size hints.
TDialogPicture::TDialogPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// 260 x 195 and the minimum of 220 x 165 both keep the 4:3 shape of the 200 x 150 box.
QSize TDialogPicture::sizeHint() const {
  return QSize(260, 195);
}

QSize TDialogPicture::minimumSizeHint() const {
  return QSize(220, 165);
}

// Everything is bracketed by save and restore, so the transform, font and render hint set here do
// not leak into the caller's painter.
void TDialogPicture::paint(QPainter& painter, const QRectF& area, Kind kind,
                           const QPalette& palette) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The smaller ratio makes the whole box fit. For example, an area of 256 x 191 gives min(1.28,
  // 1.273) = 1.273. The box then fills the height, about 254.7 pixels wide, and the translation
  // centres it horizontally.
  const double scale = std::min(area.width() / kBoxWidth, area.height() / kBoxHeight);
  painter.translate(area.center().x() - scale * kBoxWidth / 2,
                    area.center().y() - scale * kBoxHeight / 2);
  painter.scale(scale, scale);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  const QPen ink(palette.color(QPalette::WindowText), 1);
  switch (kind) {
    case Kind::kWallSection:
      WallSection(painter, ink);
      break;
    case Kind::kWallPlan:
      WallPlan(painter, ink);
      break;
    case Kind::kSurcharge:
      Surcharge(painter, ink);
      break;
    case Kind::kTieback:
      Tieback(painter, ink);
      break;
  }
  painter.restore();
}

void TDialogPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Leaves a 2-pixel margin inside the widget on every side.
  paint(painter, QRectF(rect()).adjusted(2, 2, -2, -2), kind_, palette());
}

}  // namespace korvex::ui
