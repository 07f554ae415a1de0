// The verification cases as tests: every comparison of the verification
// manual within its tolerance; and the manual's number formats and the check
// that keeps the committed manual true.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

#include "manual_markdown.h"
#include "verification_cases.h"

namespace korvex::verification {
namespace {

const std::vector<Chapter>& chapters() {
  static const std::vector<Chapter> all = run_verification_cases();
  return all;
}

class VerificationChapter : public ::testing::TestWithParam<std::size_t> {};

TEST_P(VerificationChapter, EveryComparisonWithinItsTolerance) {
  const Chapter& ch = chapters().at(GetParam());
  ASSERT_FALSE(ch.cases.empty()) << ch.title;
  for (const Case& c : ch.cases) {
    EXPECT_FALSE(c.rows.empty()) << c.id;
    for (const Comparison& r : c.rows)
      EXPECT_TRUE(r.passed()) << c.id << " " << c.title << ": " << r.quantity << ": reference "
                              << r.reference << ", computed " << r.computed << ", difference "
                              << r.difference_percent() << " %, tolerance " << r.tolerance << " %";
  }
}

std::string chapter_name(const ::testing::TestParamInfo<std::size_t>& i) {
  static const char* const names[] = {"BeamColumn", "EarthPressure", "PyCriteria", "Multipliers",
                                      "WholeWalls"};
  return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(Chapters, VerificationChapter, ::testing::Range<std::size_t>(0, 5),
                         chapter_name);

TEST(VerificationCases, IdsAreUniqueAndFiguresNamed) {
  std::vector<std::string> ids, figures;
  for (const Chapter& ch : chapters())
    for (const Case& c : ch.cases) {
      EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), 0) << c.id;
      ids.push_back(c.id);
      for (const Figure& f : c.figures) {
        EXPECT_EQ(std::count(figures.begin(), figures.end(), f.name), 0) << f.name;
        figures.push_back(f.name);
        for (const Series& s : f.series) EXPECT_EQ(s.x.size(), s.y.size()) << f.name;
      }
    }
}

TEST(Comparison, DifferenceAndVerdict) {
  EXPECT_DOUBLE_EQ((Comparison{"q", 200, 201, 1}).difference_percent(), 0.5);
  EXPECT_DOUBLE_EQ((Comparison{"q", -200, -201, 1}).difference_percent(), -0.5);
  EXPECT_TRUE((Comparison{"q", 200, 202, 1}).passed());
  EXPECT_FALSE((Comparison{"q", 200, 202.1, 1}).passed());
  EXPECT_FALSE((Comparison{"q", 200, std::nan(""), 1}).passed());
  Case empty;
  EXPECT_FALSE(empty.passed());
}

// The manual is written after Qt has set the user's locale: a decimal comma
// must not reach it.
TEST(ManualFormat, PointWhateverTheLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const std::string value = format_value(1234.5678), percent = format_percent(-0.25),
                    tolerance = format_tolerance(0.5), small = format_value(2.5e-12);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(value, "1234.6");
  EXPECT_EQ(percent, "-0.250");
  EXPECT_EQ(tolerance, "0.5");
  EXPECT_EQ(small, "2.5000e-12");
}

TEST(ManualFormat, FixedDigitsWhateverTheValue) {
  struct Row {
    double v;
    const char* text;
  } rows[] = {{0.0, "0"},
              {1.0, "1.0000"},
              {0.576, "0.57600"},
              {-12.345678, "-12.346"},
              {9.999996, "10.000"},
              {123456.7, "123457"},
              {1e-3, "0.0010000"},
              {1.5e7, "1.5000e7"},
              {-2.5e-12, "-2.5000e-12"},
              {std::nan(""), "—"}};
  for (const Row& r : rows) EXPECT_EQ(format_value(r.v), r.text) << r.v;
  EXPECT_EQ(format_percent(-0.0001), "0.000");
  EXPECT_EQ(format_percent(0.0126), "0.013");
  EXPECT_EQ(format_tolerance(0.1), "0.1");
  EXPECT_EQ(format_tolerance(1.0), "1");
}

const char* kManual =
    "# Manual\n\n| Case | x |\n|---|---|\n| summary | 1 |\n\n### B1 Cantilever\n\n"
    "| Quantity | Reference | Computed | Diff. (%) | Tol. (%) | Verdict |\n"
    "|---|---:|---:|---:|---:|---|\n"
    "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | 1 | pass |\n";

std::string with_row(const std::string& row) {
  std::string m = kManual;
  const auto at = m.find("| top deflection");
  return m.substr(0, at) + row + "\n";
}

TEST(ManualCheck, OneUnitInTheLastDigitIsTheSame) {
  EXPECT_TRUE(compare_manual_tables(kManual, kManual).empty());
  EXPECT_TRUE(
      compare_manual_tables(kManual, with_row("| top deflection (in) | 0.57600 | 0.57613 | 0.022 "
                                              "| 1 | pass |"))
          .empty());
}

TEST(ManualCheck, ChangedNumbersVerdictsAndCasesAreReported) {
  const std::string changed[] = {
      "| top deflection (in) | 0.57600 | 0.57615 | 0.021 | 1 | pass |",
      "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | 1 | **FAIL** |",
      "| top deflection, SI (in) | 0.57600 | 0.57612 | 0.021 | 1 | pass |",
      "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | 0.5 | pass |"};
  for (const std::string& row : changed) {
    const auto d = compare_manual_tables(kManual, with_row(row));
    ASSERT_EQ(d.size(), 1u) << row;
    EXPECT_NE(d[0].find("B1 Cantilever"), std::string::npos) << d[0];
  }
  // A case added or gone.
  EXPECT_EQ(compare_manual_tables(kManual, std::string(kManual) + "\n### B2 Span\n").size(), 1u);
  EXPECT_EQ(compare_manual_tables(std::string(kManual) + "\n### B2 Span\n", kManual).size(), 1u);
  // The summary before the cases and the text around the tables are not
  // compared (figures and prose may be reworded without a regeneration).
  std::string reworded = kManual;
  reworded.replace(reworded.find("| summary | 1 |"), 15, "| summary | 2 |");
  EXPECT_TRUE(compare_manual_tables(kManual, reworded).empty());
}

}  // namespace
}  // namespace korvex::verification
