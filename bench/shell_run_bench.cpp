// Run Analysis to graphs ready, in process, on every bundled example: save,
// checks, the engine library loaded from the program's folder, the analysis
// of the data text in memory, the three result files written beside the
// data file, and the graphs filled from the analysis.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "korvex/files/project_files.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/project_tables.h"
#include "korvex/runs/memory_run.h"

namespace {

namespace fs = std::filesystem;
namespace project = korvex::project;

class SilentDialogs : public project::UserDialogs {
 public:
  void Information(const std::string&) override {}
  void Warning(const std::string&) override {}
  bool YesNo(const std::string&) override { return false; }
  project::Answer YesNoCancel(const std::string&) override { return project::Answer::kNo; }
};

project::ProjectTables& Tables() {
  static const auto tables = project::ProjectTables::FromFile(
      KORVEX_SOURCE_DIR "/core/tables/definitions/project_tables.ktd");
  return *tables;
}

void BM_RunAnalysisToGraphs(benchmark::State& state, const fs::path& example) {
  const fs::path dir =
      fs::temp_directory_path() / ("korvex-run-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path data = dir / example.filename();
  fs::copy_file(example, data);
  SilentDialogs dialogs;
  project::TProgramData wall(Tables());
  project::OpenProject(wall, data.string(), project::FileVersion::k2015, dialogs);
  korvex::graphs::GraphSet graphs;
  project::MemoryRunHooks hooks;
  hooks.save = [&wall] {
    project::SaveProject(wall);
    return true;
  };
  hooks.show_results = [&graphs, &wall](std::shared_ptr<const korvex::engine::Analysis> a,
                                        const std::string& plot) {
    return graphs.FillFromAnalysis(std::move(a), wall, plot);
  };
  bool completed = true;
  for (auto _ : state) {
    project::MemoryRunDriver driver;
    completed =
        driver.Run(wall, dialogs, KORVEX_ENGINE_FOLDER, hooks) == project::RunOutcome::kCompleted &&
        graphs.PlotDataLoaded() && completed;
  }
  if (!completed) state.SkipWithError("the run did not complete with graphs");
  fs::remove_all(dir);
}

// One benchmark per bundled example, named after its data file.
const bool kRegistered = [] {
  std::vector<fs::path> examples;
  for (const auto& e : fs::recursive_directory_iterator(KORVEX_SOURCE_DIR "/examples"))
    if (e.path().extension() == ".kv5d") examples.push_back(e.path());
  std::sort(examples.begin(), examples.end());
  for (const fs::path& example : examples)
    benchmark::RegisterBenchmark(("BM_RunAnalysisToGraphs/" + example.stem().string()).c_str(),
                                 BM_RunAnalysisToGraphs, example)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
