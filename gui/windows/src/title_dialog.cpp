/*
 * Edits the project title in a one-line box of at most 80 characters. The box shows the decoded
 * title. When Enter is pressed or the box is left, a changed title goes to the document; a refused
 * title raises a warning and focus returns to the box. Document changes refresh the box, but a
 * whole-document change leaves a modified title that is still being typed.
 */
#include "korvex/windows/title_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "korvex/library/text_encoding.h"
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::ui {

TDlgTitle::TDlgTitle(WindowHost& host, QWidget* parent) : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Project Title"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Enter text line for project description:"), this);
  title_ = new QLineEdit(this);
  title_->setObjectName(QStringLiteral("Title"));
  title_->setMaxLength(80);
  // Room for most of the 80 characters without scrolling.
  title_->setMinimumWidth(title_->fontMetrics().averageCharWidth() * 60);
  label->setBuddy(title_);
  // A title typed is an edit when Enter is pressed or the box left.
  connect(title_, &QLineEdit::editingFinished, this, [this] { StoreToProject(); });
  layout->addWidget(label);
  layout->addWidget(title_);
  layout->addStretch(1);
}

// When the box has focus, discards the typed text and shows the stored title, selected so it can
// be typed over.
void TDlgTitle::DropPendingInput() {
  TChildDialog::DropPendingInput();
  if (!title_->hasFocus()) return;
  title_->setText(QString::fromStdString(Project().Title));
  title_->selectAll();
}

void TDlgTitle::LoadFromProject() {
  TChildDialog::LoadFromProject();
  title_->setText(QString::fromStdString(project::DecodeText(Project().Title)));
}

bool TDlgTitle::StoreToProject() {
  const std::string text = title_->text().toStdString();
  // An unchanged title returns without an edit, so simply leaving the box changes nothing.
  if (text == project::DecodeText(Project().Title)) return true;
  try {
    Document().SetTitle(text);
  } catch (const project::FieldError& e) {
    Host().Dialogs().Warning(e.what());
    // Focus goes back to the box so the entry can be corrected.
    title_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TDlgTitle::DocumentChanged(const project::DocumentChange& change) {
  TChildDialog::DocumentChanged(change);
  using What = project::DocumentChange::What;
  // A title change always refreshes the box.
  const bool title = change.what == What::kField && change.field == "Title";
  // A whole-document or stage change refreshes it too, unless the box has focus and its text was
  // modified.
  const bool whole = change.what == What::kWhole || change.what == What::kStage;
  // A title being typed stays unless the title itself changed.
  if (title || (whole && !(title_->hasFocus() && title_->isModified()))) {
    title_->setText(QString::fromStdString(project::DecodeText(Project().Title)));
  }
}

}  // namespace korvex::ui
