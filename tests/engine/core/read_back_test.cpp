// A value read back without its text is the double the list-directed reader
// gets from the field the engine writes: checked against the writer and the
// reader themselves, on random values, ties, zeros of both signs, the ends of
// the two-digit exponent and values no field holds.
#include "korvex/engine/read_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "korvex/engine/exact_decimal.h"
#include "korvex/engine/fixed_format.h"
#include "korvex/engine/list_reader.h"

namespace {

namespace engine = korvex::engine;

// The field as the reader takes it: one token after the leading blanks.
bool ReadField(const std::string& field, double& v) {
  const auto first = field.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  return engine::parse_real(std::string_view(field).substr(first), v);
}

std::vector<double> Values() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {
      0.0,      -0.0,     1.0,          -1.0,        0.1235,
      0.12345,  9.9995,   -9.9995,      999.5,       1.0005e7,
      0.125,    1.0e99,   9.994e98,     9.9951e98,   -9.99e98,
      1.0e-99,  1.0e-100, 0.99e-99,     1.0e-101,    1.0e100,
      5.0e-324, 1.7e308,  inf,          -inf,        std::numeric_limits<double>::quiet_NaN(),
      1.0e22,   1.0e-22,  123456789.05, 0.1234567895};
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-110, 110);
  for (int i = 0; i < 40000; ++i) v.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  return v;
}

TEST(ReadBack, ExponentFieldsGiveWhatTheReaderReadsFromThem) {
  struct Field {
    int w, d;
  };
  // The report's E10.3, the curve and pressure files' E16.9, and fields too narrow
  // for a sign, which go through the text.
  for (const Field f : {Field{10, 3}, Field{16, 9}, Field{9, 3}, Field{8, 3}}) {
    int numbers = 0;
    for (const double v : Values()) {
      const std::string field = engine::fmt::E(f.w, f.d, v);
      double want = 0.0;
      const bool readable = ReadField(field, want);
      double got = 0.0;
      ASSERT_EQ(engine::read_back_E(f.w, f.d, v, got), readable)
          << "E" << f.w << "." << f.d << " of " << v << ": \"" << field << "\"";
      if (!readable) continue;
      ++numbers;
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
          << "E" << f.w << "." << f.d << " of " << v << ": \"" << field << "\" gave " << got;
    }
    EXPECT_GT(numbers, 15000);  // the comparison is not an empty one
  }
}

TEST(ReadBack, ListValuesGiveWhatTheReaderReadsFromThem) {
  for (const double v : Values()) {
    const std::string text = engine::fmt::list(v);
    double want = 0.0;
    const bool readable = ReadField(text, want);
    double got = 0.0;
    ASSERT_EQ(engine::read_back_list(v, got), readable) << v << ": \"" << text << "\"";
    if (readable) {
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << v << ": \"" << text << "\"";
    }
  }
}

// The digits and decimal exponent taken without text are those to_chars
// writes, wherever the shortcut answers: on random values, ties, subnormals,
// and the doubles on either side of each power of ten.
TEST(ReadBack, RoundedDigitsAreTheDigitsToCharsWrites) {
  std::vector<double> values = Values();
  for (int k = -320; k <= 308; ++k) {
    const double p = std::pow(10.0, k);
    values.insert(values.end(), {p, std::nextafter(p, 0.0),
                                 std::nextafter(p, std::numeric_limits<double>::infinity()), -p});
  }
  for (const double v : values) {
    for (int digits = 2; digits <= 15; ++digits) {
      std::uint64_t m = 0;
      int e10 = 0;
      if (!engine::rounded_digits(v, digits, m, e10)) continue;
      char text[64];
      const auto end =
          std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, digits - 1).ptr;
      std::string want(text, end);  // [-]d.ddde[+-]xx
      const auto e = want.find('e');
      std::string mantissa = want.substr(0, e);
      mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
      if (!mantissa.empty() && mantissa.front() == '-') mantissa.erase(0, 1);
      ASSERT_EQ(std::to_string(m), mantissa) << want << " of " << v << ", " << digits << " digits";
      ASSERT_EQ(e10, std::stoi(want.substr(e + 1))) << want << " of " << v;
    }
  }
}

}  // namespace
