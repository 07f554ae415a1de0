/*
 * A line edit for numeric entries whose text, value, limits, units and caption live in a rules
 * object. PullText copies the shown text into the rules, converting it from the locale number
 * format, and PushText shows the rules' text again. Setters that change limits or the integer rule
 * pull first, so typed text is not lost, and push afterwards. ExitCheck runs on Return and when
 * focus leaves; it warns through the user dialogs, keeps the focus in a refused field and emits
 * EntryAccepted on success.
 */
#include "korvex/windows/data_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <cmath>
#include <string>

#include "korvex/numeric/evaluator.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/windows/locale_numbers.h"

namespace korvex::ui {
namespace {

// The line under "Entry could not be evaluated:" for a floating-point
// failure of the expression.
std::string MathFailureMessage(const numeric::MathError& e) {
  const std::string what = e.what();
  std::string detail;
  // Searching without the first letter finds both "Division" and "division".
  if (what.find("ivision by zero") != std::string::npos) {
    // The evaluator reports the logarithm of zero as a division by zero.
    detail = "division by zero or logarithm of zero";
  } else if (what.find("overflow") != std::string::npos) {
    detail = "the result is too large";
  } else {
    detail =
        "the result is not a number (for example the square root or the logarithm of a negative "
        "number)";
  }
  return std::string(numeric::kEvaluationFailed) + detail;
}

}  // namespace

TDataEdit::TDataEdit(project::UserDialogs& dialogs, QWidget* parent)
    : QLineEdit(parent), dialogs_(&dialogs) {
  PushText();
}

QString TDataEdit::Caption() const {
  return QString::fromStdString(rules_.Caption());
}

void TDataEdit::SetCaption(const QString& caption) {
  rules_.SetCaption(caption.toStdString());
  UpdateLabel();
}

void TDataEdit::SetEditLabel(QLabel* label) {
  if (label_ && label_ != label) label_->setBuddy(nullptr);
  label_ = label;
  if (label_) label_->setBuddy(this);
  UpdateLabel();
}

void TDataEdit::SetIntegerOnly(bool on) {
  PullText();
  rules_.SetIntegerOnly(on);
  PushText();
}

void TDataEdit::SetMinVal(long double x) {
  PullText();
  rules_.SetMinVal(x);
  PushText();
}

void TDataEdit::SetMaxVal(long double x) {
  PullText();
  rules_.SetMaxVal(x);
  PushText();
}

void TDataEdit::SetUnits(int units) {
  rules_.SetUnits(units);
  UpdateLabel();
}

QString TDataEdit::UnitsString() const {
  return QString::fromStdString(rules_.UnitsString());
}

void TDataEdit::SetUnitsString(const QString& code) {
  rules_.SetUnitsString(code.toStdString());
  UpdateLabel();
}

void TDataEdit::SetHex(bool on) {
  rules_.SetHex(on);
}

long double TDataEdit::GetNumber() const {
  PullText();
  const long double x = rules_.GetNumber();
  // A non-finite result is raised as MathError, the same exception an expression failure uses.
  if (!std::isfinite(x)) throw numeric::MathError("Invalid floating point operation");
  return x;
}

void TDataEdit::SetNumber(long double x) {
  rules_.SetNumber(x);
  PushText();
  // Clearing the held text makes the next ExitCheck check the entry in full.
  held_text_ = QString();
}

void TDataEdit::ShowNumber(long double x) {
  rules_.SetText(rules_.NumberText(x));
  PushText();
  // The text shown is held, so leaving it unedited passes ExitCheck without evaluating it.
  held_text_ = text();
}

bool TDataEdit::IsValid() {
  ExitCheck();
  return valid_;
}

bool TDataEdit::HoldsAcceptableValue() const {
  try {
    const long double x = GetNumber();
    // With integers only, 2.5 fails because its truncation, 2, differs from it.
    if (rules_.IntegerOnly() && x != std::trunc(x)) return false;
    return x >= rules_.MinVal() && x <= rules_.MaxVal();
  } catch (const numeric::NumericError&) {
    return false;
  }
}

void TDataEdit::ExitCheck() {
  // The warning box takes the focus, and the focus-out it causes must not start a second check.
  if (in_check_) return;
  in_check_ = true;
  // Starts as refused, so a thrown MathError leaves the entry invalid.
  valid_ = false;
  std::string message;
  if (!held_text_.isNull() && text() == held_text_) {
    // The held value as shown, not edited: nothing to check.
    valid_ = true;
    in_check_ = false;
    return;
  }
  // Once the text is edited, the held value no longer excuses it.
  held_text_ = QString();
  PullText();
  bool at_limit = false;
  try {
    const numeric::ExitCheckResult result = rules_.ExitCheck();
    valid_ = result.valid;
    message = result.message;
    at_limit = result.at_limit;
  } catch (const numeric::MathError& e) {
    // A failed expression stays as typed, so the user can correct it.
    message = MathFailureMessage(e);
  }
  PushText();
  if (!valid_) {
    if (!message.empty()) dialogs_->Warning(Explained(message, at_limit));
    // The focus is put back and the text selected only when the edit sits inside a window and is
    // shown.
    if (isVisible() && window() != this) {
      setFocus(Qt::OtherFocusReason);
      selectAll();
    }
  }
  in_check_ = false;
  // Emitted after the guard is cleared, so a slot may start another check.
  if (valid_) emit EntryAccepted();
}

std::string TDataEdit::Explained(const std::string& message, bool at_limit) const {
  // The field as its label names it, without the mnemonic mark.
  QString name = QString::fromStdString(rules_.LabelText());
  // "&&" stands for a literal ampersand: "Load && Span" becomes "Load & Span" and "&Length"
  // becomes "Length".
  name.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
  name = name.simplified();
  if (name.isEmpty()) return message;
  std::string text = name.toStdString() + ": " + message;
  if (at_limit)
    return text + ".\nThe field now shows " + this->text().toStdString() +
           ": type the value you mean, or leave the field to keep it.";
  return text + "\nCorrect the entry; until then the window stays in front and stores nothing.";
}

void TDataEdit::PullText() const {
  rules_.SetText(ToProgramNumberText(text()));
}

void TDataEdit::PushText() {
  const QString shown = ToLocaleNumberText(rules_.Text());
  // Text that is already equal is not set again, since setText resets the cursor and undo history.
  if (shown != text()) setText(shown);
}

void TDataEdit::UpdateLabel() {
  if (!label_) return;
  label_->setText(QString::fromStdString(rules_.LabelText()));
  label_->setEnabled(isEnabled());
}

void TDataEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving the application or opening a popup is not leaving the field; the
  // message box of a refused entry takes the focus as well.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  // A field that is hidden, or that is already being checked, is not checked here.
  if (in_check_ || !isVisible()) return;
  ExitCheck();
}

void TDataEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ExitCheck();
    selectAll();
    // Return is taken here and not passed on to QLineEdit.
    event->accept();
    return;
  }
  const QString typed = event->text();
  // When the whole value is selected, a character that ExtendsValue accepts is added at the end
  // instead of replacing the value.
  if (typed.size() == 1 && typed[0].unicode() < 128 && hasSelectedText() &&
      selectedText() == text() &&
      numeric::DataEditRules::ExtendsValue(static_cast<char>(typed[0].unicode()))) {
    end(false);
  }
  QLineEdit::keyPressEvent(event);
}

void TDataEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  // The label is enabled and disabled together with the field.
  if (event->type() == QEvent::EnabledChange) UpdateLabel();
}

}  // namespace korvex::ui
