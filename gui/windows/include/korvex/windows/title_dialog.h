#pragma once
// TDlgTitle, "Project Title": the one-line project description (Title), at
// most 80 characters. Stored (one undoable edit "Title") only when the text
// differs from Title; a title changed elsewhere, or undone, shows at once.
#include <QLineEdit>

#include "korvex/windows/child_dialog.h"

namespace korvex::ui {

class TDlgTitle : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgTitle(WindowHost& host, QWidget* parent = nullptr);
  void LoadFromProject() override;
  void DropPendingInput() override;
  void DocumentChanged(const project::DocumentChange& change) override;

 protected:
  bool StoreToProject() override;

 private:
  QLineEdit* title_;
};

}  // namespace korvex::ui
