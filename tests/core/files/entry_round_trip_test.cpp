// What a table cell takes, the data file keeps: random and extreme entries in
// every column of every bundled example are either refused (the cell keeps
// its value) or saved, read back bit for bit, saved again to the same bytes,
// and analysed by the engine without an unreadable value in the data file or
// in the curve file it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

#include "korvex/engine/analysis.h"
#include "korvex/files/project_files.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/project/data_file_names.h"
#include "korvex/tables/column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_column.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using tables::TColumn;
using tables::TGridTable;

// A cell: a project table, a row and a column, and within a sub-table cell
// optionally a row and a column of the sub-table.
struct CellPath {
  int table;
  int column;
  int sub_column = -1;  // the sub-table's column, row 0
  std::string Name(const ProjectTables& t) const {
    std::string name = t.ProjectTableList()[static_cast<size_t>(table)]->Name() + " column " +
                       std::to_string(column + 1);
    if (sub_column >= 0) name += " sub-table column " + std::to_string(sub_column + 1);
    return name;
  }
};

// The column and its row of a path in a project, or nullptr when the rows
// are not there (a table the save emptied because its option is off).
TColumn* Resolve(const ProjectTables& t, const CellPath& p, int& row) {
  TGridTable* table = t.ProjectTableList()[static_cast<size_t>(p.table)];
  if (table->RowCount() == 0) return nullptr;
  row = 0;
  if (p.sub_column < 0) return &table->Column(p.column);
  TGridTable* sub = table->Column(p.column).GetSubTable(0);
  if (sub == nullptr || sub->RowCount() == 0 || p.sub_column >= sub->ColumnCount()) return nullptr;
  return &sub->Column(p.sub_column);
}

// Whether the data file holds the table with the project's options (the
// tables of options that are off are emptied or left out by the writer).
bool Written(TProgramData& p, const TGridTable& table) {
  const ProjectTables& t = p.Tables();
  const ProblemCodes codes = DeriveProblemCodes(p, false);
  const bool soil = codes.kep == 2 || codes.kep == 3 || codes.kpy == 2;
  if (&table == &t.LongTermDistributedLoads()) return p.LongTermAnalysis && codes.kep == 1;
  if (&table == &t.LongTermSoilLayers()) return p.LongTermAnalysis && soil;
  if (&table == &t.DistributedLoads()) return codes.kep == 1;
  if (&table == &t.SoilLayers() || &table == &t.Surcharges()) return soil;
  if (&table == &t.MEICurves()) return p.ApplyMEICurves;
  return true;
}

std::vector<CellPath> TypedCells(TProgramData& p) {
  std::vector<CellPath> cells;
  const auto& list = p.Tables().ProjectTableList();
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const TGridTable& table = *list[static_cast<size_t>(i)];
    if (table.RowCount() == 0 || !Written(p, table)) continue;
    for (int c = 0; c < table.ColumnCount(); ++c) {
      if (table.Column(c).TypeCode() != tables::TTableColumn::kTypeCode) {
        cells.push_back({i, c});
        continue;
      }
      const TGridTable* sub = table.Column(c).GetSubTable(0);
      for (int sc = 0; sub != nullptr && sc < sub->ColumnCount(); ++sc) cells.push_back({i, c, sc});
    }
  }
  return cells;
}

// Entries at the edges of what a cell, the file and the engine hold (the
// columns' physical limits among them), and random numbers over the whole
// double range.
std::vector<std::string> Entries(std::mt19937_64& random) {
  std::vector<std::string> entries = {
      "1e300",  "-1e300", "1.0000001e300", "1e308",       "-1e309",      "1e4000",
      "1e-320", "-0",     "1.23456789012", "99999999999", "2147483648",  "-2147483649",
      "1/3",    "1e-5",   "12.5",          "-7",          "2^1000*2^30", "1e-300",
      "1e5",    "1e6",    "1e8",           "1e15",        "1e16",        "-1e10"};
  std::uniform_int_distribution<int> exponent(-330, 330);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  for (int i = 0; i < 5; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17ge%d", mantissa(random), exponent(random));
    entries.emplace_back(text);
  }
  return entries;
}

bool SameValue(const TColumn& a, int ra, const TColumn& b, int rb) {
  if (a.TypeCode() == 2) {
    const long double x = a.GetReal(ra), y = b.GetReal(rb);
    return x == y && std::signbit(x) == std::signbit(y);
  }
  if (a.TypeCode() == 0 || a.TypeCode() == 1) return a.GetInteger(ra) == b.GetInteger(rb);
  return a.GetText(ra) == b.GetText(rb);
}

class EntryRoundTrip : public ProjectTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EntryRoundTrip, EveryColumnKeepsWhatItTakes) {
  const std::string copy = Path(fs::path(GetParam()).filename().string());
  fs::copy_file(kSourceDir / "examples" / GetParam(), copy);
  std::mt19937_64 random(std::hash<std::string>{}(GetParam()));
  ASSERT_NO_THROW(OpenProject(project, copy, FileVersionForPath(copy), dialogs));
  auto reopened_tables = ProjectTables::FromFile(kSourceDir / "core" / "tables" / "definitions" /
                                                 "project_tables.ktd");
  TProgramData reopened(*reopened_tables);
  int accepted = 0, refused = 0;
  for (const CellPath& path : TypedCells(project)) {
    for (const std::string& entry : Entries(random)) {
      int row = 0;
      TColumn* column = Resolve(tables(), path, row);
      if (column == nullptr) break;
      const std::string before = column->GetText(row);
      try {
        column->SetText(row, entry);
      } catch (const numeric::NumericError&) {
        ++refused;
        EXPECT_EQ(column->GetText(row), before) << path.Name(tables()) << " " << entry;
        continue;
      }
      ++accepted;
      SaveProject(project);
      const std::string saved = ReadText(copy);
      column = Resolve(tables(), path, row);
      if (column == nullptr) break;  // the save emptied the table (option off)
      ASSERT_NO_THROW(OpenProject(reopened, copy, FileVersionForPath(copy), dialogs))
          << path.Name(tables()) << " " << entry;
      int read_row = 0;
      const TColumn* read = Resolve(*reopened_tables, path, read_row);
      ASSERT_NE(read, nullptr) << path.Name(tables()) << " " << entry;
      EXPECT_TRUE(SameValue(*column, row, *read, read_row))
          << path.Name(tables()) << " " << entry << ": " << column->GetText(row) << " read as "
          << read->GetText(read_row);
      SaveProject(reopened);
      EXPECT_EQ(ReadText(copy), saved) << path.Name(tables()) << " " << entry;
      // Neither the data file nor what the engine writes from it (the
      // curve file of the p-y curves) holds a value it cannot read back.
      const engine::Analysis a = engine::analyse(saved);
      if (a.error) {
        EXPECT_EQ(a.error->message.find("UNREADABLE VALUE"), std::string::npos)
            << path.Name(tables()) << " " << entry << ": " << a.error->message;
      }
      WriteText(copy, saved);
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
}

INSTANTIATE_TEST_SUITE_P(Examples, EntryRoundTrip, ::testing::ValuesIn(Examples()),
                         [](const auto& p) {
                           std::string name = fs::path(p.param).stem().string();
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace korvex::project::testing
