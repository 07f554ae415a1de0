/*
 * Reads an analysis's plot data into a set of graphs: p-y curves, deflection, moment, shear, net
 * reaction, earth pressure alone and combined, and a three-panel deflection-moment-shear plot with
 * a soil-layer strip. Values come either from the words of the plot-data text or from the values
 * the engine kept in memory, both behind PlotSource. PlotReader consumes that source block by
 * block: the first block sizes the graphs, each later block fills one more stage line, and Tidy
 * pads lines to a common length. GraphSet keeps the text or the analysis so that a change of units
 * can re-read it; a failed read leaves loaded_ false with its message in last_error_.
 */
#include "korvex/plots/graph_set.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "korvex/engine/analysis.h"
#include "korvex/plots/graph_units.h"
#include "korvex/plots/plot_scale.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/word_reader.h"

namespace korvex::graphs {
namespace {

using engine::PressureResult;
using tables::InputOutputError;
using tables::TWordReader;
constexpr LineGroup kMain = LineGroup::kMain;

// The message of every error for a truncated or inconsistent stream, raised by counts, missing
// values and unparsable keys alike.
constexpr const char* kIncomplete = "This file is either invalid or incomplete.";
// Points the graphs may hold after extension: a file that would need more
// announces counts no engine run writes.
constexpr double kMaxGraphPoints = 16.0 * 1024 * 1024;

}  // namespace

// Where the reader takes the plot file's values from: the file's words, or
// the values the engine wrote into it at full precision. Both count what is
// still to come, so that a count announced by the file is checked against
// what can follow it before anything is allocated.
class PlotSource {
 public:
  virtual ~PlotSource() = default;
  virtual double Real() = 0;
  virtual int Integer() = 0;
  // The first value of a curve header: a depth, or a station number (a
  // whole number written without a decimal point).
  virtual double CurveKey(bool& station) = 0;
  // Values not yet consumed. Count compares announced counts against this before anything is sized
  // by them.
  virtual long long Remaining() const noexcept = 0;
  // A count that needs `per_item` further values per item (and `extra`
  // values after them); an incomplete-file error when they cannot follow.
  int Count(long long per_item, long long extra = 0) {
    // For example, with per_item 4 and 10 values left, a count of 3 needs 12 and throws. A count
    // of 0 or less is returned unchecked, and callers clamp it to 0 before sizing anything.
    const int n = Integer();
    if (n > 0 && static_cast<long long>(n) * per_item + extra > Remaining())
      throw InputOutputError(kIncomplete);
    return n;
  }
};

namespace {

// The words of a plot-data file, through the word reader.
class PlotTokens : public PlotSource {
 public:
  // The words are counted up front, as runs of characters other than space, tab, newline and
  // carriage return, so Remaining is known before reading. in_ is declared before reader_, so it
  // is built first and reader_ can read from it.
  explicit PlotTokens(const std::string& text) : in_(text), reader_(in_) {
    bool in_word = false;
    for (const char c : text) {
      const bool sep = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (!sep && !in_word) ++remaining_;
      in_word = !sep;
    }
  }
  double Real() override {
    const double v = reader_.ReadReal();
    Take();
    return v;
  }
  int Integer() override {
    const int v = reader_.ReadInteger();
    Take();
    return v;
  }
  // A word with no '.', 'e' or 'E' is a station number: "12" is a station, while "120.10" or
  // "1.2E2" is a depth. A word that stod cannot parse becomes the incomplete-file error.
  double CurveKey(bool& station) override {
    const std::string word = reader_.NextWord();
    Take();
    station = word.find_first_of(".eE") == std::string::npos;
    try {
      return std::stod(word);
    } catch (const std::exception&) {
      throw InputOutputError(kIncomplete);
    }
  }
  long long Remaining() const noexcept override { return remaining_; }

 private:
  // Stops at 0, so a mismatch between the counted words and the words the reader consumes cannot
  // make the count negative.
  void Take() noexcept {
    if (remaining_ > 0) --remaining_;
  }
  std::istringstream in_;
  TWordReader reader_;
  long long remaining_ = 0;
};

// The values the engine wrote into the plot-data file, as doubles.
class PlotValues : public PlotSource {
 public:
  // Only a reference is held, so the engine's vector must outlive this source.
  explicit PlotValues(const std::vector<engine::PlotValue>& values) : values_(values) {}
  double Real() override { return Next().value; }
  // A value the engine did not flag as an integer fails here instead of being truncated.
  int Integer() override {
    const engine::PlotValue& v = Next();
    if (!v.integer) throw InputOutputError("An integer was expected but not found.");
    return static_cast<int>(v.value);
  }
  double CurveKey(bool& station) override {
    const engine::PlotValue& v = Next();
    station = v.integer;
    return v.value;
  }
  // next_ never passes the size, because Next throws before advancing beyond the end.
  long long Remaining() const noexcept override {
    return static_cast<long long>(values_.size() - next_);
  }

 private:
  const engine::PlotValue& Next() {
    if (next_ >= values_.size()) throw InputOutputError(kIncomplete);
    return values_[next_++];
  }
  const std::vector<engine::PlotValue>& values_;
  std::size_t next_ = 0;
};

// Works in doubles so the product cannot overflow an int. For example, 100 lines of 200000 points
// is 2e7 points, which is above the 16777216 limit, so it throws.
void CheckPoints(double lines, double points) {
  if (lines * points > kMaxGraphPoints) throw InputOutputError(kIncomplete);
}

// Only lengthens; lines already as long or longer are untouched, and the added points are
// default-constructed for ReplaceZeroPoints to fill.
void ExtendLines(std::vector<TLine>& lines, int count) {
  for (auto& line : lines)
    if (static_cast<int>(line.Points.size()) < count)
      line.Points.resize(static_cast<std::size_t>(count));
}

// Every point after the first whose X and Y are both (in magnitude) below
// 1e-7 takes the point before it: the padding of a shorter line repeats its
// last real point.
void ReplaceZeroPoints(std::vector<TLine>& lines) {
  // The scan runs forward, so a run of padded points copies the last real point all the way along.
  for (auto& line : lines)
    for (std::size_t j = 1; j < line.Points.size(); ++j)
      if (std::fabs(line.Points[j].X) < 1e-7 && std::fabs(line.Points[j].Y) < 1e-7)
        line.Points[j] = line.Points[j - 1];
}

// A value of the file in the graphs' units. A finite value that its unit
// takes beyond the range of doubles (a deflection near 1E306 m in mm) is
// an error of the file's, not an infinite point of a graph.
double In(const project::EngineerUnit& unit, double value) {
  const double scaled = unit.of(value);
  // An input that is already infinite or NaN passes this check unchanged.
  if (std::isfinite(value) && !std::isfinite(scaled))
    throw InputOutputError("A number of the file is beyond the range of the graphs.");
  return scaled;
}

// Reads one plot-data stream into the GraphSet. Each block is one stage: pressure rows, p-y
// curves, a result-line count, then node rows. flag_ is the unit system of the latest pressure
// record and sets the axis units of everything read after it. max_e_ and max_m_ record the longest
// pressure and node profiles, which Tidy pads to.
class PlotReader {
 public:
  PlotReader(GraphSet& g, const PlotProject& p, PlotSource& source, GraphUnits units,
             std::vector<std::vector<TLine>>& block_curves)
      : g_(g), p_(p), t_(source), units_(units), block_curves_(block_curves) {}

  // Every group of every graph is emptied first, so no line from an earlier read survives into
  // this one.
  void Read() {
    for (const GraphKind k : kAllGraphs)
      for (int group = 0; group < kLineGroupCount; ++group)
        g_.Graph(k).SetLineCount(static_cast<LineGroup>(group), 0);
    block_curves_.clear();
    // n starts at 1 and only grows, so even a first block announcing 0 result lines counts as one
    // stage.
    int n = 1;
    FirstBlock(n);
    // The first block's line count also fixes how many blocks follow: a count of 3 makes
    // LaterBlock read blocks 1 and 2.
    const int blocks = n;
    for (int k = 1; k < blocks; ++k) LaterBlock(k, n);
    Tidy(n);
    Captions();
    // The graphs get the unit flag of the last pressure record, the same one Captions uses.
    for (const GraphKind k : kAllGraphs) g_.Graph(k).SetUnits(flag_);
  }

 private:
  // The units of the axes for the unit system the file's flag names.
  AxisUnits Units() const { return AxisUnitsOf(flag_, units_); }

  void ReadPressure(int line, bool combined) {
    // Count(4) checks that four values per row (depth, total, soil, surcharge) can still follow.
    const int e = t_.Count(4);
    max_e_ = std::max(max_e_, e);
    // The unit system follows the points: read them first.
    std::vector<PressureResult> points(static_cast<std::size_t>(std::max(e, 0)));
    for (auto& pt : points) {
      pt.depth = t_.Real();
      pt.total = t_.Real();
      pt.soil = t_.Real();
      pt.surcharge = t_.Real();
    }
    flag_ = t_.Integer();
    const AxisUnits u = Units();
    // Line requires that the line already exists; FirstBlock and LaterBlock set the pressure
    // graph's line count before calling this.
    auto& ld = g_.pltLD().Line(kMain, line);
    ld.Points.assign(points.size(), {});
    // Sizes all three combined lines before the loop writes c[0] to c[2]; FirstBlock has made them
    // three.
    if (combined) g_.PltCombine().SetPointCount(kMain, e);
    for (std::size_t j = 0; j < points.size(); ++j) {
      const double d = In(u.length, points[j].depth);
      // Points are stored as (load, depth), so depth runs along Y.
      ld.Points[j] = {In(u.line_load, points[j].total), d};
      if (combined) {
        auto& c = g_.PltCombine().Lines(kMain);
        c[0].Points[j] = {In(u.line_load, points[j].total), d};
        c[1].Points[j] = {In(u.line_load, points[j].soil), d};
        c[2].Points[j] = {In(u.line_load, points[j].surcharge), d};
      }
    }
  }

  // The curves of the block: those at or above the wall's tip (a generated
  // curve below it only sets the springs between it and the curve above).
  void ReadCurves(bool extend) {
    auto& py = g_.pltPY();
    // Each curve needs at least two words, its key and its point count.
    const int count = t_.Count(2);
    const AxisUnits u = Units();
    std::vector<TLine> kept;
    int largest = 0;
    for (int i = 0; i < count; ++i) {
      TLine line(static_cast<double>(i + 1));
      bool station = false;
      const double key = t_.CurveKey(station);
      // A curve's points are still read when it is not drawn, to keep the stream in step.
      const bool drawn = NameCurve(line, key, station);
      const int np = t_.Count(2);
      line.Points.assign(static_cast<std::size_t>(std::max(np, 0)), {});
      for (auto& pt : line.Points) {
        pt.X = In(u.deflection, t_.Real());
        pt.Y = In(u.line_load, t_.Real());
      }
      if (!drawn) continue;
      largest = std::max(largest, np);
      kept.push_back(std::move(line));
    }
    // Only the first block pads. Each kept curve is lengthened to the longest by repeating its
    // last point, or a default point if it has none. For example, curves of 3 and 5 points both
    // end with 5, the first repeating its third point twice.
    if (extend) {
      CheckPoints(static_cast<double>(kept.size()), largest);
      for (auto& line : kept) {
        const TFloatPoint last = line.Points.empty() ? TFloatPoint{} : line.Points.back();
        line.Points.resize(static_cast<std::size_t>(largest), last);
      }
    }
    // Each block's curves are stored for CurvesOfBlock, while the p-y graph shows only the latest
    // block's curves, since each block replaces them.
    block_curves_.push_back(kept);
    py.Lines(kMain) = std::move(kept);
  }

  // A p-y curve is named by its depth in the graph's units ("Depth 7.2 m").
  // Its header gives a depth in engine units (generated curves alone, a
  // real such as "120.10") or a station number (user curves, or user and
  // generated curves together: an integer). False for a curve below the
  // wall's tip.
  bool NameCurve(TLine& line, double value, bool station) {
    // Without a positive increment a station cannot be turned into a depth, so the curve keeps its
    // station number and is always drawn.
    if (station && !(p_.increment_length > 0)) {
      line.Value = value;
      line.Name = "Station " + FormatGeneral(value, 15);
      return true;
    }
    // A station times the increment gives the engine depth: station 12 with an increment of 0.5 is
    // depth 6.
    const double engine_depth = station ? value * p_.increment_length : value;
    const project::EngineerUnit length = Units().length;
    const double depth = In(length, engine_depth);
    line.Value = depth;
    line.Name = "Depth " + FormatGeneral(depth, 5) + " " + length.name;
    // The relative slack of 1e-9 keeps a curve that lies on the tip, up to rounding, in the
    // drawing. With no positive wall length, every curve is drawn.
    return !(p_.wall_length > 0 && engine_depth > p_.wall_length * (1 + 1e-9));
  }

  // The result-line count of block k (0-based): no larger than the blocks
  // that can still follow (each needs at least six words).
  int ResultLines(int k) {
    const int count = t_.Integer();
    // Each later block needs at least six words, so for k = 0 with 60 values left, up to 1 + 10 =
    // 11 lines are accepted.
    if (count > k + 1 + t_.Remaining() / 6) throw InputOutputError(kIncomplete);
    return count;
  }

  // The four single-panel depth graphs in the order deflection, moment, shear, net reaction;
  // FirstBlock, LaterBlock and Tidy size them together through this list.
  std::array<TGraphPlot*, 4> DepthGraphs() {
    return {&g_.pltDef(), &g_.pltMom(), &g_.pltShear(), &g_.pltSoil()};
  }

  void ReadNodes(int line) {
    // Each row has five values (depth, deflection, moment, shear, reaction); the extra 1 allows
    // for the unit-flag integer that precedes the rows.
    const int m = t_.Count(5, 1);
    // The last row is the fictitious station below the tip: read, not drawn.
    const int shown = m >= 2 ? m - 1 : std::max(m, 0);
    max_m_ = std::max(max_m_, shown);
    const auto points = static_cast<std::size_t>(shown);
    for (TGraphPlot* graph : DepthGraphs()) graph->Line(kMain, line).Points.assign(points, {});
    // The block's own flag is skipped; the units come from flag_, which the preceding pressure
    // record set.
    t_.Integer();  // the block's unit system
    auto& dms = g_.pltDMS();
    for (const LineGroup group : {kMain, LineGroup::kSecond, LineGroup::kThird})
      dms.Line(group, line).Points.assign(points, {});
    const AxisUnits u = Units();
    for (std::size_t j = 0; j < static_cast<std::size_t>(std::max(m, 0)); ++j) {
      const double depth = In(u.length, t_.Real()), deflection = In(u.deflection, t_.Real());
      const double moment = In(u.moment, t_.Real()), shear = In(u.force, t_.Real());
      const double reaction = In(u.force, t_.Real());
      // Rows beyond the shown count are read only to advance the source.
      if (j >= points) continue;
      g_.pltDef().Line(kMain, line).Points[j] = {deflection, depth};
      g_.pltMom().Line(kMain, line).Points[j] = {moment, depth};
      g_.pltShear().Line(kMain, line).Points[j] = {shear, depth};
      g_.pltSoil().Line(kMain, line).Points[j] = {reaction, depth};
      // The combined graph's three groups hold deflection, moment and shear against the same
      // depths as the single graphs.
      dms.Line(kMain, line).Points[j] = {deflection, depth};
      dms.Line(LineGroup::kSecond, line).Points[j] = {moment, depth};
      dms.Line(LineGroup::kThird, line).Points[j] = {shear, depth};
    }
  }

  // Besides reading its own data, the first block sets the line counts of every depth graph and of
  // the combined graph's three groups, pads its p-y curves, and builds the layer strip.
  void FirstBlock(int& n) {
    g_.pltLD().SetLineCount(kMain, 1);
    g_.PltCombine().SetLineCount(kMain, 3);
    ReadPressure(0, true);
    auto& combine = g_.PltCombine().Lines(kMain);
    combine[0].Name = "Total Earth Pressure";
    combine[1].Name = "from Soils ";
    combine[2].Name = "from Surcharge Loads";
    ReadCurves(true);

    const int count = ResultLines(0);
    g_.pltDef().SetLineCount(kMain, count);
    n = std::max(n, count);
    const int lines = g_.pltDef().GetLineCount(kMain);
    for (TGraphPlot* graph : DepthGraphs()) graph->SetLineCount(kMain, lines);
    auto& dms = g_.pltDMS();
    for (const LineGroup group : {kMain, LineGroup::kSecond, LineGroup::kThird})
      dms.SetLineCount(group, lines);
    dms.ShowThree = true;
    if (lines == 0) {
      // No line to hold the profile: the rows are read and dropped.
      const int m = t_.Count(5, 1);
      // Records the profile length as ReadNodes would, so Tidy still pads to it.
      max_m_ = std::max(max_m_, m >= 2 ? m - 1 : m);
      t_.Integer();
      // Consumes the five values of each row in place of ReadNodes.
      for (int j = 0; j < 5 * m; ++j) t_.Real();
    } else {
      ReadNodes(0);
    }
    // Widens the depth graphs to n lines, which is at least 1, so each later block finds its line
    // k.
    for (TGraphPlot* graph : DepthGraphs()) graph->SetLineCount(kMain, n);
    LayerStrip();
  }

  // Builds the strip only when some main line of the combined graph has points. There is one line
  // per soil layer, holding its kind code and bottom depth, then two lines holding the wall length
  // and the free height, both named PILE. WallLineCount marks where the layer lines end.
  void LayerStrip() {
    auto& dms = g_.pltDMS();
    const auto& main = dms.Lines(kMain);
    if (std::none_of(main.begin(), main.end(), [](const TLine& l) { return !l.Points.empty(); }))
      return;
    const int layers = static_cast<int>(p_.layers.size());
    dms.SetLineCount(LineGroup::kLayers, layers + 2);
    // Layer bottoms are in the tables' unit (feet in English units).
    const project::EngineerUnit length = Units().length;
    // Under unit system 1 a bottom of 10 becomes 120 before In scales it; other systems keep the
    // value.
    const double held = p_.unit_system == 1 ? 12.0 : 1.0;
    for (int i = 0; i < layers; ++i) {
      const auto& layer = p_.layers[static_cast<std::size_t>(i)];
      TLine& line = dms.Line(LineGroup::kLayers, i);
      line.Points = {
          {static_cast<double>(LayerKindCode(layer.soil_type)), In(length, layer.bottom * held)}};
      line.Name = LayerKindName(layer.soil_type);
    }
    dms.WallLineCount = layers;
    TLine& wall = dms.Line(LineGroup::kLayers, layers);
    wall.Points = {{0, In(length, p_.wall_length)}};
    wall.Name = "PILE";
    TLine& excavation = dms.Line(LineGroup::kLayers, layers + 1);
    excavation.Points = {{0, In(length, p_.free_height)}};
    excavation.Name = "PILE";
  }

  // Block k fills stage line k: its pressure profile goes to line k of the pressure graph, its
  // curves replace the p-y graph's curves, and its nodes fill line k of every depth graph.
  void LaterBlock(int k, int& n) {
    g_.pltLD().SetLineCount(kMain, n);
    ReadPressure(k, false);
    ReadCurves(false);

    const int count = ResultLines(k);
    // The line count never drops below n, so the lines of earlier stages survive.
    const int lines = std::max(count, n);
    g_.pltDef().SetLineCount(kMain, lines);
    n = lines;
    auto& dms = g_.pltDMS();
    for (TGraphPlot* graph : {&g_.pltDef(), &g_.pltMom(), &g_.pltShear(), &g_.pltSoil(), &dms}) {
      graph->Line(kMain, 0).Name = "Stage: 1";
      graph->Line(kMain, k).Name = "Stage: " + std::to_string(k + 1);
      if (p_.next_case_code == 9) {
        graph->Line(kMain, 0).Name = "Short-Term";
        graph->Line(kMain, 1).Name = "Long-Term";
      }
    }
    // These are resized before ReadNodes writes line k; pltDef was resized above.
    for (TGraphPlot* graph : {&g_.pltMom(), &g_.pltShear(), &g_.pltSoil()})
      graph->SetLineCount(kMain, lines);
    ReadNodes(k);
    for (TGraphPlot* graph : DepthGraphs()) graph->SetLineCount(kMain, n);
    g_.pltLD().SetLineCount(kMain, n);
  }

  // Pads the profiles of different stages to the longest one, filling the padding with each line's
  // last real point. Pressure lines are padded to max_e_. Only with more than one stage are the
  // four depth graphs and the three combined groups padded to max_m_.
  void Tidy(int n) {
    auto& ld = g_.pltLD();
    ld.SetLineCount(kMain, n);
    // Bounds the total before any resize: n pressure lines of max_e_ points each.
    CheckPoints(n, max_e_);
    ExtendLines(ld.Lines(kMain), max_e_);
    // ReplaceZeroPoints runs only with several lines, since a single profile has no padding.
    if (ld.GetLineCount(kMain) > 1) ReplaceZeroPoints(ld.Lines(kMain));

    g_.pltDef().SetLineCount(kMain, n);
    if (g_.pltDef().GetLineCount(kMain) > 1) {
      // The factor 7 covers the seven line lists padded below: four depth graphs and three
      // combined groups.
      CheckPoints(7.0 * n, max_m_);
      std::vector<std::vector<TLine>*> groups;
      for (TGraphPlot* graph : DepthGraphs()) groups.push_back(&graph->Lines(kMain));
      for (const LineGroup group : {kMain, LineGroup::kSecond, LineGroup::kThird})
        groups.push_back(&g_.pltDMS().Lines(group));
      for (auto* lines : groups) {
        ExtendLines(*lines, max_m_);
        ReplaceZeroPoints(*lines);
      }
    }
  }

  // Every axis names its unit in its caption ("Bending Moment (kip-ft)").
  void Captions() {
    const AxisUnits u = Units();
    const auto with = [](const char* caption, const project::EngineerUnit& unit) {
      return std::string(caption) + " (" + unit.name + ")";
    };
    const std::string depth = with("Depth", u.length);
    // Clearing XUnits and YUnits keeps AxisCaption from adding a second unit, because the unit
    // name is already in the caption.
    const auto set = [&](TGraphPlot& g, const std::string& x) {
      g.XCaption = x;
      g.XUnits.clear();
      g.YCaption = depth;
      g.YUnits.clear();
    };
    set(g_.pltDef(), with("Deflection", u.deflection));
    set(g_.pltMom(), with("Bending Moment", u.moment));
    set(g_.pltShear(), with("Shear", u.force));
    set(g_.pltSoil(), with("Net Reaction per Station", u.force));
    set(g_.pltLD(), with("Distributed Load", u.line_load));
    set(g_.PltCombine(), with("Distributed Load", u.line_load));
    auto& py = g_.pltPY();
    py.XCaption = with("Deflection, y", u.deflection);
    py.XUnits.clear();
    py.YCaption = with("Soil Resistance, p", u.line_load);
    py.YUnits.clear();
    auto& dms = g_.pltDMS();
    // The combined graph's three panels copy their captions from the deflection, moment and shear
    // graphs, so these must be set first.
    dms.XCaption = g_.pltDef().XCaption;
    dms.YCaption = g_.pltDef().YCaption;
    dms.XUnits = g_.pltDef().XUnits;
    dms.YUnits.clear();
    dms.XCaption2 = g_.pltMom().XCaption;
    dms.YCaption2 = g_.pltMom().YCaption;
    dms.XUnits2 = g_.pltMom().XUnits;
    dms.XCaption3 = g_.pltShear().XCaption;
    dms.YCaption3 = g_.pltShear().YCaption;
    dms.XUnits3 = g_.pltShear().XUnits;
  }

  GraphSet& g_;
  const PlotProject& p_;
  PlotSource& t_;
  GraphUnits units_;
  std::vector<std::vector<TLine>>& block_curves_;
  // Unit system of the latest pressure record, 0 until the first one is read.
  int flag_ = 0;
  // Largest pressure row count seen in any block.
  int max_e_ = 0;
  // Largest drawn node count seen in any block, the fictitious last row excluded.
  int max_m_ = 0;
};

}  // namespace

// A value outside the eight listed kinds gives "graph".
std::string_view FigureName(GraphKind kind) noexcept {
  switch (kind) {
    case GraphKind::kPYCurves:
      return "py-curves";
    case GraphKind::kDeflection:
      return "deflection";
    case GraphKind::kMoment:
      return "moment";
    case GraphKind::kShear:
      return "shear";
    case GraphKind::kNetReaction:
      return "net-reaction";
    case GraphKind::kEarthPressure:
      return "earth-pressure";
    case GraphKind::kEarthPressureCombined:
      return "earth-pressure-combined";
    case GraphKind::kDeflectionMomentShear:
      return "deflection-moment-shear";
  }
  return "graph";
}

// Three strings per kind; a value outside the listed kinds gives three empty strings.
GraphCommand CommandOf(GraphKind kind) noexcept {
  switch (kind) {
    case GraphKind::kPYCurves:
      return {"Comppy", "p-&y Curves", "View p-y Curves"};
    case GraphKind::kDeflection:
      return {"CompDef", "&Deflection vs Depth", "Deflection Diagram"};
    case GraphKind::kMoment:
      return {"CompMom", "&Moment vs Depth", "Moment Diagram"};
    case GraphKind::kShear:
      return {"CompShear", "&Shear vs Depth", "Shear Diagram"};
    case GraphKind::kNetReaction:
      return {"CompSoil", "Net &Reaction vs Depth", "Net Reaction Diagram"};
    case GraphKind::kEarthPressure:
      return {"CompLD", "Earth &Pressure Distribution", "Pressure Diagram"};
    case GraphKind::kEarthPressureCombined:
      return {"CompCombine", "Earth Pressure Combined", ""};
    case GraphKind::kDeflectionMomentShear:
      return {"DefMomShear", "&Deflection, Moment and Shear", "DMV Diagrams"};
  }
  return {"", "", ""};
}

// Types 1 to 3 share code 1 and types 4 to 7 map to codes 7 to 10. Anything else is 0, which
// LayerKindName turns into an empty name.
int LayerKindCode(int soil_type) noexcept {
  switch (soil_type) {
    case 1:
    case 2:
    case 3:
      return 1;
    case 4:
      return 7;
    case 5:
      return 8;
    case 6:
      return 9;
    case 7:
      return 10;
    default:
      return 0;
  }
}

std::string LayerKindName(int soil_type) {
  switch (LayerKindCode(soil_type)) {
    case 1:
      return " CLAY ";
    case 7:
      return " SAND ";
    case 8:
      return " SILT ";
    case 9:
      return "STRONG ROCK";
    case 10:
      return "WEAK ROCK";
    default:
      return {};
  }
}

// wall_length is the node count times the increment: 40 nodes at 0.5 give 20. Each soil-layer row
// becomes a layer of its type and bottom depth.
PlotProject PlotProjectOf(const project::TProgramData& project) {
  PlotProject p;
  p.unit_system = project.UnitSystem();
  // The terminator is 9 after a save (a run saves first) but 0 after the
  // whole file was read on opening; the long-term flag holds either way.
  p.next_case_code = project.LongTermAnalysis ? 9 : project.NextCaseCode;
  p.wall_length = project.NodeCount * project.IncrementLength;
  p.increment_length = project.IncrementLength;
  p.free_height = project.FreeHeight;
  const auto& layers = project.Tables().SoilLayers();
  for (int r = 0; r < layers.RowCount(); ++r)
    p.layers.push_back({layers.Cell(project::kLayerTypeColumn, r).GetInteger(),
                        static_cast<double>(layers.Cell(project::kLayerDepthColumn, r).GetReal())});
  return p;
}

// Sets per-graph defaults in the order of graphs_. Their unit codes, such as F/L, are expanded by
// AxisCaption, and Captions replaces them with captions that carry a unit name once data is read.
GraphSet::GraphSet() {
  struct Setting {
    const char* caption;
    const char* curve_name;
    const char* x_caption;
    const char* x_units;
    const char* y_caption;
    const char* y_units;
    bool x_on_top;
  };
  static constexpr std::array<Setting, kGraphCount> kSettings = {{
      {"p-y Curves", "Depth ", "y", "L", "p", "F/L", false},
      {"Deflection vs Depth", "Load #", "Deflection", "L", "Depth", "", true},
      {"Moment vs Depth", "Load #", "Bending Moment", "", "Depth", "", true},
      {"Shear vs Depth", "Load #", "Shear", "", "Depth", "", true},
      {"Net Reaction vs Depth", "Load #", "Reaction", "F", "Depth", "", true},
      {"Earth Pressure Distribution", "Curve #", "Distributed load", "F/L", "Depth", "", true},
      {"Earth Pressure Combined", "Curve #", "Distributed Load", "F/L", "Depth", "L2", true},
      {"Deflection, Moment, Shear vs Depth", "Curve #", "Deflection", "L", "Depth", "", true},
  }};
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const Setting& s = kSettings[i];
    TGraphPlot& g = graphs_[i];
    g.Caption = s.caption;
    g.CurveName = s.curve_name;
    g.XCaption = s.x_caption;
    g.XUnits = s.x_units;
    g.YCaption = s.y_caption;
    g.YUnits = s.y_units;
    g.XOnTop = s.x_on_top;
  }
}

// The text is kept so SetUnits can re-read it. The tokens read from the kept copy rather than the
// argument, and a previous analysis is dropped so SetUnits uses this text.
bool GraphSet::ReadPlotText(const std::string& text, const PlotProject& project) {
  analysis_.reset();
  plot_text_ = text;
  project_ = project;
  PlotTokens tokens(plot_text_);
  return Fill(tokens, project_);
}

// Only InputOutputError is caught; any other exception propagates. After a failure, the graphs
// keep whatever was read before the error.
bool GraphSet::Fill(PlotSource& source, const PlotProject& project) {
  last_error_.clear();
  try {
    PlotReader reader(*this, project, source, units_, block_curves_);
    reader.Read();
    loaded_ = true;
  } catch (const InputOutputError& e) {
    last_error_ = e.what();
    loaded_ = false;
  }
  return loaded_;
}

// Reads the whole file in binary mode. If the file cannot be opened, last_error_ is set and the
// graphs are left untouched. A warning is shown only when a dialog sink is given.
bool GraphSet::ReadPlotFile(const std::string& path, const PlotProject& project,
                            project::UserDialogs* report_errors) {
  plot_file_ = path;
  analysis_.reset();
  plot_text_.clear();
  std::ifstream in(path, std::ios::binary);
  bool ok = false;
  if (!in) {
    last_error_ = "Cannot open file " + path;
    loaded_ = false;
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    ok = ReadPlotText(text.str(), project);
  }
  if (!ok && report_errors)
    report_errors->Warning(std::string(kPlotReadFailed) + "\nThe plot-data file " + path +
                           " cannot be read:\n" + last_error_ +
                           "\nThe graphs are not available; the report tells how the run went.");
  return ok;
}

bool GraphSet::ReadPlotFile(const std::string& path, const project::TProgramData& project,
                            project::UserDialogs* report_errors) {
  return ReadPlotFile(path, PlotProjectOf(project), report_errors);
}

// The analysis is shared, not copied, and kept for SetUnits. A null analysis fails with "No
// analysis" and leaves the graphs untouched.
bool GraphSet::FillFromAnalysis(std::shared_ptr<const engine::Analysis> analysis,
                                const PlotProject& project, const std::string& plot_file) {
  plot_file_ = plot_file;
  analysis_ = std::move(analysis);
  plot_text_.clear();
  project_ = project;
  if (!analysis_) {
    last_error_ = "No analysis";
    loaded_ = false;
    return false;
  }
  PlotValues values(analysis_->plot_values);
  return Fill(values, project_);
}

bool GraphSet::FillFromAnalysis(std::shared_ptr<const engine::Analysis> analysis,
                                const project::TProgramData& project,
                                const std::string& plot_file) {
  return FillFromAnalysis(std::move(analysis), PlotProjectOf(project), plot_file);
}

// Re-reads from the kept source, preferring the analysis over the text. With neither, only the
// stored choice changes. Asking for the current units returns the current state without
// re-reading.
bool GraphSet::SetUnits(GraphUnits units) {
  if (units == units_) return loaded_;
  units_ = units;
  if (analysis_) {
    PlotValues values(analysis_->plot_values);
    return Fill(values, project_);
  }
  if (!plot_text_.empty()) {
    PlotTokens tokens(plot_text_);
    return Fill(tokens, project_);
  }
  return loaded_;
}

// A block out of range gets a static empty list, so the returned reference stays valid.
const std::vector<TLine>& GraphSet::CurvesOfBlock(int block) const {
  static const std::vector<TLine> kNone;
  if (block < 0 || block >= static_cast<int>(block_curves_.size())) return kNone;
  return block_curves_[static_cast<std::size_t>(block)];
}

void GraphSet::Clear() {
  analysis_.reset();
  plot_text_.clear();
  block_curves_.clear();
  loaded_ = false;
  for (auto& g : graphs_)
    for (int group = 0; group < kLineGroupCount; ++group)
      g.SetLineCount(static_cast<LineGroup>(group), 0);
}

// The combined earth-pressure graph always reports data; the three-panel graph needs deflection,
// moment and shear together.
bool GraphSet::HasData(GraphKind kind) const {
  switch (kind) {
    case GraphKind::kDeflectionMomentShear:
      return HasData(GraphKind::kDeflection) && HasData(GraphKind::kMoment) &&
             HasData(GraphKind::kShear);
    case GraphKind::kEarthPressureCombined:
      return true;
    default:
      return Graph(kind).HasCurves();
  }
}

// Results count only while the plot file still exists as a regular file; a filesystem error goes
// into ec and reads as absent.
bool GraphSet::ResultsAvailable() const {
  std::error_code ec;
  return loaded_ && !plot_file_.empty() && std::filesystem::is_regular_file(plot_file_, ec);
}

bool GraphSet::Available(GraphKind kind) const {
  return ResultsAvailable() && HasData(kind);
}

}  // namespace korvex::graphs
