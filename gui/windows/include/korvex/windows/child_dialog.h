#pragma once
// TChildDialog: the common pattern of the input dialogs that live as child
// windows of the main window.
//
// - LoadFromProject() fills the controls from the project document in the
//   current unit system. Showing the dialog runs it.
// - A field's entry accepted by its exit check (Enter, Tab, another field)
//   is stored at once, through the document as one undoable edit named by
//   the field's caption.
// - CommitInput() (deactivation, a menu opening, close) validates the
//   numeric field with the focus; a refused value (its message shown, the
//   field focused again) stores nothing and returns false. Otherwise every
//   edited control is stored.
// - Closing commits; a refused commit ignores the close.
// - The dialog observes the document: a field another window, an undo or a
//   redo changed shows its new value at once; a change of units, stage or
//   the whole project reloads every field but the one the user is typing in.
//
// Numeric fields of the project come from the field registry
// (korvex/project/project_fields.h): BindField gives a field its units code,
// limits and integer mode from there and stores it under its key; the
// dialog gives the caption it shows (with its mnemonic).
#include <QHash>
#include <QString>
#include <QWidget>
#include <string_view>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/windows/window_host.h"

class QCloseEvent;
class QShowEvent;

namespace korvex::ui {

class TDataEdit;

class TChildDialog : public QWidget, public InputWindow, public project::DocumentObserver {
  Q_OBJECT

 public:
  explicit TChildDialog(WindowHost& host, QWidget* parent = nullptr);
  ~TChildDialog() override;

  // Fills the controls from the project: the unit system of every numeric
  // field and the value of every bound field. Dialogs with other controls
  // call it first.
  virtual void LoadFromProject();
  bool CommitInput() override;
  // The field with the focus shows its value again (dialogs with other
  // controls also put back the one with the focus).
  void DropPendingInput() override;

  // DocumentObserver.
  void DocumentChanged(const project::DocumentChange& change) override;

 protected:
  // Stores the controls that are not bound fields; runs after every edited
  // bound field was stored. False (its message shown) when the document
  // refuses a value: the dialog stays.
  virtual bool StoreToProject() { return true; }

  WindowHost& Host() const { return *host_; }
  project::ProjectDocument& Document() const;
  const project::TProgramData& Project() const;

  // A numeric field with its caption label (both children of this dialog).
  // Without limits of its own a field accepts magnitudes up to 1E300, so a
  // stored value stays finite after any unit scaling.
  TDataEdit* MakeField(const QString& caption, const QString& units_code = {});
  // The numeric field of the registry's field `key` (its object name), with
  // the registry's units, limits and integer mode, shown as `caption`.
  TDataEdit* BindField(std::string_view key, const QString& caption);
  // Shows a value (rounded to the 15 digits a double holds, so a stored 0.1
  // reads 0.1 again) and remembers the text shown.
  void ShowValue(TDataEdit& field, double value);
  // True unless the field still shows what ShowValue put there. Only edited
  // fields are stored: a value the user did not touch keeps its every digit
  // (no drift through the shown rounding or a unit scale).
  bool Edited(const TDataEdit& field) const;
  // The accepted value of a field.
  static double ValueOf(const TDataEdit& field);
  // The field being typed in: it has the focus and its text was edited.
  TDataEdit* PendingField() const;

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Bound {
    TDataEdit* edit;
    const project::ProjectField* field;
    double loaded;  // the held value last shown
  };
  void LoadBound(Bound& bound);
  // Gives a bound field the registry's limits of the current unit system.
  void ApplyLimits(const Bound& bound);
  // Stores every edited bound field; false (message shown, field focused)
  // when the document refuses one.
  bool StoreBound();
  bool Store(Bound& bound);
  // The held value of a shown one and back, exactly as the dialogs always
  // scaled: feet times 12, pounds per square foot divided by 144.
  double HeldOf(const project::ProjectField& field, double shown) const;
  double ShownOf(const project::ProjectField& field, double held) const;

  WindowHost* host_;
  QHash<const TDataEdit*, QString> shown_;
  std::vector<Bound> bound_;
};

}  // namespace korvex::ui
