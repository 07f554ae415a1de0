/*
 * Supplies the package's figures: stage side views, and graphs built from the analysis's plot
 * data. The constructor reads the plot text once and, on failure, records the reason in missing_.
 * Available decides per figure, GraphOf narrows the graph to one problem, and Paint draws the
 * figure or a framed note with that reason. Side views use only the stage index, never the plot
 * data.
 */
#include <QPainter>

#include "korvex/drawings/side_view.h"
#include "korvex/graphs/graph_figures.h"
#include "korvex/graphs/graph_painter.h"
#include "korvex/package/package_pdf.h"
#include "korvex/project/run_summary.h"

namespace korvex::package {
namespace {

using graphs::LineGroup;
using graphs::TGraphPlot;

// Keeps line `k` of a group of the graph (none when it has no such line).
void KeepLine(TGraphPlot& g, LineGroup group, int k) {
  // An index outside the group empties it, so the graph draws nothing from that group.
  auto& lines = g.Lines(group);
  if (k < 0 || k >= static_cast<int>(lines.size())) {
    lines.clear();
    return;
  }
  // The line is copied before clear(), because clear() destroys the element it refers to.
  graphs::TLine kept = lines[static_cast<std::size_t>(k)];
  lines.clear();
  lines.push_back(std::move(kept));
}

std::string CurveName(const engine::CurveResult& c, const engine::ProblemResult& r) {
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  // Stations 5 to 7 with an increment length of 0.5 give "Sta. 5-7", at a depth of 2.5 after
  // conversion to the engineer's length unit.
  const double depth = u.length.of(c.first_station * r.increment_length);
  std::string name = "Sta. " + std::to_string(c.first_station);
  if (c.last_station != c.first_station) name += "-" + std::to_string(c.last_station);
  return name + " (" + FormatValue(depth) + " " + u.length.name + ")";
}

}  // namespace

PackageFigures::PackageFigures(const PackageSource& source) : source_(&source) {
  // The checks run in order and keep the first reason; loaded_ stays false, so no graph is ever
  // reported available.
  if (!source.analysis || source.stages.empty()) {
    missing_ = "no analysis";
    return;
  }
  if (source.analysis->plot.empty()) {
    missing_ = "the analysis kept no plot data";
    return;
  }
  // The plot is read against the first stage's project.
  loaded_ =
      graphs_.ReadPlotText(source.analysis->plot, graphs::PlotProjectOf(*source.stages.front()));
  if (!loaded_) missing_ = "the plot data could not be read (" + graphs_.LastError() + ")";
}

bool PackageFigures::Available(const FigureRef& figure) const {
  if (figure.kind == FigureRef::Kind::kSideView)
    return figure.index >= 0 && figure.index < static_cast<int>(source_->stages.size());
  // A graph needs loaded plot data, a problem index within range, some curves, and a painter that
  // can scale them.
  if (!loaded_ || figure.index < 0 ||
      figure.index >= static_cast<int>(source_->analysis->problems.size()))
    return false;
  const TGraphPlot g = GraphOf(figure);
  return g.HasCurves() && graphs::TGraphPainter(g).Scaled();
}

TGraphPlot PackageFigures::GraphOf(const FigureRef& figure) const {
  TGraphPlot g = graphs_.Graph(figure.graph);
  const engine::ProblemResult& r =
      source_->analysis->problems.at(static_cast<std::size_t>(figure.index));
  if (figure.graph == graphs::GraphKind::kPYCurves) {
    // The plot data keep the curves of the last problem only: each
    // problem's curves come from its own results.
    g.Lines(LineGroup::kMain).clear();
    for (const int i : CurvesDrawn(static_cast<int>(r.py_curves.size()))) {
      const engine::CurveResult& c = r.py_curves[static_cast<std::size_t>(i)];
      // Lines are numbered from 1 in the order they are drawn.
      graphs::TLine line(static_cast<double>(g.Lines(LineGroup::kMain).size() + 1));
      line.Name = CurveName(c, r);
      // The points are paired only up to the shorter of y and p.
      for (std::size_t j = 0; j < c.y.size() && j < c.p.size(); ++j)
        line.Points.push_back({c.y[j], c.p[j]});
      g.Lines(LineGroup::kMain).push_back(std::move(line));
    }
    g.SetUnits(r.unit_system);
  } else {
    // The figure index doubles as the line index, so problem k keeps line k of each group.
    for (const LineGroup group : {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird})
      KeepLine(g, group, figure.index);
    if (!g.Lines(LineGroup::kMain).empty()) {
      const std::string caption = figure.caption;
      // The legend takes the caption up to its first colon, or the whole caption when it has no
      // colon.
      g.Lines(LineGroup::kMain).front().Name = caption.substr(0, caption.find(':'));
    }
  }
  return graphs::FigureGraph(g);
}

void PackageFigures::Paint(QPainter& painter, const QRectF& rect, const FigureRef& figure) const {
  // The save/restore pair keeps the clip and pen set here from reaching later drawing on the page.
  painter.save();
  // A drawing keeps to its place on the page.
  painter.setClipRect(rect);
  if (figure.kind == FigureRef::Kind::kSideView) {
    drawings::SideViewPainter(*source_->stages.at(static_cast<std::size_t>(figure.index)))
        .paint(painter, rect, drawings::SideViewPainter::Layout::kScreen);
  } else if (Available(figure)) {
    const TGraphPlot g = GraphOf(figure);
    graphs::TGraphPainter p(g);
    p.Mode = graphs::LayoutMode::kScreen;
    p.DrawLegend = true;
    p.LegendAvoidsCurves = true;
    p.paint(painter, rect);
  } else {
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect);
    painter.drawText(
        rect, Qt::AlignCenter | Qt::TextWordWrap,
        QString::fromStdString("No figure: " + (missing_.empty() ? "nothing to draw" : missing_)));
  }
  painter.restore();
}

}  // namespace korvex::package
