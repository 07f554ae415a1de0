/*
 * Exercises the grid table: rows and row groups, sub-tables that a table column builds per row
 * from the prototype picked in a choice column, change marks, observer notices, row-button rules,
 * the identifier registry and a chart table's end. Most tests read small text definitions through
 * the shared Tables fixture, so each test has its own registries and identifiers. The Layers
 * fixture gives its table four rows first, so every row already holds a parameter sub-table. The
 * checks show that a sub-table takes its number from its owner's row, its unit system from its
 * owner, and passes its changed mark up to the owner.
 */
#include "korvex/tables/grid_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/table_observer.h"
#include "korvex/tables/table_registry.h"
#include "table_fixture.h"

namespace korvex::tables {
namespace {

// Records each notice by kind, so a test can check how many arrived and, for cell notices, which
// (column, row) was reported.
struct Recorder : TableObserver {
  std::vector<std::pair<int, int>> cells;
  int row_changes = 0;
  int destroyed = 0;
  void CellChanged(TGridTable&, int column, int row) override { cells.emplace_back(column, row); }
  void RowsChanged(TGridTable&) override { ++row_changes; }
  void TableDestroyed(TGridTable&) override { ++destroyed; }
};

class Layers : public ::testing::Test {
 protected:
  // tables_ is declared before layers_, so the reference binds to a table that has already been
  // read; the four rows built here each get a sub-table in column 2.
  Layers() : tables_(testing::kLayers), layers_(tables_["Layers"]) { layers_.SetRowCount(4); }
  // Column 2 is the 'Parameters' table column of kLayers; the result is null for a row without a
  // sub-table.
  TGridTable* Params(int row) const { return layers_.Cell(2, row).GetSubTable(); }
  testing::Tables tables_;
  TGridTable& layers_;
};

TEST_F(Layers, EveryRowGetsASubTableOfItsChoice) {
  for (int r = 0; r < 4; ++r) {
    ASSERT_NE(Params(r), nullptr);
    // A new row's choice is the first item, Clay, whose prototype in the list (18 17 -1) is
    // identifier 18.
    EXPECT_EQ(Params(r)->Caption(), "Clay");
    EXPECT_EQ(Params(r)->RowCount(), 2);
    // Number is the row index plus one, so row 0 has number 1 and row 3 has number 4.
    EXPECT_EQ(Params(r)->Number(), r + 1);
    EXPECT_EQ(Params(r)->Cell(0, 1).GetText(), "110");
    EXPECT_EQ(Params(r)->Owner(), &layers_);
  }
}

TEST_F(Layers, ChangingTheSoilTypeReplacesTheSubTable) {
  Params(2)->Cell(0, 0).SetReal(125);
  // The observer goes on the old Clay table before the change, so its destroyed count shows the
  // table is thrown away, not reused.
  Recorder watcher;
  Params(2)->SetObserver(&watcher);
  // Choice 2 is the second item, Sand, so prototype 17 replaces the Clay table in row 2.
  layers_.Cell(0, 2).SetInteger(2);
  EXPECT_EQ(watcher.destroyed, 1);
  TGridTable* sand = Params(2);
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->Caption(), "Sand");
  EXPECT_EQ(sand->RowCount(), 2);
  EXPECT_EQ(sand->Cell(0, 0).GetText(), "30");
  // The window caption is the caption followed by the owner's row number: row 2 gives "Sand 3".
  EXPECT_EQ(sand->WindowCaption(), "Sand 3");

  // Back to clay: a fresh table with defaults, the old data are gone.
  layers_.Cell(0, 2).SetText("1");
  EXPECT_EQ(Params(2)->Cell(0, 0).GetText(), "110");
  // Setting the same choice again keeps the sub-table and its data.
  Params(2)->Cell(0, 0).SetReal(99);
  // Row 2 already holds choice 1 here, so this call is no change and the 99 stays.
  layers_.Cell(0, 2).SetInteger(1);
  EXPECT_EQ(Params(2)->Cell(0, 0).GetReal(), 99);
}

TEST_F(Layers, DeletingAndInsertingRowsRenumbersSubTables) {
  TGridTable* third = Params(2);
  TGridTable* fourth = Params(3);
  // Removing row 1 moves the later rows up one; each moved sub-table takes its new row number.
  layers_.DeleteGroup(1);
  ASSERT_EQ(layers_.RowCount(), 3);
  EXPECT_EQ(Params(1), third);
  EXPECT_EQ(third->Number(), 2);
  EXPECT_EQ(fourth->Number(), 3);
  EXPECT_EQ(fourth->WindowCaption(), "Clay 3");
  // A fresh row at 0 pushes every other row down, so the numbers go back up by one.
  layers_.InsertGroup(0);
  EXPECT_EQ(Params(0)->Number(), 1);
  EXPECT_EQ(third->Number(), 3);
  EXPECT_EQ(fourth->Number(), 4);
}

TEST_F(Layers, SubTablesFollowUnitSwitchAndStartInTheOwnersSystem) {
  Params(0)->Cell(0, 0).SetReal(120);
  layers_.SetUnits(2);
  EXPECT_EQ(Params(0)->UnitSystem(), 2);
  // 120 lb/ft^3 becomes about 18.85 kN/m^3 once the owner switches to system 2.
  EXPECT_EQ(Params(0)->Cell(0, 0).GetText(), "18.850497");
  layers_.AppendGroup();
  // A row added after the switch builds its sub-table straight in the owner's system, with SI
  // captions.
  EXPECT_EQ(Params(4)->UnitSystem(), 2);
  EXPECT_EQ(Params(4)->Column(0).GetCaptionLine(0), "Unit Weight (kN/m^3)  ");
}

TEST_F(Layers, ChangedMarks) {
  EXPECT_FALSE(layers_.IsChanged());  // rows made by SetRowCount are no edit
  Params(1)->Cell(1, 0).SetText("5");
  // Column 0 stays unmarked; the edit reaches the owner only through the sub-table column.
  EXPECT_FALSE(layers_.Column(0).IsChanged());
  EXPECT_TRUE(layers_.IsChanged());  // through the sub-table column
  // Clearing the owner also clears its sub-tables, as the next two checks show.
  layers_.ResetChanged();
  EXPECT_FALSE(layers_.IsChanged());
  EXPECT_FALSE(Params(1)->IsChanged());
  layers_.Cell(1, 0).SetReal(0);  // same value: no change
  EXPECT_FALSE(layers_.IsChanged());
  // Removing a row counts as an edit even though no cell value was set.
  layers_.DeleteGroup(3);
  EXPECT_TRUE(layers_.IsChanged());
}

TEST_F(Layers, ObserverSeesCellAndRowChanges) {
  Recorder r;
  layers_.SetObserver(&r);
  layers_.Cell(1, 2).SetText("3*4");
  layers_.AppendGroup();
  // The cell edit gives exactly one cell notice, and the appended row gives one row notice, not
  // one cell notice per new cell.
  ASSERT_EQ(r.cells.size(), 1u);
  EXPECT_EQ(r.cells[0], std::make_pair(1, 2));
  EXPECT_EQ(r.row_changes, 1);
  // layers_ outlives the local Recorder, so it is detached before the Recorder goes out of scope.
  layers_.SetObserver(nullptr);
}

TEST(GridTable, RowGroupsAndRowCount) {
  // RowGroup = 3 makes the table add, insert and delete rows three at a time.
  testing::Tables tables(R"(
object Pairs: TGridTable
  Identifier = 5
  MaxRows = 20
  RowGroup = 3
  Col = {
    1
    1 ('N') True False 0 -5 5
  }
end)");
  TGridTable& t = tables["Pairs"];
  t.SetRowCount(25);  // MaxRows does not apply
  EXPECT_EQ(t.RowCount(), 25);
  EXPECT_EQ(t.Column(0).RowCount(), 25);
  t.SetRowCount(-3);
  EXPECT_EQ(t.RowCount(), 0);
  // From zero rows, one group adds three rows.
  t.AppendGroup();
  EXPECT_EQ(t.RowCount(), 3);
  t.Cell(0, 0).SetInteger(1);
  t.Cell(0, 2).SetInteger(3);
  t.InsertGroup(2);  // before the group that holds row 2, i.e. at row 0
  EXPECT_EQ(t.RowCount(), 6);
  EXPECT_EQ(t.Cell(0, 3).GetInteger(), 1);
  EXPECT_EQ(t.Cell(0, 5).GetInteger(), 3);
  t.DeleteGroup(4);  // rows 3 to 5
  EXPECT_EQ(t.RowCount(), 3);
  // The values 1 and 3 moved to rows 3 and 5 and were deleted with them, so row 0 is an inserted
  // row holding 0.
  EXPECT_EQ(t.Cell(0, 0).GetInteger(), 0);
  // Only three rows remain, so row 3 lies past the end for both deleting and cell access.
  EXPECT_THROW(t.DeleteGroup(3), std::out_of_range);
  EXPECT_THROW(t.Cell(0, 3), std::out_of_range);
  // A group size of 0 is raised to 1.
  t.SetRowGroup(0);
  EXPECT_EQ(t.RowGroup(), 1);
}

TEST(GridTable, RowButtonRules) {
  TableRegistry registry;
  TGridTable t(registry);
  t.SetMinRows(2);
  t.SetMaxRows(2);
  // With MinRows equal to MaxRows the row count is fixed, so the add and delete buttons are
  // hidden.
  EXPECT_FALSE(t.RowButtonsVisible());
  t.SetMaxRows(0);
  // MaxRows 0 means no upper limit, so even 500 rows leave room to add.
  t.SetRowCount(500);
  EXPECT_TRUE(t.CanAddRows());  // no limit
  t.SetMaxRows(20);
  // 25 rows exceed MaxRows 20, so adding is refused, but deleting is allowed because 25 is above
  // MinRows 2.
  t.SetRowCount(25);
  EXPECT_FALSE(t.CanAddRows());
  EXPECT_TRUE(t.CanDeleteRows());
  // At MinRows deleting is refused, and adding is allowed because 2 is below 20.
  t.SetRowCount(2);
  EXPECT_FALSE(t.CanDeleteRows());
  EXPECT_TRUE(t.CanAddRows());
}

TEST(GridTable, MinRowsMustBePositive) {
  TableRegistry registry;
  TGridTable t(registry);
  try {
    t.SetMinRows(0);
    FAIL();
  } catch (const TableError& e) {
    EXPECT_STREQ(e.what(), "Value must be greater than 0");
  }
  // While loading, a bad minimum is raised to 1 instead of throwing.
  t.SetLoading(true);
  t.SetMinRows(-4);
  EXPECT_EQ(t.MinRows(), 1);
}

TEST(TableRegistry, RunningIdentifiersAndSwaps) {
  TableRegistry registry;
  TGridTable a(registry);
  TGridTable b(registry);
  EXPECT_EQ(a.Identifier(), 0);
  EXPECT_EQ(b.Identifier(), 1);
  a.SetIdentifier(2);
  // The counter stood at 2 after a and b, and 2 is held by a, so c gets 3.
  TGridTable c(registry);  // 2 is taken: the counter moves on
  EXPECT_EQ(c.Identifier(), 3);
  // Asking for an identifier that is taken swaps it with the holder: a gets b's old 1.
  b.SetIdentifier(2);  // a had 2: a and b swap
  EXPECT_EQ(a.Identifier(), 1);
  EXPECT_EQ(b.Identifier(), 2);
  EXPECT_EQ(registry.FindByIdentifier(2), &b);
  // At and PositionOf count in order of registration (a, b, c), not by identifier.
  EXPECT_EQ(registry.At(2), &c);
  EXPECT_EQ(registry.PositionOf(c), 2);
  {
    // A table registers itself on construction and leaves the registry when it is destroyed, so
    // the count rises to 4 and falls back to 3.
    TGridTable d(registry);
    EXPECT_EQ(registry.Count(), 4);
  }
  EXPECT_EQ(registry.Count(), 3);
  EXPECT_EQ(registry.FindByIdentifier(99), nullptr);
}

TEST(TableRegistry, IndependentRegistriesDoNotShareIdentifiers) {
  TableRegistry one;
  TableRegistry two;
  // Each registry keeps its own counter and lookup, so both tables get 0 and each is found only in
  // its own registry.
  TGridTable a(one);
  TGridTable b(two);
  EXPECT_EQ(a.Identifier(), 0);
  EXPECT_EQ(b.Identifier(), 0);
  EXPECT_EQ(one.FindByIdentifier(0), &a);
  EXPECT_EQ(two.FindByIdentifier(0), &b);
}

TEST(GridTable, NestedSubTableCaption) {
  testing::Tables tables(R"(
object Outer: TGridTable
  Identifier = 1
  Caption = 'Outer'
  Col = {
    1
    3 ('Sets') True False 'FLEXCOLUMN2' (2)
  }
end
object Middle: TGridTable
  Identifier = 2
  Caption = 'Middle'
  MinRows = 3
  Col = {
    1
    3 ('Points') True False 'FLEXCOLUMN2' (3)
  }
end
object Inner: TGridTable
  Identifier = 3
  Caption = 'Inner'
  Col = {
    1
    2 ('x') True False False 'FLOATCOLUMN2' '' 0.0
  }
end)");
  TGridTable& outer = tables["Outer"];
  // Middle has MinRows 3, so each of its sub-tables is built with three rows, and each of those
  // rows gets an Inner table.
  outer.SetRowCount(2);
  TGridTable* middle = outer.Cell(0, 1).GetSubTable();
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->RowCount(), 3);
  TGridTable* inner = middle->Cell(0, 2).GetSubTable();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer.WindowCaption(), "Outer");
  // Middle sits in Outer's row 1 ("2"), and Inner sits in Middle's row 2, so its caption adds "3"
  // after its owner's number.
  EXPECT_EQ(middle->WindowCaption(), "Middle 2");
  EXPECT_EQ(inner->WindowCaption(), "Inner 2 3");
  inner->Cell(0, 0).SetReal(1);
  // A cell edit two levels down marks the outermost table as changed.
  EXPECT_TRUE(outer.IsChanged());
}

// A prototype that holds the table itself, directly or through another
// prototype, cannot give rows their sub-tables: the insert fails with a
// definition error and leaves every table as it was.
class PrototypeCycle : public ::testing::TestWithParam<const char*> {};

TEST_P(PrototypeCycle, FailsCleanly) {
  testing::Tables tables(GetParam());
  TGridTable& a = tables["A"];
  // The test starts from an empty table, so nothing exists yet that the failed insert could
  // damage.
  a.SetRowCount(0);
  // The count of the plain registry shows whether a partly built sub-table stays registered after
  // the failure.
  const int registered = tables.plain.Count();
  try {
    a.SetRowCount(2);
    FAIL() << "no error";
  } catch (const DefinitionError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be made from a table that contains it"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(a.RowCount(), 0);
  // Every column must be back at zero rows, not just the row count of the table.
  for (int c = 0; c < a.ColumnCount(); ++c) EXPECT_EQ(a.Column(c).RowCount(), 0) << c;
  EXPECT_EQ(tables.plain.Count(), registered);  // no sub-table left behind
  EXPECT_FALSE(a.IsChanged());
}

INSTANTIATE_TEST_SUITE_P(Definitions, PrototypeCycle,
                         ::testing::Values(R"(
object A: TGridTable
  Identifier = 5
  Col = {
    2
    2 ('x') True False False 'FLOATCOLUMN2' '' 0.0
    3 ('Self') True False 'FLEXCOLUMN2' (5)
  }
end)",
                                           R"(
object A: TGridTable
  Identifier = 5
  Col = {
    2
    1 ('n') True False 0 0 9
    3 ('Other') True False 'FLEXCOLUMN2' (6)
  }
end
object B: TGridTable
  Identifier = 6
  MinRows = 2
  Col = {
    1
    3 ('Back') True False 'FLEXCOLUMN2' (5)
  }
end)"));

// 'Loop' picks prototype 5, which is A itself, so only the 'Leaf' choice can be built.
TEST(GridTable, ChoiceThatCannotBeMadeKeepsTheOldSubTable) {
  testing::Tables tables(R"(
object A: TGridTable
  Identifier = 5
  Col = {
    2
    0 ('Kind') True False ('Leaf' 'Loop')
    3 ('Sub') True False 'FLEXCOLUMN2' (6 5)
  }
end
object Leaf: TGridTable
  Identifier = 6
  Caption = 'Leaf'
  Col = {
    1
    2 ('v') True False False 'FLOATCOLUMN2' '' 0.0
  }
end)");
  TGridTable& a = tables["A"];
  a.SetRowCount(1);
  TGridTable* leaf = a.Cell(1, 0).GetSubTable();
  ASSERT_NE(leaf, nullptr);
  leaf->Cell(0, 0).SetReal(4);
  // Choice 2 asks for a sub-table made from A, which contains it, so the change throws.
  EXPECT_THROW(a.Cell(0, 0).SetInteger(2), DefinitionError);
  ASSERT_EQ(a.Cell(1, 0).GetSubTable(), leaf);
  // The Leaf table kept both its place in the row and its value 4.
  EXPECT_EQ(leaf->Cell(0, 0).GetReal(), 4);
}

// A chart table's observer hears of its end while it is still a chart table
// (its window draws the chart from it once more): before, it heard from the
// base destructor and read the chart fields of a destroyed object.
TEST(GridTable, ChartTableIsWholeWhenItsObserverHearsOfItsEnd) {
  // The observer checks the dynamic type at the moment of the notice, which is only still a chart
  // table if the notice comes before the chart part is destroyed.
  struct Whole : TableObserver {
    bool chart = false;
    int y_column = -1;
    void TableDestroyed(TGridTable& table) override {
      const auto* c = dynamic_cast<const TGridTableChart*>(&table);
      chart = c != nullptr;
      if (c) y_column = c->YColumn;
    }
  } observer;
  TableRegistry registry;
  {
    TGridTableChart table(registry);
    table.YColumn = 3;
    table.SetObserver(&observer);
  }
  EXPECT_TRUE(observer.chart);
  EXPECT_EQ(observer.y_column, 3);
}

}  // namespace
}  // namespace korvex::tables
