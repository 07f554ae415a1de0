/*
 * Lets the user run a limit-equilibrium check on the current project and see its result. It offers
 * a choice of factor basis, factor and passive coefficient, and shows a verdict line, one table
 * row per problem, and a drawing plus details of the selected problem. Run reads the choices,
 * calls the design routine on the document's data text, and can store the settings beside the
 * project file. It then loads the result into the table model and selects the governing row. The
 * selection drives ShowProblem, which reads back the model's stored result to rebuild the drawing
 * and the details.
 */
#include "korvex/windows/limit_equilibrium_window.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "korvex/project/program_data.h"
#include "korvex/windows/locale_numbers.h"
#include "korvex/windows/main_form.h"

namespace korvex::ui {
namespace {

QString Num(double v) {
  return QLocale().toString(v, 'g', 4);
}

// A factor as the field shows it: the user's decimal separator.
QString FieldText(double v) {
  // Writes with 12 significant digits, so a factor read from the settings reappears without
  // visible rounding.
  return ToLocaleNumberText(QString::number(v, 'g', 12).toStdString());
}

QString Str(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// ---------------------------------------------------------------------------
// The table

void LimitEquilibriumModel::Set(design::LimitEquilibrium le) {
  // The reset tells every attached view that all rows and columns have changed.
  beginResetModel();
  le_ = std::move(le);
  endResetModel();
}

int LimitEquilibriumModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(le_.problems.size());
}

int LimitEquilibriumModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant LimitEquilibriumModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  const design::LimitEquilibriumUnits& u = le_.units;
  switch (section) {
    case kProblem:
      return tr("Problem");
    case kMethod:
      return tr("Method");
    case kRequired:
      return tr("Theoretical\nembedment (%1)").arg(Str(u.length));
    case kEmbedment:
      return tr("Wall's\nembedment (%1)").arg(Str(u.length));
    case kSafety:
      return tr("Factor of\nsafety");
    case kMoment:
      return tr("Largest\nmoment (%1)").arg(Str(u.moment));
    case kMomentDepth:
      return tr("at depth\n(%1)").arg(Str(u.length));
    case kSupport:
      return tr("Support\nforce (%1)").arg(Str(u.force));
    case kPerTieback:
      return tr("per tieback\n(%1)").arg(Str(u.per_support));
    case kNotes:
      return tr("Notes");
  }
  return {};
}

QVariant LimitEquilibriumModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::size_t row = static_cast<std::size_t>(index.row());
  const design::ProblemLimitEquilibrium& p = le_.problems[row];
  // The governing problem is shown in bold only when there is more than one problem to compare.
  if (role == Qt::FontRole && le_.governing == row && le_.problems.size() > 1) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  // Rows whose wall is shorter than needed are drawn in dark red.
  if (role == Qt::ForegroundRole && p.shorter()) return QColor(176, 0, 0);
  if (role == Qt::TextAlignmentRole && index.column() != kNotes && index.column() != kMethod)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // The display text and the tooltip share the same text. Only the notes differ, joined by "; " in
  // the cell and by line breaks in the tooltip.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  auto optional = [](const std::optional<double>& v) { return v ? Num(*v) : QString(); };
  switch (index.column()) {
    case kProblem:
      return p.problem;
    case kMethod:
      return p.applies ? Str(p.method) : tr("does not apply");
    case kRequired:
      // Figures that only mean something when the method applies are left blank otherwise.
      return p.applies ? Num(p.required_embedment) : QString();
    case kEmbedment:
      return Num(p.embedment);
    case kSafety:
      // Without a factor of safety, the note explaining its absence is shown instead.
      return p.factor_of_safety ? Num(*p.factor_of_safety) : Str(p.fos_note);
    case kMoment:
      return p.applies ? Num(p.max_moment) : QString();
    case kMomentDepth:
      return p.applies ? Num(p.max_moment_depth) : QString();
    case kSupport:
      return optional(p.support_force);
    case kPerTieback:
      return optional(p.support_force_per_tieback);
    case kNotes: {
      QStringList s;
      if (!p.applies) s << Str(p.reason);
      if (p.shorter()) s << tr("shorter than the theoretical embedment");
      if (le_.governing == row && le_.problems.size() > 1) s << tr("governing");
      for (const std::string& n : p.notes) s << Str(n);
      return s.join(role == Qt::ToolTipRole ? "\n" : "; ");
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The drawing

LimitEquilibriumView::LimitEquilibriumView(QWidget* parent) : QWidget(parent) {
  // The diagram fills its whole rectangle with white, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LimitEquilibriumView::Set(LimitEquilibriumDiagram diagram) {
  diagram_ = std::move(diagram);
  update();
}

void LimitEquilibriumView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  diagram_.paint(p, rect());
}

// ---------------------------------------------------------------------------
// The window

LimitEquilibriumWindow::LimitEquilibriumWindow(TMainForm& form, QWidget* parent)
    : QWidget(parent),
      form_(form),
      basis_(new QComboBox),
      factor_(new QLineEdit),
      passive_(new QComboBox),
      verdict_(new QLabel),
      details_(new QLabel),
      table_(new QTableView),
      view_(new LimitEquilibriumView),
      model_(new LimitEquilibriumModel(this)) {
  setWindowTitle(tr("Limit Equilibrium"));
  // Each item carries the key that the design routines name and parse. The constructor and Run
  // find items by these keys.
  basis_->addItem(tr("strength: tan φ'/F, c'/F, su/F"), "strength");
  basis_->addItem(tr("passive pressure: /F"), "passive");
  basis_->addItem(tr("Eurocode 7 DA1-2 set"), "ec7-da1-2");
  passive_->addItem(tr("as the springs use"), "as-springs");
  passive_->addItem(tr("Rankine"), "rankine");
  design::LimitEquilibriumSettings s;
  std::string why;
  // Saved settings are read only when the project has its own data file. A read error is kept, and
  // the defaults are used instead.
  if (form.Project().DataFileName != project::kDefaultDataFileName) {
    try {
      s = design::read_limit_equilibrium_settings(form.Project().DataFileName);
    } catch (const design::DesignError& e) {
      why = e.what();
    }
  }
  basis_->setCurrentIndex(basis_->findData(QString::fromStdString(design::basis_name(s.basis))));
  passive_->setCurrentIndex(
      passive_->findData(QString::fromStdString(design::passive_method_name(s.passive))));
  factor_->setText(FieldText(s.factor));
  factor_->setMaximumWidth(factor_->fontMetrics().horizontalAdvance("0000000000") + 12);

  auto* basis_label = new QLabel(tr("Factor &on:"));
  basis_label->setBuddy(basis_);
  auto* factor_label = new QLabel(tr("&F:"));
  factor_label->setBuddy(factor_);
  auto* passive_label = new QLabel(tr("&Passive coefficient:"));
  passive_label->setBuddy(passive_);
  auto* compute = new QPushButton(tr("&Compute"));
  compute->setDefault(true);
  connect(compute, &QPushButton::clicked, this, [this] { Compute(); });
  connect(factor_, &QLineEdit::returnPressed, this, [this] { Compute(); });
  // The Eurocode set brings its own factors, so the F field is disabled while that basis is
  // chosen.
  connect(basis_, &QComboBox::currentIndexChanged, this, [this] {
    const bool ec7 = basis_->currentData().toString() == "ec7-da1-2";
    factor_->setEnabled(!ec7);
  });
  factor_->setEnabled(basis_->currentData().toString() != "ec7-da1-2");
  auto* top = new QHBoxLayout;
  top->addWidget(basis_label);
  top->addWidget(basis_);
  top->addSpacing(12);
  top->addWidget(factor_label);
  top->addWidget(factor_);
  top->addSpacing(12);
  top->addWidget(passive_label);
  top->addWidget(passive_);
  top->addStretch(1);
  top->addWidget(compute);

  verdict_->setWordWrap(true);
  verdict_->setTextFormat(Qt::RichText);
  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  table_->setModel(model_);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { ShowProblem(current.row()); });

  auto* right = new QWidget;
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->addWidget(table_, 1);
  right_layout->addWidget(details_);
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(view_);
  split->addWidget(right);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  split->setSizes({560, 540});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(verdict_);
  layout->addWidget(split, 1);
  setTabOrder(basis_, factor_);
  setTabOrder(factor_, passive_);
  setTabOrder(passive_, compute);
  setTabOrder(compute, table_);
  // The first computation runs at once and writes no settings. The read error is shown after it,
  // so Run's verdict does not overwrite the message.
  Run(false);
  if (!why.empty())
    verdict_->setText(Str(why).toHtmlEscaped() + "<br>" +
                      tr("The factors shown are the defaults; Compute keeps them in its place."));
}

QString LimitEquilibriumWindow::Verdict() const {
  return verdict_->text();
}

bool LimitEquilibriumWindow::Run(bool keep) {
  design::LimitEquilibriumSettings s;
  s.basis = design::parse_basis(basis_->currentData().toString().toStdString());
  s.passive = design::parse_passive_method(passive_->currentData().toString().toStdString());
  bool ok = false;
  const double f = QLocale().toDouble(factor_->text().trimmed(), &ok);
  // F is checked only for the bases that use it. With the Eurocode set, a bad entry is ignored and
  // the default factor stays.
  if (s.basis != design::FactorBasis::Ec7Da1C2 && (!ok || !(f > 0) || !std::isfinite(f))) {
    form_.Dialogs().Warning("The factor F needs a number more than 0, not \"" +
                            factor_->text().toStdString() + "\".");
    factor_->setFocus();
    return false;
  }
  if (ok && f > 0 && std::isfinite(f)) s.factor = f;
  design::LimitEquilibrium le;
  try {
    // If the project cannot be read, a warning is shown and false is returned, leaving the earlier
    // table and drawing as they were.
    le = design::limit_equilibrium(form_.Document().DataText(), s);
  } catch (const design::DesignError& e) {
    form_.Dialogs().Warning("Limit equilibrium cannot read the project: " + std::string(e.what()));
    return false;
  }
  QString saved;
  const std::string& file = form_.Project().DataFileName;
  // Settings are written only when asked, and only beside a saved project. A write failure warns
  // but still shows the new result.
  if (keep && file != project::kDefaultDataFileName) {
    try {
      design::write_limit_equilibrium_settings(file, s);
    } catch (const design::DesignError& e) {
      form_.Dialogs().Warning(std::string(e.what()) + "\nCheck that the folder may be written.");
    }
  } else if (keep) {
    saved = " " + tr("The factors are not kept: save the project to keep them beside it.");
  }
  model_->Set(std::move(le));
  const design::LimitEquilibrium& r = model_->Result();
  QString text;
  if (!r.governing) {
    text = tr("Limit equilibrium does not apply to this project (the table says why).");
  } else {
    const design::ProblemLimitEquilibrium& g = r.problems[*r.governing];
    text = Str(design::limit_equilibrium_line(r, g)).toHtmlEscaped();
    // The line from the design routine is capitalised, and is escaped first because the verdict
    // label shows rich text.
    text[0] = text[0].toUpper();
    if (r.problems.size() > 1) text = tr("Governing problem %1: %2").arg(g.problem).arg(text);
    // The warning is added once, at the front, when any problem is too short.
    for (const design::ProblemLimitEquilibrium& p : r.problems)
      if (p.shorter()) {
        text = "<span style='color:#b00000'><b>" +
               tr("Warning: the wall is shorter than its theoretical embedment.") + "</b></span> " +
               text;
        break;
      }
  }
  verdict_->setText(text + saved.toHtmlEscaped());
  table_->resizeColumnsToContents();
  const int row = r.governing ? static_cast<int>(*r.governing) : 0;
  // Selecting the row fires currentRowChanged. The direct call afterwards also handles a result
  // with no rows, where row 0 is out of range and the drawing and details are cleared.
  if (model_->rowCount() > 0) table_->selectRow(row);
  ShowProblem(row);
  return true;
}

void LimitEquilibriumWindow::ShowProblem(int row) {
  const design::LimitEquilibrium& r = model_->Result();
  // Any row outside the result, such as -1 when nothing is current, empties the drawing and the
  // details.
  if (row < 0 || row >= static_cast<int>(r.problems.size())) {
    view_->Set({});
    details_->clear();
    return;
  }
  const design::ProblemLimitEquilibrium& p = r.problems[static_cast<std::size_t>(row)];
  view_->Set(LimitEquilibriumDiagram(p, r.units));
  QStringList lines;
  if (p.applies) {
    QStringList k;
    // Layers are numbered from 1 in the details.
    for (std::size_t i = 0; i < p.coefficients.size(); ++i)
      k << tr("layer %1: Ka %2, Kp %3")
               .arg(i + 1)
               .arg(Num(p.coefficients[i].ka), Num(p.coefficients[i].kp));
    lines << tr("Coefficients as used (after the factors): %1.").arg(k.join("; "));
    for (const std::string& n : p.notes) lines << Str(n);
  } else {
    lines << Str(p.reason);
  }
  details_->setText(lines.join("\n"));
}

LimitEquilibriumWindow* OpenLimitEquilibrium(TMainForm& form) {
  auto* window = new LimitEquilibriumWindow(form);
  QMdiSubWindow* sub = form.Children().Add(window);
  // Opens at 1100×720, or smaller when the MDI viewport is smaller.
  sub->resize(QSize(1100, 720).boundedTo(form.MdiArea()->viewport()->size()));
  sub->show();
  return window;
}

}  // namespace korvex::ui
