#pragma once
// TChildDialog: the common pattern of the input dialogs that live as child
// windows of the main window.
//
// - LoadFromProject() (activation, and a unit switch) fills the controls
//   from the project in the current unit system. Showing the dialog runs it.
// - CommitInput() (deactivation, a menu opening, close) validates the
//   numeric field with the focus; a refused value (its message shown, the
//   field focused again) stores nothing and returns false. Otherwise every
//   control is stored into the project.
// - Closing commits; a refused commit ignores the close.
// - Every change of a control marks the project modified through the host.
#include <QHash>
#include <QString>
#include <QWidget>

#include "korvex/ui/window_host.h"

class QCloseEvent;
class QShowEvent;

namespace korvex::project {
class TProgramData;
}

namespace korvex::ui {

class TDataEdit;

class TChildDialog : public QWidget, public InputWindow {
  Q_OBJECT

 public:
  explicit TChildDialog(WindowHost& host, QWidget* parent = nullptr);

  // Fills the controls from the project. The base sets the unit system of
  // every numeric field; dialogs call it first.
  virtual void LoadFromProject();
  bool CommitInput() override;

 protected:
  // Stores every control into the project; runs only after the numeric
  // fields were accepted.
  virtual void StoreToProject() {}

  WindowHost& Host() const { return *host_; }
  project::TProgramData& Project() const;
  // Marks the project modified.
  void MarkChanged();

  // A numeric field with its caption label (both children of this dialog);
  // typing marks the project modified. Without limits of its own a field
  // accepts magnitudes up to 1E300, so a stored value stays finite after
  // any unit scaling.
  TDataEdit* MakeField(const QString& caption, const QString& units_code = {});
  // Shows a project value (rounded to the 15 digits a double holds, so a
  // stored 0.1 reads 0.1 again) and remembers the text shown.
  void ShowValue(TDataEdit& field, double value);
  // True unless the field still shows what ShowValue put there. Dialogs
  // store only edited fields: a value the user did not touch keeps its
  // every digit (no drift through the shown rounding or a unit scale), and
  // a field that shows a value another window has changed since does not
  // write it back.
  bool Edited(const TDataEdit& field) const;
  // The accepted value of a field.
  static double ValueOf(const TDataEdit& field);
  // Display scales of the English unit system (1 in the others): lengths
  // held in inches and shown in feet (held = shown * 12), loads held per
  // square inch and shown per square foot (shown = held * 144).
  double HeldPerShownLength() const;
  double ShownPerHeldPressure() const;

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  WindowHost* host_;
  QHash<const TDataEdit*, QString> shown_;
};

}  // namespace korvex::ui
