/*
 * Turns a result graph into report figures. FigureGraph prepares a copy: active lines reset,
 * markers thinned, and for the three-panel graph the soil strip and wall turned on.
 * DefaultFigureSize picks that copy's size in inches. RenderFigureImage, WriteFigurePdf and
 * WriteFigureSvg each build their own painter through FigurePainter, with the legend drawn in and
 * placed away from the curves, and paint it into a raster image, a PDF page or an SVG drawing.
 * WriteFigures runs all three for each available graph that has curves and records every file as
 * written or failed.
 */
#include "korvex/graphs/graph_figures.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "korvex/graphs/graph_painter.h"

namespace korvex::graphs {
namespace {

// Vector output is laid out at this many pixels per inch.
constexpr int kVectorResolution = 300;

}  // namespace

TGraphPainter FigurePainter(const TGraphPlot& graph) {
  TGraphPainter painter(graph);
  painter.Mode = LayoutMode::kScreen;
  painter.DrawLegend = true;
  painter.LegendAvoidsCurves = true;
  // Curves (not along the depth) are shown where they bend.
  if (!graph.XOnTop && painter.Scaled())
    if (const auto range = CurvesRange(graph.Lines(LineGroup::kMain))) painter.Current(0) = *range;
  return painter;
}

FigureSize DefaultFigureSize(const TGraphPlot& graph) {
  // At the default 150 dpi the three-panel figure is 1650 × 1125 pixels.
  if (graph.ShowThree) return {11, 7.5, 150};
  if (graph.XOnTop) return {7, 8.5, 150};
  return {9, 6.5, 150};
}

TGraphPlot FigureGraph(const TGraphPlot& graph) {
  TGraphPlot g = graph;
  g.ResetActiveLines();
  // Markers at an interval of the Markers menu that leaves at most about
  // thirty per line, so long lines stay lines.
  std::size_t longest = 0;
  for (const TLine& l : g.Lines(LineGroup::kMain)) longest = std::max(longest, l.Points.size());
  // When markers are off they stay off (0). Otherwise the first interval that brings longest /
  // every to 30 or less wins: 120 points give 120, 60 and 40, then 24 at every 5. With 400 points
  // the loop ends on 10 and still leaves 40.
  if (g.Markers > 0)
    for (const int every : {1, 2, 3, 5, 10}) {
      g.Markers = every;
      if (longest / static_cast<std::size_t>(every) <= 30) break;
    }
  // The strip only when the project has soil layers below the top.
  const auto& layers = g.Lines(LineGroup::kLayers);
  // Only the first WallLineCount lines of the layer group are layers, and a layer counts when its
  // first point has Y above 0. ShowWall also needs the two lines after them, which PaintStrip
  // reads as wall tip and excavation.
  const bool has_layers =
      std::any_of(layers.begin(),
                  layers.begin() + std::min<std::ptrdiff_t>(g.WallLineCount, std::ssize(layers)),
                  [](const TLine& l) { return !l.Points.empty() && l.Points.front().Y > 0; });
  if (g.ShowThree && has_layers) {
    g.ShowLayers = true;
    g.ShowWall = static_cast<int>(layers.size()) >= g.WallLineCount + 2;
  }
  return g;
}

QImage RenderFigureImage(const TGraphPlot& graph, const FigureSize& size) {
  const TGraphPainter painter = FigurePainter(graph);
  if (!painter.Scaled()) return {};
  // At 150 dpi an 8 × 6 inch figure is 1200 × 900 pixels.
  const int w = static_cast<int>(std::lround(size.width_in * size.dpi));
  const int h = static_cast<int>(std::lround(size.height_in * size.dpi));
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return image;
  // The dots per metre give the image a logical DPI of size.dpi, which paint reads as px and py,
  // so text and pen widths follow the dpi. For example, 150 / 0.0254 ≈ 5906.
  const int per_metre = static_cast<int>(std::lround(size.dpi / 0.0254));
  image.setDotsPerMeterX(per_metre);
  image.setDotsPerMeterY(per_metre);
  image.fill(Qt::white);
  QPainter p(&image);
  painter.paint(p, QRectF(0, 0, w, h));
  return image;
}

bool WriteFigurePdf(const TGraphPlot& graph, const QString& path, const FigureSize& size) {
  const TGraphPainter painter = FigurePainter(graph);
  if (!painter.Scaled()) return false;
  QPdfWriter pdf(path);
  pdf.setTitle(QString::fromStdString(graph.Caption));
  pdf.setCreator(QStringLiteral("KORVEX 2015"));
  // Painting uses 300 units per inch, so an 8-inch page is 2400 units wide and the rectangle below
  // fills it exactly.
  pdf.setResolution(kVectorResolution);
  pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size.width_in, size.height_in), QPageSize::Inch),
                                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(&pdf)) return false;
  const double w = size.width_in * kVectorResolution;
  const double h = size.height_in * kVectorResolution;
  painter.paint(p, QRectF(0, 0, w, h));
  // end() finishes the file, and its result is what the caller sees.
  return p.end();
}

bool WriteFigureSvg(const TGraphPlot& graph, const QString& path, const FigureSize& size) {
  const TGraphPainter painter = FigurePainter(graph);
  if (!painter.Scaled()) return false;
  // SVG is laid out at 96 units per inch: 8 × 6 inches gives a 768 × 576 view box.
  const int res = 96;
  const int w = static_cast<int>(std::lround(size.width_in * res));
  const int h = static_cast<int>(std::lround(size.height_in * res));
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setTitle(QString::fromStdString(graph.Caption));
  svg.setResolution(res);
  svg.setSize(QSize(w, h));
  svg.setViewBox(QRect(0, 0, w, h));
  QPainter p;
  if (!p.begin(&svg)) return false;
  painter.paint(p, QRectF(0, 0, w, h));
  return p.end();
}

FiguresWritten WriteFigures(const GraphSet& graphs, const std::filesystem::path& dir) {
  FiguresWritten out;
  std::error_code ec;
  // The error code keeps create_directories from throwing. When DIR cannot be made, the writes
  // below fail and each file lands in errors.
  std::filesystem::create_directories(dir, ec);
  for (const GraphKind kind : kAllGraphs) {
    const TGraphPlot& source = graphs.Graph(kind);
    // Graphs that are unavailable or have no curves produce neither files nor errors.
    if (!graphs.Available(kind) || !source.HasCurves()) continue;
    const TGraphPlot graph = FigureGraph(source);
    const FigureSize size = DefaultFigureSize(graph);
    const std::filesystem::path stem = dir / std::string(FigureName(kind));
    const auto file = [&](const char* ext) {
      std::filesystem::path p = stem;
      p += ext;
      return p;
    };
    const auto record = [&](const std::filesystem::path& p, bool ok) {
      if (ok)
        out.files.push_back(p);
      else
        out.errors.push_back(p.string());
    };
    // A graph that cannot be scaled yields a null image here and false from both writers, so all
    // three of its files are recorded as errors.
    const QImage image = RenderFigureImage(graph, size);
    const auto png = file(".png");
    record(png, !image.isNull() && image.save(QString::fromStdString(png.string()), "PNG"));
    const auto pdf = file(".pdf");
    record(pdf, WriteFigurePdf(graph, QString::fromStdString(pdf.string()), size));
    const auto svg = file(".svg");
    record(svg, WriteFigureSvg(graph, QString::fromStdString(svg.string()), size));
  }
  return out;
}

}  // namespace korvex::graphs
