#pragma once
// TOptionTableDialog: a dialog with one option of the project (a check box)
// and the button that opens the option's table. The button is enabled only
// while the box is checked; unchecking the box closes the table's window.
// A click on the box stores the option at once, and only a click does: the
// Options menu switches the same option, and a commit of a box that shows
// an older state must not switch it back.
#include <QCheckBox>
#include <QPushButton>

#include "korvex/project/program_data.h"
#include "korvex/ui/child_dialog.h"

namespace korvex::ui {

class TOptionTableDialog : public TChildDialog {
  Q_OBJECT

 public:
  using Flag = bool project::TProgramData::*;
  using TableOf = tables::TGridTable& (project::ProjectTables::*)() const;

  TOptionTableDialog(WindowHost& host, QWidget* parent, const QString& caption,
                     const QString& box_text, const QString& button_text, Flag flag, TableOf table);
  void LoadFromProject() override;

  QCheckBox* OptionBox() const { return box_; }
  QPushButton* EditButton() const { return edit_; }

 private:
  void OptionClicked(bool checked);

  Flag flag_;
  TableOf table_;
  QCheckBox* box_;
  QPushButton* edit_;
};

}  // namespace korvex::ui
