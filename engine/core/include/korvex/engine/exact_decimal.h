#pragma once

#include <bit>
#include <cmath>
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

// The digits of `v` rounded to `digits` significant decimal digits (2 to
// 15), as to_chars (scientific, digits - 1) writes them, without the text:
// `m` receives them as an integer, `e10` the exponent written. The scaled
// value |v| * 10^(digits - 1 - e10) takes one correctly rounded operation, so
// it is off the exact one by less than 2^-53 of itself; the rounding is taken
// only when the scaled value lies farther than 10^-14 of itself from a tie
// and from the ends of the decade. Returns false otherwise (zero, non-finite,
// far exponents, near ties): the caller then uses to_chars.
inline bool rounded_digits(double v, int digits, std::uint64_t& m, int& e10) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!std::isfinite(v) || v == 0.0 || digits < 2 || digits > 15) return false;
  const double a = std::fabs(v);
  const double low = kPow10[digits - 1];
  const double high = kPow10[digits];
  // floor(log10 a), or one less, from the binary exponent b of a: a lies in
  // [2^b, 2^(b+1)), so log10 a in [b lg 2, (b + 1) lg 2), an interval
  // narrower than 1; 78913 / 2^18 is lg 2 to six digits. The loop below
  // settles the decade, this only starts it: a start too far off (below
  // the normal numbers) ends in the caller's to_chars.
  const int b = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
  int e = (b * 78913) >> 18;
  double q = 0.0;
  for (int tries = 0;; ++tries) {
    const int shift = digits - 1 - e;
    if (shift > 22 || shift < -22 || tries > 3) return false;
    q = shift >= 0 ? a * kPow10[shift] : a / kPow10[-shift];
    if (q < low) {
      --e;
    } else if (q >= high) {
      ++e;
    } else {
      break;
    }
  }
  const double margin = q * 1e-14;
  if (q - low < margin || high - q < margin) return false;
  // q lies in [10^(digits-1), 10^digits), below 2^53: truncation is floor.
  const double whole = static_cast<double>(static_cast<std::uint64_t>(q));
  const double part = q - whole;
  if (std::fabs(part - 0.5) < margin) return false;
  m = static_cast<std::uint64_t>(whole) + (part > 0.5 ? 1U : 0U);
  e10 = e;
  if (static_cast<double>(m) >= high) {
    m /= 10;  // 10^digits: one digit more, all of them zeros
    ++e10;
  }
  return true;
}

// The same rounded value as a double, as from_chars reads the text.
inline bool exact_rounding(double v, int digits, double& out, int& e10) {
  std::uint64_t m = 0;
  return rounded_digits(v, digits, m, e10) && exact_decimal(m, e10 - (digits - 1), v < 0.0, out);
}

}  // namespace korvex::engine
