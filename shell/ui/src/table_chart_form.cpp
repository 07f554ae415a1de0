/*
 * Builds a table window that draws the table's curve as a line chart above the grid. When the
 * table takes its data from a file, the window also gets a file-name row with buttons to browse,
 * open the file in an editor, read it, or paste clipboard text. CurveChartView owns one red series
 * on two category axes and rebuilds their labels from each preview it is given. TTableChartForm
 * recomputes that preview through MakeCurvePreview on show and whenever the model reports a
 * change, a reset or a header change. Reads and pastes go through FillTable, which commits pending
 * cell input, turns the table layer's errors into dialogs and redraws the chart.
 */
#include "korvex/ui/table_chart_form.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMimeData>
#include <QPen>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "korvex/numeric/numeric_error.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/curve_text_reader.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/table_error.h"
#include "korvex/ui/table_model.h"

namespace korvex::ui {

namespace {
constexpr int kChartGridRows = 5;  // rows shown under the chart
}  // namespace

CurveChartView::CurveChartView(QWidget* parent) : QChartView(parent) {
  setObjectName("Chart1");
  auto* chart = new QChart;
  chart->setBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(false);
  chart->legend()->hide();
  // Room on the right for half of the last bottom label.
  const int half_label = QFontMetrics(chart->font()).horizontalAdvance("-8.888E-8") / 2;
  // The right margin is half the width of a wide sample label, so that a label centred on the last
  // bottom tick is not clipped.
  chart->setMargins(QMargins(4, 4, half_label, 4));
  chart->setAnimationOptions(QChart::NoAnimation);

  curve_ = new QLineSeries(chart);
  curve_->setPen(QPen(Qt::red, 2));
  curve_->setPointsVisible(false);
  // The second series shares both axes, but ShowPreview only fills curve_, so it stays empty as
  // well as hidden.
  second_ = new QLineSeries(chart);
  second_->setPen(QPen(QColor(0, 128, 0), 2));
  second_->setPointsVisible(true);
  chart->addSeries(curve_);
  chart->addSeries(second_);
  second_->setVisible(false);  // not used by the curve tables

  // Category axes let each tick carry its own text at its value, so SetAxis formats the labels
  // itself instead of using Qt's numeric labels.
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
  // Sizes are given for 96 dpi and scaled. At 144 dpi the minimum becomes 427 x 255 pixels, and a
  // non-positive dpi falls back to 96.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  setMinimumSize(285 * dpi / 96, 170 * dpi / 96);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Rebuilds one axis from scratch: title, direction, then the shown range from ShownRange. All old
// labels are removed first, because labels from the previous range would otherwise stay beside the
// new ones.
void CurveChartView::SetAxis(QCategoryAxis& axis, const tables::AxisPreview& preview) {
  axis.setTitleText(QString::fromStdString(preview.title).trimmed());
  axis.setReverse(preview.inverted);
  const auto [lo, hi] = tables::ShownRange(preview.min, preview.max);
  for (const QString& label : axis.categoriesLabels()) axis.remove(label);
  // The start value is set before any label is appended, so the first category's span begins at
  // lo.
  axis.setStartValue(lo);
  const QLocale locale;
  // Ticks use the user's locale decimal point and group separator, and an empty decimal point
  // falls back to '.'.
  const std::string decimal = locale.decimalPoint().toStdString();
  const std::string group = locale.groupSeparator().toStdString();
  for (const double t : tables::AxisTicks(lo, hi)) {
    const QString label = QString::fromStdString(
        tables::FormatAxisValue(t, preview.format, decimal.empty() ? "." : decimal, group));
    // Labels must differ; a tick that would repeat its neighbour's text is left out.
    if (!axis.categoriesLabels().contains(label)) axis.append(label, t);
  }
  // The range is set only after the labels, so it ends up at the same lo and hi that the ticks
  // were built from.
  axis.setRange(lo, hi);
}

// Copies the preview's pairs into QPointF and swaps them into the series with a single replace
// call, then rebuilds both axes.
void CurveChartView::ShowPreview(const tables::CurvePreview& preview) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(preview.points.size()));
  for (const auto& [x, y] : preview.points) points.append(QPointF(x, y));
  curve_->replace(points);
  SetAxis(*bottom_, preview.bottom);
  SetAxis(*left_, preview.left);
}

TTableChartForm::TTableChartForm(tables::TGridTableChart& table, WindowHost& host, QWidget* parent)
    : TTableForm(table, host, parent), host_ref_(host), chart_table_(table) {
  setObjectName(QStringLiteral("TableChartForm"));
  auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
  // The chart exists only when the table asks for it; elsewhere chart_ stays null and every chart
  // step returns early.
  if (table.ShowChart) {
    chart_ = new CurveChartView(this);
    // The chart takes the room the window gets; the grid keeps its rows.
    if (layout != nullptr) layout->insertWidget(0, chart_, 2);
  }
  if (table.GetDataFromFile) {
    file_label_ = new QLabel(tr("File Name:"), this);
    file_name_ = new QLineEdit(this);
    file_name_->setObjectName(QStringLiteral("FileName"));
    file_label_->setBuddy(file_name_);
    browse_ = new QPushButton(tr("Browse"), this);
    view_edit_ = new QPushButton(tr("View/Edit File"), this);
    read_file_ = new QPushButton(tr("Read values from File"), this);
    paste_ = new QPushButton(tr("Paste values from  Clipboard (text)"), this);
    // Turning off auto-default keeps any of the file buttons from becoming a default button
    // pressed by Enter.
    for (QPushButton* b : {browse_, view_edit_, read_file_, paste_}) b->setAutoDefault(false);
    browse_->setObjectName(QStringLiteral("Browse"));
    view_edit_->setObjectName(QStringLiteral("ViewEditFile"));
    read_file_->setObjectName(QStringLiteral("ReadFile"));
    paste_->setObjectName(QStringLiteral("PasteClipboard"));

    auto* name_row = new QHBoxLayout;
    name_row->addWidget(file_label_);
    name_row->addWidget(file_name_, 1);
    auto* file_buttons = new QHBoxLayout;
    file_buttons->addWidget(browse_);
    file_buttons->addWidget(view_edit_);
    file_buttons->addWidget(read_file_);
    file_buttons->addStretch(1);
    auto* paste_row = new QHBoxLayout;
    paste_row->addWidget(paste_);
    paste_row->addStretch(1);
    // If the base layout is not a QVBoxLayout, the file widgets are still created and connected
    // but are not placed.
    if (layout != nullptr) {
      layout->addLayout(name_row);
      layout->addLayout(file_buttons);
      layout->addLayout(paste_row);
    }
    connect(file_name_, &QLineEdit::textChanged, this, [this] { UpdateFileButtons(); });
    connect(browse_, &QPushButton::clicked, this, &TTableChartForm::BrowseClick);
    connect(view_edit_, &QPushButton::clicked, this, &TTableChartForm::ViewEditClick);
    connect(read_file_, &QPushButton::clicked, this, &TTableChartForm::ReadFileClick);
    connect(paste_, &QPushButton::clicked, this, &TTableChartForm::PasteClick);
    // With the name still empty, this starts View/Edit and Read disabled.
    UpdateFileButtons();
  }

  // Every committed cell, pasted block and row change redraws the curve;
  // a unit change brings new axis titles with the header.
  connect(Model(), &TableModel::TableChanged, this, &TTableChartForm::UpdateChart);
  connect(Model(), &QAbstractItemModel::modelReset, this, &TTableChartForm::UpdateChart);
  connect(Model(), &QAbstractItemModel::headerDataChanged, this, &TTableChartForm::UpdateChart);

  // The file dialog and the editor launch are held as replaceable function members, and the click
  // handlers check that each is set before calling it.
  ask_open_path = [this](const QString& current) {
    return QFileDialog::getOpenFileName(
        this, tr("Open"), current, tr("Text Files (*.txt);;Data Files (*.dat);;All Files (*)"));
  };
  // Uses the host's editor path when one is set; otherwise the desktop opens the file URL with its
  // default handler. Either branch returns false when nothing starts.
  start_editor = [&host](const QString& path) {
    const QString editor = host.EditorPath();
    if (editor.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return QProcess::startDetached(editor, {path});
  };
  UpdateChart();
  if (chart_ != nullptr) {
    // At least 48 ppi is assumed. The window is made at least five inches wide and one inch taller
    // than its hint, so at 96 ppi it is at least 480 px wide.
    const int ppi = std::max(logicalDpiX(), 48);
    resize(std::max(sizeHint().width(), ppi * 5), sizeHint().height() + ppi);
  }
}

void TTableChartForm::showEvent(QShowEvent* event) {
  // The file name starts empty each time the window is opened.
  if (file_name_ != nullptr) file_name_->clear();
  TTableForm::showEvent(event);
  // The chart is redrawn after the base class has handled the show.
  UpdateChart();
}

// The grid height is both frame widths plus the header plus the row heights. For example, a frame
// of 1, a header of 24 and 8 rows of 30 clamp to 5 rows: 2 + 24 + 150 = 176. A model with 0 rows
// still gets room for one row.
void TTableChartForm::FitGridRows() {
  if (chart_ == nullptr) return;
  // Up to five whole rows under the chart; the chart takes the rest.
  QTableView* grid = Grid();
  const int rows = std::clamp(Model()->rowCount(), 1, kChartGridRows);
  int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height() +
               rows * grid->verticalHeader()->defaultSectionSize();
  // The scroll bar's height is added only if it is visible at the moment of the call.
  if (grid->horizontalScrollBar()->isVisible())
    height += grid->horizontalScrollBar()->sizeHint().height();
  grid->setFixedHeight(height);
}

// The grid is fitted first, and the curve is drawn only when there is a chart and a table.
void TTableChartForm::UpdateChart() {
  FitGridRows();
  if (chart_ == nullptr || !HasTable()) return;
  chart_->ShowPreview(tables::MakeCurvePreview(chart_table_));
}

// Both buttons are enabled only when the text names an existing regular file; an empty name or a
// directory disables them.
void TTableChartForm::UpdateFileButtons() {
  if (file_name_ == nullptr) return;
  const QString name = file_name_->text();
  const bool exists = !name.isEmpty() && QFileInfo(name).isFile();
  view_edit_->setEnabled(exists);
  read_file_->setEnabled(exists);
}

template <class Fill>
void TTableChartForm::FillTable(Fill&& fill) {
  // Pending cell input is committed first; if that fails, nothing is read.
  if (!HasTable() || !CommitInput()) return;
  project::UserDialogs& dialogs = host_ref_.Dialogs();
  // A curve-file error is shown as a warning, and numeric or table errors as information. Other
  // exceptions are not caught here. The chart is redrawn whether or not fill threw.
  try {
    fill(Table());
  } catch (const tables::CurveFileError& e) {
    dialogs.Warning(e.what());
  } catch (const numeric::NumericError& e) {
    dialogs.Information(e.what());
  } catch (const tables::TableError& e) {
    dialogs.Information(e.what());
  }
  UpdateChart();
}

void TTableChartForm::ReadFileClick() {
  if (file_name_ == nullptr) return;
  const std::string path = file_name_->text().toStdString();
  FillTable([&path](tables::TGridTable& t) { tables::ReadCurveFile(t, path); });
  // The buttons are re-checked after the read, since the file may have been removed meanwhile.
  UpdateFileButtons();
}

void TTableChartForm::PasteClick() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  // A missing, non-text or empty clipboard gives a message and returns before FillTable, so no
  // cell input is committed.
  if (mime == nullptr || !mime->hasText() || mime->text().isEmpty()) {
    host_ref_.Dialogs().Information(tables::kNoClipboardText);
    return;
  }
  const std::string text = mime->text().toStdString();
  FillTable([&text](tables::TGridTable& t) { tables::PasteCurveText(t, text); });
}

void TTableChartForm::BrowseClick() {
  if (file_name_ == nullptr) return;
  // The current name is the dialog's starting point. A cancelled dialog, or no dialog set, gives
  // an empty string and keeps the old name.
  const QString chosen = ask_open_path ? ask_open_path(file_name_->text()) : QString();
  if (!chosen.isEmpty()) file_name_->setText(chosen);
  UpdateFileButtons();
}

void TTableChartForm::ViewEditClick() {
  if (file_name_ == nullptr) return;
  // The message appears when no launcher is set or when the launcher reports that nothing started.
  if (!start_editor || !start_editor(file_name_->text()))
    host_ref_.Dialogs().Information(tables::kEditorStartError);
}

TTableForm* CreateTableWindow(tables::TGridTable& table, WindowHost& host, QWidget* parent) {
  // Only TGridTableChart tables get the chart form; every other table gets the plain form.
  if (auto* chart = dynamic_cast<tables::TGridTableChart*>(&table))
    return new TTableChartForm(*chart, host, parent);
  return new TTableForm(table, host, parent);
}

}  // namespace korvex::ui
