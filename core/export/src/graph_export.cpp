/*
 * Converts result plots into ExportGraph records for the workbook writer. ExportGraphOf copies
 * captions, the depth flag and the main-group lines. AvailableExportGraphs converts only graphs
 * the set reports as available, in kExportOrder.
 */
#include "korvex/export/graph_export.h"

namespace korvex::exporting {

ExportGraph ExportGraphOf(const graphs::TGraphPlot& graph) {
  ExportGraph out;
  out.caption = graph.Caption;
  out.x_caption = graph.AxisCaption(graph.XCaption, graph.XUnits);
  out.y_caption = graph.AxisCaption(graph.YCaption, graph.YUnits);
  // A plot with its X axis on top is a depth graph, and the writer reverses its value axis.
  out.depth_graph = graph.XOnTop;
  const auto& lines = graph.Lines(graphs::LineGroup::kMain);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ExportLine line;
    // Legend names are looked up by position within the main group.
    line.name = graph.LineName(static_cast<int>(i));
    line.x.reserve(lines[i].Points.size());
    line.y.reserve(lines[i].Points.size());
    for (const graphs::TFloatPoint& p : lines[i].Points) {
      line.x.push_back(p.X);
      line.y.push_back(p.Y);
    }
    out.lines.push_back(std::move(line));
  }
  return out;
}

std::vector<ExportGraph> AvailableExportGraphs(const graphs::GraphSet& set) {
  std::vector<ExportGraph> out;
  for (const graphs::GraphKind kind : kExportOrder)
    if (set.Available(kind)) out.push_back(ExportGraphOf(set.Graph(kind)));
  return out;
}

}  // namespace korvex::exporting
