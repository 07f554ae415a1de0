#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "korvex/drawings/side_view.h"
#include "korvex/drawings/sign_convention.h"
#include "korvex/graphs/graph_figures.h"
#include "korvex/graphs/graph_painter.h"
#include "korvex/library/run_summary.h"
#include "korvex/package/package_pdf.h"

namespace korvex::package {
namespace {

using graphs::LineGroup;
using graphs::TGraphPlot;

// Keeps line `k` of a group of the graph (none when it has no such line).
void KeepLine(TGraphPlot& g, LineGroup group, int k) {
  auto& lines = g.Lines(group);
  if (k < 0 || k >= static_cast<int>(lines.size())) {
    lines.clear();
    return;
  }
  graphs::TLine kept = lines[static_cast<std::size_t>(k)];
  lines.clear();
  lines.push_back(std::move(kept));
}

// The applied earth pressure of a problem per length of wall, as the
// report computes it: the total, its soil-and-water part and its surcharge
// part, in the graphs' units.
TGraphPlot PressureGraph(const engine::ProblemResult& r) {
  const graphs::AxisUnits u = graphs::AxisUnitsOf(r.unit_system, graphs::GraphUnits::kSummary);
  TGraphPlot g;
  g.Caption = "Applied Earth Pressure";
  g.XCaption = "Distributed Load (" + std::string(u.line_load.name) + ")";
  g.YCaption = "Depth (" + std::string(u.length.name) + ")";
  g.XOnTop = true;
  g.SetUnits(r.unit_system);
  g.SetLineCount(LineGroup::kMain, 3);
  auto& lines = g.Lines(LineGroup::kMain);
  lines[0].Name = "Total";
  lines[1].Name = "Soil and water";
  lines[2].Name = "Surcharges";
  for (const engine::PressureResult& p : r.earth_pressure) {
    const double d = u.length.of(p.depth);
    lines[0].Points.push_back({u.line_load.of(p.total), d});
    lines[1].Points.push_back({u.line_load.of(p.soil), d});
    lines[2].Points.push_back({u.line_load.of(p.surcharge), d});
  }
  // Only the parts there are: no line of surcharges without any.
  auto& kept = g.Lines(LineGroup::kMain);
  kept.erase(std::remove_if(kept.begin() + 1, kept.end(),
                            [](const graphs::TLine& l) {
                              return std::all_of(l.Points.begin(), l.Points.end(),
                                                 [](const graphs::TFloatPoint& p) {
                                                   return std::fabs(p.X) < 1e-9;
                                                 });
                            }),
             kept.end());
  return graphs::FigureGraph(g);
}

// A picture of its own proportion, centred in `rect`.
QRectF Fitted(const QRectF& rect, QSizeF size) {
  size.scale(rect.size(), Qt::KeepAspectRatio);
  return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

}  // namespace

PackageFigures::PackageFigures(const PackageSource& source) : source_(&source) {
  if (!source.analysis || source.stages.empty()) {
    missing_ = "no analysis";
    return;
  }
  if (source.analysis->plot.empty() && source.analysis->plot_values.empty()) {
    missing_ = "the analysis kept no plot data";
    return;
  }
  // The graph window's data after a run: the values of the plot data at
  // full precision (its text when the analysis kept only that).
  const graphs::PlotProject project = graphs::PlotProjectOf(*source.stages.front());
  if (!source.analysis->plot_values.empty())
    loaded_ = graphs_.FillFromAnalysis(
        std::shared_ptr<const engine::Analysis>(source.analysis, [](const engine::Analysis*) {}),
        project, std::string());
  else
    loaded_ = graphs_.ReadPlotText(source.analysis->plot, project);
  if (!loaded_) missing_ = "the plot data could not be read (" + graphs_.LastError() + ")";
}

bool PackageFigures::Available(const FigureRef& figure) const {
  if (figure.kind == FigureRef::Kind::kConventions) return true;
  if (figure.kind == FigureRef::Kind::kSideView)
    return figure.index >= 0 && figure.index < static_cast<int>(source_->stages.size());
  const int problems = source_->analysis ? static_cast<int>(source_->analysis->problems.size()) : 0;
  if (figure.kind == FigureRef::Kind::kPressure) {
    if (figure.index < 0 || figure.index >= problems) return false;
    const TGraphPlot g =
        PressureGraph(source_->analysis->problems[static_cast<std::size_t>(figure.index)]);
    return g.HasCurves() && graphs::TGraphPainter(g).Scaled();
  }
  if (!loaded_ || figure.index < 0 || figure.index >= problems) return false;
  const TGraphPlot g = GraphOf(figure);
  return g.HasCurves() && graphs::TGraphPainter(g).Scaled();
}

TGraphPlot PackageFigures::GraphOf(const FigureRef& figure) const {
  TGraphPlot g = graphs_.Graph(figure.graph);
  const engine::ProblemResult& r =
      source_->analysis->problems.at(static_cast<std::size_t>(figure.index));
  if (figure.graph == graphs::GraphKind::kPYCurves) {
    // The graph window's curves of this problem's block, as it draws them
    // (a later problem's replace them in the graph itself).
    const std::vector<graphs::TLine>& curves = graphs_.CurvesOfBlock(figure.index);
    g.Lines(LineGroup::kMain).clear();
    for (const int i : CurvesDrawn(static_cast<int>(curves.size())))
      g.Lines(LineGroup::kMain).push_back(curves[static_cast<std::size_t>(i)]);
    g.SetUnits(r.unit_system);
  } else {
    for (const LineGroup group : {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird})
      KeepLine(g, group, figure.index);
    if (!g.Lines(LineGroup::kMain).empty()) {
      const std::string caption = figure.caption;
      g.Lines(LineGroup::kMain).front().Name = caption.substr(0, caption.find(':'));
    }
  }
  return graphs::FigureGraph(g);
}

void PackageFigures::Paint(QPainter& painter, const QRectF& rect, const FigureRef& figure) const {
  painter.save();
  // A drawing keeps to its place on the page.
  painter.setClipRect(rect);
  if (figure.kind == FigureRef::Kind::kSideView) {
    drawings::SideViewPainter(*source_->stages.at(static_cast<std::size_t>(figure.index)))
        .paint(painter, rect, drawings::SideViewPainter::Layout::kScreen);
  } else if (figure.kind == FigureRef::Kind::kConventions) {
    drawings::PaintSignConvention(painter, Fitted(rect, drawings::SignConventionSize()));
  } else if (Available(figure)) {
    const TGraphPlot g =
        figure.kind == FigureRef::Kind::kPressure
            ? PressureGraph(source_->analysis->problems.at(static_cast<std::size_t>(figure.index)))
            : GraphOf(figure);
    graphs::FigurePainter(g).paint(painter, rect);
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
