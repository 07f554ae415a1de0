#pragma once
// The rows ProjectDocument::SetRows types into a table: checked first, cell
// by cell as the table window takes them, then filled.
#include <string>
#include <vector>

#include "korvex/document/project_document.h"

namespace korvex::project::typed_rows {

// Raises RowsError for the first row or cell the table window would refuse:
// a row count beyond the table's limits, a row with more or fewer cells
// than the table has columns, a text its column refuses, rows given for a
// value or a value for a table of its own. Stores nothing.
void Check(const TGridTable& table, const std::vector<TypedRow>& rows);

// Makes the table hold `rows` (checked by Check): the row count, then each
// row's cells in order (a choice first, so that the row's own table is made
// for it, then that table's rows).
void Fill(TGridTable& table, const std::vector<TypedRow>& rows);

// The column's name as its header gives it, without its unit.
std::string ColumnName(const TGridTable& table, int column);

}  // namespace korvex::project::typed_rows
