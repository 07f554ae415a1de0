/*
 * Column whose cells each own a row object, usually a sub-table built from a prototype table in
 * the registry. The prototype list can be read in two forms but is always written in the newer
 * one: a marker followed by a list of identifiers. CreateRowObject picks the prototype from the
 * table's first column when that column is a choice column. InsertRows, DeleteRow and Renumber
 * keep sub-tables numbered by row. Change tracking, units and button captions go straight to
 * sub-tables, and to other row objects only through the owning table's callbacks when those are
 * set.
 */
#include "korvex/tables/table_column.h"

#include <iterator>

#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/table_registry.h"

namespace korvex::tables {
namespace {

// Written before the identifier list; finding it on reading selects the newer form.
constexpr std::string_view kMarker = "FLEXCOLUMN2";

// The table's first column when it is a choice column.
const TEnumColumn* ChoiceColumn(const TGridTable& table) {
  if (table.ColumnCount() == 0) return nullptr;
  return dynamic_cast<const TEnumColumn*>(&table.Column(0));
}

}  // namespace

std::unique_ptr<TColumn> TTableColumn::Read(DefinitionReader& reader, TGridTable& table) {
  auto column = std::make_unique<TTableColumn>(table.Registry());
  column->ReadCommonDefinition(reader);
  TGridTableList& list = column->prototypes_;
  if (reader.NextValue() == DefinitionReader::Kind::kString && reader.ReadString() == kMarker) {
    reader.ReadListBegin();
    while (!reader.EndOfList()) list.AddByIdentifier(reader.ReadInteger());
    reader.ReadListEnd();
    return column;
  }
  // Old form: one table position (after any other string).
  const int position = reader.ReadInteger();
  const TEnumColumn* choice = ChoiceColumn(table);
  // With a leading choice column and prototypes not shared, the single stored position is ignored
  // and one position per choice item is listed; e.g. three items give positions 1, 2 and 3.
  if (choice != nullptr && !table.SharedPrototypes()) {
    for (int i = 1; i <= static_cast<int>(choice->Items().size()); ++i) list.AddByPosition(i);
  } else {
    list.AddByPosition(position);
  }
  return column;
}

void TTableColumn::WriteOwnDefinition(DefinitionWriter& writer) const {
  writer.WriteString(kMarker);
  writer.WriteListBegin();
  // GetId turns position entries into identifiers, so a column read in the old form is saved in
  // the new form; an entry that resolves to nothing is written as -1.
  for (int i = 0; i < prototypes_.Count(); ++i) writer.WriteInteger(prototypes_.GetId(i));
  writer.WriteListEnd();
}

std::unique_ptr<RowObject> TTableColumn::CreateRowObject(int row) {
  TGridTable* table = Table();
  if (table == nullptr) return nullptr;
  const TEnumColumn* choice = ChoiceColumn(*table);
  // Choice values are 1-based and list indices 0-based, so choice 1 selects entry 0; without a
  // choice column every row uses entry 0.
  const int entry = choice != nullptr ? choice->GetInteger(row) - 1 : 0;
  if (const TGridTable* prototype = prototypes_.Get(entry)) {
    // A prototype that holds this table, directly or through its own
    // sub-tables, would make sub-tables without end.
    for (const TGridTable* t = table; t != nullptr; t = t->Owner()) {
      // Walks the owner chain outward from this table, testing each table both as the prototype
      // itself and as a copy made from it.
      if (t == prototype || t->Prototype() == prototype) {
        throw DefinitionError(
            "A sub-table cannot be made from a table that contains it (Identifier " +
            std::to_string(prototype->Identifier()) + ")");
      }
    }
    // Sub-tables get 1-based numbers, the same numbering Renumber applies.
    return prototype->CreateFromPrototype(*table, row + 1);
  }
  // With no prototype for this entry, the table's callback may supply the object; otherwise the
  // cell stays null.
  if (table->on_init_row) return table->on_init_row(*table, Index(), row);
  return nullptr;
}

void TTableColumn::Renumber(int from) {
  // Only rows from `from` onward shifted, so earlier rows keep their numbers.
  for (int r = from; r < RowCount(); ++r) {
    if (TGridTable* sub = GetSubTable(r)) sub->SetNumber(r + 1);
  }
}

void TTableColumn::InsertRows(int at, int count) {
  // The objects first, so a failure leaves the column as it was.
  std::vector<std::unique_ptr<RowObject>> fresh;
  fresh.reserve(static_cast<std::size_t>(count));
  for (int r = at; r < at + count; ++r) fresh.push_back(CreateRowObject(r));
  cells_.insert(cells_.begin() + at, std::make_move_iterator(fresh.begin()),
                std::make_move_iterator(fresh.end()));
  // The new objects were made with their final row indices, so only the rows after the inserted
  // block need renumbering.
  Renumber(at + count);
}

void TTableColumn::DeleteRow(int row) {
  CheckRow(row);
  cells_.erase(cells_.begin() + row);
  // The row now at `row` used to be the next one, so renumbering starts there.
  Renumber(row);
}

void TTableColumn::RecreateRowObject(int row) {
  CheckRow(row);
  // The old object stays if the new one cannot be made.
  std::unique_ptr<RowObject> fresh = CreateRowObject(row);
  cells_[static_cast<std::size_t>(row)] = std::move(fresh);
}

TGridTable* TTableColumn::GetSubTable(int row) const {
  // Null when the cell is empty or holds a row object that is not a grid table.
  return dynamic_cast<TGridTable*>(GetObject(row));
}

RowObject* TTableColumn::GetObject(int row) const {
  CheckRow(row);
  return cells_[static_cast<std::size_t>(row)].get();
}

bool TTableColumn::IsChanged() const {
  const TGridTable* table = Table();
  for (const auto& cell : cells_) {
    // Empty cells count as unchanged.
    if (cell == nullptr) continue;
    if (const auto* sub = dynamic_cast<const TGridTable*>(cell.get())) {
      if (sub->IsChanged()) return true;
    } else if (table != nullptr && table->on_get_changed && table->on_get_changed(*cell)) {
      return true;
    }
  }
  return false;
}

void TTableColumn::ResetChanged() {
  const TGridTable* table = Table();
  for (const auto& cell : cells_) {
    if (cell == nullptr) continue;
    if (auto* sub = dynamic_cast<TGridTable*>(cell.get())) {
      sub->ResetChanged();
    } else if (table != nullptr && table->on_reset_changed) {
      table->on_reset_changed(*cell);
    }
  }
}

// The source units are ignored; sub-tables and callbacks receive only the target.
void TTableColumn::SetUnits(int, int to) {
  const TGridTable* table = Table();
  for (const auto& cell : cells_) {
    if (cell == nullptr) continue;
    if (auto* sub = dynamic_cast<TGridTable*>(cell.get())) {
      sub->SetUnits(to);
    } else if (table != nullptr && table->on_set_units) {
      table->on_set_units(*cell, to);
    }
  }
}

std::string TTableColumn::ButtonCaption(int row) const {
  CheckRow(row);
  // A callback, when set, replaces the default caption entirely.
  if (Table() != nullptr && Table()->on_get_button_caption) {
    return Table()->on_get_button_caption(*Table(), Index(), row);
  }
  // The default caption is the 1-based row number and a colon, e.g. "3: " for row 2, followed by
  // the sub-table's caption if there is one.
  std::string caption = std::to_string(row + 1) + ": ";
  if (const TGridTable* sub = GetSubTable(row)) caption += sub->Caption();
  return caption;
}

std::unique_ptr<TColumn> TTableColumn::Clone() const {
  // The new column is built from the prototype list plus the common definition; row objects are
  // not copied here.
  auto column = std::make_unique<TTableColumn>(prototypes_);
  CopyCommonDefinition(*column);
  return column;
}

}  // namespace korvex::tables
