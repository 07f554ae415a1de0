// The shipped definition file of the project's tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "korvex/tables/definition_file.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/int_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_registry.h"

namespace korvex::tables {
namespace {

// Reads the whole definition file named by KORVEX_TABLE_DEFINITIONS, which must expand to a string
// literal because it is joined to the message. A missing file throws with the path instead of
// handing empty text to the reader.
std::string ShippedText() {
  std::ifstream in(KORVEX_TABLE_DEFINITIONS);
  if (!in) throw std::runtime_error("cannot open " KORVEX_TABLE_DEFINITIONS);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Members are built in declaration order, so both registries exist before ReadDefinitions gets
// them; the set is destroyed first, while its tables can still leave the registries.
struct Project {
  TableRegistry plain;
  TableRegistry chart;
  TableSet set;
  explicit Project(const std::string& text)
      : set(ReadDefinitions(text, StandardTableClasses(plain, chart))) {}
  TGridTable& operator[](std::string_view name) const {
    TGridTable* t = set.Find(name);
    // Unlike the test fixture, a name that is not in the file throws with the name instead of
    // giving a null table.
    if (t == nullptr) throw std::runtime_error("missing table " + std::string(name));
    return *t;
  }
  // A new project: every table emptied and given its minimum rows.
  void NewProject() const {
    for (int i = 0; i < set.Count(); ++i) {
      // Emptying first makes the second call build fresh rows with defaults, even for a table that
      // already had its minimum.
      set.At(i).SetRowCount(0);
      set.At(i).SetRowCount(set.At(i).MinRows());
      // Rows made for a new project are not edits, so each table is unmarked.
      set.At(i).ResetChanged();
    }
  }
};

// Serializes the whole set, so the round trip can compare two written texts as plain strings.
std::string Written(const TableSet& set) {
  std::ostringstream out;
  WriteDefinitions(out, set);
  return out.str();
}

// One expected table from the project file: kinds has one digit per column, and units lists only
// the units of real columns, so PileSect "1102" has one unit.
struct TableCase {
  const char* name;
  int identifier;
  const char* caption;
  int min_rows;
  int max_rows;
  const char* kinds;               // type code per column
  std::vector<const char*> units;  // units code per real column, in order
  bool chart;
};

class ProjectTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ProjectTable, MatchesTheProjectModel) {
  // Static, so the shipped file is parsed once and shared by every case of this test.
  static const Project project(ShippedText());
  const TableCase& c = GetParam();
  const TGridTable& t = project[c.name];
  EXPECT_EQ(t.Identifier(), c.identifier);
  EXPECT_EQ(t.Caption(), c.caption);
  EXPECT_EQ(t.MinRows(), c.min_rows);
  EXPECT_EQ(t.MaxRows(), c.max_rows);
  EXPECT_EQ(t.RowGroup(), 1);
  EXPECT_EQ(dynamic_cast<const TGridTableChart*>(&t) != nullptr, c.chart);
  std::string kinds;
  std::vector<std::string> units;
  for (int i = 0; i < t.ColumnCount(); ++i) {
    // Each type code becomes one digit character, so code 3 appends '3'.
    kinds += static_cast<char>('0' + t.Column(i).TypeCode());
    // Only float columns add a units code; columns of any other kind add none.
    if (const auto* f = dynamic_cast<const TFloatColumn*>(&t.Column(i))) {
      units.push_back(f->UnitsCode());
    }
  }
  EXPECT_EQ(kinds, c.kinds);
  EXPECT_EQ(units, std::vector<std::string>(c.units.begin(), c.units.end()));
}

INSTANTIATE_TEST_SUITE_P(
    PartOfTheModel, ProjectTable,
    ::testing::Values(
        TableCase{"PileSect", 15, "Wall Stiffness", 1, 10, "1102", {"F-L^2"}, false},
        TableCase{"Soillayer",
                  0,
                  "Specify Deflection and Slope on Wall",
                  1,
                  10,
                  "0122",
                  {"L", ""},
                  false},
        TableCase{"BoundCond",
                  123,
                  "Concentrated Loads on Wall",
                  1,
                  20,
                  "011222",
                  {"F", "F-L", "F"},
                  false},
        TableCase{"SoilStrength",
                  4,
                  "Lateral Spring and Rotation Spring",
                  1,
                  20,
                  "01122",
                  {"F/L", "F-L/RAD."},
                  false},
        TableCase{"TiebackTable1",
                  77,
                  "Tieback (ground anchor) Table",
                  1,
                  20,
                  "2222222",
                  {"L2", "L1^2", "F/L^2", "L2", "DEG.", "L2", "F"},
                  false},
        TableCase{"PYMod", 16, "p-y Modification Factors", 2, 30, "222", {"L2", "", ""}, false},
        TableCase{"DistLoad", 22, "Distributed Loads", 2, 100, "22", {"L2", "F/L2"}, false},
        TableCase{
            "LongDist", 104, "Distributed Load (Long-Term)", 1, 0, "22", {"L2", "F/L2"}, false},
        TableCase{"SurchargeTable",
                  23,
                  "Surcharge Loads",
                  1,
                  20,
                  "0222",
                  {"SEE NOTES", "L1", "L1"},
                  false},
        TableCase{"NewSoil", 19, "Soil Layers", 1, 10, "023", {"L2"}, false},
        TableCase{"LongSoil", 44, "Soil Layers (Long-Term)", 1, 10, "023", {"L2"}, false},
        TableCase{
            "TblClay1", 18, "Clay", 2, 2, "22222", {"F/L2^3", "F/L2^2", "", "F/L^3", ""}, false},
        TableCase{"TblSand1", 17, "Sand", 2, 2, "2222", {"F/L2^3", "DEG.", "F/L^3", ""}, false},
        TableCase{"TblSilt1",
                  29,
                  "Silt",
                  2,
                  2,
                  "222222",
                  {"F/L2^3", "DEG.", "F/L2^2", "", "F/L^3", ""},
                  false},
        TableCase{"TblRock1", 30, "Strong Rock", 2, 2, "22", {"F/L2^3", "F/L^2"}, false},
        TableCase{"TblRock2",
                  31,
                  "Weak Rock",
                  2,
                  2,
                  "22222",
                  {"F/L2^3", "F/L^2", "", "F/L^2", ""},
                  false},
        TableCase{"PYCurves2", 37, "Sets of Ext. p-y Curves", 2, 30, "1322", {"", ""}, true},
        TableCase{"PYCurve2", 38, "External p-y Curve", 2, 17, "22", {"L", "F/L"}, true},
        TableCase{"MEICurves2", 36, "Nonlinear Moment vs EI Curves", 1, 20, "113", {}, true},
        TableCase{"Rows2", 0, "Moment and EI data", 1, 100, "22", {"F-L", "F-L^2"}, true}));

// One text per column: its kind and what the project model asks of it.
//   choice   "items: a | b"
//   integer  "int 0 [min, max]"
//   real     "real <units code> = <default>"
//   table    "table (prototype identifiers)"
std::string Signature(const TColumn& column) {
  // The casts are tried in order and the first match decides the text, so a column matching none
  // prints only its type code.
  std::ostringstream out;
  if (const auto* e = dynamic_cast<const TEnumColumn*>(&column)) {
    out << "items:";
    // The first item is preceded by one space and the rest by " | ", giving "items: a | b".
    for (std::size_t i = 0; i < e->Items().size(); ++i) out << (i ? " | " : " ") << e->Items()[i];
  } else if (const auto* n = dynamic_cast<const TIntColumn*>(&column)) {
    out << "int " << n->Default() << " [" << n->Min() << ", " << n->Max() << "]";
  } else if (const auto* f = dynamic_cast<const TFloatColumn*>(&column)) {
    // The default is printed as a double, so 0.0 prints "0"; an empty units code leaves two
    // spaces, as in "real  = 0".
    out << "real " << f->UnitsCode() << " = " << static_cast<double>(f->Default());
    if (f->TopDepth()) out << " top";
  } else if (const auto* t = dynamic_cast<const TTableColumn*>(&column)) {
    out << "table (";
    // Prototype identifiers are separated by single spaces, for example "table (18 18 18 17 29 30
    // 31)".
    for (int i = 0; i < t->Prototypes().Count(); ++i)
      out << (i ? " " : "") << t->Prototypes().GetId(i);
    out << ")";
  } else {
    out << "kind " << column.TypeCode();
  }
  return out.str();
}

struct ColumnsCase {
  const char* name;
  std::vector<std::string> columns;
};

class ProjectColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ProjectColumns, MatchTheProjectModel) {
  static const Project project(ShippedText());
  const TGridTable& t = project[GetParam().name];
  std::vector<std::string> got;
  for (int i = 0; i < t.ColumnCount(); ++i) got.push_back(Signature(t.Column(i)));
  EXPECT_EQ(got, GetParam().columns);
}

// An integer column with default 0 and the full 32-bit int range, that is, with no limits of its
// own.
const std::string kAnyInt = "int 0 [-2147483648, 2147483647]";
const std::string kMode =
    "items: Use Constant Value for all Nodes on this Line | Linear Interpolate to End Node of "
    "Next Line";
const std::string kSoilTypes =
    "items: Soft Clay | Stiff Clay with Free Water | Stiff Clay w/o Free Water | Sand | Silt "
    "(c-phi soil) | Strong Rock | Weak Rock";

// MEICurves2 lists prototype 0, which resolves to the chart table Rows2 and not to the plain
// Soillayer, because the two registries count identifiers separately.
INSTANTIATE_TEST_SUITE_P(
    PartOfTheModel, ProjectColumns,
    ::testing::Values(
        ColumnsCase{"PileSect", {kAnyInt, kAnyInt, kMode, "real F-L^2 = 0"}},
        ColumnsCase{
            "Soillayer",
            {"items: Specify Deflection | Specify Slope", kAnyInt, "real L = 0", "real  = 0"}},
        ColumnsCase{"BoundCond",
                    {kMode, kAnyInt, kAnyInt, "real F = 0", "real F-L = 0", "real F = 0"}},
        ColumnsCase{"SoilStrength", {kMode, kAnyInt, kAnyInt, "real F/L = 0", "real F-L/RAD. = 0"}},
        ColumnsCase{"TiebackTable1",
                    {"real L2 = 0", "real L1^2 = 0", "real F/L^2 = 0", "real L2 = 0",
                     "real DEG. = 0", "real L2 = 0", "real F = 0"}},
        ColumnsCase{"PYMod", {"real L2 = 0", "real  = 1", "real  = 1"}},
        ColumnsCase{"DistLoad", {"real L2 = 0", "real F/L2 = 0"}},
        ColumnsCase{"LongDist", {"real L2 = 0", "real F/L2 = 0"}},
        ColumnsCase{"SurchargeTable",
                    {"items: Point Load | Line Load | Strip Load", "real SEE NOTES = 0",
                     "real L1 = 0", "real L1 = 0"}},
        ColumnsCase{"NewSoil", {kSoilTypes, "real L2 = 0", "table (18 18 18 17 29 30 31)"}},
        ColumnsCase{"LongSoil", {kSoilTypes, "real L2 = 0", "table (18 18 18 17 29 30 31)"}},
        ColumnsCase{
            "TblClay1",
            {"real F/L2^3 = 0", "real F/L2^2 = 0", "real  = 0", "real F/L^3 = 0", "real  = 0"}},
        ColumnsCase{"TblSand1",
                    {"real F/L2^3 = 0", "real DEG. = 0", "real F/L^3 = 0", "real  = 0"}},
        ColumnsCase{"TblSilt1",
                    {"real F/L2^3 = 0", "real DEG. = 0", "real F/L2^2 = 0", "real  = 0",
                     "real F/L^3 = 0", "real  = 0"}},
        ColumnsCase{"TblRock1", {"real F/L2^3 = 0", "real F/L^2 = 0"}},
        ColumnsCase{
            "TblRock2",
            {"real F/L2^3 = 0", "real F/L^2 = 0", "real  = 0", "real F/L^2 = 0", "real  = 0"}},
        ColumnsCase{"PYCurves2", {kAnyInt, "table (38)", "real  = 1", "real  = 1"}},
        ColumnsCase{"PYCurve2", {"real L = 0", "real F/L = 0"}},
        ColumnsCase{"MEICurves2", {"int 0 [0, 1000]", "int 0 [0, 1000]", "table (0)"}},
        ColumnsCase{"Rows2", {"real F-L = 0", "real F-L^2 = 0"}}));

// Writes the shipped set, reads the text back and writes it again; equal texts show that reading
// and writing lose nothing that writing puts out.
TEST(ProjectTables, RoundTripKeepsEveryTable) {
  const Project first(ShippedText());
  const std::string once = Written(first.set);
  const Project second(once);
  // Twenty tables, the same number as the ProjectTable cases above.
  EXPECT_EQ(second.set.Count(), 20);
  EXPECT_EQ(Written(second.set), once);
  // The written form carries the markers of the current stream.
  EXPECT_NE(once.find("'FLOATCOLUMN2' 'F-L^2' 0.0"), std::string::npos);
  EXPECT_NE(once.find("'FLEXCOLUMN2' (18 18 18 17 29 30 31)"), std::string::npos);
  // Tables are compared by position, which relies on reading keeping the order of the text.
  for (int i = 0; i < first.set.Count(); ++i) {
    const TGridTable& a = first.set.At(i);
    const TGridTable& b = second.set.At(i);
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Identifier(), b.Identifier());
    EXPECT_EQ(a.Comments(), b.Comments());
    ASSERT_EQ(a.ColumnCount(), b.ColumnCount()) << a.Name();
    for (int c = 0; c < a.ColumnCount(); ++c) {
      EXPECT_EQ(a.Column(c).Captions(), b.Column(c).Captions()) << a.Name() << " " << c;
    }
  }
}

TEST(ProjectTables, NewProjectRows) {
  const Project p(ShippedText());
  p.NewProject();
  // After NewProject each table holds its MinRows rows: 1 for PileSect and 2 for PYMod and
  // DistLoad.
  EXPECT_EQ(p["PileSect"].RowCount(), 1);
  EXPECT_EQ(p["PYMod"].RowCount(), 2);
  // Column 1 of PYMod is a real with default 1, and a fresh row shows it.
  EXPECT_EQ(p["PYMod"].Cell(1, 0).GetText(), "1");  // p-multiplier default
  EXPECT_EQ(p["DistLoad"].RowCount(), 2);
  TGridTable& soil = p["NewSoil"];
  ASSERT_EQ(soil.RowCount(), 1);
  // The first soil type is the default choice, and its prototype 18 is Clay.
  const TGridTable* clay = soil.Cell(2, 0).GetSubTable();
  ASSERT_NE(clay, nullptr);
  EXPECT_EQ(clay->Caption(), "Clay");
  EXPECT_EQ(clay->RowCount(), 2);
  // The load type defaults to its first item, which the cell shows as "1".
  EXPECT_EQ(p["SurchargeTable"].Cell(0, 0).GetText(), "1");
  EXPECT_EQ(p["SurchargeTable"].Comments().substr(0, 30), "Load magnitude by load type: p");
}

TEST(ProjectTables, SoilTypeChangeOfLayerThree) {
  const Project p(ShippedText());
  p.NewProject();
  TGridTable& soil = p["NewSoil"];
  soil.SetRowCount(4);
  soil.Cell(2, 2).GetSubTable()->Cell(0, 0).SetReal(120);
  // The first three soil types all use prototype 18, so all three give Clay.
  const std::vector<const char*> captions{"Clay", "Clay",        "Clay",     "Sand",
                                          "Silt", "Strong Rock", "Weak Rock"};
  for (int type = 1; type <= 7; ++type) {
    // Row 2 starts on choice 1, so for type 1 the choice first moves to 7; setting 1 again right
    // away would keep the old table with 120 in it.
    soil.Cell(0, 2).SetInteger(type == 1 ? 7 : type);  // always a real change
    soil.Cell(0, 2).SetInteger(type);
    const TGridTable* sub = soil.Cell(2, 2).GetSubTable();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Caption(), captions[static_cast<std::size_t>(type - 1)]);
    EXPECT_EQ(sub->RowCount(), 2);
    // The 120 set on the first Clay table is gone, because each change builds a new table with the
    // prototype's default of 0.
    EXPECT_EQ(sub->Cell(0, 0).GetReal(), 0);  // fresh defaults
    EXPECT_EQ(sub->WindowCaption(), std::string(sub->Caption()) + " 3");
  }
  soil.DeleteGroup(1);
  // After row 1 is deleted, the former rows 2 and 3 sit at rows 1 and 2 with numbers 2 and 3.
  EXPECT_EQ(soil.Cell(2, 1).GetSubTable()->Number(), 2);
  EXPECT_EQ(soil.Cell(2, 2).GetSubTable()->Number(), 3);
}

TEST(ProjectTables, CurveSetsUseTheirChartPrototypes) {
  const Project p(ShippedText());
  p.NewProject();
  TGridTable& sets = p["PYCurves2"];
  sets.SetRowCount(3);
  // Column 1 of PYCurves2 uses prototype 38, a chart table, so the cast succeeds only if the chart
  // class was used to build the row's sub-table.
  const auto* curve = dynamic_cast<const TGridTableChart*>(sets.Cell(1, 2).GetSubTable());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->WindowCaption(), "External p-y Curve 3");
  EXPECT_EQ(curve->RowCount(), 2);
  EXPECT_TRUE(curve->ShowChart);
  EXPECT_EQ(curve->TopLeft(), "Point");
  // The caption line shows the English unit of the "L" code, inches.
  EXPECT_EQ(curve->Column(0).GetCaptionLine(0), "Lateral Deflection, y (*) (in)  ");

  TGridTable& mei = p["MEICurves2"];
  const TGridTable* points = mei.Cell(2, 0).GetSubTable();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->Caption(), "Moment and EI data");  // not the plain table with Identifier 0
  // The caption's unit comes from the chart prototype's "F-L^2" column, shown in English units.
  EXPECT_EQ(points->Column(1).GetCaptionLine(0), "Flexural rigidity (lbs-in^2)  ");
}

TEST(ProjectTables, TiebackAreaToSI) {
  const Project p(ShippedText());
  p.NewProject();
  TGridTable& ties = p["TiebackTable1"];
  // The area column has units code L1^2 and the length column L2.
  ties.Cell(1, 0).SetReal(1);   // 1 in^2
  ties.Cell(0, 0).SetReal(10);  // 10 ft
  ties.SetUnits(2);
  // 1 in^2 becomes 25.4 squared, 645.16 mm^2, and 10 ft becomes 3.048 m.
  EXPECT_NEAR(static_cast<double>(ties.Cell(1, 0).GetReal()), 25.4 * 25.4, 1e-6);
  EXPECT_NEAR(static_cast<double>(ties.Cell(0, 0).GetReal()), 3.048, 1e-9);
  // The second caption line now shows the SI unit of the area.
  EXPECT_EQ(ties.Column(1).GetCaptionLine(1), "of Steel Rod (mm^2)  ");
}

}  // namespace
}  // namespace korvex::tables
