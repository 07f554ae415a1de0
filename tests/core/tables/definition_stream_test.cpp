/*
 * Tests the definition text format at three levels. First, DefinitionWriter output read back by
 * DefinitionReader gives the same strings, lists, booleans, integers and reals, and bad tokens
 * raise DefinitionError with fixed messages. Second, ReadDefinitions is driven through LoadError,
 * which turns any load into its error text and line or "no error". Third, older column forms are
 * parsed into testing::Tables and written back by WriteDefinitions, and the tests search the
 * written text for the expected fragments.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/string_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"
#include "table_fixture.h"

namespace korvex::tables {
namespace {

TEST(DefinitionPrimitives, ReadTheWrittenValues) {
  std::ostringstream out;
  DefinitionWriter w(out);
  const std::string odd = "it's\ta \"line\"\nnext\x7f";
  w.WriteListBegin();
  w.WriteString(odd);
  w.WriteString("");
  w.WriteListEnd();
  w.NewLine();
  w.WriteBoolean(true);
  w.WriteInteger(-2147483648LL);
  w.WriteFloat(0.1L);
  w.WriteFloat(2);
  w.WriteFloat(-1.5e-300L);
  EXPECT_EQ(out.str().substr(0, 2), "('");

  DefinitionReader r(out.str());
  r.ReadListBegin();
  EXPECT_EQ(r.ReadString(), odd);
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_TRUE(r.EndOfList());
  r.ReadListEnd();
  EXPECT_EQ(r.Line(), 2);
  EXPECT_TRUE(r.ReadBoolean());
  // 2147483648 does not fit in an int, so a literal -2147483648 would be a long; writing
  // -2147483647 - 1 keeps the expected value an int, the 32-bit minimum written above.
  EXPECT_EQ(r.ReadInteger(), -2147483647 - 1);
  // Exact equality with 0.1L means the writer keeps every digit of a long double. NextValue only
  // peeks at the kind of the next token and consumes nothing.
  EXPECT_EQ(r.ReadFloat(), 0.1L);
  EXPECT_EQ(r.NextValue(), DefinitionReader::Kind::kReal);
  // The writer escapes these characters, so the odd string must survive the round trip: it holds a
  // quote, a tab, double quotes, a line feed and DEL.
  EXPECT_EQ(r.ReadFloat(), 2);
  EXPECT_EQ(r.ReadFloat(), -1.5e-300L);
  EXPECT_EQ(r.NextValue(), DefinitionReader::Kind::kEnd);
}

TEST(DefinitionPrimitives, StringsJoinAcrossLinesAndComments) {
  DefinitionReader r("'ab' + // first part\n  'c'#13#10'd' 7");
  EXPECT_EQ(r.ReadString(), "abc\r\nd");
  EXPECT_EQ(r.Line(), 2);
  EXPECT_EQ(r.ReadFloat(), 7);  // an integer reads as a real
}

// One bad input and the exact text its DefinitionError must carry.
struct BadToken {
  const char* text;
  const char* message;
};

class BadPrimitive : public ::testing::TestWithParam<BadToken> {};

// Each text is read as a string and then an integer; whichever read fails first must throw.
// Reaching FAIL means both reads succeeded. For example, "'a' 1.5" passes the string read and
// fails the integer read.
TEST_P(BadPrimitive, RaisesDefinitionError) {
  DefinitionReader r(GetParam().text);
  try {
    r.ReadString();
    r.ReadInteger();
    FAIL() << GetParam().text;
  } catch (const DefinitionError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, BadPrimitive,
    ::testing::Values(BadToken{"'open", "Unterminated string"},
                      BadToken{"'a' +", "A string was expected after +"},
                      BadToken{"#300", "Invalid character code"},
                      BadToken{"5", "A string was expected"},
                      BadToken{"'a' 99999999999", "Invalid integer 99999999999"},
                      BadToken{"'a' 1.5", "An integer was expected"},
                      BadToken{"'a' \x01", "Unexpected character in definition"},
                      BadToken{"'a' \xff\xfe", "Unexpected character in definition"}));

// Fresh registries on every call keep a table name from one load from clashing with the next. The
// line is stored only when an error is thrown.
std::string LoadError(const std::string& text, int* line = nullptr) {
  TableRegistry plain;
  TableRegistry chart;
  try {
    ReadDefinitions(text, StandardTableClasses(plain, chart));
  } catch (const DefinitionError& e) {
    if (line) *line = e.Line();
    return e.what();
  }
  return "no error";
}

std::string WithCol(const std::string& col) {
  return "object T: TGridTable\n  Identifier = 1\n  Col = {\n" + col + "\n  }\nend\n";
}

TEST(ColumnStream, ErrorMessages) {
  EXPECT_EQ(LoadError(WithCol("x")), "Error reading column count");
  EXPECT_EQ(LoadError(WithCol("-1")), "Error reading column count");
  EXPECT_EQ(LoadError(WithCol("'2'")), "Error reading column count");
  EXPECT_EQ(LoadError(WithCol("1 7 ('a') True False")), "Error Column Class not defined");
  int line = 0;
  EXPECT_EQ(LoadError(WithCol("2\n1 ('a') True False 0 0 9\n2 ('b') True 'x'"), &line),
            "Error occurred when creating column 1: True or False was expected");
  EXPECT_EQ(line, 6);
  // With a count of 2 but one column given, column 1 starts at the closing brace, where a class
  // integer is expected.
  EXPECT_EQ(LoadError(WithCol("2\n1 ('a') True False 0 0 9")),
            "Error occurred when creating column 1: An integer was expected");
  // A class 0 column's choice list must hold only strings, so the 5 fails.
  EXPECT_EQ(LoadError(WithCol("1 0 ('a') True False ('x' 5)")),
            "Error occurred when creating column 0: A string was expected");
  EXPECT_EQ(LoadError(WithCol("2\n1 ('a') True False 0 0 9\n\x01"), &line),
            "Error occurred when creating column 1: Unexpected character in definition");
  EXPECT_EQ(line, 6);
}

// Unknown class, unknown property, missing end, missing object, a repeated table name and a
// missing "=" each have their own message.
TEST(ColumnStream, FileStructureErrors) {
  EXPECT_EQ(LoadError("object T: TQuery\nend"), "Class TQuery not found");
  EXPECT_EQ(LoadError("object T: TGridTable\n  Colour = 5\nend"), "Unknown property Colour");
  EXPECT_EQ(LoadError("object T: TGridTable\n  Identifier = 5"), "\"end\" was expected");
  EXPECT_EQ(LoadError("table T"), "\"object\" was expected");
  EXPECT_EQ(LoadError("object T: TGridTable\nend\nobject T: TGridTable\nend"),
            "A table named T already exists");
  EXPECT_EQ(LoadError("object T: TGridTable\n  Caption 'x'\nend"), "\"=\" was expected");
}

// A billion columns fails as soon as column 0 finds the brace instead of a class. An unclosed
// 100000-character string is refused. NUL, 0x01 and 0xff inside quotes are accepted, unlike the
// same bytes outside quotes above. 1e99999 is out of a real's range.
TEST(ColumnStream, HostileDefinitionsFailCleanly) {
  std::string huge = WithCol("1000000000");  // a count far beyond the columns given
  EXPECT_EQ(LoadError(huge), "Error occurred when creating column 0: An integer was expected");
  std::string long_string = "object T: TGridTable\n  Caption = '" + std::string(100000, 'a');
  EXPECT_EQ(LoadError(long_string), "Unterminated string");
  const std::string binary = std::string("object T: TGridTable\n  Caption = '") +
                             std::string("\0\x01\xff", 3) + "'\nend\n";
  EXPECT_EQ(LoadError(binary), "no error");
  EXPECT_EQ(LoadError(WithCol("1 2 ('a') True False False 'FLOATCOLUMN2' '' 1e99999")),
            "Error occurred when creating column 0: Invalid number 1e99999");
}

// The old float form ends at the units code with no default value; the default is then 0, and a
// new row shows "0".
TEST(ColumnStream, OldFloatFormHasNoDefault) {
  testing::Tables t(WithCol("1 2 ('Depth') True False False 'L2'"));
  const auto& c = dynamic_cast<const TFloatColumn&>(t["T"].Column(0));
  EXPECT_EQ(c.UnitsCode(), "L2");
  EXPECT_EQ(c.Default(), 0);
  t["T"].SetRowCount(1);
  EXPECT_EQ(t["T"].Cell(0, 0).GetText(), "0");
}

// In a class 4 column the flags are visible False and group-shared True, then the default and an
// extra real; writing it back reproduces the same text.
TEST(ColumnStream, StringColumnKeepsItsReal) {
  testing::Tables t(WithCol("1 4 ('Name') False True 'n/a' 2.5"));
  const auto& c = dynamic_cast<const TStringColumn&>(t["T"].Column(0));
  EXPECT_EQ(c.Default(), "n/a");
  EXPECT_EQ(c.ExtraReal(), 2.5);
  EXPECT_FALSE(c.Visible());
  EXPECT_TRUE(c.GroupShared());
  std::ostringstream out;
  WriteDefinitions(out, t.set);
  EXPECT_NE(out.str().find("4 ('Name') False True 'n/a' 2.5"), std::string::npos) << out.str();
}

// Two column-less prototype tables, A with identifier 10 and B with identifier 11, as the first
// registry entries.
constexpr const char* kProtos = R"(
object A: TGridTable
  Identifier = 10
  Caption = 'A'
  Col = {
    0
  }
end
object B: TGridTable
  Identifier = 11
  Caption = 'B'
  Col = {
    0
  }
end
)";

// In the old form a class 3 column's integer names registry positions, not identifiers. The list
// gets one entry per choice of the choice column before it: B, then T with identifier 1.
TEST(ColumnStream, OldTableColumnFormWithChoicesUsesPositions) {
  // Positions 1 and 2 of the registry are B and the table itself.
  testing::Tables t(std::string(kProtos) +
                    WithCol("2\n0 ('Kind') True False ('x' 'y')\n3 ('P') True False 0"));
  const auto& c = dynamic_cast<const TTableColumn&>(t["T"].Column(1));
  ASSERT_EQ(c.Prototypes().Count(), 2);
  EXPECT_EQ(c.Prototypes().Get(0), &t["B"]);
  EXPECT_EQ(c.Prototypes().GetId(1), 1);
}

// With SharedPrototypes the list is sized to the three choices, with A first and the other entries
// empty. A new row's sub-table is made from A. Writing back gives FLEXCOLUMN2 by identifier, with
// -1 for the empty entries.
TEST(ColumnStream, OldTableColumnFormSharedPrototype) {
  testing::Tables t(std::string(kProtos) +
                    "object T: TGridTable\n  Identifier = 1\n  SharedPrototypes = True\n"
                    "  Col = {\n2\n0 ('Kind') True False ('x' 'y' 'z')\n"
                    "3 ('P') True False 'OLDFORM' 0\n  }\nend\n");
  TGridTable& table = t["T"];
  const auto& c = dynamic_cast<const TTableColumn&>(table.Column(1));
  ASSERT_EQ(c.Prototypes().Count(), 3);  // fitted to the three choices
  EXPECT_EQ(c.Prototypes().Get(0), &t["A"]);
  EXPECT_EQ(c.Prototypes().Get(1), nullptr);
  table.SetRowCount(1);
  EXPECT_EQ(table.Cell(1, 0).GetSubTable()->Caption(), "A");
  // Written back in the current form, by identifier.
  std::ostringstream out;
  WriteDefinitions(out, t.set);
  EXPECT_NE(out.str().find("3 ('P') True False 'FLEXCOLUMN2' (10 -1 -1)"), std::string::npos)
      << out.str();
}

// A table column with no choice column before it gets exactly one entry: (10 11 10) keeps only its
// first, and an empty list gives one entry with identifier -1.
TEST(ColumnStream, PrototypeListsFitTheChoices) {
  testing::Tables t(std::string(kProtos) +
                    WithCol("3\n3 ('P') True False 'FLEXCOLUMN2' (10 11 10)\n"
                            "0 ('Kind') True False ('x')\n3 ('Q') True False 'FLEXCOLUMN2' ()"));
  // The first column is no choice column: one entry each.
  const auto& p = dynamic_cast<const TTableColumn&>(t["T"].Column(0));
  const auto& q = dynamic_cast<const TTableColumn&>(t["T"].Column(2));
  EXPECT_EQ(p.Prototypes().Count(), 1);
  EXPECT_EQ(q.Prototypes().Count(), 1);
  EXPECT_EQ(q.Prototypes().GetId(0), -1);
}

// Plain and Points both use Identifier 0 without a clash, because chart tables have their own
// identifiers. FLEXCOLUMN2 (0) in the chart table Sets resolves to Points, not to Plain.
TEST(ChartTables, PropertiesTailAndSeparateIdentifiers) {
  testing::Tables t(R"(
object Plain: TGridTable
  Identifier = 0
  Col = {
    0
  }
end
object Sets: TGridTableChart
  Identifier = 5
  Col = {
    1
    3 ('Curve') True False 'FLEXCOLUMN2' (0)
    False False 0 1 0 0
  }
end
object Points: TGridTableChart
  Identifier = 0
  Caption = 'Points'
  HardwiredButton = True
  GetDataFromFile = True
  InvertedYAxis = True
  TopLeft = 'Point'
  Col = {
    2
    2 ('x') True False False 'FLOATCOLUMN2' 'L' 0.0
    2 ('y') True False False 'FLOATCOLUMN2' 'F/L' 0.0
    True False 1 0 0 1
  }
end)");
  EXPECT_EQ(t["Plain"].Identifier(), 0);  // no swap across kinds
  TGridTable& sets = t["Sets"];
  sets.SetRowCount(1);
  auto* sub = dynamic_cast<TGridTableChart*>(sets.Cell(0, 0).GetSubTable());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Caption(), "Points");
  // The tail "True False 1 0 0 1" is what sets ShowChart, XColumn 1 and Y2Column 1 here.
  EXPECT_TRUE(sub->ShowChart);
  EXPECT_TRUE(sub->GetDataFromFile);
  EXPECT_TRUE(sub->InvertedYAxis);
  EXPECT_EQ(sub->XColumn, 1);
  EXPECT_EQ(sub->Y2Column, 1);
  EXPECT_EQ(t.chart.PositionOf(*sub), 2);

  // Writing once must emit the chart properties in this order, and the tail line unchanged.
  std::ostringstream once;
  WriteDefinitions(once, t.set);
  EXPECT_NE(
      once.str().find("  GetDataFromFile = True\n  InvertedYAxis = True\n  TopLeft = 'Point'"),
      std::string::npos)
      << once.str();
  EXPECT_NE(once.str().find("\n    True False 1 0 0 1\n"), std::string::npos) << once.str();
}

}  // namespace
}  // namespace korvex::tables
