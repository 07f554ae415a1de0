/*
 * Builds the project's table set from the text of a table definition file. Require looks up each
 * project table by name and throws DefinitionError when one is absent. Afterwards
 * InstallEntryRules gives every table whose name is listed in kRules, prototypes included, its
 * file scaling and limits. Blank parses the same stored text again, and FromFile reads a whole
 * file as that text.
 */
#include "korvex/project/project_tables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "korvex/project/soil_parameter_places.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/int_column.h"
#include "korvex/tables/table_error.h"

namespace korvex::project {
namespace {

using tables::TFloatColumn;
// Upper bound shared with the float columns, used wherever a rule gives no maximum.
constexpr long double kLimit = TFloatColumn::kLimit;

// Entry rules the definition file has no place for: what the data file does
// to a cell (feet written as inches, pounds per cubic foot as per cubic inch,
// ... the writer's and the reader's conversions), and the lower limit 0 of
// quantities that no project can mean negative (depths, lengths, areas, unit
// weights, strengths, stiffnesses and moduli, node numbers).
struct ColumnRule {
  std::string_view table;
  int column;
  bool non_negative;
  TFloatColumn::FileScale scale;
  long double max = kLimit;
};

constexpr TFloatColumn::FileScale kFeetAsInches{1, 12, false};
constexpr TFloatColumn::FileScale kPerFootAsPerInch{1, 12, true};
constexpr TFloatColumn::FileScale kSquareMillimetresAsMetres{2, 1000000, true};
constexpr TFloatColumn::FileScale kUnitWeight{1, 1728, true};
constexpr TFloatColumn::FileScale kCohesion{1, 144, true};
constexpr TFloatColumn::FileScale kAsShown{};

// One entry per table name and column index. Each entry states whether the value may be negative,
// its file scaling, and a maximum that only the RQD column sets below kLimit.
constexpr ColumnRule kRules[] = {
    {"PileSect", 0, true, kAsShown},  // nodes
    {"PileSect", 1, true, kAsShown},
    {"PileSect", 3, true, kAsShown},  // EI
    {"Soillayer", 1, true, kAsShown},
    {"BoundCond", 1, true, kAsShown},
    {"BoundCond", 2, true, kAsShown},
    {"SoilStrength", 1, true, kAsShown},
    {"SoilStrength", 2, true, kAsShown},
    {"SoilStrength", 3, true, kAsShown},  // spring stiffnesses
    {"SoilStrength", 4, true, kAsShown},
    {"TiebackTable1", 0, true, kAsShown},  // depth
    {"TiebackTable1", 1, true, kSquareMillimetresAsMetres},
    {"TiebackTable1", 2, true, kAsShown},  // modulus
    {"TiebackTable1", 3, true, kAsShown},  // unbonded length
    {"TiebackTable1", 5, true, kAsShown},  // spacing
    {"PYMod", 0, true, kFeetAsInches},
    {"DistLoad", 0, true, kFeetAsInches},
    {"DistLoad", 1, false, kPerFootAsPerInch},
    {"LongDist", 0, true, kFeetAsInches},
    {"LongDist", 1, false, kPerFootAsPerInch},
    {"SurchargeTable", 3, true, kAsShown},  // strip width
    {"NewSoil", kLayerDepthColumn, true, kFeetAsInches},
    {"LongSoil", kLayerDepthColumn, true, kFeetAsInches},
    {"TblClay1", 0, true, kUnitWeight},
    {"TblClay1", 1, true, kCohesion},
    {"TblClay1", 2, true, kAsShown},  // E50
    {"TblClay1", 3, true, kAsShown},  // k
    {"TblSand1", 0, true, kUnitWeight},
    {"TblSand1", 2, true, kAsShown},
    {"TblSilt1", 0, true, kUnitWeight},
    {"TblSilt1", 2, true, kCohesion},
    {"TblSilt1", 3, true, kAsShown},
    {"TblSilt1", 4, true, kAsShown},
    {"TblRock1", 0, true, kUnitWeight},
    {"TblRock1", 1, true, kAsShown},  // compressive strength
    {"TblRock2", 0, true, kUnitWeight},
    {"TblRock2", 1, true, kAsShown},
    {"TblRock2", 2, true, kAsShown},       // krm
    {"TblRock2", 3, true, kAsShown},       // modulus
    {"TblRock2", 4, true, kAsShown, 100},  // RQD, a percentage
    {"PYCurves2", 0, true, kAsShown},
    {"MEICurves2", 0, true, kAsShown},
    {"MEICurves2", 1, true, kAsShown},
    {"Rows2", 1, true, kAsShown},  // EI
};

// Every rule is applied to every table of that name, prototypes included, and a rule whose column
// lies beyond the table's columns is skipped.
void InstallEntryRules(const std::vector<TGridTable*>& all) {
  for (const ColumnRule& rule : kRules) {
    for (TGridTable* t : all) {
      if (t->Name() != rule.table || rule.column >= t->ColumnCount()) continue;
      tables::TColumn& column = t->Column(rule.column);
      if (auto* real = dynamic_cast<TFloatColumn*>(&column)) {
        real->SetFileScaling(rule.scale);
        // A float column gets both its scaling and its limits: [0, max] or [-kLimit, max].
        real->SetLimits(rule.non_negative ? 0 : -kLimit, rule.max);
      } else if (auto* integer = dynamic_cast<tables::TIntColumn*>(&column)) {
        // An integer column gets no scaling; only its lower bound is raised to 0 when the rule
        // asks for it, and its maximum is kept. For example, a minimum of -5 becomes 0 and a
        // minimum of 1 stays 1. Columns of any other kind are left as they are.
        if (rule.non_negative) integer->SetLimits(std::max(0, integer->Min()), integer->Max());
      }
    }
  }
}

}  // namespace

// The initializers rely on the declaration order in the header: plain_ and chart_ come before
// set_, and set_ comes before the table pointers that Require fills from it.
ProjectTables::ProjectTables(std::string_view definitions)
    : definitions_(definitions),
      set_(tables::ReadDefinitions(definitions, tables::StandardTableClasses(plain_, chart_))),
      pile_sect_(Require("PileSect")),
      soillayer_(Require("Soillayer")),
      bound_cond_(Require("BoundCond")),
      soil_strength_(Require("SoilStrength")),
      tieback_(Require("TiebackTable1")),
      py_mod_(Require("PYMod")),
      dist_load_(Require("DistLoad")),
      long_dist_(Require("LongDist")),
      surcharge_(Require("SurchargeTable")),
      new_soil_(Require("NewSoil")),
      long_soil_(Require("LongSoil")),
      py_curves_(Require("PYCurves2")),
      mei_curves_(Require("MEICurves2")),
      project_{pile_sect_, soillayer_, bound_cond_, soil_strength_, tieback_,
               py_mod_,    dist_load_, long_dist_,  surcharge_,     new_soil_,
               long_soil_, py_curves_, mei_curves_} {
  // Installed once all tables exist, so the sub-table prototypes get their rules too.
  InstallEntryRules(AllTables());
}

std::unique_ptr<ProjectTables> ProjectTables::FromFile(const std::filesystem::path& file) {
  // Read in binary so the text reaches the parser byte for byte.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw tables::InputOutputError("Cannot open file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_unique<ProjectTables>(text.str());
}

std::unique_ptr<ProjectTables> ProjectTables::Blank() const {
  // Parses the kept definition text again: new registries and empty tables, with no file access.
  return std::make_unique<ProjectTables>(definitions_);
}

std::vector<TGridTable*> ProjectTables::AllTables() const {
  std::vector<TGridTable*> all;
  for (int i = 0; i < set_.Count(); ++i) all.push_back(&set_.At(i));
  return all;
}

TGridTable* ProjectTables::Require(std::string_view name) const {
  // A missing name leaves Find returning null, which is turned into the definition error.
  TGridTable* table = set_.Find(name);
  if (!table) throw tables::DefinitionError("The table " + std::string(name) + " is not defined");
  return table;
}

}  // namespace korvex::project
