/*
 * Implements the undo and redo steps of the document's edit commands and the labels they show.
 * Each command's Redo or Undo passes its stored "after" or "before" value to one Set path. That
 * path shows the stage the edit was made on, writes the value into the ProjectDocument, and tells
 * the observers through Notify with a DocumentChange. TableCommand and StateCommand start with
 * done_ set, so their first Redo (the one UndoHistory::Push makes) only notifies. CellText builds
 * a cell command's label from the column caption and a row word chosen by which table is edited.
 */
#include "document_commands.h"

#include <cctype>

namespace korvex::project::commands {

FieldCommand::FieldCommand(const ProjectField& field, double before, double after, int stage)
    : field_(&field), before_(before), after_(after), stage_(stage) {}

void FieldCommand::Set(ProjectDocument& doc, double value) {
  // The stage comes from EditStage, which is 0 for an unstaged project; ShowStageOf then does
  // nothing. For a staged project, the stage is shown first so the value lands in the stage it was
  // edited on.
  doc.ShowStageOf(stage_);
  field_->set(doc.Writable(), value);
  DocumentChange change;
  change.what = DocumentChange::What::kField;
  change.field = std::string(field_->key);
  doc.Notify(change);
}

void TitleCommand::Set(ProjectDocument& doc, const std::string& title) {
  doc.Writable().Title = title;
  DocumentChange change;
  change.what = DocumentChange::What::kField;
  change.field = "Title";
  doc.Notify(change);
}

TableCommand::TableCommand(std::string text, TablePath path, TableState before, TableState after,
                           int stage, DocumentChange change)
    : text_(std::move(text)),
      path_(std::move(path)),
      before_(std::move(before)),
      after_(std::move(after)),
      stage_(stage),
      change_(std::move(change)) {}

void TableCommand::Set(ProjectDocument& doc, const TableState& state) {
  doc.ShowStageOf(stage_);
  TGridTable& table = path_.Find(doc.Tables());
  // The first call comes from UndoHistory::Push, after the edit was already made: it only clears
  // done_ and notifies. Every later Undo or Redo restores its snapshot.
  if (done_)
    done_ = false;
  else
    state.RestoreTo(table);
  DocumentChange change = change_;
  // The table is found again through path_ on each call, so the change names the table object that
  // exists now.
  change.table = &table;
  doc.Notify(change);
}

void StateCommand::Redo(ProjectDocument& doc) {
  if (done_) {
    done_ = false;
  } else {
    std::vector<std::string> stages;
    after_.RestoreTo(doc.Writable(), stages);
    doc.SetStageTexts(std::move(stages));
  }
  doc.Notify(change_);
}

void StateCommand::Undo(ProjectDocument& doc) {
  std::vector<std::string> stages;
  before_.RestoreTo(doc.Writable(), stages);
  doc.SetStageTexts(std::move(stages));
  doc.Notify(change_);
}

namespace {

// Joins the caption lines, trimmed at both ends, with single spaces and skips blank lines. For
// example, "Friction " and "  Angle" give "Friction Angle".
std::string ColumnCaption(const TGridTable& table, int column) {
  std::string caption;
  for (const std::string& line : table.Column(column).Captions()) {
    std::string part = line;
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.pop_back();
    std::size_t start = 0;
    while (start < part.size() && std::isspace(static_cast<unsigned char>(part[start]))) ++start;
    if (start == part.size()) continue;
    if (!caption.empty()) caption += ' ';
    caption += part.substr(start);
  }
  return caption;
}

std::string RowWord(const ProjectTables& tables, const TGridTable& table) {
  // Tables are told apart by address, so only the very objects held by `tables` match.
  if (&table == &tables.SoilLayers() || &table == &tables.LongTermSoilLayers()) return "layer";
  if (&table == &tables.ExternalPYCurves()) return "set";
  if (&table == &tables.MEICurves()) return "curve";
  // Any other table that has an owner is a sub-table, and its rows are points.
  if (table.Owner() != nullptr) return "point";
  return "row";
}

}  // namespace

// For example, a top-level table of soil layers, caption "Friction Angle", row 1 gives "Friction
// Angle, layer 2". Row 0 of sub-table number 3 of the external p-y sets gives "<caption>, point 1
// of set 3". A sub-table of a layer table drops its own row: "<caption>, layer 3".
std::string CellText(const ProjectTables& tables, const TGridTable& table, int column, int row) {
  const std::string caption = ColumnCaption(table, column);
  const TGridTable* owner = table.Owner();
  if (owner == nullptr)
    return caption + ", " + RowWord(tables, table) + " " + std::to_string(row + 1);
  const std::string owner_row = RowWord(tables, *owner) + " " + std::to_string(table.Number());
  // The two rows of a layer's parameters are its top and bottom.
  if (RowWord(tables, *owner) == "layer") return caption + ", " + owner_row;
  return caption + ", " + RowWord(tables, table) + " " + std::to_string(row + 1) + " of " +
         owner_row;
}

}  // namespace korvex::project::commands
