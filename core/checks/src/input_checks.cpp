#include "korvex/checks/input_checks.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "korvex/checks/curve_checks.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/files/staged_file.h"
#include "korvex/numeric/number_text.h"

namespace korvex::project {
namespace {

constexpr int kSand = 4;
constexpr int kSilt = 5;
constexpr int kFrictionColumn = 1;  // in the sand and silt parameter tables
constexpr int kFromColumn = 0, kToColumn = 1, kModeColumn = 2;
constexpr int kStiffnessColumn = 3;  // EI in the wall-stiffness table
constexpr int kMEIFromColumn = 0, kMEIToColumn = 1, kMEIPointsColumn = 2;
constexpr int kInterpolate = 2;  // "Linear Interpolate to End Node of Next Line"

// The shortest general form of a real, as in the other messages.
std::string Number(long double x) {
  return numeric::FormatGeneral(x, 15);
}

std::string Prefix(int stage) {
  return stage > 0 ? "Stage " + std::to_string(stage) + ": " : std::string();
}

RunCheck Refusal(int stage, const std::string& text) {
  return {RunCheck::Kind::kRefusal, stage, Prefix(stage) + text};
}

// Node numbers of the wall-stiffness rows beyond the wall's last node.
std::optional<std::string> NodeBeyondTheWall(const TProgramData& project) {
  const TGridTable& stiffness = project.Tables().WallStiffness();
  for (int r = 0; r < stiffness.RowCount(); ++r) {
    const int start = stiffness.Cell(kFromColumn, r).GetInteger();
    const int end = stiffness.Cell(kToColumn, r).GetInteger();
    const char* prefix = nullptr;
    int node = 0;
    if (start > project.NodeCount) {
      prefix = "Initial Node, ";
      node = start;
    } else if (end > project.NodeCount) {
      prefix = "End Node, ";
      node = end;
    }
    if (prefix)
      return std::string(prefix) + std::to_string(node) + " in row " + std::to_string(r + 1) +
             " of Wall Stiffness definition\n" + "is greater than number of nodes defined, " +
             std::to_string(project.NodeCount) + ".\n" +
             "Please check on Wall Properties Windows and Wall Stiffness Table";
  }
  return std::nullopt;
}

// The nodes the engine gives a stiffness: the rows of the wall-stiffness
// table as its mode switch spreads them (a row of mode 1 over its own
// nodes; a row of mode 2 from its first node to the last node of the row
// after it), and the moment-EI curves where they apply. The last row is
// written with mode 1.
std::vector<bool> NodesWithStiffness(const TProgramData& project) {
  const int n = std::max(0, project.NodeCount);
  std::vector<bool> covered(static_cast<std::size_t>(n) + 1, false);
  auto cover = [&](int from, int to) {
    for (int k = std::max(0, from); k <= std::min(n, to); ++k)
      covered[static_cast<std::size_t>(k)] = true;
  };
  const TGridTable& stiffness = project.Tables().WallStiffness();
  bool interpolating = false;
  int start = 0;
  for (int r = 0; r < stiffness.RowCount(); ++r) {
    const int from = stiffness.Cell(kFromColumn, r).GetInteger();
    const int to = stiffness.Cell(kToColumn, r).GetInteger();
    const bool last = r + 1 == stiffness.RowCount();
    const bool interpolate = !last && stiffness.Cell(kModeColumn, r).GetInteger() == kInterpolate;
    if (!interpolating && !interpolate) {
      cover(from, to);
    } else if (!interpolating) {
      start = from;
    } else {
      cover(start, to);
      start = to;
    }
    interpolating = interpolate;
  }
  if (project.ApplyMEICurves) {
    const TGridTable& mei = project.Tables().MEICurves();
    for (int r = 0; r < mei.RowCount(); ++r) {
      const TGridTable* points = mei.Cell(kMEIPointsColumn, r).GetSubTable();
      if (points != nullptr && points->RowCount() >= 2)
        cover(mei.Cell(kMEIFromColumn, r).GetInteger(), mei.Cell(kMEIToColumn, r).GetInteger());
    }
  }
  return covered;
}

std::optional<std::string> NodesWithoutStiffness(const TProgramData& project) {
  const std::vector<bool> covered = NodesWithStiffness(project);
  const auto first = std::find(covered.begin(), covered.end(), false);
  if (first == covered.end()) return std::nullopt;
  const auto end = std::find(first, covered.end(), true);
  const int from = static_cast<int>(first - covered.begin());
  const int to = static_cast<int>(end - covered.begin()) - 1;
  const std::string nodes = from == to
                                ? "node " + std::to_string(from)
                                : "nodes " + std::to_string(from) + " to " + std::to_string(to);
  return "No row of the Wall Stiffness definition covers " + nodes + " of the wall (nodes 0 to " +
         std::to_string(project.NodeCount) +
         "):\nthe analysis would take the flexural rigidity there as 0.\n"
         "Please check on Wall Properties Windows and Wall Stiffness Table";
}

// The backfill slope against the friction angle at the top of each sand and
// silt layer of `layers`; `which` names the table in the message when it is
// not the short-term one.
std::optional<std::string> SlopeSteeperThanFriction(const TProgramData& project,
                                                    const TGridTable& layers,
                                                    const std::string& which) {
  const double slope = project.BackfillSlope;
  if (!(slope > 0)) return std::nullopt;
  for (int l = 0; l < layers.RowCount(); ++l) {
    const int type = layers.Cell(kLayerTypeColumn, l).GetInteger();
    if (type != kSand && type != kSilt) continue;
    const TGridTable* params = layers.Cell(kLayerParametersColumn, l).GetSubTable();
    if (!params || params->RowCount() == 0) continue;
    const long double friction = params->Cell(kFrictionColumn, 0).GetReal();
    // Compared at the slope's precision, so an angle typed as the slope is
    // equal to it.
    if (static_cast<double>(friction) >= slope) continue;
    const std::string layer = std::to_string(l + 1) + which;
    if (type == kSand)
      return "Slope of the Backfill: " + Number(slope) + " deg.\n" +
             "is greater than friction angle, " + Number(friction) + " deg.,\n" + "in layer " +
             layer + "\n" + "Please check on Wall Configuration and Soil Layers Windows";
    return "Slope of the Backfill: " + Number(slope) + "\n" + "is greater than friction angle, " +
           Number(friction) + ",\n" + "in layer " + layer + "\n" + "Please check Soil Layers";
  }
  return std::nullopt;
}

// Lengths of the messages in display units: feet for English projects
// (the project holds inches), metres in SI, L otherwise.
struct DisplayLength {
  double per_engine_unit;
  const char* name;
};
DisplayLength DisplayLengthOf(const TProgramData& project) {
  if (project.UnitSystem() == 1) return {1.0 / 12.0, "ft"};
  if (project.UnitSystem() == 2) return {1.0, "m"};
  return {1.0, "L"};
}

bool HasRows(const TGridTable& table) {
  return table.RowCount() > 0;
}

bool HasStiffness(const TProgramData& project) {
  const TGridTable& stiffness = project.Tables().WallStiffness();
  for (int r = 0; r < stiffness.RowCount(); ++r)
    if (stiffness.Cell(kStiffnessColumn, r).GetReal() > 0) return true;
  return project.ApplyMEICurves && HasRows(project.Tables().MEICurves());
}

// The deepest layer bottom of a soil-layer table (display units).
long double DeepestLayer(const TGridTable& layers) {
  long double deepest = 0;
  for (int l = 0; l < layers.RowCount(); ++l)
    deepest = std::max(deepest, layers.Cell(kLayerDepthColumn, l).GetReal());
  return deepest;
}

// What an empty or plainly incomplete problem lacks; empty when nothing.
std::string Missing(const TProgramData& project) {
  if (!HasStiffness(project))
    return "The wall has no flexural stiffness: no row of the Wall Stiffness table gives an EI "
           "above 0.\nPlease enter the wall's EI on the Wall Properties Window and Wall "
           "Stiffness Table.";

  if (project.GeneratePYCurves) {
    const DisplayLength unit = DisplayLengthOf(project);
    const long double excavation = project.FreeHeight * unit.per_engine_unit;
    std::vector<std::pair<const TGridTable*, const char*>> tables = {
        {&project.Tables().SoilLayers(), "Soil Layers"}};
    if (project.LongTermAnalysis)
      tables.emplace_back(&project.Tables().LongTermSoilLayers(), "Soil Layers (Long-Term)");
    for (const auto& [layers, name] : tables) {
      const long double deepest = DeepestLayer(*layers);
      // Compared at the precision of the free height, as it is typed.
      if (static_cast<double>(deepest) > static_cast<double>(excavation)) continue;
      return "No soil lies below the excavation: the deepest layer of the " + std::string(name) +
             " table ends at depth " + Number(deepest) + " " + unit.name +
             ", the excavation level is at " + Number(excavation) + " " + unit.name +
             ".\nThe p-y curves are generated from the soil below the excavation.\nPlease "
             "check the Soil Layers and the Wall Configuration Windows.";
    }
  }

  const bool curves = project.GeneratePYCurves || (project.ApplyExternalPYCurves &&
                                                   HasRows(project.Tables().ExternalPYCurves()));
  const bool springs = (project.ApplyLateralSprings && HasRows(project.Tables().Springs())) ||
                       (project.ApplyTiebacks && HasRows(project.Tables().Tiebacks()));
  const bool restraints = project.ApplyRestraints && HasRows(project.Tables().Restraints());
  if (!curves && !springs && !restraints)
    return "Nothing supports the wall: there are no p-y curves (generated or external), no "
           "lateral springs, no tiebacks and no restraints.\nPlease switch on Generate p-y "
           "Curves or apply curves, springs, tiebacks or restraints in the Options menu.";
  return {};
}

int LineCount(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

std::vector<RunCheck> InputChecks(const TProgramData& project, int stage) {
  std::vector<RunCheck> checks;
  // Coverage is looked at once the rows name nodes of the wall.
  if (auto beyond = NodeBeyondTheWall(project))
    checks.push_back(Refusal(stage, *beyond));
  else if (auto uncovered = NodesWithoutStiffness(project); uncovered && HasStiffness(project))
    checks.push_back(Refusal(stage, *uncovered));
  if (auto slope = SlopeSteeperThanFriction(project, project.Tables().SoilLayers(), ""))
    checks.push_back(Refusal(stage, *slope));
  if (project.LongTermAnalysis)
    if (auto slope = SlopeSteeperThanFriction(project, project.Tables().LongTermSoilLayers(),
                                              " of the Soil Layers (Long-Term)"))
      checks.push_back(Refusal(stage, *slope));
  for (RunCheck& c : CurveChecks(project, stage)) checks.push_back(std::move(c));
  return checks;
}

std::vector<RunCheck> CompletenessChecks(const TProgramData& project, int stage) {
  const std::string missing = Missing(project);
  if (missing.empty()) return {};
  return {Refusal(stage, missing + "\nNothing was run.")};
}

std::vector<RunCheck> RunChecks(TProgramData& scratch, std::string_view data_text) {
  const std::string text(data_text);
  if (ReadWholeFileText(scratch, text, FileVersion::k2015)) return {};
  std::vector<RunCheck> checks;
  auto check = [&](int stage) {
    for (RunCheck& c : InputChecks(scratch, stage)) checks.push_back(std::move(c));
    for (RunCheck& c : CompletenessChecks(scratch, stage)) checks.push_back(std::move(c));
  };
  const int count = scratch.StageCount;
  if (count <= 1) {
    check(0);
    return checks;
  }
  std::istringstream in(text);
  const std::vector<std::string> stages = SplitStages(in);
  int first_line = 1;
  for (int k = 1; k <= count && k <= static_cast<int>(stages.size()); ++k) {
    const std::string& part = stages[static_cast<std::size_t>(k - 1)];
    scratch.CurrentStage = k;
    scratch.HasMEICount = scratch.HasTiebackCount = true;
    // A stage the reader cannot read is the engine's to report.
    if (ReadStageFileText(scratch, part, first_line)) break;
    first_line += LineCount(part);
    check(k);
  }
  return checks;
}

const RunCheck* FirstRefusal(const std::vector<RunCheck>& checks) {
  for (const RunCheck& c : checks)
    if (c.kind == RunCheck::Kind::kRefusal) return &c;
  return nullptr;
}

bool ConfirmRun(const std::vector<RunCheck>& checks, UserDialogs& dialogs) {
  if (const RunCheck* refusal = FirstRefusal(checks)) {
    dialogs.Warning(refusal->text);
    return false;
  }
  std::vector<std::string> doubts;
  for (const RunCheck& c : checks)
    if (c.kind == RunCheck::Kind::kDoubt) doubts.push_back(c.text);
  return doubts.empty() || dialogs.YesNo(DoubtQuestion(doubts));
}

}  // namespace korvex::project
