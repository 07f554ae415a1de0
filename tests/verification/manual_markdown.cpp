#include "manual_markdown.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace korvex::verification {
namespace {

// Digits written by to_chars: "." and no grouping whatever the locale.
std::string chars_text(double v, std::chars_format format, int precision) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, format, precision);
  return ec == std::errc() ? std::string(buffer, end) : std::string("—");
}

std::string fixed_text(int decimals, double v) {
  return chars_text(v, std::chars_format::fixed, decimals);
}

std::string exponent_text(int decimals, double v) {
  return chars_text(v, std::chars_format::scientific, decimals);
}

// "-0.000" and the like read as zero; written without the sign.
std::string without_negative_zero(std::string s) {
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string cell_text(const std::string& s) {
  std::string out;
  for (char ch : s) out += ch == '|' ? '/' : ch;
  return out;
}

void write_case(std::ostringstream& md, const Case& c) {
  md << "### " << c.id << " " << c.title << "\n\n";
  md << "**Problem.** " << c.problem << "\n\n";
  md << "**Reference.** " << c.reference << "\n\n";
  if (!c.data_files.empty()) {
    md << "**Data " << (c.data_files.size() == 1 ? "file" : "files") << ".** ";
    for (std::size_t k = 0; k < c.data_files.size(); ++k)
      md << (k > 0 ? ", " : "") << "[" << c.data_files[k].name << "](data/" << c.data_files[k].name
         << ")";
    md << " (in `docs/verification/data`: `korvex-run` analyses them again, the desktop program "
          "opens them).\n\n";
  }
  md << "| Quantity | Reference | Computed | Diff. (%) | Tol. (%) | Verdict |\n";
  md << "|---|---:|---:|---:|---:|---|\n";
  for (const Comparison& r : c.rows)
    md << "| " << cell_text(r.quantity) << " | " << format_value(r.reference) << " | "
       << format_value(r.computed) << " | " << format_percent(r.difference_percent()) << " | "
       << format_tolerance(r.tolerance) << " | " << (r.passed() ? "pass" : "**FAIL**") << " |\n";
  md << "\n";
  for (const Figure& f : c.figures)
    md << "![" << f.caption << "](figures/" << f.name << ".svg)\n\n*" << f.caption << "*\n\n";
  if (!c.remark.empty()) md << c.remark << "\n\n";
}

// The table rows of each case of a manual, in the order of the cases.
struct CaseRows {
  std::string heading;
  std::vector<std::string> rows;
};

std::vector<CaseRows> checked_cases(const std::string& manual) {
  std::vector<CaseRows> cases;
  std::istringstream in(manual);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("### ", 0) == 0)
      cases.push_back({line.substr(4), {}});
    else if (line.rfind("| ", 0) == 0 && !cases.empty())
      cases.back().rows.push_back(line);
  }
  return cases;
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  std::string cell;
  while (std::getline(in, cell, '|')) {
    const auto first = cell.find_first_not_of(' ');
    const auto last = cell.find_last_not_of(' ');
    out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return out;
}

// A cell read as a number, with the value of one unit in its last digit.
bool read_number(const std::string& s, double& value, double& unit) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  const auto e = s.find_first_of("eE");
  const std::string mantissa = s.substr(0, e);
  const auto dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  int exponent = 0;
  if (e != std::string::npos) exponent = std::stoi(s.substr(e + 1));
  unit = std::pow(10.0, exponent - decimals);
  return true;
}

bool same_cell(const std::string& a, const std::string& b) {
  if (a == b) return true;
  double va, ua, vb, ub;
  if (!read_number(a, va, ua) || !read_number(b, vb, ub)) return false;
  return std::fabs(va - vb) <= 1.01 * std::max(ua, ub);
}

}  // namespace

std::string format_value(double v) {
  if (!std::isfinite(v)) return "—";
  if (v == 0.0) return "0";
  const double a = std::fabs(v);
  if (a >= 1e-4 && a < 1e7) {
    int magnitude = static_cast<int>(std::floor(std::log10(a)));
    // Rounding may carry into the next power of ten (9.99996 -> 10.000).
    std::string s = fixed_text(std::max(0, 4 - magnitude), v);
    const std::string digits = s.substr(s[0] == '-' ? 1 : 0);
    const std::size_t significant = digits.find_first_not_of("0.");
    std::size_t count = 0;
    for (std::size_t k = significant; k < digits.size(); ++k) count += digits[k] != '.';
    if (count > 5) s = fixed_text(std::max(0, 3 - magnitude), v);
    return without_negative_zero(s);
  }
  std::string s = exponent_text(4, v);
  // The exponent without a plus sign or leading zeros: 1.2345e7, 1.2345e-12.
  const auto e = s.find('e');
  std::string exponent = s.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent = exponent.substr(1);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return s.substr(0, e) + "e" + (negative ? "-" : "") + exponent;
}

std::string format_percent(double v) {
  if (!std::isfinite(v)) return "—";
  return without_negative_zero(fixed_text(3, v));
}

std::string format_tolerance(double v) {
  std::string s = fixed_text(2, v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string manual_markdown(const std::vector<Chapter>& chapters) {
  std::ostringstream md;
  std::size_t cases = 0, passed = 0, rows = 0;
  for (const Chapter& ch : chapters)
    for (const Case& c : ch.cases) {
      ++cases;
      passed += c.passed() ? 1 : 0;
      rows += c.rows.size();
    }
  md << "# Korvex verification manual\n\n";
  md << "Generated by `make verification` from the verification cases in `tests/verification`; "
        "`make test` runs the same cases as tests and fails when this text is out of date with "
        "them. Each case analyses a problem with the engine and sets what it computed against a "
        "closed-form solution or a published criterion, worked out independently of the "
        "engine's code. The difference is (computed − reference) / |reference|; a case passes "
        "when every difference lies within its tolerance. The formulas and rules themselves are "
        "in the technical manual (`docs/technical-manual.md`).\n\n";
  md << "Engine units are pounds and inches (English) or kilonewtons and metres (SI); each row "
        "names its unit.\n\n";
  md << "## Summary\n\n";
  md << cases << " cases, " << rows << " comparisons; " << passed << " of " << cases
     << " cases pass.\n\n";
  md << "| Case | Title | Comparisons | Verdict |\n|---|---|---:|---|\n";
  for (const Chapter& ch : chapters)
    for (const Case& c : ch.cases)
      md << "| " << c.id << " | " << c.title << " | " << c.rows.size() << " | "
         << (c.passed() ? "pass" : "**FAIL**") << " |\n";
  md << "\n";
  int number = 1;
  for (const Chapter& ch : chapters) {
    md << "## " << number++ << " " << ch.title << "\n\n" << ch.introduction << "\n\n";
    for (const Case& c : ch.cases) write_case(md, c);
  }
  return md.str();
}

std::vector<std::string> compare_manual_tables(const std::string& committed,
                                               const std::string& generated, std::size_t limit) {
  std::vector<std::string> out;
  const std::vector<CaseRows> a = checked_cases(committed), b = checked_cases(generated);
  auto find = [](const std::vector<CaseRows>& cases, const std::string& heading) {
    for (const CaseRows& c : cases)
      if (c.heading == heading) return &c;
    return static_cast<const CaseRows*>(nullptr);
  };
  auto note = [&](std::string text) {
    if (out.size() < limit) out.push_back(std::move(text));
  };
  for (const CaseRows& old : a)
    if (find(b, old.heading) == nullptr) note(old.heading + ": case no longer there");
  for (const CaseRows& now : b) {
    const CaseRows* old = find(a, now.heading);
    if (old == nullptr) {
      note(now.heading + ": new case");
      continue;
    }
    const std::size_t n = std::max(old->rows.size(), now.rows.size());
    for (std::size_t k = 0; k < n; ++k) {
      if (k >= old->rows.size()) {
        note(now.heading + ": new row \"" + now.rows[k] + "\"");
        continue;
      }
      if (k >= now.rows.size()) {
        note(now.heading + ": row no longer there \"" + old->rows[k] + "\"");
        continue;
      }
      const auto ca = cells(old->rows[k]), cb = cells(now.rows[k]);
      bool same = ca.size() == cb.size();
      // Reference, computed and difference may move by one unit in their
      // last digit; the quantity, the tolerance and the verdict may not.
      for (std::size_t i = 0; same && i < ca.size(); ++i)
        same = i >= 2 && i <= 4 ? same_cell(ca[i], cb[i]) : ca[i] == cb[i];
      if (!same)
        note(now.heading + ": committed \"" + old->rows[k] + "\", now \"" + now.rows[k] + "\"");
    }
  }
  return out;
}

}  // namespace korvex::verification
