#include "korvex/ui/table_chart_form.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QPen>

namespace korvex::ui {

CurveChartView::CurveChartView(QWidget* parent) : QChartView(parent) {
  setObjectName("Chart1");
  auto* chart = new QChart;
  chart->setBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(false);
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setAnimationOptions(QChart::NoAnimation);

  curve_ = new QLineSeries(chart);
  curve_->setPen(QPen(Qt::red, 2));
  curve_->setPointsVisible(false);
  second_ = new QLineSeries(chart);
  second_->setPen(QPen(QColor(0, 128, 0), 2));
  second_->setPointsVisible(true);
  chart->addSeries(curve_);
  chart->addSeries(second_);
  second_->setVisible(false);  // not used by the curve tables

  bottom_ = new QCategoryAxis(chart);
  left_ = new QCategoryAxis(chart);
  for (QCategoryAxis* axis : {bottom_, left_}) {
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLinePen(QPen(Qt::black, 1));
    axis->setGridLinePen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
  }
  chart->addAxis(bottom_, Qt::AlignBottom);
  chart->addAxis(left_, Qt::AlignLeft);
  for (QLineSeries* s : {curve_, second_}) {
    s->attachAxis(bottom_);
    s->attachAxis(left_);
  }
  setChart(chart);
  setRenderHint(QPainter::Antialiasing);
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  setMinimumSize(285 * dpi / 96, 170 * dpi / 96);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CurveChartView::SetAxis(QCategoryAxis& axis, const tables::AxisPreview& preview) {
  axis.setTitleText(QString::fromStdString(preview.title).trimmed());
  axis.setReverse(preview.inverted);
  const auto [lo, hi] = tables::ShownRange(preview.min, preview.max);
  for (const QString& label : axis.categoriesLabels()) axis.remove(label);
  axis.setStartValue(lo);
  const QLocale locale;
  const std::string decimal = locale.decimalPoint().toStdString();
  const std::string group = locale.groupSeparator().toStdString();
  for (const double t : tables::AxisTicks(lo, hi)) {
    const QString label = QString::fromStdString(
        tables::FormatAxisValue(t, preview.format, decimal.empty() ? "." : decimal, group));
    // Labels must differ; a tick that would repeat its neighbour's text is left out.
    if (!axis.categoriesLabels().contains(label)) axis.append(label, t);
  }
  axis.setRange(lo, hi);
}

void CurveChartView::ShowPreview(const tables::CurvePreview& preview) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(preview.points.size()));
  for (const auto& [x, y] : preview.points) points.append(QPointF(x, y));
  curve_->replace(points);
  SetAxis(*bottom_, preview.bottom);
  SetAxis(*left_, preview.left);
}

}  // namespace korvex::ui
