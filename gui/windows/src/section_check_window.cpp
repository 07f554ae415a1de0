/*
 * Shows a window that checks a wall section against the latest analysis: the user gives a section
 * modulus with an allowable stress, or an allowable moment, and the window plots bending moment
 * and utilization against depth. The constructor fills the three fields from the section settings
 * file beside the project's data file. Apply validates the fields, writes that file back and calls
 * Show. Show reads the fields again on its own, runs the section check on each problem, keeps the
 * results in checks_ and replaces both charts and the verdict text. OpenSectionCheck refuses a
 * project still under the default data file name, because the settings file needs a real folder.
 */
#include "korvex/windows/section_check_window.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "korvex/library/run_summary.h"
#include "korvex/project/program_data.h"
#include "korvex/windows/main_form.h"

namespace korvex::ui {
namespace {

// setChart hands the chart shown before back to the caller.
void ReplaceChart(QChartView& view, QChart* chart) {
  // The old chart is taken before setChart so it can be deleted afterwards; without the delete,
  // each redraw in Show would leave the previous chart alive.
  QChart* const previous = view.chart();
  view.setChart(chart);
  delete previous;
}

QString Num(double v) {
  // Four significant digits in the user's locale, used only for the verdict text; for example
  // 0.123456 becomes 0.1235.
  return QLocale().toString(v, 'g', 4);
}

// A value for a field: the user's decimal separator, no group separators.
QString Plain(double v) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // Twelve significant digits, so a value loaded from the settings file shows nearly as stored and
  // the field holds a plain number the user can edit.
  return locale.toString(v, 'g', 12);
}

// Typed in the user's locale; empty is "not given".
bool ReadField(QLineEdit* field, const QString& name, std::optional<double>& value,
               std::string& why) {
  // Spaces are trimmed first, so a field holding only spaces counts as empty and clears the value
  // instead of failing.
  const QString text = field->text().trimmed();
  if (text.isEmpty()) {
    value.reset();
    return true;
  }
  bool ok = false;
  const double v = QLocale().toDouble(text, &ok);
  // !(v > 0) rejects zero, negatives and NaN, and isfinite rejects infinities. On failure value
  // keeps what it held before, and why names the field and quotes the text typed.
  if (!ok || !(v > 0) || !std::isfinite(v)) {
    why = "The " + name.toStdString() + " needs a number more than 0, not \"" + text.toStdString() +
          "\".";
    return false;
  }
  value = v;
  return true;
}

// A graph with depth downwards, one line per problem.
QChart* DepthChart(const QString& title, const QString& x_title, const QString& depth_title,
                   const std::vector<std::vector<QPointF>>& lines, double limit_line) {
  // Each inner vector becomes one series of (value, depth) points, with depth on a reversed y axis
  // so that 0 is at the top. lo and hi start at 0, so the x range always includes 0. deepest
  // starts at 0, so the y range runs from 0 to the largest depth seen.
  auto* chart = new QChart;
  chart->setTitle(title);
  auto* x = new QValueAxis;
  x->setTitleText(x_title);
  auto* y = new QValueAxis;
  y->setTitleText(depth_title);
  y->setReverse(true);
  chart->addAxis(x, Qt::AlignTop);
  chart->addAxis(y, Qt::AlignLeft);
  double lo = 0, hi = 0, deepest = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto* s = new QLineSeries;
    // A single line takes the chart title as its legend name; several lines are numbered from 1 in
    // the order given.
    s->setName(lines.size() > 1 ? QObject::tr("Problem %1").arg(k + 1) : title);
    for (const QPointF& p : lines[k]) {
      s->append(p);
      lo = std::min(lo, p.x());
      hi = std::max(hi, p.x());
      deepest = std::max(deepest, p.y());
    }
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
  }
  // A positive limit_line adds a red dashed vertical line at that x, from depth 0 to deepest, and
  // widens hi to keep it in view. Show passes 1 for the utilization chart and 0 for the moment
  // chart, which leaves the line out.
  if (limit_line > 0) {
    auto* s = new QLineSeries;
    s->setName(QObject::tr("Utilization 1"));
    s->setPen(QPen(Qt::red, 2, Qt::DashLine));
    s->append(limit_line, 0);
    s->append(limit_line, deepest);
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    hi = std::max(hi, limit_line);
  }
  // With no points and no limit line, lo and hi both stay 0, so the axis keeps its default range.
  if (hi > lo) x->setRange(lo, hi);
  x->applyNiceNumbers();
  if (deepest > 0) y->setRange(0, deepest);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

}  // namespace

SectionCheckWindow::SectionCheckWindow(TMainForm& form, QWidget* parent)
    : QWidget(parent),
      form_(form),
      modulus_(new QLineEdit),
      stress_(new QLineEdit),
      moment_(new QLineEdit),
      verdict_(new QLabel),
      moment_view_(new QChartView),
      utilization_view_(new QChartView) {
  setWindowTitle(tr("Section Check"));
  // Unit system 1 selects the in³ and ksi labels; the moment unit's name comes from engineer_units
  // in either system.
  const bool english = form.Project().UnitSystem() == 1;
  const project::EngineerUnits u = project::engineer_units(form.Project().UnitSystem());
  design::SectionSettings s;
  std::string why;
  // A settings file that fails to read does not stop the window. The fields stay empty, and the
  // message becomes the verdict after Show.
  try {
    s = design::read_section_settings(form.Project().DataFileName);
  } catch (const design::DesignError& e) {
    why = e.what();
  }
  // An absent value shows as an empty field, which ReadField reads back as not given.
  auto show = [](const std::optional<double>& v) { return v ? Plain(*v) : QString(); };
  modulus_->setText(show(s.section_modulus));
  stress_->setText(show(s.allowable_stress));
  moment_->setText(show(s.allowable_moment));
  auto* fields = new QFormLayout;
  fields->addRow(tr("Section modulus (%1):").arg(english ? "in³" : "m³"), modulus_);
  fields->addRow(tr("Allowable bending stress (%1):").arg(english ? "ksi" : "kPa"), stress_);
  fields->addRow(tr("or allowable moment (%1):").arg(QString::fromLatin1(u.moment.name)), moment_);
  auto* note = new QLabel(
      tr("Values of the element whose stiffness the wall properties give (one pile, or the width "
         "of wall analysed). They are kept in %1 beside the data file.")
          .arg(QString::fromStdString(
              std::filesystem::path(design::section_settings_file(form.Project().DataFileName))
                  .filename()
                  .string())));
  note->setWordWrap(true);
  auto* apply = new QPushButton(tr("&Apply"));
  // The result of Apply, which tells whether the values were saved, is not needed here.
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  verdict_->setWordWrap(true);
  verdict_->setTextFormat(Qt::RichText);
  moment_view_->setRenderHint(QPainter::Antialiasing);
  utilization_view_->setRenderHint(QPainter::Antialiasing);
  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addWidget(apply, 0, Qt::AlignBottom);
  auto* graphs = new QHBoxLayout;
  graphs->addWidget(moment_view_);
  graphs->addWidget(utilization_view_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(note);
  layout->addWidget(verdict_);
  layout->addLayout(graphs, 1);
  // Show runs before the error text is set; otherwise Show's own text would overwrite a read
  // failure. The error is escaped because verdict_ renders rich text.
  Show();
  if (!why.empty()) verdict_->setText(QString::fromStdString(why).toHtmlEscaped());
}

QString SectionCheckWindow::Verdict() const {
  // Returns the text as set, which may include the HTML markup of the overstress warning.
  return verdict_->text();
}

bool SectionCheckWindow::Apply() {
  design::SectionSettings s;
  std::string why;
  // The fields are read in order and the first invalid one stops the reading, so only one warning
  // is shown. Nothing is written unless all three fields are valid or empty.
  if (!ReadField(modulus_, tr("section modulus"), s.section_modulus, why) ||
      !ReadField(stress_, tr("allowable bending stress"), s.allowable_stress, why) ||
      !ReadField(moment_, tr("allowable moment"), s.allowable_moment, why)) {
    form_.Dialogs().Warning(why);
    return false;
  }
  try {
    // The file is written before Show runs. If the write fails, Show is skipped and the charts
    // keep the previous results.
    design::write_section_settings(form_.Project().DataFileName, s);
  } catch (const design::DesignError& e) {
    form_.Dialogs().Warning(std::string(e.what()) + "\nCheck that the folder may be written.");
    return false;
  }
  Show();
  return true;
}

void SectionCheckWindow::Show() {
  // Works from the fields, not the saved file, so values typed but not yet applied are also
  // checked. Invalid text gives no message here and leaves that value as a fresh SectionSettings
  // has it.
  checks_.clear();
  design::SectionSettings s;
  std::string ignored;
  ReadField(modulus_, {}, s.section_modulus, ignored);
  ReadField(stress_, {}, s.allowable_stress, ignored);
  ReadField(moment_, {}, s.allowable_moment, ignored);
  const std::shared_ptr<const engine::Analysis>& a = form_.Graphs().Analysis();
  std::vector<std::vector<QPointF>> moments, utilization;
  QString text;
  if (!a || a->problems.empty()) {
    text = tr("Run the analysis to see the moment and the utilization along the wall.");
  } else {
    // The units of the first problem serve the axes and titles of every problem.
    const project::EngineerUnits u = project::engineer_units(a->problems.front().unit_system);
    try {
      for (const engine::ProblemResult& p : a->problems) {
        std::vector<QPointF> m;
        // Pairs are taken only up to the shorter of moment and depth, so extra entries in the
        // longer vector are dropped.
        for (std::size_t i = 0; i < p.moment.size() && i < p.depth.size(); ++i)
          m.emplace_back(u.moment.of(p.moment[i]), u.length.of(p.depth[i]));
        moments.push_back(std::move(m));
        // When check_section returns no value, only the moment line is drawn for that problem. The
        // utilization chart can then have fewer lines than the moment chart, and its legend
        // numbers count only the checked problems.
        if (std::optional<design::SectionCheck> c = design::check_section(p, s)) {
          std::vector<QPointF> line;
          for (std::size_t i = 0; i < c->utilization.size(); ++i)
            line.emplace_back(c->utilization[i], c->depth[i]);
          utilization.push_back(std::move(line));
          checks_.push_back(std::move(*c));
        }
      }
    } catch (const design::DesignError& e) {
      // A design error drops every check and utilization line but keeps the moment lines gathered
      // so far; its message becomes the verdict.
      text = QString::fromStdString(e.what()).toHtmlEscaped();
      checks_.clear();
      utilization.clear();
    }
    // This hint appears only when no error text was set and no problem could be checked.
    if (text.isEmpty() && checks_.empty())
      text =
          tr("Give the section modulus with the allowable stress, or the allowable moment, "
             "and Apply.");
    if (!checks_.empty()) {
      // The worst check is the one with the largest utilization over all problems; when values are
      // equal, max_element keeps the first.
      const auto worst =
          std::max_element(checks_.begin(), checks_.end(),
                           [](const auto& x, const auto& y) { return x.largest < y.largest; });
      text = tr("Largest utilization %1 at depth %2 %3 (allowable moment %4 %5).")
                 .arg(Num(worst->largest), Num(worst->largest_depth),
                      QString::fromStdString(worst->length_unit), Num(worst->allowable_moment),
                      QString::fromStdString(worst->moment_unit));
      // The red warning is put in front of the summary, so the numbers stay visible below it.
      if (worst->overstressed())
        text = "<span style='color:#b00000'><b>" +
               tr("Warning: the section is overstressed (utilization above 1).") + "</b></span> " +
               text;
    }
    const QString mu = QString::fromLatin1(u.moment.name);
    const QString depth = tr("Depth (%1)").arg(QString::fromLatin1(u.length.name));
    // Both charts are replaced even with no checks; the utilization chart then holds only the
    // limit line.
    ReplaceChart(*moment_view_,
                 DepthChart(tr("Bending moment (%1)").arg(mu), mu, depth, moments, 0));
    ReplaceChart(*utilization_view_, DepthChart(tr("Utilization |M| / allowable"),
                                                tr("Utilization"), depth, utilization, 1));
  }
  // Without an analysis the charts keep what they showed before, and only the text changes.
  verdict_->setText(text);
}

SectionCheckWindow* OpenSectionCheck(TMainForm& form) {
  // A project still under the default data file name has no folder of its own for the settings
  // file.
  if (form.Project().DataFileName == project::kDefaultDataFileName) {
    form.Dialogs().Warning(
        "Save the project first: the section's values are kept in a file beside its data file.");
    return nullptr;
  }
  auto* window = new SectionCheckWindow(form);
  QMdiSubWindow* sub = form.Children().Add(window);
  // 960 by 680, shrunk in each direction to fit the MDI viewport.
  sub->resize(QSize(960, 680).boundedTo(form.MdiArea()->viewport()->size()));
  sub->show();
  return window;
}

}  // namespace korvex::ui
