/*
 * Tests FormatGeneral, which writes a long double with a given number of significant digits, and
 * ParseReal, which reads a plain decimal with an optional exponent. Formatting drops trailing
 * zeros and switches to E notation for large or small magnitudes; its rounding is checked against
 * the C library's printf on thousands of exactly representable values. Parsing reports invalid
 * text and overflow separately and reads underflow as 0.
 */
#include "korvex/numeric/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korvex::numeric {
namespace {

struct FormatCase {
  long double value;
  int digits;
  const char* text;
};

class GeneralFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GeneralFormat, Text) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text);
}

// Plain notation holds while the exponent is below the digit count and at least -5: 12345678 stays
// plain at 8 digits, 123456789 becomes 1.2345679E8, 0.00001 is plain and 0.000001 is 1E-6;
// 99999999.5 rounds up to nine digits and so turns into 1E8; -0 prints as 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, GeneralFormat,
    ::testing::Values(FormatCase{0, 8, "0"}, FormatCase{-0.0L, 8, "0"}, FormatCase{1, 8, "1"},
                      FormatCase{-2.5L, 8, "-2.5"}, FormatCase{0.1L, 8, "0.1"},
                      FormatCase{1.0L / 3, 8, "0.33333333"}, FormatCase{2.0L / 3, 8, "0.66666667"},
                      FormatCase{12345678, 8, "12345678"}, FormatCase{123456789, 8, "1.2345679E8"},
                      FormatCase{99999999.5L, 8, "1E8"}, FormatCase{1e20L, 8, "1E20"},
                      FormatCase{0.00001L, 8, "0.00001"}, FormatCase{0.000001L, 8, "1E-6"},
                      FormatCase{-1.5e-7L, 8, "-1.5E-7"}, FormatCase{18.848799L, 8, "18.848799"},
                      FormatCase{645.16L, 8, "645.16"}));

INSTANTIATE_TEST_SUITE_P(
    Entries, GeneralFormat,
    ::testing::Values(FormatCase{0.1L, 18, "0.1"}, FormatCase{1.0L / 3, 18, "0.333333333333333333"},
                      FormatCase{123456789012345678.0L, 18, "123456789012345678"},
                      FormatCase{1e18L, 18, "1E18"}, FormatCase{-6, 18, "-6"}));

// Values a double holds exactly, the halfway ones among them, rounded to
// as many digits as the cells and the entries show: the same decimal number
// as the C library's printf writes for them in extended precision.
TEST(GeneralFormat, ExactDoublesAsPrintfRoundsThem) {
  std::vector<long double> values = {
      0.125L, 2.5L, 0.375L, 1.5L, 1e22L, 1e23L, 123456789012345678.0L, 0.1L + 0.2L};
  // A fixed seed keeps the 3000 random values the same from run to run; ldexp spreads them over
  // powers of two from -40 to 40.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-40, 40);
  for (int i = 0; i < 3000; ++i)
    values.push_back(std::ldexp(static_cast<long double>(mantissa(random)), exponent(random)));
  for (const long double x : values) {
    for (const int digits : {1, 2, 3, 8, 15, 17, 18}) {
      char printed[80];
      // %.*Le with digits-1 decimals gives that many significant figures; both texts are read back
      // and compared as numbers, since their spellings differ.
      std::snprintf(printed, sizeof printed, "%.*Le", digits - 1, x);
      const std::string ours = FormatGeneral(x, digits);
      ASSERT_EQ(std::strtold(ours.c_str(), nullptr), std::strtold(printed, nullptr))
          << ours << " against " << printed << ", " << digits << " digits";
    }
  }
}

TEST(GeneralFormat, NonFinite) {
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::infinity(), 8), "INF");
  EXPECT_EQ(FormatGeneral(-std::numeric_limits<long double>::infinity(), 8), "-INF");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::quiet_NaN(), 8), "NAN");
}

TEST(ParseReal, AcceptsPlainDecimalsOnly) {
  long double v = 0;
  EXPECT_EQ(ParseReal("1.5e-3", v), RealParse::kOk);
  EXPECT_EQ(v, 1.5e-3L);
  EXPECT_EQ(ParseReal("-.5", v), RealParse::kOk);
  EXPECT_EQ(v, -0.5L);
  // A leading plus is refused unless the third argument allows it; blanks, hex, commas, inf and
  // NaN are refused even then.
  EXPECT_EQ(ParseReal("+2", v), RealParse::kInvalid);
  EXPECT_EQ(ParseReal("+2", v, true), RealParse::kOk);
  EXPECT_EQ(v, 2);
  for (const char* bad : {"", "-", "1e", "1.2.3", "inf", "NaN", "0x10", "1,5", " 1", "++2"}) {
    EXPECT_EQ(ParseReal(bad, v, true), RealParse::kInvalid) << bad;
  }
  // Overflow has its own result, while a value below the smallest representable reads as 0 with
  // kOk.
  EXPECT_EQ(ParseReal("1e99999", v), RealParse::kOverflow);
  EXPECT_EQ(ParseReal("1e-99999", v), RealParse::kOk);
  EXPECT_EQ(v, 0);
}

TEST(ParseReal, OutOfRangeWithoutExponentSign) {
  // Too small for the type reads as 0, too large is an overflow, however the
  // magnitude is spelled.
  const std::string zeros(6000, '0');
  struct Case {
    std::string text;
    RealParse result;
  };
  // Each case is decided by its value, not by how many digits spell it: 6000 zeros after the point
  // still underflow, 1 followed by 6000 zeros overflows, and twenty-digit exponents are judged by
  // their size.
  for (const Case& c :
       {Case{"0." + zeros + "1", RealParse::kOk}, Case{"-0." + zeros + "1", RealParse::kOk},
        Case{"1000e-5000", RealParse::kOk}, Case{"0.0001e+5000", RealParse::kOverflow},
        Case{"1" + zeros, RealParse::kOverflow},
        Case{"0.5e99999999999999999999", RealParse::kOverflow},
        Case{"5e-99999999999999999999", RealParse::kOk}}) {
    // Starting from 7 shows that an underflowing read does assign 0.
    long double v = 7;
    EXPECT_EQ(ParseReal(c.text, v), c.result) << c.text.substr(0, 12);
    if (c.result == RealParse::kOk) {
      EXPECT_EQ(v, 0) << c.text.substr(0, 12);
    }
  }
}

}  // namespace
}  // namespace korvex::numeric
