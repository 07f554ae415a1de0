#pragma once
// TDataEdit: the numeric edit field of the dialogs. A line edit bound to a
// caption label (the label's buddy, so its Alt+letter focuses the field),
// with an optional unit code shown in the label, inclusive limits, an
// integer-only mode and a hexadecimal display mode. Whatever the user types
// may be an expression; the exit check (focus out, Enter, IsValid) replaces
// it by its value or shows what is wrong and takes the focus back.
//
// The value rules live in numeric::DataEditRules; this widget converts the
// locale's decimal separator at the boundary and shows the messages through
// UserDialogs.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "korvex/numeric/data_edit_rules.h"

namespace korvex::project {
class UserDialogs;
}

namespace korvex::ui {

class TDataEdit : public QLineEdit {
  Q_OBJECT

 public:
  // `dialogs` shows the messages of the exit check and must outlive the field.
  explicit TDataEdit(project::UserDialogs& dialogs, QWidget* parent = nullptr);

  // Caption shown in the bound label ("&" marks its mnemonic).
  QString Caption() const;
  void SetCaption(const QString& caption);
  QLabel* EditLabel() const { return label_; }
  // Binds the label: it shows the caption with the unit and focuses this
  // field; its enabled state follows the field.
  void SetEditLabel(QLabel* label);

  bool IntegerOnly() const noexcept { return rules_.IntegerOnly(); }
  void SetIntegerOnly(bool on);
  long double MinVal() const noexcept { return rules_.MinVal(); }
  long double MaxVal() const noexcept { return rules_.MaxVal(); }
  void SetMinVal(long double x);
  void SetMaxVal(long double x);
  // Unit system of the label: 1 English, 2 SI, 3 other (clamped).
  int Units() const noexcept { return rules_.Units(); }
  void SetUnits(int units);
  QString UnitsString() const;
  void SetUnitsString(const QString& code);
  bool Hex() const noexcept { return rules_.Hex(); }
  void SetHex(bool on);

  // Evaluates the shown text (numeric::EntryError or numeric::MathError
  // escape; a non-finite result is a MathError).
  long double GetNumber() const;
  // Clamps x to the limits and shows its number text.
  void SetNumber(long double x);
  // Shows x as it is, even outside the limits: a value the project holds is
  // shown as held, and the exit check passes it while the text is unchanged
  // (it refuses it once the user edits it).
  void ShowNumber(long double x);

  // The validity query of the dialogs: runs the exit check (its message
  // shown and the focus taken back when refused) and returns Valid().
  bool IsValid();
  bool Valid() const noexcept { return valid_; }
  // True when the shown text evaluates to a value the exit check accepts;
  // shows nothing and changes nothing.
  bool HoldsAcceptableValue() const;

 signals:
  // The exit check accepted an entry the user made (Enter, leaving the
  // field, a validity query), now shown as its value.
  void EntryAccepted();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Runs the exit check on the shown text; shows its message and takes the
  // focus back when refused.
  void ExitCheck();
  // Copies the shown text into the rules ("." decimals) and back.
  void PullText() const;
  void PushText();
  void UpdateLabel();
  // The message of a refused entry, naming the field and saying what to do
  // (`at_limit`: the field now shows the limit).
  std::string Explained(const std::string& message, bool at_limit) const;

  project::UserDialogs* dialogs_;
  mutable numeric::DataEditRules rules_;
  QPointer<QLabel> label_;
  bool valid_ = false;
  bool in_check_ = false;
  QString held_text_;  // the text ShowNumber put there (null: none)
};

}  // namespace korvex::ui
