// The package's p-y figures are the graph window's: the same curves, named
// and signed the same, for generated and user curves, from the same data
// the graph window draws. The sign is the force on the wall, against the
// deflection: the engine's p (which has the sign of y) negated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "korvex/library/run_summary.h"
#include "korvex/package/package_input.h"
#include "korvex/package/package_pdf.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/project_tables.h"
#include "package_test_support.h"

namespace fs = std::filesystem;
using namespace korvex;
using package::test::ReadText;
using package::test::Tables;

TEST(PackageFigures, PYCurvesAreTheGraphWindowsWithTheirSigns) {
  struct Case {
    const char* file;
    bool generated;  // else user curves
  } cases[] = {{"examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d", true},
               {"examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d", true},
               {"examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d", true},
               {"examples/cantilever-sheet-pile/cantilever.kv5d", false},
               {"examples/tied-back-soldier-pile/soldier-pile.kv5d", false},
               {"examples/three-stage-excavation/excavation.kv5d", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = fs::path(KORVEX_SOURCE_DIR) / c.file;
    const package::StageProjects stages(Tables(), file.string());
    engine::AnalysisOptions options;
    options.keep_texts = true;
    const auto analysis =
        std::make_shared<const engine::Analysis>(engine::analyse(ReadText(file), options));
    ASSERT_TRUE(analysis->ok());
    package::PackageSource source;
    source.stages = stages.Stages();
    source.analysis = analysis.get();
    const package::PackageFigures figures(source);

    // The graph window's graphs, as the main window fills them after a run.
    graphs::GraphSet window;
    ASSERT_TRUE(window.FillFromAnalysis(analysis, *stages.Stages().front(), "wall.kv5p"));

    for (std::size_t i = 0; i < analysis->problems.size(); ++i) {
      const engine::ProblemResult& r = analysis->problems[i];
      SCOPED_TRACE("problem " + std::to_string(i + 1));
      package::FigureRef f;
      f.kind = package::FigureRef::Kind::kGraph;
      f.graph = graphs::GraphKind::kPYCurves;
      f.index = static_cast<int>(i);
      ASSERT_TRUE(figures.Available(f));
      const graphs::TGraphPlot figure = figures.GraphOf(f);
      const auto& drawn = figure.Lines(graphs::LineGroup::kMain);
      const auto& shown = window.CurvesOfBlock(static_cast<int>(i));
      // The last problem's curves are those of the window's p-y graph.
      if (i + 1 == analysis->problems.size()) {
        const auto& graph = window.pltPY().Lines(graphs::LineGroup::kMain);
        ASSERT_EQ(graph.size(), shown.size());
        for (std::size_t k = 0; k < graph.size(); ++k) EXPECT_EQ(graph[k].Name, shown[k].Name);
      }
      // The package draws some of the window's curves, point for point.
      const std::vector<int> picked = package::CurvesDrawn(static_cast<int>(shown.size()));
      ASSERT_EQ(drawn.size(), picked.size());
      for (std::size_t n = 0; n < drawn.size(); ++n) {
        const graphs::TLine& same = shown[static_cast<std::size_t>(picked[n])];
        EXPECT_EQ(drawn[n].Name, same.Name);
        ASSERT_EQ(drawn[n].Points.size(), same.Points.size());
        for (std::size_t j = 0; j < same.Points.size(); ++j) {
          EXPECT_EQ(drawn[n].Points[j].X, same.Points[j].X) << same.Name << " " << j;
          EXPECT_EQ(drawn[n].Points[j].Y, same.Points[j].Y) << same.Name << " " << j;
        }
      }
      // The window's curves are the engine's at or above the tip, in order,
      // each drawing -p at y in the run summary's units.
      std::vector<const engine::CurveResult*> kept;
      for (const engine::CurveResult& cr : r.py_curves)
        if (cr.first_station <= r.increments) kept.push_back(&cr);
      ASSERT_EQ(shown.size(), kept.size());
      const project::EngineerUnits u = project::engineer_units(r.unit_system);
      int of_this_kind = 0;
      for (std::size_t k = 0; k < kept.size(); ++k) {
        const engine::CurveResult& curve = *kept[k];
        const graphs::TLine& line = shown[k];
        SCOPED_TRACE(line.Name);
        of_this_kind += curve.generated == c.generated;
        ASSERT_GE(line.Points.size(), curve.y.size());
        for (std::size_t j = 0; j < curve.y.size(); ++j) {
          const double y = u.deflection.of(curve.y[j]);
          const double force = -u.line_load.of(curve.p[j]);
          EXPECT_NEAR(line.Points[j].X, y, 1e-9 * (1 + std::fabs(y))) << j;
          EXPECT_NEAR(line.Points[j].Y, force, 1e-9 * (1 + std::fabs(force))) << j;
        }
        // Towards the backfill the soil pushes the wall towards the
        // excavation, and more than it does at the other end.
        EXPECT_GT(line.Points.front().Y, 0);
        EXPECT_GT(line.Points.front().Y, line.Points.back().Y);
      }
      EXPECT_GT(of_this_kind, 0);
    }
  }
}
