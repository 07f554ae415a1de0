/*
 * Runs an embedment study and shows it: the wall is analysed with its tip at a series of depths,
 * and the results are charted and tabled. OpenEmbedmentStudy reads the wall geometry from the
 * document text and takes a range from EmbedmentRangeDialog unless the caller passes one. It then
 * loads the analysis engine and gives design::run_embedment_study a callback that analyses each
 * variant text with the project's data file. The resulting study is moved into an
 * EmbedmentStudyWindow. That window builds a chart, a rich-text summary and a table backed by
 * EmbedmentStudyModel, whose columns are fixed by the Column enum. Each failure warns through the
 * form's dialogs and returns null.
 */
#include "korvex/windows/embedment_study_window.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "korvex/design/study_chart.h"
#include "korvex/library/text_encoding.h"
#include "korvex/project/program_data.h"
#include "korvex/runs/memory_run.h"
#include "korvex/windows/main_form.h"

namespace korvex::ui {
namespace {

QString Num(double v, int digits = 4) {
  return QLocale().toString(v, 'g', digits);
}

QString Unit(const char* name) {
  return QString::fromLatin1(name);
}

// The enumerators are the table's column indices, and kColumns is their count. kConditions must
// stay last: FitNotes sums every column before it as "the others". The numeric columns must also
// stay ahead of kClosed, because data right-aligns every column below kClosed except kMark.
enum Column {
  kEmbedment,
  kMark,
  kHead,
  kTip,
  kMoment,
  kMomentDepth,
  kShear,
  kClosed,
  kStages,
  kConditions,
  kColumns
};

}  // namespace

// ---------------------------------------------------------------------------
// The range

EmbedmentRangeDialog::EmbedmentRangeDialog(const design::WallGeometry& wall, QWidget* parent)
    : QDialog(parent),
      from_(new QDoubleSpinBox),
      steps_(new QSpinBox),
      tolerance_(new QDoubleSpinBox) {
  // Lengths are shown in the project's unit system. `current` is the present embedment converted
  // into that system's length unit.
  setWindowTitle(tr("Embedment Study"));
  const project::EngineerUnits u = project::engineer_units(wall.unit_system);
  const double current = u.length.of(wall.embedment());
  const QString length = Unit(u.length.name);
  auto* intro = new QLabel(
      tr("The wall is analysed with its tip moved from the shortest embedment below to twice "
         "the current one (%1 %2 below the excavation level at %3 %2), the increment length "
         "kept.")
          .arg(Num(current), length, Num(u.length.of(wall.free_height))));
  intro->setWordWrap(true);
  from_->setDecimals(3);
  // The upper limit keeps the shortest embedment just under twice the current one, so at least
  // some span is left to step through. For a current embedment of 5, the limit is 9.999. The max
  // with 0.002 keeps the range valid when the current embedment is tiny.
  from_->setRange(0.001, std::max(0.002, 2 * current - 0.001));
  // The default shortest embedment is a quarter of the free height.
  from_->setValue(u.length.of(wall.free_height) / 4);
  from_->setSuffix(" " + length);
  steps_->setRange(1, 200);
  steps_->setValue(10);
  tolerance_->setDecimals(2);
  tolerance_->setRange(0.01, 99);
  tolerance_->setValue(1);
  tolerance_->setSuffix(" %");
  auto* form = new QFormLayout;
  form->addRow(tr("Shortest embedment:"), from_);
  form->addRow(tr("Steps to twice the current embedment:"), steps_);
  form->addRow(tr("Head deflection settled within:"), tolerance_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// The tolerance is typed as a percent and returned as a fraction, so 1 % becomes 0.01.
design::StudyRange EmbedmentRangeDialog::Range() const {
  design::StudyRange r;
  r.from = from_->value();
  r.steps = steps_->value();
  r.tolerance = tolerance_->value() / 100;
  return r;
}

// ---------------------------------------------------------------------------
// The table

EmbedmentStudyModel::EmbedmentStudyModel(const design::EmbedmentStudy& study, QObject* parent)
    : QAbstractTableModel(parent), study_(study) {}

int EmbedmentStudyModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(study_.rows.size());
}
int EmbedmentStudyModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

// Only horizontal display headers are given; the vertical header is hidden by the window. The
// Problems column heading is blank when the study has a single problem.
QVariant EmbedmentStudyModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  const project::EngineerUnits& u = study_.units;
  switch (section) {
    case kEmbedment:
      return tr("Embedment\n(%1)").arg(Unit(u.length.name));
    case kHead:
      return tr("Head\ndeflection (%1)").arg(Unit(u.deflection.name));
    case kTip:
      return tr("Tip\ndeflection (%1)").arg(Unit(u.deflection.name));
    case kMoment:
      return tr("Largest\nmoment (%1)").arg(Unit(u.moment.name));
    case kMomentDepth:
      return tr("at depth\n(%1)").arg(Unit(u.length.name));
    case kShear:
      return tr("Largest\nshear (%1)").arg(Unit(u.force.name));
    case kClosed:
      return tr("Closed");
    case kStages:
      return study_.problems > 1 ? tr("Problems\nclosed") : tr("");
    case kMark:
      return tr("Mark");
    case kConditions:
      return tr("Conditions\nand notes");
  }
  return {};
}

// Roles are checked in order. Rows for the current embedment are bold in every column, and rows
// shorter than the theoretical embedment are red. Only display and tool-tip roles get text. A row
// that did not solve shows blank results, "no" under Closed, and its error first among the
// conditions.
QVariant EmbedmentStudyModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const design::StudyRow& r = study_.rows[static_cast<std::size_t>(index.row())];
  // `settled` is optional, and comparing it with the row index is false when no embedment settled.
  const bool settled = study_.settled == static_cast<std::size_t>(index.row());
  if (role == Qt::FontRole && r.current) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::ForegroundRole && r.shorter) return QColor(176, 0, 0);
  if (role == Qt::TextAlignmentRole && index.column() < kClosed && index.column() != kMark)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case kEmbedment:
      return Num(r.embedment, 6);
    case kHead:
      return r.solved ? Num(r.head_deflection) : QString();
    case kTip:
      return r.solved ? Num(r.tip_deflection) : QString();
    case kMoment:
      return r.solved ? Num(r.max_moment.value) : QString();
    case kMomentDepth:
      return r.solved ? Num(r.max_moment.depth) : QString();
    case kShear:
      return r.solved ? Num(r.max_shear.value) : QString();
    case kClosed:
      return r.solved && r.closed ? tr("yes") : tr("no");
    case kStages: {
      QStringList s;
      if (study_.problems > 1)
        for (bool c : r.problem_closed) s << (c ? tr("yes") : tr("no"));
      return s.join(' ');
    }
    case kMark: {
      QStringList s;
      if (r.current) s << tr("current");
      if (settled) s << tr("settled");
      if (r.shorter) s << tr("shorter than theoretical");
      return s.join(", ");
    }
    case kConditions: {
      QStringList s;
      if (!r.solved) s << QString::fromStdString(r.error);
      for (const std::string& c : r.conditions) s << QString::fromStdString(c);
      for (const std::string& n : r.notes) s << QString::fromStdString(n);
      // The cell shows the items on one line separated by semicolons, and the tool tip gives one
      // per line, because the table does not wrap.
      return s.join(role == Qt::ToolTipRole ? "\n" : "; ");
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The window

EmbedmentStudyWindow::EmbedmentStudyWindow(design::EmbedmentStudy study, const QString& title,
                                           QWidget* parent)
    : QWidget(parent), study_(std::move(study)), summary_(new QLabel), table_(new QTableView) {
  setWindowTitle(tr("Embedment Study - %1").arg(title));
  const project::EngineerUnits& u = study_.units;

  // design::study_chart splits the rows into those whose solution closed and those that did not,
  // and gives the head and moment ranges to scale to.
  auto* chart = chart_ = new QChart;
  chart->setTitle(tr("Head deflection and largest moment against embedment"));
  // Scaled to the rows that closed; the others are marked, at the edge of
  // the scale where they lie beyond it.
  const design::StudyChart scale = design::study_chart(study_);
  // When no row closed, the lines are drawn through the unclosed rows instead, so the chart is not
  // left empty.
  const std::vector<std::size_t>& drawn = scale.closed.empty() ? scale.unclosed : scale.closed;
  auto* head = new QLineSeries;
  head->setName(tr("Head deflection (%1)").arg(Unit(u.deflection.name)));
  auto* moment = new QLineSeries;
  moment->setName(tr("Largest moment (%1)").arg(Unit(u.moment.name)));
  for (std::size_t i : drawn) {
    const design::StudyRow& r = study_.rows[i];
    head->append(r.embedment, r.head_deflection);
    moment->append(r.embedment, r.max_moment.value);
  }
  auto* open = new QScatterSeries;
  open->setName(tr("Not closed"));
  open->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
  open->setMarkerSize(11);
  auto* current = new QLineSeries;
  current->setName(
      tr("Current embedment (%1 %2)").arg(Num(study_.current_embedment), Unit(u.length.name)));
  current->setPen(QPen(Qt::darkGray, 2, Qt::DashLine));
  chart->addSeries(head);
  chart->addSeries(open);
  chart->addSeries(current);
  QLineSeries* theoretical = nullptr;
  if (study_.theoretical_embedment) {
    theoretical = new QLineSeries;
    theoretical->setName(tr("Theoretical embedment, limit equilibrium (%1 %2)")
                             .arg(Num(*study_.theoretical_embedment), Unit(u.length.name)));
    theoretical->setPen(QPen(QColor(176, 0, 0), 2, Qt::DotLine));
    chart->addSeries(theoretical);
  }
  chart->addSeries(moment);
  if (study_.settled) {
    auto* settled = new QScatterSeries;
    const design::StudyRow& r = study_.rows[*study_.settled];
    settled->setName(tr("Settled within %1 % (%2 %3)")
                         .arg(Num(study_.tolerance * 100), Num(r.embedment), Unit(u.length.name)));
    settled->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    settled->setMarkerSize(11);
    settled->append(r.embedment, r.head_deflection);
    chart->addSeries(settled);
  }
  auto* x = new QValueAxis;
  x->setTitleText(tr("Embedment below the excavation level (%1)").arg(Unit(u.length.name)));
  auto* y = new QValueAxis;
  y->setTitleText(tr("Head (%1)").arg(Unit(u.deflection.name)));
  auto* ym = new QValueAxis;
  ym->setTitleText(tr("Moment (%1)").arg(Unit(u.moment.name)));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  chart->addAxis(ym, Qt::AlignRight);
  // Every series shares the embedment axis. Only the moment series uses the right-hand moment
  // axis; the others, including the vertical marker lines, use the head axis.
  for (QAbstractSeries* s : chart->series()) {
    s->attachAxis(x);
    s->attachAxis(s == moment ? ym : y);
  }
  // The axis reaches at least 5 % past the theoretical embedment, so its marker line never sits on
  // the edge.
  if (!study_.rows.empty())
    x->setRange(0, std::max(study_.rows.back().embedment,
                            study_.theoretical_embedment.value_or(0.0) * 1.05));
  if (scale.head.hi > scale.head.lo) y->setRange(scale.head.lo, scale.head.hi);
  if (scale.moment.hi > scale.moment.lo) ym->setRange(scale.moment.lo, scale.moment.hi);
  y->applyNiceNumbers();
  ym->applyNiceNumbers();
  // The range is read after applyNiceNumbers, so the marks and vertical lines below use the axis
  // as it is finally drawn.
  const design::ChartRange shown{y->min(), y->max()};
  // Beyond the scale, just inside its edge, so the whole mark shows.
  const double inset = 0.03 * (shown.hi - shown.lo);
  // For a shown range of 0 to 10, the inset is 0.3. An unclosed head deflection of 25 is then
  // drawn at 9.7 and one of -4 at 0.3, while values inside 0 to 10 are drawn where they are.
  const design::ChartRange marks{shown.lo + inset, shown.hi - inset};
  for (std::size_t i : scale.unclosed) {
    const double v = study_.rows[i].head_deflection;
    open->append(study_.rows[i].embedment, shown.Contains(v) ? v : marks.Clamp(v));
  }
  // The vertical markers are two-point lines spanning the whole head axis.
  current->append(study_.current_embedment, shown.lo);
  current->append(study_.current_embedment, shown.hi);
  if (theoretical) {
    theoretical->append(*study_.theoretical_embedment, shown.lo);
    theoretical->append(*study_.theoretical_embedment, shown.hi);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* view = new QChartView(chart);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(300);

  summary_->setWordWrap(true);
  summary_->setTextFormat(Qt::RichText);
  summary_->setText(Summary());

  auto* model = new EmbedmentStudyModel(study_, this);
  table_->setModel(model);
  table_->verticalHeader()->hide();
  // Without wrapping, each row keeps one line; the full conditions and notes are in the tool tip.
  table_->setWordWrap(false);  // conditions and notes in full in the tool tip
  // The conditions and notes take the room left, never less than their
  // heading (see FitNotes).
  table_->horizontalHeader()->setStretchLastSection(false);
  // The column is hidden before resizing, and FitNotes skips hidden columns when it adds up the
  // widths.
  if (study_.problems < 2) table_->hideColumn(kStages);
  table_->resizeColumnsToContents();
  // Watching the viewport's resize lets FitNotes widen or narrow the notes column whenever the
  // table changes size.
  table_->viewport()->installEventFilter(this);
  FitNotes();

  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(view);
  split->addWidget(table_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setSizes({420, 260});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(split, 1);
}

// Gives the notes column whatever width the viewport has left after the visible columns, but never
// less than its heading. For example, a viewport of 900 with 700 used gives 200. If the viewport
// is 750, the heading's width wins and the table scrolls sideways.
void EmbedmentStudyWindow::FitNotes() {
  int others = 0;
  for (int c = 0; c < kConditions; ++c)
    if (!table_->isColumnHidden(c)) others += table_->columnWidth(c);
  const int heading = table_->horizontalHeader()->sectionSizeHint(kConditions);
  table_->setColumnWidth(kConditions, std::max(heading, table_->viewport()->width() - others));
}

bool EmbedmentStudyWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::Resize) FitNotes();
  // The event is passed on, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

QString EmbedmentStudyWindow::Summary() const {
  const project::EngineerUnits& u = study_.units;
  const QString length = Unit(u.length.name);
  QString text = tr("Free height %1 %2, current embedment %3 %2")
                     .arg(Num(study_.free_height), length, Num(study_.current_embedment));
  if (study_.problems > 1)
    text += tr("; the last of %1 problems is studied, every problem's closure is in the table")
                .arg(study_.problems);
  text += ". ";
  if (study_.settled)
    text += tr("Beyond an embedment of %1 %2 one more step changes the head deflection by less "
               "than %3 %.")
                .arg(Num(study_.rows[*study_.settled].embedment, 6), length,
                     Num(study_.tolerance * 100));
  else
    text += tr("No embedment of the range settles the head deflection within %1 %.")
                .arg(Num(study_.tolerance * 100));
  // study_chart is worked out again here only to decide whether the note about the chart's scale
  // applies, which is when some rows closed and some did not.
  const design::StudyChart chart = design::study_chart(study_);
  if (!chart.closed.empty() && !chart.unclosed.empty())
    text += " " + tr("The chart is scaled to the embedments whose solution closed; the others "
                     "are marked with a triangle, at the top where their head deflection lies "
                     "beyond the scale (the table gives their values).");
  if (!study_.limit_equilibrium.empty()) {
    // The text comes from the study and is escaped before it goes into the rich-text label. Its
    // first letter is capitalised to start the sentence, and the surrounding check ensures the
    // text is not empty.
    QString line = QString::fromStdString(study_.limit_equilibrium).toHtmlEscaped();
    line[0] = line[0].toUpper();
    text += "<br>" + line + ".";
    if (study_.theoretical_embedment)
      text += " " + tr("The rows shorter than the theoretical embedment are in red.");
  }
  return text + "<br><b>" + QString::fromUtf8(design::kEngineerDecision).toHtmlEscaped() + "</b>";
}

// ---------------------------------------------------------------------------
// The command

EmbedmentStudyWindow* OpenEmbedmentStudy(TMainForm& form, std::optional<design::StudyRange> range) {
  project::UserDialogs& dialogs = form.Dialogs();
  const std::string text = form.Document().DataText();
  design::WallGeometry wall;
  try {
    wall = design::wall_geometry(text);
  } catch (const design::DesignError& e) {
    dialogs.Warning("The embedment study cannot read the project: " + std::string(e.what()));
    return nullptr;
  }
  // A zero or negative embedment means the tip is not below the excavation level, so there is
  // nothing to vary.
  if (wall.node_count < 1 || wall.increment_length <= 0 || wall.embedment() <= 0) {
    dialogs.Warning(
        "The embedment study needs a wall whose tip lies below the excavation level.\n"
        "Enter the number of increments, the increment length and the free height under "
        "Data > Wall Configuration first.");
    return nullptr;
  }
  if (!range) {
    EmbedmentRangeDialog dialog(wall, &form);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    range = dialog.Range();
  }
  // The theoretical embedment at the project's own factors.
  if (form.Project().DataFileName != project::kDefaultDataFileName) {
    try {
      range->limit_equilibrium =
          design::read_limit_equilibrium_settings(form.Project().DataFileName);
    } catch (const design::DesignError&) {
      // The defaults; the limit-equilibrium window says what is wrong with the file.
    }
  }
  const std::shared_ptr<project::EngineLibrary> engine =
      project::EngineLibrary::LoadFrom(form.ProgramFolder());
  if (engine->GetStatus() != project::EngineLibrary::Status::kLoaded) {
    dialogs.Warning("Attempt to initialize DLL failed: " + engine->Why());
    return nullptr;
  }
  const std::string data_file = form.Project().DataFileName;
  design::EmbedmentStudy study;
  // The wait cursor is restored on the error path before the warning, and again after success.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The callback captures `engine` and `data_file` by reference; they remain alive because the
    // study runs within this call.
    study = design::run_embedment_study(text, *range, [&](const std::string& variant) {
      return engine->Analyse(variant, data_file);
    });
  } catch (const design::DesignError& e) {
    QApplication::restoreOverrideCursor();
    dialogs.Warning("The embedment study could not be made: " + std::string(e.what()));
    return nullptr;
  }
  QApplication::restoreOverrideCursor();
  auto* window = new EmbedmentStudyWindow(
      std::move(study), QString::fromStdString(project::DecodeText(form.Project().Title)));
  QMdiSubWindow* sub = form.Children().Add(window);
  // The window opens at 1040 x 760 but never larger than the visible MDI area.
  sub->resize(QSize(1040, 760).boundedTo(form.MdiArea()->viewport()->size()));
  sub->show();
  return window;
}

}  // namespace korvex::ui
