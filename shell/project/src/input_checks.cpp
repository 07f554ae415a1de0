/*
 * Checks a project before a run and shows the first problem found in a warning box. CheckInput
 * tests the wall-stiffness node numbers, then the backfill slope against the friction angle of
 * sand and silt layers, and only then hands over to CheckCurves. CheckProjectIsComplete asks
 * Missing what the shown project lacks. For a staged project it then reads each other stage file
 * into its own blank table set, with its messages hidden, and asks again. It stops at the first
 * stage that lacks something.
 */
#include "korvex/project/input_checks.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "korvex/numeric/number_text.h"
#include "korvex/project/curve_checks.h"
#include "korvex/project/data_file_reader.h"

namespace korvex::project {
namespace {

// Layer type codes as read from the type column of the soil-layer table; the layer types other
// than these two are not tested against the slope.
constexpr int kSand = 4;
constexpr int kSilt = 5;
constexpr int kFrictionColumn = 1;   // in the sand and silt parameter tables
constexpr int kStiffnessColumn = 3;  // EI in the wall-stiffness table

// The shortest general form of a real, as in the other messages.
std::string Number(long double x) {
  return numeric::FormatGeneral(x, 15);
}

}  // namespace

bool CheckInput(const TProgramData& project, UserDialogs& dialogs) {
  const TGridTable& stiffness = project.Tables().PileSect();
  // Rows are tested in order and the first offending row ends the check. Only the upper bound is
  // tested, and the start node is tested before the end node, so a row with both too large names
  // only its start. Example: NodeCount 100 and row 3 from node 50 to node 120 gives "End Node, 120
  // in row 3".
  for (int r = 0; r < stiffness.RowCount(); ++r) {
    const int start = stiffness.Cell(0, r).GetInteger();
    const int end = stiffness.Cell(1, r).GetInteger();
    const char* prefix = nullptr;
    int node = 0;
    if (start > project.NodeCount) {
      prefix = "Initial Node, ";
      node = start;
    } else if (end > project.NodeCount) {
      prefix = "End Node, ";
      node = end;
    }
    if (prefix) {
      dialogs.Warning(std::string(prefix) + std::to_string(node) + " in row " +
                      std::to_string(r + 1) + " of Wall Stiffness definition\n" +
                      "is greater than number of nodes defined, " +
                      std::to_string(project.NodeCount) + ".\n" +
                      "Please check on Wall Properties Windows and Wall Stiffness Table");
      return false;
    }
  }

  const double slope = project.BackfillSlope;
  // A level or negative slope skips the friction test altogether.
  if (slope > 0) {
    const TGridTable& layers = project.Tables().NewSoil();
    for (int l = 0; l < layers.RowCount(); ++l) {
      const int type = layers.Cell(kLayerTypeColumn, l).GetInteger();
      if (type != kSand && type != kSilt) continue;
      const TGridTable* params = layers.Cell(kLayerParametersColumn, l).GetSubTable();
      // A layer without a parameter sub-table, or with an empty one, is passed over; only the
      // first parameter row gives the friction angle.
      if (!params || params->RowCount() == 0) continue;
      const long double friction = params->Cell(kFrictionColumn, 0).GetReal();
      // Compared at the slope's precision, so an angle typed as the slope
      // is equal to it.
      if (static_cast<double>(friction) >= slope) continue;
      // Layers are numbered from 1 in the message.
      const std::string layer = std::to_string(l + 1);
      // Only the sand message carries the "deg." unit.
      if (type == kSand)
        dialogs.Warning("Slope of the Backfill: " + Number(slope) + " deg.\n" +
                        "is greater than friction angle, " + Number(friction) + " deg.,\n" +
                        "in layer " + layer + "\n" +
                        "Please check on Wall Configuration and Soil Layers Windows");
      else
        dialogs.Warning("Slope of the Backfill: " + Number(slope) + "\n" +
                        "is greater than friction angle, " + Number(friction) + ",\n" +
                        "in layer " + layer + "\n" + "Please check Soil Layers");
      return false;
    }
  }
  // Reached only when both checks above pass; the curve checks then decide alone.
  return CheckCurves(project, dialogs);
}

namespace {

// Lengths of the messages in display units: feet for English projects
// (the project holds inches), metres in SI, L otherwise.
struct DisplayLength {
  // Factor from the held length to the length shown, e.g. a FreeHeight of 240 held in an English
  // project is shown as 240 × 1/12 = 20 ft.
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

// Any row with an EI above 0 is enough; moment-EI curves count only when their option is on and
// the table has rows.
bool HasStiffness(const TProgramData& project) {
  const TGridTable& stiffness = project.Tables().PileSect();
  for (int r = 0; r < stiffness.RowCount(); ++r)
    if (stiffness.Cell(kStiffnessColumn, r).GetReal() > 0) return true;
  return project.ApplyMEICurves && HasRows(project.Tables().MEICurves2());
}

// The deepest layer bottom of a soil-layer table (display units).
long double DeepestLayer(const TGridTable& layers) {
  // Starts at 0, so an empty table gives 0 and is reported as having no soil below any excavation
  // at depth 0 or more.
  long double deepest = 0;
  for (int l = 0; l < layers.RowCount(); ++l)
    deepest = std::max(deepest, layers.Cell(kLayerDepthColumn, l).GetReal());
  return deepest;
}

}  // namespace

namespace {

// What an empty or plainly incomplete problem lacks; empty when nothing.
std::string Missing(const TProgramData& project) {
  // The three lacks are tested in this order, and the first one found is the only one reported.
  if (!HasStiffness(project))
    return "The wall has no flexural stiffness: no row of the Wall Stiffness table gives an EI "
           "above 0.\nPlease enter the wall's EI on the Wall Properties Window and Wall "
           "Stiffness Table.";

  if (project.GeneratePYCurves) {
    const DisplayLength unit = DisplayLengthOf(project);
    const long double excavation = project.FreeHeight * unit.per_engine_unit;
    // The short-term table is always tested and the long-term one only with LongTermAnalysis; the
    // first table that falls short is named.
    std::vector<std::pair<const TGridTable*, const char*>> tables = {
        {&project.Tables().NewSoil(), "Soil Layers"}};
    if (project.LongTermAnalysis)
      tables.emplace_back(&project.Tables().LongSoil(), "Soil Layers (Long-Term)");
    for (const auto& [layers, name] : tables) {
      const long double deepest = DeepestLayer(*layers);
      // Compared at the precision of the free height, as it is typed.
      if (static_cast<double>(deepest) > static_cast<double>(excavation)) continue;
      // Example: layers down to 20 ft and a free height held as 240 inches (20 ft) are equal, not
      // deeper, so this message is given.
      return "No soil lies below the excavation: the deepest layer of the " + std::string(name) +
             " table ends at depth " + Number(deepest) + " " + unit.name +
             ", the excavation level is at " + Number(excavation) + " " + unit.name +
             ".\nThe p-y curves are generated from the soil below the excavation.\nPlease "
             "check the Soil Layers and the Wall Configuration Windows.";
    }
  }

  // Generating p-y curves counts as support without looking at any table; every other kind of
  // support needs its option on and at least one row.
  const bool curves = project.GeneratePYCurves ||
                      (project.ApplyExternalPYCurves && HasRows(project.Tables().PYCurves2()));
  const bool springs = (project.ApplyLateralSprings && HasRows(project.Tables().SoilStrength())) ||
                       (project.ApplyTiebacks && HasRows(project.Tables().TiebackTable1()));
  const bool restraints = project.ApplyRestraints && HasRows(project.Tables().Soillayer());
  if (!curves && !springs && !restraints)
    return "Nothing supports the wall: there are no p-y curves (generated or external), no "
           "lateral springs, no tiebacks and no restraints.\nPlease switch on Generate p-y "
           "Curves or apply curves, springs, tiebacks or restraints in the Options menu.";
  // An empty text means nothing is missing.
  return {};
}

// Messages of reading a stage file aside: the engine reports a stage it
// cannot read; here it is only not checked.
class Unshown final : public UserDialogs {
 public:
  // Every message is swallowed; a question is answered no, and a three-way question cancel.
  void Information(const std::string&) override {}
  void Warning(const std::string&) override {}
  bool YesNo(const std::string&) override { return false; }
  Answer YesNoCancel(const std::string&) override { return Answer::kCancel; }
};

}  // namespace

bool CheckProjectIsComplete(const TProgramData& project, UserDialogs& dialogs) {
  const bool staged = project.StageCount > 1;
  std::string missing = Missing(project);
  // Tracks the stage last checked, so the warning names the stage that lacks something.
  int stage = project.CurrentStage;
  // The other stages of a staged project, from their stage files.
  for (int k = 1; staged && missing.empty() && k <= project.StageCount; ++k) {
    std::error_code ec;
    if (k == project.CurrentStage || !std::filesystem::exists(project.StageFilePath(k), ec))
      continue;
    // Each stage is read into a fresh blank table set, so the shown project's tables are left as
    // they are.
    const auto blank = project.Tables().Blank();
    TProgramData other(*blank);
    other.DataFileName = project.DataFileName;
    other.StageCount = project.StageCount;
    other.CurrentStage = stage = k;
    Unshown unshown;
    // A stage file that fails to read leaves missing empty, so that stage passes.
    if (ReadStageFile(other, project.StageFilePath(k), unshown)) missing = Missing(other);
  }
  if (missing.empty()) return true;
  // The "Stage k: " prefix is added only to a staged project.
  dialogs.Warning((staged ? "Stage " + std::to_string(stage) + ": " : std::string()) + missing +
                  "\nNothing was run.");
  return false;
}

}  // namespace korvex::project
