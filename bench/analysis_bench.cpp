// The in-memory analysis: one analysis of each bundled example with results
// only and with the three texts, and 200 copies of the generated-sand
// example on one thread against two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "korvex/engine/analysis.h"

namespace {

namespace fs = std::filesystem;

// One bundled example: the stem of its data file and the file's whole contents, read as bytes.
struct Example {
  std::string name;
  std::string text;
};

// Built once, on the first call, from every .kv5d file anywhere under the examples folder. Sorting
// by path keeps each example at the same index, so the index that Register passes to BM_Analysis
// always names the same example.
const std::vector<Example>& Examples() {
  static const std::vector<Example> examples = [] {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KORVEX_SOURCE_DIR) / "examples"))
      if (e.path().extension() == ".kv5d") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<Example> out;
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      out.push_back({f.stem().string(), s.str()});
    }
    return out;
  }();
  return examples;
}

// Finds the example by stem with a linear search over Examples(). When it is absent, a static
// empty string is returned, and BM_Batch analyses that text.
const std::string& Sand() {
  for (const auto& e : Examples())
    if (e.name == "sheet-pile-sand") return e.text;
  static const std::string none;
  return none;
}

// `index` and `texts` are bound at registration. A failed analysis marks the run with an error
// rather than timing it, and each iteration counts as one item.
void BM_Analysis(benchmark::State& state, std::size_t index, bool texts) {
  const Example& e = Examples().at(index);
  korvex::engine::AnalysisOptions o;
  o.keep_texts = texts;
  for (auto _ : state) {
    auto a = korvex::engine::analyse(e.text, o);
    if (!a.ok()) state.SkipWithError("the example did not complete");
    benchmark::DoNotOptimize(a);
  }
  state.SetItemsProcessed(state.iterations());
}

// 200 analyses of the generated-sand example shared out over `threads`.
void BM_Batch(benchmark::State& state) {
  // range(0) is 1 or 2 and range(1) is 0 or 1, from the ArgsProduct in Register.
  const auto threads = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t kCopies = 200;
  const bool texts = state.range(1) != 0;
  korvex::engine::AnalysisOptions o;
  o.keep_texts = texts;
  for (auto _ : state) {
    // The counter is reset on each iteration. Each worker claims one copy per post-increment until
    // all 200 are claimed, so with two threads the copies are shared out as they finish, not split
    // in halves.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      while (next++ < kCopies) benchmark::DoNotOptimize(korvex::engine::analyse(Sand(), o));
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so only threads − 1 extra threads are started; with one
    // thread, none are.
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
  }
  // Each iteration counts as 200 items, one per analysis.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCopies));
}

// Two benchmarks per example, results only and with texts, named after its stem.
int Register() {
  for (std::size_t i = 0; i < Examples().size(); ++i) {
    benchmark::RegisterBenchmark(("Analysis/results/" + Examples()[i].name).c_str(), BM_Analysis, i,
                                 false);
    benchmark::RegisterBenchmark(("Analysis/texts/" + Examples()[i].name).c_str(), BM_Analysis, i,
                                 true);
  }
  // Four runs: threads 1 and 2 times texts off and on. Real time is measured because the calling
  // thread's CPU time would leave out the second thread's work.
  benchmark::RegisterBenchmark("Analysis/sand-x200", BM_Batch)
      ->ArgsProduct({{1, 2}, {0, 1}})
      ->ArgNames({"threads", "texts"})
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  return 0;
}

// Registration happens during static initialisation, before the benchmark main runs.
const int registered = Register();

}  // namespace
