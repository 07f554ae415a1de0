/*
 * Shows the program's messages as modal Qt message boxes over parent_, each under the same
 * caption. The yes/no questions preselect Yes and turn the button that closed the box into a bool
 * or a project::Answer.
 */
#include "korvex/windows/message_box_dialogs.h"

#include <QMessageBox>

namespace korvex::ui {
namespace {

// The program's name over every box (the platform adds nothing of its own).
QString Caption() {
  return QStringLiteral("KORVEX 2015");
}
QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void MessageBoxDialogs::Information(const std::string& text) {
  QMessageBox::information(parent_, Caption(), Text(text), QMessageBox::Ok);
}

void MessageBoxDialogs::Warning(const std::string& text) {
  QMessageBox::warning(parent_, Caption(), Text(text), QMessageBox::Ok);
}

void MessageBoxDialogs::Error(const std::string& text) {
  QMessageBox::critical(parent_, Caption(), Text(text), QMessageBox::Ok);
}

bool MessageBoxDialogs::WarningYesNo(const std::string& text) {
  // Returns true only for Yes. Any other result, including a box closed without choosing, counts
  // as No. It differs from YesNo only in the warning icon.
  return QMessageBox::warning(parent_, Caption(), Text(text), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxDialogs::YesNo(const std::string& text) {
  return QMessageBox::question(parent_, Caption(), Text(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

project::Answer MessageBoxDialogs::YesNoCancel(const std::string& text) {
  switch (QMessageBox::question(parent_, Caption(), Text(text),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                QMessageBox::Yes)) {
    case QMessageBox::Yes:
      return project::Answer::kYes;
    case QMessageBox::No:
      return project::Answer::kNo;
    // Cancel and any other result land here, so a box dismissed without pressing Yes or No
    // cancels.
    default:
      return project::Answer::kCancel;
  }
}

}  // namespace korvex::ui
