// The Edit menu of the main window: Undo and Redo naming the edit, and the
// undo history window. The history is the document's, kept in a QUndoStack;
// the caption's modified mark follows its saved state. Undo and Redo have the
// same keys in every field of the program's windows.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>
#include <algorithm>

#include "korvex/project/data_file_names.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/undo_stack_history.h"
#include "korvex/windows/window_host.h"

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

bool IsTextField(const QObject* o) {
  return qobject_cast<const QLineEdit*>(o) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(o) != nullptr ||
         qobject_cast<const QTextEdit*>(o) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(o) != nullptr;
}

bool Matches(const QList<QKeySequence>& keys, const QKeyEvent& event) {
  const QKeySequence pressed(event.keyCombination());
  return std::any_of(keys.begin(), keys.end(), [&](const QKeySequence& k) { return k == pressed; });
}

// The window of input a widget lies in (walking out of dialogs too), or
// nullptr.
InputWindow* InputWindowOf(QWidget* w) {
  for (; w != nullptr; w = w->parentWidget())
    if (auto* input = dynamic_cast<InputWindow*>(w)) return input;
  return nullptr;
}

}  // namespace

// The keys of Undo and Redo in a field of the program's windows (its
// dialogs, tables and the modal curve tables): the field drops what is
// typed in it and the project's edit is undone or redone. A field's own
// text undo, which would store its old text as a new edit, is not reached
// by them (its context menu still has it).
class TMainForm::FieldUndoKeys final : public QObject {
 public:
  explicit FieldUndoKeys(TMainForm& form) : QObject(&form), form_(form) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    if (!IsTextField(watched)) return false;
    auto* field = static_cast<QWidget*>(watched);
    const auto& key = *static_cast<QKeyEvent*>(event);
    bool redo = false;
    if (Matches(form_.Action("EditRedo")->shortcuts(), key))
      redo = true;
    else if (!Matches(form_.Action("EditUndo")->shortcuts(), key))
      return false;
    // A field of the frame, or of a window of input the frame opened (a
    // modal curve table).
    InputWindow* input = InputWindowOf(field);
    const QWidget* opener = field->window()->parentWidget();
    const bool dialog_of_frame =
        input != nullptr && opener != nullptr && opener->window() == &form_;
    if (!form_.isAncestorOf(field) && !dialog_of_frame) return false;
    // The key comes to the field as a key press, not to the field's own
    // shortcut handling nor the menu's; the press does it.
    if (type == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    form_.FieldUndoRedo(field, input, redo);
    return true;
  }

 private:
  TMainForm& form_;
};

void TMainForm::FieldUndoRedo(QWidget* field, InputWindow* input, bool redo) {
  if (input != nullptr) input->DropPendingInput();
  if (isAncestorOf(field)) {
    // The active child commits what else it holds first, as for the menu.
    redo ? RedoEdit() : UndoEdit();
    return;
  }
  // A modal window of the frame (a curve table): it commits.
  if (input != nullptr && !input->CommitInput()) return;
  if (redo ? document_->CanRedo() : document_->CanUndo())
    redo ? document_->Redo() : document_->Undo();
}

void TMainForm::CreateEditCommands() {
  const project::ProjectDocument& doc = *document_;
  commands_.Add({.name = "EditUndo",
                 .caption = tr("&Undo"),
                 .shortcuts = QKeySequence::keyBindings(QKeySequence::Undo),
                 .icon = QIcon::fromTheme("edit-undo"),
                 .status_tip = tr("Take back the last edit of the project"),
                 .run = [this](bool) { UndoEdit(); },
                 .enabled = [&doc] { return doc.CanUndo(); }});
  commands_.Add({.name = "EditRedo",
                 .caption = tr("&Redo"),
                 .shortcuts = RedoKeys(),
                 .icon = QIcon::fromTheme("edit-redo"),
                 .status_tip = tr("Make the edit taken back again"),
                 .run = [this](bool) { RedoEdit(); },
                 .enabled = [&doc] { return doc.CanRedo(); }});
  commands_.Add({.name = "EditHistory",
                 .caption = tr("Undo &History..."),
                 .status_tip = tr("Every edit since the project was opened; choose one to go back "
                                  "to it"),
                 .run = [this](bool) { ShowEditHistory(); }});
  field_undo_keys_ = new FieldUndoKeys(*this);
}

QUndoStack& TMainForm::UndoStack() const {
  return history_->Stack();
}

QWidget* TMainForm::HistoryWindow() const {
  return history_window_ ? history_window_->widget() : nullptr;
}

void TMainForm::UndoEdit() {
  // Input still in a field becomes an edit of its own first.
  if (!ActiveChildCommits() || !document_->CanUndo()) return;
  document_->Undo();
}

void TMainForm::RedoEdit() {
  if (!ActiveChildCommits() || !document_->CanRedo()) return;
  document_->Redo();
}

void TMainForm::ShowEditHistory() {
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

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Qt gives the frame the mark of a child window as it closes or leaves
  // the maximized state (none of ours has one); the project decides it.
  if (event->type() == QEvent::ModifiedChange && document_ && isWindowModified() != IsModified())
    setWindowModified(IsModified());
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
