#pragma once
// The curve-table window's chart: the curve of a chart table's X and Y
// columns drawn above its grid (korvex/tables/curve_chart_preview.h gives
// what it shows).
#include <QChartView>

#include "korvex/tables/curve_chart_preview.h"

class QCategoryAxis;
class QLineSeries;

namespace korvex::ui {

class CurveChartView : public QChartView {
  Q_OBJECT

 public:
  explicit CurveChartView(QWidget* parent = nullptr);

  // Replaces the points, titles, formats and ranges.
  void ShowPreview(const tables::CurvePreview& preview);

  // The curve (red) and the second, inactive series (green).
  QLineSeries* Curve() const { return curve_; }
  QLineSeries* SecondSeries() const { return second_; }
  QCategoryAxis* BottomAxis() const { return bottom_; }
  QCategoryAxis* LeftAxis() const { return left_; }

 private:
  void SetAxis(QCategoryAxis& axis, const tables::AxisPreview& preview);

  QLineSeries* curve_ = nullptr;
  QLineSeries* second_ = nullptr;
  QCategoryAxis* bottom_ = nullptr;
  QCategoryAxis* left_ = nullptr;
};

}  // namespace korvex::ui
