/*
 * Holds references to registry tables, each kept either as a registry position or as an
 * identifier, and resolves them when asked. Get turns either kind into a table pointer and GetId
 * into an identifier. For an index out of range, or a reference that no longer resolves, they
 * answer null or -1.
 */
#include "korvex/tables/grid_table_list.h"

#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_registry.h"

namespace korvex::tables {

void TGridTableList::AddTable(const TGridTable& table) {
  AddByPosition(registry_->PositionOf(table));
}

TGridTable* TGridTableList::Get(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  const Entry& e = entries_[static_cast<std::size_t>(i)];
  if (e.by_position) return registry_->At(e.value);
  // A negative identifier marks an empty slot, such as those Resize adds with -1, and is not
  // looked up.
  return e.value < 0 ? nullptr : registry_->FindByIdentifier(e.value);
}

int TGridTableList::GetId(int i) const {
  if (i < 0 || i >= Count()) return -1;
  const Entry& e = entries_[static_cast<std::size_t>(i)];
  if (!e.by_position) return e.value;
  const TGridTable* table = registry_->At(e.value);
  return table != nullptr ? table->Identifier() : -1;
}

void TGridTableList::Delete(int i) {
  if (i >= 0 && i < Count()) entries_.erase(entries_.begin() + i);
}

void TGridTableList::Resize(int count) {
  // Growing fills the new slots with identifier -1, which Get reads as no table; a negative count
  // empties the list.
  entries_.resize(static_cast<std::size_t>(count < 0 ? 0 : count), Entry{false, -1});
}

}  // namespace korvex::tables
