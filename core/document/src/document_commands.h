#pragma once
// The document's own edit commands. Each is made after its edit was
// applied (so a refused or failing edit never reaches the history); its
// first Redo only tells the observers, later ones apply it again.
#include <memory>
#include <string>

#include "korvex/document/project_document.h"
#include "korvex/project/project_state.h"

namespace korvex::project::commands {

// A registry field or the title.
class FieldCommand : public EditCommand {
 public:
  FieldCommand(const ProjectField& field, double before, double after, int stage);
  std::string Text() const override { return std::string(field_->caption); }
  void Redo(ProjectDocument& doc) override { Set(doc, after_); }
  void Undo(ProjectDocument& doc) override { Set(doc, before_); }

 private:
  void Set(ProjectDocument& doc, double value);
  const ProjectField* field_;
  double before_, after_;
  int stage_;
};

class TitleCommand : public EditCommand {
 public:
  TitleCommand(std::string before, std::string after)
      : before_(std::move(before)), after_(std::move(after)) {}
  std::string Text() const override { return "Title"; }
  void Redo(ProjectDocument& doc) override { Set(doc, after_); }
  void Undo(ProjectDocument& doc) override { Set(doc, before_); }

 private:
  static void Set(ProjectDocument& doc, const std::string& title);
  std::string before_, after_;
};

// Cells or rows of one table (of the project or one of its sub-tables).
class TableCommand : public EditCommand {
 public:
  TableCommand(std::string text, TablePath path, TableState before, TableState after, int stage,
               DocumentChange change);
  std::string Text() const override { return text_; }
  void Redo(ProjectDocument& doc) override { Set(doc, after_); }
  void Undo(ProjectDocument& doc) override { Set(doc, before_); }

 private:
  void Set(ProjectDocument& doc, const TableState& state);
  std::string text_;
  TablePath path_;
  TableState before_, after_;
  int stage_;
  DocumentChange change_;
  bool done_ = true;  // applied when made: the first Redo only tells
};

// Anything else: the whole document before and after.
class StateCommand : public EditCommand {
 public:
  StateCommand(std::string text, ProjectState before, ProjectState after, DocumentChange change)
      : text_(std::move(text)),
        before_(std::move(before)),
        after_(std::move(after)),
        change_(std::move(change)) {}
  std::string Text() const override { return text_; }
  void Redo(ProjectDocument& doc) override;
  void Undo(ProjectDocument& doc) override;

 private:
  std::string text_;
  ProjectState before_, after_;
  DocumentChange change_;
  bool done_ = true;
};

// "Friction Angle, layer 2": the column's caption and the row with the
// table's row word (`table` is one of `tables` or a sub-table of one).
std::string CellText(const ProjectTables& tables, const TGridTable& table, int column, int row);

}  // namespace korvex::project::commands
