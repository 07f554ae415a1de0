#pragma once
// The project's scalar fields and option switches, in one place: the key a
// field is known by ("FreeHeight"), the caption the dialogs show and the
// Edit menu names it by, its units code, its limits and how it is read and
// written on TProgramData. Dialogs, tables, the runner and the Python module
// take names, units and limits from here.
//
// A field's value is held as TProgramData holds it (lengths in inches in
// English); the limits apply to the value as shown: feet for "L2" lengths
// and pounds per square foot for "F/L2^2" pressures in English. They are
// physical (physical_limits.h), so they depend on the unit system.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "korvex/project/physical_limits.h"
#include "korvex/project/program_data.h"

namespace korvex::project {

// A value a field refuses, with the message its dialog field shows.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProjectField {
  std::string_view key;      // "FreeHeight"
  std::string_view caption;  // "Free Height of Wall"
  std::string_view units;    // units code of the shown value ("L2"), empty: none
  // The widest limits of the shown value over the unit systems (those of
  // the other units, F and L); Limits(system) gives a system's own.
  long double min;
  long double max;
  bool integer;
  double (*get)(const TProgramData&);
  void (*set)(TProgramData&, double);
  PhysicalLimits limits;  // of the shown value, English and SI

  ShownRange Limits(int system) const { return limits.In(system); }
  // The caption with the unit of the shown value: "Free Height of Wall (ft)".
  std::string Label(int system) const;

  // Shown value per held value in unit system `system` (1/12 for "L2" and
  // 144 for "F/L2^2" in English, else 1).
  double ShownPerHeld(int system) const;
  // Raises FieldError for a held value `held` the dialog field would refuse
  // in unit system `system`: not an integer ("Entry must be an integer."),
  // below or above the limits ("Entry must be greater than or equal to 0"),
  // or not finite. The message begins with the field's Label and ": ".
  void Check(double held, int system) const;
};

// Every scalar field, in the order of the dialogs.
std::span<const ProjectField> ProjectFields();
// nullptr for an unknown key.
const ProjectField* FindField(std::string_view key);

// An option of the Options menu that switches a part of the project on or
// off. Switching it off drops the rows of its table (the writer would drop
// them at the next save); the command keeps them for Undo.
struct ProjectOption {
  std::string_view key;      // "ApplyTiebacks"
  std::string_view caption;  // the menu item's caption, without "&"
  bool TProgramData::*flag;
  // The table the option drops when off (nullptr: none).
  TGridTable& (ProjectTables::*table)() const;
};

std::span<const ProjectOption> ProjectOptions();
// nullptr for an unknown key or flag.
const ProjectOption* FindOption(std::string_view key);
const ProjectOption* FindOption(bool TProgramData::*flag);

}  // namespace korvex::project
