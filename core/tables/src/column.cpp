/*
 * Base behaviour shared by every table column type. The typed accessors throw InvalidCastError
 * unless a column type overrides them, while text access, text checks and unit changes default to
 * a row check or to nothing. A definition is written as the caption list, the visible flag, the
 * group-shared flag and then the type's own part; ReadCommonDefinition reads the first three back
 * in the same order. Group-shared writes use TargetRows to cover the row group a row lies in, and
 * changes reach the owning table through Notify. RoundedEntry turns a typed real into an int or an
 * entry error.
 */
#include "korvex/tables/column.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_error.h"

namespace korvex::tables {

// at() throws std::out_of_range for an index outside the caption lines.
std::string TColumn::GetCaptionLine(int i) const {
  return captions_.at(static_cast<std::size_t>(i));
}

// Each typed accessor is reached only when the column type does not override it, so the call is
// treated as access of the wrong type.
TGridTable* TColumn::GetSubTable(int) const {
  throw InvalidCastError();
}
long double TColumn::GetReal(int) const {
  throw InvalidCastError();
}
void TColumn::SetReal(int, long double) {
  throw InvalidCastError();
}
int TColumn::GetInteger(int) const {
  throw InvalidCastError();
}
void TColumn::SetInteger(int, int) {
  throw InvalidCastError();
}
RowObject* TColumn::GetObject(int) const {
  throw InvalidCastError();
}

// The base text is empty, but a bad row index still fails here, just as it does for the typed
// columns.
std::string TColumn::GetText(int row) const {
  CheckRow(row);
  return {};
}

void TColumn::CheckText(std::string_view) const {}

void TColumn::SetText(int row, std::string_view) {
  CheckRow(row);
}

// Deletes at the same position count times, because each deletion moves the next row up into `at`;
// rows at to at+count-1 go.
void TColumn::DiscardRows(int at, int count) {
  for (int k = 0; k < count; ++k) DeleteRow(at);
}

void TColumn::SetUnits(int, int) {}

// The width is that of the widest caption line plus two spaces, but never less than the type's
// MinimumWidth at this resolution.
int TColumn::ColumnWidth(const std::function<int(std::string_view)>& text_width,
                         int pixels_per_inch) const {
  int width = 0;
  for (int i = 0; i < CaptionLineCount(); ++i) {
    width = std::max(width, text_width(GetCaptionLine(i) + "  "));
  }
  return std::max(width, MinimumWidth(pixels_per_inch));
}

// The order must match ReadCommonDefinition followed by the type's own reader; a field out of
// place would misread every value after it.
void TColumn::WriteDefinition(DefinitionWriter& writer) const {
  writer.WriteListBegin();
  for (const auto& line : captions_) writer.WriteString(line);
  writer.WriteListEnd();
  writer.WriteBoolean(visible_);
  writer.WriteBoolean(group_shared_);
  WriteOwnDefinition(writer);
}

void TColumn::ReadCommonDefinition(DefinitionReader& reader) {
  reader.ReadListBegin();
  captions_.clear();
  while (!reader.EndOfList()) captions_.push_back(reader.ReadString());
  reader.ReadListEnd();
  visible_ = reader.ReadBoolean();
  group_shared_ = reader.ReadBoolean();
}

void TColumn::CopyCommonDefinition(TColumn& to) const {
  to.captions_ = captions_;
  to.visible_ = visible_;
  to.group_shared_ = group_shared_;
}

// Without an owning table a group is one row, so group sharing touches only that row.
int TColumn::RowGroupSize() const noexcept {
  return table_ ? table_->RowGroup() : 1;
}

void TColumn::Notify(int row) {
  if (table_) table_->ColumnChanged(index_, row);
}

// Example: group size 3, row 7 and 10 rows give first = 6 and last = min(9, 10) - 1 = 8, so rows 6
// to 8; with 8 rows the last group is clipped to rows 6 and 7.
std::pair<int, int> TColumn::TargetRows(int row) const {
  CheckRow(row);
  if (!group_shared_) return {row, row};
  const int g = RowGroupSize();
  const int first = row / g * g;
  return {first, std::min(first + g, RowCount()) - 1};
}

void TColumn::CheckRow(int row) const {
  if (row < 0 || row >= RowCount()) throw std::out_of_range("table row out of range");
}

bool TColumn::WindowOpen() const noexcept {
  return table_ && table_->WindowOpen();
}

// Without an owning table, unit system 1 is assumed.
int TColumn::TableUnits() const noexcept {
  return table_ ? table_->UnitSystem() : 1;
}

// nearbyint rounds in the current rounding mode, which is half to even by default (2.5 becomes 2).
// The negated range test also rejects NaN and the infinities.
int RoundedEntry(std::string_view text, long double x) {
  const long double r = std::nearbyint(x);
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) {
    throw numeric::EntryError(std::string(text) + " is not a valid number.");
  }
  return static_cast<int>(r);
}

}  // namespace korvex::tables
