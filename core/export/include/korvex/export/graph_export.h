#pragma once
// The result graphs of the main window as the workbook writer takes them.
//
// The export offers seven graphs in this order: p-y curves, deflection,
// shear, moment, net reaction, earth pressure distribution and earth
// pressure combined; each is available exactly when its Graphics command
// is (GraphSet::Available). The deflection-moment-shear graph is not
// exported.
#include <array>
#include <vector>

#include "korvex/export/workbook_writer.h"
#include "korvex/plots/graph_set.h"

namespace korvex::exporting {

inline constexpr std::array<graphs::GraphKind, 7> kExportOrder = {
    graphs::GraphKind::kPYCurves,
    graphs::GraphKind::kDeflection,
    graphs::GraphKind::kShear,
    graphs::GraphKind::kMoment,
    graphs::GraphKind::kNetReaction,
    graphs::GraphKind::kEarthPressure,
    graphs::GraphKind::kEarthPressureCombined};

// The graph's caption, its axis captions with the units expanded, the lines
// of its main group (legend names and points) and whether depth runs down.
ExportGraph ExportGraphOf(const graphs::TGraphPlot& graph);

// Every available graph of the set, in export order.
std::vector<ExportGraph> AvailableExportGraphs(const graphs::GraphSet& set);

}  // namespace korvex::exporting
