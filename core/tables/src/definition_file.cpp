/*
 * Reads and writes a text list of table definitions, each written as "object Name: Class", then
 * "Property = value" lines, then "end". ReadDefinitions looks up each class name in the TableClass
 * list and builds the table through that entry's factory and registry. It then hands every
 * property to the table's ReadProperty while loading is set. WriteDefinitions writes the same
 * layout back through WriteProperties, and a TableSet keeps the tables in file order.
 */
#include "korvex/tables/definition_file.h"

#include <iterator>
#include <sstream>

#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/table_error.h"

namespace korvex::tables {

// These are the two class entries offered by default; each one makes its table in its own
// registry.
std::vector<TableClass> StandardTableClasses(TableRegistry& plain, TableRegistry& chart) {
  return {
      {"TGridTable", &plain, [](TableRegistry& r) { return std::make_unique<TGridTable>(r); }},
      {"TGridTableChart", &chart,
       [](TableRegistry& r) { return std::make_unique<TGridTableChart>(r); }},
  };
}

// A linear search by name returns the first match, or nullptr when there is none.
TGridTable* TableSet::Find(std::string_view name) const noexcept {
  for (const auto& t : tables_) {
    if (t->Name() == name) return t.get();
  }
  return nullptr;
}

TableSet ReadDefinitions(std::string_view text, std::span<const TableClass> classes) {
  DefinitionReader reader(text);
  TableSet set;
  while (reader.NextValue() != DefinitionReader::Kind::kEnd) {
    if (reader.ReadName() != "object") reader.Fail("\"object\" was expected");
    std::string name = reader.ReadName();
    reader.ReadSymbol(':');
    const int class_line = reader.Line();
    const std::string class_name = reader.ReadName();
    const TableClass* cls = nullptr;
    // There is no break, so the last entry with a matching name is the one used.
    for (const TableClass& c : classes) {
      if (c.name == class_name) cls = &c;
    }
    if (cls == nullptr) throw DefinitionError("Class " + class_name + " not found", class_line);
    if (set.Find(name) != nullptr) {
      throw DefinitionError("A table named " + name + " already exists", class_line);
    }
    std::unique_ptr<TGridTable> table = cls->create(*cls->registry);
    table->SetName(std::move(name));
    // Loading stays on while properties are read; for example, SetMinRows then takes a value of 0
    // or less as 1 instead of throwing.
    table->SetLoading(true);
    for (;;) {
      // Running out of text before "end" is an error rather than a silently finished table.
      if (reader.NextValue() == DefinitionReader::Kind::kEnd) reader.Fail("\"end\" was expected");
      const int line = reader.Line();
      const std::string property = reader.ReadName();
      if (property == "end") break;
      reader.ReadSymbol('=');
      // ReadProperty returns false for a name the table does not know. The error carries the line
      // of the property name.
      if (!table->ReadProperty(property, reader)) {
        throw DefinitionError("Unknown property " + property, line);
      }
    }
    table->SetLoading(false);
    set.Add(std::move(table));
  }
  return set;
}

TableSet ReadDefinitions(std::istream& in, std::span<const TableClass> classes) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadDefinitions(text, classes);
}

void WriteDefinitions(std::ostream& out, const TableSet& tables) {
  DefinitionWriter writer(out);
  for (int i = 0; i < tables.Count(); ++i) {
    const TGridTable& t = tables.At(i);
    // A blank line separates consecutive objects.
    if (i > 0) writer.NewLine();
    writer.WriteName("object");
    // The colon is written on the name; the reader scans it back as a name followed by the ":"
    // symbol.
    writer.WriteName(t.Name() + ":");
    writer.WriteName(t.ClassName());
    writer.Indent(1);
    t.WriteProperties(writer);
    writer.Indent(-1);
    writer.NewLine();
    writer.WriteName("end");
    writer.NewLine();
  }
}

}  // namespace korvex::tables
