// The earth-pressure points and the generated p-y curves reach the solver as
// the engine reads them back from its scratch texts ("bmwall.001" and
// "soildata"), whose rounding is part of the result. Taken straight from the
// values wherever each one reads back exactly, they must give what reading
// the texts gives, to the bit: every example and golden data file, results
// only and with the texts, against runs that read every value from the text.
// Values the fields cannot hold send the run through the text, and it stops
// with the reader's message at the same line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "korvex/engine/analysis.h"

namespace korvex::test {
namespace {

namespace fs = std::filesystem;
using engine::Analysis;
using engine::AnalysisOptions;

struct Outcome {
  Analysis analysis;
  std::string console;
};

Outcome Analyse(const std::string& data, bool keep_texts, bool read_scratch_texts) {
  std::ostringstream console;
  AnalysisOptions o;
  o.keep_texts = keep_texts;
  o.read_scratch_texts = read_scratch_texts;
  o.console = &console;
  o.now = [] {
    std::tm t{};
    t.tm_year = 2015 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 15;
    return t;
  };
  Outcome r{engine::analyse(data, o), {}};
  r.console = console.str();
  return r;
}

// Equal to the bit (NaN included).
::testing::AssertionResult SameBits(const std::vector<double>& a, const std::vector<double>& b,
                                    const char* what) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << what << ": " << a.size() << " values, not " << b.size();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
      return ::testing::AssertionFailure()
             << what << "[" << i << "]: " << a[i] << " against " << b[i];
  return ::testing::AssertionSuccess();
}

void ExpectSameResults(const Analysis& got, const Analysis& want) {
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.error.has_value(), want.error.has_value());
  if (got.error && want.error) {
    EXPECT_EQ(got.error->message, want.error->message);
    EXPECT_EQ(got.error->line, want.error->line);
  }
  ASSERT_EQ(got.problems.size(), want.problems.size());
  for (std::size_t n = 0; n < got.problems.size(); ++n) {
    SCOPED_TRACE("problem " + std::to_string(n + 1));
    const auto& g = got.problems[n];
    const auto& w = want.problems[n];
    EXPECT_EQ(g.passes, w.passes);
    EXPECT_EQ(g.off_curve, w.off_curve);
    EXPECT_EQ(g.stations_over_limit, w.stations_over_limit);
    EXPECT_EQ(g.stations_not_closed, w.stations_not_closed);
    EXPECT_TRUE(SameBits(g.deflection, w.deflection, "deflection"));
    EXPECT_TRUE(SameBits(g.slope, w.slope, "slope"));
    EXPECT_TRUE(SameBits(g.moment, w.moment, "moment"));
    EXPECT_TRUE(SameBits(g.shear, w.shear, "shear"));
    EXPECT_TRUE(SameBits(g.reaction, w.reaction, "reaction"));
    ASSERT_EQ(g.earth_pressure.size(), w.earth_pressure.size());
    for (std::size_t i = 0; i < g.earth_pressure.size(); ++i) {
      const auto& a = g.earth_pressure[i];
      const auto& b = w.earth_pressure[i];
      EXPECT_TRUE(SameBits({a.depth, a.total, a.soil, a.surcharge},
                           {b.depth, b.total, b.soil, b.surcharge}, "pressure point"));
    }
    ASSERT_EQ(g.py_curves.size(), w.py_curves.size());
    for (std::size_t i = 0; i < g.py_curves.size(); ++i) {
      EXPECT_EQ(g.py_curves[i].first_station, w.py_curves[i].first_station);
      EXPECT_TRUE(SameBits(g.py_curves[i].y, w.py_curves[i].y, "curve y"));
      EXPECT_TRUE(SameBits(g.py_curves[i].p, w.py_curves[i].p, "curve p"));
    }
  }
}

TEST(ScratchValues, TakenDirectlyTheyGiveWhatReadingTheTextsGives) {
  const auto files = data_files(KORVEX_SOURCE_DIR, {"examples", "tests/golden"});
  ASSERT_GE(files.size(), 7U);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string data = read_file(file);
    const Outcome through_text = Analyse(data, true, true);
    const Outcome with_texts = Analyse(data, true, false);
    const Outcome results_only = Analyse(data, false, false);

    // The same files, byte for byte, scratch texts included.
    EXPECT_EQ(with_texts.analysis.report, through_text.analysis.report);
    EXPECT_EQ(with_texts.analysis.plot, through_text.analysis.plot);
    EXPECT_EQ(with_texts.analysis.monitor, through_text.analysis.monitor);
    EXPECT_EQ(with_texts.analysis.pressure_scratch, through_text.analysis.pressure_scratch);
    EXPECT_EQ(with_texts.analysis.curve_scratch, through_text.analysis.curve_scratch);
    EXPECT_EQ(with_texts.console, through_text.console);
    EXPECT_EQ(results_only.console, through_text.console);
    ExpectSameResults(with_texts.analysis, through_text.analysis);
    ExpectSameResults(results_only.analysis, through_text.analysis);
    // Results only, nothing formats the scratch texts.
    EXPECT_FALSE(results_only.analysis.pressure_scratch.has_value());
    EXPECT_FALSE(results_only.analysis.curve_scratch.has_value());
  }
}

// The first line of a scratch text holding a value whose exponent took three
// digits, which its field writes without the letter E ("0.101+100"); 0 when
// none does.
int first_line_without_e(const std::string& text) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    for (std::size_t k = 0; k + 4 < line.size(); ++k) {
      const bool sign = line[k + 1] == '+' || line[k + 1] == '-';
      if (std::isdigit(static_cast<unsigned char>(line[k])) && sign &&
          std::isdigit(static_cast<unsigned char>(line[k + 2])) &&
          std::isdigit(static_cast<unsigned char>(line[k + 3])) &&
          std::isdigit(static_cast<unsigned char>(line[k + 4])))
        return number;
    }
  }
  return 0;
}

// Unit weights so large that a pressure or a curve value needs a
// three-digit exponent, which its field writes without the letter E: the
// reader refuses it, on the line where the text holds it.
TEST(ScratchValues, ValuesTheFieldsCannotHoldStopTheRunAsTheReaderDoes) {
  const std::string example = read_file(fs::path(KORVEX_SOURCE_DIR) /
                                        "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d");
  struct Case {
    const char* unit_weight;
    const char* file;
    bool curves;
  };
  for (const Case& c : {Case{"1e95", "CURVE", true}, Case{"5e97", "PRESSURE", false}}) {
    SCOPED_TRACE(c.unit_weight);
    std::string data = example;
    for (const std::string weight : {"0.066840278", "0.072337963"})
      for (auto at = data.find(weight); at != std::string::npos; at = data.find(weight))
        data.replace(at, weight.size(), c.unit_weight);
    const Outcome through_text = Analyse(data, true, true);
    const Outcome with_texts = Analyse(data, true, false);
    const Outcome results_only = Analyse(data, false, false);
    ASSERT_TRUE(through_text.analysis.error.has_value());
    const std::optional<std::string>& text =
        c.curves ? through_text.analysis.curve_scratch : through_text.analysis.pressure_scratch;
    ASSERT_TRUE(text.has_value());
    const int line = first_line_without_e(*text);
    ASSERT_GT(line, 1);
    const std::string message = std::string("ERROR -- UNREADABLE VALUE IN THE ") + c.file +
                                " FILE ON LINE " + std::to_string(line) + ": ";
    EXPECT_EQ(through_text.analysis.error->message.rfind(message, 0), 0U)
        << through_text.analysis.error->message;
    EXPECT_EQ(with_texts.analysis.report, through_text.analysis.report);
    EXPECT_EQ(with_texts.analysis.plot, through_text.analysis.plot);
    ExpectSameResults(with_texts.analysis, through_text.analysis);
    ExpectSameResults(results_only.analysis, through_text.analysis);
  }
}

}  // namespace
}  // namespace korvex::test
