#include "verification_cases.h"

#include <cmath>

namespace korvex::verification {

double Comparison::difference_percent() const {
  const double scale = reference != 0.0 ? std::fabs(reference) : 1.0;
  return (computed - reference) / scale * 100.0;
}

bool Comparison::passed() const {
  const double d = difference_percent();
  // A NaN (a case whose analysis did not complete) never passes.
  return std::isfinite(d) && std::fabs(d) <= tolerance + 1e-9;
}

bool Case::passed() const {
  if (rows.empty()) return false;
  for (const Comparison& r : rows)
    if (!r.passed()) return false;
  return true;
}

std::vector<Chapter> run_verification_cases() {
  return {beam_column_chapter(), earth_pressure_chapter(), py_criteria_chapter(),
          multipliers_chapter(), wall_statics_chapter()};
}

}  // namespace korvex::verification
