/*
 * Scores the verification cases and lists their chapters and the planned ones. A row's difference
 * is measured in per cent of its reference's magnitude. When the row has a sampled value, the
 * sampled value's own percentage is subtracted first, so the tolerance applies to what is left. A
 * case passes only if it has at least one row and every row passes.
 */
#include "verification_cases.h"

#include <cmath>

namespace korvex::verification {
namespace {

double scale(double reference) {
  // A zero reference divides by 1 instead of 0. For example, a computed 0.002 against a reference
  // of 0 counts as 0.2 %.
  return reference != 0.0 ? std::fabs(reference) : 1.0;
}

}  // namespace

double Comparison::difference_percent() const {
  return (computed - reference) / scale(reference) * 100.0;
}

bool Comparison::has_sampling() const {
  return !std::isnan(sampled);
}

double Comparison::sampling_percent() const {
  // With no sampled value this returns the NaN itself.
  return has_sampling() ? (sampled - reference) / scale(reference) * 100.0 : sampled;
}

bool Comparison::passed() const {
  // For example, a difference of 1.2 % less a sampling of 0.5 % leaves 0.7 %, which passes at a
  // tolerance of 1.0. The 1E-9 slack keeps rounding from failing a row that sits exactly at its
  // tolerance.
  const double d = difference_percent() - (has_sampling() ? sampling_percent() : 0.0);
  // A NaN (a case whose analysis did not complete) never passes.
  return std::isfinite(d) && std::fabs(d) <= tolerance + 1e-9;
}

bool Case::passed() const {
  // A case with no rows fails instead of passing by default.
  if (rows.empty()) return false;
  for (const Comparison& r : rows)
    if (!r.passed()) return false;
  return true;
}

std::string basis_text(Basis b) {
  switch (b) {
    case Basis::kClosedForm:
      return "independent reference: closed form";
    case Basis::kPublishedTable:
      return "independent reference: published table";
    case Basis::kWorkedExample:
      return "independent reference: worked example";
    case Basis::kTranscription:
      return "transcription check";
    case Basis::kSelfConsistency:
      return "self-consistency check";
  }
  // Reached only for a value outside the named enumerators, which yields an empty text.
  return {};
}

bool independent(Basis b) {
  return b == Basis::kClosedForm || b == Basis::kPublishedTable || b == Basis::kWorkedExample;
}

std::vector<Chapter> run_verification_cases() {
  // Chapters are built, and their analyses run, in this order.
  return {beam_column_chapter(),      tieback_chapter(),          earth_pressure_chapter(),
          py_criteria_chapter(),      multipliers_chapter(),      wall_statics_chapter(),
          continuous_walls_chapter(), limit_equilibrium_chapter()};
}

std::vector<std::string> planned_cases() {
  return {
      "**An anchored wall's springs against limit equilibrium.** The spring analysis of the "
      "anchored wall of Das, Example 14.7, against its free-earth anchor force and largest "
      "moment at its embedment (limit equilibrium itself is case LE1; the cantilever's springs "
      "are CW6 and LE5); a published field or model test of a whole wall has not been found "
      "yet."};
}

}  // namespace korvex::verification
