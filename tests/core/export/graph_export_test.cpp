// The graphs the export takes: after a run, the analysis's numbers in
// memory, not the plot-data file's four digits.
#include "korvex/export/graph_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "korvex/engine/analysis.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace {

namespace fs = std::filesystem;
namespace k = korvex;

// Dialog stub for the file reader: it shows nothing and answers no to every question, so reading
// the example never waits on a user.
class NoDialogs : public k::project::UserDialogs {
 public:
  void Information(const std::string&) override {}
  void Warning(const std::string&) override {}
  bool YesNo(const std::string&) override { return false; }
  k::project::Answer YesNoCancel(const std::string&) override { return k::project::Answer::kNo; }
};

// The example is read twice: once into the project data, which the graph set needs for its
// settings, and once as raw text, which the analysis runs on.
TEST(GraphExport, TheDeflectionOfARunIsExportedFromTheAnalysis) {
  const fs::path example =
      fs::path(KORVEX_SOURCE_DIR) / "examples/tied-back-soldier-pile/soldier-pile.kv5d";
  const auto tables = k::project::ProjectTables::FromFile(
      fs::path(KORVEX_SOURCE_DIR) / "core/tables/definitions/project_tables.ktd");
  k::project::TProgramData wall(*tables);
  NoDialogs dialogs;
  ASSERT_TRUE(k::project::ReadWholeFile(wall, example.string(),
                                        k::project::FileVersionForPath(example.string()), dialogs));
  std::ifstream in(example);
  std::ostringstream text;
  text << in.rdbuf();
  k::engine::AnalysisOptions options;
  // With keep_texts set the analysis keeps its output texts, and analysis->plot is written out
  // below as the plot-data file that the graph set is given.
  options.keep_texts = true;
  const auto analysis =
      std::make_shared<const k::engine::Analysis>(k::engine::analyse(text.str(), options));
  ASSERT_TRUE(analysis->ok());

  // A random suffix keeps parallel runs out of each other's folder. The folder is removed as soon
  // as the export list is built, so nothing checked afterwards can depend on the plot file still
  // being there.
  const fs::path dir =
      fs::temp_directory_path() / ("korvex-export-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path plot = dir / "soldier-pile.kv5p";
  std::ofstream(plot, std::ios::binary) << analysis->plot;
  k::graphs::GraphSet graphs;
  ASSERT_TRUE(graphs.FillFromAnalysis(analysis, wall, plot.string()));
  // The export list is taken from the filled graph set; the test then looks up one graph by its
  // caption.
  const auto exported = k::exporting::AvailableExportGraphs(graphs);
  fs::remove_all(dir);

  const auto deflection = std::find_if(
      exported.begin(), exported.end(),
      [](const k::exporting::ExportGraph& g) { return g.caption == "Deflection vs Depth"; });
  ASSERT_NE(deflection, exported.end());
  ASSERT_EQ(deflection->lines.size(), 1u);
  // The deflection graph has a single line, so it is compared with the first problem of the run
  // only.
  const k::engine::ProblemResult& p = analysis->problems.front();
  const auto& line = deflection->lines.front();
  // Point counts must match before the loop indexes both sides with the same j.
  ASSERT_EQ(line.x.size(), p.deflection.size());
  // SI: depths in metres, deflections in millimetres (the run summary's).
  ASSERT_EQ(p.unit_system, 2);
  EXPECT_EQ(deflection->x_caption, "Deflection (mm)");
  EXPECT_EQ(deflection->y_caption, "Depth (m)");
  for (std::size_t j = 0; j < p.deflection.size(); ++j) {
    // Exact equality, not a tolerance: each point must be the analysis value converted to
    // millimetres, e.g. 0.0123 m becomes 12.3 mm, while depths pass through unchanged in metres.
    EXPECT_EQ(line.x[j], p.deflection[j] * 1000) << j;
    EXPECT_EQ(line.y[j], p.depth[j]) << j;
  }
}

}  // namespace
