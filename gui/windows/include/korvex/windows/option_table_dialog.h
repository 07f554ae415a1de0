#pragma once
// TDlgOptionTable: a dialog with one option of the project (a check box)
// and the button that opens the option's table. The button is enabled only
// while the box is checked; unchecking the box closes the table's window.
// A click on the box switches the option at once through the document (one
// undoable edit named by the option's menu caption), and only a click does:
// the Options menu switches the same option, and the box follows the
// document whoever switched it.
#include <QCheckBox>
#include <QPushButton>
#include <string_view>

#include "korvex/project/program_data.h"
#include "korvex/project/project_fields.h"
#include "korvex/windows/child_dialog.h"

namespace korvex::ui {

class TDlgOptionTable : public TChildDialog {
  Q_OBJECT

 public:
  // `option`: the key of a ProjectOption with a table
  // (korvex/project/project_fields.h), e.g. "ApplyConcentratedLoads".
  TDlgOptionTable(WindowHost& host, QWidget* parent, const QString& caption,
                  const QString& box_text, const QString& button_text, std::string_view option);
  void LoadFromProject() override;
  void DocumentChanged(const project::DocumentChange& change) override;

  QCheckBox* OptionBox() const { return box_; }
  QPushButton* EditButton() const { return edit_; }

 private:
  void OptionClicked(bool checked);

  tables::TGridTable& Table() const;

  const project::ProjectOption* option_;
  QCheckBox* box_;
  QPushButton* edit_;
};

}  // namespace korvex::ui
