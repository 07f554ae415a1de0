/*
 * Draws the verification figures as line charts with Qt, saving each one as an SVG and a PNG at
 * twice the size, and lays the manual's Markdown out as an A4 PDF. paint_figure builds one x and
 * one y Axis from the values of all series (make_axis, nice_step, ticks), then paints the grid,
 * tick labels, axis labels, series and legend. write_figure runs paint_figure once for each output
 * device. write_pdf turns the .svg figure links into .png links and loads the PNG files that
 * write_figure wrote, so the figures have to be written before the PDF.
 */
#include "manual_figures.h"

#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvex::verification {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 420;

const QColor kColours[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xc0, 0x39, 0x2b),
                           QColor(0x2e, 0x8b, 0x57), QColor(0x8e, 0x44, 0xad),
                           QColor(0xd3, 0x7a, 0x00), QColor(0x55, 0x55, 0x55)};

// On a log axis, low and high are decimal exponents, and map takes log10 of the value before
// scaling. The result can fall outside 0..1 for values beyond the axis.
struct Axis {
  double low = 0.0, high = 1.0;
  bool log = false;
  double map(double v) const {  // 0..1 along the axis
    const double a = log ? std::log10(v) : v;
    return (a - low) / (high - low);
  }
};

double nice_step(double span) {
  const double raw = span / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  return 10.0 * power;
}

// Values that are not finite, and values of zero or less on a log axis, are skipped. With nothing
// left, the range falls back to 0..1.
Axis make_axis(const std::vector<double>& values, bool log, bool from_zero) {
  Axis a;
  a.log = log;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double v : values) {
    if (!std::isfinite(v) || (log && v <= 0.0)) continue;
    const double t = log ? std::log10(v) : v;
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  if (!std::isfinite(lo)) lo = 0.0, hi = 1.0;
  // A log axis spans whole decades and never less than one decade.
  if (log) {
    a.low = std::floor(lo);
    a.high = std::max(a.low + 1.0, std::ceil(hi));
    return a;
  }
  // from_zero pulls zero into the range; otherwise 10% of the span is added on each side. A single
  // value gives a zero margin, and the check below then widens the range to one unit.
  if (from_zero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  } else {
    const double margin = 0.1 * (hi - lo);
    lo -= margin;
    hi += margin;
  }
  if (hi - lo < 1e-300) hi = lo + 1.0;
  const double step = nice_step(hi - lo);
  // The range is rounded outward to whole steps, and the 1e-9 keeps a bound already on a step from
  // moving one step further. Values 3..37 from zero give step 10 and an axis of 0..40.
  a.low = std::floor(lo / step + 1e-9) * step;
  a.high = std::ceil(hi / step - 1e-9) * step;
  return a;
}

// Log axes get one tick at each power of ten. Linear ticks accumulate steps, allowing a small
// tolerance so the top bound is still reached, and snap near-zero sums to 0 so no label prints as
// a tiny exponent.
std::vector<double> ticks(const Axis& a) {
  std::vector<double> t;
  if (a.log) {
    for (double e = a.low; e <= a.high + 1e-9; e += 1.0) t.push_back(std::pow(10.0, e));
    return t;
  }
  const double step = nice_step(a.high - a.low);
  for (double v = a.low; v <= a.high + step * 1e-6; v += step)
    t.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  return t;
}

QString tick_text(double v) {
  return QString::number(v, 'g', 6);
}

void paint_figure(QPainter& p, const Figure& f) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  p.setFont(font);
  // The margins leave 78 px on the left for the y tick labels and the rotated label, and 58 px
  // below for the x tick labels and the x label.
  const QRectF plot(78, 18, kWidth - 78 - 18, kHeight - 18 - 58);

  std::vector<double> xs, ys;
  for (const Series& s : f.series) {
    xs.insert(xs.end(), s.x.begin(), s.x.end());
    ys.insert(ys.end(), s.y.begin(), s.y.end());
  }
  // The x axis always includes zero on a linear scale; only the y axis follows y_from_zero.
  const Axis ax = make_axis(xs, f.log_axes, true), ay = make_axis(ys, f.log_axes, f.y_from_zero);
  auto to_point = [&](double x, double y) {
    const double fy = ay.map(y);
    // With depth_down, the y fraction is measured from the top, so larger values lie lower on the
    // page.
    return QPointF(
        plot.left() + ax.map(x) * plot.width(),
        f.depth_down ? plot.top() + fy * plot.height() : plot.bottom() - fy * plot.height());
  };

  // Grid and tick labels.
  p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
  for (double t : ticks(ax)) {
    // The grid line is placed at the bottom of the other axis. ay.low is an exponent on log axes,
    // so it is raised back to a value before map takes its log again.
    const QPointF a = to_point(t, f.log_axes ? std::pow(10.0, ay.low) : ay.low);
    p.drawLine(QPointF(a.x(), plot.top()), QPointF(a.x(), plot.bottom()));
  }
  for (double t : ticks(ay)) {
    const QPointF a = to_point(f.log_axes ? std::pow(10.0, ax.low) : ax.low, t);
    p.drawLine(QPointF(plot.left(), a.y()), QPointF(plot.right(), a.y()));
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(plot);
  for (double t : ticks(ax)) {
    const QPointF a = to_point(t, f.log_axes ? std::pow(10.0, ay.low) : ay.low);
    p.drawText(QRectF(a.x() - 40, plot.bottom() + 4, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
               tick_text(t));
  }
  for (double t : ticks(ay)) {
    const QPointF a = to_point(f.log_axes ? std::pow(10.0, ax.low) : ax.low, t);
    p.drawText(QRectF(plot.left() - 74, a.y() - 8, 68, 16), Qt::AlignRight | Qt::AlignVCenter,
               tick_text(t));
  }
  p.drawText(QRectF(plot.left(), kHeight - 24, plot.width(), 20), Qt::AlignHCenter,
             QString::fromStdString(f.x_label));
  p.save();
  // Rotating about a point 14 px from the left edge at the plot's vertical centre writes the y
  // label upward; restore undoes the transform for the series.
  p.translate(14, plot.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-plot.height() / 2, -10, plot.height(), 20), Qt::AlignHCenter,
             QString::fromStdString(f.y_label));
  p.restore();

  // Series: a line for each reference, markers for the engine's values in
  // the colour of the reference before them.
  p.setClipRect(plot.adjusted(-4, -4, 4, 4));
  int colour = -1;
  std::vector<std::pair<QColor, const Series*>> legend;
  for (std::size_t i = 0; i < f.series.size(); ++i) {
    const Series& s = f.series[i];
    // A marker series directly after a line series takes that line's colour, and every other
    // series moves to the next colour, wrapping after six. The order line, markers, line gives
    // colours 0, 0, 1.
    const bool follows_line = s.markers && i > 0 && !f.series[i - 1].markers;
    if (!follows_line) ++colour;
    const QColor c = kColours[static_cast<std::size_t>(colour) % std::size(kColours)];
    legend.emplace_back(c, &s);
    QPainterPath path;
    bool started = false;
    for (std::size_t k = 0; k < s.x.size() && k < s.y.size(); ++k) {
      // An unusable point ends the current stroke, so the next good point starts a new subpath and
      // the line shows a gap.
      if (!std::isfinite(s.x[k]) || !std::isfinite(s.y[k]) ||
          (f.log_axes && (s.x[k] <= 0 || s.y[k] <= 0))) {
        started = false;
        continue;
      }
      const QPointF pt = to_point(s.x[k], s.y[k]);
      if (started)
        path.lineTo(pt);
      else
        path.moveTo(pt);
      started = true;
    }
    if (s.markers) {
      // Markers with no line of their own are joined by a dashed line before the circles are
      // drawn.
      if (!follows_line) {
        p.setPen(QPen(c, 1, Qt::DashLine));
        p.drawPath(path);
      }
      p.setPen(QPen(c, 1.4));
      p.setBrush(Qt::white);
      for (std::size_t k = 0; k < s.x.size() && k < s.y.size(); ++k) {
        if (!std::isfinite(s.x[k]) || !std::isfinite(s.y[k]) ||
            (f.log_axes && (s.x[k] <= 0 || s.y[k] <= 0)))
          continue;
        p.drawEllipse(to_point(s.x[k], s.y[k]), 3.5, 3.5);
      }
      p.setBrush(Qt::NoBrush);
    } else {
      p.setPen(QPen(c, 1.8));
      p.drawPath(path);
    }
  }
  p.setClipping(false);

  // Legend in the right-hand corner (upper or lower) that holds fewer points.
  const double row = 17, width = 210;
  const double height = row * static_cast<double>(legend.size()) + 8;
  const QRectF upper(plot.right() - width - 8, plot.top() + 8, width, height);
  const QRectF lower(plot.right() - width - 8, plot.bottom() - height - 8, width, height);
  // Counts the points that fall within 6 px of each candidate box; the lower corner wins only with
  // strictly fewer points, so a tie leaves the legend at the top.
  int in_upper = 0, in_lower = 0;
  for (const Series& s : f.series)
    for (std::size_t k = 0; k < s.x.size() && k < s.y.size(); ++k) {
      if (!std::isfinite(s.x[k]) || !std::isfinite(s.y[k]) ||
          (f.log_axes && (s.x[k] <= 0 || s.y[k] <= 0)))
        continue;
      const QPointF pt = to_point(s.x[k], s.y[k]);
      in_upper += upper.adjusted(-6, -6, 6, 6).contains(pt) ? 1 : 0;
      in_lower += lower.adjusted(-6, -6, 6, 6).contains(pt) ? 1 : 0;
    }
  const QRectF box = in_lower < in_upper ? lower : upper;
  p.setPen(QPen(QColor(0xaa, 0xaa, 0xaa), 1));
  p.setBrush(QColor(255, 255, 255, 235));
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < legend.size(); ++i) {
    const double y = box.top() + 4 + row * (static_cast<double>(i) + 0.5);
    const QColor c = legend[i].first;
    if (legend[i].second->markers) {
      p.setPen(QPen(c, 1.4));
      p.drawEllipse(QPointF(box.left() + 18, y), 3.5, 3.5);
    } else {
      p.setPen(QPen(c, 1.8));
      p.drawLine(QPointF(box.left() + 6, y), QPointF(box.left() + 30, y));
    }
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 38, y - 8, width - 42, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(legend[i].second->name));
  }
}

QString path_text(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

}  // namespace

// The SVG painter's scope ends before the PNG is painted, so the SVG file is finished first. The
// PNG repeats the same drawing at 1440 by 840 through scale(2, 2).
void write_figure(const Figure& figure, const std::filesystem::path& dir) {
  {
    QSvgGenerator svg;
    svg.setFileName(path_text(dir / (figure.name + ".svg")));
    svg.setSize(QSize(kWidth, kHeight));
    svg.setViewBox(QRect(0, 0, kWidth, kHeight));
    svg.setTitle(QString::fromStdString(figure.name));
    svg.setDescription(QString::fromStdString(figure.caption));
    QPainter p(&svg);
    paint_figure(p, figure);
  }
  QImage image(kWidth * 2, kHeight * 2, QImage::Format_RGB32);
  image.setDotsPerMeterX(5669);  // 144 dpi
  image.setDotsPerMeterY(5669);
  {
    QPainter p(&image);
    p.scale(2, 2);
    paint_figure(p, figure);
  }
  image.save(path_text(dir / (figure.name + ".png")), "PNG");
}

// The regex collects the figure names before the links are rewritten. Each resource URL has to
// match the rewritten link text exactly for the image to appear.
bool write_pdf(const std::string& markdown, const std::filesystem::path& figures_dir,
               const std::filesystem::path& pdf) {
  QString text = QString::fromStdString(markdown);
  QTextDocument doc;
  QFont font("DejaVu Sans");
  font.setPointSizeF(8.5);
  doc.setDefaultFont(font);
  // The PDF shows the PNG of each figure (resources are added after the
  // text: setting the text clears them).
  static const QRegularExpression figure_ref(R"(figures/([A-Za-z0-9_-]+)\.svg)");
  QStringList names;
  auto it = figure_ref.globalMatch(text);
  while (it.hasNext()) names << it.next().captured(1);
  text.replace(figure_ref, "figures/\\1.png");
  doc.setMarkdown(text);
  for (const QString& name : names) {
    QImage image(path_text(figures_dir / (name.toStdString() + ".png")));
    // A missing PNG is skipped, and the PDF then has no picture at that link.
    if (image.isNull()) continue;
    // 720 pixels over 16 cm: sharp on paper, and the file stays small.
    image = image.scaledToWidth(image.width() / 2, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1.25);
    doc.addResource(QTextDocument::ImageResource, QUrl("figures/" + name + ".png"), image);
  }
  // Room for the texts of the first column; the numbers need little.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    QTextTableFormat format = table->format();
    QList<QTextLength> widths;
    if (table->columns() == 7) {
      for (double w : {30.0, 14.0, 14.0, 10.0, 13.0, 9.0, 10.0})
        widths << QTextLength(QTextLength::PercentageLength, w);
    } else if (table->columns() == 5) {
      for (double w : {7.0, 43.0, 28.0, 12.0, 10.0})
        widths << QTextLength(QTextLength::PercentageLength, w);
    }
    format.setColumnWidthConstraints(widths);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setCellPadding(2);
    format.setBorder(1);
    format.setBorderBrush(QColor(0x99, 0x99, 0x99));
    format.setBorderCollapse(true);
    table->setFormat(format);
  }

  QPdfWriter writer(path_text(pdf));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle("Korvex verification manual");
  writer.setCreator("Korvex");
  doc.print(&writer);
  // print returns nothing, so success is judged by a non-empty file on disk.
  return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0;
}

}  // namespace korvex::verification
