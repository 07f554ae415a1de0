// The plot-data reader on plot files the engine wrote (the golden files of
// the engine tests) with the projects they came from, on small files made
// for one rule each, and on broken files. Expected values are read from the
// file's own numbers by a separate token split and scaled here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../gui/windows/recording_dialogs.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace fs = std::filesystem;
namespace g = korvex::graphs;
namespace project = korvex::project;
using g::GraphKind;
using g::LineGroup;
using korvex::ui::test::RecordingDialogs;

namespace {

const fs::path kSource = KORVEX_SOURCE_DIR;

project::ProjectTables& Tables() {
  static const auto tables = project::ProjectTables::FromFile(KORVEX_TABLE_DEFINITIONS);
  return *tables;
}

// A project read from a data file of the repository.
struct Project {
  explicit Project(const std::string& rel) : data(Tables()) {
    RecordingDialogs dialogs;
    const std::string path = (kSource / rel).string();
    ok = project::ReadWholeFile(data, path, project::FileVersionForPath(path), dialogs);
  }
  project::TProgramData data;
  bool ok = false;
};

std::vector<double> Tokens(const fs::path& file) {
  std::ifstream in(file);
  std::vector<double> out;
  for (std::string w; in >> w;) out.push_back(std::stod(w));
  return out;
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The node rows of the last result block: the last 5 × M numbers.
struct Node {
  double depth, deflection, moment, shear, reaction;
};
std::vector<Node> LastBlockNodes(const std::vector<double>& t, int m) {
  std::vector<Node> out;
  const std::size_t start = t.size() - 5 * static_cast<std::size_t>(m);
  for (int j = 0; j < m; ++j) {
    const std::size_t k = start + 5 * static_cast<std::size_t>(j);
    out.push_back({t[k], t[k + 1], t[k + 2], t[k + 3], t[k + 4]});
  }
  return out;
}

// Factors from the engine's units (in, lb, lb-in; m, kN, kN-m) to the
// graphs' by default, the run summary's: ft, in, kip-ft, kips; m, mm, kN-m,
// kN.
struct Scale {
  double depth, deflection, moment, force, line_load;
};
constexpr Scale kEnglish{1.0 / 12, 1, 1.0 / 12000, 1.0 / 1000, 12.0 / 1000};
constexpr Scale kSI{1, 1000, 1, 1, 1};
constexpr Scale kEngine{1, 1, 1, 1, 1};

void ExpectNodes(g::GraphSet& graphs, int line, const std::vector<Node>& nodes, const Scale& u) {
  auto& dms = graphs.pltDMS();
  // The graphs end at the tip: the file's last row, the fictitious station
  // below it, is read but not drawn.
  ASSERT_GE(nodes.size(), 2u);
  const std::size_t shown = nodes.size() - 1;
  for (auto* graph : {&graphs.pltDef(), &graphs.pltMom(), &graphs.pltShear(), &graphs.pltSoil()})
    ASSERT_EQ(graph->Line(LineGroup::kMain, line).Points.size(), shown) << graph->Caption;
  ASSERT_EQ(dms.Line(LineGroup::kMain, line).Points.size(), shown);
  for (std::size_t j = 0; j < shown; ++j) {
    const Node& n = nodes[j];
    SCOPED_TRACE("line " + std::to_string(line) + " node " + std::to_string(j));
    const auto& d = graphs.pltDef().Line(LineGroup::kMain, line).Points.at(j);
    EXPECT_DOUBLE_EQ(d.X, n.deflection * u.deflection);
    EXPECT_DOUBLE_EQ(d.Y, n.depth * u.depth);
    const auto& m = graphs.pltMom().Line(LineGroup::kMain, line).Points.at(j);
    EXPECT_DOUBLE_EQ(m.X, n.moment * u.moment);
    const auto& s = graphs.pltShear().Line(LineGroup::kMain, line).Points.at(j);
    EXPECT_DOUBLE_EQ(s.X, n.shear * u.force);
    // The net reaction is a force per station, in the shear's unit.
    const auto& r = graphs.pltSoil().Line(LineGroup::kMain, line).Points.at(j);
    EXPECT_DOUBLE_EQ(r.X, n.reaction * u.force);
    EXPECT_DOUBLE_EQ(dms.Line(LineGroup::kMain, line).Points.at(j).X, n.deflection * u.deflection);
    EXPECT_DOUBLE_EQ(dms.Line(LineGroup::kSecond, line).Points.at(j).X, n.moment * u.moment);
    EXPECT_DOUBLE_EQ(dms.Line(LineGroup::kThird, line).Points.at(j).Y, n.depth * u.depth);
  }
}

}  // namespace

TEST(PlotReader, OneProblemInEnglishUnitsWithUserCurves) {
  Project p("examples/cantilever-sheet-pile/cantilever.kv5d");
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.data.UnitSystem(), 1);
  const fs::path plot = kSource / "tests/golden/cantilever-user-py/cantilever.kv5p";
  g::GraphSet graphs;
  RecordingDialogs dialogs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, &dialogs)) << graphs.LastError();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(graphs.PlotDataLoaded());

  // User curves: the file gives their station; the legend gives its depth in
  // feet (increments of 6 in). Deflections in inches, resistances per
  // length of wall in kip/ft (45 lb/in is 0.54 kip/ft), signed as the file
  // gives them: the force on the wall, against the deflection.
  auto& py = graphs.pltPY();
  ASSERT_EQ(py.GetLineCount(LineGroup::kMain), 7);
  EXPECT_EQ(py.LineName(0), "Depth 12.5 ft");
  EXPECT_EQ(py.LineName(6), "Depth 30 ft");
  ASSERT_EQ(py.Line(LineGroup::kMain, 0).Points.size(), 13u);
  EXPECT_DOUBLE_EQ(py.GetPoint(LineGroup::kMain, 0, 0).X, -3);
  EXPECT_DOUBLE_EQ(py.GetPoint(LineGroup::kMain, 0, 0).Y, 45 * 0.012);
  EXPECT_DOUBLE_EQ(py.GetPoint(LineGroup::kMain, 6, 12).Y, -1620 * 0.012);
  EXPECT_EQ(py.XCaption, "Deflection, y (in)");
  EXPECT_EQ(py.YCaption, "Soil Resistance, p (kip/ft)");

  // Earth pressure: depths in inches become feet, loads per inch of wall
  // kips per foot (40 lb/in is 0.48 kip/ft).
  auto& ld = graphs.pltLD();
  ASSERT_EQ(ld.GetLineCount(LineGroup::kMain), 1);
  ASSERT_EQ(ld.GetPointCount(LineGroup::kMain), 3);
  EXPECT_DOUBLE_EQ(ld.GetPoint(LineGroup::kMain, 0, 1).X, 0.48);
  EXPECT_DOUBLE_EQ(ld.GetPoint(LineGroup::kMain, 0, 1).Y, 144.0 / 12);
  EXPECT_DOUBLE_EQ(ld.GetPoint(LineGroup::kMain, 0, 2).Y, 30);
  EXPECT_EQ(ld.LineName(0), "Curve #1");
  auto& combine = graphs.PltCombine();
  ASSERT_EQ(combine.GetLineCount(LineGroup::kMain), 3);
  EXPECT_EQ(combine.LineName(0), "Total Earth Pressure");
  EXPECT_EQ(combine.LineName(1), "from Soils ");
  EXPECT_EQ(combine.LineName(2), "from Surcharge Loads");
  EXPECT_DOUBLE_EQ(combine.GetPoint(LineGroup::kMain, 1, 0).X, 1e-7 * 0.012);
  EXPECT_DOUBLE_EQ(combine.GetPoint(LineGroup::kMain, 2, 2).Y, 30);

  // One result block: one line per depth graph with its default name, every
  // node of the wall as written down to the tip, no extension.
  const int m = p.data.NodeCount + 2;
  for (auto* graph : {&graphs.pltDef(), &graphs.pltMom(), &graphs.pltShear(), &graphs.pltSoil()}) {
    ASSERT_EQ(graph->GetLineCount(LineGroup::kMain), 1) << graph->Caption;
    EXPECT_EQ(graph->GetPointCount(LineGroup::kMain), m - 1) << graph->Caption;
    EXPECT_DOUBLE_EQ(graph->GetPoint(LineGroup::kMain, 0, m - 2).Y,
                     p.data.NodeCount * p.data.IncrementLength / 12)
        << graph->Caption;
    EXPECT_EQ(graph->LineName(0), "Load #1");
  }
  ExpectNodes(graphs, 0, LastBlockNodes(Tokens(plot), m), kEnglish);
  EXPECT_TRUE(graphs.pltDMS().ShowThree);
  EXPECT_EQ(graphs.pltDMS().LineName(0), "Curve #1");

  // Every axis names its unit, the run summary's.
  const auto axis = [](const g::TGraphPlot& graph, bool x) {
    return x ? graph.AxisCaption(graph.XCaption, graph.XUnits)
             : graph.AxisCaption(graph.YCaption, graph.YUnits);
  };
  EXPECT_EQ(axis(graphs.pltDef(), false), "Depth (ft)");
  EXPECT_EQ(axis(graphs.pltDef(), true), "Deflection (in)");
  EXPECT_EQ(axis(graphs.pltMom(), true), "Bending Moment (kip-ft)");
  EXPECT_EQ(axis(graphs.pltShear(), true), "Shear (kips)");
  EXPECT_EQ(axis(graphs.pltSoil(), true), "Net Reaction per Station (kips)");
  EXPECT_EQ(axis(graphs.pltLD(), true), "Distributed Load (kip/ft)");
  EXPECT_EQ(axis(graphs.PltCombine(), false), "Depth (ft)");
  EXPECT_EQ(graphs.pltDMS().XCaption2, "Bending Moment (kip-ft)");
  EXPECT_EQ(graphs.pltDMS().XCaption3, "Shear (kips)");
  EXPECT_EQ(graphs.pltDMS().YCaption3, "Depth (ft)");
  for (const GraphKind k : g::kAllGraphs) EXPECT_EQ(graphs.Graph(k).Units(), 1);
  for (const GraphKind k : g::kAllGraphs) EXPECT_TRUE(graphs.Available(k)) << g::FigureName(k);
}

TEST(PlotReader, ShortAndLongTermNameTheirLines) {
  Project p("tests/golden/long-term-pair/long-term.kv5d");
  ASSERT_TRUE(p.ok);
  // Read on opening: the last terminator is 0, the long-term flag is set.
  ASSERT_TRUE(p.data.LongTermAnalysis);
  const fs::path plot = kSource / "tests/golden/long-term-pair/long-term.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  for (auto* graph : {&graphs.pltDef(), &graphs.pltMom(), &graphs.pltShear(), &graphs.pltSoil(),
                      &graphs.pltDMS()}) {
    ASSERT_EQ(graph->GetLineCount(LineGroup::kMain), 2) << graph->Caption;
    EXPECT_EQ(graph->LineName(0), "Short-Term") << graph->Caption;
    EXPECT_EQ(graph->LineName(1), "Long-Term") << graph->Caption;
  }
  EXPECT_EQ(graphs.pltLD().GetLineCount(LineGroup::kMain), 2);
  const int m = p.data.NodeCount + 2;
  ExpectNodes(graphs, 1, LastBlockNodes(Tokens(plot), m), kEnglish);
  EXPECT_TRUE(graphs.Available(GraphKind::kDeflectionMomentShear));
}

TEST(PlotReader, ThreeStagesKeepTheLastCurvesAndNameTheStages) {
  Project p("examples/three-stage-excavation/excavation.kv5d");
  ASSERT_TRUE(p.ok);
  const fs::path plot = kSource / "tests/golden/three-stage/excavation.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  for (auto* graph : {&graphs.pltDef(), &graphs.pltMom(), &graphs.pltShear(), &graphs.pltSoil(),
                      &graphs.pltDMS()}) {
    ASSERT_EQ(graph->GetLineCount(LineGroup::kMain), 3) << graph->Caption;
    EXPECT_EQ(graph->LineName(0), "Stage: 1");
    EXPECT_EQ(graph->LineName(2), "Stage: 3");
  }
  EXPECT_EQ(graphs.pltDMS().GetLineCount(LineGroup::kSecond), 3);
  // The p-y graph holds the curves of the last block (first one at 33); each
  // block's curves are kept.
  ASSERT_EQ(graphs.pltPY().GetLineCount(LineGroup::kMain), 7);
  EXPECT_EQ(graphs.pltPY().LineName(0), "Depth 16.5 ft");  // station 33, increments of 6 in
  ASSERT_EQ(graphs.CurvesOfBlock(2).size(), 7u);
  EXPECT_EQ(graphs.CurvesOfBlock(2)[0].Name, "Depth 16.5 ft");
  EXPECT_FALSE(graphs.CurvesOfBlock(0).empty());
  EXPECT_TRUE(graphs.CurvesOfBlock(3).empty());
  EXPECT_EQ(graphs.pltLD().GetLineCount(LineGroup::kMain), 3);
  ExpectNodes(graphs, 2, LastBlockNodes(Tokens(plot), p.data.NodeCount + 2), kEnglish);
}

TEST(PlotReader, ShorterCurvesEndInCopiesOfTheirLastPoint) {
  Project p("tests/golden/py-mixed-user-curves/mixed.kv5d");
  ASSERT_TRUE(p.ok);
  const fs::path plot = kSource / "tests/golden/py-mixed-user-curves/mixed.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  auto& py = graphs.pltPY();
  // Two user curves and the generated ones: five per layer and those added
  // between them where the criterion bends (the report's 27 curves), less
  // the one below the tip.
  ASSERT_EQ(py.GetLineCount(LineGroup::kMain), 26);
  // The two user curves have 5 points, the generated ones 33.
  const auto& user = py.Line(LineGroup::kMain, 0).Points;
  ASSERT_EQ(user.size(), 33u);
  for (std::size_t j = 5; j < user.size(); ++j) {
    EXPECT_EQ(user[j].X, user[4].X) << j;
    EXPECT_EQ(user[j].Y, user[4].Y) << j;
  }
  EXPECT_NE(user[3].X, user[4].X);
  // A generated curve keeps all of its own points: its last two differ.
  const auto& generated = py.Line(LineGroup::kMain, 2).Points;
  ASSERT_EQ(generated.size(), 33u);
  EXPECT_NE(generated[31].X, generated[32].X);
  EXPECT_EQ(py.LineName(1), "Depth 9.3333 ft");  // station 14, increments of 8 in
}

// The p-y legend gives each curve's depth in the display units, whether the
// file holds the curve's station (user curves, or user and generated curves
// together) or its depth in engine units (generated curves alone).
TEST(PlotReader, PYLegendsGiveDepthsInDisplayUnits) {
  struct Case {
    const char* project;
    const char* plot;
    int line;
    const char* name;
  } cases[] = {
      // User curves at stations 36 to 60, increments of 0.2 m.
      {"examples/tied-back-soldier-pile/soldier-pile.kv5d",
       "tests/golden/soldier-pile-si/soldier-pile.kv5p", 0, "Depth 7.2 m"},
      {"examples/tied-back-soldier-pile/soldier-pile.kv5d",
       "tests/golden/soldier-pile-si/soldier-pile.kv5p", 5, "Depth 12 m"},
      // Generated curves: "120.10" inches in the file.
      {"examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d",
       "tests/golden/py-sheet-pile-sand/sheet-pile-sand.kv5p", 0, "Depth 10.008 ft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plot);
    Project p(c.project);
    ASSERT_TRUE(p.ok);
    g::GraphSet graphs;
    ASSERT_TRUE(graphs.ReadPlotFile((kSource / c.plot).string(), p.data, nullptr))
        << graphs.LastError();
    EXPECT_EQ(graphs.pltPY().LineName(c.line), c.name);
  }
  // Without the project's increment a station is named as one, not as a depth.
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotText(Text(kSource / "tests/golden/soldier-pile-si/soldier-pile.kv5p"),
                                  g::PlotProject{}))
      << graphs.LastError();
  EXPECT_EQ(graphs.pltPY().LineName(0), "Station 36");
}

TEST(PlotReader, SiDeflectionsInMillimetres) {
  Project p("examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d");
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.data.UnitSystem(), 2);
  const fs::path plot = kSource / "tests/golden/py-soldier-pile-clay-si/soldier-pile-clay.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  ExpectNodes(graphs, 0, LastBlockNodes(Tokens(plot), p.data.NodeCount + 2), kSI);
  EXPECT_EQ(graphs.pltPY().LineName(0), "Depth 5.01 m");  // a generated curve: its depth
  EXPECT_EQ(graphs.pltDef().YCaption, "Depth (m)");
  EXPECT_EQ(graphs.pltDef().XCaption, "Deflection (mm)");
  EXPECT_EQ(graphs.pltMom().XCaption, "Bending Moment (kN-m)");
  EXPECT_EQ(graphs.pltShear().XCaption, "Shear (kN)");
  EXPECT_EQ(graphs.pltSoil().XCaption, "Net Reaction per Station (kN)");
  EXPECT_EQ(graphs.pltPY().Units(), 2);
  EXPECT_EQ(graphs.pltPY().XCaption, "Deflection, y (mm)");
  EXPECT_EQ(graphs.pltPY().YCaption, "Soil Resistance, p (kN/m)");
  // Earth pressure: metres and kN/m as the file holds them.
  const std::vector<double> t = Tokens(plot);
  EXPECT_DOUBLE_EQ(graphs.pltLD().GetPoint(LineGroup::kMain, 0, 1).Y, t[5]);
  EXPECT_DOUBLE_EQ(graphs.pltLD().GetPoint(LineGroup::kMain, 0, 1).X, t[6]);
}

// The graph windows' other choice, the engine's units as the report prints
// them, fills the same graphs again with the file's own numbers; and back.
TEST(PlotReader, EngineUnitsAreTheReportsAndSwitchBack) {
  Project p("examples/cantilever-sheet-pile/cantilever.kv5d");
  ASSERT_TRUE(p.ok);
  const fs::path plot = kSource / "tests/golden/cantilever-user-py/cantilever.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  const auto summary = graphs.pltMom().Lines(LineGroup::kMain);
  const int m = p.data.NodeCount + 2;
  ASSERT_TRUE(graphs.SetUnits(g::GraphUnits::kEngine));
  EXPECT_EQ(graphs.Units(), g::GraphUnits::kEngine);
  ExpectNodes(graphs, 0, LastBlockNodes(Tokens(plot), m), kEngine);
  EXPECT_EQ(graphs.pltDef().YCaption, "Depth (in)");
  EXPECT_EQ(graphs.pltMom().XCaption, "Bending Moment (lb-in)");
  EXPECT_EQ(graphs.pltShear().XCaption, "Shear (lb)");
  EXPECT_EQ(graphs.pltPY().YCaption, "Soil Resistance, p (lb/in)");
  EXPECT_EQ(graphs.pltPY().LineName(0), "Depth 150 in");
  EXPECT_DOUBLE_EQ(graphs.pltPY().GetPoint(LineGroup::kMain, 0, 0).Y, 45);
  EXPECT_DOUBLE_EQ(graphs.pltLD().GetPoint(LineGroup::kMain, 0, 1).X, 40);
  ASSERT_TRUE(graphs.SetUnits(g::GraphUnits::kSummary));
  const auto again = graphs.pltMom().Lines(LineGroup::kMain);
  ASSERT_EQ(again.size(), summary.size());
  for (std::size_t j = 0; j < summary[0].Points.size(); ++j)
    EXPECT_EQ(again[0].Points[j].X, summary[0].Points[j].X) << j;
  // The names the menu gives the two choices.
  EXPECT_EQ(g::GraphUnitsName(g::GraphUnits::kSummary, 1), "Run Summary's (ft, in, kips, kip-ft)");
  EXPECT_EQ(g::GraphUnitsName(g::GraphUnits::kEngine, 1),
            "Engine's, as in the Report (in, lb, lb-in)");
  EXPECT_EQ(g::GraphUnitsName(g::GraphUnits::kSummary, 2), "Run Summary's (m, mm, kN, kN-m)");
  EXPECT_EQ(g::GraphUnitsName(g::GraphUnits::kEngine, 2),
            "Engine's, as in the Report (m, kN, kN-m)");
  EXPECT_EQ(g::GraphUnitsFromKey(g::GraphUnitsKey(g::GraphUnits::kEngine)), g::GraphUnits::kEngine);
  EXPECT_EQ(g::GraphUnitsFromKey("something else"), g::GraphUnits::kSummary);
}

// The symbolic system (F, L) converts nothing and names its units by the
// letters, as the run summary does.
TEST(PlotReader, SymbolicUnitsAreNamedByTheirLetters) {
  g::GraphSet graphs;
  g::PlotProject project;
  project.unit_system = 3;
  ASSERT_TRUE(
      graphs.ReadPlotText("1\n0 0 1e-7 0\n3 0\n1 2 3\n0 0.5 10 2 1\n12 0.25 8 1 0\n", project))
      << graphs.LastError();
  EXPECT_EQ(graphs.pltDef().YCaption, "Depth (L)");
  EXPECT_EQ(graphs.pltDef().XCaption, "Deflection (L)");
  EXPECT_EQ(graphs.pltMom().XCaption, "Bending Moment (F-L)");
  EXPECT_EQ(graphs.pltShear().XCaption, "Shear (F)");
  EXPECT_EQ(graphs.pltLD().XCaption, "Distributed Load (F/L)");
  EXPECT_DOUBLE_EQ(graphs.pltMom().GetPoint(LineGroup::kMain, 0, 0).X, 10);
  EXPECT_DOUBLE_EQ(graphs.pltDef().GetPoint(LineGroup::kMain, 0, 0).X, 0.5);
  EXPECT_EQ(graphs.pltDef().Units(), 3);
}

// A generated curve below the tip sets only the springs of the stations
// above it: the graph leaves it out (here the last curve of the sheet pile,
// at station 62 of a 60-station wall).
TEST(PlotReader, CurvesBelowTheTipAreLeftOut) {
  Project p("examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d");
  ASSERT_TRUE(p.ok);
  const fs::path plot = kSource / "tests/golden/py-sheet-pile-sand/sheet-pile-sand.kv5p";
  const std::vector<double> t = Tokens(plot);
  // The file's curves: after the pressure points, the unit system and count.
  const auto pressure = static_cast<std::size_t>(t[0]);
  const auto count = static_cast<int>(t[1 + 4 * pressure + 1]);
  std::size_t at = 1 + 4 * pressure + 2;
  int below = 0;
  const double tip = p.data.NodeCount * p.data.IncrementLength;
  for (int i = 0; i < count; ++i) {
    if (std::lround(t[at] / p.data.IncrementLength) > p.data.NodeCount) ++below;
    at += 2 + 2 * static_cast<std::size_t>(t[at + 1]);
  }
  ASSERT_GT(below, 0);
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  EXPECT_EQ(graphs.pltPY().GetLineCount(LineGroup::kMain), count - below);
  for (const auto& line : graphs.pltPY().Lines(LineGroup::kMain))
    EXPECT_LE(line.Value, tip / 12 + p.data.IncrementLength / 24) << line.Name;
  // Without the project's wall every curve is drawn.
  ASSERT_TRUE(graphs.ReadPlotText(Text(plot), g::PlotProject{}));
  EXPECT_EQ(graphs.pltPY().GetLineCount(LineGroup::kMain), count);
}

TEST(PlotReader, SoilLayerStripFromTheProject) {
  Project p("examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d");
  ASSERT_TRUE(p.ok);
  const fs::path plot = kSource / "tests/golden/ep-tied-back-trapezoidal/tied-back-layered.kv5p";
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(plot.string(), p.data, nullptr)) << graphs.LastError();
  const auto& layers = p.data.Tables().SoilLayers();
  ASSERT_GE(layers.RowCount(), 2);
  auto& dms = graphs.pltDMS();
  ASSERT_EQ(dms.GetLineCount(LineGroup::kLayers), layers.RowCount() + 2);
  EXPECT_EQ(dms.WallLineCount, layers.RowCount());
  const std::map<int, std::pair<int, std::string>> kinds = {
      {1, {1, " CLAY "}}, {2, {1, " CLAY "}},      {3, {1, " CLAY "}},    {4, {7, " SAND "}},
      {5, {8, " SILT "}}, {6, {9, "STRONG ROCK"}}, {7, {10, "WEAK ROCK"}}};
  for (int r = 0; r < layers.RowCount(); ++r) {
    const int type = layers.Cell(project::kLayerTypeColumn, r).GetInteger();
    const auto& line = dms.Line(LineGroup::kLayers, r);
    ASSERT_EQ(line.Points.size(), 1u);
    EXPECT_EQ(line.Points[0].X, kinds.at(type).first);
    EXPECT_EQ(line.Name, kinds.at(type).second);
    EXPECT_DOUBLE_EQ(line.Points[0].Y,
                     static_cast<double>(layers.Cell(project::kLayerDepthColumn, r).GetReal()));
  }
  // The two wall lines: the tip and the excavation, in feet.
  const auto& tip = dms.Line(LineGroup::kLayers, layers.RowCount());
  const auto& cut = dms.Line(LineGroup::kLayers, layers.RowCount() + 1);
  EXPECT_EQ(tip.Name, "PILE");
  EXPECT_DOUBLE_EQ(tip.Points[0].Y, p.data.NodeCount * p.data.IncrementLength / 12);
  EXPECT_DOUBLE_EQ(cut.Points[0].Y, p.data.FreeHeight / 12);
  EXPECT_EQ(cut.Points[0].X, 0);
}

// Two blocks written for the reader's rules: English flag, a second stage
// with fewer nodes and earth-pressure points than the first.
constexpr const char* kTwoStages =
    "2\n"
    "0 0 1e-7 0\n"
    "120 100 100 0\n"
    "1 1\n"
    "120 3\n0 0\n1 10\n2 20\n"
    "2 4 1\n"
    "0 0.5 0 0 0\n"
    "120 0.4 250000 3000 -5\n"
    "240 0.2 100000 1000 -2\n"
    "360 0.1 1 0 0\n"
    "3\n"
    "0 0 1e-7 0\n"
    "60 50 50 0\n"
    "120 100 100 0\n"
    "1 0\n"
    "2 3 1\n"
    "0 0.6 0 0 0\n"
    "120 0.5 200000 2000 -4\n"
    "240 0.3 50000 500 -1\n";

TEST(PlotReader, AShorterStageIsExtendedWithItsLastRealPoint) {
  g::GraphSet graphs;
  g::PlotProject project;  // English, no layers
  ASSERT_TRUE(graphs.ReadPlotText(kTwoStages, project)) << graphs.LastError();
  auto& def = graphs.pltDef();
  ASSERT_EQ(def.GetLineCount(LineGroup::kMain), 2);
  EXPECT_EQ(def.LineName(0), "Stage: 1");
  EXPECT_EQ(def.LineName(1), "Stage: 2");
  // English: a node at 120 in is drawn at 10 ft, 250000 lb-in as 20.8333
  // kip-ft, 3000 lb as 3 kips.
  EXPECT_DOUBLE_EQ(def.GetPoint(LineGroup::kMain, 0, 1).Y, 10);
  EXPECT_DOUBLE_EQ(graphs.pltMom().GetPoint(LineGroup::kMain, 0, 1).X, 250000.0 / 12000);
  EXPECT_DOUBLE_EQ(graphs.pltShear().GetPoint(LineGroup::kMain, 0, 1).X, 3);
  EXPECT_DOUBLE_EQ(graphs.pltSoil().GetPoint(LineGroup::kMain, 0, 1).X, -0.005);
  // The last row of each block, the fictitious station below the tip, is
  // not drawn. Stage 2 had 3 rows, so 2 points: its third point repeats its
  // second; stage 1 keeps its own third point and ends at its tip, 20 ft.
  for (auto* graph : {&def, &graphs.pltMom(), &graphs.pltShear(), &graphs.pltSoil()}) {
    const auto& second = graph->Line(LineGroup::kMain, 1).Points;
    ASSERT_EQ(second.size(), 3u) << graph->Caption;
    EXPECT_EQ(second[2].X, second[1].X) << graph->Caption;
    EXPECT_EQ(second[2].Y, 10) << graph->Caption;
    ASSERT_EQ(graph->Line(LineGroup::kMain, 0).Points.size(), 3u) << graph->Caption;
  }
  EXPECT_DOUBLE_EQ(def.GetPoint(LineGroup::kMain, 0, 2).Y, 20);
  EXPECT_DOUBLE_EQ(graphs.pltMom().GetPoint(LineGroup::kMain, 1, 2).X, 200000.0 / 12000);
  for (const LineGroup group : {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird})
    EXPECT_EQ(graphs.pltDMS().Line(group, 1).Points.at(2).Y, 10);
  // Earth pressure: stage 1 had two points, padded with its last one.
  auto& ld = graphs.pltLD();
  ASSERT_EQ(ld.GetLineCount(LineGroup::kMain), 2);
  ASSERT_EQ(ld.Line(LineGroup::kMain, 0).Points.size(), 3u);
  EXPECT_DOUBLE_EQ(ld.GetPoint(LineGroup::kMain, 0, 2).X, 1.2);
  EXPECT_DOUBLE_EQ(ld.GetPoint(LineGroup::kMain, 0, 2).Y, 10);
  EXPECT_DOUBLE_EQ(ld.GetPoint(LineGroup::kMain, 1, 1).Y, 5);
  // The combined graph keeps the first block: two points, depth in feet.
  EXPECT_EQ(graphs.PltCombine().GetPointCount(LineGroup::kMain), 2);
  EXPECT_DOUBLE_EQ(graphs.PltCombine().GetPoint(LineGroup::kMain, 0, 1).Y, 10);
  // The second block had no p-y curves: they replace the first block's.
  EXPECT_EQ(graphs.pltPY().GetLineCount(LineGroup::kMain), 0);
  EXPECT_FALSE(graphs.HasData(GraphKind::kPYCurves));
  EXPECT_TRUE(graphs.HasData(GraphKind::kDeflectionMomentShear));

  project.next_case_code = 9;
  ASSERT_TRUE(graphs.ReadPlotText(kTwoStages, project));
  EXPECT_EQ(def.LineName(0), "Short-Term");
  EXPECT_EQ(graphs.pltSoil().LineName(1), "Long-Term");
  // A second read starts afresh: a one-block file shows default names.
  ASSERT_TRUE(graphs.ReadPlotText("0\n1 0\n1 2 1\n0 0 0 0 0\n120 1 2 3 4\n", project));
  EXPECT_EQ(def.GetLineCount(LineGroup::kMain), 1);
  EXPECT_EQ(def.LineName(0), "Load #1");
  EXPECT_EQ(graphs.pltLD().GetPointCount(LineGroup::kMain), 0);
  EXPECT_FALSE(graphs.HasData(GraphKind::kEarthPressure));
}

TEST(PlotReader, BrokenFilesDisableEveryGraph) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const std::string good = Text(kSource / "tests/golden/cantilever-user-py/cantilever.kv5p");
  const std::vector<Case> cases = {
      {"engine stopped in the soil stage",
       Text(kSource / "tests/golden/py-stop-zero-cohesion/zero-cohesion.kv5p"),
       "This file is either invalid or incomplete."},
      {"empty", "", "This file is either invalid or incomplete."},
      {"cut in half", good.substr(0, good.size() / 2),
       "This file is either invalid or incomplete."},
      {"a word for a real", "1\n0 0 x 0\n", "A floating point number was expected but not found."},
      {"a real for a count", "1.5\n", "An integer was expected but not found."},
      {"a count the file cannot hold", "2000000000\n0 0 0 0\n",
       "This file is either invalid or incomplete."},
      {"result lines the file cannot hold", "0\n1 0\n2000000000 1 1\n0 0 0 0 0\n",
       "This file is either invalid or incomplete."},
      // SI deflections are drawn in millimetres: 1E306 m is beyond a double.
      {"a deflection beyond the range in millimetres", "0\n2 0\n1 2 2\n0 1E306 0 0 0\n1 0 0 0 0\n",
       "A number of the file is beyond the range of the graphs."},
  };
  const fs::path dir = fs::temp_directory_path() / "korvex-plot-reader-test";
  fs::create_directories(dir);
  Project p("examples/cantilever-sheet-pile/cantilever.kv5d");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "broken.kv5p";
    std::ofstream(file) << c.text;
    g::GraphSet graphs;
    // After a run: the message once.
    RecordingDialogs after_run;
    EXPECT_FALSE(graphs.ReadPlotFile(file.string(), p.data, &after_run));
    ASSERT_EQ(after_run.messages.size(), 1u);
    EXPECT_EQ(after_run.kinds[0], "warning");
    // Which file and why.
    EXPECT_EQ(after_run.messages[0],
              "An error occurred in running the main program.\nThe plot-data file " +
                  file.string() + " cannot be read:\n" + graphs.LastError() +
                  "\nThe graphs are not available; the report tells how the run went.");
    EXPECT_NE(graphs.LastError().find(c.message), std::string::npos) << graphs.LastError();
    EXPECT_FALSE(graphs.PlotDataLoaded());
    EXPECT_FALSE(graphs.ResultsAvailable());
    for (const GraphKind k : g::kAllGraphs) EXPECT_FALSE(graphs.Available(k));
    // On opening: silent.
    EXPECT_FALSE(graphs.ReadPlotFile(file.string(), p.data, nullptr));
  }
  // A good file after a broken one enables the graphs again; when the plot
  // file goes away, they are disabled.
  const fs::path file = dir / "good.kv5p";
  std::ofstream(file) << good;
  g::GraphSet graphs;
  ASSERT_TRUE(graphs.ReadPlotFile(file.string(), p.data, nullptr));
  EXPECT_TRUE(graphs.Available(GraphKind::kMoment));
  fs::remove(file);
  EXPECT_FALSE(graphs.Available(GraphKind::kMoment));
  fs::remove_all(dir);
}
