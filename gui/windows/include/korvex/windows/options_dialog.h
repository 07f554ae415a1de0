#pragma once
// TDlgOptions, "Control Options": the text editor the main window starts for
// the data, report and run-notes files. Activation shows the host's editor
// path; commit makes the box's text the editor path. "&Browse..." chooses a
// program (any executable file) starting at the current path.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "korvex/windows/child_dialog.h"

namespace korvex::ui {

class TDlgOptions : public TChildDialog {
  Q_OBJECT

 public:
  // Returns the chosen file, or an empty text when the choice was cancelled.
  using FileChooser = std::function<QString(QWidget* parent, const QString& start)>;

  explicit TDlgOptions(WindowHost& host, QWidget* parent = nullptr);
  void LoadFromProject() override;
  void DropPendingInput() override;
  // The editor path is no part of the project: edits of the project leave
  // the box alone.
  void DocumentChanged(const project::DocumentChange& /*change*/) override {}

  // Replaces the file dialog (tests).
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  // The "&Browse..." command.
  void Browse();

 protected:
  bool StoreToProject() override;

 private:
  QLineEdit* path_;
  QPushButton* browse_;
  FileChooser chooser_;
};

}  // namespace korvex::ui
