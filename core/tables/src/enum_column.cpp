/*
 * A table column whose cells hold a choice among a list of text items, stored as a 1-based item
 * number. Its definition carries the common column data followed by a list of item strings. Entry
 * turns typed text into a checked item number; SetText stores that number, while CheckText only
 * tests the text.
 */
#include "korvex/tables/enum_column.h"

#include <cmath>
#include <string>

#include "korvex/numeric/evaluator.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"

namespace korvex::tables {

std::unique_ptr<TColumn> TEnumColumn::Read(DefinitionReader& reader, TGridTable&) {
  auto column = std::make_unique<TEnumColumn>();
  column->ReadCommonDefinition(reader);
  reader.ReadListBegin();
  while (!reader.EndOfList()) column->items_.push_back(reader.ReadString());
  reader.ReadListEnd();
  return column;
}

void TEnumColumn::WriteOwnDefinition(DefinitionWriter& writer) const {
  writer.WriteListBegin();
  for (const auto& item : items_) writer.WriteString(item);
  writer.WriteListEnd();
}

void TEnumColumn::InsertRows(int at, int count) {
  // New rows take the first item.
  InsertValues(at, count, 1);
}

// The text is evaluated as an expression and must come out whole and within the item count. With
// three items, "2" gives 2, while "2.5" and "4" are rejected; with no items, every entry fails.
int TEnumColumn::Entry(std::string_view text) const {
  const long double x = numeric::Evaluate(text);
  if (x != std::trunc(x)) throw numeric::EntryError("Value must be an integer.");
  const int n = RoundedEntry(text, x);
  const int items = static_cast<int>(items_.size());
  if (n < 1 || n > items) {
    throw numeric::EntryError("Entry must be between 1 and " + std::to_string(items) + ".");
  }
  return n;
}

void TEnumColumn::CheckText(std::string_view text) const {
  (void)Entry(text);
}

void TEnumColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  SetInteger(row, Entry(text));
}

// Only the definition and the items are copied, not the cell values.
std::unique_ptr<TColumn> TEnumColumn::Clone() const {
  auto column = std::make_unique<TEnumColumn>();
  CopyCommonDefinition(*column);
  column->items_ = items_;
  return column;
}

}  // namespace korvex::tables
