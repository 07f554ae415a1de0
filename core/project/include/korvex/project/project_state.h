#pragma once
// Snapshots of the project for the edit commands: a table's cells with its
// sub-tables, the whole project (values, every table, the stages held in
// memory), and the path that finds a table again after its sub-table
// objects were replaced.
//
// A snapshot keeps every value exactly as held (reals in extended
// precision), so taking one back gives the state it was taken from.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "korvex/project/program_data.h"

namespace korvex::project {

class TableState {
 public:
  static TableState Of(const TGridTable& table);
  // Sets `table` to the state: the row count, then every cell column by
  // column (a choice first, so that its sub-table is made for it, then the
  // sub-table's cells).
  void RestoreTo(TGridTable& table) const;

  int RowCount() const noexcept { return rows_; }
  bool operator==(const TableState& other) const;

  // Row `from` moved to `to`, the rows between shifted by one.
  TableState WithRowMoved(int from, int to) const;

 private:
  using Cell = std::variant<long double, int, std::string, std::shared_ptr<TableState>>;
  int rows_ = 0;
  std::vector<std::vector<Cell>> columns_;  // [column][row]
};

// Where a table is: a table of the project, or the sub-table in (column,
// row) of such a table, and so on.
class TablePath {
 public:
  // raises tables::TableError for a table that is not part of the project.
  static TablePath Of(const ProjectTables& tables, const TGridTable& table);
  TGridTable& Find(const ProjectTables& tables) const;

 private:
  int top_ = -1;
  std::vector<std::pair<int, int>> steps_;  // (column, row), outermost first
};

// The whole document: the project's values, every table and the texts of
// the stages not shown. Where the project is saved (DataFileName and the
// names that follow it) is not part of it: taking a state back keeps them.
class ProjectState {
 public:
  static ProjectState Of(const TProgramData& data, const std::vector<std::string>& stages);
  void RestoreTo(TProgramData& data, std::vector<std::string>& stages) const;

 private:
  std::shared_ptr<const TProgramData> values_;
  std::vector<TableState> tables_;  // as ProjectTableList()
  std::vector<std::string> stages_;
};

}  // namespace korvex::project
