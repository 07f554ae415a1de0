#include "korvex/project/field_units.h"

#include "korvex/numeric/edit_unit_label.h"

namespace korvex::project {

double ShownValue(const ProjectField& field, int system, double held) {
  const double k = field.ShownPerHeld(system);
  return k < 1 ? held / (1 / k) : held * k;
}

double HeldValue(const ProjectField& field, int system, double shown) {
  const double k = field.ShownPerHeld(system);
  // 1 / (1 / 12.0) is 12 exactly: a length in feet times 12 is what the
  // project holds.
  return k < 1 ? shown * (1 / k) : shown / k;
}

std::string FieldUnit(const ProjectField& field, int system) {
  return numeric::EditUnitLabel(field.units, system);
}

}  // namespace korvex::project
