#pragma once
// Units codes of real table columns.
//
// A code such as "L2", "F/L2^3", "F-L^2" or "DEG." is built from force-like
// tokens F (F0), F1, F2, F4, F5, F6 and length-like tokens L (L0), L1, L2, L3,
// each optionally raised by "^" and one digit, joined by "-" and one "/".
// Every token has a label per unit system (1 English, 2 SI, 3 symbolic) and a
// factor: its English amount per SI unit (lbs per kN, ft per m, ...).
#include <string>
#include <string_view>

namespace korvex::tables {

// The code with every token replaced by its label in `system`, e.g.
// "F/L2^3" reads "lbs/ft^3" (1), "kN/m^3" (2) or "F/L^3" (3).
std::string UnitsLabel(std::string_view code, int system);

// English amount per SI amount of the code; 1 for codes without tokens.
long double UnitsFactor(std::string_view code);

// Multiplier that converts a value of the code from system `from` to `to`:
// the factor from SI to English, its reciprocal the other way, 1 otherwise.
long double ConversionFactor(std::string_view code, int from, int to);

// One value's way through unit switches. A value converted from system A to
// B and back comes back bit for bit as it was in A, however often it is
// switched: the value it had where its way began is kept, and a switch back
// there returns it instead of multiplying by the reciprocal factor (x * f / f
// is not always x in floating point). A value changed in between (an edit, a
// file read) starts a new way.
class ExactSwitch {
 public:
  // The value `current` (held in system `from`) in system `to`, where
  // `factor` is the multiplier from `from` to `to` and `keep` gives what is
  // held of a converted value (as the data file keeps it). Only for real
  // conversions: systems 1 and 2, from != to.
  template <class T, class Keep>
  T Convert(T current, int from, int to, long double factor, Keep keep) {
    const long double held = current;
    if (!Continues(held, from)) {
      origin_ = held;
      origin_units_ = from;
    }
    const T out =
        to == origin_units_ ? static_cast<T>(origin_) : static_cast<T>(keep(held * factor));
    last_ = out;
    last_units_ = to;
    return out;
  }

 private:
  // Whether `held` is still the value the last switch gave in `from`.
  bool Continues(long double held, int from) const noexcept;

  long double origin_ = 0;
  long double last_ = 0;
  int origin_units_ = 0;  // 0: no switch yet
  int last_units_ = 0;
};

}  // namespace korvex::tables
