#pragma once
// MessageBoxDialogs: the project's message boxes shown with QMessageBox
// (information, warning and error boxes with one OK button, warnings that
// offer something with Yes and No, confirmation boxes with Yes and No, or
// Yes, No and Cancel), over the window given as parent. Each box shows the
// icon of its kind.
#include <QPointer>
#include <QWidget>

#include "korvex/project/user_dialogs.h"

namespace korvex::ui {

class MessageBoxDialogs final : public project::UserDialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Information(const std::string& text) override;
  void Warning(const std::string& text) override;
  void Error(const std::string& text) override;
  bool WarningYesNo(const std::string& text) override;
  bool YesNo(const std::string& text) override;
  project::Answer YesNoCancel(const std::string& text) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace korvex::ui
