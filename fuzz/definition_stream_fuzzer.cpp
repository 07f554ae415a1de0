// The table definition stream on arbitrary text. A text that loads must
// write back to a text that loads again and writes the same (what the shell
// saves it can read), and its tables must take rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "korvex/tables/definition_file.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/table_registry.h"

namespace tables = korvex::tables;

namespace {

std::string Written(const tables::TableSet& set) {
  std::ostringstream out;
  tables::WriteDefinitions(out, set);
  return out.str();
}

// Gives every table rows, as a new project does, and then a few more: row
// creation builds sub-tables from their prototypes. Only table errors may
// come out, and the groups inserted before a failing one leave every column
// with the table's row count. Row counts a shipped file would never ask for
// are left out (they only cost memory).
void MakeRows(const tables::TableSet& set) {
  for (int i = 0; i < set.Count(); ++i)
    if (set.At(i).MinRows() > 50 || set.At(i).RowGroup() > 50) return;
  for (int i = 0; i < set.Count(); ++i) {
    tables::TGridTable& t = set.At(i);
    try {
      t.SetRowCount(t.MinRows() + 2);
    } catch (const tables::TableError&) {
      for (int c = 0; c < t.ColumnCount(); ++c)
        if (t.Column(c).RowCount() != t.RowCount()) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string first;
  {
    tables::TableRegistry plain;
    tables::TableRegistry chart;
    try {
      const tables::TableSet set =
          tables::ReadDefinitions(text, tables::StandardTableClasses(plain, chart));
      first = Written(set);
      MakeRows(set);
    } catch (const tables::DefinitionError&) {
      return 0;
    }
  }
  tables::TableRegistry plain;
  tables::TableRegistry chart;
  try {
    const tables::TableSet again =
        tables::ReadDefinitions(first, tables::StandardTableClasses(plain, chart));
    if (Written(again) != first) std::abort();
  } catch (const tables::DefinitionError&) {
    std::abort();  // a written definition that does not read back
  }
  return 0;
}
