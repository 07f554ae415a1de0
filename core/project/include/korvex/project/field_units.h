#pragma once
// A project field's value as its dialog field shows it: the number in the
// unit the dialog shows (feet for the free height in English units, pounds
// per square foot for the surcharge) and that unit's label, "ft", "in",
// "lbs/ft^2", "m", "kN/m^2" (as the dialog's caption gives it). Scripts set
// and read fields in these units, as the dialogs do.
#include <string>

#include "korvex/project/project_fields.h"

namespace korvex::project {

// The shown value of a held one in unit system `system`, and back: feet
// are inches divided by 12 (the exact inverse of the feet multiplied by 12
// that the project holds).
double ShownValue(const ProjectField& field, int system, double held);
double HeldValue(const ProjectField& field, int system, double shown);

// The unit's label in `system` (1 English, 2 SI, 3 F and L); empty for a
// number without unit.
std::string FieldUnit(const ProjectField& field, int system);

}  // namespace korvex::project
