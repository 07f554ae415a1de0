#include "korvex/windows/undo_stack_history.h"

#include <QObject>
#include <QUndoCommand>
#include <utility>

namespace korvex::ui {

namespace {

// One edit of the document on the undo stack. QUndoStack::push applies it
// (redo); undo and redo afterwards come from the stack, the Edit menu or the
// history window.
class DocumentCommand final : public QUndoCommand {
 public:
  DocumentCommand(project::ProjectDocument& document, std::shared_ptr<project::EditCommand> command)
      : QUndoCommand(QString::fromStdString(command->Text())),
        document_(document),
        command_(std::move(command)) {}
  void redo() override { command_->Redo(document_); }
  void undo() override { command_->Undo(document_); }

 private:
  project::ProjectDocument& document_;
  std::shared_ptr<project::EditCommand> command_;
};

}  // namespace

UndoStackHistory::UndoStackHistory(project::ProjectDocument& document) : document_(document) {
  // The Edit menu's texts and the caption's modified mark follow the stack,
  // whoever moved it (the menu, the history window, an edit).
  auto changed = [this] { document_.NotifyHistoryChanged(); };
  QObject::connect(&stack_, &QUndoStack::indexChanged, &stack_, changed);
  QObject::connect(&stack_, &QUndoStack::cleanChanged, &stack_, changed);
}

void UndoStackHistory::Push(std::shared_ptr<project::EditCommand> command) {
  stack_.push(new DocumentCommand(document_, std::move(command)));
}

}  // namespace korvex::ui
