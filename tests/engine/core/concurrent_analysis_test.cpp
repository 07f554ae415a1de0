// Analyses on several threads at once: every example and every golden data
// file, each thread taking them in its own order, with the texts or results
// only, give exactly the texts and numbers of a single-threaded run. Run
// under the tsan preset this also shows that the engine shares no mutable
// state between analyses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_harness.h"
#include "korvex/engine/analysis.h"

namespace korvex::test {
namespace {

namespace fs = std::filesystem;
using engine::Analysis;
using engine::AnalysisOptions;

std::vector<std::string> DataFiles() {
  std::vector<std::string> texts;
  for (const auto& f : data_files(KORVEX_SOURCE_DIR, {"examples", "tests/golden"}))
    texts.push_back(read_file(f));
  return texts;
}

AnalysisOptions Options(std::ostream* console) {
  AnalysisOptions o;
  o.keep_texts = true;
  o.console = console;
  o.now = [] {
    std::tm t{};
    t.tm_year = 2015 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 15;
    return t;
  };
  return o;
}

struct Outcome {
  Analysis analysis;
  std::string console;
};

Outcome AnalyseOnce(const std::string& data, bool keep_texts = true) {
  std::ostringstream console;
  AnalysisOptions o = Options(&console);
  o.keep_texts = keep_texts;
  Outcome out{engine::analyse(data, o), {}};
  out.console = console.str();
  return out;
}

bool SameProblems(const Analysis& x, const Analysis& y) {
  if (x.status != y.status || x.problems.size() != y.problems.size()) return false;
  for (std::size_t p = 0; p < x.problems.size(); ++p) {
    const auto& u = x.problems[p];
    const auto& v = y.problems[p];
    if (u.deflection != v.deflection || u.moment != v.moment || u.shear != v.shear ||
        u.slope != v.slope || u.reaction != v.reaction || u.ei != v.ei || u.passes != v.passes ||
        u.warnings != v.warnings)
      return false;
  }
  return true;
}

bool Same(const Outcome& a, const Outcome& b) {
  const Analysis& x = a.analysis;
  const Analysis& y = b.analysis;
  return x.report == y.report && x.plot == y.plot && x.monitor == y.monitor &&
         a.console == b.console && x.curve_scratch == y.curve_scratch &&
         x.pressure_scratch == y.pressure_scratch && SameProblems(x, y);
}

TEST(ConcurrentAnalyses, EachThreadGetsTheSingleThreadedResults) {
  const auto data = DataFiles();
  ASSERT_GE(data.size(), 12U);
  std::vector<Outcome> expected;
  for (const auto& d : data) expected.push_back(AnalyseOnce(d));

  constexpr int kThreads = 4;
  constexpr int kRounds = 3;
  std::vector<std::vector<std::string>> mismatches(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < data.size(); ++k) {
          // Each thread walks the files from its own starting point.
          const std::size_t i = (k + static_cast<std::size_t>(t) * 5) % data.size();
          // Odd threads keep no texts: the same numbers all the same.
          const bool texts = t % 2 == 0;
          const Outcome got = AnalyseOnce(data[i], texts);
          const bool same = texts ? Same(got, expected[i])
                                  : (SameProblems(got.analysis, expected[i].analysis) &&
                                     got.console == expected[i].console);
          if (!same)
            mismatches[t].push_back("file " + std::to_string(i) + " round " +
                                    std::to_string(round));
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(mismatches[t].empty()) << "thread " << t << ": " << mismatches[t].front();
}

}  // namespace
}  // namespace korvex::test
