/*
 * Builds the project's table set from a text of table definitions, binds the named tables the
 * project works with, and adds entry rules the definitions lack. The constructor parses the
 * definitions, looks up each required table by name, lists thirteen of them in project_, and then
 * installs, for each rule, the file scaling and per-system limits of real columns and the limits
 * of integer columns. FromFile reads the definitions text from a file; Blank parses the same text
 * again, so the new set has its own tables and shares no rows with this one.
 */
#include "korvex/project/project_tables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "korvex/project/physical_limits.h"
#include "korvex/project/soil_parameter_places.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/int_column.h"
#include "korvex/tables/table_error.h"

namespace korvex::project {
namespace {

using tables::TFloatColumn;

// Entry rules the definition file has no place for: what the data file does
// to a cell (feet written as inches, pounds per cubic foot as per cubic inch,
// ... the writer's and the reader's conversions), and the physical limits of
// the quantity a column holds (physical_limits.h), the same as those of the
// dialogs' fields of that quantity.
struct ColumnRule {
  // Compared with TGridTable::Name() over every table in the set, not only the bound ones, so each
  // table of that name gets the rule.
  std::string_view table;
  // Zero-based column index; a rule past a table's last column is skipped.
  int column;
  PhysicalLimits limits;
  // Left value-initialised when a rule names no scale; InstallEntryRules still passes it to
  // SetFileScaling, replacing any earlier scaling.
  TFloatColumn::FileScale scale = {};
};

constexpr TFloatColumn::FileScale kFeetAsInches{1, 12, false};
constexpr TFloatColumn::FileScale kPerFootAsPerInch{1, 12, true};
constexpr TFloatColumn::FileScale kSquareMillimetresAsMetres{2, 1000000, true};
constexpr TFloatColumn::FileScale kPerCubicFootAsPerCubicInch{1, 1728, true};
constexpr TFloatColumn::FileScale kPerSquareFootAsPerSquareInch{1, 144, true};

// Node numbers: 0 at the top of the wall to the tip of the longest wall.
constexpr PhysicalLimits kNode{{0, limits::kMaxIncrements}, {0, limits::kMaxIncrements}};

using namespace limits;

// Node columns get kNode, from 0 rather than the node count's 1, so node 0 at the top of the wall
// is accepted.
constexpr ColumnRule kRules[] = {
    {"PileSect", 0, kNode},
    {"PileSect", 1, kNode},
    {"PileSect", 3, kFlexuralRigidity},
    {"Soillayer", 1, kNode},
    {"Soillayer", 2, kDeflection},
    {"Soillayer", 3, kRestraintSlope},
    {"BoundCond", 1, kNode},
    {"BoundCond", 2, kNode},
    {"BoundCond", 3, kForce},   // lateral load
    {"BoundCond", 4, kMoment},  // moment
    {"BoundCond", 5, kForce},   // axial load
    {"SoilStrength", 1, kNode},
    {"SoilStrength", 2, kNode},
    {"SoilStrength", 3, kLateralSpring},
    {"SoilStrength", 4, kRotationalSpring},
    {"TiebackTable1", 0, kDepth},  // depth of the head
    {"TiebackTable1", 1, kSteelArea, kSquareMillimetresAsMetres},
    {"TiebackTable1", 2, kModulus},
    {"TiebackTable1", 3, kDepth},  // unbonded length
    {"TiebackTable1", 4, kAnchorAngle},
    {"TiebackTable1", 5, kAnchorSpacing},
    {"TiebackTable1", 6, kPrestress},
    {"PYMod", 0, kDepth, kFeetAsInches},
    {"PYMod", 1, kMultiplier},
    {"PYMod", 2, kMultiplier},
    {"DistLoad", 0, kDepth, kFeetAsInches},
    {"DistLoad", 1, kLineLoad, kPerFootAsPerInch},
    {"LongDist", 0, kDepth, kFeetAsInches},
    {"LongDist", 1, kLineLoad, kPerFootAsPerInch},
    {"SurchargeTable", 1, kSurchargeLoad},
    {"SurchargeTable", 2, kSurchargeDistance},  // distance X
    {"SurchargeTable", 3, kSurchargeDistance},  // strip width
    {"NewSoil", kLayerDepthColumn, kDepth, kFeetAsInches},
    {"LongSoil", kLayerDepthColumn, kDepth, kFeetAsInches},
    {"TblClay1", 0, kUnitWeight, kPerCubicFootAsPerCubicInch},
    {"TblClay1", 1, kCohesion, kPerSquareFootAsPerSquareInch},
    {"TblClay1", 2, kStrain},  // E50
    {"TblClay1", 3, kSubgradeModulus},
    {"TblClay1", 4, kPressureCoefficient},
    {"TblSand1", 0, kUnitWeight, kPerCubicFootAsPerCubicInch},
    {"TblSand1", 1, kFrictionAngle},
    {"TblSand1", 2, kSubgradeModulus},
    {"TblSand1", 3, kPressureCoefficient},
    {"TblSilt1", 0, kUnitWeight, kPerCubicFootAsPerCubicInch},
    {"TblSilt1", 1, kFrictionAngle},
    {"TblSilt1", 2, kCohesion, kPerSquareFootAsPerSquareInch},
    {"TblSilt1", 3, kStrain},
    {"TblSilt1", 4, kSubgradeModulus},
    {"TblSilt1", 5, kPressureCoefficient},
    {"TblRock1", 0, kUnitWeight, kPerCubicFootAsPerCubicInch},
    {"TblRock1", 1, kRockStrength},
    {"TblRock2", 0, kUnitWeight, kPerCubicFootAsPerCubicInch},
    {"TblRock2", 1, kRockStrength},
    {"TblRock2", 2, kStrain},  // krm
    {"TblRock2", 3, kModulus},
    {"TblRock2", 4, kPercentage},  // RQD
    {"PYCurves2", 0, kNode},
    {"PYCurves2", 2, kCurveMultiplier},
    {"PYCurves2", 3, kCurveMultiplier},
    {"PYCurve2", 0, kDeflection},
    {"PYCurve2", 1, kSoilResistance},
    {"MEICurves2", 0, kNode},
    {"MEICurves2", 1, kNode},
    {"Rows2", 0, kMoment},
    {"Rows2", 1, kFlexuralRigidity},
};

// For each rule scans every table; columns of other classes are left unchanged. Real columns get a
// range for each unit system 1 to 3, while integer columns take only the English range, converted
// to int.
void InstallEntryRules(const std::vector<TGridTable*>& all) {
  for (const ColumnRule& rule : kRules) {
    for (TGridTable* t : all) {
      if (t->Name() != rule.table || rule.column >= t->ColumnCount()) continue;
      tables::TColumn& column = t->Column(rule.column);
      if (auto* real = dynamic_cast<TFloatColumn*>(&column)) {
        real->SetFileScaling(rule.scale);
        for (int units = 1; units <= 3; ++units) {
          const ShownRange range = rule.limits.In(units);
          real->SetLimits(units, range.min, range.max);
        }
      } else if (auto* integer = dynamic_cast<tables::TIntColumn*>(&column)) {
        // Node numbers need no units.
        integer->SetLimits(static_cast<int>(rule.limits.english.min),
                           static_cast<int>(rule.limits.english.max));
      }
    }
  }
}

}  // namespace

// Require throws DefinitionError while members are being built, so no ProjectTables exists without
// all thirteen named tables.
ProjectTables::ProjectTables(std::string_view definitions)
    : definitions_(definitions),
      set_(tables::ReadDefinitions(definitions, tables::StandardTableClasses(plain_, chart_))),
      wall_stiffness_(Require("PileSect")),
      restraints_(Require("Soillayer")),
      concentrated_loads_(Require("BoundCond")),
      springs_(Require("SoilStrength")),
      tiebacks_(Require("TiebackTable1")),
      py_modification_factors_(Require("PYMod")),
      distributed_loads_(Require("DistLoad")),
      long_term_distributed_loads_(Require("LongDist")),
      surcharges_(Require("SurchargeTable")),
      soil_layers_(Require("NewSoil")),
      long_term_soil_layers_(Require("LongSoil")),
      external_py_curves_(Require("PYCurves2")),
      mei_curves_(Require("MEICurves2")),
      project_{wall_stiffness_,
               restraints_,
               concentrated_loads_,
               springs_,
               tiebacks_,
               py_modification_factors_,
               distributed_loads_,
               long_term_distributed_loads_,
               surcharges_,
               soil_layers_,
               long_term_soil_layers_,
               external_py_curves_,
               mei_curves_} {
  // Rules go in after every table exists, so AllTables sees the full set.
  InstallEntryRules(AllTables());
}

// Binary mode hands the text to the parser byte for byte, with no line-ending translation; a file
// that cannot be opened raises InputOutputError, and a bad definition raises from the constructor.
std::unique_ptr<ProjectTables> ProjectTables::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw tables::InputOutputError("Cannot open file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_unique<ProjectTables>(text.str());
}

// Reparses the saved definitions text, giving fresh tables with the entry rules installed and none
// of this set's rows.
std::unique_ptr<ProjectTables> ProjectTables::Blank() const {
  return std::make_unique<ProjectTables>(definitions_);
}

// Pointers into set_, in set_'s order, valid while this ProjectTables lives.
std::vector<TGridTable*> ProjectTables::AllTables() const {
  std::vector<TGridTable*> all;
  for (int i = 0; i < set_.Count(); ++i) all.push_back(&set_.At(i));
  return all;
}

// A null from Find becomes a DefinitionError naming the table.
TGridTable* ProjectTables::Require(std::string_view name) const {
  TGridTable* table = set_.Find(name);
  if (!table) throw tables::DefinitionError("The table " + std::string(name) + " is not defined");
  return table;
}

}  // namespace korvex::project
