/*
 * Formats values into fixed-width fields after the Fortran edit descriptors: X, I, F, E, ES, D, A
 * and list-directed output. Numeric fields are right-justified to width w and become w asterisks
 * when the text is too long. A width of zero or less gives an empty string. The exponent forms
 * build sign and mantissa digits in exponent_mantissa, add the exponent in exponent_field, and
 * drop a leading zero only when that is needed to fit.
 */
#include "korvex/engine/fixed_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "korvex/engine/exact_decimal.h"

namespace korvex::engine::fmt {
namespace {

// Numbers are written with "." whatever locale the calling process has set:
// to_chars formats as printf does in the "C" locale.
std::string chars(double v, std::chars_format f, int precision) {
  // When the precision is too large for this buffer, to_chars fails and the empty result becomes
  // stars in F.
  char buf[1100];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, f, precision);
  if (ec != std::errc()) return {};
  return std::string(buf, end);
}

std::string stars(int w) {
  return std::string(w > 0 ? static_cast<std::size_t>(w) : 0U, '*');
}

std::string right(int w, const std::string& s) {
  if (w <= 0) return {};
  // Text longer than the field is replaced by w asterisks: right(3, "1234") gives "***".
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// NaN and infinities as a Fortran runtime shows them, right-justified.
bool non_finite(int w, double v, std::string& out) {
  if (std::isfinite(v)) return false;
  std::string s = std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
  // When the long spelling does not fit, the short one is used: width 5 turns "-Infinity" into
  // "-Inf".
  if (static_cast<int>(s.size()) > w) s = std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
  out = right(w, s);
  return true;
}

// Exponent form with `lead` digits before the point and `frac` after it,
// into `out`; the decimal exponent goes to `exponent`. Returns the length,
// or 0 when the digits do not fit.
std::size_t exponent_mantissa(double v, int lead, int frac, char* out, std::size_t room,
                              int& exponent) {
  const int digits = lead + frac;  // significant digits
  const auto need = static_cast<std::size_t>((lead > 0 ? lead : 1) + frac + 3);
  // A zero return means "does not fit", and exponent_field turns it into stars.
  if (need > room || digits > 400) return 0;
  std::size_t n = 0;
  // Zero has exponent 0 and keeps the sign of -0.0: lead 1 and frac 3 give "0.000" or "-0.000".
  if (v == 0.0) {
    exponent = 0;
    if (std::signbit(v)) out[n++] = '-';
    for (int i = 0; i < (lead > 0 ? lead : 1); ++i) out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < frac; ++i) out[n++] = '0';
    return n;
  }
  // The significant digits d1 d2 ...: value = 0.d1d2... * 10^(e10+1).
  char ds[512];
  std::size_t nd = 0;
  int e10 = 0;
  std::uint64_t m = 0;
  if (rounded_digits(v, digits, m, e10)) {
    // The digits to_chars would write, without it (see rounded_digits).
    if (v < 0.0) out[n++] = '-';
    nd = static_cast<std::size_t>(digits);
    for (std::size_t i = nd; i-- > 0; m /= 10) ds[i] = static_cast<char>('0' + m % 10);
  } else {
    // [-]d.ddde[+-]xx
    char buf[512];
    // A precision of digits-1 yields exactly `digits` significant digits: 1234.0 with 3 digits
    // gives "1.23e+03", so e10 is 3 and ds holds "123".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific,
                                         digits > 0 ? digits - 1 : 0);
    if (ec != std::errc()) return 0;
    const char* e = buf;
    while (e < end && *e != 'e') ++e;
    const char* e_first = e + 1;
    if (e_first < end && *e_first == '+') ++e_first;
    std::from_chars(e_first, end, e10);
    const char* p = buf;
    if (*p == '-') {
      out[n++] = '-';
      ++p;
    }
    for (; p < e; ++p)
      if (*p != '.') ds[nd++] = *p;
  }
  // For 1234.0, lead 0 gives exponent 4 (0.123E+04), and lead 1 gives exponent 3 (1.23E+03).
  exponent = e10 + 1 - lead;
  if (lead == 0) {
    out[n++] = '0';
    out[n++] = '.';
    for (std::size_t i = 0; i < nd; ++i) out[n++] = ds[i];
  } else {
    const auto l = static_cast<std::size_t>(lead);
    for (std::size_t i = 0; i < l && i < nd; ++i) out[n++] = ds[i];
    out[n++] = '.';
    for (std::size_t i = l; i < nd; ++i) out[n++] = ds[i];
  }
  return n;
}

std::string exponent_field(int w, int d, double v, int lead, char letter) {
  std::string out;
  if (non_finite(w, v, out)) return out;
  // E and D put d digits after the point. ES puts d digits after its one leading digit, so
  // ES(10,3,1234.0) gives "1.234E+03".
  const int frac = lead == 0 ? d : d - lead + 1;
  char s[1024];
  int exponent = 0;
  // Eight bytes are kept back for the exponent that is added after the mantissa.
  std::size_t n = exponent_mantissa(v, lead, frac, s, sizeof s - 8, exponent);
  if (n == 0) return stars(w);
  // E+dd, or +ddd without the letter for a three-digit exponent.
  const int ae = std::abs(exponent);
  if (ae > 999) return stars(w);
  // An exponent above 99 takes the letter's place: 1e150 in E form prints as "0.100+151".
  if (ae <= 99) s[n++] = letter;
  s[n++] = exponent < 0 ? '-' : '+';
  if (ae > 99) s[n++] = static_cast<char>('0' + ae / 100);
  s[n++] = static_cast<char>('0' + ae / 10 % 10);
  s[n++] = static_cast<char>('0' + ae % 10);
  const char* first = s;
  // Only the E and D forms drop the zero, and only when the field would overflow.
  if (static_cast<int>(n) > w && lead == 0) {
    // Drop the optional leading zero: "-0.123E+01" -> "-.123E+01".
    const std::size_t zero = s[0] == '-' ? 1 : 0;
    if (n > zero + 1 && s[zero] == '0' && s[zero + 1] == '.') {
      std::memmove(s + zero, s + zero + 1, n - zero - 1);
      --n;
    }
  }
  if (w <= 0) return {};
  if (static_cast<int>(n) > w) return stars(w);
  out.reserve(static_cast<std::size_t>(w));
  out.assign(static_cast<std::size_t>(w) - n, ' ');
  out.append(first, n);
  return out;
}

}  // namespace

std::string X(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0U, ' ');
}

std::string I(int w, std::int64_t v) {
  return right(w, std::to_string(v));
}

std::string I(int w, int m, std::int64_t v) {
  // The sign stays outside the zero padding: I(6,3,-5) gives "  -005".
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return right(w, (v < 0 ? "-" : "") + digits);
}

std::string F(int w, int d, double v) {
  std::string out;
  if (non_finite(w, v, out)) return out;
  std::string s = chars(v, std::chars_format::fixed, d < 0 ? 0 : d);
  if (s.empty()) return stars(w);
  if (static_cast<int>(s.size()) > w) {
    // When the text is too wide, a "0." found at index 0 or 1 loses its zero: F(4,3,0.5) turns
    // "0.500" into ".500".
    const auto zero = s.find("0.");
    if (zero != std::string::npos && zero <= 1) s.erase(zero, 1);
  }
  return right(w, s);
}

std::string E(int w, int d, double v) {
  return exponent_field(w, d, v, 0, 'E');
}
std::string ES(int w, int d, double v) {
  return exponent_field(w, d, v, 1, 'E');
}
std::string D(int w, int d, double v) {
  return exponent_field(w, d, v, 0, 'D');
}

std::string A(int w, std::string_view s) {
  if (w <= 0) return {};
  // Character fields cut long text down to its leftmost w characters rather than printing stars.
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

std::string list(std::int64_t v) {
  std::string s(1, ' ');
  s += std::to_string(v);
  return s;
}
std::string list(int v) {
  return list(static_cast<std::int64_t>(v));
}

std::string list(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? " NAN" : (v < 0 ? " -INF" : " INF");
  // Nine digits after the point, with the letter made uppercase: 1.5 gives " 1.500000000E+00".
  std::string s = " " + chars(v, std::chars_format::scientific, 9);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace korvex::engine::fmt
