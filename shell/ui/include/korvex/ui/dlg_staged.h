#pragma once
// TDlgStaged, "Staged Construction Options": whether the analysis is staged
// and into how many stages (2 to 5). The caller chooses modal (exec(), from
// the Options menu) or not (show(), from the toolbar). OK calls
// ChangeStageCount with the shown count and emits StageCountChanged; Cancel
// only closes.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSpinBox>

#include "korvex/ui/window_host.h"

namespace korvex::ui {

class TDlgStaged : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgStaged(WindowHost& host, QWidget* parent = nullptr);

  // Shows StageCount; the box is checked and the field enabled while it is
  // greater than 1. Showing the dialog runs it.
  void LoadFromProject();

  QCheckBox* StagedBox() const { return staged_; }
  QSpinBox* StageField() const { return stages_; }

 signals:
  // After OK changed the project's stage count (emitted on every OK).
  void StageCountChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StagedClicked(bool checked);
  void Ok();

  WindowHost* host_;
  QCheckBox* staged_;
  QSpinBox* stages_;
  QDialogButtonBox* buttons_;
};

}  // namespace korvex::ui
