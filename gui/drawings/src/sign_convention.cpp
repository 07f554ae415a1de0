#include "korvex/drawings/sign_convention.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace korvex::drawings {
namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 480;

const QColor kSoil(0xef, 0xe6, 0xd2);
const QColor kSoilLine(0x8a, 0x6d, 0x3b);
const QColor kWall(0x7f, 0x8c, 0x8d);
const QColor kInk(0x22, 0x22, 0x22);
const QColor kPositive(0xc0, 0x39, 0x2b);

// A straight arrow from `a` to `b`, its head at b.
void arrow(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
  const double len = 9, spread = 0.45;
  QPainterPath head;
  head.moveTo(b);
  head.lineTo(b - QPointF(len * std::cos(angle - spread), len * std::sin(angle - spread)));
  head.lineTo(b - QPointF(len * std::cos(angle + spread), len * std::sin(angle + spread)));
  head.closeSubpath();
  p.fillPath(head, p.pen().color());
}

// An arc around `c` from `from` to `to` degrees (Qt's angles: counter-
// clockwise on the page from three o'clock), with a head at its end.
void arc_arrow(QPainter& p, QPointF c, double radius, double from, double to) {
  const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
  p.drawArc(box, static_cast<int>(from * 16), static_cast<int>((to - from) * 16));
  const double end = qDegreesToRadians(to);
  const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
  // The tangent at the end, in the arc's direction of travel.
  const double sense = to > from ? 1.0 : -1.0;
  const QPointF tangent(-std::sin(end) * sense, -std::cos(end) * sense);
  arrow(p, tip - tangent * 6.0, tip);
}

void text(QPainter& p, const QRectF& box, const QString& s, int flags = Qt::AlignLeft) {
  p.drawText(box, flags | Qt::TextWordWrap, s);
}

}  // namespace

QSizeF SignConventionSize() {
  return QSizeF(kWidth, kHeight);
}

void PaintSignConvention(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(r.topLeft());
  p.scale(r.width() / kWidth, r.height() / kHeight);
  p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  p.setFont(font);

  // The wall between the backfill (left) and the excavation side (right).
  const double top = 80, cut = 270, bottom = 440, wl = 200, wr = 214, axis = 207;
  p.fillRect(QRectF(30, top, wl - 30, bottom - top), kSoil);
  p.fillRect(QRectF(wr, cut, 380 - wr, bottom - cut), kSoil);
  p.setPen(QPen(kSoilLine, 2));
  p.drawLine(QPointF(30, top), QPointF(wl, top));
  p.drawLine(QPointF(wr, cut), QPointF(380, cut));
  p.setPen(kSoilLine);
  text(p, QRectF(40, top + 6, 120, 20), "backfill");
  text(p, QRectF(250, cut + 6, 130, 20), "excavation side");
  p.setPen(QPen(QColor(0x34, 0x49, 0x5e), 1));
  p.setBrush(kWall);
  p.drawRect(QRectF(wl, top, wr - wl, bottom - top));
  p.setBrush(Qt::NoBrush);

  // Axes: x down the wall from its top, y towards the excavation.
  p.setPen(QPen(kInk, 1.5));
  arrow(p, QPointF(270, 110), QPointF(340, 110));
  arrow(p, QPointF(270, 110), QPointF(270, 180));
  p.setPen(kInk);
  text(p, QRectF(346, 101, 60, 20), "+y");
  text(p, QRectF(276, 168, 120, 20), "+x (depth)");
  text(p, QRectF(222, 62, 160, 20), "station 0 (top)");

  p.setPen(QPen(kPositive, 2));
  // P: an axial compression.
  arrow(p, QPointF(axis, 20), QPointF(axis, top - 4));
  // Q: a transverse load towards the excavation.
  arrow(p, QPointF(130, 160), QPointF(wl - 3, 160));
  // T: an applied couple, clockwise on this page.
  arc_arrow(p, QPointF(axis, 215), 24, 150, -150);
  // θ: the axis turning counter-clockwise (the lower part further towards
  // the excavation).
  const double turn = qDegreesToRadians(25.0);
  p.setPen(QPen(kPositive, 1.2, Qt::DashLine));
  p.drawLine(QPointF(axis, 300), QPointF(axis + 110 * std::sin(turn), 300 + 110 * std::cos(turn)));
  p.setPen(QPen(kPositive, 2));
  arc_arrow(p, QPointF(axis, 300), 80, -90, -90 + 25);
  p.setPen(kPositive);
  text(p, QRectF(axis + 10, 12, 190, 20), "+P (compression)");
  text(p, QRectF(130, 136, 70, 20), "+Q");
  text(p, QRectF(140, 232, 40, 20), "+T");
  text(p, QRectF(axis + 50, 384, 150, 20), "+θ = dy/dx");

  // M > 0: a short piece of wall bent with its backfill face stretched.
  const double ex = 520;
  p.setPen(QPen(QColor(0x34, 0x49, 0x5e), 1));
  p.setBrush(kWall);
  QPainterPath bent;
  bent.moveTo(ex + 22, 40);
  bent.quadTo(ex - 18, 110, ex + 22, 180);
  bent.lineTo(ex + 36, 180);
  bent.quadTo(ex - 4, 110, ex + 36, 40);
  bent.closeSubpath();
  p.drawPath(bent);
  p.setBrush(Qt::NoBrush);
  p.setPen(kInk);
  text(p, QRectF(ex - 110, 100, 100, 20), "tension", Qt::AlignRight);
  text(p, QRectF(ex + 30, 100, 120, 20), "compression");
  text(p, QRectF(430, 196, 320, 60),
       "M = EI d²y/dx² > 0: the backfill face in tension, the wall concave towards the "
       "excavation side");

  // V > 0: the part above a section pushes the part below towards the
  // excavation.
  p.setPen(QPen(QColor(0x34, 0x49, 0x5e), 1));
  p.setBrush(kWall);
  p.drawRect(QRectF(ex, 280, 14, 44));
  p.drawRect(QRectF(ex, 340, 14, 44));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kPositive, 2));
  arrow(p, QPointF(ex - 40, 344), QPointF(ex - 4, 344));
  arrow(p, QPointF(ex + 54, 320), QPointF(ex + 18, 320));
  p.setPen(kPositive);
  text(p, QRectF(ex - 110, 334, 66, 20), "+V", Qt::AlignRight);
  text(p, QRectF(ex + 58, 310, 60, 20), "+V");
  p.setPen(kInk);
  text(p, QRectF(430, 396, 320, 70),
       "V = dM/dx > 0: the part above the section pushes the part below towards the "
       "excavation (and is pushed back)");
  p.restore();
}

}  // namespace korvex::drawings
