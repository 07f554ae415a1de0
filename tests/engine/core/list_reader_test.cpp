/*
 * Tests the list-directed reader that pulls typed values from a data file record by record, and
 * the real parsing and rounding helpers behind it. Each test builds a ListReader over an in-memory
 * stream and calls read or read_line with a record name, and that name appears in any error.
 * Failures surface as a thrown RunStop, which stop_message turns into its text. The last two tests
 * compare the helpers' results bit for bit against std::from_chars and std::to_chars over fixed
 * and seeded random values.
 */
#include "korvex/engine/list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/engine/exact_decimal.h"

using korvex::engine::ListReader;
using korvex::engine::RunStop;
using korvex::engine::StopKind;

namespace {

// Runs action on a reader over text and returns the message of the stop it throws, or an empty
// string when the action completes. A stop of a kind other than an input error fails the check
// inside.
std::string stop_message(const std::string& text, auto&& action) {
  std::istringstream in(text);
  ListReader r(in);
  try {
    action(r);
  } catch (const RunStop& e) {
    EXPECT_EQ(e.kind(), StopKind::InputError);
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ListReader, SeparatorsAndContinuationLines) {
  std::istringstream in("1 2,\t3\n\n  4.5e1\n7 8 9 ignored\n10\r\n");
  ListReader r(in);
  int a = 0, b = 0, c = 0;
  double d = 0;
  r.read("RECORD 2", a, b, c, d);  // continues over the empty line
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_DOUBLE_EQ(d, 45.0);
  int e = 0;
  r.read("RECORD 3", e);  // starts on a new line: the rest of "7 8 9" is skipped
  EXPECT_EQ(e, 7);
  int f = 0;
  r.read("RECORD 4", f);
  EXPECT_EQ(f, 10);  // CR LF accepted
  EXPECT_TRUE(r.at_end());
}

TEST(ListReader, FortranRealForms) {
  // Covers the forms a data file may use: a trailing or leading point, a D exponent, a leading
  // plus, and an integer text read into a double.
  std::istringstream in("1 1. .5 -2.5D+02 +3e-1 7\n");
  ListReader r(in);
  double v[6];
  r.read("R", v[0], v[1], v[2], v[3], v[4], v[5]);
  EXPECT_DOUBLE_EQ(v[0], 1.0);
  EXPECT_DOUBLE_EQ(v[1], 1.0);
  EXPECT_DOUBLE_EQ(v[2], 0.5);
  EXPECT_DOUBLE_EQ(v[3], -250.0);
  EXPECT_DOUBLE_EQ(v[4], 0.3);
  EXPECT_DOUBLE_EQ(v[5], 7.0);
}

TEST(ListReader, WholeLine) {
  std::istringstream in("  Cantilever wall, sand  \r\n5\n");
  ListReader r(in);
  // The line comes back with its spaces kept but without the carriage return.
  EXPECT_EQ(r.read_line("RECORD 1"), "  Cantilever wall, sand  ");
  int n = 0;
  r.read("RECORD 2", n);
  EXPECT_EQ(n, 5);
}

TEST(ListReader, ErrorsNameTheRecordAndLine) {
  EXPECT_EQ(stop_message("1 2\n",
                         [](ListReader& r) {
                           int a, b, c;
                           r.read("RECORD 2 (CONTROL)", a, b, c);
                         }),
            "ERROR -- DATA FILE ENDS IN RECORD 2 (CONTROL) AFTER LINE 1");
  EXPECT_EQ(stop_message("1\n2.5\n",
                         [](ListReader& r) {
                           int a, b;
                           r.read("RECORD 6", a);
                           r.read("RECORD 6A", b);
                         }),
            "ERROR -- UNREADABLE VALUE IN RECORD 6A ON LINE 2: \"2.5\" IS NOT AN INTEGER");
  for (const char* bad : {"nan", "inf", "1.2.3", "0x10", "1e", "--1", "12abc", "99999999999"}) {
    std::string msg = stop_message(std::string(bad) + "\n", [](ListReader& r) {
      double d;
      int i;
      r.read("R", d);
      r.read("R", i);
    });
    if (std::string(bad) == "99999999999") {
      EXPECT_NE(msg.find("DATA FILE ENDS"), std::string::npos) << bad;  // a real, then no line
    } else {
      EXPECT_NE(msg.find("UNREADABLE VALUE IN R ON LINE 1"), std::string::npos) << bad;
    }
  }
  EXPECT_EQ(stop_message("", [](ListReader& r) { r.read_line("RECORD 1"); }),
            "ERROR -- DATA FILE ENDS IN RECORD 1 AFTER LINE 0");
}

TEST(ListReader, BinaryBytesAreShownSafely) {
  std::string text = "\x01\xff\x7f 3\n";
  const auto msg = stop_message(text, [](ListReader& r) {
    int a;
    r.read("R", a);
  });
  // Each of the three unprintable bytes before the space is shown as a question mark.
  EXPECT_EQ(msg, "ERROR -- UNREADABLE VALUE IN R ON LINE 1: \"???\" IS NOT AN INTEGER");
}

// Reals read by the short path for few digits must be the very doubles a
// correctly rounding reader gives: the scratch texts are read back through
// it, and the results depend on every bit.
TEST(ListReader, RealsEqualTheCorrectlyRoundedReading) {
  const auto reference = [](std::string t) {
    for (char& c : t)
      if (c == 'D' || c == 'd') c = 'E';
    // std::from_chars accepts neither a leading plus nor a D exponent, so the text is rewritten
    // into a form it reads.
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    double v = 0;
    std::from_chars(first, t.data() + t.size(), v);
    return v;
  };
  // Comparing bits rather than values makes -0.0 differ from 0.0 and catches any last-bit
  // mismatch.
  const auto same_bits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::vector<std::string> texts = {"0.1",
                                    "-0.0",
                                    "0.000E+00",
                                    "-.5",
                                    "5.",
                                    "1D3",
                                    "+2.5d-2",
                                    "9007199254740993",
                                    "1e22",
                                    "1e23",
                                    "1.0E-22",
                                    "1E-23",
                                    "123456789012345678",
                                    "0.30000000000000004",
                                    "1.7976931348623157E308",
                                    "2.2250738585072014E-308",
                                    "12345678901234567E-5",
                                    "0.00000000000000000000123"};
  // The fixed seed makes every run parse the same texts.
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-40, 40);
  for (int i = 0; i < 20000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    char buf[64];
    // Every third value is written in fixed notation with 0 to 10 decimals. Each value is also
    // written in scientific notation with 0 to 17 decimals, so mantissas of up to 18 digits are
    // covered.
    const int precision = i % 18;
    const auto form = i % 3 == 0 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto end = std::to_chars(buf, buf + sizeof buf, v, form, precision % 11).ptr;
    texts.emplace_back(buf, end);
    const auto sci =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision).ptr;
    texts.emplace_back(buf, sci);
  }
  for (const std::string& t : texts) {
    double v = -1.0;
    ASSERT_TRUE(korvex::engine::parse_real(t, v)) << t;
    EXPECT_TRUE(same_bits(v, reference(t))) << t;
  }
}

// The rounding to a few digits without the text gives the double the text
// gives, ties and decade ends included (those go back to the text).
TEST(ListReader, RoundingWithoutTextEqualsTheWrittenAndReadValue) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::vector<double> values = {0.1,    0.125,   1.0,     -1.0,  999.5, 9.995,  0.0009995,
                                1.0e22, 1.0e-22, 12345.0, 99.95, 100.0, 1.0e24, 2.5e-25};
  for (int i = 0; i < 30000; ++i)
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  int exact = 0;
  // to_chars in scientific form with digits - 1 decimals writes exactly digits significant digits,
  // and reading that text back gives the expected double.
  for (int digits : {3, 9, 10}) {
    for (const double v : values) {
      char buf[64];
      const auto end =
          std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1).ptr;
      double expected = 0;
      std::from_chars(buf, end, expected);
      const char* e = std::find(buf, end, 'e');
      int written_exponent = 0;
      // std::from_chars for int rejects a plus sign, so a '+' after 'e' is skipped.
      std::from_chars(e + (e[1] == '+' ? 2 : 1), end, written_exponent);
      double got = 0;
      int e10 = 0;
      // When exact_rounding declines, the value is one the reader leaves to the text, so it is not
      // checked here.
      if (!korvex::engine::exact_rounding(v, digits, got, e10)) continue;
      ++exact;
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << std::string(buf, end);
      EXPECT_EQ(e10, written_exponent) << std::string(buf, end);
      std::uint64_t m = 0;
      ASSERT_TRUE(korvex::engine::rounded_digits(v, digits, m, e10));
      // The digits are taken without the sign and the point. For example, -1.0 at 3 digits is
      // written "-1.00e+00", which gives "100" to be matched by m.
      std::string written_digits(static_cast<const char*>(buf) + (v < 0 ? 1 : 0), e);
      written_digits.erase(1, 1);  // the point
      EXPECT_EQ(std::to_string(m), written_digits);
    }
  }
  // The three digit counts over 30014 values give 90042 tries, and more than 60000 of them must
  // take the short way.
  EXPECT_GT(exact, 60000);  // the short way is the usual one
}
