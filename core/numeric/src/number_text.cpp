#include "korvex/numeric/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace korvex::numeric {
namespace {

// True when a number text that is out of range is too small rather than too
// large: the decimal exponent of its leading non-zero digit is negative.
bool TooSmall(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::size_t e = text.find_first_of("eE");
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
      digits.remove_prefix(1);
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t lead = mantissa.find_first_of("123456789");
  if (lead == std::string_view::npos) return true;
  const long long position = lead < point ? static_cast<long long>(point - lead - 1)
                                          : -static_cast<long long>(lead - point);
  return position + exponent < 0;
}

}  // namespace

std::string FormatGeneral(long double x, int digits) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  if (x == 0) return "0";
  digits = std::clamp(digits, 1, 21);

  // Round once to the requested significant digits; the scientific text gives
  // the digit string and the decimal exponent of the rounded value.
  char buf[64];
  // A value a double holds exactly (whole numbers, halves, quarters, ...)
  // is rounded from the double: the same exact value to the same digits,
  // without the multi-precision arithmetic the extended formatter does.
  const double narrow = static_cast<double>(x);
  const auto res =
      static_cast<long double>(narrow) == x
          ? std::to_chars(buf, buf + sizeof buf, narrow, std::chars_format::scientific, digits - 1)
          : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const bool negative = sci.front() == '-';
  const std::size_t epos = sci.find('e');
  std::string mantissa;
  for (char c : sci.substr(negative ? 1 : 0, epos - (negative ? 1 : 0))) {
    if (c != '.') mantissa += c;
  }
  const int exponent = std::atoi(std::string(sci.substr(epos + 1)).c_str());
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent < -5 || exponent >= digits) {
    out += mantissa.front();
    if (mantissa.size() > 1) {
      out += '.';
      out += mantissa.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += mantissa;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (mantissa.size() <= whole) {
      out += mantissa;
      out.append(whole - mantissa.size(), '0');
    } else {
      out += mantissa.substr(0, whole);
      out += '.';
      out += mantissa.substr(whole);
    }
  }
  return out;
}

RealParse ParseReal(std::string_view text, long double& value, bool allow_plus) {
  if (allow_plus && !text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return RealParse::kInvalid;
  // Only plain decimal spellings: from_chars would also take "inf" and "nan".
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) {
      return RealParse::kInvalid;
    }
  }
  if (text.front() == '+') return RealParse::kInvalid;
  long double v = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (res.ptr != end) return RealParse::kInvalid;
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: an underflow reads as 0.
    if (TooSmall(text)) {
      value = 0;
      return RealParse::kOk;
    }
    return RealParse::kOverflow;
  }
  if (res.ec != std::errc()) return RealParse::kInvalid;
  value = v;
  return RealParse::kOk;
}

bool FileValue(long double x, long double& kept) {
  if (!std::isfinite(x)) return false;
  long double read = 0;
  if (ParseReal(FormatGeneral(x, kCellDigits), read) != RealParse::kOk) return false;
  if (std::fabs(read) > static_cast<long double>(std::numeric_limits<double>::max())) return false;
  const double d = static_cast<double>(read);
  kept = std::fabs(d) < std::numeric_limits<double>::min() ? 0.0L : static_cast<long double>(d);
  return true;
}

std::string FileText(double x) {
  std::string text = FormatGeneral(x, kCellDigits);
  long double read = 0;
  if (!std::isfinite(x) ||
      (ParseReal(text, read) == RealParse::kOk && static_cast<double>(read) == x)) {
    return text;
  }
  return FormatGeneral(x, 17);
}

}  // namespace korvex::numeric
