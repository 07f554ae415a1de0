/*
 * A column of real values with an optional units code, a default value and a possible top-depth
 * link to the next column. A top-depth column and the float column after it form a chain in which
 * each row's top equals the bottom of the row above. InsertRows, DeleteRow and SetReal keep that
 * chain by also writing into the partner column. Typed entries are evaluated, rounded as the file
 * would store them, and checked against the limits for the table's units.
 */
#include "korvex/tables/float_column.h"

#include "korvex/numeric/evaluator.h"
#include "korvex/numeric/number_text.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/units_code.h"

namespace korvex::tables {
namespace {

// Written before the units code in the newer form, so Read can tell it from the older form, whose
// first string is the code itself.
constexpr std::string_view kMarker = "FLOATCOLUMN2";

}  // namespace

std::unique_ptr<TColumn> TFloatColumn::Read(DefinitionReader& reader, TGridTable&) {
  auto column = std::make_unique<TFloatColumn>();
  column->ReadCommonDefinition(reader);
  column->top_depth_ = reader.ReadBoolean();
  std::string code = reader.ReadString();
  if (code == kMarker) {
    column->units_code_ = reader.ReadString();
    column->default_ = reader.ReadFloat();
  } else {
    column->units_code_ = std::move(code);  // old form: the code, no default
  }
  return column;
}

void TFloatColumn::WriteOwnDefinition(DefinitionWriter& writer) const {
  writer.WriteBoolean(top_depth_);
  writer.WriteString(kMarker);
  writer.WriteString(units_code_);
  writer.WriteFloat(default_);
}

// The bottom partner exists only when this column is top-depth and the next column is a float
// column.
TFloatColumn* TFloatColumn::BottomPartner() const noexcept {
  if (!top_depth_ || Table() == nullptr || Index() + 1 >= Table()->ColumnCount()) return nullptr;
  return dynamic_cast<TFloatColumn*>(&Table()->Column(Index() + 1));
}

TFloatColumn* TFloatColumn::TopPartner() const noexcept {
  if (Table() == nullptr || Index() < 1) return nullptr;
  auto* above = dynamic_cast<TFloatColumn*>(&Table()->Column(Index() - 1));
  return above != nullptr && above->top_depth_ ? above : nullptr;
}

void TFloatColumn::InsertRows(int at, int count) {
  // New cells take default_ unless a partner supplies the value. For example, with top [0, 10] and
  // bottom [10, 20], inserting one row at 1 gives the new top cell bottom[0], which is 10.
  long double value = default_;
  if (top_depth_) {
    const TFloatColumn* bottom = BottomPartner();
    if (bottom == nullptr) {
      throw DefinitionError("If column if a topdepth then the next column must be a float column");
    }
    // The bottom column has not got the new rows yet.
    if (at > 0) value = bottom->cells_[static_cast<std::size_t>(at - 1)];
  } else if (const TFloatColumn* top = TopPartner()) {
    // The top column comes earlier in column order and already holds the new rows, so at + count
    // is the row just after them. In the example above, top is now [0, 10, 10], and the new bottom
    // cell takes top[2], giving [10, 10, 20].
    const auto below = static_cast<std::size_t>(at + count);
    if (below < top->cells_.size()) value = top->cells_[below];
  }
  InsertCells(cells_, at, count, value);
  InsertCells(switches_, at, count, ExactSwitch{});
}

void TFloatColumn::DeleteRow(int row) {
  CheckRow(row);
  // Only a middle row of a top-depth column is patched. With top [0, 10, 20] and bottom [10, 20,
  // 30], deleting row 1 sets top[2] to 10, and once both columns drop row 1 they read [0, 10] and
  // [10, 30]. The bottom column must still hold its row 1 at this point.
  if (const TFloatColumn* bottom = BottomPartner();
      bottom != nullptr && row > 0 && row < RowCount() - 1) {
    // Close the chain: the row that follows starts where the one above ends.
    cells_[static_cast<std::size_t>(row + 1)] = bottom->cells_[static_cast<std::size_t>(row - 1)];
  }
  cells_.erase(cells_.begin() + row);
  switches_.erase(switches_.begin() + row);
}

// Takes back an insert of count rows, with no chain handling and no row checks.
void TFloatColumn::DiscardRows(int at, int count) {
  cells_.erase(cells_.begin() + at, cells_.begin() + at + count);
  switches_.erase(switches_.begin() + at, switches_.begin() + at + count);
}

std::string TFloatColumn::GetCaptionLine(int i) const {
  std::string line = TColumn::GetCaptionLine(i);
  // Only the last caption line gets the units label.
  if (i == CaptionLineCount() - 1 && !units_code_.empty()) {
    line += " (" + UnitsLabel(units_code_, TableUnits()) + ")  ";
  }
  return line;
}

long double TFloatColumn::GetReal(int row) const {
  CheckRow(row);
  return cells_[static_cast<std::size_t>(row)];
}

void TFloatColumn::Store(int row, long double x) {
  long double& cell = cells_[static_cast<std::size_t>(row)];
  // Writing an equal value sends no notification.
  if (cell == x) return;
  cell = x;
  Notify(row);
}

// For each row TargetRows yields, the value is mirrored into the partner: a top value at row r
// also becomes the bottom of row r - 1, and a bottom value at row r becomes the top of row r + 1.
void TFloatColumn::SetReal(int row, long double x) {
  const auto [first, last] = TargetRows(row);
  TFloatColumn* bottom = BottomPartner();
  TFloatColumn* top = TopPartner();
  for (int r = first; r <= last; ++r) {
    Store(r, x);
    if (bottom != nullptr && r > 0 && r - 1 < bottom->RowCount()) bottom->Store(r - 1, x);
    if (top != nullptr && r + 1 < top->RowCount()) top->Store(r + 1, x);
  }
}

std::string TFloatColumn::GetText(int row) const {
  return numeric::FormatGeneral(GetReal(row), numeric::kCellDigits);
}

// Rounds x as the file would store it, returning true with the result in kept, or false when
// FileValue fails. With a factor of 10 and divide false, x is multiplied by 10, rounded by
// FileValue, then divided by 10.
bool TFloatColumn::Kept(long double x, int units, long double& kept) const {
  // Scaling applies only when the file scale names exactly these units.
  const bool scaled = file_scale_.units != 0 && file_scale_.units == units;
  const long double f = file_scale_.factor;
  const bool divide = file_scale_.divide;
  // The writer's and the reader's arithmetic, in that order.
  if (!numeric::FileValue(scaled ? (divide ? x / f : x * f) : x, kept)) return false;
  if (scaled) kept = divide ? kept * f : kept / f;
  return true;
}

long double TFloatColumn::KeptEntry(long double x) const {
  long double kept = 0;
  const Limits range = Range(TableUnits());
  // The limits as the file holds them (1E300 reads as the double nearest).
  if (Kept(x, TableUnits(), kept) && kept >= static_cast<double>(range.min) &&
      kept <= static_cast<double>(range.max))
    return kept;
  // Reached when the value cannot be stored or is outside the range; the message shows the limits
  // at cell precision.
  throw numeric::EntryError("Entry must be between " +
                            numeric::FormatGeneral(range.min, numeric::kCellDigits) + " and " +
                            numeric::FormatGeneral(range.max, numeric::kCellDigits) + ".");
}

void TFloatColumn::CheckText(std::string_view text) const {
  (void)KeptEntry(numeric::Evaluate(text));
}

void TFloatColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  SetReal(row, KeptEntry(numeric::Evaluate(text)));
}

void TFloatColumn::SwitchCell(int row, int from, int to, long double factor) {
  CheckRow(row);
  const auto r = static_cast<std::size_t>(row);
  // A converted value is held as the file keeps it in the new system; the
  // way back gives the value it came from.
  Store(row, switches_[r].Convert(cells_[r], from, to, factor, [&](long double x) {
    long double kept = x;
    // If Kept fails, kept still holds x, so the unrounded value is returned.
    Kept(x, to, kept);
    return kept;
  }));
}

void TFloatColumn::SetUnits(int from, int to) {
  const long double factor = ConversionFactor(units_code_, from, to);
  // A factor of exactly 1 leaves every cell as it is.
  if (factor == 1) return;
  for (int r = 0; r < RowCount(); ++r) SwitchCell(r, from, to, factor);
}

// Cells and switch records are not copied.
std::unique_ptr<TColumn> TFloatColumn::Clone() const {
  auto column = std::make_unique<TFloatColumn>();
  CopyCommonDefinition(*column);
  column->top_depth_ = top_depth_;
  column->units_code_ = units_code_;
  column->default_ = default_;
  column->limits_ = limits_;
  column->file_scale_ = file_scale_;
  return column;
}

}  // namespace korvex::tables
