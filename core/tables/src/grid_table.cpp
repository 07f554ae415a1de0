/*
 * A table of rows held as a list of columns, each column keeping its own cells. The table tracks
 * the row count and applies row inserts and deletes to every column in column order. Rows are
 * added and removed in row groups, changes are reported to one observer, and each table stays
 * registered in a TableRegistry for its lifetime. Tables can be nested: a sub-table made from a
 * prototype keeps an owner and a number that appear in its caption. The definition form is read
 * through ReadProperty and ReadColumns and written through WriteProperties.
 */
#include "korvex/tables/grid_table.h"

#include <algorithm>
#include <stdexcept>

#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/table_observer.h"
#include "korvex/tables/table_registry.h"

namespace korvex::tables {

// A sub-table starts in its owner's unit system; a top-level table starts in system 1.
TGridTable::TGridTable(TableRegistry& registry, TGridTable* owner)
    : registry_(&registry), owner_(owner), unit_system_(owner ? owner->UnitSystem() : 1) {
  identifier_ = registry_->Register(*this);
}

TGridTable::~TGridTable() {
  // The observer hears of the end before any column or registry entry goes.
  NotifyDestroyed();
  columns_.clear();  // sub-tables leave the registry before this table
  registry_->Unregister(*this);
}

void TGridTable::NotifyDestroyed() noexcept {
  if (observer_ == nullptr) return;
  // observer_ is cleared before the call, so a second NotifyDestroyed during it does nothing.
  TableObserver* observer = observer_;
  observer_ = nullptr;
  observer->TableDestroyed(*this);
}

void TGridTable::SetIdentifier(int identifier) {
  // If Reassign throws, identifier_ keeps its old value.
  registry_->Reassign(*this, identifier);
  identifier_ = identifier;
}

void TGridTable::SetMinRows(int n) {
  if (n <= 0) {
    if (!loading_) throw TableError("Value must be greater than 0");
    n = 1;
  }
  min_rows_ = n;
}

void TGridTable::AddColumn(std::unique_ptr<TColumn> column) {
  // The column is attached with its index before it is stored. A column added to a table that has
  // rows first gets that many rows; if that fails, it is removed again and the error passed on.
  column->Attach(this, ColumnCount());
  columns_.push_back(std::move(column));
  if (row_count_ == 0) return;
  try {
    columns_.back()->InsertRows(0, row_count_);
  } catch (...) {
    columns_.pop_back();
    throw;
  }
}

TTableColumn* TGridTable::FirstTableColumn() const noexcept {
  for (const auto& c : columns_) {
    if (auto* t = dynamic_cast<TTableColumn*>(c.get())) return t;
  }
  return nullptr;
}

bool TGridTable::HasVisibleColumn() const noexcept {
  return std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return c->Visible(); });
}

void TGridTable::InsertRows(int at, int count) {
  if (count <= 0) return;
  if (observer_ != nullptr) observer_->RowsAboutToChange(*this);
  // Columns in order: a sub-table column reads the new row's choice, a
  // top-depth pair reads its partner. A failing column leaves the others as
  // they were.
  std::size_t done = 0;
  // On failure, the columns already grown drop the rows again in reverse order. The observer still
  // gets RowsChanged to balance RowsAboutToChange.
  try {
    for (; done < columns_.size(); ++done) columns_[done]->InsertRows(at, count);
  } catch (...) {
    while (done > 0) columns_[--done]->DiscardRows(at, count);
    if (observer_ != nullptr) observer_->RowsChanged(*this);
    throw;
  }
  row_count_ += count;
  if (observer_ != nullptr) observer_->RowsChanged(*this);
}

void TGridTable::DeleteRows(int at, int count) {
  if (count <= 0) return;
  if (observer_ != nullptr) observer_->RowsAboutToChange(*this);
  // Rows are deleted one at a time at the same index, so each column, such as a top-depth pair,
  // handles single-row deletes.
  for (int k = 0; k < count; ++k) {
    for (const auto& c : columns_) c->DeleteRow(at);
    --row_count_;
  }
  if (observer_ != nullptr) observer_->RowsChanged(*this);
}

void TGridTable::SetRowCount(int n) {
  // n is clamped at 0. Growth goes in steps of at most row_group_: with a group of 3, going from 0
  // to 7 rows inserts 3, 3, then 1.
  n = std::max(0, n);
  if (n < row_count_) DeleteRows(n, row_count_ - n);
  while (row_count_ < n) InsertRows(row_count_, std::min(row_group_, n - row_count_));
}

void TGridTable::AppendGroup() {
  InsertRows(row_count_, row_group_);
  changed_ = true;
}

void TGridTable::InsertGroup(int row) {
  if (row < 0 || row > row_count_) throw std::out_of_range("table row out of range");
  // The group is inserted at the start of the group holding row: with a group of 3, row 5 inserts
  // three rows at 3. row may equal the row count, which appends a group.
  InsertRows(row / row_group_ * row_group_, row_group_);
  changed_ = true;
}

void TGridTable::DeleteGroup(int row) {
  if (row < 0 || row >= row_count_) throw std::out_of_range("table row out of range");
  // With a group of 3 and 8 rows, row 7 gives first 6 and deletes the 2 rows left.
  const int first = row / row_group_ * row_group_;
  DeleteRows(first, std::min(row_group_, row_count_ - first));
  changed_ = true;
}

TData TGridTable::Cell(int column, int row) const {
  TColumn& c = Column(column);
  if (row < 0 || row >= row_count_) throw std::out_of_range("table row out of range");
  return TData(c, row);
}

void TGridTable::SetUnits(int system) {
  // Unit systems run from 1 to 3, and other values are clamped. Each column then converts from the
  // old system to the new one.
  system = std::clamp(system, 1, 3);
  if (system == unit_system_) return;
  const int from = unit_system_;
  unit_system_ = system;
  for (const auto& c : columns_) c->SetUnits(from, system);
}

std::string TGridTable::WindowCaption() const {
  std::vector<int> numbers;
  // Numbers are gathered from this table outward, stopping at the table with no owner, and
  // appended outermost first. A table numbered 2, inside one numbered 1 whose owner is top-level,
  // gets "caption 1 2"; a top-level table's caption has no numbers.
  for (const TGridTable* t = this; t != nullptr && t->owner_ != nullptr; t = t->owner_) {
    numbers.push_back(t->number_);
  }
  std::string caption = caption_;
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    caption += ' ';
    caption += std::to_string(*it);
  }
  return caption;
}

bool TGridTable::IsChanged() const {
  return changed_ || std::any_of(columns_.begin(), columns_.end(),
                                 [](const auto& c) { return c->IsChanged(); });
}

void TGridTable::ResetChanged() {
  changed_ = false;
  for (const auto& c : columns_) c->ResetChanged();
}

void TGridTable::ColumnChanged(int column, int row) {
  changed_ = true;
  // When column 0 is a choice column, the first sub-table column rebuilds that row's object to
  // match the new choice.
  if (column == 0 && dynamic_cast<const TEnumColumn*>(columns_[0].get()) != nullptr) {
    if (TTableColumn* sub = FirstTableColumn()) sub->RecreateRowObject(row);
  }
  if (observer_ != nullptr) observer_->CellChanged(*this, column, row);
}

std::unique_ptr<TGridTable> TGridTable::NewEmpty(TGridTable* owner) const {
  return std::make_unique<TGridTable>(*registry_, owner);
}

std::unique_ptr<TGridTable> TGridTable::CreateFromPrototype(TGridTable& owner, int number) const {
  std::unique_ptr<TGridTable> table = NewEmpty(&owner);
  table->prototype_ = this;
  table->caption_ = caption_;
  table->comments_ = comments_;
  table->top_left_ = top_left_;
  table->help_picture_ = help_picture_;
  table->min_rows_ = min_rows_;
  table->max_rows_ = max_rows_;
  table->row_group_ = row_group_;
  CopyPrototypeProperties(*table);
  for (const auto& c : columns_) table->AddColumn(c->Clone());
  table->number_ = number;
  // Columns are cloned without cells, so the rows are created afterwards, up to min_rows_.
  table->SetRowCount(min_rows_);
  return table;
}

// Each sub-table column gets one prototype per item of the choice column in column 0, or one when
// column 0 is not a choice column.
void TGridTable::FitPrototypeLists() {
  const auto* choice =
      columns_.empty() ? nullptr : dynamic_cast<const TEnumColumn*>(columns_[0].get());
  const int entries = choice != nullptr ? static_cast<int>(choice->Items().size()) : 1;
  for (const auto& c : columns_) {
    if (auto* t = dynamic_cast<TTableColumn*>(c.get())) t->Prototypes().Resize(entries);
  }
}

void TGridTable::ReadColumns(DefinitionReader& reader) {
  // Rows are dropped before the columns are replaced, so the row count stays in step with the new
  // columns, which start empty.
  if (row_count_ > 0) SetRowCount(0);
  columns_.clear();
  int count = 0;
  try {
    count = reader.ReadInteger();
  } catch (const DefinitionError& e) {
    throw DefinitionError("Error reading column count", e.Line());
  }
  if (count < 0) throw DefinitionError("Error reading column count", reader.Line());
  for (int i = 0; i < count; ++i) {
    int line = 0;
    // Errors while making column i are rewrapped to name the column. A DefinitionError keeps its
    // own line; any other error gets the line of the column's type code.
    const auto wrapped = [&](const std::exception& e) {
      const auto* d = dynamic_cast<const DefinitionError*>(&e);
      return DefinitionError(
          "Error occurred when creating column " + std::to_string(i) + ": " + e.what(),
          d != nullptr ? d->Line() : line);
    };
    int code = 0;
    try {
      line = reader.Line();
      code = reader.ReadInteger();
    } catch (const DefinitionError& e) {
      throw wrapped(e);
    }
    const ColumnTypes::Factory* factory = registry_->Columns().Find(code);
    // Type codes come from the registry's column types, and an unknown code stops the read.
    if (factory == nullptr) throw DefinitionError("Error Column Class not defined", line);
    std::unique_ptr<TColumn> column;
    try {
      column = (*factory)(reader, *this);
    } catch (const std::exception& e) {
      throw wrapped(e);
    }
    AddColumn(std::move(column));
    // Prototype lists are refitted after each column, since column 0 may be the choice column that
    // sets their size.
    FitPrototypeLists();
  }
  ReadColumnsTail(reader);
}

void TGridTable::WriteColumns(DefinitionWriter& writer) const {
  writer.WriteInteger(ColumnCount());
  for (const auto& c : columns_) {
    writer.NewLine();
    // Each column starts a new line with its type code, the number ReadColumns looks up.
    writer.WriteInteger(c->TypeCode());
    c->WriteDefinition(writer);
  }
  WriteColumnsTail(writer);
}

// Returns false for a name it does not handle, leaving the error to the caller.
bool TGridTable::ReadProperty(std::string_view name, DefinitionReader& reader) {
  if (name == "Comments") {
    comments_ = reader.ReadString();
  } else if (name == "Identifier") {
    SetIdentifier(reader.ReadInteger());
  } else if (name == "Caption") {
    caption_ = reader.ReadString();
  } else if (name == "MaxRows") {
    max_rows_ = reader.ReadInteger();
  } else if (name == "MinRows") {
    SetMinRows(reader.ReadInteger());
  } else if (name == "HelpPicture") {
    help_picture_ = reader.ReadString();
  } else if (name == "HardwiredButton") {
    hardwired_button_ = reader.ReadBoolean();
  } else if (name == "RowGroup") {
    SetRowGroup(reader.ReadInteger());
  } else if (name == "TopLeft") {
    top_left_ = reader.ReadString();
  } else if (name == "SharedPrototypes") {
    shared_prototypes_ = reader.ReadBoolean();
  } else if (name == "Col") {
    reader.ReadSymbol('{');
    ReadColumns(reader);
    reader.ReadSymbol('}');
  } else {
    return false;
  }
  return true;
}

void TGridTable::WritePropertyName(DefinitionWriter& writer, std::string_view name) {
  writer.NewLine();
  writer.WriteName(name);
  writer.WriteSymbol('=');
}

// Properties at their default values are left out: empty strings, MaxRows 0, MinRows 1, RowGroup 1
// and false flags. Identifier and Col are always written, with Col last.
void TGridTable::WriteProperties(DefinitionWriter& writer) const {
  if (!comments_.empty()) {
    WritePropertyName(writer, "Comments");
    writer.WriteString(comments_);
  }
  WritePropertyName(writer, "Identifier");
  writer.WriteInteger(identifier_);
  if (!caption_.empty()) {
    WritePropertyName(writer, "Caption");
    writer.WriteString(caption_);
  }
  if (max_rows_ != 0) {
    WritePropertyName(writer, "MaxRows");
    writer.WriteInteger(max_rows_);
  }
  if (min_rows_ != 1) {
    WritePropertyName(writer, "MinRows");
    writer.WriteInteger(min_rows_);
  }
  if (!help_picture_.empty()) {
    WritePropertyName(writer, "HelpPicture");
    writer.WriteString(help_picture_);
  }
  if (hardwired_button_) {
    WritePropertyName(writer, "HardwiredButton");
    writer.WriteBoolean(true);
  }
  WriteClassProperties(writer);
  if (row_group_ != 1) {
    WritePropertyName(writer, "RowGroup");
    writer.WriteInteger(row_group_);
  }
  if (!top_left_.empty()) {
    WritePropertyName(writer, "TopLeft");
    writer.WriteString(top_left_);
  }
  if (shared_prototypes_) {
    WritePropertyName(writer, "SharedPrototypes");
    writer.WriteBoolean(true);
  }
  // The column block is written between braces, indented one level, and read back by the "Col"
  // branch of ReadProperty.
  WritePropertyName(writer, "Col");
  writer.WriteSymbol('{');
  writer.Indent(1);
  writer.NewLine();
  WriteColumns(writer);
  writer.Indent(-1);
  writer.NewLine();
  writer.WriteSymbol('}');
}

}  // namespace korvex::tables
