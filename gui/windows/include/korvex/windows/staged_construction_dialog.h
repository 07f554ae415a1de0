#pragma once
// TDlgStagedConstruction, "Staged Construction Options": whether the analysis is staged
// and into how many stages (2 to 5). The caller chooses modal (exec(), from
// the Options menu) or not (show(), from the toolbar). OK sets the shown
// count through the document (one undoable edit "Stages") and emits
// StageCountChanged; Cancel only closes. The dialog follows the document: a
// stage count changed elsewhere, or undone, shows at once.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSpinBox>

#include "korvex/document/project_document.h"
#include "korvex/windows/window_host.h"

namespace korvex::ui {

class TDlgStagedConstruction : public QDialog, public project::DocumentObserver {
  Q_OBJECT

 public:
  explicit TDlgStagedConstruction(WindowHost& host, QWidget* parent = nullptr);
  ~TDlgStagedConstruction() override;

  // Shows StageCount; the box is checked and the field enabled while it is
  // greater than 1. Showing the dialog runs it.
  void LoadFromProject();

  QCheckBox* StagedBox() const { return staged_; }
  QSpinBox* StageField() const { return stages_; }

  void DocumentChanged(const project::DocumentChange& change) override;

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
