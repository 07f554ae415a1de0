#pragma once
// TdlgTitle, "Project Title": the one-line project description (Title), at
// most 80 characters. Stored, and the project marked modified, only when the
// text differs from Title.
#include <QLineEdit>

#include "korvex/ui/child_dialog.h"

namespace korvex::ui {

class TdlgTitle : public TChildDialog {
  Q_OBJECT

 public:
  explicit TdlgTitle(WindowHost& host, QWidget* parent = nullptr);
  void LoadFromProject() override;

 protected:
  void StoreToProject() override;

 private:
  QLineEdit* title_;
};

}  // namespace korvex::ui
