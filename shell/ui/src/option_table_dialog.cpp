/*
 * Shows one on/off project setting, reached through the member pointer flag_, as a check box, with
 * a button that opens the table reached through the member function pointer table_. The button is
 * enabled only while the flag is on. Loading sets both from the project; a click writes the flag,
 * marks the change and, when the box is cleared, closes that table.
 */
#include "korvex/ui/option_table_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvex::ui {

TOptionTableDialog::TOptionTableDialog(WindowHost& host, QWidget* parent, const QString& caption,
                                       const QString& box_text, const QString& button_text,
                                       Flag flag, TableOf table)
    : TChildDialog(host, parent), flag_(flag), table_(table) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  box_ = new QCheckBox(box_text, this);
  box_->setObjectName(QStringLiteral("OptionBox"));
  layout->addWidget(box_);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  edit_ = new QPushButton(button_text, this);
  edit_->setObjectName(QStringLiteral("EditButton"));
  edit_->setAutoDefault(false);
  // Indents the button under the box it depends on.
  row->addSpacing(20);
  row->addWidget(edit_);
  row->addStretch(1);
  layout->addStretch(1);
  // clicked, not toggled: loading the box from the project is no change.
  connect(box_, &QCheckBox::clicked, this, &TOptionTableDialog::OptionClicked);
  connect(edit_, &QPushButton::clicked, this,
          [this] { Host().ShowTable((Project().Tables().*table_)()); });
}

void TOptionTableDialog::LoadFromProject() {
  TChildDialog::LoadFromProject();
  const bool on = Project().*flag_;
  box_->setChecked(on);
  edit_->setEnabled(on);
}

void TOptionTableDialog::OptionClicked(bool checked) {
  Project().*flag_ = checked;
  edit_->setEnabled(checked);
  MarkChanged();
  if (!checked) Host().CloseTable((Project().Tables().*table_)());
}

}  // namespace korvex::ui
