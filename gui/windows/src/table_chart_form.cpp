/*
 * Table window that adds a chart of the curve above the grid, for tables that ask for one, and
 * controls to fill the grid from a text file or the clipboard. CurveChartView draws one red curve
 * on two category axes. For resisting p-y curves it shades the two quadrants where p and y have
 * opposite signs and shows their labels only where they fit. TTableChartForm redraws the preview
 * on every model change and checks entered cells of curve tables once the edit is finished. It
 * routes file reads and pastes through one document edit. CreateTableWindow chooses this form for
 * chart tables and the plain table form for the rest.
 */
#include "korvex/windows/table_chart_form.h"

#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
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
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "korvex/numeric/numeric_error.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/curve_point_checks.h"
#include "korvex/tables/curve_text_reader.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/table_error.h"
#include "korvex/windows/locale_numbers.h"
#include "korvex/windows/table_model.h"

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
  chart->setMargins(QMargins(4, 4, half_label, 4));
  chart->setAnimationOptions(QChart::NoAnimation);

  // The quadrants of a resisting p-y curve, under the curve.
  const QColor quadrant_text(46, 125, 50);
  const char* quadrant_names[2] = {"y < 0, p > 0", "y > 0, p < 0"};
  for (int i = 0; i < 2; ++i) {
    // Each quadrant is an area between two line series owned by the chart. It stays hidden until
    // ShowQuadrants gives it a rectangle.
    quadrants_[i] = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
    quadrants_[i]->setPen(Qt::NoPen);
    quadrants_[i]->setBrush(QColor(46, 125, 50, 36));
    quadrants_[i]->setVisible(false);
    chart->addSeries(quadrants_[i]);
    // The labels are plain graphics items on the chart, placed in scene coordinates by
    // PlaceQuadrantLabels, not by axis values.
    labels_[i] = new QGraphicsSimpleTextItem(tr(quadrant_names[i]), chart);
    labels_[i]->setBrush(quadrant_text);
    labels_[i]->setVisible(false);
  }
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
    // Labels sit on the tick values rather than between categories, so each category axis works as
    // a value axis with chosen tick texts.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLinePen(QPen(Qt::black, 1));
    axis->setGridLinePen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
  }
  chart->addAxis(bottom_, Qt::AlignBottom);
  chart->addAxis(left_, Qt::AlignLeft);
  for (QAbstractSeries* s :
       std::initializer_list<QAbstractSeries*>{quadrants_[0], quadrants_[1], curve_, second_}) {
    s->attachAxis(bottom_);
    s->attachAxis(left_);
  }
  // The plot area moves on every resize and every range change, and the labels must follow the
  // quadrants as they are mapped again.
  connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceQuadrantLabels(); });
  QChart* const first = this->chart();  // the view's own, which setChart hands back
  setChart(chart);
  delete first;
  setRenderHint(QPainter::Antialiasing);
  // Sizes are given at 96 dots per inch and scaled to the screen, with a fallback of 96 for a
  // non-positive DPI. At 144 dpi the minimum is 427 by 255.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  setMinimumSize(285 * dpi / 96, 170 * dpi / 96);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize CurveChartView::sizeHint() const {
  // Preferred: room for the axis labels and titles in full; the minimum
  // stays the small preview.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  return {420 * dpi / 96, 290 * dpi / 96};
}

void CurveChartView::SetAxis(QCategoryAxis& axis, const tables::AxisPreview& preview) {
  axis.setTitleText(QString::fromStdString(preview.title).trimmed());
  axis.setReverse(preview.inverted);
  const auto [lo, hi] = tables::ShownRange(preview.min, preview.max);
  // Old labels are removed first so each call starts from an empty axis. The start value and the
  // ticks come from the shown range, not from the raw min and max.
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
  // The range is set after the ticks, to the same shown range the quadrants use.
  axis.setRange(lo, hi);
}

void CurveChartView::ShowPreview(const tables::CurvePreview& preview) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(preview.points.size()));
  for (const auto& [x, y] : preview.points) points.append(QPointF(x, y));
  // The curve is replaced in one call. The quadrants get the same shown ranges as the axes, so the
  // shading reaches the axis ends.
  curve_->replace(points);
  SetAxis(*bottom_, preview.bottom);
  SetAxis(*left_, preview.left);
  ShowQuadrants(preview.resisting_quadrants,
                tables::ShownRange(preview.bottom.min, preview.bottom.max),
                tables::ShownRange(preview.left.min, preview.left.max));
}

void CurveChartView::ShowQuadrants(bool shown, std::pair<double, double> x,
                                   std::pair<double, double> y) {
  // Backfill side: y from the left end to 0, p from 0 up; excavation side:
  // y from 0 to the right end, p from the bottom up to 0.
  const QRectF want[2] = {
      QRectF(QPointF(x.first, std::max(0.0, y.first)), QPointF(std::min(0.0, x.second), y.second)),
      QRectF(QPointF(std::max(0.0, x.first), y.first), QPointF(x.second, std::min(0.0, y.second)))};
  for (int i = 0; i < 2; ++i) {
    const QRectF r = want[i];
    // A rectangle with no width or height hides its quadrant. For example, x from 0 to 5 leaves no
    // backfill side. The rectangle is then stored empty, so its label hides too.
    const bool visible = shown && r.width() > 0 && r.height() > 0;
    quadrant_rects_[i] = visible ? r : QRectF();
    // The upper series runs along the rectangle's bottom corners, because QRectF's bottom holds
    // the larger p value.
    quadrants_[i]->upperSeries()->replace({r.bottomLeft(), r.bottomRight()});
    quadrants_[i]->lowerSeries()->replace({r.topLeft(), r.topRight()});
    quadrants_[i]->setVisible(visible);
  }
  PlaceQuadrantLabels();
}

void CurveChartView::PlaceQuadrantLabels() {
  QChart* c = chart();
  if (c == nullptr) return;
  const int pad = 4;
  for (int i = 0; i < 2; ++i) {
    const QRectF values = quadrant_rects_[i];
    QGraphicsSimpleTextItem* label = labels_[i];
    if (values.isEmpty()) {
      label->setVisible(false);
      continue;
    }
    // The quadrant on the chart (QRectF keeps top < bottom in values, so
    // the corners are mapped and ordered again).
    const QRectF area = QRectF(c->mapToPosition(values.topLeft(), quadrants_[i]),
                               c->mapToPosition(values.bottomRight(), quadrants_[i]))
                            .normalized();
    const QSizeF size = label->boundingRect().size();
    // Pixel corners are built from both mapped points, so the rectangle's orientation does not
    // depend on whether an axis is reversed.
    const bool fits =
        area.width() >= size.width() + 2 * pad && area.height() >= size.height() + 2 * pad;
    // The backfill quadrant's label at its top left, the excavation
    // quadrant's at its bottom right: away from the curve near the origin.
    label->setPos(i == 0 ? area.topLeft() + QPointF(pad, pad)
                         : area.bottomRight() - QPointF(size.width() + pad, size.height() + pad));
    label->setVisible(fits);
  }
}

TTableChartForm::TTableChartForm(tables::TGridTableChart& table, WindowHost& host, QWidget* parent)
    : TTableForm(table, host, parent), host_ref_(host), chart_table_(table) {
  setObjectName(QStringLiteral("TableChartForm"));
  auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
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
    // No file button is auto-default, so Enter in a cell does not press one.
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
    if (layout != nullptr) {
      layout->addLayout(name_row);
      layout->addLayout(file_buttons);
      layout->addLayout(paste_row);
    }
    // View/Edit and Read follow the name as it is typed, enabled only while it names an existing
    // file.
    connect(file_name_, &QLineEdit::textChanged, this, [this] { UpdateFileButtons(); });
    connect(browse_, &QPushButton::clicked, this, &TTableChartForm::BrowseForFile);
    connect(view_edit_, &QPushButton::clicked, this, &TTableChartForm::ViewEditFile);
    connect(read_file_, &QPushButton::clicked, this, &TTableChartForm::ReadValuesFromFile);
    connect(paste_, &QPushButton::clicked, this, &TTableChartForm::PasteValues);
    UpdateFileButtons();
  }

  // Every committed cell, pasted block and row change redraws the curve;
  // a unit change brings new axis titles with the header.
  connect(Model(), &TableModel::TableChanged, this, &TTableChartForm::UpdateChart);
  connect(Model(), &QAbstractItemModel::modelReset, this, &TTableChartForm::UpdateChart);
  connect(Model(), &QAbstractItemModel::headerDataChanged, this, &TTableChartForm::UpdateChart);

  // Both are replaceable function objects; BrowseForFile and ViewEditFile call them only when they
  // are set.
  ask_open_path = [this](const QString& current) {
    return QFileDialog::getOpenFileName(
        this, tr("Open"), current, tr("Text Files (*.txt);;Data Files (*.dat);;All Files (*)"));
  };
  // With no editor configured, the file opens in the desktop's default program; the return value
  // tells whether the start succeeded. host is captured by reference, so it must outlive the form.
  start_editor = [&host](const QString& path) {
    const QString editor = host.EditorPath();
    if (editor.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return QProcess::startDetached(editor, {path});
  };
  // Only curve tables check the cells that are entered.
  if (tables::CurveKindOf(table)) {
    connect(Model(), &TableModel::CellsEntered, this, &TTableChartForm::NoteEnteredCells);
  }
  UpdateChart();
  if (chart_ != nullptr) {
    // The DPI is taken as at least 48. The window is at least five inches wide and one inch taller
    // than its size hint.
    const int ppi = std::max(logicalDpiX(), 48);
    resize(std::max(sizeHint().width(), ppi * 5), sizeHint().height() + ppi);
  }
}

void TTableChartForm::showEvent(QShowEvent* event) {
  // The file name starts empty each time the window is opened.
  if (file_name_ != nullptr) file_name_->clear();
  TTableForm::showEvent(event);
  // Redrawn on every show, so the preview matches the table as it is at that moment.
  UpdateChart();
}

void TTableChartForm::FitGridRows() {
  if (chart_ == nullptr) return;
  // Up to five whole rows under the chart; the chart takes the rest.
  QTableView* grid = Grid();
  // A table with no rows still reserves one row of height; a table of 12 rows shows 5.
  const int rows = std::clamp(Model()->rowCount(), 1, kChartGridRows);
  int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height() +
               rows * grid->verticalHeader()->defaultSectionSize();
  // When the horizontal scroll bar is shown, its height is added so that it does not cover the
  // last row.
  if (grid->horizontalScrollBar()->isVisible())
    height += grid->horizontalScrollBar()->sizeHint().height();
  grid->setFixedHeight(height);
}

void TTableChartForm::UpdateChart() {
  // The grid is fitted before the early return; FitGridRows itself does nothing without a chart.
  FitGridRows();
  if (chart_ == nullptr || !HasTable()) return;
  chart_->ShowPreview(tables::MakeCurvePreview(chart_table_));
}

void TTableChartForm::UpdateFileButtons() {
  if (file_name_ == nullptr) return;
  const QString name = file_name_->text();
  const bool exists = !name.isEmpty() && QFileInfo(name).isFile();
  view_edit_->setEnabled(exists);
  read_file_->setEnabled(exists);
}

void TTableChartForm::NoteEnteredCells(int top, int left, int bottom, int right) {
  if (!HasTable()) return;
  for (int row = top; row <= bottom; ++row) {
    for (int c = left; c <= right; ++c) {
      // Only the table's first two columns, found through the model column's Index, are kept as
      // (column, row) pairs. Several edits before the timer fires gather in stored_.
      const int column = Model()->Column(c).Index();
      if (column < 2) stored_.emplace_back(column, row);
    }
  }
  if (stored_.empty() || check_pending_) return;
  // Once the commit (or the paste) is done, so that the message does not
  // come between the cell and the grid.
  check_pending_ = true;
  // A zero timeout runs the check once control is back in the event loop. check_pending_ keeps a
  // single timer for each batch.
  QTimer::singleShot(0, this, &TTableChartForm::CheckStoredCells);
}

void TTableChartForm::CheckStoredCells() {
  check_pending_ = false;
  // The list is moved out first, so cells entered while a warning is open start a new batch. The
  // clear sets the moved-from vector to a known empty state.
  const std::vector<std::pair<int, int>> cells = std::move(stored_);
  stored_.clear();
  if (!HasTable()) return;
  for (const auto& [column, row] : cells) {
    // Rows removed since the cell was entered are skipped.
    if (row >= Table().RowCount()) continue;
    const std::string message = tables::CurveCellMessage(
        Table(), column, row,
        [](const std::string& text) { return ToLocaleNumberText(text).toStdString(); });
    if (message.empty()) continue;
    host_ref_.Dialogs().Warning(message);
    return;  // one message for one change
  }
}

template <class Fill>
void TTableChartForm::FillTable(const char* text, Fill&& fill) {
  // A pending cell edit is committed first; if the commit fails, nothing is filled.
  if (!HasTable() || !CommitInput()) return;
  project::UserDialogs& dialogs = host_ref_.Dialogs();
  tables::TGridTable& table = Table();
  project::DocumentChange change;
  change.what = project::DocumentChange::What::kRows;
  change.table = &table;
  try {
    // One edit of the document; a file that fails part way changes nothing.
    host_ref_.Document().Edit(
        text, [&] { fill(table); }, change);
  } catch (const tables::CurveFileError& e) {
    // Each of the three error types becomes a single warning, and the chart is redrawn either way;
    // other exceptions are not caught here.
    dialogs.Warning(e.what());
  } catch (const numeric::NumericError& e) {
    dialogs.Warning(e.what());
  } catch (const tables::TableError& e) {
    dialogs.Warning(e.what());
  }
  UpdateChart();
}

void TTableChartForm::ReadValuesFromFile() {
  if (file_name_ == nullptr) return;
  const std::string path = file_name_->text().toStdString();
  FillTable("Read values from File",
            [&path](tables::TGridTable& t) { tables::ReadCurveFile(t, path); });
  // The buttons are checked again against the file as it is after the read.
  UpdateFileButtons();
}

void TTableChartForm::PasteValues() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  // A clipboard with no text, or with empty text, gives an information message and no edit.
  if (mime == nullptr || !mime->hasText() || mime->text().isEmpty()) {
    host_ref_.Dialogs().Information(tables::kNoClipboardText);
    return;
  }
  const std::string text = mime->text().toStdString();
  FillTable("Paste values from Clipboard",
            [&text](tables::TGridTable& t) { tables::PasteCurveText(t, text); });
}

void TTableChartForm::BrowseForFile() {
  if (file_name_ == nullptr) return;
  // A cancelled dialog returns an empty name, which leaves the field as it was.
  const QString chosen = ask_open_path ? ask_open_path(file_name_->text()) : QString();
  if (!chosen.isEmpty()) file_name_->setText(chosen);
  UpdateFileButtons();
}

void TTableChartForm::ViewEditFile() {
  if (file_name_ == nullptr) return;
  // A missing editor function and a failed start give the same error.
  if (!start_editor || !start_editor(file_name_->text()))
    host_ref_.Dialogs().Error(tables::kEditorStartError);
}

TTableForm* CreateTableWindow(tables::TGridTable& table, WindowHost& host, QWidget* parent) {
  // Any TGridTableChart gets the chart form; every other table gets the plain form.
  if (auto* chart = dynamic_cast<tables::TGridTableChart*>(&table))
    return new TTableChartForm(*chart, host, parent);
  return new TTableForm(table, host, parent);
}

}  // namespace korvex::ui
