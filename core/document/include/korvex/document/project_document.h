#pragma once
// ProjectDocument: the open project and the one place where it changes.
//
// Every edit is an EditCommand with its inverse, executed through a History
// (the document's own UndoHistory, or the program's over its undo stack),
// and every change, done, undone or redone, is told to the observers. The
// document holds every construction stage in memory: the stage shown lives
// in the tables, the others as the text their stage file holds. Stage files
// are written only by Save and Save As (beside the data file) and read only
// by Open; switching stages, changing their number or copying one touches
// no file. Undo survives stage switches: undoing an edit made in another
// stage shows that stage first. New and Open clear the history; the project
// is modified while the history is not at its clean state.
//
// Entry errors: SetField raises FieldError (project_fields.h), SetCell and
// SetCells the table entry error of the column (numeric::EntryError) or
// tables::TableError, SetRows RowsError, each with the message the windows
// show; nothing has changed then.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "korvex/files/project_files.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_fields.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/table_error.h"

namespace korvex::project {

// One cell of a row typed into a table (ProjectDocument::SetRows): a text as
// the table window takes it (an expression is fine), or for a column that
// holds a table of its own in each row (a soil layer's parameters, a
// curve's points), that table's rows.
struct TypedCell {
  std::string text;
  std::vector<std::vector<TypedCell>> rows;
  bool table = false;    // the cell is `rows`, not `text`
  bool missing = false;  // no value given for the place (refused)
};
using TypedRow = std::vector<TypedCell>;

// A row or a cell SetRows refuses, with the message and where: 1-based row
// and column of the table given (0 where none applies: the row count, a
// whole row) and, for a cell of a row's own table, its row and column there.
class RowsError : public tables::TableError {
 public:
  RowsError(const std::string& message, int row, int column, std::string column_name,
            int inner_row = 0, int inner_column = 0, std::string inner_table = {})
      : TableError(message),
        row_(row),
        column_(column),
        inner_row_(inner_row),
        inner_column_(inner_column),
        column_name_(std::move(column_name)),
        inner_table_(std::move(inner_table)) {}
  int Row() const noexcept { return row_; }
  int Column() const noexcept { return column_; }
  const std::string& ColumnName() const noexcept { return column_name_; }
  int InnerRow() const noexcept { return inner_row_; }
  int InnerColumn() const noexcept { return inner_column_; }
  const std::string& InnerTable() const noexcept { return inner_table_; }

 private:
  int row_, column_, inner_row_, inner_column_;
  std::string column_name_, inner_table_;
};

// What an edit (or its undo or redo) changed, for the views.
struct DocumentChange {
  enum class What { kField, kCells, kRows, kUnits, kStage, kWhole };
  What what = What::kWhole;
  std::string field;                          // kField: the registry key, e.g. "FreeHeight"
  const tables::TGridTable* table = nullptr;  // kCells / kRows
  int column = -1, first_row = -1, last_row = -1;
};

// Several at once; each removes itself before it dies.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  virtual void DocumentChanged(const DocumentChange& change) = 0;
  // The undo or redo texts or the clean state changed.
  virtual void HistoryChanged() {}
};

class ProjectDocument;
namespace commands {
class FieldCommand;
class TitleCommand;
class StateCommand;
}  // namespace commands

// One edit with its inverse.
class EditCommand {
 public:
  virtual ~EditCommand() = default;
  virtual std::string Text() const = 0;         // "Friction Angle, layer 2"
  virtual void Redo(ProjectDocument& doc) = 0;  // applies (the first time too)
  virtual void Undo(ProjectDocument& doc) = 0;
};

// Where executed commands go. A history other than UndoHistory (the
// program's, over its undo stack) calls ProjectDocument::NotifyHistoryChanged
// whenever its texts or its clean state change, and leaves the document's
// IsModified to its IsClean.
class History {
 public:
  virtual ~History() = default;
  virtual void Push(std::shared_ptr<EditCommand> command) = 0;  // calls command->Redo
  virtual bool CanUndo() const = 0;
  virtual bool CanRedo() const = 0;
  virtual std::string UndoText() const = 0;
  virtual std::string RedoText() const = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual bool IsClean() const = 0;
  virtual void SetClean() = 0;
  virtual void Clear() = 0;
};

// The core's own History: the executed commands and the position between
// the done and the undone ones. A push drops the undone ones.
class UndoHistory : public History {
 public:
  // `changed` runs whenever the texts or the clean state may have changed.
  UndoHistory(ProjectDocument& doc, std::function<void()> changed = {});

  void Push(std::shared_ptr<EditCommand> command) override;
  bool CanUndo() const override { return index_ > 0; }
  bool CanRedo() const override { return index_ < commands_.size(); }
  std::string UndoText() const override;
  std::string RedoText() const override;
  void Undo() override;
  void Redo() override;
  bool IsClean() const override { return clean_ == static_cast<long>(index_); }
  void SetClean() override;
  void Clear() override;

  std::size_t Count() const noexcept { return commands_.size(); }
  std::size_t Index() const noexcept { return index_; }
  const EditCommand& Command(std::size_t i) const { return *commands_.at(i); }

 private:
  ProjectDocument* doc_;
  std::function<void()> changed_;
  std::vector<std::shared_ptr<EditCommand>> commands_;
  std::size_t index_ = 0;
  long clean_ = 0;  // -1: the saved state was dropped
};

// The title dialog's limit: record 1 of the data file.
inline constexpr int kMaxTitleLength = 80;

class ProjectDocument {
 public:
  // Owns its TProgramData over `tables` (which must outlive it); starts as
  // a new project.
  explicit ProjectDocument(ProjectTables& tables);
  ~ProjectDocument();
  ProjectDocument(const ProjectDocument&) = delete;
  ProjectDocument& operator=(const ProjectDocument&) = delete;

  // The project, to read: every change goes through the edits below (or
  // New, Open and the saves), so that the history and the observers know.
  const TProgramData& Data() const { return *data_; }
  // The tables the project fills. Their cells change only through the
  // edits below; a table is passed to them to say which one.
  ProjectTables& Tables() const { return *tables_; }

  void AddObserver(DocumentObserver* observer);
  void RemoveObserver(DocumentObserver* observer);
  // nullptr: the document's own UndoHistory. The history is not owned; the
  // new one should be empty (New and Open clear it).
  void SetHistory(History* history);
  History& GetHistory() { return *history_; }
  const History& GetHistory() const { return *history_; }
  // Not at the history's clean state.
  bool IsModified() const { return !history_->IsClean(); }

  // Edits: each validates, then goes through History::Push as one command,
  // which notifies the observers.
  // A registry field (project_fields.h), the value as TProgramData holds it.
  void SetField(std::string_view key, double value);
  // One line of at most kMaxTitleLength characters.
  void SetTitle(std::string title);
  // Typed text into a cell of a project table or of one of its sub-tables.
  // A choice change that replaces the row's sub-table keeps it for Undo.
  void SetCell(tables::TGridTable& table, int column, int row, std::string_view text);
  // A pasted block at (top, left), one command; rows are added below when
  // the block reaches past the last row (within MaxRows). Every text is
  // checked before any is set.
  void SetCells(tables::TGridTable& table, int top, int left,
                const std::vector<std::vector<std::string>>& block);
  // `count` row groups at the group holding `row` (row == RowCount appends).
  void InsertRows(tables::TGridTable& table, int row, int count);
  void DeleteRows(tables::TGridTable& table, int row, int count);
  // Row `from` to `to`, the rows between shifted (tables of single rows).
  void MoveRow(tables::TGridTable& table, int from, int to);
  // The table holds `rows` and nothing else, as one edit named by its
  // caption: every row gives every column of the table, each cell typed as
  // the open table window takes it, within the table's row limits (an
  // emptied table is allowed, as switching its option off leaves it). The
  // first row or cell refused raises RowsError and changes nothing.
  void SetRows(tables::TGridTable& table, const std::vector<TypedRow>& rows);
  // An option of ProjectOptions() ("ApplyTiebacks", ...). Off drops the rows
  // of its table; Undo gives them back.
  void SetOption(std::string_view key, bool on);
  // 1 specified by the user, 2 generated triangular, 3 generated
  // trapezoidal.
  void SetEarthPressureOption(int option);
  // 1 English, 2 SI, 3 other; every stage is converted.
  void SetUnitSystem(int system);
  // 1..5 construction stages; every new stage starts as a copy of the stage
  // before it.
  void SetStageCount(int count);
  // The stage shown becomes a copy of the stage before it (nothing for
  // stage 1). The program asks the user first.
  void CopyPreviousStage();
  // Any other edit: `change` runs against Data() and the tables; the
  // command keeps the whole state before and after. An exception of
  // `change` takes everything back and escapes; nothing is pushed. The
  // stages are changed only by SetStageCount, CopyPreviousStage and
  // ShowStage, not here (StageCount and CurrentStage stay as they are).
  void Edit(std::string text, std::function<void(TProgramData&)> change, DocumentChange what = {});
  // The same for an edit of the tables alone (a table filled from a file).
  void Edit(std::string text, std::function<void()> change, DocumentChange what = {}) {
    Edit(
        std::move(text), [&change](TProgramData&) { change(); }, std::move(what));
  }

  // Not edits (no command, history kept).
  // Shows stage `stage` (1..StageCount) in the tables.
  void ShowStage(int stage);
  // A new project; the history is cleared.
  void New();
  // Reads `path` completely (DataFileError when it cannot be, and nothing
  // changes), every stage into memory; the history is cleared.
  void Open(const std::string& path, FileVersion version, UserDialogs& dialogs);
  // The same from a file's text already read (`file.path` becomes
  // DataFileName and names the file in messages).
  void Open(const DataFileText& file, UserDialogs& dialogs);
  // The same for a text that is no file (`file.path` names it in messages
  // only): the project keeps the default name, as a new one has.
  void OpenUnnamed(const DataFileText& file, UserDialogs& dialogs);
  // Every value and cell of `source`'s project as it holds them (over this
  // document's own tables), its stages not shown and its name. Not an edit:
  // the history is cleared.
  void CopyFrom(const ProjectDocument& source);
  // Writes DataFileName (and a staged project's stage files beside it);
  // the history is clean after a complete write. ProjectFileError when a
  // file cannot be written.
  void Save();
  // Saves under `path`, which becomes DataFileName; the stage files of the
  // old name go to the new one. When the save fails (ProjectFileError)
  // nothing was written under the new name and the project keeps its old
  // name and save target.
  void SaveAs(const std::string& path);
  // The program leaves the project (New, Open, Exit): the stage files Save
  // wrote, or that lay beside the data file read, are removed; the data
  // file holds every stage, and the next Save writes them again. The
  // project itself stays as it is.
  void CloseFiles();
  // Writes the data file alone under `path`, every stage joined and no
  // stage files beside it (scripts, which hold every stage in memory);
  // `path` becomes DataFileName and the history is clean after a complete
  // write. ProjectFileError when it cannot be written.
  void SaveDataFile(const std::string& path);
  // The data file exactly as Save writes it, every stage joined. Changes
  // nothing: what writing tidies (the tables of options that are off, the
  // mode of the last wall-stiffness row) is put back at once, which the
  // tables' observers may see. Call it where the edits are made (the
  // interface thread), and hand the text to other threads.
  std::string DataText() const;
  // The text stage `stage`'s file holds (the stage shown written afresh).
  std::string StageText(int stage) const;

  // History shortcuts.
  void Undo() { history_->Undo(); }
  void Redo() { history_->Redo(); }
  bool CanUndo() const { return history_->CanUndo(); }
  bool CanRedo() const { return history_->CanRedo(); }
  std::string UndoText() const { return history_->UndoText(); }
  std::string RedoText() const { return history_->RedoText(); }

  // For commands and histories: tell the observers.
  void Notify(const DocumentChange& change);
  void NotifyHistoryChanged();
  // For commands: shows `stage` when the project is staged and it is not
  // shown (0: any stage).
  void ShowStageOf(int stage);
  // The stage edits are made in now: CurrentStage of a staged project,
  // else 0.
  int EditStage() const;

  // The texts of the stages not shown (index stage - 1; the entry of the
  // stage shown is out of date). Empty for an unstaged project.
  const std::vector<std::string>& StageTexts() const noexcept { return stages_; }

 private:
  // The commands apply what was validated here, and only they.
  friend class commands::FieldCommand;
  friend class commands::TitleCommand;
  friend class commands::StateCommand;
  TProgramData& Writable() { return *data_; }
  void SetStageTexts(std::vector<std::string> texts) { stages_ = std::move(texts); }
  void Push(std::shared_ptr<EditCommand> command);
  // Reads stage `stage`'s text into the tables (CurrentStage unchanged).
  void LoadStageText(int stage);
  // Writes the stage shown into its text.
  void KeepShownStage();
  void ChangeStageCount(int count);
  // Every stage of a staged project into unit system `system`, through its
  // text; a stage switched back to a system it was in, its text unchanged
  // since, gets that text again (a value converted there and back would not
  // always be the same double).
  void ConvertStages(int system);
  void Reset();
  // Open of a file read completely; `name` becomes DataFileName.
  void OpenRead(const DataFileText& file, const std::string& name, UserDialogs& dialogs);

  ProjectTables* tables_;
  std::unique_ptr<TProgramData> data_;
  std::unique_ptr<UndoHistory> own_history_;
  History* history_;
  std::vector<DocumentObserver*> observers_;
  std::vector<std::string> stages_;
  // Per stage: its text in each unit system it was converted between.
  std::vector<std::map<int, std::string>> unit_texts_;
  // Stage files of this name were read or written: an unstaged save
  // deletes them, a Save As moves them.
  bool stage_files_ = false;
};

}  // namespace korvex::project
