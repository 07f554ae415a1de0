#pragma once
// TTableChartForm: the editing window of a curve table (moment-EI points,
// external p-y points). It is the table window of TTableForm with a chart
// of the curve above the grid, redrawn after every committed cell and every
// row change, and, when the table asks for them, controls that fill the
// table from a text file or from the clipboard
// (korvex/tables/curve_text_reader.h).
//
// Hosts create table windows with CreateTableWindow, which gives chart
// tables this window.
#include <QChartView>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "korvex/tables/curve_chart_preview.h"
#include "korvex/windows/table_form.h"

class QAreaSeries;
class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;

namespace korvex::tables {
class TGridTableChart;
}

namespace korvex::ui {

class CurveChartView : public QChartView {
  Q_OBJECT

 public:
  explicit CurveChartView(QWidget* parent = nullptr);
  QSize sizeHint() const override;

  // Replaces the points, titles, formats and ranges.
  void ShowPreview(const tables::CurvePreview& preview);

  // The curve (red) and the second, inactive series (green).
  QLineSeries* Curve() const { return curve_; }
  // The shaded quadrants of a resisting p-y curve (y < 0 with p > 0, y > 0
  // with p < 0), hidden for other curves, and their labels.
  QAreaSeries* BackfillQuadrant() const { return quadrants_[0]; }
  QAreaSeries* ExcavationQuadrant() const { return quadrants_[1]; }
  QGraphicsSimpleTextItem* QuadrantLabel(int i) const { return labels_[i]; }
  QLineSeries* SecondSeries() const { return second_; }
  QCategoryAxis* BottomAxis() const { return bottom_; }
  QCategoryAxis* LeftAxis() const { return left_; }

 private:
  void SetAxis(QCategoryAxis& axis, const tables::AxisPreview& preview);
  // Shades the quadrants of a resisting curve within the shown ranges.
  void ShowQuadrants(bool shown, std::pair<double, double> x, std::pair<double, double> y);
  void PlaceQuadrantLabels();

  QAreaSeries* quadrants_[2] = {nullptr, nullptr};
  QGraphicsSimpleTextItem* labels_[2] = {nullptr, nullptr};
  QRectF quadrant_rects_[2];  // in values; empty when not shown
  QLineSeries* curve_ = nullptr;
  QLineSeries* second_ = nullptr;
  QCategoryAxis* bottom_ = nullptr;
  QCategoryAxis* left_ = nullptr;
};

class TTableChartForm : public TTableForm {
  Q_OBJECT

 public:
  TTableChartForm(tables::TGridTableChart& table, WindowHost& host, QWidget* parent = nullptr);

  // The chart; nullptr when the table shows none (ShowChart off).
  CurveChartView* Chart() const noexcept { return chart_; }
  QLineEdit* FileNameEdit() const noexcept { return file_name_; }
  QPushButton* BrowseButton() const noexcept { return browse_; }
  QPushButton* ViewEditButton() const noexcept { return view_edit_; }
  QPushButton* ReadFileButton() const noexcept { return read_file_; }
  QPushButton* PasteButton() const noexcept { return paste_; }

  // Draws the table's curve again (a no-op without a chart).
  void UpdateChart();

  // "Read values from File", "Paste values from  Clipboard (text)", "Browse"
  // and "View/Edit File". Messages go through the host's UserDialogs.
  void ReadValuesFromFile();
  void PasteValues();
  void BrowseForFile();
  void ViewEditFile();

  // Seams for tests: the open-file question (empty: cancelled) and starting
  // the editor on a file (false when it cannot be started).
  std::function<QString(const QString& current)> ask_open_path;
  std::function<bool(const QString& path)> start_editor;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateFileButtons();
  void FitGridRows();
  // After cells were typed or pasted in this window: those of a p-y or
  // moment-EI point table are checked against their neighbouring points (a
  // message, the value kept), once the change is done. Changes made
  // elsewhere (an undo, a redo, a file read) bring no message.
  void NoteEnteredCells(int top, int left, int bottom, int right);
  void CheckStoredCells();
  // Runs a fill of the table as one edit of the document named `text`; its
  // errors are shown.
  template <class Fill>
  void FillTable(const char* text, Fill&& fill);

  WindowHost& host_ref_;
  tables::TGridTableChart& chart_table_;
  CurveChartView* chart_ = nullptr;
  QLabel* file_label_ = nullptr;
  QLineEdit* file_name_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* view_edit_ = nullptr;
  QPushButton* read_file_ = nullptr;
  QPushButton* paste_ = nullptr;
  // The point cells typed or pasted since the last check.
  std::vector<std::pair<int, int>> stored_;  // (column, row)
  bool check_pending_ = false;
};

// The window of `table`: a TTableChartForm for chart tables, else a
// TTableForm.
TTableForm* CreateTableWindow(tables::TGridTable& table, WindowHost& host,
                              QWidget* parent = nullptr);

}  // namespace korvex::ui
