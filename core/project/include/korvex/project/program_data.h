#pragma once
// TProgramData: the one open project of the shell.
//
// The scalar fields live here; the tables are the shell's ProjectTables,
// which a new project, an opened file and a loaded stage all write into.
// Lengths are held in engine units (inches in English, metres in SI) unless
// noted; the tables hold display units.
#include <array>
#include <memory>
#include <string>

#include "korvex/project/project_tables.h"
#include "korvex/tables/units_code.h"

namespace korvex::project {

inline constexpr const char* kDefaultDataFileName = "NewWall.kv5d";
inline constexpr int kMaxStages = 5;

class TProgramData {
 public:
  // `tables` must outlive the project. The project starts as NewProject().
  explicit TProgramData(ProjectTables& tables);
  TProgramData(const TProgramData&) = delete;

  ProjectTables& Tables() const noexcept { return *tables_; }

  // Defaults; every project table emptied and given its minimum rows; not
  // modified.
  void NewProject();

  // 1 English, 2 SI, 3 symbolic (clamped). Converts the scalars between 1
  // and 2 (lengths by 0.0254 m per inch, forces by 0.004448222468 kN per
  // pound, the other way by the same factors), switches every table and
  // converts the surcharge magnitudes by load type (the document tells its
  // observers; see project_document.h). Switching back gives every value bit for bit as it
  // was, however often the system is switched.
  int UnitSystem() const noexcept { return unit_system_; }
  void SetUnitSystem(int n);

  // The modified flag or a changed cell in any project table.
  bool IsModified() const;
  // false also clears the changed marks of the tables.
  void SetModified(bool modified);

  // Stage file of stage k beside the data file (".st1" .. ".st5").
  std::string StageFilePath(int k) const;

  // A copy of every value of the project (the fields, the unit system and
  // the ways of its converted values through unit switches) over the same
  // tables, and taking such a copy back. The tables are not copied.
  std::unique_ptr<TProgramData> CopyValues() const;
  void AssignValues(const TProgramData& values);

  // Scalar fields.
  std::string DataFileName = kDefaultDataFileName;
  std::string Title = "New Wall";
  int NodeCount = 0;
  double IncrementLength = 0;
  double MaxDeflection = 100;
  double ClosureTolerance = 1.0E-5;
  double FreeHeight = 0;
  double ActiveWidth = 0;  // Wa
  double PYWidth = 0;      // Wp
  double WaterDepthBackfill = 0;
  double WaterDepthExcavation = 0;
  double ActivePressureFactor = 1.0;
  double BackfillSlope = 0;   // degrees
  double SurchargeAtTop = 0;  // psi in English
  int PressureSwitch = 1;     // carried between files
  // Distance, point load, line load, strip load, strip width (3.0 and 2.0
  // files).
  std::array<double, 5> LegacySurcharge{};
  int EarthPressureOption = 2;  // 1 user, 2 triangular, 3 trapezoidal
  bool UserEarthPressure = false;
  bool EarthPressureFromFile = false;
  bool GeneratePYCurves = true;
  bool ApplyExternalPYCurves = false;
  bool ApplyMEICurves = false;
  bool ApplyPYModification = false;
  bool ApplyConcentratedLoads = false;
  bool ApplyLateralSprings = false;
  bool ApplyTiebacks = false;
  bool ApplyAdditionalSurcharge = false;
  bool ApplyRestraints = false;
  bool LongTermAnalysis = false;
  int StageCount = 1;  // 1: not staged
  int CurrentStage = 1;
  int NextCaseCode = 0;  // last terminator read
  std::string StageFileName;
  std::string SaveTargetName;
  std::string StageSourceName;
  // Layout of the stage files to read (all set after every write).
  bool IsVersion3 = true;
  bool HasMEICount = true;
  bool HasTiebackCount = true;

 private:
  // Fields at their defaults; the tables untouched.
  TProgramData(ProjectTables& tables, int /*defaults_only*/) : tables_(&tables) {}
  TProgramData& operator=(const TProgramData&) = default;

  ProjectTables* tables_;
  int unit_system_ = 1;
  // The converted scalars' ways through unit switches, in SetUnitSystem's
  // order.
  std::array<tables::ExactSwitch, 14> switches_{};
  bool modified_ = false;
};

// Surcharge load types of the first column of the surcharge table (Surcharges).
enum class SurchargeType { kPoint = 1, kLine = 2, kStrip = 3 };

}  // namespace korvex::project
