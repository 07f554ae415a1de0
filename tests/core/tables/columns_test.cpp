/*
 * Tests the column types of a grid table: defaults, typed access, evaluating and checking entered
 * text, unit labels and conversion, row-group sharing, top/depth pairs and sub-table columns. Most
 * tests share one fixture table built from the kMixed definition. Cells are addressed as
 * Cell(column, row). Entry failures are read through EntryMessage, so each test can compare the
 * exact message and then check that the cell still holds its earlier value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/int_column.h"
#include "korvex/tables/string_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"
#include "table_fixture.h"

namespace korvex::tables {
namespace {

using numeric::EntryError;

// Defines five columns, in order: a two-item choice, an integer with default 5 and range 0 to 100,
// a two-line float with a unit code and default 2.5, a text column with default 'none', and a
// float shared across a row group. RowGroup = 2 pairs the rows as 0–1 and 2–3.
constexpr std::string_view kMixed = R"(
object Mixed: TGridTable
  Identifier = 1
  Caption = 'Mixed'
  RowGroup = 2
  Col = {
    5
    0 ('Mode') True False ('One' 'Two')
    1 ('Node') True False 5 0 100
    2 ('Unit' 'Weight') True False False 'FLOATCOLUMN2' 'F/L2^3' 2.5
    4 ('Note') True False 'none' 0.0
    2 ('Shared') True True False 'FLOATCOLUMN2' '' 0.0
  }
end
)";

// Runs f and returns the text of the EntryError it raises, or "no error" when nothing is thrown.
// Any other exception passes through to the test.
std::string EntryMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const EntryError& e) {
    return e.what();
  }
  return "no error";
}

// tables_ is declared before t_, so it is built first; t_ is a reference into it and would dangle
// if the order were swapped. Four rows give two full row groups.
class Columns : public ::testing::Test {
 protected:
  Columns() : tables_(kMixed), t_(tables_["Mixed"]) { t_.SetRowCount(4); }
  testing::Tables tables_;
  TGridTable& t_;
};

// Row 3 of each column holds that column's default. Row 3 of column 0 reads "1", the first item of
// the choice column.
TEST_F(Columns, NewRowsTakeDefaults) {
  EXPECT_EQ(t_.Cell(0, 3).GetText(), "1");
  EXPECT_EQ(t_.Cell(1, 3).GetInteger(), 5);
  EXPECT_EQ(t_.Cell(2, 3).GetText(), "2.5");
  EXPECT_EQ(t_.Cell(3, 3).GetText(), "none");
}

// Each access uses a method that does not match the kind of column it touches, including GetObject
// on the text column. Every one must raise InvalidCastError with the same message. If an access
// returns normally, ADD_FAILURE records it and the loop goes on to the next one.
TEST_F(Columns, WrongTypeAccess) {
  for (const auto& access : std::vector<std::function<void()>>{
           [&] { t_.Cell(0, 0).GetReal(); }, [&] { t_.Cell(1, 0).SetReal(1); },
           [&] { t_.Cell(2, 0).GetInteger(); }, [&] { t_.Cell(3, 0).SetInteger(1); },
           [&] { t_.Cell(2, 0).GetSubTable(); }, [&] { t_.Column(3).GetObject(0); }}) {
    try {
      access();
      ADD_FAILURE() << "no error";
    } catch (const InvalidCastError& e) {
      EXPECT_STREQ(e.what(), "Data of wrong type");
    }
  }
}

// "1/3" is evaluated and shown with eight significant digits. "12*2.5" stores 30. "2+" cannot be
// parsed, so the entry is refused.
TEST_F(Columns, FloatEntryEvaluatesAndShowsEightDigits) {
  t_.Cell(2, 0).SetText("1/3");
  EXPECT_EQ(t_.Cell(2, 0).GetText(), "0.33333333");
  t_.Cell(2, 0).SetText("12*2.5");
  EXPECT_EQ(t_.Cell(2, 0).GetReal(), 30);
  EXPECT_EQ(EntryMessage([&] { t_.Cell(2, 0).SetText("2+"); }),
            "Entry could not be evaluated:\ninvalid expression");
  EXPECT_EQ(t_.Cell(2, 0).GetReal(), 30);  // the cell keeps its value
}

// "1+1" is accepted because its result, 2, is whole. "1.5" is not whole. "1e20" is refused with a
// different message, and 2 survives both refusals.
TEST_F(Columns, EnumEntryMustBeIntegral) {
  t_.Cell(0, 1).SetText("1+1");
  EXPECT_EQ(t_.Cell(0, 1).GetInteger(), 2);
  EXPECT_EQ(EntryMessage([&] { t_.Cell(0, 1).SetText("1.5"); }), "Value must be an integer.");
  EXPECT_EQ(EntryMessage([&] { t_.Cell(0, 1).SetText("1e20"); }), "1e20 is not a valid number.");
  EXPECT_EQ(t_.Cell(0, 1).GetInteger(), 2);
}

// While the window is open, a non-whole entry and an entry outside 0..100 are refused. A value
// within a tiny distance of a whole number, such as 7.00000000001, is taken as 7. With the window
// closed, values are rounded half to even (2.5 → 2, 3.5 → 4), the range is not applied (500 is
// stored), and 3e9 is still refused.
TEST_F(Columns, IntegerEntryIsCheckedOnlyWhileTheWindowIsOpen) {
  t_.SetWindowOpen(true);
  EXPECT_EQ(EntryMessage([&] { t_.Cell(1, 0).SetText("2.5"); }), "Entry must be an integer.");
  EXPECT_EQ(EntryMessage([&] { t_.Cell(1, 0).SetText("101"); }),
            "Entry must be between 0 and 100.");
  EXPECT_EQ(EntryMessage([&] { t_.Cell(1, 0).SetText("-1"); }), "Entry must be between 0 and 100.");
  t_.Cell(1, 0).SetText("7.00000000001");
  EXPECT_EQ(t_.Cell(1, 0).GetInteger(), 7);
  t_.SetWindowOpen(false);
  t_.Cell(1, 0).SetText("2.5");  // file reading: rounded, halves to even
  EXPECT_EQ(t_.Cell(1, 0).GetInteger(), 2);
  t_.Cell(1, 0).SetText("3.5");
  EXPECT_EQ(t_.Cell(1, 0).GetText(), "4");
  t_.Cell(1, 0).SetText("500");
  EXPECT_EQ(t_.Cell(1, 0).GetInteger(), 500);
  EXPECT_EQ(EntryMessage([&] { t_.Cell(1, 0).SetText("3e9"); }), "3e9 is not a valid number.");
}

// What a cell takes is what the data file keeps: the value of its 8-digit
// text read as a double; a value the file cannot hold as a finite double, or
// beyond the column's limits, is refused with the range and stores nothing.
TEST_F(Columns, FloatEntryIsKeptAsTheDataFileHoldsIt) {
  // Column 2 is accessed directly as a float column so that SetText, SetLimits and CheckText can
  // be called with a row index or without a cell.
  auto& weight = static_cast<TFloatColumn&>(t_.Column(2));
  struct Kept {
    const char* typed;
    long double kept;
  };
  // Shows the eight-digit round trip: 123456789 is kept as 1.2345679e8. The signbit check rejects
  // a stored negative zero, so "-0" must come back as +0.
  for (const Kept& k : {Kept{"1/3", static_cast<long double>(0.33333333)},
                        Kept{"123456789", static_cast<long double>(1.2345679e8)},
                        Kept{"0.1", static_cast<long double>(0.1)},
                        Kept{"1e-320", 0.0L},  // below the normal doubles: read as 0
                        Kept{"-0", 0.0L}, Kept{"1E300", static_cast<long double>(1e300)}}) {
    weight.SetText(0, k.typed);
    EXPECT_EQ(weight.GetReal(0), k.kept) << k.typed;
    EXPECT_FALSE(std::signbit(weight.GetReal(0)) && k.kept == 0) << k.typed;
  }
  weight.SetText(0, "2");
  // Row 0 is set to 2 first so that each refusal can be shown to leave it unchanged. Entries that
  // overflow a double or fall outside the default ±1E300 all give the same range message.
  for (const char* refused : {"1e309", "-1e309", "1e4000", "2e300", "-1.0000001e300", "10^400"}) {
    EXPECT_EQ(EntryMessage([&] { weight.SetText(0, refused); }),
              "Entry must be between -1E300 and 1E300.")
        << refused;
    EXPECT_EQ(weight.GetReal(0), 2) << refused;
  }
  weight.SetLimits(0, 100);
  EXPECT_EQ(EntryMessage([&] { weight.SetText(0, "-1e-9"); }), "Entry must be between 0 and 100.");
  EXPECT_EQ(EntryMessage([&] { weight.CheckText("100.00001"); }),
            "Entry must be between 0 and 100.");
  EXPECT_EQ(weight.GetReal(0), 2);
  // CheckText only validates. A value inside the limits raises nothing and leaves row 0 at 2.
  weight.CheckText("100");  // taken: nothing raised, nothing stored
  EXPECT_EQ(weight.GetReal(0), 2);
}

// A column the data file writes scaled (feet as inches) keeps what the
// reader gives back after the writer's rounding of the scaled value.
TEST_F(Columns, ScaledFloatEntryKeepsTheReadBackValue) {
  auto& weight = static_cast<TFloatColumn&>(t_.Column(2));
  // With a factor of 12 and false, 1.23456789 ft is written as 1.23456789 × 12 = 14.81481468 in,
  // rounded to 14.814815, and read back as 14.814815 / 12.
  weight.SetFileScaling({1, 12, false});
  weight.SetText(0, "1.23456789");  // written as 14.814815 in
  EXPECT_EQ(weight.GetReal(0), static_cast<long double>(14.814815) / 12.0L);
  // With 1728 and true the value is divided instead: 110.123456 / 1728 = 0.0637288518…, written as
  // 0.063728852 and read back times 1728.
  weight.SetFileScaling({1, 1728, true});
  weight.SetText(0, "110.123456");  // written as 0.063728852 lb/in^3
  EXPECT_EQ(weight.GetReal(0), static_cast<long double>(0.063728852) * 1728.0L);
  // 1e300 ft would be 1.2e301 in: still a double, taken; 1e308 ft is not.
  weight.SetFileScaling({1, 12, false});
  weight.SetLimits(-1e308L, 1e308L);
  // 1e308 lies inside the limits, but 1e308 × 12 exceeds the largest double, so the scaled write
  // is refused with the limits message.
  EXPECT_EQ(EntryMessage([&] { weight.SetText(0, "1e308"); }),
            "Entry must be between -1E308 and 1E308.");
  t_.SetUnits(2);  // the scale belongs to English units only
  weight.SetText(0, "1e308");
  EXPECT_EQ(weight.GetReal(0), static_cast<long double>(1e308));
}

TEST_F(Columns, EnumEntryMustBeOneOfTheItems) {
  EXPECT_EQ(EntryMessage([&] { t_.Cell(0, 1).SetText("3"); }), "Entry must be between 1 and 2.");
  EXPECT_EQ(EntryMessage([&] { t_.Cell(0, 1).SetText("0"); }), "Entry must be between 1 and 2.");
  EXPECT_EQ(EntryMessage([&] { t_.Column(0).CheckText("-1"); }), "Entry must be between 1 and 2.");
  EXPECT_EQ(t_.Cell(0, 1).GetInteger(), 1);
}

TEST_F(Columns, GroupSharedWritesTheWholeRowGroup) {
  t_.Cell(4, 3).SetReal(9);
  EXPECT_EQ(t_.Cell(4, 2).GetReal(), 9);
  EXPECT_EQ(t_.Cell(4, 3).GetReal(), 9);
  EXPECT_EQ(t_.Cell(4, 1).GetReal(), 0);
  t_.Cell(4, 0).SetText("4");
  EXPECT_EQ(t_.Cell(4, 1).GetReal(), 4);
  EXPECT_EQ(t_.Cell(4, 2).GetReal(), 9);
  // Unshared columns write one row only.
  t_.Cell(2, 0).SetReal(1);
  EXPECT_EQ(t_.Cell(2, 1).GetReal(), 2.5);
}

TEST_F(Columns, CaptionLinesCarryTheUnitLabel) {
  const TColumn& c = t_.Column(2);
  EXPECT_EQ(c.CaptionLineCount(), 2);
  EXPECT_EQ(c.GetCaptionLine(0), "Unit");
  // The second caption line gets the unit label in parentheses and two trailing blanks, and the
  // label changes with the unit system. A column with an empty unit code gets no label.
  EXPECT_EQ(c.GetCaptionLine(1), "Weight (lbs/ft^3)  ");
  t_.SetUnits(2);
  EXPECT_EQ(c.GetCaptionLine(1), "Weight (kN/m^3)  ");
  t_.SetUnits(3);
  EXPECT_EQ(c.GetCaptionLine(1), "Weight (F/L^3)  ");
  EXPECT_EQ(t_.Column(4).GetCaptionLine(0), "Shared");  // no code, no label
}

TEST_F(Columns, UnitSwitchConvertsByTheCode) {
  t_.Cell(2, 0).SetReal(120);
  t_.SetUnits(2);
  // 120 lb/ft^3 = 120 * 4.4482216 N / (0.3048 m)^3.
  EXPECT_NEAR(static_cast<double>(t_.Cell(2, 0).GetReal()),
              120 * 4.4482216152605e-3 / std::pow(0.3048, 3), 1e-5);
  EXPECT_EQ(t_.Cell(2, 0).GetText(), "18.850497");
  t_.SetUnits(3);  // nothing converts to or from the symbolic system
  EXPECT_EQ(t_.Cell(2, 0).GetText(), "18.850497");
  // Leaving the symbolic system does not convert either, so the value read back in system 1 is
  // still 18.850497.
  t_.SetUnits(1);
  EXPECT_NEAR(static_cast<double>(t_.Cell(2, 0).GetReal()), 18.850497, 1e-5);
}

TEST_F(Columns, ColumnWidthUsesWidestCaptionAndMinimum) {
  // Measures every character as 7 pixels. The second argument is the screen resolution in pixels
  // per inch.
  const auto chars = [](std::string_view s) { return static_cast<int>(s.size()) * 7; };
  // "Weight (lbs/ft^3)  " plus two blanks: 21 characters.
  EXPECT_EQ(t_.Column(2).ColumnWidth(chars, 96), 21 * 7);
  // At 960 per inch, half an inch is 480, which is wider than the 147 the caption needs. Column 3
  // needs "Note" plus two blanks, 6 × 7 = 42.
  EXPECT_EQ(t_.Column(2).ColumnWidth(chars, 960), 480);  // half an inch
  EXPECT_EQ(t_.Column(0).ColumnWidth(chars, 96), 144);   // 1.5 inches
  EXPECT_EQ(t_.Column(3).ColumnWidth(chars, 96), 6 * 7);
}

// The first column is flagged as a top and is followed by its bottom column. Each row's top equals
// the previous row's bottom, and changing either side updates the other.
TEST(TopDepthColumns, PairStaysContinuous) {
  testing::Tables tables(R"(
object Depths: TGridTable
  Identifier = 3
  Col = {
    2
    2 ('Top') True False True 'FLOATCOLUMN2' 'L2' 0.0
    2 ('Bottom') True False False 'FLOATCOLUMN2' 'L2' 0.0
  }
end)");
  TGridTable& t = tables["Depths"];
  t.SetRowCount(3);
  t.Cell(1, 0).SetReal(10);  // bottom of row 0 sets the top of row 1
  EXPECT_EQ(t.Cell(0, 1).GetReal(), 10);
  t.Cell(1, 1).SetReal(20);
  EXPECT_EQ(t.Cell(0, 2).GetReal(), 20);
  t.Cell(0, 2).SetReal(25);  // top of row 2 sets the bottom of row 1
  EXPECT_EQ(t.Cell(1, 1).GetReal(), 25);
  t.Cell(1, 2).SetReal(40);

  // Before the insert, row 1 spans 10..25 and row 2 spans 25..40. The new row 1 starts and ends at
  // 10, and the shifted old row keeps its top of 10.
  t.InsertGroup(1);  // new row 1 spans from 10 to the old row 1's top
  EXPECT_EQ(t.Cell(0, 1).GetReal(), 10);
  EXPECT_EQ(t.Cell(1, 1).GetReal(), 10);
  EXPECT_EQ(t.Cell(0, 2).GetReal(), 10);

  // Deleting the shifted 10..25 row leaves the former 25..40 row at index 2. Its top moves to 10,
  // the bottom of row 1, and its bottom stays at 40.
  t.DeleteGroup(2);  // the row after the deleted one starts where row 1 ends
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.Cell(0, 2).GetReal(), 10);
  EXPECT_EQ(t.Cell(1, 2).GetReal(), 40);
}

// The definition loads without error. The check that the top column is followed by a float column
// runs only when rows are added, so SetRowCount must throw.
TEST(TopDepthColumns, MustBeFollowedByAFloatColumn) {
  testing::Tables tables(R"(
object Bad: TGridTable
  Identifier = 3
  Col = {
    2
    2 ('Top') True False True 'FLOATCOLUMN2' 'L2' 0.0
    1 ('Node') True False 0 0 9
  }
end)");
  try {
    tables["Bad"].SetRowCount(1);
    FAIL();
  } catch (const DefinitionError& e) {
    EXPECT_STREQ(e.what(), "If column if a topdepth then the next column must be a float column");
  }
}

// The two columns before the faulty top column must not keep the rows added before the check
// fails. The second attempt shows that a failed attempt leaves nothing behind that would change
// the result of a retry.
TEST(TopDepthColumns, FailedInsertLeavesEveryColumnAsItWas) {
  testing::Tables tables(R"(
object Bad: TGridTable
  Identifier = 3
  Col = {
    4
    0 ('Kind') True False ('a' 'b')
    2 ('Depth') True False False 'FLOATCOLUMN2' 'L2' 0.0
    2 ('Top') True False True 'FLOATCOLUMN2' 'L2' 0.0
    1 ('Node') True False 0 0 9
  }
end)");
  TGridTable& t = tables["Bad"];
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(t.SetRowCount(3), DefinitionError);
    EXPECT_EQ(t.RowCount(), 0);
    for (int c = 0; c < t.ColumnCount(); ++c) EXPECT_EQ(t.Column(c).RowCount(), 0) << c;
  }
}

TEST(SubTableColumn, ButtonCaptionAndOwnObjects) {
  testing::Tables tables(testing::kLayers);
  TGridTable& layers = tables["Layers"];
  layers.SetRowCount(2);
  const auto& column = dynamic_cast<const TTableColumn&>(layers.Column(2));
  // The button caption is the one-based row number followed by the sub-table name. When choice 3
  // has no prototype, there is no sub-table and the name part is empty.
  EXPECT_EQ(column.ButtonCaption(1), "2: Clay");
  layers.Cell(0, 1).SetInteger(3);  // no prototype for this choice
  EXPECT_EQ(layers.Cell(2, 1).GetSubTable(), nullptr);
  EXPECT_EQ(column.ButtonCaption(1), "2: ");

  struct Curve : RowObject {
    bool changed = true;
    int units = 1;
  };
  // The hooks create, query, reset and re-unit the per-row objects. After they are installed,
  // setting choice 3 on row 0 gives column 2 a Curve object where there was none before.
  layers.on_init_row = [](TGridTable&, int, int) { return std::make_unique<Curve>(); };
  layers.on_get_changed = [](const RowObject& o) { return static_cast<const Curve&>(o).changed; };
  layers.on_reset_changed = [](RowObject& o) { static_cast<Curve&>(o).changed = false; };
  layers.on_set_units = [](RowObject& o, int system) { static_cast<Curve&>(o).units = system; };
  layers.Cell(0, 0).SetInteger(3);
  auto* curve = dynamic_cast<Curve*>(layers.Column(2).GetObject(0));
  ASSERT_NE(curve, nullptr);
  // ResetChanged, IsChanged and SetUnits on the table reach the row object through
  // on_reset_changed, on_get_changed and on_set_units.
  layers.ResetChanged();
  EXPECT_FALSE(curve->changed);
  curve->changed = true;
  EXPECT_TRUE(layers.IsChanged());
  layers.SetUnits(2);
  EXPECT_EQ(curve->units, 2);
}

}  // namespace
}  // namespace korvex::tables
