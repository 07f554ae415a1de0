#pragma once
// ProjectTables: the data-entry tables of a project, made from the table
// definition file, with the registries they live in.
//
// The shell owns one set for its lifetime; every project (new, opened or a
// loaded stage) writes into these same tables. Besides the project's tables
// the set holds the prototypes of the sub-tables (soil parameters, curves).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "korvex/tables/definition_file.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_registry.h"

namespace korvex::project {

using tables::TGridTable;

// Column positions of the soil-layer tables (SoilLayers, LongTermSoilLayers).
inline constexpr int kLayerTypeColumn = 0;
inline constexpr int kLayerDepthColumn = 1;
inline constexpr int kLayerParametersColumn = 2;

class ProjectTables {
 public:
  // Raises tables::DefinitionError when the text cannot be read or lacks a
  // table of the project.
  explicit ProjectTables(std::string_view definitions);
  // Reads the definition file; tables::InputOutputError when it cannot be
  // opened.
  static std::unique_ptr<ProjectTables> FromFile(const std::filesystem::path& file);
  ProjectTables(const ProjectTables&) = delete;
  ProjectTables& operator=(const ProjectTables&) = delete;

  // A new set made from the same definitions: empty tables of the same
  // kinds, for reading a file aside before it replaces anything.
  std::unique_ptr<ProjectTables> Blank() const;

  // The tables by what they hold. The table definitions, data and settings
  // files keep the names the program has always stored (PileSect,
  // Soillayer, BoundCond, ...); the file readers and writers map them.
  TGridTable& WallStiffness() const { return *wall_stiffness_; }
  TGridTable& Restraints() const { return *restraints_; }
  TGridTable& ConcentratedLoads() const { return *concentrated_loads_; }
  TGridTable& Springs() const { return *springs_; }
  TGridTable& Tiebacks() const { return *tiebacks_; }
  TGridTable& PYModificationFactors() const { return *py_modification_factors_; }
  TGridTable& DistributedLoads() const { return *distributed_loads_; }
  TGridTable& LongTermDistributedLoads() const { return *long_term_distributed_loads_; }
  TGridTable& Surcharges() const { return *surcharges_; }
  TGridTable& SoilLayers() const { return *soil_layers_; }
  TGridTable& LongTermSoilLayers() const { return *long_term_soil_layers_; }
  TGridTable& ExternalPYCurves() const { return *external_py_curves_; }
  TGridTable& MEICurves() const { return *mei_curves_; }

  // The tables of the project, without the prototypes.
  const std::vector<TGridTable*>& ProjectTableList() const noexcept { return project_; }
  // Every table of the definition file, prototypes included.
  std::vector<TGridTable*> AllTables() const;

 private:
  TGridTable* Require(std::string_view name) const;

  std::string definitions_;
  tables::TableRegistry plain_;
  tables::TableRegistry chart_;
  tables::TableSet set_;
  TGridTable* wall_stiffness_;
  TGridTable* restraints_;
  TGridTable* concentrated_loads_;
  TGridTable* springs_;
  TGridTable* tiebacks_;
  TGridTable* py_modification_factors_;
  TGridTable* distributed_loads_;
  TGridTable* long_term_distributed_loads_;
  TGridTable* surcharges_;
  TGridTable* soil_layers_;
  TGridTable* long_term_soil_layers_;
  TGridTable* external_py_curves_;
  TGridTable* mei_curves_;
  std::vector<TGridTable*> project_;
};

}  // namespace korvex::project
