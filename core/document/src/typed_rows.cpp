/*
 * Checks and writes typed rows for a grid table. Check runs CheckTable, which tests the row count,
 * each row's cell count and each cell against its column. For a cell that holds a nested table, it
 * recurses with a Place that remembers the holding cell, so RowsError reports both positions; the
 * first problem throws. Fill sets the row count and writes cells in column order, recursing into
 * nested tables that exist. Because TableFor picks the nested table from the row's choice, Check
 * should see the same rows Fill later writes.
 */
#include "typed_rows.h"

#include <cmath>
#include <string>

#include "korvex/numeric/evaluator.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/column.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_column.h"

namespace korvex::project::typed_rows {
namespace {

using tables::TEnumColumn;
using tables::TTableColumn;

// Where in the table given a cell lies: its row and column there, and for a
// cell of a row's own table the cell holding that table.
struct Place {
  std::string prefix;  // "Soil Layers, row 1, " or "Soil Layers, row 1, Sand, "
  // One-based row and column of the holding cell in the enclosing table; they are read only when
  // inner is set.
  int row = 0, column = 0;
  std::string column_name;
  bool inner = false;
};

// A top-level error carries only the failing position. An inner error carries the holding cell's
// position first, then the position inside the nested table and that table's caption. Row and
// column 0 mean the whole table.
[[noreturn]] void Refuse(const Place& at, int row, int column, const std::string& column_name,
                         const std::string& inner_table, const std::string& message) {
  if (!at.inner) throw RowsError(message, row, column, column_name);
  throw RowsError(message, at.row, at.column, at.column_name, row, column, inner_table);
}

bool HoldsTables(const TGridTable& t, int column) {
  return t.Column(column).TypeCode() == TTableColumn::kTypeCode;
}

// The table a row's own table will be once the row's choice (its first
// cell) is set: the prototype of that choice, or the row's present table.
const TGridTable* TableFor(const TGridTable& t, int column, int r, const TypedRow& row) {
  const auto& sub = static_cast<const TTableColumn&>(t.Column(column));
  int index = 0;
  // A choice only exists when column 0 is an enum column; otherwise index stays 0 and the first
  // prototype is used.
  if (t.ColumnCount() > 0 && t.Column(0).TypeCode() == TEnumColumn::kTypeCode) {
    // A row beyond the current rows is new and starts at choice 1.
    int choice = r < t.RowCount() ? t.Column(0).GetInteger(r) : 1;
    if (!row.empty() && !row[0].table && !row[0].missing)
      choice = static_cast<int>(std::lround(static_cast<double>(numeric::Evaluate(row[0].text))));
    index = choice - 1;
  }
  // An index out of range, or an empty prototype slot, falls back to the row's present nested
  // table, which is null for a new row.
  if (index >= 0 && index < sub.Prototypes().Count())
    if (const TGridTable* prototype = sub.Prototypes().Get(index)) return prototype;
  return r < t.RowCount() ? sub.GetSubTable(r) : nullptr;
}

void CheckCount(const TGridTable& t, int rows, const Place& at) {
  // MaxRows of 0 sets no upper limit.
  if (t.MaxRows() > 0 && rows > t.MaxRows())
    Refuse(at, 0, 0, {}, t.Caption(),
           at.prefix + t.Caption() + " takes at most " + std::to_string(t.MaxRows()) + " rows.");
  // MinRows is skipped for zero rows, so an empty table always passes.
  if (rows > 0 && rows < t.MinRows())
    Refuse(at, 0, 0, {}, t.Caption(),
           at.prefix + t.Caption() + " needs at least " + std::to_string(t.MinRows()) + " rows.");
}

void CheckTable(const TGridTable& t, const std::vector<TypedRow>& rows, const Place& at) {
  CheckCount(t, static_cast<int>(rows.size()), at);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TypedRow& row = rows[static_cast<std::size_t>(r)];
    const std::string where = at.prefix + t.Caption() + ", row " + std::to_string(r + 1);
    const int cells = static_cast<int>(row.size());
    // Extra cells are reported with column 0, since they match no column.
    if (cells > t.ColumnCount())
      Refuse(at, r + 1, 0, {}, t.Caption(),
             where + " has " + std::to_string(cells) + " values; the table has " +
                 std::to_string(t.ColumnCount()) + " columns.");
    // The first missing column is reported. For example, with 3 columns and 2 cells, column 3 is
    // named by ColumnName(t, 2).
    if (cells < t.ColumnCount())
      Refuse(at, r + 1, cells + 1, ColumnName(t, cells), t.Caption(),
             where + " has no value for " + ColumnName(t, cells) + " (column " +
                 std::to_string(cells + 1) + ").");
    for (int c = 0; c < cells; ++c) {
      const TypedCell& cell = row[static_cast<std::size_t>(c)];
      const std::string name = ColumnName(t, c);
      const std::string cell_place = where + ", " + name + ": ";
      if (cell.missing) Refuse(at, r + 1, c + 1, name, t.Caption(), cell_place + "no value.");
      // A cell in a table column must give rows, and they are checked against the table the row
      // will have after its choice is set.
      if (HoldsTables(t, c)) {
        if (!cell.table)
          Refuse(at, r + 1, c + 1, name, t.Caption(),
                 cell_place + "the cell holds a table of its own: give its rows.");
        const TGridTable* own = nullptr;
        try {
          own = TableFor(t, c, r, row);
        } catch (const numeric::NumericError& e) {
          // Refuse never returns, so own is always assigned when control reaches the null test.
          Refuse(at, r + 1, 1, ColumnName(t, 0), t.Caption(),
                 where + ", " + ColumnName(t, 0) + ": " + e.what());
        }
        if (own == nullptr)
          Refuse(at, r + 1, c + 1, name, t.Caption(), cell_place + "the row has no table here.");
        // The prefix grows with each nesting level, while row and column name only the immediate
        // holding cell.
        Place inner{where + ", ", r + 1, c + 1, name, true};
        CheckTable(*own, cell.rows, inner);
        continue;
      }
      if (cell.table)
        Refuse(at, r + 1, c + 1, name, t.Caption(),
               cell_place + "the cell takes one value, not rows.");
      try {
        // The column's own text check decides validity, and its NumericError message is passed on
        // after the cell's place.
        t.Column(c).CheckText(cell.text);
      } catch (const numeric::NumericError& e) {
        Refuse(at, r + 1, c + 1, name, t.Caption(), cell_place + e.what());
      }
    }
  }
}

}  // namespace

// Joins the non-blank header caption lines with single spaces, trimming each. For example, {"
// Unit ", " Weight"} gives "Unit Weight".
std::string ColumnName(const TGridTable& table, int column) {
  std::string name;
  for (const std::string& line : table.Column(column).Captions()) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::string trimmed = line.substr(first, line.find_last_not_of(' ') - first + 1);
    name += (name.empty() ? "" : " ") + trimmed;
  }
  return name;
}

void Check(const TGridTable& table, const std::vector<TypedRow>& rows) {
  CheckTable(table, rows, Place{});
}

void Fill(TGridTable& table, const std::vector<TypedRow>& rows) {
  // The row count is set before any cell, so every row r written below exists.
  table.SetRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TypedRow& row = rows[static_cast<std::size_t>(r)];
    // Cells beyond the table's columns are ignored. Check refuses them beforehand.
    for (int c = 0; c < static_cast<int>(row.size()) && c < table.ColumnCount(); ++c) {
      const TypedCell& cell = row[static_cast<std::size_t>(c)];
      if (!cell.table) {
        table.Column(c).SetText(r, cell.text);
        continue;
      }
      // Cells are written in column order, so the choice in column 0 is already set when the
      // nested table is fetched. A row without a nested table drops the cell's rows.
      if (TGridTable* own = table.Column(c).GetSubTable(r)) {
        struct Typed {
          TGridTable& table;
          bool was;
          // The guard restores the nested table's previous window flag on return and also when
          // Fill throws.
          ~Typed() { table.SetWindowOpen(was); }
        } typed{*own, own->WindowOpen()};
        own->SetWindowOpen(true);
        Fill(*own, cell.rows);
      }
    }
  }
}

}  // namespace korvex::project::typed_rows
