// The in-memory analysis: the same texts as the entry point writes, results
// as data that agree with the report and with beam theory, input errors and
// failures as data, and no dependence on the process's locales.
#include "korvex/engine/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <locale>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "korvex/engine/result_files.h"
#include "korvex/engine/run_sequence.h"

namespace korvex::test {
namespace {

namespace fs = std::filesystem;
using engine::Analysis;
using engine::AnalysisOptions;
using engine::AnalysisStatus;

std::vector<fs::path> Examples() {
  return data_files(KORVEX_SOURCE_DIR, {"examples"});
}

// The clock of the harness's runs, so that the texts compare whole.
std::tm FixedClock() {
  return fixed_clock();
}

// The options under which the texts equal what run_engine_on writes.
AnalysisOptions TextOptions(const std::string& name = "wall") {
  AnalysisOptions o;
  o.keep_texts = true;
  o.data_file = name + ".kv5d";
  o.report_file = name + ".kv5o";
  o.plot_file = name + ".kv5p";
  o.now = FixedClock;
  return o;
}

// Agreement with a value printed as E12.3 (or E13.4): within half a unit of
// the last printed digit.
void ExpectPrinted(double value, double printed, int digits) {
  const double scale =
      printed == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(printed))));
  EXPECT_NEAR(value, printed, 0.5 * scale * std::pow(10.0, 1 - digits) + 1e-300)
      << value << " printed as " << printed;
}

TEST(Analysis, TextsEqualTheEntryPointsFilesForEveryExample) {
  const auto examples = Examples();
  ASSERT_GE(examples.size(), 7U);
  for (const auto& file : examples) {
    SCOPED_TRACE(file.string());
    const std::string data = read_file(file);
    const EngineOutput files = run_engine_on(data);
    std::ostringstream console;
    AnalysisOptions o = TextOptions();
    o.console = &console;
    const Analysis a = engine::analyse(data, o);
    EXPECT_EQ(a.status, AnalysisStatus::Completed) << (a.error ? a.error->message : a.failure);
    EXPECT_TRUE(a.ended);
    EXPECT_TRUE(a.report == files.report);
    EXPECT_TRUE(a.plot == files.plot);
    EXPECT_TRUE(a.monitor == files.monitor);
    EXPECT_EQ(console.str(), files.console);

    // The data agree with the report's results table, station by station.
    ASSERT_FALSE(a.problems.empty());
    for (std::size_t p = 0; p < a.problems.size(); ++p) {
      const auto& r = a.problems[p];
      EXPECT_EQ(r.number, static_cast<int>(p) + 1);
      const auto rows = report_rows(files.report, static_cast<int>(p));
      ASSERT_EQ(rows.size(), r.deflection.size());
      ASSERT_EQ(static_cast<int>(rows.size()), r.increments + 1);
      for (std::size_t j = 0; j < rows.size(); ++j) {
        ExpectPrinted(r.depth[j], rows[j].depth, 3);
        ExpectPrinted(r.deflection[j], rows[j].deflection, 3);
        ExpectPrinted(r.slope[j], rows[j].slope, 3);
        ExpectPrinted(r.moment[j], rows[j].moment, 3);
        ExpectPrinted(r.shear[j], rows[j].shear, 3);
        ExpectPrinted(r.reaction[j], rows[j].reaction, 3);
        ExpectPrinted(r.ei[j], rows[j].ei, 3);
      }
      // Flags as the report states them.
      const bool not_closed_line = files.report.find("SOLUTION NOT CLOSED") != std::string::npos;
      if (a.problems.size() == 1) {
        EXPECT_EQ(!r.closed(), not_closed_line || r.deflection_exceeded());
      }
    }
    // Results only: the same numbers without the texts.
    AnalysisOptions bare;
    bare.now = FixedClock;
    const Analysis b = engine::analyse(data, bare);
    EXPECT_TRUE(b.report.empty() && b.plot.empty() && b.monitor.empty());
    ASSERT_EQ(b.problems.size(), a.problems.size());
    for (std::size_t p = 0; p < a.problems.size(); ++p) {
      EXPECT_EQ(b.problems[p].moment, a.problems[p].moment);
      EXPECT_EQ(b.problems[p].deflection, a.problems[p].deflection);
      EXPECT_EQ(b.problems[p].passes, a.problems[p].passes);
    }
  }
}

// The tied-back soldier pile: one tieback and user p-y curves.
TEST(Analysis, TiebacksAndUserCurvesAsData) {
  const std::string data =
      read_file(fs::path(KORVEX_SOURCE_DIR) / "examples/tied-back-soldier-pile/soldier-pile.kv5d");
  const Analysis a = engine::analyse(data, TextOptions());
  ASSERT_EQ(a.status, AnalysisStatus::Completed);
  ASSERT_EQ(a.problems.size(), 1U);
  const auto& p = a.problems[0];
  EXPECT_EQ(p.unit_system, 2);
  EXPECT_EQ(p.passes, 34);
  EXPECT_TRUE(p.closed());
  ASSERT_EQ(p.tiebacks.size(), 1U);
  EXPECT_EQ(p.tiebacks[0].station, 8);
  // The force along the tieback is the horizontal force over cos(angle).
  EXPECT_GT(std::fabs(p.tiebacks[0].along_per_station),
            std::fabs(p.tiebacks[0].horizontal_per_station) - 1e-12);
  // The extreme moment the runner prints for this wall.
  double m = 0, at = 0;
  for (std::size_t j = 0; j < p.moment.size(); ++j)
    if (std::fabs(p.moment[j]) > std::fabs(m)) m = p.moment[j], at = p.depth[j];
  EXPECT_NEAR(m, -237.0, 0.05);
  EXPECT_NEAR(at, 4.6, 1e-9);
  ASSERT_FALSE(p.py_curves.empty());
  for (const auto& c : p.py_curves) {
    EXPECT_FALSE(c.generated);
    ASSERT_EQ(c.y.size(), c.p.size());
    for (std::size_t k = 0; k < c.y.size(); ++k) EXPECT_GE(c.y[k] * c.p[k], 0.0);
  }
}

// The generated-sand sheet pile: generated earth pressure and p-y curves as
// data, and the scratch texts the entry point writes as files.
TEST(Analysis, GeneratedPressureAndCurvesAsData) {
  const std::string data = read_file(fs::path(KORVEX_SOURCE_DIR) /
                                     "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d");
  const Analysis a = engine::analyse(data, TextOptions());
  ASSERT_EQ(a.status, AnalysisStatus::Completed);
  const auto& p = a.problems.at(0);
  EXPECT_GE(p.earth_pressure_code, 2);
  ASSERT_FALSE(p.earth_pressure.empty());
  // The plot file's pressure section holds the same points, thinned.
  std::istringstream plot(a.plot);
  int nep = 0;
  plot >> nep;
  std::vector<std::size_t> shown;
  const int rows =
      engine::for_each_thinned_point(static_cast<int>(p.earth_pressure.size()), p.unit_system, true,
                                     [&](int i) { shown.push_back(static_cast<std::size_t>(i)); });
  ASSERT_EQ(nep, rows);
  for (std::size_t i : shown) {
    double depth = 0, total = 0, soil = 0, surcharge = 0;
    plot >> depth >> total >> soil >> surcharge;
    ExpectPrinted(p.earth_pressure[i].depth, depth, 3);
    ExpectPrinted(p.earth_pressure[i].total, total, 3);
  }
  ASSERT_FALSE(p.py_curves.empty());
  for (const auto& c : p.py_curves) {
    EXPECT_TRUE(c.generated);
    ASSERT_EQ(c.y.size(), 33U);
    ASSERT_EQ(c.p.size(), 33U);
    // Backfill face then excavation face: deflections in increasing order,
    // the resistance growing with them.
    for (std::size_t k = 1; k < c.y.size(); ++k) {
      EXPECT_LE(c.y[k - 1], c.y[k]);
      EXPECT_LE(c.p[k - 1], c.p[k] + 1e-9);
    }
  }
  // The scratch texts are the curve file and the pressure file.
  ASSERT_TRUE(a.pressure_scratch.has_value());
  ASSERT_TRUE(a.curve_scratch.has_value());
  EXPECT_EQ(std::stoi(*a.curve_scratch), static_cast<int>(p.py_curves.size()));
}

// The entry point still leaves the scratch files of the soil stage in its
// folder, holding what the analysis kept in memory.
TEST(Analysis, EntryPointWritesTheScratchFiles) {
  const std::string data = read_file(fs::path(KORVEX_SOURCE_DIR) /
                                     "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d");
  const Analysis a = engine::analyse(data, TextOptions());
  ASSERT_TRUE(a.pressure_scratch && a.curve_scratch);
  const fs::path dir = fresh_folder("scratch");
  write_file(dir / "wall.kv5d", data);
  write_file(dir / "names.dat",
             "2015.5.15\nTest User\nKorvex, Test\n0\nwall.kv5d\nwall.kv5o\nwall.kv5p\nwall.kv5r\n");
  std::ostringstream console;
  engine::RunEnvironment env;
  env.work_dir = dir;
  env.console = &console;
  env.now = FixedClock;
  ASSERT_EQ(engine::run_engine(15, env), 0);
  EXPECT_EQ(read_file(dir / "bmwall.001"), *a.pressure_scratch);
  EXPECT_EQ(read_file(dir / "soildata"), *a.curve_scratch);
  EXPECT_TRUE(fs::exists(dir / "debug.dat"));
  EXPECT_EQ(read_file(dir / "wall.kv5o"), a.report);
  // The first line of the curve file is its curve count.
  EXPECT_EQ(std::stoi(*a.curve_scratch), static_cast<int>(a.problems.at(0).py_curves.size()));
  fs::remove_all(dir);
}

// Closed form: a cantilever fixed at its tip with a load Q at the top has
// the moment Q (L - x) along it and the tip deflection Q L^3 / 3EI.
TEST(Analysis, CantileverAgainstBeamTheory) {
  const int n = 40;
  const double L = 120, EI = 1e9, Q = 1000, h = L / n;
  std::ostringstream d;
  d.imbue(std::locale::classic());
  d.precision(12);
  d << "Cantilever\n1 1\t1\t0\t0\t0 0 1 0 0\n"
    << n << ' ' << h << "\t1000\t1e-09\t0\t12\n3\t" << n << "\t0\t0\n0\t" << n << "\t1\t" << EI
    << "\n1\n1\t0\t0\t" << Q << "\t0\t0\n0\n0\n";
  const Analysis a = engine::analyse(d.str());
  ASSERT_EQ(a.status, AnalysisStatus::Completed) << (a.error ? a.error->message : a.failure);
  const auto& p = a.problems.at(0);
  ASSERT_EQ(p.deflection.size(), static_cast<std::size_t>(n + 1));
  EXPECT_NEAR(std::fabs(p.deflection[0]), Q * L * L * L / (3 * EI),
              0.01 * Q * L * L * L / (3 * EI));
  for (int j = 1; j < n; ++j)
    EXPECT_NEAR(std::fabs(p.moment[j]), Q * j * h, 0.01 * Q * L) << "station " << j;
  EXPECT_TRUE(p.closed());
  EXPECT_EQ(p.ei[n / 2], EI);
  EXPECT_TRUE(p.tiebacks.empty());
  EXPECT_TRUE(p.py_curves.empty());
}

// Input errors come back as data: message, record and line.
TEST(Analysis, InputErrorsAsData) {
  struct Case {
    std::string text;
    std::string message;
    std::string record;
    int line;
  };
  const Case cases[] = {
      {"This is not a data file at all.\n",
       "ERROR -- DATA FILE ENDS IN RECORD 2 (CONTROL) AFTER LINE 1", "RECORD 2 (CONTROL)", 1},
      {"Wall\n1 0 1 0 0 0 0 1 0 0\n10 x 1000 1 0 12\n",
       "ERROR -- UNREADABLE VALUE IN RECORD 3 (WALL INCREMENTS) ON LINE 3: \"x\" IS NOT A NUMBER",
       "RECORD 3 (WALL INCREMENTS)", 3},
      {"", "ERROR -- DATA FILE ENDS IN RECORD 1 (TITLE) AFTER LINE 0", "RECORD 1 (TITLE)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Analysis a = engine::analyse(c.text, TextOptions());
    EXPECT_EQ(a.status, AnalysisStatus::InputError);
    ASSERT_TRUE(a.error.has_value());
    EXPECT_EQ(a.error->message, c.message);
    EXPECT_EQ(a.error->record, c.record);
    EXPECT_EQ(a.error->line, c.line);
    EXPECT_TRUE(a.problems.empty());
    EXPECT_NE(a.report.find("     " + c.message), std::string::npos);
    EXPECT_NE(a.report.find("END OF ANALYSIS"), std::string::npos);
    EXPECT_TRUE(a.ended);
    // The same text through the entry point writes the same report.
    EXPECT_EQ(run_engine_on(c.text).report, a.report);
  }
}

// A failure inside the engine (here out of memory, through the test seam)
// is neither thrown at the caller nor reported as computed: the report ends
// with its message and "END OF ANALYSIS", in memory and in the files.
TEST(Analysis, FailureInsideTheEngineEndsTheReport) {
  const std::string data =
      read_file(fs::path(KORVEX_SOURCE_DIR) / "examples/three-stage-excavation/excavation.kv5d");
  struct Fault {
    std::function<void(int)> hook;
    std::string message;
  };
  const Fault faults[] = {
      {[](int problem) {
         if (problem == 2) throw std::bad_alloc();
       },
       "NOT ENOUGH MEMORY"},
      {[](int) { throw std::runtime_error("disk on fire"); }, "disk on fire"},
      {[](int) { throw 42; }, "UNKNOWN FAILURE"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.message);
    AnalysisOptions o = TextOptions();
    o.before_solve = f.hook;
    const Analysis a = engine::analyse(data, o);
    EXPECT_EQ(a.status, AnalysisStatus::Failed);
    EXPECT_FALSE(a.ok());
    EXPECT_EQ(a.failure, f.message);
    EXPECT_FALSE(a.error.has_value());
    const std::string tail = "     ERROR -- THE ANALYSIS FAILED: " + f.message +
                             "\n\n\n\n     END OF ANALYSIS                             \n";
    ASSERT_GE(a.report.size(), tail.size());
    EXPECT_EQ(a.report.substr(a.report.size() - tail.size()), tail);

    // The entry point writes the same report.
    const fs::path dir = fresh_folder("fault");
    write_file(dir / "wall.kv5d", data);
    write_file(
        dir / "names.dat",
        "2015.5.15\nTest User\nKorvex, Test\n0\nwall.kv5d\nwall.kv5o\nwall.kv5p\nwall.kv5r\n");
    std::ostringstream console;
    engine::RunEnvironment env;
    env.work_dir = dir;
    env.console = &console;
    env.now = FixedClock;
    env.before_solve = f.hook;
    EXPECT_EQ(engine::run_engine(15, env), 0);
    EXPECT_EQ(read_file(dir / "wall.kv5o"), a.report);
    fs::remove_all(dir);
  }
}

// Under a decimal-comma locale set for C and for C++ streams (as a program
// that takes its locale from the environment does), the analysis gives the
// same texts and numbers.
TEST(Analysis, IndependentOfTheProcessLocales) {
  std::locale comma;
  try {
    comma = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "de_DE.UTF-8 is not generated (make deps makes it)";
  }
  std::vector<Analysis> plain;
  const auto examples = Examples();
  for (const auto& file : examples)
    plain.push_back(engine::analyse(read_file(file), TextOptions()));
  const std::string saved_c = std::setlocale(LC_ALL, nullptr);
  const std::locale saved = std::locale::global(comma);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::vector<Analysis> local;
  for (const auto& file : examples)
    local.push_back(engine::analyse(read_file(file), TextOptions()));
  std::locale::global(saved);
  std::setlocale(LC_ALL, saved_c.c_str());
  for (std::size_t i = 0; i < examples.size(); ++i) {
    SCOPED_TRACE(examples[i].string());
    EXPECT_EQ(local[i].status, AnalysisStatus::Completed);
    EXPECT_TRUE(local[i].report == plain[i].report);
    EXPECT_TRUE(local[i].plot == plain[i].plot);
    EXPECT_TRUE(local[i].monitor == plain[i].monitor);
  }
}

// The stream overload reads the same as the text overload.
TEST(Analysis, StreamInputReadsAsText) {
  const std::string data = read_file(fs::path(KORVEX_SOURCE_DIR) /
                                     "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d");
  std::istringstream in(data);
  const Analysis a = engine::analyse(in, TextOptions());
  const Analysis b = engine::analyse(data, TextOptions());
  EXPECT_EQ(a.status, AnalysisStatus::Completed);
  EXPECT_TRUE(a.report == b.report);
  EXPECT_EQ(a.problems.size(), b.problems.size());
}

// A soil-stage stop: its message reaches the caller's console sink (never
// standard output) and comes back as data; the report has no "END OF
// ANALYSIS", as the entry point leaves it.
TEST(Analysis, SoilStopReachesTheConsoleSink) {
  const std::string data = read_file(fs::path(KORVEX_SOURCE_DIR) /
                                     "tests/golden/py-stop-zero-cohesion/zero-cohesion.kv5d");
  const EngineOutput files = run_engine_on(data);
  std::ostringstream console;
  AnalysisOptions o = TextOptions();
  o.console = &console;
  testing::internal::CaptureStdout();
  const Analysis a = engine::analyse(data, o);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(console.str(), files.console);
  EXPECT_FALSE(console.str().empty());
  EXPECT_EQ(a.status, AnalysisStatus::SoilStop);
  ASSERT_TRUE(a.error.has_value());
  EXPECT_NE(console.str().find(a.error->message), std::string::npos);
  EXPECT_FALSE(a.ended);
  EXPECT_TRUE(a.report == files.report);
  EXPECT_EQ(a.report.find("END OF ANALYSIS"), std::string::npos);
}

// Runs of blanks and line ends as one blank.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The warnings of the report come back as data, one text per warning in
// the report's words, whether the report is kept or not; every warning line
// of the report is among them.
TEST(Analysis, WarningsAsDataInTheReportsWords) {
  const std::vector<fs::path> files = data_files(KORVEX_SOURCE_DIR, {"examples", "tests/golden"});
  int warned = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string data = read_file(file);
    const Analysis a = engine::analyse(data, TextOptions());
    const Analysis quiet = engine::analyse(data);
    const std::string report = Collapsed(a.report);
    std::vector<std::string> all;
    ASSERT_EQ(quiet.problems.size(), a.problems.size());
    for (std::size_t n = 0; n < a.problems.size(); ++n) {
      EXPECT_EQ(quiet.problems[n].warnings, a.problems[n].warnings);
      for (const std::string& w : a.problems[n].warnings) {
        EXPECT_NE(report.find(Collapsed(w)), std::string::npos) << w;
        all.push_back(Collapsed(w));
      }
    }
    warned += static_cast<int>(all.size());
    if (a.status != AnalysisStatus::Completed) continue;
    std::istringstream lines(a.report);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("WARNING") == std::string::npos &&
          line.find("Net active pressure is negative.") == std::string::npos)
        continue;
      const std::string text = Collapsed(line);
      EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string& w) {
        return w.find(text) == 0;
      })) << line;
    }
  }
  EXPECT_GE(warned, 2);

  const Analysis zero = engine::analyse(read_file(
      fs::path(KORVEX_SOURCE_DIR) / "tests/golden/py-warning-zero-modulus/zero-modulus.kv5d"));
  ASSERT_EQ(zero.problems.size(), 1U);
  EXPECT_EQ(zero.problems[0].warnings,
            std::vector<std::string>{"**** WARNING **** LAYER  1: THE SUBGRADE MODULUS k IS 0 "
                                     "ITS P-Y CURVES GIVE NO SOIL RESISTANCE TO THE WALL"});
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// The plot-data file's values kept at full precision: value for value the
// file's words (whole numbers where the file writes whole numbers), each
// within half a unit of the word's last digit, and the result profile
// exactly the problem's doubles.
TEST(Analysis, PlotValuesAreTheFilesWordsAtFullPrecision) {
  const std::vector<fs::path> files = Examples();
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const Analysis a = engine::analyse(read_file(file), TextOptions());
    std::istringstream words(a.plot);
    std::vector<std::string> word_list;
    for (std::string w; words >> w;) word_list.push_back(w);
    ASSERT_EQ(word_list.size(), a.plot_values.size());
    bool finer = false;
    for (std::size_t i = 0; i < word_list.size(); ++i) {
      const std::string& w = word_list[i];
      const engine::PlotValue& v = a.plot_values[i];
      const bool whole = w.find_first_of(".eE") == std::string::npos;
      ASSERT_EQ(v.integer, whole) << "value " << i << ": " << w;
      const double printed = std::stod(w);
      if (whole) {
        EXPECT_EQ(v.value, printed) << "value " << i;
        continue;
      }
      // Half a unit of the last printed digit of the mantissa.
      const auto e = w.find_first_of("eE");
      const std::string mantissa = w.substr(0, e);
      const auto dot = mantissa.find('.');
      const int decimals = static_cast<int>(mantissa.size() - dot - 1);
      const int exponent = e == std::string::npos ? 0 : std::stoi(w.substr(e + 1));
      EXPECT_LE(std::fabs(v.value - printed), 0.5000001 * std::pow(10.0, exponent - decimals))
          << "value " << i << ": " << v.value << " written as " << w;
      if (v.value != printed) finer = true;
    }
    EXPECT_TRUE(finer);
    // The last result block holds the last problem's stations 0..N (and the
    // fictitious one below the tip) as the solver left them.
    const auto& last = a.problems.back();
    const std::size_t rows = last.deflection.size() + 1;
    ASSERT_GE(a.plot_values.size(), 3 + 5 * rows);
    const std::size_t head = a.plot_values.size() - 5 * rows;
    EXPECT_EQ(a.plot_values[head - 2].value, static_cast<double>(rows));
    for (std::size_t j = 0; j + 1 < rows; ++j) {
      const engine::PlotValue* row = &a.plot_values[head + 5 * j];
      EXPECT_EQ(row[0].value, last.depth[j]);
      EXPECT_EQ(row[1].value, last.deflection[j]);
      EXPECT_EQ(row[2].value, last.moment[j]);
      EXPECT_EQ(row[3].value, last.shear[j]);
      EXPECT_EQ(row[4].value, last.reaction[j]);
    }
  }
  // Without the texts nothing is kept.
  EXPECT_TRUE(engine::analyse(read_file(files.front()), AnalysisOptions{}).plot_values.empty());
}

}  // namespace
}  // namespace korvex::test
