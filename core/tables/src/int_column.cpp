/*
 * Integer column: reads and writes its default, minimum and maximum after the common column
 * definition, and fills inserted rows with the default. Entry evaluates text as an expression.
 * Only while WindowOpen holds does it reject non-integers and values outside min..max.
 * RoundedEntry then gives the final value. CheckText and SetText both go through Entry, so they
 * apply the same rules.
 */
#include "korvex/tables/int_column.h"

#include <cmath>
#include <string>

#include "korvex/numeric/evaluator.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"

namespace korvex::tables {

// The three values follow the common definition in the same order WriteOwnDefinition writes them.
std::unique_ptr<TColumn> TIntColumn::Read(DefinitionReader& reader, TGridTable&) {
  auto column = std::make_unique<TIntColumn>();
  column->ReadCommonDefinition(reader);
  column->default_ = reader.ReadInteger();
  column->min_ = reader.ReadInteger();
  column->max_ = reader.ReadInteger();
  return column;
}

void TIntColumn::WriteOwnDefinition(DefinitionWriter& writer) const {
  writer.WriteInteger(default_);
  writer.WriteInteger(min_);
  writer.WriteInteger(max_);
}

void TIntColumn::InsertRows(int at, int count) {
  InsertValues(at, count, default_);
}

int TIntColumn::Entry(std::string_view text) const {
  const long double x = numeric::Evaluate(text);
  if (WindowOpen()) {
    // A value within 1e-10 of a whole number counts as an integer, e.g. 3.00000000001; the negated
    // test also rejects NaN, since every comparison with NaN is false.
    if (!(std::fabs(x - std::nearbyint(x)) <= 1e-10L)) {
      throw numeric::EntryError("Entry must be an integer.");
    }
    // Both bounds are inclusive: with min 1 and max 10, both 1 and 10 pass.
    if (x < min_ || x > max_) {
      throw numeric::EntryError("Entry must be between " + std::to_string(min_) + " and " +
                                std::to_string(max_) + ".");
    }
  }
  return RoundedEntry(text, x);
}

void TIntColumn::CheckText(std::string_view text) const {
  (void)Entry(text);
}

void TIntColumn::SetText(int row, std::string_view text) {
  // The row is checked before the text is evaluated, so a bad row throws even for valid text.
  CheckRow(row);
  SetInteger(row, Entry(text));
}

std::unique_ptr<TColumn> TIntColumn::Clone() const {
  auto column = std::make_unique<TIntColumn>();
  CopyCommonDefinition(*column);
  column->default_ = default_;
  column->min_ = min_;
  column->max_ = max_;
  return column;
}

}  // namespace korvex::tables
