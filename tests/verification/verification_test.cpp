// The verification cases as tests: every comparison of the verification
// manual within its tolerance; and the manual's number formats and the check
// that keeps the committed manual true.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "manual_markdown.h"
#include "verification_cases.h"
#include "verification_support.h"

namespace korvex::verification {
namespace {

// The static runs every case once, on first use, and every test shares the result. A chapter that
// fails therefore shows in each test that reads it.
const std::vector<Chapter>& chapters() {
  static const std::vector<Chapter> all = run_verification_cases();
  return all;
}

// The parameter is an index into chapters(), in the chapters' order.
class VerificationChapter : public ::testing::TestWithParam<std::size_t> {};

TEST_P(VerificationChapter, EveryComparisonWithinItsTolerance) {
  // at() throws for an index beyond the chapters, and the test then fails.
  const Chapter& ch = chapters().at(GetParam());
  ASSERT_FALSE(ch.cases.empty()) << ch.title;
  for (const Case& c : ch.cases) {
    // A case without comparisons would pass the inner loop vacuously, so having no rows is a
    // failure of its own.
    EXPECT_FALSE(c.rows.empty()) << c.id;
    for (const Comparison& r : c.rows)
      EXPECT_TRUE(r.passed()) << c.id << " " << c.title << ": " << r.quantity << ": reference "
                              << r.reference << ", computed " << r.computed << ", difference "
                              << r.difference_percent() << " %, tolerance " << r.tolerance << " %";
  }
}

std::string chapter_name(const ::testing::TestParamInfo<std::size_t>& i) {
  static const char* const names[] = {"BeamColumn",  "Tiebacks",   "EarthPressure",  "PyCriteria",
                                      "Multipliers", "WholeWalls", "ContinuousWalls"};
  // The names must be valid test identifiers and must follow the chapters' order. The range below
  // uses indices 0 to 6, one name each.
  return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(Chapters, VerificationChapter, ::testing::Range<std::size_t>(0, 7),
                         chapter_name);

TEST(VerificationCases, ChaptersInTheirOrder) {
  const char* const titles[] = {"Beam-column",
                                "Tiebacks",
                                "Earth pressure",
                                "p-y criteria",
                                "Multipliers of generated curves",
                                "Whole walls",
                                "Continuous walls, water on each face, clay below the water table",
                                "Limit equilibrium"};
  // The sizes are checked first, so the loop below cannot index beyond chapters().
  ASSERT_EQ(chapters().size(), std::size(titles));
  for (std::size_t i = 0; i < std::size(titles); ++i) EXPECT_EQ(chapters()[i].title, titles[i]);
}

// The cases that only retype the program's formulas, or set it against
// itself, say so; the new cases of the supports and layering are
// independent.
TEST(VerificationCases, EachCaseSaysWhatItIs) {
  const std::vector<std::string> transcription = {"E1", "E2", "E3", "E4", "E5", "P1", "P2", "P3",
                                                  "P4", "P5", "P6", "P7", "P8", "M1", "M2", "W2"};
  // Cases in none of the three lists have their basis unchecked here.
  const std::vector<std::string> self = {"R1", "S1", "CW3", "LE4", "LE5"};
  const std::vector<std::string> independent_ones = {"B1",  "B4",  "B7",  "B8",  "T1",  "T2",
                                                     "P9",  "W1",  "W3",  "CW1", "CW2", "CW4",
                                                     "CW5", "CW6", "LE1", "LE2", "LE3"};
  std::size_t seen = 0;
  for (const Chapter& ch : chapters())
    for (const Case& c : ch.cases) {
      // The lambda captures the current case by reference, so each call tests that case's id.
      auto in = [&](const std::vector<std::string>& ids) {
        return std::find(ids.begin(), ids.end(), c.id) != ids.end();
      };
      if (in(transcription)) {
        EXPECT_EQ(c.basis, Basis::kTranscription) << c.id;
        ++seen;
      } else if (in(self)) {
        EXPECT_EQ(c.basis, Basis::kSelfConsistency) << c.id;
        ++seen;
      } else if (in(independent_ones)) {
        // Any basis that independent() accepts will do, so the exact kind is not fixed here.
        EXPECT_TRUE(independent(c.basis)) << c.id;
        ++seen;
      }
    }
  // The count can only match the listed ids if each was found. This holds because
  // IdsAreUniqueAndFiguresNamed rules out an id that appears twice.
  EXPECT_EQ(seen, transcription.size() + self.size() + independent_ones.size());
}

TEST(VerificationCases, IdsAreUniqueAndFiguresNamed) {
  std::vector<std::string> ids, figures;
  for (const Chapter& ch : chapters())
    for (const Case& c : ch.cases) {
      // Each id is checked against all earlier ids before it is added, so a repeated id fails on
      // its second appearance.
      EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), 0) << c.id;
      ids.push_back(c.id);
      for (const Figure& f : c.figures) {
        EXPECT_EQ(std::count(figures.begin(), figures.end(), f.name), 0) << f.name;
        figures.push_back(f.name);
        // Each x needs its y for a series to plot as pairs.
        for (const Series& s : f.series) EXPECT_EQ(s.x.size(), s.y.size()) << f.name;
      }
    }
}

TEST(Comparison, DifferenceAndVerdict) {
  // The difference is (computed − reference) / |reference| · 100. It is 1/200 = 0.5 % here, and
  // −0.5 % for the negative pair, so its sign follows computed − reference.
  EXPECT_DOUBLE_EQ((Comparison{"q", 200, 201, 1}).difference_percent(), 0.5);
  EXPECT_DOUBLE_EQ((Comparison{"q", -200, -201, 1}).difference_percent(), -0.5);
  // 202 is exactly 1 % off and passes, so the tolerance is inclusive. 202.1 is 1.05 % off and
  // fails.
  EXPECT_TRUE((Comparison{"q", 200, 202, 1}).passed());
  EXPECT_FALSE((Comparison{"q", 200, 202.1, 1}).passed());
  EXPECT_FALSE((Comparison{"q", 200, std::nan(""), 1}).passed());
  // Without a sampled value there is no sampling share, and sampling_percent is NaN.
  EXPECT_FALSE((Comparison{"q", 200, 201, 1}).has_sampling());
  EXPECT_TRUE(std::isnan((Comparison{"q", 200, 201, 1}).sampling_percent()));
  Case empty;
  // A case with no rows does not pass.
  EXPECT_FALSE(empty.passed());
}

// A difference the program's sampling explains passes; what lies beyond it
// by more than the tolerance fails, in either direction.
TEST(Comparison, SamplingIsShownAndOnlyItIsExcused) {
  Comparison c{"p at z = 1 m", 100, 95.4, 0.1};
  // Alone, −4.6 % is far outside 0.1 %.
  EXPECT_FALSE(c.passed());
  c.sampled = 95.4;
  EXPECT_NEAR(c.sampling_percent(), -4.6, 1e-9);
  EXPECT_NEAR(c.difference_percent(), -4.6, 1e-9);
  // Once the sampling explains −4.6 %, the computed value sits on the sampled one and passes.
  EXPECT_TRUE(c.passed());
  c.computed = 95.2;
  // 95.2 is 0.2 % of the reference beyond the sampled value, which is more than the 0.1 %
  // tolerance.
  EXPECT_FALSE(c.passed());
  c.computed = 100;
  // Matching the reference does not pass either: 100 is 4.6 % from what the sampling predicts.
  EXPECT_FALSE(c.passed());
  c.sampled = std::numeric_limits<double>::infinity();  // the reference could not be sampled
  EXPECT_FALSE(c.passed());
}

TEST(ReferencePoints, ReadBetweenThePointsAsTheProgramDoes) {
  const std::vector<double> xs = {0, 1, 2}, ys = {0, 10, 40};
  EXPECT_DOUBLE_EQ(polyline(xs, ys, 0.5), 5);
  EXPECT_DOUBLE_EQ(polyline(xs, ys, 1.5), 25);
  EXPECT_DOUBLE_EQ(polyline(xs, ys, 2), 40);
  // Outside the points the reading is NaN, never an extrapolation.
  EXPECT_TRUE(std::isnan(polyline(xs, ys, 2.5)));
  EXPECT_TRUE(std::isnan(polyline(xs, ys, -0.1)));
  // The reference y = 10 x² read at 1.5 is 22.5; the program's points lie on
  // it, and the straight line between them gives 25: 11.1 % of sampling.
  auto square = [](double x) { return 10 * x * x; };
  // The reference is also the sampled function. Its values at 0, 1 and 2 equal ys, so the sampled
  // reading is 25 as well, and the sampling share is 25 / 22.5 − 1 = 11.1 %.
  const Comparison c = at_reference_point("y", 1.5, xs, ys, square, square, 0.1);
  EXPECT_DOUBLE_EQ(c.reference, 22.5);
  EXPECT_DOUBLE_EQ(c.computed, 25);
  EXPECT_NEAR(c.sampling_percent(), 100.0 / 9.0, 1e-9);
  EXPECT_TRUE(c.passed());
  // A program whose points are off the reference fails.
  const Comparison off = at_reference_point("y", 1.5, xs, {0, 10, 41}, square, square, 0.1);
  // With 41 at x = 2 the computed value is 25.5, 2.2 % of the reference beyond the sampled 25.
  EXPECT_FALSE(off.passed());
}

TEST(ReferencePoints, NineDigitsAsTheCurveFileWrites) {
  // Nine significant digits: 2.85450000e+02, so the trailing 449 is dropped.
  EXPECT_DOUBLE_EQ(as_curve_file(285.4500000449), 285.45);
  EXPECT_DOUBLE_EQ(as_curve_file(1046.1300051), 1046.13001);
  // −1.23456789e−03. Only the digits change, not the exponent.
  EXPECT_DOUBLE_EQ(as_curve_file(-0.00123456789012), -0.00123456789);
  EXPECT_DOUBLE_EQ(as_curve_file(0), 0);
}

// The manual is written after Qt has set the user's locale: a decimal comma
// must not reach it.
TEST(ManualFormat, PointWhateverTheLocale) {
  // The string is copied because the pointer setlocale returns may be overwritten by the next
  // call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // The test is skipped where the locale is not installed, so it cannot fail for want of it.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const std::string value = format_value(1234.5678), percent = format_percent(-0.25),
                    tolerance = format_tolerance(0.5), small = format_value(2.5e-12);
  // The saved locale is restored straight after formatting, before any expectation can stop the
  // test.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(value, "1234.6");
  EXPECT_EQ(percent, "-0.250");
  EXPECT_EQ(tolerance, "0.5");
  EXPECT_EQ(small, "2.5000e-12");
}

TEST(ManualFormat, FixedDigitsWhateverTheValue) {
  // Values keep five significant digits: a carry gives 10.000, and whole numbers of six digits are
  // not cut. Very large or small values switch to exponent form, zero prints as "0" and NaN as a
  // dash.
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
  // Percentages keep three decimals, and a rounded −0.0001 prints with no minus sign.
  EXPECT_EQ(format_percent(-0.0001), "0.000");
  EXPECT_EQ(format_percent(0.0126), "0.013");
  EXPECT_EQ(format_tolerance(0.1), "0.1");
  EXPECT_EQ(format_tolerance(1.0), "1");
}

// A minimal manual with a summary table, one case heading and that case's table. The row to change
// is the last line.
const char* kManual =
    "# Manual\n\nProse.\n\n| Case | Kind | Comparisons |\n|---|---|---:|\n"
    "| B1 | independent reference: closed form | 1 |\n\n### B1 Cantilever\n\n"
    "| Quantity | Reference | Computed | Diff. (%) | Sampling (%) | Tol. (%) | Verdict |\n"
    "|---|---:|---:|---:|---:|---:|---|\n"
    "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | — | 1 | pass |\n";

// Everything from the row on is replaced, which works because the row is the last line of kManual.
std::string with_row(const std::string& row) {
  std::string m = kManual;
  const auto at = m.find("| top deflection");
  return m.substr(0, at) + row + "\n";
}

TEST(ManualCheck, OneUnitInTheLastDigitIsTheSame) {
  EXPECT_TRUE(compare_manual_tables(kManual, kManual).empty());
  EXPECT_TRUE(
      compare_manual_tables(kManual, with_row("| top deflection (in) | 0.57600 | 0.57613 | 0.022 "
                                              "| — | 1 | pass |"))
          .empty());
}

TEST(ManualCheck, ChangedNumbersVerdictsAndCasesAreReported) {
  // Each row changes one thing: the computed value by three units, the verdict, the quantity, the
  // tolerance, or a sampling entry.
  const std::string changed[] = {
      "| top deflection (in) | 0.57600 | 0.57615 | 0.021 | — | 1 | pass |",
      "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | — | 1 | **FAIL** |",
      "| top deflection, SI (in) | 0.57600 | 0.57612 | 0.021 | — | 1 | pass |",
      "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | — | 0.5 | pass |",
      "| top deflection (in) | 0.57600 | 0.57612 | 0.021 | 0.020 | 1 | pass |"};
  for (const std::string& row : changed) {
    const auto d = compare_manual_tables(kManual, with_row(row));
    ASSERT_EQ(d.size(), 1u) << row;
    // The difference names the case heading it was found under.
    EXPECT_NE(d[0].find("B1 Cantilever"), std::string::npos) << d[0];
  }
  // A case added or gone.
  EXPECT_EQ(compare_manual_tables(kManual, std::string(kManual) + "\n### B2 Span\n").size(), 1u);
  EXPECT_EQ(compare_manual_tables(std::string(kManual) + "\n### B2 Span\n", kManual).size(), 1u);
  // The text around the tables is not compared (prose may be reworded
  // without a regeneration).
  std::string reworded = kManual;
  // 6 is the length of "Prose.".
  reworded.replace(reworded.find("Prose."), 6, "Other words.");
  EXPECT_TRUE(compare_manual_tables(kManual, reworded).empty());
}

// The summary's table says what each case is: a case whose kind changed, or
// whose count of comparisons did, leaves a committed manual stale. Its
// numbers are not given the last digit's leeway.
TEST(ManualCheck, TheSummaryIsComparedToo) {
  // The first row changes the kind. The second changes the count by one unit, which is reported
  // because summary numbers get no last-digit leeway.
  for (const char* row : {"| B1 | transcription check | 1 |",
                          "| B1 | independent reference: "
                          "closed form | 2 |"}) {
    std::string changed = kManual;
    const std::string old = "| B1 | independent reference: closed form | 1 |";
    changed.replace(changed.find(old), old.size(), row);
    const auto d = compare_manual_tables(kManual, changed);
    ASSERT_EQ(d.size(), 1u) << row;
    // Summary differences are labelled as such, not under a case heading.
    EXPECT_NE(d[0].find("Summary"), std::string::npos) << d[0];
  }
}

}  // namespace
}  // namespace korvex::verification
