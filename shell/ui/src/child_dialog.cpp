/*
 * Base class of the data dialogs shown in sub-windows. MakeField builds each numeric field, and
 * ShowValue fills it and records its text in shown_. CommitInput writes back through the
 * subclass's StoreToProject only after every edited field passes its check. Edited compares the
 * field's text with that record, so a field the user left alone stores nothing and the project
 * keeps its exact value. Showing the widget reloads it from the project; closing it commits first
 * and keeps the window open if the commit is refused.
 */
#include "korvex/ui/child_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>

#include "korvex/numeric/number_text.h"
#include "korvex/project/program_data.h"
#include "korvex/ui/data_edit.h"

namespace korvex::ui {
namespace {

// These bounds are given to every new field; a dialog narrows them per field after MakeField.
constexpr long double kFieldLimit = 1.0E300L;
constexpr int kDoubleDigits = 15;

}  // namespace

TChildDialog::TChildDialog(WindowHost& host, QWidget* parent) : QWidget(parent), host_(&host) {}

project::TProgramData& TChildDialog::Project() const {
  return host_->Project();
}

void TChildDialog::MarkChanged() {
  host_->ProjectChanged();
}

void TChildDialog::LoadFromProject() {
  const int units = Project().UnitSystem();
  for (TDataEdit* field : findChildren<TDataEdit*>()) field->SetUnits(units);
}

// The focused field inside this dialog is checked first, so a refusal there stops the commit
// before any other field or the project is touched.
bool TChildDialog::CommitInput() {
  if (auto* field = qobject_cast<TDataEdit*>(focusWidget());
      field && isAncestorOf(field) && Edited(*field)) {
    if (!field->IsValid()) return false;
  }
  // A field left with a value it would refuse (set while it had no focus)
  // must not reach the project either.
  // A field that still shows the held value stores nothing.
  for (TDataEdit* field : findChildren<TDataEdit*>()) {
    if (Edited(*field) && !field->HoldsAcceptableValue()) {
      field->IsValid();
      return false;
    }
  }
  StoreToProject();
  return true;
}

TDataEdit* TChildDialog::MakeField(const QString& caption, const QString& units_code) {
  auto* label = new QLabel(this);
  auto* field = new TDataEdit(host_->Dialogs(), this);
  field->SetMinVal(-kFieldLimit);
  field->SetMaxVal(kFieldLimit);
  field->SetCaption(caption);
  field->SetUnitsString(units_code);
  field->SetUnits(Project().UnitSystem());
  field->SetEditLabel(label);
  field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 14);
  // textEdited fires only for typing, so ShowValue filling the field does not mark the project
  // changed.
  connect(field, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  return field;
}

// The value goes to text with kDoubleDigits digits and is parsed back before it is shown, so the
// number the field holds is the one its text reads.
void TChildDialog::ShowValue(TDataEdit& field, double value) {
  long double shown = value;
  numeric::ParseReal(numeric::FormatGeneral(value, kDoubleDigits), shown);
  field.ShowNumber(shown);
  shown_.insert(&field, field.text());
}

// A field that ShowValue never filled counts as edited, so it is always checked and stored.
bool TChildDialog::Edited(const TDataEdit& field) const {
  const auto it = shown_.constFind(&field);
  return it == shown_.constEnd() || *it != field.text();
}

double TChildDialog::ValueOf(const TDataEdit& field) {
  return static_cast<double>(field.GetNumber());
}

// Under unit system 1, a length is held at 12 times its shown value and a pressure is shown at 144
// times its held value; every other system uses 1. Example: a length shown as 10 under system 1 is
// held as 120.
double TChildDialog::HeldPerShownLength() const {
  return Project().UnitSystem() == 1 ? 12.0 : 1.0;
}

double TChildDialog::ShownPerHeldPressure() const {
  return Project().UnitSystem() == 1 ? 144.0 : 1.0;
}

void TChildDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) LoadFromProject();
}

void TChildDialog::closeEvent(QCloseEvent* event) {
  if (!CommitInput()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace korvex::ui
