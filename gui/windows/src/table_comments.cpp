// The comments shown under the grids of the project's tables.
#include <string>
#include <string_view>

#include "korvex/windows/main_form.h"

namespace korvex::ui {
namespace {

// Added as the last line of the comments of the wall stiffness, concentrated load and spring
// tables.
constexpr const char* kInterpolationLine =
    "Linear interpolation (when selected) is performed from START node of previous line to END "
    "node of the following line.";

// The text holds its own line breaks and is shared by the sand, clay and silt tables.
constexpr const char* kCoefficientNote =
    "The user may optionally enter an earth pressure coefficient for generating \n"
    "the active earth pressure of this layer. A value greater than 0 replaces\n"
    "the active coefficient Ka computed from the strength of the layer;\n"
    "0 leaves the computed Ka in place. The coefficient is used only when\n"
    "earth pressure is generated.";

// Tables are matched by name, and every table with that name gets the text. A name that no table
// has changes nothing.
void Set(project::ProjectTables& tables, std::string_view name, std::string text) {
  for (tables::TGridTable* t : tables.AllTables())
    if (t->Name() == name) t->SetComments(text);
}

}  // namespace

void SetTableComments(project::ProjectTables& tables) {
  // Tables that have their own accessor are set directly; the rest are found by name.
  tables.WallStiffness().SetComments(
      std::string("The nodal number at the top of the wall is set to be 0.\n"
                  "Values of Flexural Stiffness (EI) must be specified for all nodes of the "
                  "wall.\n") +
      kInterpolationLine);
  tables.ConcentratedLoads().SetComments(
      std::string("The concentrated loads are applied at nodal points only (including the "
                  "specified START and END nodes).\n") +
      kInterpolationLine);
  tables.Springs().SetComments(
      std::string("The spring stiffnesses are applied at nodal points only (including the "
                  "specified START and END nodes).\n") +
      kInterpolationLine);
  Set(tables, "TblRock2",
      "* krm is a strain constant that seve to establish the overall stiffness of the curves");
  tables.Surcharges().SetComments(
      "The unit for point load is lbs or kN \n"
      "The unit for line load is lbs/in. or kN/m \n"
      "The unit for strip load is lbs/in^2 or kN/m^2 \n"
      "For strip load, Distance X goes from the wall to the middle of the strip width");
  Set(tables, "PYCurve2",
      "* Deflection y: positive towards the excavation, negative towards the backfill.\n"
      "* Soil resistance p: opposite in sign to y, as the soil resists the movement:\n"
      "  p > 0 where y < 0, p < 0 where y > 0 (the shaded quadrants of chart and picture).\n"
      "* Points in increasing y, through y = 0; an offset at y = 0 (at-rest pressure) is allowed.\n"
      "* Beyond the end points the end segments are extended (the report says: off the curve).\n"
      "* p-values are multiplied by the set's p-multiplier, y-values by its y-multiplier.");
  // The same coefficient note goes to each of the three soil tables.
  for (const char* name : {"TblSand1", "TblClay1", "TblSilt1"}) Set(tables, name, kCoefficientNote);
  // Help pictures beside the grids (resources of this library).
  tables.DistributedLoads().SetHelpPicture(":/korvex/icons/help_distributed_load.svg");
  tables.LongTermDistributedLoads().SetHelpPicture(":/korvex/icons/help_distributed_load.svg");
  tables.Springs().SetHelpPicture(":/korvex/icons/help_springs.svg");
  for (tables::TGridTable* t : tables.AllTables())
    if (t->Name() == "PYCurve2") t->SetHelpPicture(":/korvex/icons/help_py_convention.svg");
}

std::unique_ptr<project::ProjectTables> LoadProjectTables(const std::filesystem::path& folder) {
  // Comments and help pictures are set on every load, right after FromFile reads
  // project_tables.ktd from the given folder.
  auto tables = project::ProjectTables::FromFile(folder / "project_tables.ktd");
  SetTableComments(*tables);
  return tables;
}

}  // namespace korvex::ui
