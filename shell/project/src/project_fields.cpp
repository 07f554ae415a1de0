/*
 * Describes the editable numeric fields of a project and the Options menu switches. Each field has
 * its caption, units and limits, and a getter and setter that pass the value as a double. Check
 * converts a held value to the units shown and tests it against those limits. The lookups scan the
 * arrays in order and return the first match, or nullptr when there is none.
 */
#include "korvex/project/project_fields.h"

#include <cmath>

#include "korvex/numeric/data_edit_rules.h"

namespace korvex::project {
namespace {

// Bound that stands for no limit; Check still compares against it.
constexpr long double kNoLimit = 1.0E300L;

// Expands to the getter and setter pair of a real member, converting to double and back by plain
// assignment.
#define KORVEX_REAL_FIELD(name)                                      \
  [](const TProgramData& p) { return static_cast<double>(p.name); }, \
      [](TProgramData& p, double x) { p.name = x; }

// Captions, units and limits as the Wall Properties and Wall Configuration
// dialogs show and check them.
const ProjectField kFields[] = {
    {"NodeCount", "Increments (nodes)", "", 1, 300, true,
     [](const TProgramData& p) { return static_cast<double>(p.NodeCount); },
     [](TProgramData& p, double x) { p.NodeCount = static_cast<int>(std::lround(x)); }},
    {"IncrementLength", "Increment Length", "L", 0, kNoLimit, false,
     KORVEX_REAL_FIELD(IncrementLength)},
    {"FreeHeight", "Free Height of Wall", "L2", -1000000, 1000000, false,
     KORVEX_REAL_FIELD(FreeHeight)},
    {"MaxDeflection", "Maximum Allowable Deflection for computation iteration", "L", -kNoLimit,
     kNoLimit, false, KORVEX_REAL_FIELD(MaxDeflection)},
    {"ClosureTolerance", "Deflection Closure Tolerance", "L", -kNoLimit, kNoLimit, false,
     KORVEX_REAL_FIELD(ClosureTolerance)},
    {"ActiveWidth", "Width for Active Earth Press. Calculation, Wa", "L", 0, 1200, false,
     KORVEX_REAL_FIELD(ActiveWidth)},
    {"PYWidth", "Width for Generating p-y Soil Resistance, Wp", "L", 0, 120, false,
     KORVEX_REAL_FIELD(PYWidth)},
    {"WaterDepthBackfill", "Depth to the Water Table in backfill side, DWb", "L2", -kNoLimit,
     kNoLimit, false, KORVEX_REAL_FIELD(WaterDepthBackfill)},
    {"WaterDepthExcavation", "Depth to the Water Table in excavation side, DWe", "L2", -kNoLimit,
     kNoLimit, false, KORVEX_REAL_FIELD(WaterDepthExcavation)},
    {"ActivePressureFactor", "Modification Factor for Active Earth Pressure", "", -kNoLimit, 1000,
     false, KORVEX_REAL_FIELD(ActivePressureFactor)},
    {"BackfillSlope", "Slope of the backfill, Beta", "deg.", -45, 45, false,
     KORVEX_REAL_FIELD(BackfillSlope)},
    {"SurchargeAtTop", "Uniform Distributed Load at the top of backfill side", "F/L2^2", -kNoLimit,
     kNoLimit, false, KORVEX_REAL_FIELD(SurchargeAtTop)},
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

// Only unit system 1 converts. "L2" values are shown as the held value / 12, "F/L2^2" values as
// the held value × 144, and everything else as held.
double ProjectField::ShownPerHeld(int system) const {
  if (system != 1) return 1;
  if (units == "L2") return 1.0 / 12.0;
  if (units == "F/L2^2") return 144;
  return 1;
}

void ProjectField::Check(double held, int system) const {
  // Feet from inches as the dialogs compute them: divided by 12, the exact
  // inverse of the feet they multiply by 12.
  const double k = ShownPerHeld(system);
  // Example: a FreeHeight held as 12000000 in system 1 is shown as 12000000 / 12 = 1000000, equal
  // to its maximum, so it passes.
  const double shown = k < 1 ? held / (1 / k) : held * k;
  numeric::DataEditRules rules;
  // The tests run in this order and the first failure throws FieldError; the limits are compared
  // in shown units, not held ones.
  if (!std::isfinite(shown)) throw FieldError("Entry could not be evaluated.");
  if (integer && shown != std::trunc(shown)) throw FieldError("Entry must be an integer.");
  if (shown < min)
    throw FieldError("Entry must be greater than or equal to " + rules.NumberText(min));
  if (shown > max) throw FieldError("Entry must be less than or equal to " + rules.NumberText(max));
}

std::span<const ProjectField> ProjectFields() {
  return kFields;
}

const ProjectField* FindField(std::string_view key) {
  for (const ProjectField& f : kFields)
    if (f.key == key) return &f;
  return nullptr;
}

std::span<const ProjectOption> ProjectOptions() {
  return kOptions;
}

const ProjectOption* FindOption(std::string_view key) {
  for (const ProjectOption& o : kOptions)
    if (o.key == key) return &o;
  return nullptr;
}

// Matches by member pointer; the options whose table is nullptr (p-y generation, moment-EI curves,
// long-term analysis) have no table emptied by the writer.
const ProjectOption* FindOption(bool TProgramData::*flag) {
  for (const ProjectOption& o : kOptions)
    if (o.flag == flag) return &o;
  return nullptr;
}

}  // namespace korvex::project
