#pragma once
// Figures of the result graphs for reports: a graph drawn by its renderer
// (graph_painter.h) into a PNG picture, a vector PDF page (text stays text)
// or an SVG drawing, with the legend drawn in. Used by the command-line
// runner (--figures) and the graph window's picture saving.
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "korvex/graphs/graph_painter.h"
#include "korvex/plots/graph_set.h"

namespace korvex::graphs {

struct FigureSize {
  double width_in = 8;
  double height_in = 6;
  int dpi = 150;  // the PNG's pixels per inch
};

// The size a graph is drawn at: depth graphs upright, the three-panel graph
// wide, the p-y curves landscape.
FigureSize DefaultFigureSize(const TGraphPlot& graph);

// The graph as figures are drawn: the three-panel graph with its soil-layer
// strip and the wall.
TGraphPlot FigureGraph(const TGraphPlot& graph);

// The painter of a figure: legend drawn where it hides no curve (beside the
// plot when every corner would), and a graph of curves (the p-y curves)
// shown where they bend (CurvesRange) rather than out to their last points.
TGraphPainter FigurePainter(const TGraphPlot& graph);

// A picture of the graph; a null image when it cannot be scaled.
QImage RenderFigureImage(const TGraphPlot& graph, const FigureSize& size);
// One page of the figure's size; false when it could not be written or
// the graph cannot be scaled.
bool WriteFigurePdf(const TGraphPlot& graph, const QString& path, const FigureSize& size);
bool WriteFigureSvg(const TGraphPlot& graph, const QString& path, const FigureSize& size);

struct FiguresWritten {
  std::vector<std::filesystem::path> files;  // in the order written
  std::vector<std::string> errors;           // files that could not be written
};

// Every graph of the set that can be shown and has curves to draw, as
// DIR/<FigureName>.png, .pdf and .svg. DIR is created when missing.
FiguresWritten WriteFigures(const GraphSet& graphs, const std::filesystem::path& dir);

}  // namespace korvex::graphs
