/*
 * Edits how a view draws its deformed shape: whether the deformed shape and the undeformed model
 * are shown, and the exaggeration factor. Each control writes straight into the view through its
 * setters, so there is no apply step. Load copies the view's options back into the controls when
 * the window is built and again each time it becomes active, so changes made to the view from
 * elsewhere show up. The factor field accepts the user's locale or the C locale, and the arrow
 * buttons step the factor with StepFactor. UpdateEnabling greys out the other controls while the
 * deformed shape is hidden.
 */
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "korvex/drawings/view_3d.h"

namespace korvex::drawings {

// Qt::Tool makes this a small floating window over its parent, and WA_DeleteOnClose deletes the
// widget when it is closed.
TDlgDeformedShape::TDlgDeformedShape(TDlgBlock& view, QWidget* parent)
    : QWidget(parent, Qt::Tool), view_(&view) {
  setWindowTitle(QStringLiteral("Deformed Shape"));
  setAttribute(Qt::WA_DeleteOnClose);
  show_deformed_ = new QCheckBox(QStringLiteral("Show &Deformed Shape"), this);
  show_undeformed_ = new QCheckBox(QStringLiteral("Show &Undeformed Model"), this);
  factor_label_ = new QLabel(QStringLiteral("Deformed Shape &Factor"), this);
  factor_ = new QLineEdit(this);
  // The buddy lets the label's &F mnemonic put the focus in the factor field.
  factor_label_->setBuddy(factor_);
  factor_->setToolTip(QStringLiteral("Exaggeration of the computed deflection"));
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setToolTip(QStringLiteral("Next larger factor (1, 2, 3 ... 9 per decade)"));
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setToolTip(QStringLiteral("Next smaller factor"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);

  auto* steps = new QVBoxLayout;
  steps->setSpacing(0);
  steps->addWidget(up_);
  steps->addWidget(down_);
  auto* factor_row = new QHBoxLayout;
  factor_row->addWidget(factor_label_);
  factor_row->addWidget(factor_, 1);
  factor_row->addLayout(steps);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(show_deformed_);
  layout->addWidget(show_undeformed_);
  layout->addLayout(factor_row);
  layout->addStretch();
  layout->addLayout(buttons);

  // Showing or hiding the deformed shape also switches the other controls on or off, because they
  // only take effect while it is drawn.
  connect(show_deformed_, &QCheckBox::toggled, this, [this](bool on) {
    view_->SetShowDeformed(on);
    UpdateEnabling();
  });
  connect(show_undeformed_, &QCheckBox::toggled, this,
          [this](bool on) { view_->SetShowUndeformed(on); });
  // textEdited fires only when the user types, not on setText from Load or Step, so those updates
  // are not fed back into the view a second time.
  connect(factor_, &QLineEdit::textEdited, this, &TDlgDeformedShape::FactorEdited);
  connect(up_, &QToolButton::clicked, this, &TDlgDeformedShape::StepUp);
  connect(down_, &QToolButton::clicked, this, &TDlgDeformedShape::StepDown);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Load runs after the connections are made, and it blocks the checkbox signals while it fills
  // the controls.
  Load();
}

// Uses the user's locale with 15 significant digits: 2.5 shows as "2.5", or as "2,5" where the
// decimal mark is a comma, and very small factors switch to exponent form.
QString TDlgDeformedShape::FactorText(double f) const {
  return QLocale().toString(f, 'g', 15);
}

void TDlgDeformedShape::Load() {
  const SceneOptions& o = view_->Options();
  // The blockers keep setChecked from firing the toggled handlers, which would write the same
  // options back into the view; both blockers release at the end of the scope.
  const QSignalBlocker b1(show_deformed_), b2(show_undeformed_);
  show_deformed_->setChecked(o.show_deformed);
  show_undeformed_->setChecked(o.show_undeformed);
  factor_->setText(FactorText(o.factor));
  // Clears the red text colour that FactorEdited may have left from an earlier invalid entry.
  factor_->setStyleSheet(QString());
  UpdateEnabling();
}

void TDlgDeformedShape::changeEvent(QEvent* event) {
  // Reloads whenever the window gains focus, then passes the event on for Qt's default handling.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Load();
  QWidget::changeEvent(event);
}

void TDlgDeformedShape::UpdateEnabling() {
  const bool on = show_deformed_->isChecked();
  show_undeformed_->setEnabled(on);
  factor_->setEnabled(on);
  up_->setEnabled(on);
  down_->setEnabled(on);
}

void TDlgDeformedShape::FactorEdited(const QString& text) {
  // An empty or blank field counts as an edit still in progress: the view's factor stays as it was
  // and no error colour is shown.
  if (text.trimmed().isEmpty()) return;
  bool ok = false;
  // Tries the user's locale first and the C locale second, so a number with a point as decimal
  // mark is still read when the user's locale rejects it.
  double f = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) f = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) {
    // Not a number (yet): keep the factor and say what to type.
    factor_->setStyleSheet(QStringLiteral("color: #b00000"));
    factor_->setToolTip(QStringLiteral("Type a number, for example %1").arg(FactorText(10)));
    return;
  }
  // A valid number restores the normal colour and tooltip before the view receives the new factor.
  factor_->setStyleSheet(QString());
  factor_->setToolTip(QStringLiteral("Exaggeration of the computed deflection"));
  view_->SetFactor(f);
}

// Steps from the factor stored in the view, not from the field's text, so any half-typed or
// invalid entry is replaced by the stepped value and its error colour is cleared.
void TDlgDeformedShape::Step(bool up) {
  const double f = StepFactor(view_->Options().factor, up);
  factor_->setText(FactorText(f));
  factor_->setStyleSheet(QString());
  view_->SetFactor(f);
}

void TDlgDeformedShape::StepUp() {
  Step(true);
}
void TDlgDeformedShape::StepDown() {
  Step(false);
}

}  // namespace korvex::drawings
