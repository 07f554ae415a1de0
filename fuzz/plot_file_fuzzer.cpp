// The plot-data reader on arbitrary text, for projects in English and SI
// units, short- and long-term, with and without soil layers. A read either
// fills the graphs or reports its error; nothing escapes. What it fills
// goes through the graph window's arithmetic: scales, ticks and mapping.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "korvex/plots/graph_set.h"
#include "korvex/plots/plot_scale.h"

namespace g = korvex::graphs;

namespace {

void CheckArithmetic(const g::TGraphPlot& plot) {
  for (const g::LineGroup group :
       {g::LineGroup::kMain, g::LineGroup::kSecond, g::LineGroup::kThird}) {
    const auto range = g::AutoScale(plot.Lines(group));
    if (!range) continue;
    for (const g::TRange& r : {range->x, range->y}) {
      if (!std::isfinite(r.min) || !std::isfinite(r.max) || !(r.max > r.min)) std::abort();
      if (r.min > 0 || r.max < 0) std::abort();  // 0 is always inside
      const g::TAxisTicks t = g::AxisTicks(r, 600, 14);
      if (t.drawn && (t.last - t.first) > 5 * 7 * 30) std::abort();
      const g::TRange z = g::ZoomAxis(r, r.min + r.Width() / 3, r.min + r.Width() / 2);
      if (z.min < r.min - 1e-9 * r.Width() || z.max > r.max + 1e-9 * r.Width()) std::abort();
    }
    const g::TPixelRect panel{40, 30, 640, 530};
    for (const auto& line : plot.Lines(group))
      for (const auto& p : line.Points) {
        const int x = g::DataToPixelX(p.X, range->x, panel);
        if (x < panel.left - 1 || x > panel.right + 1) std::abort();
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  g::PlotProject projects[3];
  projects[1].unit_system = 2;
  projects[1].next_case_code = 9;
  projects[2].layers = {{1, 10}, {4, 20}, {7, 40}, {9, 5}};
  projects[2].wall_length = 480;
  projects[2].free_height = 120;
  g::GraphSet graphs;
  for (const g::PlotProject& project : projects) {
    const bool ok = graphs.ReadPlotText(text, project);
    if (ok != graphs.LastError().empty() || ok != graphs.PlotDataLoaded()) std::abort();
    if (!ok) continue;
    // Lines of a graph hold as many points as the longest after tidying.
    const auto& ld = graphs.pltLD().Lines(g::LineGroup::kMain);
    for (const auto& line : ld)
      if (line.Points.size() != ld.front().Points.size()) std::abort();
    const int lines = graphs.pltDef().GetLineCount(g::LineGroup::kMain);
    for (auto* graph : {&graphs.pltMom(), &graphs.pltShear(), &graphs.pltSoil()})
      if (graph->GetLineCount(g::LineGroup::kMain) != lines) std::abort();
    for (const g::GraphKind k : g::kAllGraphs) {
      const int units = graphs.Graph(k).Units();
      if (units < 1 || units > 3) std::abort();
      CheckArithmetic(graphs.Graph(k));
    }
  }
  return 0;
}
