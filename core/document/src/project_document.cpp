/*
 * Holds one project's program data, the text of each stage, its observers and the undo history it
 * records edits in. Each edit checks its input and changes the data directly, then pushes a
 * command whose first Redo only notifies observers. Staged projects keep every stage as data-file
 * text in stages_; only the current stage is loaded into the data, and showing another stage first
 * writes the shown one back. Saving writes the data file, plus one file per stage when staged, and
 * marks the history clean; opening, New and CopyFrom reset the history.
 */
#include "korvex/document/project_document.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "document_commands.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/files/data_file_writer.h"
#include "korvex/files/project_files.h"
#include "korvex/files/replacing_file.h"
#include "korvex/files/staged_file.h"
#include "korvex/library/text_encoding.h"
#include "korvex/project/project_state.h"
#include "korvex/tables/table_error.h"
#include "typed_rows.h"

namespace korvex::project {

using commands::CellText;
using commands::FieldCommand;
using commands::StateCommand;
using commands::TableCommand;
using commands::TitleCommand;
using tables::TableError;

// ---------------------------------------------------------------------------
// UndoHistory

UndoHistory::UndoHistory(ProjectDocument& doc, std::function<void()> changed)
    : doc_(&doc), changed_(std::move(changed)) {}

// Redo runs before the command is stored; the commands here only notify on that first call.
// Commands past index_ (undone ones) are then dropped.
void UndoHistory::Push(std::shared_ptr<EditCommand> command) {
  command->Redo(*doc_);
  commands_.resize(index_);
  // A saved position inside the dropped tail can no longer be reached. For example, with index_ 2
  // and clean_ 3, clean_ becomes -1; with clean_ 2 it stays, since undoing the new command returns
  // there.
  if (clean_ > static_cast<long>(index_)) clean_ = -1;
  commands_.push_back(std::move(command));
  ++index_;
  if (changed_) changed_();
}

std::string UndoHistory::UndoText() const {
  return CanUndo() ? commands_[index_ - 1]->Text() : std::string();
}

std::string UndoHistory::RedoText() const {
  return CanRedo() ? commands_[index_]->Text() : std::string();
}

void UndoHistory::Undo() {
  if (!CanUndo()) return;
  // index_ counts the applied commands, so index_ - 1 is the last one applied and index_ the next
  // to redo.
  commands_[index_ - 1]->Undo(*doc_);
  --index_;
  if (changed_) changed_();
}

void UndoHistory::Redo() {
  if (!CanRedo()) return;
  commands_[index_]->Redo(*doc_);
  ++index_;
  if (changed_) changed_();
}

void UndoHistory::SetClean() {
  // Records the current position as the one matching the saved file.
  clean_ = static_cast<long>(index_);
  if (changed_) changed_();
}

void UndoHistory::Clear() {
  commands_.clear();
  index_ = 0;
  // An empty history is taken as the saved state.
  clean_ = 0;
  if (changed_) changed_();
}

// ---------------------------------------------------------------------------
// The document

namespace {

DocumentChange Change(DocumentChange::What what, std::string field = {}) {
  DocumentChange change;
  change.what = what;
  change.field = std::move(field);
  return change;
}

// The message gives the column and row 1-based, as the user sees them.
void CheckCell(const TGridTable& table, int column, int row) {
  if (column < 0 || column >= table.ColumnCount() || row < 0 || row >= table.RowCount())
    throw TableError("There is no cell in column " + std::to_string(column + 1) + ", row " +
                     std::to_string(row + 1) + " of " + table.Caption() + ".");
}

// Indexed by option - 1 in SetEarthPressureOption, which accepts options 1 to 3 only.
const char* const kEarthPressureCaptions[] = {
    "Earth-Pressure Specified by User", "Generate Triangular-Distribution Earth-Pressure",
    "Generate Trapezoidal-Distribution Pressure (Anchored Walls)"};

}  // namespace

// history_ starts at the document's own history, which notifies observers through
// NotifyHistoryChanged.
ProjectDocument::ProjectDocument(ProjectTables& tables)
    : tables_(&tables),
      data_(std::make_unique<TProgramData>(tables)),
      own_history_(std::make_unique<UndoHistory>(*this, [this] { NotifyHistoryChanged(); })),
      history_(own_history_.get()) {}

ProjectDocument::~ProjectDocument() = default;

// An observer already registered is not added twice, so it is told once per change.
void ProjectDocument::AddObserver(DocumentObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void ProjectDocument::RemoveObserver(DocumentObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Null goes back to the document's own history; observers are told in either case.
void ProjectDocument::SetHistory(History* history) {
  history_ = history != nullptr ? history : own_history_.get();
  NotifyHistoryChanged();
}

void ProjectDocument::Notify(const DocumentChange& change) {
  // An observer may remove itself or another one while it is told.
  const std::vector<DocumentObserver*> observers = observers_;
  // An observer removed by an earlier one during this loop is skipped, because each one is looked
  // up again in the live list.
  for (DocumentObserver* o : observers)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->DocumentChanged(change);
}

void ProjectDocument::NotifyHistoryChanged() {
  const std::vector<DocumentObserver*> observers = observers_;
  for (DocumentObserver* o : observers)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->HistoryChanged();
}

void ProjectDocument::Push(std::shared_ptr<EditCommand> command) {
  history_->Push(std::move(command));
}

// 0 marks an unstaged project; ShowStageOf ignores it when a command is undone.
int ProjectDocument::EditStage() const {
  return data_->StageCount > 1 ? data_->CurrentStage : 0;
}

// ---------------------------------------------------------------------------
// Edits

void ProjectDocument::SetField(std::string_view key, double value) {
  // Throws FieldError for an unknown key; Check throws for a value out of range in the current
  // unit system, before anything is written.
  const ProjectField* field = FindField(key);
  if (field == nullptr) throw FieldError("There is no field " + std::string(key) + ".");
  field->Check(value, data_->UnitSystem());
  const double before = field->get(*data_);
  field->set(*data_, value);
  // The value is read back after set, so the command stores what the data actually holds, not the
  // value passed in.
  const double after = field->get(*data_);
  // An edit that changes nothing adds no history entry. A change from 0.0 to -0.0 counts as an
  // edit, since signbit tells them apart.
  if (after == before && std::signbit(after) == std::signbit(before)) return;
  Push(std::make_shared<FieldCommand>(*field, before, after, EditStage()));
}

void ProjectDocument::SetTitle(std::string title) {
  // As the title dialog takes it: record 1 of the data file is the whole
  // line.
  if (title.find_first_of("\r\n") != std::string::npos)
    throw FieldError("The title is one line of text.");
  // The limit applies to CharacterCount of the title, not to its size in bytes.
  if (CharacterCount(title) > static_cast<std::size_t>(kMaxTitleLength))
    throw FieldError("The title has at most " + std::to_string(kMaxTitleLength) + " characters.");
  if (title == data_->Title) return;
  std::string before = data_->Title;
  data_->Title = title;
  Push(std::make_shared<TitleCommand>(std::move(before), std::move(title)));
}

namespace {

// Runs `change` on `table`; pushes a command when something changed. An
// exception of `change` takes the table back.
template <class Change>
void TableEdit(ProjectDocument& doc, TGridTable& table, std::string text, DocumentChange what,
               Change change, const std::function<void(std::shared_ptr<EditCommand>)>& push) {
  // The path and snapshot are taken before the change, so the command can find the table again and
  // put it back. If the change throws, the table is restored and the exception goes on, so no
  // command is pushed.
  TablePath path = TablePath::Of(doc.Tables(), table);
  TableState before = TableState::Of(table);
  try {
    change();
  } catch (...) {
    before.RestoreTo(table);
    throw;
  }
  TableState after = TableState::Of(table);
  // An edit that left the table as it was adds no history entry.
  if (after == before) return;
  push(std::make_shared<TableCommand>(std::move(text), std::move(path), std::move(before),
                                      std::move(after), doc.EditStage(), std::move(what)));
}

}  // namespace

void ProjectDocument::SetCell(TGridTable& table, int column, int row, std::string_view text) {
  TablePath::Of(*tables_, table);
  CheckCell(table, column, row);
  tables::TColumn& c = table.Column(column);
  // Such cells are refused here; their values are edited in their own tables.
  if (c.TypeCode() == 3 || (c.HasControls() && c.TypeCode() != 0))
    throw TableError("The cell holds a table of its own; open it to edit its values.");
  // Checked before TableEdit, so text that doesn't parse throws with the table untouched.
  c.CheckText(text);
  DocumentChange what = Change(DocumentChange::What::kCells);
  what.column = column;
  what.first_row = what.last_row = row;
  TableEdit(
      *this, table, CellText(Tables(), table, column, row), what, [&] { c.SetText(row, text); },
      [this](auto command) { Push(std::move(command)); });
}

void ProjectDocument::SetCells(TGridTable& table, int top, int left,
                               const std::vector<std::vector<std::string>>& block) {
  TablePath::Of(*tables_, table);
  // An empty block changes nothing and throws nothing.
  if (block.empty()) return;
  // top may equal RowCount, which pastes below the last row. left must be an existing column.
  if (top < 0 || left < 0 || top > table.RowCount() || left >= table.ColumnCount())
    throw TableError("The block cannot be pasted there.");
  const int rows = top + static_cast<int>(block.size());
  // Only growth past MaxRows is refused. For example, MaxRows 10, RowCount 8, top 7 and 4 lines
  // need 11 rows and throw. A paste that stays within the current row count passes even if that
  // count is already above MaxRows.
  if (table.MaxRows() > 0 && rows > table.MaxRows() && rows > table.RowCount())
    throw TableError("The block needs " + std::to_string(rows) + " rows; " + table.Caption() +
                     " takes at most " + std::to_string(table.MaxRows()) + ".");
  // Every text is checked before any is set; columns of their own tables
  // are passed over.
  auto typed = [&](int c) { return !(table.Column(c).TypeCode() == 3); };
  // Every text is checked before the table grows, so a bad text in the last line throws with
  // nothing changed. Texts past the last column are ignored.
  for (const auto& line : block)
    for (std::size_t i = 0; i < line.size() && left + static_cast<int>(i) < table.ColumnCount();
         ++i)
      if (typed(left + static_cast<int>(i)))
        table.Column(left + static_cast<int>(i)).CheckText(line[i]);
  DocumentChange what = Change(DocumentChange::What::kRows);
  what.first_row = top;
  what.last_row = rows - 1;
  TableEdit(
      *this, table, "Paste", what,
      [&] {
        // Rows are added first, so SetText has a row to write into.
        if (rows > table.RowCount()) table.SetRowCount(rows);
        for (std::size_t r = 0; r < block.size(); ++r)
          for (std::size_t i = 0; i < block[r].size(); ++i) {
            const int c = left + static_cast<int>(i);
            // The rest of this line lies past the last column.
            if (c >= table.ColumnCount()) break;
            if (typed(c)) table.Column(c).SetText(top + static_cast<int>(r), block[r][i]);
          }
      },
      [this](auto command) { Push(std::move(command)); });
}

void ProjectDocument::InsertRows(TGridTable& table, int row, int count) {
  TablePath::Of(*tables_, table);
  if (count <= 0) return;
  if (row < 0 || row > table.RowCount())
    throw TableError("There is no row " + std::to_string(row + 1) + " in " + table.Caption() + ".");
  // Each inserted group adds RowGroup rows. For example, RowCount 4, count 2 and RowGroup 2 give 8
  // rows.
  const int rows = table.RowCount() + count * table.RowGroup();
  if (table.MaxRows() > 0 && rows > table.MaxRows())
    throw TableError(table.Caption() + " takes at most " + std::to_string(table.MaxRows()) +
                     " rows.");
  DocumentChange what = Change(DocumentChange::What::kRows);
  what.first_row = row;
  // The change runs to the new last row, because every row below `row` moves down.
  what.last_row = rows - 1;
  TableEdit(
      *this, table, "Insert Rows", what,
      [&] {
        // Each group is inserted at the same row, so the count groups end up together before the
        // old row.
        for (int i = 0; i < count; ++i) table.InsertGroup(row);
      },
      [this](auto command) { Push(std::move(command)); });
}

void ProjectDocument::DeleteRows(TGridTable& table, int row, int count) {
  TablePath::Of(*tables_, table);
  if (count <= 0) return;
  if (row < 0 || row >= table.RowCount())
    throw TableError("There is no row " + std::to_string(row + 1) + " in " + table.Caption() + ".");
  // Deleting count groups removes count * RowGroup rows, and the rows left may not fall below
  // MinRows.
  const int rows = table.RowCount() - count * table.RowGroup();
  if (rows < table.MinRows())
    throw TableError(table.Caption() + " needs at least " + std::to_string(table.MinRows()) +
                     " rows.");
  // row is taken back to the start of its group. For example, RowGroup 2, row 3 and count 2 need
  // rows 2 to 5, so RowCount must be at least 6.
  if (row - row % table.RowGroup() + count * table.RowGroup() > table.RowCount())
    throw TableError("There are fewer rows than that from row " + std::to_string(row + 1) + " of " +
                     table.Caption() + ".");
  DocumentChange what = Change(DocumentChange::What::kRows);
  what.first_row = row;
  // The old last row is used, because every row below the deleted ones moves up.
  what.last_row = table.RowCount() - 1;
  TableEdit(
      *this, table, "Delete Rows", what,
      [&] {
        for (int i = 0; i < count; ++i) table.DeleteGroup(row);
      },
      [this](auto command) { Push(std::move(command)); });
}

void ProjectDocument::MoveRow(TGridTable& table, int from, int to) {
  TablePath::Of(*tables_, table);
  // Column 0 is passed only so that both row numbers are checked against RowCount.
  CheckCell(table, 0, from);
  CheckCell(table, 0, to);
  if (from == to) return;
  if (table.RowGroup() != 1)
    throw TableError("The rows of " + table.Caption() + " go in groups of " +
                     std::to_string(table.RowGroup()) + "; they are not moved one by one.");
  DocumentChange what = Change(DocumentChange::What::kRows);
  what.first_row = std::min(from, to);
  what.last_row = std::max(from, to);
  // The moved state is computed first; restoring it inside TableEdit makes the move an ordinary
  // before-and-after edit.
  const TableState moved = TableState::Of(table).WithRowMoved(from, to);
  TableEdit(
      *this, table, "Move Row", what, [&] { moved.RestoreTo(table); },
      [this](auto command) { Push(std::move(command)); });
}

void ProjectDocument::SetRows(TGridTable& table, const std::vector<TypedRow>& rows) {
  TablePath::Of(*tables_, table);
  // Typed as the open table window takes them (integer nodes within their
  // limits among them).
  struct Typed {
    TGridTable& table;
    bool was;
    ~Typed() { table.SetWindowOpen(was); }
  } typed{table, table.WindowOpen()};
  table.SetWindowOpen(true);
  typed_rows::Check(table, rows);
  DocumentChange what = Change(DocumentChange::What::kRows);
  what.first_row = 0;
  // Covers the old and the new rows both. For example, 5 rows replaced by 3 give rows 0 to 4.
  what.last_row = std::max(table.RowCount(), static_cast<int>(rows.size())) - 1;
  TableEdit(
      *this, table, table.Caption(), what, [&] { typed_rows::Fill(table, rows); },
      [this](auto command) { Push(std::move(command)); });
}

void ProjectDocument::Edit(std::string text, std::function<void(TProgramData&)> change,
                           DocumentChange what) {
  // The whole data and the stage texts are snapshot. If change throws they are restored and
  // nothing is pushed; otherwise a command is pushed even when change altered nothing.
  ProjectState before = ProjectState::Of(*data_, stages_);
  try {
    change(*data_);
  } catch (...) {
    before.RestoreTo(*data_, stages_);
    throw;
  }
  Push(std::make_shared<StateCommand>(std::move(text), std::move(before),
                                      ProjectState::Of(*data_, stages_), std::move(what)));
}

void ProjectDocument::SetOption(std::string_view key, bool on) {
  const ProjectOption* option = FindOption(key);
  if (option == nullptr) throw FieldError("There is no option " + std::string(key) + ".");
  // option->flag is a pointer to a member of TProgramData, so one path serves every option.
  if ((*data_).*(option->flag) == on) return;
  const bool long_term = option->flag == &TProgramData::LongTermAnalysis;
  // Long-term analysis and stages exclude each other; SetStageCount refuses the other order.
  if (long_term && on && data_->StageCount > 1)
    throw FieldError(
        "A staged project has no long-term analysis. Set the number of stages to 1 first.");
  Edit(
      std::string(option->caption),
      [&](TProgramData& p) {
        p.*(option->flag) = on;
        // Switching an option off also empties the table it owns, when it has one.
        if (!on && option->table != nullptr) (tables_->*(option->table))().SetRowCount(0);
        if (long_term) p.NextCaseCode = on ? 9 : 0;
      },
      Change(DocumentChange::What::kField, std::string(key)));
}

void ProjectDocument::SetEarthPressureOption(int option) {
  if (option < 1 || option > 3) throw FieldError("Entry must be between 1 and 3.");
  // Skips only when both fields already agree with the option. A stale UserEarthPressure still
  // gives an edit that sets it.
  if (data_->EarthPressureOption == option && data_->UserEarthPressure == (option == 1)) return;
  Edit(
      kEarthPressureCaptions[option - 1],
      [&](TProgramData& p) {
        p.EarthPressureOption = option;
        p.UserEarthPressure = option == 1;
      },
      Change(DocumentChange::What::kField, "EarthPressureOption"));
}

void ProjectDocument::SetUnitSystem(int system) {
  // Values out of range take the nearest system, for example 0 gives 1 and 5 gives 3.
  system = std::clamp(system, 1, 3);
  if (system == data_->UnitSystem()) return;
  Edit(
      "Units",
      [&](TProgramData& p) {
        // A staged project converts every stage text, not only the shown data.
        if (p.StageCount > 1)
          ConvertStages(system);
        else
          p.SetUnitSystem(system);
      },
      Change(DocumentChange::What::kUnits));
}

void ProjectDocument::ConvertStages(int system) {
  TProgramData& p = *data_;
  const int from = p.UnitSystem();
  // The shown stage is written back first, so its latest edits are converted too.
  KeepShownStage();
  const auto blank = tables_->Blank();
  // The scratch data sits on blank tables, so reading a stage into it leaves the document's tables
  // alone.
  TProgramData scratch(*blank);
  unit_texts_.resize(stages_.size());
  for (int k = 1; k <= p.StageCount; ++k) {
    std::string& text = stages_[static_cast<std::size_t>(k - 1)];
    if (text.empty()) continue;
    auto& known = unit_texts_[static_cast<std::size_t>(k - 1)];
    const auto was = known.find(from);
    const auto back = known.find(system);
    // unit_texts_ keeps, per stage, the text before and after its last conversion. For example, a
    // stage converted from system 1 to 2 holds {1: t1, 2: t2}. Converting back while its text is
    // still t2 gives t1 exactly, without a second conversion.
    if (was != known.end() && was->second == text && back != known.end()) {
      // Back in a system the stage was in, unchanged since: as it was.
      text = back->second;
      continue;
    }
    scratch.CurrentStage = k;
    scratch.StageCount = p.StageCount;
    // A stage text that doesn't read stops the conversion with ProjectFileError, and Edit restores
    // the whole document.
    if (auto error = ReadStageFileText(scratch, text, 1)) throw ProjectFileError(*error);
    scratch.Title = p.Title;
    scratch.SetUnitSystem(system);
    std::ostringstream out;
    WriteStageFile(out, scratch);
    // The cache keeps only this last pair.
    known = {{from, text}, {system, out.str()}};
    text = out.str();
  }
  // The current stage is loaded again from its converted text.
  LoadStageText(p.CurrentStage);
}

void ProjectDocument::SetStageCount(int count) {
  if (count < 1 || count > kMaxStages)
    throw FieldError("Entry must be between 1 and " + std::to_string(kMaxStages) + ".");
  if (count == data_->StageCount) return;
  if (count > 1 && data_->LongTermAnalysis)
    throw FieldError(
        "A project with a long-term analysis has no stages. Switch the short-term and long-term "
        "analyses off first.");
  Edit(
      "Stages", [&](TProgramData&) { ChangeStageCount(count); },
      Change(DocumentChange::What::kStage));
}

void ProjectDocument::ChangeStageCount(int n) {
  TProgramData& p = *data_;
  // A staged project writes its shown stage back first, so the copies below include its edits.
  const int old = p.StageCount;
  if (old > 1) KeepShownStage();
  p.StageCount = n;
  // Going to or from a single stage, or dropping stages, shows stage 1, since the old current
  // stage may no longer exist.
  if (n == 1 || old == 1 || n < old) p.CurrentStage = 1;
  if (n == 1) {
    // The tables keep what they show.
    stages_.clear();
    return;
  }
  const int current = p.CurrentStage;
  // For k up to old, the stage's own text is loaded. A new stage loads nothing, so the data still
  // holds the stage before it and is written under number k. For example, 1 to 3 stages writes the
  // single project three times.
  std::vector<std::string> texts(static_cast<std::size_t>(n));
  // Every new stage starts as a copy of the stage before it.
  for (int k = 1; k <= n; ++k) {
    p.CurrentStage = k;
    if (old > 1 && k <= old) LoadStageText(k);
    std::ostringstream out;
    WriteStageFile(out, p);
    texts[static_cast<std::size_t>(k - 1)] = out.str();
  }
  stages_ = std::move(texts);
  p.CurrentStage = current;
  // The data ends on the current stage, loaded from its new text.
  LoadStageText(current);
}

void ProjectDocument::CopyPreviousStage() {
  const int k = data_->CurrentStage;
  // Stage 1 has no previous stage, and an unstaged project has none at all.
  if (data_->StageCount < 2 || k < 2) return;
  Edit(
      "Copy Previous Stage",
      [&](TProgramData& p) {
        // The previous stage is loaded under its own number and then numbered k again, so stage k
        // shows a copy of it. StageFileName is reset because LoadStageText set it to the previous
        // stage's path.
        p.CurrentStage = k - 1;
        LoadStageText(k - 1);
        p.CurrentStage = k;
        p.StageFileName = p.StageFilePath(k);
      },
      Change(DocumentChange::What::kWhole));
}

// ---------------------------------------------------------------------------
// Stages

void ProjectDocument::LoadStageText(int stage) {
  TProgramData& p = *data_;
  p.StageFileName = p.StageFilePath(stage);
  // Every stage text is in the layout this program writes.
  p.HasMEICount = p.HasTiebackCount = true;
  // at throws when stage lies outside stages_. An empty text reads nothing, so the data keeps what
  // it holds.
  const std::string& text = stages_.at(static_cast<std::size_t>(stage - 1));
  if (text.empty()) return;
  // The texts were written by this program: they always read.
  if (auto error = ReadStageFileText(p, text, 1)) throw ProjectFileError(*error);
}

void ProjectDocument::KeepShownStage() {
  TProgramData& p = *data_;
  std::ostringstream out;
  WriteStageFile(out, p);
  // Stores the shown data as the current stage's text; ShowStage and ChangeStageCount call this
  // before loading another stage.
  stages_.at(static_cast<std::size_t>(p.CurrentStage - 1)) = out.str();
}

void ProjectDocument::ShowStage(int stage) {
  TProgramData& p = *data_;
  // Does nothing when unstaged, when stage is out of range, or when it is already shown.
  if (p.StageCount < 2 || stage < 1 || stage > p.StageCount || stage == p.CurrentStage) return;
  KeepShownStage();
  p.CurrentStage = stage;
  LoadStageText(stage);
  Notify(Change(DocumentChange::What::kStage));
}

void ProjectDocument::ShowStageOf(int stage) {
  if (stage > 0) ShowStage(stage);
}

std::string ProjectDocument::StageText(int stage) const {
  const TProgramData& p = *data_;
  if (p.StageCount < 2 || stage < 1 || stage > p.StageCount) return {};
  // Stages that are not shown are held as text. The shown stage is written from the data instead,
  // because its slot may predate the latest edits.
  if (stage != p.CurrentStage) {
    if (static_cast<std::size_t>(stage) > stages_.size())
      throw ProjectFileError("Stage " + std::to_string(stage) + " of " +
                             std::to_string(p.StageCount) + " is not held by the project.");
    return stages_[static_cast<std::size_t>(stage - 1)];
  }
  // Writing tidies the project (tables of options that are off, the last
  // stiffness row); what it changes is taken back.
  const ProjectState state = ProjectState::Of(p, stages_);
  std::ostringstream out;
  WriteStageFile(out, *data_);
  std::vector<std::string> stages;
  state.RestoreTo(*data_, stages);
  return out.str();
}

std::string ProjectDocument::DataText() const {
  const TProgramData& p = *data_;
  std::ostringstream out;
  // A staged project joins the text of every stage under the title; a single stage writes the
  // whole file, again taking back what writing changes.
  if (p.StageCount > 1) {
    std::vector<std::string> stages;
    for (int k = 1; k <= p.StageCount; ++k) stages.push_back(StageText(k));
    JoinStageTexts(out, stages, p.Title);
  } else {
    const ProjectState state = ProjectState::Of(p, stages_);
    WriteWholeFile(out, *data_);
    std::vector<std::string> stages;
    state.RestoreTo(*data_, stages);
  }
  return out.str();
}

// ---------------------------------------------------------------------------
// Files

void ProjectDocument::Reset() {
  data_->SetModified(false);
  // Clearing the history also tells observers that the history changed; kWhole then tells them
  // every part may differ.
  history_->Clear();
  Notify(Change(DocumentChange::What::kWhole));
}

void ProjectDocument::New() {
  data_->NewProject();
  stages_.clear();
  stage_files_ = false;
  Reset();
}

void ProjectDocument::Open(const std::string& path, FileVersion version, UserDialogs& dialogs) {
  DataFileText file = ReadDataFileCompletely(*tables_, path, version);
  OpenRead(file, file.path, dialogs);
}

void ProjectDocument::Open(const DataFileText& file, UserDialogs& dialogs) {
  // A text given directly is checked first; a file read from a path is read completely before
  // OpenRead.
  CheckDataFileText(*tables_, file);
  OpenRead(file, file.path, dialogs);
}

void ProjectDocument::OpenUnnamed(const DataFileText& file, UserDialogs& dialogs) {
  CheckDataFileText(*tables_, file);
  OpenRead(file, kDefaultDataFileName, dialogs);
}

void ProjectDocument::CopyFrom(const ProjectDocument& source) {
  const TProgramData& from = *source.data_;
  std::vector<std::string> stages;
  // The source is copied through a snapshot of its data and stage texts; unit_texts_ is cleared
  // because its cache described the old stage texts.
  ProjectState::Of(from, source.stages_).RestoreTo(*data_, stages);
  stages_ = std::move(stages);
  unit_texts_.clear();
  data_->DataFileName = from.DataFileName;
  // The stage files beside that name are the source's.
  stage_files_ = false;
  Reset();
}

void ProjectDocument::OpenRead(const DataFileText& file, const std::string& name,
                               UserDialogs& dialogs) {
  const FileVersion version = file.version;
  // The stage texts are split out before the data is read, then replace the old ones.
  std::vector<std::string> stages = StageTextsOf(*tables_, file);
  TProgramData& p = *data_;
  p.DataFileName = name;
  // The same text was read completely: nothing here meets a token error.
  if (auto error = ReadWholeFileText(p, file.text, version)) dialogs.Warning(*error);
  stages_ = std::move(stages);
  // Stage files counted here are this project's, so Save at one stage and CloseFiles delete them.
  stage_files_ = p.StageCount > 1;
  if (p.StageCount > 1) {
    p.HasMEICount = p.HasTiebackCount = true;
    p.CurrentStage = 1;
    // A staged project opens on stage 1.
    LoadStageText(1);
  }
  Reset();
}

void ProjectDocument::Save() {
  TProgramData& p = *data_;
  // The data file's text is built before any file is written.
  const std::string text = DataText();
  if (p.StageCount > 1) {
    for (int k = 1; k <= p.StageCount; ++k) {
      const std::string stage = StageText(k);
      WriteFileReplacing(p.StageFilePath(k), [&](std::ostream& out) { out << stage; });
    }
    // Stage files numbered past the current count are deleted, for example those from 4 on after 5
    // stages became 3.
    DeleteStageFiles(p.DataFileName, p.StageCount + 1);
    stage_files_ = true;
  } else if (stage_files_) {
    // The project was staged under this name: its stage files go, as they
    // went when the count was set to 1.
    DeleteStageFiles(p.DataFileName, 1);
    stage_files_ = false;
  }
  // The data file is written after the stage files.
  WriteFileReplacing(p.DataFileName, [&](std::ostream& out) { out << text; });
  p.SaveTargetName = p.DataFileName;
  // Points at the current stage's file when staged, otherwise is empty.
  p.StageFileName = p.StageCount > 1 ? p.StageFilePath(p.CurrentStage) : std::string();
  p.IsVersion3 = p.HasMEICount = p.HasTiebackCount = true;
  p.SetModified(false);
  history_->SetClean();
}

void ProjectDocument::CloseFiles() {
  // Deletes the stage files only when they belong to this project.
  if (stage_files_) DeleteStageFiles(data_->DataFileName, 1);
  stage_files_ = false;
}

void ProjectDocument::SaveDataFile(const std::string& path) {
  TProgramData& p = *data_;
  // Writes only the data file under the new name; no stage files are written for it.
  const std::string text = DataText();
  WriteFileReplacing(path, [&](std::ostream& out) { out << text; });
  p.DataFileName = p.SaveTargetName = path;
  p.StageFileName = p.StageCount > 1 ? p.StageFilePath(p.CurrentStage) : std::string();
  // The stage files of another name are not this file's.
  stage_files_ = false;
  p.SetModified(false);
  history_->SetClean();
}

void ProjectDocument::SaveAs(const std::string& path) {
  TProgramData& p = *data_;
  const std::string old = p.DataFileName;
  const std::string old_target = p.SaveTargetName;
  const std::string old_source = p.StageSourceName;
  const bool had = stage_files_;
  // moved is set when the old and new names give different stage file paths.
  const bool moved = had && StageFilePath(old, 1) != StageFilePath(path, 1);
  p.DataFileName = path;
  p.StageSourceName = old;
  // Stage files already beside the new name are not this project's.
  stage_files_ = had && !moved;
  try {
    Save();
  } catch (...) {
    // Nothing was written under the new name (a failed write keeps what
    // was there, and the stage files move only after the data file): the
    // project keeps its old name.
    p.DataFileName = old;
    p.SaveTargetName = old_target;
    p.StageSourceName = old_source;
    stage_files_ = had;
    throw;
  }
  // The stage files of the old name moved to the new one.
  if (moved) DeleteStageFiles(old, 1);
}

}  // namespace korvex::project
