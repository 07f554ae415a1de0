/*
 * The Control Options child dialog edits the path of an outside text editor, which the host
 * stores. LoadFromProject fills the field from the host, and StoreToProject writes it back trimmed
 * and always reports success. Browse goes through chooser_, which is ChooseProgram unless it is
 * replaced. Browse accepts only an executable file.
 */
#include "korvex/windows/options_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include "korvex/project/user_dialogs.h"

namespace korvex::ui {
namespace {

// A file dialog that lists folders and the files the user may execute.
QString ChooseProgram(QWidget* parent, const QString& start) {
  QFileDialog dialog(parent, QStringLiteral("Text Editor"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // AllDirs lists folders whatever the Executable filter says, so the user can still move through
  // them. NoDotAndDotDot hides "." and "..".
  dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
  dialog.setNameFilters({QStringLiteral("Programs (*)")});
  const QFileInfo info(start);
  // An existing start path is preselected. A missing file in an existing folder, such as
  // "/usr/bin/none" with "/usr/bin" present, opens in that folder. Otherwise the dialog's own
  // default folder is used.
  if (!start.isEmpty() && info.exists()) {
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.absoluteFilePath());
  } else if (!start.isEmpty() && QFileInfo(info.absolutePath()).isDir()) {
    dialog.setDirectory(info.absolutePath());
  }
  // Cancel or an empty selection returns an empty string, which Browse treats as no choice.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

TDlgOptions::TDlgOptions(WindowHost& host, QWidget* parent)
    : TChildDialog(host, parent), chooser_(ChooseProgram) {
  setWindowTitle(QStringLiteral("Control Options"));
  auto* layout = new QGridLayout(this);
  auto* label = new QLabel(QStringLiteral("&Text Editor:"), this);
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("EditorPath"));
  // About 45 average characters wide.
  path_->setMinimumWidth(path_->fontMetrics().averageCharWidth() * 45);
  label->setBuddy(path_);
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  browse_->setObjectName(QStringLiteral("BrowseButton"));
  browse_->setAutoDefault(false);
  layout->addWidget(label, 0, 0);
  layout->addWidget(path_, 0, 1);
  layout->addWidget(browse_, 0, 2);
  auto* note =
      new QLabel(QStringLiteral("The data file, the report and the run notes open in this program; "
                                "with the box empty they open in the default viewer."),
                 this);
  note->setWordWrap(true);
  layout->addWidget(note, 1, 1, 1, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);
  connect(browse_, &QPushButton::clicked, this, &TDlgOptions::Browse);
}

void TDlgOptions::DropPendingInput() {
  TChildDialog::DropPendingInput();
  // Only text typed into a focused field is thrown away. It is replaced by the host's stored path
  // and selected, so the next keystroke overwrites it.
  if (!path_->hasFocus()) return;
  path_->setText(Host().EditorPath());
  path_->selectAll();
}

void TDlgOptions::LoadFromProject() {
  TChildDialog::LoadFromProject();
  path_->setText(Host().EditorPath());
}

bool TDlgOptions::StoreToProject() {
  // Blank text stores an empty path, which the note describes as opening files in the default
  // viewer.
  Host().SetEditorPath(path_->text().trimmed());
  return true;
}

void TDlgOptions::Browse() {
  const QString chosen = chooser_(this, path_->text().trimmed());
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  // The result is checked here as well because chooser_ may be any function. A folder or a
  // non-executable file leaves the field unchanged.
  if (!info.isFile() || !info.isExecutable()) {
    Host().Dialogs().Information(
        ("\"" + chosen + "\" is not a program. Choose a file you may execute.").toStdString());
    return;
  }
  // Stored as an absolute path with native separators.
  path_->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
}

}  // namespace korvex::ui
