#pragma once
// UndoStackHistory: the project document's history kept in a QUndoStack,
// one QUndoCommand over each of the document's edit commands. The Edit
// menu, the undo history window (a QUndoView over Stack()) and the document
// then agree on what can be undone, what it is called and which state is
// the saved one.
#include <QUndoStack>
#include <memory>
#include <string>

#include "korvex/document/project_document.h"

namespace korvex::ui {

class UndoStackHistory final : public project::History {
 public:
  // Commands are applied to `document`, which outlives the history.
  explicit UndoStackHistory(project::ProjectDocument& document);
  UndoStackHistory(const UndoStackHistory&) = delete;
  UndoStackHistory& operator=(const UndoStackHistory&) = delete;

  QUndoStack& Stack() noexcept { return stack_; }

  void Push(std::shared_ptr<project::EditCommand> command) override;
  bool CanUndo() const override { return stack_.canUndo(); }
  bool CanRedo() const override { return stack_.canRedo(); }
  std::string UndoText() const override { return stack_.undoText().toStdString(); }
  std::string RedoText() const override { return stack_.redoText().toStdString(); }
  void Undo() override { stack_.undo(); }
  void Redo() override { stack_.redo(); }
  bool IsClean() const override { return stack_.isClean(); }
  void SetClean() override { stack_.setClean(); }
  void Clear() override { stack_.clear(); }

 private:
  project::ProjectDocument& document_;
  QUndoStack stack_;
};

}  // namespace korvex::ui
