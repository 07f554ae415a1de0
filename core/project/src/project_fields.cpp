/*
 * Holds the fixed list of the project's numeric fields and option switches, and the unit
 * conversion and range check of a field. Each field pairs a key, caption, units code and limits
 * with a getter and setter on TProgramData, so callers can read, write and check any field by key
 * without naming the member. ShownPerHeld links a held value to the one shown in a unit system,
 * and Check converts a held value to the shown one before testing it against that system's limits.
 * Each option pairs a flag member with the table a writer empties when the option is off, or none.
 */
#include "korvex/project/project_fields.h"

#include <cmath>

#include "korvex/numeric/data_edit_rules.h"
#include "korvex/numeric/edit_unit_label.h"

namespace korvex::project {
namespace {

// Expands to the getter and setter pair, two arguments of Field; the getter widens the member to
// double, the setter stores the double as it comes.
#define KORVEX_REAL_FIELD(name)                                      \
  [](const TProgramData& p) { return static_cast<double>(p.name); }, \
      [](TProgramData& p, double x) { p.name = x; }

// A field whose limits are `l` in English and SI; min and max are the wider
// of the two.
constexpr ProjectField Field(std::string_view key, std::string_view caption, std::string_view units,
                             PhysicalLimits l, bool integer, double (*get)(const TProgramData&),
                             void (*set)(TProgramData&, double)) {
  // In(3) spans the English and SI ranges; the per-system ranges stay in l for Limits and Check.
  const ShownRange wide = l.In(3);
  return {key, caption, units, wide.min, wide.max, integer, get, set, l};
}

// The node count has the same limits in both systems, from 1 to kMaxIncrements.
constexpr PhysicalLimits kIncrements{{1, limits::kMaxIncrements}, {1, limits::kMaxIncrements}};

// Captions, units and limits as the Wall Properties and Wall Configuration
// dialogs show and check them.
const ProjectField kFields[] = {
    Field(
        "NodeCount", "Increments (nodes)", "", kIncrements, true,
        [](const TProgramData& p) { return static_cast<double>(p.NodeCount); },
        [](TProgramData& p, double x) { p.NodeCount = static_cast<int>(std::lround(x)); }),
    Field("IncrementLength", "Increment Length", "L", limits::kIncrementLength, false,
          KORVEX_REAL_FIELD(IncrementLength)),
    Field("FreeHeight", "Free Height of Wall", "L2", limits::kDepth, false,
          KORVEX_REAL_FIELD(FreeHeight)),
    Field("MaxDeflection", "Maximum Allowable Deflection for computation iteration", "L",
          limits::kMaxDeflection, false, KORVEX_REAL_FIELD(MaxDeflection)),
    Field("ClosureTolerance", "Deflection Closure Tolerance", "L", limits::kClosureTolerance, false,
          KORVEX_REAL_FIELD(ClosureTolerance)),
    Field("ActiveWidth", "Width for Active Earth Press. Calculation, Wa", "L", limits::kActiveWidth,
          false, KORVEX_REAL_FIELD(ActiveWidth)),
    Field("PYWidth", "Width for Generating p-y Soil Resistance, Wp", "L", limits::kPYWidth, false,
          KORVEX_REAL_FIELD(PYWidth)),
    Field("WaterDepthBackfill", "Depth to the Water Table in backfill side, DWb", "L2",
          limits::kDepth, false, KORVEX_REAL_FIELD(WaterDepthBackfill)),
    Field("WaterDepthExcavation", "Depth to the Water Table in excavation side, DWe", "L2",
          limits::kDepth, false, KORVEX_REAL_FIELD(WaterDepthExcavation)),
    Field("ActivePressureFactor", "Modification Factor for Active Earth Pressure", "",
          limits::kActivePressureFactor, false, KORVEX_REAL_FIELD(ActivePressureFactor)),
    Field("BackfillSlope", "Slope of the backfill, Beta", "deg.", limits::kBackfillSlope, false,
          KORVEX_REAL_FIELD(BackfillSlope)),
    Field("SurchargeAtTop", "Uniform Distributed Load at the top of backfill side", "F/L2^2",
          limits::kSurchargePressure, false, KORVEX_REAL_FIELD(SurchargeAtTop)),
};

#undef KORVEX_REAL_FIELD

// The Options menu's switches; the tables are those the writer empties when
// their option is off.
const ProjectOption kOptions[] = {
    {"GeneratePYCurves", "Generate p-y Curves", &TProgramData::GeneratePYCurves, nullptr},
    {"ApplyConcentratedLoads", "Apply Concentrated Loads", &TProgramData::ApplyConcentratedLoads,
     &ProjectTables::ConcentratedLoads},
    {"ApplyTiebacks", "Apply Tieback (Ground  Anchor)", &TProgramData::ApplyTiebacks,
     &ProjectTables::Tiebacks},
    {"ApplyRestraints", "Apply Restraints on Deflection or Slope", &TProgramData::ApplyRestraints,
     &ProjectTables::Restraints},
    {"ApplyExternalPYCurves", "Apply User Specified p-y Curves (External)",
     &TProgramData::ApplyExternalPYCurves, &ProjectTables::ExternalPYCurves},
    {"ApplyLateralSprings", "Apply Lateral Springs and Rotation Restraints",
     &TProgramData::ApplyLateralSprings, &ProjectTables::Springs},
    {"ApplyPYModification", "Apply External p-y Modification Factors",
     &TProgramData::ApplyPYModification, &ProjectTables::PYModificationFactors},
    {"ApplyAdditionalSurcharge", "Apply Additional Surcharge Loads",
     &TProgramData::ApplyAdditionalSurcharge, &ProjectTables::Surcharges},
    {"ApplyMEICurves", "Apply Nonlinear Moment vs EI Curves", &TProgramData::ApplyMEICurves,
     nullptr},
    {"LongTermAnalysis", "Conduct Short-Term and Long-Term Analyses",
     &TProgramData::LongTermAnalysis, nullptr},
};

}  // namespace

// Only system 1 converts: an L2 value is shown as held divided by 12, an F/L2^2 value as held
// times 144, and every other unit and system shows the held value; a FreeHeight held as 120 shows
// as 10 in system 1.
double ProjectField::ShownPerHeld(int system) const {
  if (system != 1) return 1;
  if (units == "L2") return 1.0 / 12.0;
  if (units == "F/L2^2") return 144;
  return 1;
}

// A field with empty units, such as NodeCount, gets the bare caption; others get the unit label
// for the system in parentheses.
std::string ProjectField::Label(int system) const {
  std::string label(caption);
  if (!units.empty()) label += " (" + numeric::EditUnitLabel(units, system) + ")";
  return label;
}

// Throws FieldError for the first rule broken, tested in the order finite, integer, minimum,
// maximum, each message starting with the field's label; returns normally when all pass.
void ProjectField::Check(double held, int system) const {
  // Feet from inches as the dialogs compute them: divided by 12, the exact
  // inverse of the feet they multiply by 12.
  const double k = ShownPerHeld(system);
  // A held 30 with L2 in system 1 gives 30 / 12 = 2.5 shown; for k of 1 or more the value is
  // multiplied.
  const double shown = k < 1 ? held / (1 / k) : held * k;
  const ShownRange range = Limits(system);
  numeric::DataEditRules rules;
  const std::string name = Label(system) + ": ";
  // NaN must be refused here, since every comparison with it is false and it would pass both range
  // tests below.
  if (!std::isfinite(shown)) throw FieldError(name + "Entry could not be evaluated.");
  // Tested on the shown value, so a NodeCount of 3.5 is refused rather than rounded to 4 by the
  // setter's lround.
  if (integer && shown != std::trunc(shown)) throw FieldError(name + "Entry must be an integer.");
  // Both bounds are inclusive: a value equal to min or max passes.
  if (shown < range.min)
    throw FieldError(name + "Entry must be greater than or equal to " +
                     rules.NumberText(range.min));
  if (shown > range.max)
    throw FieldError(name + "Entry must be less than or equal to " + rules.NumberText(range.max));
}

// The span views the static array and stays valid for the program's whole run.
std::span<const ProjectField> ProjectFields() {
  return kFields;
}

// Exact, case-sensitive match on the key; null when no field has it, so callers must check.
const ProjectField* FindField(std::string_view key) {
  for (const ProjectField& f : kFields)
    if (f.key == key) return &f;
  return nullptr;
}

std::span<const ProjectOption> ProjectOptions() {
  return kOptions;
}

// Same search over the options; null for an unknown key.
const ProjectOption* FindOption(std::string_view key) {
  for (const ProjectOption& o : kOptions)
    if (o.key == key) return &o;
  return nullptr;
}

// Matches by member pointer, so a caller holding &TProgramData::ApplyTiebacks reaches its option
// and table; null for a flag not in the list.
const ProjectOption* FindOption(bool TProgramData::*flag) {
  for (const ProjectOption& o : kOptions)
    if (o.flag == flag) return &o;
  return nullptr;
}

}  // namespace korvex::project
