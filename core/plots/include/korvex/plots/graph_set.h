#pragma once
// GraphSet: the eight result graphs the main window owns, with their
// design-time settings, filled from the engine's plot-data file (".kv5p"),
// and the availability rules of the Graphics menu and the graph buttons.
//
// The main window keeps one GraphSet for its lifetime:
//   after a run:     graphs.FillFromAnalysis(analysis, project, plot)  (the numbers in memory)
//   on opening:      graphs.ReadPlotFile(plot, project, nullptr)       (silent)
//   menu / buttons:  graphs.Available(GraphKind::kDeflection) ...
// The 3D view and the export read the graphs through the accessors.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "korvex/plots/graph_plot.h"
#include "korvex/plots/graph_units.h"

namespace korvex::project {
class TProgramData;
class UserDialogs;
}  // namespace korvex::project

namespace korvex::engine {
struct Analysis;
}  // namespace korvex::engine

namespace korvex::graphs {

class PlotSource;

enum class GraphKind {
  kPYCurves = 0,           // pltPY,      Comppy
  kDeflection,             // pltDef,     CompDef
  kMoment,                 // pltMom,     CompMom
  kShear,                  // pltShear,   CompShear
  kNetReaction,            // pltSoil,    CompSoil
  kEarthPressure,          // pltLD,      CompLD
  kEarthPressureCombined,  // PltCombine, CompCombine
  kDeflectionMomentShear,  // pltDMS,     DefMomShear
};
inline constexpr int kGraphCount = 8;
inline constexpr std::array<GraphKind, kGraphCount> kAllGraphs = {
    GraphKind::kPYCurves,
    GraphKind::kDeflection,
    GraphKind::kMoment,
    GraphKind::kShear,
    GraphKind::kNetReaction,
    GraphKind::kEarthPressure,
    GraphKind::kEarthPressureCombined,
    GraphKind::kDeflectionMomentShear};

// The main window's command of a graph: menu item name, its caption and the
// hint of its toolbar button (empty: no button).
struct GraphCommand {
  const char* item;
  const char* caption;
  const char* hint;
};
GraphCommand CommandOf(GraphKind kind) noexcept;

// File name stem of a graph's figure: "py-curves", "deflection", "moment",
// "shear", "net-reaction", "earth-pressure", "earth-pressure-combined",
// "deflection-moment-shear".
std::string_view FigureName(GraphKind kind) noexcept;

// What the reader takes from the project. Layer bottoms are in the tables'
// display unit (feet or metres); wall length and free height in engine units
// (inches in English).
struct PlotProject {
  struct Layer {
    int soil_type = 1;  // 1 … 7 as in the soil-layer table
    double bottom = 0;
  };
  int unit_system = 1;
  int next_case_code = 0;
  std::vector<Layer> layers;
  double wall_length = 0;       // NodeCount × IncrementLength
  double increment_length = 0;  // IncrementLength: the depth of a station number
  double free_height = 0;
};
PlotProject PlotProjectOf(const project::TProgramData& project);

// The soil-layer kind code of a soil type (1 … 7) and its line name.
int LayerKindCode(int soil_type) noexcept;
std::string LayerKindName(int soil_type);

// The first line of the message about a plot file that cannot be read after
// a run; the file and the reason follow.
inline constexpr const char* kPlotReadFailed = "An error occurred in running the main program.";

class GraphSet {
 public:
  GraphSet();

  TGraphPlot& Graph(GraphKind kind) { return graphs_[static_cast<std::size_t>(kind)]; }
  const TGraphPlot& Graph(GraphKind kind) const { return graphs_[static_cast<std::size_t>(kind)]; }
  TGraphPlot& pltPY() { return Graph(GraphKind::kPYCurves); }
  TGraphPlot& pltDef() { return Graph(GraphKind::kDeflection); }
  TGraphPlot& pltMom() { return Graph(GraphKind::kMoment); }
  TGraphPlot& pltShear() { return Graph(GraphKind::kShear); }
  TGraphPlot& pltSoil() { return Graph(GraphKind::kNetReaction); }
  TGraphPlot& pltLD() { return Graph(GraphKind::kEarthPressure); }
  TGraphPlot& PltCombine() { return Graph(GraphKind::kEarthPressureCombined); }
  TGraphPlot& pltDMS() { return Graph(GraphKind::kDeflectionMomentShear); }

  // Reads the plot file into the graphs. True when every expected token was
  // read; else false, with the reader's message in LastError() and, when
  // `report_errors` is given, kPlotReadFailed shown once through it. Sets
  // PlotDataLoaded() from the outcome and remembers the path.
  bool ReadPlotFile(const std::string& path, const project::TProgramData& project,
                    project::UserDialogs* report_errors);
  bool ReadPlotFile(const std::string& path, const PlotProject& project,
                    project::UserDialogs* report_errors);
  // The same from text in memory (tests, the fuzz target); no file check.
  bool ReadPlotText(const std::string& text, const PlotProject& project);
  // Fills the graphs from an analysis in memory: the values of its plot-data
  // file at full precision (the file rounds them to four digits), exactly as
  // the file would fill them otherwise. `plot_file` is the plot-data file
  // written from it beside the data file (the results are available while
  // it is there). Keeps the analysis (Analysis()) until the next fill.
  bool FillFromAnalysis(std::shared_ptr<const engine::Analysis> analysis,
                        const PlotProject& project, const std::string& plot_file);
  bool FillFromAnalysis(std::shared_ptr<const engine::Analysis> analysis,
                        const project::TProgramData& project, const std::string& plot_file);
  // The analysis the graphs were filled from (null after reading a file).
  const std::shared_ptr<const engine::Analysis>& Analysis() const noexcept { return analysis_; }

  // The units the graphs are drawn in (the run summary's unless chosen
  // otherwise). Setting other units fills the graphs again from the same
  // results; true when they are loaded.
  GraphUnits Units() const noexcept { return units_; }
  bool SetUnits(GraphUnits units);

  // The p-y curves of result block `block` (one block per problem, from 0)
  // as the p-y graph draws them: named by their depth, the curves below the
  // wall's tip left out. The graph itself holds the last block's.
  const std::vector<TLine>& CurvesOfBlock(int block) const;

  bool PlotDataLoaded() const noexcept { return loaded_; }
  const std::string& PlotFile() const noexcept { return plot_file_; }
  const std::string& LastError() const noexcept { return last_error_; }
  // Forgets the results (a new project): every command disabled.
  void Clear();

  // The graph's own rule: a line whose first line has more than one point;
  // the combined deflection-moment-shear graph needs deflection, moment and
  // shear; the combined earth pressure has no rule of its own.
  bool HasData(GraphKind kind) const;
  // The command rule: results loaded, the plot file still there, and the
  // graph's own rule.
  bool Available(GraphKind kind) const;
  // Results loaded and the plot file there (the Graphics menu as a whole).
  bool ResultsAvailable() const;

 private:
  bool Fill(PlotSource& source, const PlotProject& project);

  std::array<TGraphPlot, kGraphCount> graphs_;
  std::shared_ptr<const engine::Analysis> analysis_;
  // What the graphs were filled from, kept to fill them again in other units.
  std::string plot_text_;
  PlotProject project_;
  GraphUnits units_ = GraphUnits::kSummary;
  std::vector<std::vector<TLine>> block_curves_;
  bool loaded_ = false;
  std::string plot_file_;
  std::string last_error_;
};

}  // namespace korvex::graphs
