// The deformed-shape panel of the 3-D view: bends the wall along the
// computed deflection, exaggerated by a factor that opens at a size that
// shows the bend (InitialFactor) and steps by doubling and halving.
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "korvex/drawings/view_3d.h"
#include "korvex/library/run_summary.h"
#include "korvex/project/program_data.h"

namespace korvex::drawings {

// Lays out a sunken vertical line at the left edge, then the title, the check boxes, the factor
// between its halve and double buttons, the share sentence and Close; Load at the end fills every
// control from the view's options.
TDlgDeformedShape::TDlgDeformedShape(TDlgView3D& view, QWidget* parent)
    : QWidget(parent), view_(&view) {
  setWindowTitle(QStringLiteral("Deformed Shape"));
  // Close deletes the panel. The view holds it in a QPointer, which then reads null, so
  // DeformedShapeTool builds a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  // The panel never widens past its size hint, which leaves the rest of the row to the drawing.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* title = new QLabel(QStringLiteral("<b>Deformed Shape</b>"), this);
  // The panel lives in the main window: its mnemonics keep clear of the
  // menu bar's (File, Edit, Data, Options, Stage ..., Window, Help).
  show_deformed_ = new QCheckBox(QStringLiteral("Show Defo&rmed Shape"), this);
  show_undeformed_ = new QCheckBox(QStringLiteral("Show &Undeformed Model"), this);
  factor_label_ = new QLabel(QStringLiteral("Deformed Shape Fac&tor"), this);
  factor_ = new QLineEdit(this);
  factor_label_->setBuddy(factor_);
  factor_->setToolTip(QStringLiteral("Exaggeration of the computed deflection"));
  down_ = new QToolButton(this);
  down_->setText(QStringLiteral("\u00f72"));
  down_->setToolTip(QStringLiteral("Halve the factor"));
  up_ = new QToolButton(this);
  up_->setText(QStringLiteral("\u00d72"));
  up_->setToolTip(QStringLiteral("Double the factor"));
  share_ = new QLabel(this);
  share_->setWordWrap(true);
  auto* close = new QPushButton(QStringLiteral("Close"), this);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* factor_row = new QHBoxLayout;
  factor_row->addWidget(down_);
  factor_row->addWidget(factor_, 1);
  factor_row->addWidget(up_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* panel = new QVBoxLayout;
  panel->addWidget(title);
  panel->addWidget(show_deformed_);
  panel->addWidget(show_undeformed_);
  panel->addSpacing(6);
  panel->addWidget(factor_label_);
  panel->addLayout(factor_row);
  panel->addWidget(share_);
  panel->addStretch();
  panel->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(line);
  layout->addLayout(panel);
  // The share sentence wraps inside a fixed width: the longest check-box text plus a quarter, so a
  // 160-pixel text gives 200. Long sentences then grow the panel downwards, not sideways.
  const int width =
      fontMetrics().horizontalAdvance(QStringLiteral("Show Undeformed Model")) * 5 / 4;
  share_->setFixedWidth(width);
  factor_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.000")));

  connect(show_deformed_, &QCheckBox::toggled, this, [this](bool on) {
    view_->SetShowDeformed(on);
    UpdateEnabling();
  });
  connect(show_undeformed_, &QCheckBox::toggled, this,
          [this](bool on) { view_->SetShowUndeformed(on); });
  // textEdited fires only on typing, so the setText calls in Load and Step do not run FactorEdited
  // again.
  connect(factor_, &QLineEdit::textEdited, this, &TDlgDeformedShape::FactorEdited);
  connect(up_, &QToolButton::clicked, this, &TDlgDeformedShape::StepUp);
  connect(down_, &QToolButton::clicked, this, &TDlgDeformedShape::StepDown);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  Load();
}

// Fifteen significant digits in 'g' form keep a stepped factor exact without trailing zeros: 10,
// then 5, then 2.5.
QString TDlgDeformedShape::FactorText(double f) const {
  return QLocale().toString(f, 'g', 15);
}

void TDlgDeformedShape::Load() {
  const SceneOptions& o = view_->Options();
  // The blockers stop setChecked from emitting toggled, which would push the same values back into
  // the view; they lift at the end of the method.
  const QSignalBlocker b1(show_deformed_), b2(show_undeformed_);
  show_deformed_->setChecked(o.show_deformed);
  show_undeformed_->setChecked(o.show_undeformed);
  factor_->setText(FactorText(o.factor));
  factor_->setStyleSheet(QString());
  UpdateEnabling();
  UpdateShare();
}

void TDlgDeformedShape::UpdateShare() {
  const double percent = 100 * DrawnShare(view_->Profile(), view_->Options().factor);
  if (!(percent > 0)) {
    share_->clear();
    return;
  }
  // Ten per cent and above shows as a whole number (25); below that it shows two significant
  // digits (4.3, 0.85).
  const QString amount =
      percent >= 10 ? QLocale().toString(percent, 'f', 0) : QLocale().toString(percent, 'g', 2);
  // The deflection itself and its depth, in the units of every result.
  const DeflectionProfile& profile = view_->Profile();
  // Picks the largest by absolute value, keeping its sign for the text; among equal values the
  // first in profile order wins. The iterator is dereferenced below, so a positive share needs a
  // non-empty profile.
  const auto largest = std::max_element(profile.begin(), profile.end(),
                                        [](const ProfilePoint& a, const ProfilePoint& b) {
                                          return std::fabs(a.deflection) < std::fabs(b.deflection);
                                        });
  const project::EngineerUnits u = project::engineer_units(view_->Project().UnitSystem());
  share_->setText(QStringLiteral("The largest deflection, %1 %2 at %3 %4, is drawn at %5 % of "
                                 "the wall length.")
                      .arg(QLocale().toString(u.deflection.of(largest->deflection), 'g', 4),
                           QString::fromLatin1(u.deflection.name),
                           QLocale().toString(u.length.of(largest->depth), 'g', 4),
                           QString::fromLatin1(u.length.name), amount));
}

void TDlgDeformedShape::changeEvent(QEvent* event) {
  // Becoming active reloads the controls from the view, which picks up option changes made
  // elsewhere.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Load();
  QWidget::changeEvent(event);
}

// Without the deformed shape, the undeformed switch, the factor and its step buttons have nothing
// to act on, so all of them follow the Show Deformed box.
void TDlgDeformedShape::UpdateEnabling() {
  const bool on = show_deformed_->isChecked();
  show_undeformed_->setEnabled(on);
  factor_->setEnabled(on);
  up_->setEnabled(on);
  down_->setEnabled(on);
}

void TDlgDeformedShape::FactorEdited(const QString& text) {
  // Blank text leaves the factor as it was and shows no error, so the user can clear the field and
  // retype.
  if (text.trimmed().isEmpty()) return;
  bool ok = false;
  double f = QLocale().toDouble(text.trimmed(), &ok);
  // Text that the current locale rejects gets a second try with the C locale's rules.
  if (!ok) f = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) {
    // Not a number (yet): keep the factor and say what to type.
    factor_->setStyleSheet(QStringLiteral("color: #b00000"));
    factor_->setToolTip(QStringLiteral("Type a number, for example %1").arg(FactorText(10)));
    return;
  }
  factor_->setStyleSheet(QString());
  factor_->setToolTip(QStringLiteral("Exaggeration of the computed deflection"));
  // The view takes the factor first, because UpdateShare reads it back from the view's options.
  view_->SetFactor(f);
  UpdateShare();
}

void TDlgDeformedShape::Step(bool up) {
  // StepFactor starts from the view's factor, not from the text, so a half-typed invalid entry is
  // replaced by the stepped value and loses its red colour.
  const double f = StepFactor(view_->Options().factor, up);
  factor_->setText(FactorText(f));
  factor_->setStyleSheet(QString());
  view_->SetFactor(f);
  UpdateShare();
}

void TDlgDeformedShape::StepUp() {
  Step(true);
}
void TDlgDeformedShape::StepDown() {
  Step(false);
}

}  // namespace korvex::drawings
