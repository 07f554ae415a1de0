#include "korvex/engine/read_back.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "korvex/engine/exact_decimal.h"
#include "korvex/engine/fixed_format.h"
#include "korvex/engine/list_reader.h"

namespace korvex::engine {
namespace {

// A field as the reader takes it: the token after the leading blanks.
bool read_field(std::string_view field, double& out) {
  const auto first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  field.remove_prefix(first);
  if (field.find_first_of(" \t,") != std::string_view::npos) return false;
  return parse_real(field, out);
}

}  // namespace

bool read_back_E(int w, int d, double v, double& out) {
  // Sign, "0.", d digits and E+xx: the field holds the value in full.
  if (w >= d + 7 && d >= 2 && std::isfinite(v)) {
    if (v == 0.0) {
      out = v;  // "0.000E+00", "-0.000E+00"
      return true;
    }
    double rounded = 0.0;
    int e10 = 0;
    if (exact_rounding(v, d, rounded, e10) && std::abs(e10 + 1) <= 99) {
      out = rounded;
      return true;
    }
  }
  return read_field(fmt::E(w, d, v), out);
}

bool read_back_list(double v, double& out) {
  if (std::isfinite(v) && v != 0.0) {
    double rounded = 0.0;
    int e10 = 0;
    if (exact_rounding(v, 10, rounded, e10)) {
      out = rounded;
      return true;
    }
  }
  return read_field(fmt::list(v), out);
}

}  // namespace korvex::engine
