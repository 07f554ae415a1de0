/*
 * Draws one problem's limit-equilibrium result onto any painter and rectangle, in two panels that
 * share a downward depth axis. The left panel shows net pressure against depth, filled in one
 * colour where it is positive and another where it is negative. It also carries the wall line, the
 * excavation level and the other levels, and an optional support arrow. The right panel shows the
 * moment curve and marks its largest value. The diagram keeps its own copy of the problem and its
 * units, and paint only reads them. An empty diagram is drawn as a centred message instead.
 */
#include "korvex/windows/limit_equilibrium_diagram.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvex::ui {
namespace {

QString Num(double v) {
  // Formats with the user's locale to 4 significant digits.
  return QLocale().toString(v, 'g', 4);
}

// A step of 1, 2 or 5 times a power of ten giving about `ticks` ticks.
double NiceStep(double span, int ticks) {
  // A span that is zero, negative or NaN gives a step of 1.
  if (!(span > 0)) return 1;
  const double raw = span / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For a span of 37 over 8 ticks, raw is 4.625 and power is 1. The steps 1 and 2 are too small,
  // so 5 is returned.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

// One panel: depth downwards over [0, depth], values across [lo, hi].
struct Panel {
  QRectF r;
  double lo, hi, depth;
  // Maps values linearly into the panel's rectangle. paint widens lo and hi beforehand, so hi is
  // always above lo.
  double X(double v) const { return r.left() + (v - lo) / (hi - lo) * r.width(); }
  // Depth 0 maps to the top edge and depth to the bottom edge.
  double Y(double z) const { return r.top() + z / depth * r.height(); }
};

void Axes(QPainter& p, const Panel& k, const QString& title, bool depth_labels,
          const QString& depth_title) {
  const QFontMetricsF fm(p.font());
  p.setPen(QPen(QColor(200, 200, 200), 0));
  const double dz = NiceStep(k.depth, 8);
  // The small tolerance keeps the last grid line at the full depth when the repeated additions
  // fall just short of it.
  for (double z = 0; z <= k.depth + 1e-9 * k.depth; z += dz) {
    p.drawLine(QPointF(k.r.left(), k.Y(z)), QPointF(k.r.right(), k.Y(z)));
    if (depth_labels) {
      p.setPen(Qt::black);
      const QString t = Num(z);
      // The depth labels are right-aligned 4 pixels left of the panel.
      p.drawText(QPointF(k.r.left() - fm.horizontalAdvance(t) - 4, k.Y(z) + fm.ascent() / 2), t);
      p.setPen(QPen(QColor(200, 200, 200), 0));
    }
  }
  const double dv = NiceStep(k.hi - k.lo, 6);
  // The value grid starts at the first multiple of the step that is not below lo, so zero falls on
  // a grid line whenever it is in range.
  for (double v = std::ceil(k.lo / dv) * dv; v <= k.hi + 1e-9 * (k.hi - k.lo); v += dv) {
    p.setPen(QPen(QColor(200, 200, 200), 0));
    p.drawLine(QPointF(k.X(v), k.r.top()), QPointF(k.X(v), k.r.bottom()));
    p.setPen(Qt::black);
    // Values that are zero except for rounding are printed as 0 rather than as a tiny number in
    // exponent form.
    const QString t = Num(std::fabs(v) < 1e-9 * dv ? 0.0 : v);
    p.drawText(QPointF(k.X(v) - fm.horizontalAdvance(t) / 2, k.r.top() - 4), t);
  }
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(k.r);
  QFont bold = p.font();
  bold.setBold(true);
  p.save();
  p.setFont(bold);
  const QFontMetricsF bm(bold);
  p.drawText(
      QPointF(k.r.center().x() - bm.horizontalAdvance(title) / 2, k.r.top() - fm.height() - 8),
      title);
  p.restore();
  if (depth_labels) {
    p.save();
    // The rotated depth title is placed left of the space kept for a five-digit label.
    p.translate(k.r.left() - fm.horizontalAdvance("00000") - 10, k.r.center().y());
    p.rotate(-90);
    p.drawText(QPointF(-fm.horizontalAdvance(depth_title) / 2, 0), depth_title);
    p.restore();
  }
}

// A level across a panel, named at its right end.
void Level(QPainter& p, const Panel& k, double z, const QColor& color, const QString& name) {
  p.setPen(QPen(color, 1.5, Qt::DashLine));
  p.drawLine(QPointF(k.r.left(), k.Y(z)), QPointF(k.r.right(), k.Y(z)));
  // An empty name draws only the dashed line.
  if (name.isEmpty()) return;
  const QFontMetricsF fm(p.font());
  p.setPen(color);
  p.drawText(QPointF(k.r.right() - fm.horizontalAdvance(name) - 3, k.Y(z) - 3), name);
}

}  // namespace

LimitEquilibriumDiagram::LimitEquilibriumDiagram(design::ProblemLimitEquilibrium problem,
                                                 design::LimitEquilibriumUnits units)
    : problem_(std::move(problem)), units_(std::move(units)) {}

void LimitEquilibriumDiagram::paint(QPainter& p, const QRectF& area) const {
  p.save();
  p.fillRect(area, Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF fm(p.font());
  // With no diagram points, the problem's reason is shown, or a stock message when there is none.
  if (problem_.diagram.empty()) {
    p.setPen(Qt::black);
    const QString why = problem_.reason.empty() ? QObject::tr("No limit equilibrium to draw.")
                                                : QString::fromStdString(problem_.reason);
    p.drawText(area.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, why);
    p.restore();
    return;
  }
  const auto& d = problem_.diagram;
  // The last point's depth is the theoretical toe. The excavation lies the required embedment
  // above it.
  const double toe = d.back().depth;
  const double excavation = toe - problem_.required_embedment;
  // The ranges start at 0, so zero is always inside each panel and the wall line at X(0) is always
  // visible.
  double plo = 0, phi = 0, mlo = 0, mhi = 0;
  for (const design::NetPressurePoint& x : d) {
    plo = std::min(plo, x.pressure);
    phi = std::max(phi, x.pressure);
    mlo = std::min(mlo, x.moment);
    mhi = std::max(mhi, x.moment);
  }
  auto widen = [](double& lo, double& hi) {
    // Pads each range by 8% on both sides. Pressures from -20 to 80 become -28 to 88. The floor of
    // 1e-12 stops a flat range from collapsing.
    const double pad = 0.08 * std::max(hi - lo, 1e-12);
    lo -= pad;
    hi += pad;
  };
  widen(plo, phi);
  widen(mlo, mhi);
  // The left margin holds the depth labels and the rotated depth title. The gap between the panels
  // holds the moment panel's value labels.
  const double left = fm.horizontalAdvance("00000") + fm.height() + 18;
  const double top = 2 * fm.height() + 16;
  const double bottom = 2 * fm.height() + 12;
  const double gap = fm.horizontalAdvance("0000000") + 8;
  const double width = area.width() - left - 12 - gap;
  // The pressure panel takes 58% of the usable width and the moment panel takes the remaining 42%.
  const QRectF pr(area.left() + left, area.top() + top, width * 0.58, area.height() - top - bottom);
  const QRectF mr(pr.right() + gap, pr.top(), width * 0.42, pr.height());
  const Panel pk{pr, plo, phi, toe};
  const Panel mk{mr, mlo, mhi, toe};
  Axes(p, pk, QObject::tr("Net pressure (%1)").arg(QString::fromStdString(units_.pressure)), true,
       QObject::tr("Depth (%1)").arg(QString::fromStdString(units_.length)));
  Axes(p, mk, QObject::tr("Moment (%1)").arg(QString::fromStdString(units_.moment)), false, {});

  // The pressure, filled: red where it drives, blue where it holds.
  for (int sign : {1, -1}) {
    QPainterPath path;
    // Each pass clips the pressure to one side of zero and closes the shape along the zero line.
    // The first pass fills the positive part and the second fills the negative part.
    path.moveTo(pk.X(0), pk.Y(d.front().depth));
    for (const design::NetPressurePoint& x : d)
      path.lineTo(pk.X(sign > 0 ? std::max(0.0, x.pressure) : std::min(0.0, x.pressure)),
                  pk.Y(x.depth));
    path.lineTo(pk.X(0), pk.Y(toe));
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(sign > 0 ? QColor(220, 60, 40, 110) : QColor(40, 90, 220, 110));
    p.drawPath(path);
  }
  QPainterPath line, moment;
  // Both curves pass through every diagram point in order.
  for (std::size_t i = 0; i < d.size(); ++i) {
    const QPointF a(pk.X(d[i].pressure), pk.Y(d[i].depth));
    const QPointF b(mk.X(d[i].moment), mk.Y(d[i].depth));
    if (i == 0) {
      line.moveTo(a);
      moment.moveTo(b);
    } else {
      line.lineTo(a);
      moment.lineTo(b);
    }
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawPath(line);
  p.setPen(QPen(QColor(20, 110, 40), 2));
  p.drawPath(moment);
  // The wall: the zero lines.
  p.setPen(QPen(Qt::black, 2.5));
  p.drawLine(QPointF(pk.X(0), pk.Y(0)), QPointF(pk.X(0), pk.Y(toe)));
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(mk.X(0), mk.Y(0)), QPointF(mk.X(0), mk.Y(toe)));

  Level(p, pk, excavation, QColor(120, 80, 20), QObject::tr("excavation level"));
  // The lowered level is drawn only when the problem has an extra excavation depth greater than
  // zero.
  if (problem_.unplanned_excavation > 0)
    Level(p, pk, excavation + problem_.unplanned_excavation, QColor(160, 110, 40),
          QObject::tr("lowered (EC7)"));
  // The wall's own toe, where the diagram reaches it.
  const double own = excavation + problem_.embedment;
  // The wall's own toe is marked only when it lies clearly above the theoretical toe. The relative
  // margin of one millionth keeps a toe at the same depth from being drawn twice.
  if (own < toe * (1 - 1e-6)) Level(p, pk, own, QColor(176, 0, 0), QObject::tr("the wall's toe"));
  // The change-over depth is drawn only for the fixed-earth method, and only above the toe.
  if (problem_.method == "fixed-earth" && problem_.pivot_depth < toe)
    Level(p, pk, problem_.pivot_depth, QColor(90, 90, 90), QObject::tr("change-over"));
  if (problem_.support_depth) {
    const double y = pk.Y(*problem_.support_depth);
    const double x = pk.X(0);
    p.setPen(QPen(QColor(90, 40, 140), 2.5));
    // An arrow pointing away from the wall, with its head 36 pixels to the left, at the support
    // depth.
    p.drawLine(QPointF(x, y), QPointF(x - 36, y));
    p.drawLine(QPointF(x - 36, y), QPointF(x - 28, y - 5));
    p.drawLine(QPointF(x - 36, y), QPointF(x - 28, y + 5));
    if (problem_.support_force) {
      const QString t =
          QObject::tr("support %1 %2")
              .arg(Num(*problem_.support_force), QString::fromStdString(units_.force));
      p.drawText(QPointF(x + 6, y + fm.ascent() + 4), t);
    }
  }
  // The largest moment.
  p.setPen(QPen(QColor(20, 110, 40), 1));
  // A solid line across the moment panel at the depth of the largest moment, with its value
  // written just below.
  const double ym = mk.Y(problem_.max_moment_depth);
  p.drawLine(QPointF(mk.r.left(), ym), QPointF(mk.r.right(), ym));
  const QString mt = QObject::tr("largest %1 at %2 %3")
                         .arg(Num(problem_.max_moment), Num(problem_.max_moment_depth),
                              QString::fromStdString(units_.length));
  const double tx = std::min(mk.r.right() - fm.horizontalAdvance(mt) - 3, mk.r.left() + 3);
  p.drawText(QPointF(std::max(tx, mk.r.left() + 3), ym + fm.ascent() + 2), mt);
  // The toe.
  p.setPen(Qt::black);
  const QString toe_text =
      QObject::tr("theoretical toe %1 %2 (embedment %3 %2)")
          .arg(Num(toe), QString::fromStdString(units_.length), Num(problem_.required_embedment));
  // Two text lines under the pressure panel: the toe and embedment, then the colour legend.
  p.drawText(QPointF(pk.r.left(), pk.r.bottom() + fm.height() + 2), toe_text);
  const QString legend = QObject::tr("red: towards the excavation; blue: towards the backfill");
  p.setPen(QColor(80, 80, 80));
  p.drawText(QPointF(pk.r.left(), pk.r.bottom() + 2 * fm.height() + 4), legend);
  p.restore();
}

}  // namespace korvex::ui
