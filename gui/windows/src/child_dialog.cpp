#include "korvex/windows/child_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <cmath>

#include "korvex/numeric/number_text.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_fields.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/windows/data_edit.h"

namespace korvex::ui {
namespace {

constexpr long double kFieldLimit = 1.0E300L;
constexpr int kDoubleDigits = 15;

bool SameValue(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

TChildDialog::TChildDialog(WindowHost& host, QWidget* parent) : QWidget(parent), host_(&host) {
  host.Document().AddObserver(this);
}

TChildDialog::~TChildDialog() {
  // Destroying a window that is open closes it and moves the focus, so a
  // field would report its edit finished to a dialog no longer whole; a
  // window is closed, and its input stored, before it is destroyed.
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
  host_->Document().RemoveObserver(this);
}

project::ProjectDocument& TChildDialog::Document() const {
  return host_->Document();
}

const project::TProgramData& TChildDialog::Project() const {
  return host_->Document().Data();
}

void TChildDialog::LoadFromProject() {
  const int units = Project().UnitSystem();
  for (TDataEdit* field : findChildren<TDataEdit*>()) field->SetUnits(units);
  for (Bound& bound : bound_) LoadBound(bound);
}

void TChildDialog::ApplyLimits(const Bound& bound) {
  // The limits are physical: they follow the unit system.
  const project::ShownRange range = bound.field->Limits(Project().UnitSystem());
  bound.edit->SetMaxVal(kFieldLimit);
  bound.edit->SetMinVal(range.min);
  bound.edit->SetMaxVal(range.max);
}

void TChildDialog::LoadBound(Bound& bound) {
  ApplyLimits(bound);
  bound.loaded = bound.field->get(Project());
  ShowValue(*bound.edit, ShownOf(*bound.field, bound.loaded));
}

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
  return StoreBound() && StoreToProject();
}

void TChildDialog::DropPendingInput() {
  auto* field = qobject_cast<TDataEdit*>(focusWidget());
  if (field == nullptr || !isAncestorOf(field) || !Edited(*field)) return;
  for (Bound& bound : bound_) {
    if (bound.edit != field) continue;
    LoadBound(bound);
    field->selectAll();
    return;
  }
  field->setText(shown_.value(field));
  field->selectAll();
}

bool TChildDialog::StoreBound() {
  for (Bound& bound : bound_)
    if (!Store(bound)) return false;
  return true;
}

bool TChildDialog::Store(Bound& bound) {
  if (!Edited(*bound.edit)) return true;
  const double held = HeldOf(*bound.field, ValueOf(*bound.edit));
  try {
    // A value equal to the one held is no edit.
    if (held != bound.field->get(Project())) Document().SetField(bound.field->key, held);
  } catch (const project::FieldError& e) {
    Host().Dialogs().Warning(e.what());
    bound.edit->setFocus(Qt::OtherFocusReason);
    bound.edit->selectAll();
    return false;
  }
  if (Edited(*bound.edit)) LoadBound(bound);
  return true;
}

void TChildDialog::DocumentChanged(const project::DocumentChange& change) {
  using What = project::DocumentChange::What;
  switch (change.what) {
    case What::kField:
      for (Bound& bound : bound_) {
        if (bound.field->key == change.field) LoadBound(bound);
      }
      return;
    case What::kCells:
    case What::kRows:
      return;
    case What::kUnits:
      // Every shown value means something else now.
      LoadFromProject();
      return;
    case What::kStage:
    case What::kWhole: {
      // The entry being typed stays unless its own field changed.
      TDataEdit* pending = PendingField();
      const QString typed = pending != nullptr ? pending->text() : QString();
      bool keep = pending != nullptr;
      for (const Bound& bound : bound_) {
        if (bound.edit == pending) keep = SameValue(bound.field->get(Project()), bound.loaded);
      }
      LoadFromProject();
      if (keep) pending->setText(typed);
      return;
    }
  }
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
  return field;
}

TDataEdit* TChildDialog::BindField(std::string_view key, const QString& caption) {
  const project::ProjectField* f = project::FindField(key);
  if (f == nullptr) qFatal("no project field %s", std::string(key).c_str());
  TDataEdit* field = MakeField(
      caption, QString::fromUtf8(f->units.data(), static_cast<qsizetype>(f->units.size())));
  field->setObjectName(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
  field->SetIntegerOnly(f->integer);
  bound_.push_back({field, f, f->get(Project())});
  ApplyLimits(bound_.back());
  // An accepted entry is an edit at once (the caption's mark and the Edit
  // menu follow), as it is when the dialog is left.
  connect(field, &TDataEdit::EntryAccepted, this, [this, field] {
    for (Bound& bound : bound_)
      if (bound.edit == field) Store(bound);
  });
  return field;
}

double TChildDialog::HeldOf(const project::ProjectField& field, double shown) const {
  const double k = field.ShownPerHeld(Project().UnitSystem());
  // 1 / (1 / 12.0) is 12 exactly: a length in feet times 12 is what the
  // project always held.
  return k < 1 ? shown * (1 / k) : shown / k;
}

double TChildDialog::ShownOf(const project::ProjectField& field, double held) const {
  const double k = field.ShownPerHeld(Project().UnitSystem());
  return k < 1 ? held / (1 / k) : held * k;
}

void TChildDialog::ShowValue(TDataEdit& field, double value) {
  long double shown = value;
  numeric::ParseReal(numeric::FormatGeneral(value, kDoubleDigits), shown);
  field.ShowNumber(shown);
  shown_.insert(&field, field.text());
}

bool TChildDialog::Edited(const TDataEdit& field) const {
  const auto it = shown_.constFind(&field);
  return it == shown_.constEnd() || *it != field.text();
}

double TChildDialog::ValueOf(const TDataEdit& field) {
  return static_cast<double>(field.GetNumber());
}

TDataEdit* TChildDialog::PendingField() const {
  auto* field = qobject_cast<TDataEdit*>(focusWidget());
  if (field == nullptr || !isAncestorOf(field) || !Edited(*field)) return nullptr;
  return field;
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
