/*
 * Takes snapshots of project values and table contents so they can be compared and put back.
 * TableState copies each cell by its column's class, recursing into sub-tables, and RestoreTo
 * writes the cells back. TablePath records the way to a nested table as column and row steps from
 * a top-level project table, so the same table can be found again later or in another set with the
 * same list. ProjectState pairs a separate copy of the TProgramData values with a TableState per
 * project table and the stage list.
 */
#include "korvex/project/project_state.h"

#include <algorithm>

#include "korvex/tables/enum_column.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/int_storage_column.h"
#include "korvex/tables/string_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"

namespace korvex::project {

// Each cell becomes the variant alternative of its column's class: long double, int, text, a
// nested state (null where the row has no sub-table), or empty text for any other class, which
// keeps cells aligned with row numbers.
TableState TableState::Of(const TGridTable& table) {
  TableState state;
  state.rows_ = table.RowCount();
  state.columns_.resize(static_cast<std::size_t>(table.ColumnCount()));
  for (int c = 0; c < table.ColumnCount(); ++c) {
    const tables::TColumn& column = table.Column(c);
    auto& cells = state.columns_[static_cast<std::size_t>(c)];
    for (int r = 0; r < table.RowCount(); ++r) {
      if (dynamic_cast<const tables::TFloatColumn*>(&column)) {
        cells.emplace_back(column.GetReal(r));
      } else if (dynamic_cast<const tables::IntStorageColumn*>(&column)) {
        cells.emplace_back(column.GetInteger(r));
      } else if (dynamic_cast<const tables::TStringColumn*>(&column)) {
        cells.emplace_back(column.GetText(r));
      } else if (dynamic_cast<const tables::TTableColumn*>(&column)) {
        const TGridTable* sub = column.GetSubTable(r);
        cells.emplace_back(sub ? std::make_shared<TableState>(Of(*sub))
                               : std::shared_ptr<TableState>());
      } else {
        cells.emplace_back(std::string());
      }
    }
  }
  return state;
}

// The row count is set first so every row index below exists; columns beyond either side's count
// are left alone.
void TableState::RestoreTo(TGridTable& table) const {
  if (table.RowCount() != rows_) table.SetRowCount(rows_);
  for (int c = 0; c < table.ColumnCount() && c < static_cast<int>(columns_.size()); ++c) {
    tables::TColumn& column = table.Column(c);
    const auto& cells = columns_[static_cast<std::size_t>(c)];
    for (int r = 0; r < rows_; ++r) {
      const Cell& cell = cells[static_cast<std::size_t>(r)];
      if (const auto* x = std::get_if<long double>(&cell)) {
        column.SetReal(r, *x);
      } else if (const auto* n = std::get_if<int>(&cell)) {
        column.SetInteger(r, *n);
      } else if (const auto* sub = std::get_if<std::shared_ptr<TableState>>(&cell)) {
        if (*sub)
          if (TGridTable* t = column.GetSubTable(r)) (*sub)->RestoreTo(*t);
      } else if (dynamic_cast<tables::TStringColumn*>(&column)) {
        column.SetText(r, std::get<std::string>(cell));
      }
    }
  }
}

namespace {

// Cells of different alternatives differ; nested states compare by content, two nulls being equal
// and one null unequal; every other alternative uses the variant's own ==.
bool SameCell(const auto& a, const auto& b) {
  using Sub = std::shared_ptr<TableState>;
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<Sub>(&a)) {
    const Sub& y = std::get<Sub>(b);
    if (!*x || !y) return !*x && !y;
    return **x == *y;
  }
  return a == b;
}

}  // namespace

bool TableState::operator==(const TableState& other) const {
  if (rows_ != other.rows_ || columns_.size() != other.columns_.size()) return false;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    for (std::size_t r = 0; r < columns_[c].size(); ++r)
      if (!SameCell(columns_[c][r], other.columns_[c][r])) return false;
  return true;
}

// Returns a copy with one row moved in every column, the rows between shifting by one; both must
// be valid row indices. Moving 1 to 3 turns A B C D into A C D B; from equal to to changes
// nothing.
TableState TableState::WithRowMoved(int from, int to) const {
  TableState moved = *this;
  for (auto& cells : moved.columns_) {
    const auto f = cells.begin() + from, t = cells.begin() + to;
    if (from < to)
      std::rotate(f, f + 1, t + 1);
    else if (to < from)
      std::rotate(t, f, f + 1);
  }
  return moved;
}

// Walks up through Owner(), finding in each owner the table column whose sub-table at row Number()
// - 1 is this table; steps are inserted at the front so they read top down. Throws TableError if
// no owning cell is found or the top table is not in ProjectTableList.
TablePath TablePath::Of(const ProjectTables& tables, const TGridTable& table) {
  TablePath path;
  const TGridTable* t = &table;
  while (t->Owner() != nullptr) {
    const TGridTable& owner = *t->Owner();
    const int row = t->Number() - 1;
    int found = -1;
    for (int c = 0; c < owner.ColumnCount() && found < 0; ++c)
      if (row >= 0 && row < owner.RowCount() &&
          dynamic_cast<const tables::TTableColumn*>(&owner.Column(c)) &&
          owner.Column(c).GetSubTable(row) == t)
        found = c;
    if (found < 0) throw tables::TableError("The table " + t->Caption() + " has no owning row");
    path.steps_.insert(path.steps_.begin(), {found, row});
    t = &owner;
  }
  const auto& list = tables.ProjectTableList();
  const auto it = std::find(list.begin(), list.end(), t);
  if (it == list.end())
    throw tables::TableError("The table " + t->Caption() + " is not a table of the project");
  // top_ is an index into ProjectTableList, so the path works on any ProjectTables whose list has
  // the same order.
  path.top_ = static_cast<int>(it - list.begin());
  return path;
}

// Follows the steps down from the top table; throws TableError where a row is gone or holds no
// sub-table, and at() throws std::out_of_range for a bad top index.
TGridTable& TablePath::Find(const ProjectTables& tables) const {
  TGridTable* t = tables.ProjectTableList().at(static_cast<std::size_t>(top_));
  for (const auto& [column, row] : steps_) {
    TGridTable* sub = row < t->RowCount() ? t->Column(column).GetSubTable(row) : nullptr;
    if (sub == nullptr) throw tables::TableError("The table " + t->Caption() + " has no such row");
    t = sub;
  }
  return *t;
}

ProjectState ProjectState::Of(const TProgramData& data, const std::vector<std::string>& stages) {
  ProjectState state;
  // A separate copy, so later edits of data leave the snapshot as it was.
  state.values_ = data.CopyValues();
  for (const TGridTable* t : data.Tables().ProjectTableList())
    state.tables_.push_back(TableState::Of(*t));
  state.stages_ = stages;
  return state;
}

void ProjectState::RestoreTo(TProgramData& data, std::vector<std::string>& stages) const {
  const auto& list = data.Tables().ProjectTableList();
  // The tables first: a unit system set on them converts, values set after
  // are the held ones.
  for (TGridTable* t : data.Tables().AllTables()) t->SetUnits(values_->UnitSystem());
  for (std::size_t i = 0; i < list.size() && i < tables_.size(); ++i)
    tables_[i].RestoreTo(*list[i]);
  // Where the project is saved is no edit: the names stay.
  std::string data_file = std::move(data.DataFileName);
  std::string target = std::move(data.SaveTargetName);
  std::string source = std::move(data.StageSourceName);
  data.AssignValues(*values_);
  data.DataFileName = std::move(data_file);
  data.SaveTargetName = std::move(target);
  data.StageSourceName = std::move(source);
  // Derived from the kept data file name and the restored stage; empty for a project of one stage.
  data.StageFileName = data.StageCount > 1 ? data.StageFilePath(data.CurrentStage) : std::string();
  stages = stages_;
}

}  // namespace korvex::project
