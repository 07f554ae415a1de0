/*
 * A child dialog that pairs one project option's check box with a button that opens that option's
 * grid table through the host. The option is looked up by name once, in the constructor. The box
 * and the button are then set from the project's flag on load, on matching document changes and
 * after each click, so the button is enabled only while the option is on.
 */
#include "korvex/windows/option_table_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <string>

namespace korvex::ui {

TDlgOptionTable::TDlgOptionTable(WindowHost& host, QWidget* parent, const QString& caption,
                                 const QString& box_text, const QString& button_text,
                                 std::string_view option)
    : TChildDialog(host, parent), option_(project::FindOption(option)) {
  // qFatal stops the program, so afterwards option_ and its table pointer are never null, and the
  // other methods dereference them unchecked.
  if (option_ == nullptr || option_->table == nullptr) {
    qFatal("no option with a table: %s", std::string(option).c_str());
  }
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  box_ = new QCheckBox(box_text, this);
  box_->setObjectName(QStringLiteral("OptionBox"));
  layout->addWidget(box_);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  edit_ = new QPushButton(button_text, this);
  edit_->setObjectName(QStringLiteral("EditButton"));
  // Keeps Enter in the dialog from pressing this button.
  edit_->setAutoDefault(false);
  row->addSpacing(20);
  row->addWidget(edit_);
  row->addStretch(1);
  layout->addStretch(1);
  // clicked, not toggled: loading the box from the project is no change.
  connect(box_, &QCheckBox::clicked, this, &TDlgOptionTable::OptionClicked);
  connect(edit_, &QPushButton::clicked, this, [this] { Host().ShowTable(Table()); });
}

tables::TGridTable& TDlgOptionTable::Table() const {
  // option_->table is a pointer to a member function of the tables object; calling it yields this
  // option's grid table.
  return (Project().Tables().*(option_->table))();
}

void TDlgOptionTable::LoadFromProject() {
  TChildDialog::LoadFromProject();
  const bool on = Project().*(option_->flag);
  box_->setChecked(on);
  edit_->setEnabled(on);
}

void TDlgOptionTable::DocumentChanged(const project::DocumentChange& change) {
  TChildDialog::DocumentChanged(change);
  using What = project::DocumentChange::What;
  // Only a change to this option's own key, a whole-document change or a stage change resets the
  // box; changes to other fields leave it alone.
  if ((change.what == What::kField && change.field == option_->key) ||
      change.what == What::kWhole || change.what == What::kStage) {
    const bool on = Project().*(option_->flag);
    box_->setChecked(on);
    edit_->setEnabled(on);
  }
}

void TDlgOptionTable::OptionClicked(bool checked) {
  // Unchecking closes the table's window before the option is switched off. SetOption is called
  // only when the flag differs from the click.
  if (!checked) Host().CloseTable(Table());
  if (Project().*(option_->flag) != checked) Document().SetOption(option_->key, checked);
  // The document told the box; a refused switch puts the box back too.
  const bool on = Project().*(option_->flag);
  box_->setChecked(on);
  edit_->setEnabled(on);
}

}  // namespace korvex::ui
