#include "korvex/tables/units_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "korvex/tables/float_column.h"
#include "korvex/tables/grid_table.h"
#include "table_fixture.h"

namespace korvex::tables {
namespace {

struct TokenCase {
  const char* code;
  const char* english;
  const char* si;
  const char* other;
  double factor;  // English per SI, from the exact definitions below
};

// 1 kN = 224.8089431 lbf, 1 m = 39.37007874 in = 3.280839895 ft; the table
// factors are the program's published constants.
class UnitToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(UnitToken, LabelsAndFactor) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(UnitsLabel(c.code, 1), c.english);
  EXPECT_EQ(UnitsLabel(c.code, 2), c.si);
  EXPECT_EQ(UnitsLabel(c.code, 3), c.other);
  EXPECT_NEAR(static_cast<double>(UnitsFactor(c.code)), c.factor, 1e-9 * c.factor);
}

INSTANTIATE_TEST_SUITE_P(Tokens, UnitToken,
                         ::testing::Values(TokenCase{"F", "lbs", "kN", "F", 224.8089237},
                                           TokenCase{"F0", "lbs", "kN", "F", 224.8089237},
                                           TokenCase{"F1", "kips", "kN", "F", 0.2248089237},
                                           TokenCase{"F2", "tons", "kN", "F", 0.1124044745},
                                           TokenCase{"F4", "lb-sec2/in", "Mg", "M", 5.7101483},
                                           TokenCase{"F5", "sec", "sec", "T", 1.0},
                                           TokenCase{"F6", "slug", "Mg", "F", 68.364249},
                                           TokenCase{"L", "in", "m", "L", 39.37007874},
                                           TokenCase{"L1", "in", "mm", "L", 0.03937007874},
                                           TokenCase{"L2", "ft", "m", "L", 3.280839895},
                                           TokenCase{"L3", "rad", "rad", "L", 1.0}));

struct CompoundCase {
  const char* code;
  const char* english;
  const char* si;
  double factor;
};

class CompoundCode : public ::testing::TestWithParam<CompoundCase> {};

TEST_P(CompoundCode, LabelsAndFactor) {
  const CompoundCase& c = GetParam();
  EXPECT_EQ(UnitsLabel(c.code, 1), c.english);
  EXPECT_EQ(UnitsLabel(c.code, 2), c.si);
  EXPECT_NEAR(static_cast<double>(UnitsFactor(c.code)), c.factor, 1e-9 * c.factor);
}

constexpr double kF = 224.8089237;
constexpr double kL = 39.37007874;
constexpr double kL2 = 3.280839895;

INSTANTIATE_TEST_SUITE_P(
    Codes, CompoundCode,
    ::testing::Values(CompoundCase{"F/L2^3", "lbs/ft^3", "kN/m^3", kF / (kL2 * kL2 * kL2)},
                      CompoundCase{"F-L^2", "lbs-in^2", "kN-m^2", kF* kL* kL},
                      CompoundCase{"F/L", "lbs/in", "kN/m", kF / kL},
                      CompoundCase{"F-L/RAD.", "lbs-in/RAD.", "kN-m/RAD.", kF* kL},
                      CompoundCase{"L1^2", "in^2", "mm^2", 0.03937007874 * 0.03937007874},
                      CompoundCase{"F1-L2", "kips-ft", "kN-m", 0.2248089237 * kL2},
                      CompoundCase{"DEG.", "DEG.", "DEG.", 1.0},
                      CompoundCase{"SEE NOTES", "SEE NOTES", "SEE NOTES", 1.0},
                      CompoundCase{"", "", "", 1.0}));

TEST(UnitConversion, UnitWeightAndAreaCases) {
  // 120 lb/ft^3 = 120 * 4.4482216 N / 0.0283168 m^3 = 18.850 kN/m^3.
  const double to_si = static_cast<double>(ConversionFactor("F/L2^3", 1, 2));
  EXPECT_NEAR(120 * to_si, 120 * 4.4482216152605e-3 / std::pow(0.3048, 3), 1e-5);
  EXPECT_NEAR(120 * to_si, 18.85, 0.005);
  // 1 in^2 = 25.4^2 mm^2.
  EXPECT_NEAR(static_cast<double>(ConversionFactor("L1^2", 1, 2)), 645.16, 1e-6);
  // And back again.
  EXPECT_NEAR(static_cast<double>(ConversionFactor("L1^2", 1, 2) * ConversionFactor("L1^2", 2, 1)),
              1.0, 1e-15);
}

TEST(UnitConversion, SymbolicSystemConvertsNothing) {
  for (auto [from, to] : {std::pair{1, 3}, {3, 1}, {2, 3}, {3, 2}, {1, 1}, {2, 2}}) {
    EXPECT_EQ(ConversionFactor("F/L2^3", from, to), 1) << from << "->" << to;
  }
}

// Values an engineer types and values from anywhere in the double range:
// switching English -> SI -> English (or the other way, or through the
// symbolic system) any number of times gives every value back bit for bit.
// x * f / f is not always x in floating point, so many values are tried.
std::vector<long double> ManyValues() {
  std::vector<long double> values;
  for (double x : {10.0, 0.1, 1.0 / 3, 120.0, 110.0, 29000000.0, 1.0e-5, 0.0254, 39.37007874, -3.5,
                   12345.678, 1e-300, 1e300, 0.0, -0.0})
    values.push_back(x);
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> typical(-1000, 1000);
  std::uniform_int_distribution<int> digits(1, 8);
  for (int i = 0; i < 2000; ++i) {
    // A typed value of up to 8 significant digits, as a cell keeps it.
    const double t = typical(random);
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits(random), t);
    values.push_back(static_cast<long double>(std::strtod(text, nullptr)));
    values.push_back(t);
  }
  for (int i = 0; i < 2000; ++i) {
    // Any finite double within the cells' limits.
    std::uint64_t bits = random();
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d) && std::fabs(d) <= 1e300) values.push_back(d);
  }
  return values;
}

constexpr std::string_view kCodes = R"(
object Codes: TGridTable
  Identifier = 1
  Caption = 'Codes'
  Col = {
    7
    2 ('Length') True False False 'FLOATCOLUMN2' 'L2' 0.0
    2 ('EI') True False False 'FLOATCOLUMN2' 'F-L^2' 0.0
    2 ('Unit weight') True False False 'FLOATCOLUMN2' 'F/L2^3' 0.0
    2 ('Area') True False False 'FLOATCOLUMN2' 'L1^2' 0.0
    2 ('Spring') True False False 'FLOATCOLUMN2' 'F-L/RAD.' 0.0
    2 ('k') True False False 'FLOATCOLUMN2' 'F/L^3' 0.0
    2 ('Kips') True False False 'FLOATCOLUMN2' 'F1/L2' 0.0
  }
end
)";

bool SameBits(long double a, long double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(UnitConversion, SwitchingBackGivesEveryValueBitForBit) {
  testing::Tables tables(kCodes);
  TGridTable& t = tables["Codes"];
  const std::vector<long double> values = ManyValues();
  t.SetRowCount(static_cast<int>(values.size()));
  for (int c = 0; c < t.ColumnCount(); ++c)
    for (int r = 0; r < t.RowCount(); ++r) t.Cell(c, r).SetReal(values[static_cast<size_t>(r)]);
  // What the cells hold (a cell keeps no negative zero).
  std::vector<std::vector<long double>> held(static_cast<size_t>(t.ColumnCount()));
  for (int c = 0; c < t.ColumnCount(); ++c)
    for (int r = 0; r < t.RowCount(); ++r)
      held[static_cast<size_t>(c)].push_back(t.Cell(c, r).GetReal());
  std::vector<std::vector<long double>> si(static_cast<size_t>(t.ColumnCount()));
  for (const std::vector<int>& path :
       {std::vector<int>{2, 1}, {2, 1, 2, 1, 2, 1}, {2, 3, 2, 1}, {3, 1}, {2, 3, 2, 3, 2, 1}}) {
    for (int system : path) {
      t.SetUnits(system);
      if (system == 2 && si[0].empty()) {
        for (int c = 0; c < t.ColumnCount(); ++c)
          for (int r = 0; r < t.RowCount(); ++r)
            si[static_cast<size_t>(c)].push_back(t.Cell(c, r).GetReal());
      }
    }
    int differing = 0;
    for (int c = 0; c < t.ColumnCount(); ++c)
      for (int r = 0; r < t.RowCount(); ++r)
        if (!SameBits(t.Cell(c, r).GetReal(), held[static_cast<size_t>(c)][static_cast<size_t>(r)]))
          ++differing;
    EXPECT_EQ(differing, 0) << "after " << path.size() << " switches";
  }
  // SI -> English -> SI gives the SI values back as well.
  t.SetUnits(2);
  t.SetUnits(1);
  t.SetUnits(2);
  int differing = 0;
  for (int c = 0; c < t.ColumnCount(); ++c)
    for (int r = 0; r < t.RowCount(); ++r)
      if (!SameBits(t.Cell(c, r).GetReal(), si[static_cast<size_t>(c)][static_cast<size_t>(r)]))
        ++differing;
  EXPECT_EQ(differing, 0);
}

// A value changed between switches starts from what it was changed to: 3 m
// typed in SI is 3 m again after a switch to English and back, and a value
// switched through the symbolic system (which converts nothing) is taken as
// it stands there.
TEST(UnitConversion, AnEditedValueSwitchesFromItsNewValue) {
  testing::Tables tables(kCodes);
  TGridTable& t = tables["Codes"];
  t.SetRowCount(1);
  t.Cell(0, 0).SetReal(10);
  t.SetUnits(2);
  t.Cell(0, 0).SetReal(3);
  t.SetUnits(1);
  EXPECT_NEAR(static_cast<double>(t.Cell(0, 0).GetReal()), 3 * 3.280839895, 5e-8);  // 8 digits
  t.SetUnits(2);
  EXPECT_TRUE(SameBits(t.Cell(0, 0).GetReal(), 3));
  t.SetUnits(3);  // 3 "L" now
  t.SetUnits(1);  // 3 ft: nothing converts through the symbolic system
  EXPECT_TRUE(SameBits(t.Cell(0, 0).GetReal(), 3));
  t.SetUnits(2);
  EXPECT_NEAR(static_cast<double>(t.Cell(0, 0).GetReal()), 3 / 3.280839895, 5e-9);
}

}  // namespace
}  // namespace korvex::tables
