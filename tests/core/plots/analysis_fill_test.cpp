// The graphs filled from an analysis in memory: the analysis's doubles
// exactly, and otherwise the same graphs as its plot-data file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../gui/windows/recording_dialogs.h"
#include "korvex/engine/analysis.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace fs = std::filesystem;
namespace g = korvex::graphs;
namespace engine = korvex::engine;
namespace project = korvex::project;
using g::GraphKind;
using g::LineGroup;

namespace {

const fs::path kSource = KORVEX_SOURCE_DIR;

// Built once, on the first call, from the table-definition file, and then shared by every
// Example's project data for the rest of the test run.
project::ProjectTables& Tables() {
  static const auto tables = project::ProjectTables::FromFile(KORVEX_TABLE_DEFINITIONS);
  return *tables;
}

// Reads in binary mode, so the engine's analyse() gets the file's bytes without newline
// translation.
std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks the examples tree recursively and keeps only .kv5d data files. Sorting gives every test
// the same file order, whatever order the directory iteration returns.
std::vector<fs::path> Examples() {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "examples"))
    if (e.path().extension() == ".kv5d") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// An example with its project and its analysis.
struct Example {
  // Each example is read twice: once as a project, which supplies the unit system and wall for the
  // graphs, and once as text that is analysed in memory. keep_texts is set, and the second test
  // reads the analysis's plot text.
  explicit Example(const fs::path& file) : data(Tables()) {
    korvex::ui::test::RecordingDialogs dialogs;
    ok = project::ReadWholeFile(data, file.string(), project::FileVersionForPath(file.string()),
                                dialogs);
    engine::AnalysisOptions o;
    o.keep_texts = true;
    analysis = std::make_shared<const engine::Analysis>(engine::analyse(Text(file), o));
  }
  project::TProgramData data;
  // Stays false unless ReadWholeFile succeeds; the tests assert it before they use the data.
  bool ok = false;
  std::shared_ptr<const engine::Analysis> analysis;
};

TEST(AnalysisFill, PointsAreTheAnalysisDoublesExactly) {
  for (const fs::path& file : Examples()) {
    SCOPED_TRACE(file.string());
    Example ex(file);
    ASSERT_TRUE(ex.ok);
    ASSERT_TRUE(ex.analysis->ok());
    g::GraphSet graphs;
    // The plot path is only a name here; filling from the analysis does not read it, as the third
    // test shows when no file exists yet.
    ASSERT_TRUE(graphs.FillFromAnalysis(ex.analysis, ex.data, "wall.kv5p")) << graphs.LastError();
    EXPECT_EQ(graphs.Analysis(), ex.analysis);
    EXPECT_TRUE(graphs.PlotDataLoaded());

    const auto& problems = ex.analysis->problems;
    // One main line per analysed problem, and line k belongs to problem k.
    ASSERT_EQ(graphs.pltDef().GetLineCount(LineGroup::kMain), static_cast<int>(problems.size()));
    for (std::size_t k = 0; k < problems.size(); ++k) {
      const engine::ProblemResult& p = problems[k];
      // The run summary's units: ft, in, kip-ft, kips; m, mm, kN-m, kN.
      const bool english = p.unit_system == 1;
      // These are the same factors the graphs apply, so the comparisons below can be exact. For
      // example, in English units a depth of 120 in times 1/12 gives 10 ft, and 250000 lb-in times
      // 1/12000 gives 20.8333 kip-ft. In SI a deflection of 0.002 m times 1000 gives 2 mm.
      const double len = english ? 1.0 / 12 : 1, moment = english ? 1.0 / 12000 : 1;
      const double force = english ? 1.0 / 1000 : 1, deflection = english ? 1 : 1000;
      const int line = static_cast<int>(k);
      for (std::size_t j = 0; j < p.deflection.size(); ++j) {
        SCOPED_TRACE("problem " + std::to_string(k + 1) + " station " + std::to_string(j));
        const double depth = p.depth[j] * len;
        const auto point = [&](g::TGraphPlot& graph, LineGroup group = LineGroup::kMain) {
          // at() throws if a line has fewer points than the problem has stations, so a short line
          // fails the test instead of reading past the end.
          return graph.Line(group, line).Points.at(j);
        };
        EXPECT_EQ(point(graphs.pltDef()).X, p.deflection[j] * deflection);
        EXPECT_EQ(point(graphs.pltDef()).Y, depth);
        EXPECT_EQ(point(graphs.pltMom()).X, p.moment[j] * moment);
        EXPECT_EQ(point(graphs.pltShear()).X, p.shear[j] * force);
        EXPECT_EQ(point(graphs.pltSoil()).X, p.reaction[j] * force);
        // In the combined graph the second group carries the moment and the third group carries
        // the depth on its Y axis.
        EXPECT_EQ(point(graphs.pltDMS(), LineGroup::kSecond).X, p.moment[j] * moment);
        EXPECT_EQ(point(graphs.pltDMS(), LineGroup::kThird).Y, depth);
      }
    }
  }
}

// The same lines, names and point counts as the plot-data file gives, and
// every number within the file's rounding of it; somewhere finer than it.
TEST(AnalysisFill, TheSameGraphsAsThePlotFileAtFullPrecision) {
  for (const fs::path& file : Examples()) {
    SCOPED_TRACE(file.string());
    Example ex(file);
    ASSERT_TRUE(ex.ok);
    g::GraphSet memory, from_file;
    ASSERT_TRUE(memory.FillFromAnalysis(ex.analysis, ex.data, "wall.kv5p"));
    ASSERT_TRUE(from_file.ReadPlotText(ex.analysis->plot, g::PlotProjectOf(ex.data)));
    // Becomes true once any point differs from the file's rounded value. This shows the memory
    // graphs are not just the printed text read back.
    bool finer = false;
    for (const GraphKind kind : g::kAllGraphs) {
      const g::TGraphPlot& a = memory.Graph(kind);
      const g::TGraphPlot& b = from_file.Graph(kind);
      SCOPED_TRACE(a.Caption);
      EXPECT_EQ(a.XCaption, b.XCaption);
      EXPECT_EQ(a.YCaption, b.YCaption);
      EXPECT_EQ(a.Units(), b.Units());
      for (int group = 0; group < g::kLineGroupCount; ++group) {
        const auto& la = a.Lines(static_cast<LineGroup>(group));
        const auto& lb = b.Lines(static_cast<LineGroup>(group));
        ASSERT_EQ(la.size(), lb.size()) << "group " << group;
        for (std::size_t i = 0; i < la.size(); ++i) {
          // A p-y curve is named by its depth, which the file rounds to
          // hundredths of its unit.
          if (kind != GraphKind::kPYCurves) {
            // Only p-y line names are exempt, because their depth is rounded in the file.
            EXPECT_EQ(la[i].Name, lb[i].Name);
          }
          ASSERT_EQ(la[i].Points.size(), lb[i].Points.size()) << "line " << i;
          for (std::size_t j = 0; j < la[i].Points.size(); ++j) {
            const auto& pa = la[i].Points[j];
            const auto& pb = lb[i].Points[j];
            // Three printed digits at the least (E10.3: half a unit of the
            // third is at most 0.5 % of the number).
            EXPECT_NEAR(pa.X, pb.X, 5e-3 * std::fabs(pb.X) + 1e-12) << "line " << i << " " << j;
            EXPECT_NEAR(pa.Y, pb.Y, 5e-3 * std::fabs(pb.Y) + 1e-12) << "line " << i << " " << j;
            if (pa.X != pb.X || pa.Y != pb.Y) finer = true;
          }
        }
      }
    }
    EXPECT_TRUE(finer);
  }
}

TEST(AnalysisFill, AvailabilityFollowsThePlotFileBesideTheDataFile) {
  Example ex(kSource / "examples/cantilever-sheet-pile/cantilever.kv5d");
  const fs::path dir =
      fs::temp_directory_path() / ("korvex-fill-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path plot = dir / "cantilever.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.FillFromAnalysis(ex.analysis, ex.data, plot.string()));
  // Availability checks the plot file on disk at each call, not when the graphs were filled.
  EXPECT_FALSE(graphs.Available(GraphKind::kDeflection));  // no file beside it yet
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the next check.
  std::ofstream(plot) << ex.analysis->plot;
  EXPECT_TRUE(graphs.Available(GraphKind::kDeflection));
  EXPECT_EQ(graphs.PlotFile(), plot.string());

  // Reading a file afterwards lets the analysis go.
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), ex.data, nullptr));
  EXPECT_EQ(graphs.Analysis(), nullptr);
  // No analysis: nothing loaded.
  EXPECT_FALSE(graphs.FillFromAnalysis(nullptr, ex.data, plot.string()));
  EXPECT_FALSE(graphs.PlotDataLoaded());
  fs::remove_all(dir);
}

}  // namespace
