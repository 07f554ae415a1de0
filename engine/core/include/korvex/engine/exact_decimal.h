#pragma once

#include <cstdint>

namespace korvex::engine {

// The double nearest to +-m * 10^k when one correctly rounded operation
// gives it: m below 2^53 and 10^|k| up to 10^22 are exact doubles, so the
// product or quotient is the nearest double to the decimal value, the same
// double a correctly rounding reader (from_chars) returns for its text.
// Returns false otherwise; the caller then reads the text.
inline bool exact_decimal(std::uint64_t m, int k, bool negative, double& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (m > (std::uint64_t{1} << 53) || k < -22 || k > 22) return false;
  double v = static_cast<double>(m);
  v = k >= 0 ? v * kPow10[k] : v / kPow10[-k];
  out = negative ? -v : v;
  return true;
}

}  // namespace korvex::engine
