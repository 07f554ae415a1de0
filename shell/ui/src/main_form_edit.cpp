// The Edit menu of the main window: Undo and Redo naming the edit, and the
// undo history window. The history is the document's, kept in a QUndoStack;
// the caption's modified mark follows its saved state.
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

#include "korvex/project/data_file_names.h"
#include "korvex/ui/main_form.h"
#include "korvex/ui/undo_stack_history.h"

namespace korvex::ui {

namespace {

// The shortcuts of the platform, with Ctrl+Shift+Z and Ctrl+Y for Redo on
// every platform (engineers come from both habits).
QList<QKeySequence> RedoKeys() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& k :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    if (!keys.contains(k)) keys.append(k);
  return keys;
}

}  // namespace

void TMainForm::CreateEditCommands() {
  const project::ProjectDocument& doc = *document_;
  commands_.Add({.name = "EditUndo",
                 .caption = tr("&Undo"),
                 .shortcuts = QKeySequence::keyBindings(QKeySequence::Undo),
                 .icon = QIcon::fromTheme("edit-undo"),
                 .status_tip = tr("Take back the last edit of the project"),
                 .run = [this](bool) { EditUndoClick(); },
                 .enabled = [&doc] { return doc.CanUndo(); }});
  commands_.Add({.name = "EditRedo",
                 .caption = tr("&Redo"),
                 .shortcuts = RedoKeys(),
                 .icon = QIcon::fromTheme("edit-redo"),
                 .status_tip = tr("Make the edit taken back again"),
                 .run = [this](bool) { EditRedoClick(); },
                 .enabled = [&doc] { return doc.CanRedo(); }});
  commands_.Add({.name = "EditHistory",
                 .caption = tr("Undo &History..."),
                 .status_tip = tr("Every edit since the project was opened; choose one to go back "
                                  "to it"),
                 .run = [this](bool) { EditHistoryClick(); }});
}

QUndoStack& TMainForm::UndoStack() const {
  return history_->Stack();
}

QWidget* TMainForm::HistoryWindow() const {
  return history_window_ ? history_window_->widget() : nullptr;
}

void TMainForm::EditUndoClick() {
  // Input still in a field becomes an edit of its own first.
  if (!ActiveChildCommits() || !document_->CanUndo()) return;
  document_->Undo();
}

void TMainForm::EditRedoClick() {
  if (!ActiveChildCommits() || !document_->CanRedo()) return;
  document_->Redo();
}

void TMainForm::EditHistoryClick() {
  if (history_window_) {
    if (history_window_->isMinimized()) history_window_->showNormal();
    mdi_->setActiveSubWindow(history_window_);
    return;
  }
  auto* view = new QUndoView(&history_->Stack());
  view->setObjectName("UndoHistory");
  view->setWindowTitle(tr("Undo History"));
  view->setEmptyLabel(HistoryStartLabel());
  view->setCleanIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  view->setToolTip(
      tr("Click an edit to undo every edit after it; the disk marks the saved "
         "state."));
  history_window_ = children_->Add(view);
  // It shows the history of whatever project is open: New and Open leave it.
  history_window_->setProperty(ChildWindows::kKeepOpen, true);
  history_window_->resize(QSize(320, 360).boundedTo(mdi_->viewport()->size()));
}

// The first entry of the history window: the project before any edit.
QString TMainForm::HistoryStartLabel() const {
  return Data().DataFileName == project::kDefaultDataFileName
             ? tr("<new project>")
             : tr("<%1 as opened>")
                   .arg(DataFileDisplayName(QString::fromStdString(Data().DataFileName)));
}

void TMainForm::HistoryChanged() {
  const project::ProjectDocument& doc = *document_;
  QAction* undo = Action("EditUndo");
  QAction* redo = Action("EditRedo");
  undo->setText(doc.CanUndo() ? tr("&Undo %1").arg(QString::fromStdString(doc.UndoText()))
                              : tr("&Undo"));
  redo->setText(doc.CanRedo() ? tr("&Redo %1").arg(QString::fromStdString(doc.RedoText()))
                              : tr("&Redo"));
  undo->setEnabled(doc.CanUndo());
  redo->setEnabled(doc.CanRedo());
  setWindowModified(IsModified());
  if (auto* view = qobject_cast<QUndoView*>(HistoryWindow()))
    if (!doc.CanUndo()) view->setEmptyLabel(HistoryStartLabel());
}

}  // namespace korvex::ui
