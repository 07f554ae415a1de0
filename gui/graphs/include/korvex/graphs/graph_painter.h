#pragma once
// TGraphPainter: draws one result graph with a QPainter into a rectangle:
// the graph window paints with it, and so do printing, bitmap saving and
// the figures of the command-line runner. It holds the view of the graph
// (current and full ranges of the three panels, the legend position) and
// reads the graph's lines and options when it paints.
#include <QBrush>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "korvex/plots/graph_plot.h"
#include "korvex/plots/plot_scale.h"

class QPainter;

namespace korvex::graphs {

class TGraphPainter {
 public:
  // Auto-scales every panel's group into its current and full range.
  explicit TGraphPainter(const TGraphPlot& graph);

  const TGraphPlot& Graph() const noexcept { return *graph_; }
  // False when an auto-scale step was zero (the window closes).
  bool Scaled() const noexcept { return scaled_; }

  // Draws the graph into `area` (device pixels of the painter's device,
  // whose resolution sets the layout unless Resolution is set).
  void paint(QPainter& painter, const QRectF& area) const;

  // The layout of `area` for a resolution (pixels per inch).
  TPlotLayout Layout(const QRectF& area, int px, int py) const;
  int TextHeightFor(int py) const;
  // Where a legend box of `box` pixels goes by default: the corner of a
  // panel (bottom-right, top-right, bottom-left, top-left) that covers the
  // fewest pixels of the curves, the bottom-right of the plot on a tie or
  // when no panel has room for it.
  QPoint LegendCorner(const TPlotLayout& layout, QSize box, int px, int py) const;
  // The same, with the number of curve pixels the box covers there.
  QPoint LegendCorner(const TPlotLayout& layout, QSize box, int px, int py,
                      std::size_t* covered_pixels) const;

  // Ranges of panel i (0 … 2): the current one and the full (auto) one.
  TAxesRange& Current(int panel) { return current_.at(static_cast<std::size_t>(panel)); }
  const TAxesRange& Current(int panel) const {
    return current_.at(static_cast<std::size_t>(panel));
  }
  const TAxesRange& Full(int panel) const { return full_.at(static_cast<std::size_t>(panel)); }
  void ResetZoom() { current_ = full_; }

  LayoutMode Mode = LayoutMode::kScreen;
  // Draws the legend box (pages and pictures; the window has its list).
  bool DrawLegend = false;
  // The legend's top-left corner as fractions of the window (list left ÷
  // window width, list top ÷ window height). Unset: the box sits in the
  // bottom-right corner of the plot.
  std::optional<QPointF> LegendFraction;
  // Without a LegendFraction: the box goes into the corner of a panel that
  // covers the fewest curve pixels (figures) instead of the bottom-right,
  // and beside the plot (which narrows for it) when every corner covers
  // some, or under it where the figure is too narrow for that.
  bool LegendAvoidsCurves = false;
  // Pixels per inch used for the layout instead of the device's (bitmap
  // saving keeps the screen's); 0: the device's.
  int Resolution = 0;

 private:
  void PaintCaptions(QPainter& p, const TPlotLayout& l, int px, int py, int h) const;
  void PaintTicks(QPainter& p, const TPixelRect& panel, const TAxesRange& r, int px, int py,
                  int h) const;
  void PaintCurves(QPainter& p, const TPlotLayout& l, int px, int py) const;
  struct LegendRow {
    QString text;
    int colour;
    int position;
  };
  struct LegendBox {
    std::vector<LegendRow> rows;  // the shown lines
    QSize size;
    int widest = 0, text_height = 0, column_width = 0, step = 0, per_column = 1;
  };
  LegendBox MeasureLegend(QPainter& p, const TPlotLayout& l, int px, int py, int h) const;
  void PaintLegend(QPainter& p, const LegendBox& box, QPoint at, int px, int py, int h) const;
  void PaintStrip(QPainter& p, const TPlotLayout& l, int px, int py) const;
  // Pixels along the drawn curves of every panel, a few pixels apart.
  std::vector<QPoint> CurvePixels(const TPlotLayout& l) const;

  const TGraphPlot* graph_;
  std::array<TAxesRange, 3> current_{};
  std::array<TAxesRange, 3> full_{};
  bool scaled_ = true;
};

// The brush of a soil-layer kind code (hatches black; pattern textures drawn
// for the resolution, finer on a printer). Qt::NoBrush for unknown codes.
QBrush LayerBrush(int code, int px);

}  // namespace korvex::graphs
