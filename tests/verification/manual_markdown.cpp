/*
 * Turns verification results into the manual's Markdown and compares the tables of two manuals.
 * manual_markdown writes the introduction, the summary table and then each chapter's cases through
 * write_case. Numbers go through to_chars, so the text does not depend on the locale.
 * compare_manual_tables splits both texts into row lists by "### " headings (checked_cases),
 * matches cases by heading and rows by position, and lets the numeric cells of comparison rows
 * differ by one unit in their last printed digit (same_cell). It stops recording after limit
 * differences.
 */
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
  // A conversion that does not fit the buffer prints as an em dash, the same mark format_value
  // uses for values that are not finite.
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
  // Drops the sign only when the rest is zeros and a point: "-0.000" becomes "0.000", but "-0.001"
  // is kept.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string cell_text(const std::string& s) {
  std::string out;
  // A '|' inside the quantity would split the table cell, so it is written as '/'.
  for (char ch : s) out += ch == '|' ? '/' : ch;
  return out;
}

std::string kind_text(Basis b) {
  std::string t = basis_text(b);
  // Turns the first character into a capital by ASCII arithmetic, so basis_text has to start with
  // a lowercase letter.
  t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

void write_case(std::ostringstream& md, const Case& c) {
  md << "### " << c.id << " " << c.title << "\n\n";
  md << "**Kind.** " << kind_text(c.basis) << ".";
  if (!c.basis_note.empty()) md << " " << c.basis_note;
  md << "\n\n";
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
  // Seven columns give the eight cells of kComparisonCells and match the seven-column widths that
  // write_pdf applies.
  md << "| Quantity | Reference | Computed | Diff. (%) | Sampling (%) | Tol. (%) | Verdict |\n";
  md << "|---|---:|---:|---:|---:|---:|---|\n";
  for (const Comparison& r : c.rows)
    md << "| " << cell_text(r.quantity) << " | " << format_value(r.reference) << " | "
       << format_value(r.computed) << " | " << format_percent(r.difference_percent()) << " | "
       << format_percent(r.sampling_percent()) << " | " << format_tolerance(r.tolerance) << " | "
       << (r.passed() ? "pass" : "**FAIL**") << " |\n";
  md << "\n";
  for (const Figure& f : c.figures)
    md << "![" << f.caption << "](figures/" << f.name << ".svg)\n\n*" << f.caption << "*\n\n";
  if (!c.remark.empty()) md << c.remark << "\n\n";
}

// The table rows of each case of a manual, in the order of the cases; the
// rows of the summary (the tables before the first case) come first, under
// the heading "Summary".
struct CaseRows {
  std::string heading;
  std::vector<std::string> rows;
};

constexpr const char* kSummary = "Summary";
// The cells of a comparison row as cells() splits it: the empty one before
// the first bar, then the seven columns.
constexpr std::size_t kComparisonCells = 8;

std::vector<CaseRows> checked_cases(const std::string& manual) {
  std::vector<CaseRows> cases{{kSummary, {}}};
  std::istringstream in(manual);
  std::string line;
  while (std::getline(in, line)) {
    // Strips '\r' so a committed file with CRLF line ends still compares equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Rows are lines starting "| ", so separator lines such as "|---|" are left out while header
    // rows are kept. Rows before the first "### " heading go to the Summary entry.
    if (line.rfind("### ", 0) == 0)
      cases.push_back({line.substr(4), {}});
    else if (line.rfind("| ", 0) == 0)
      cases.back().rows.push_back(line);
  }
  return cases;
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  std::string cell;
  // The text before the first '|' gives an empty first cell. Nothing follows the last '|', so no
  // trailing cell is added: "| a | b |" gives "", "a", "b".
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
  // The larger unit of the two is used, so "10.000" against "9.9999" is judged to 0.001. The
  // factor 1.01 lets an exact one-unit step pass despite rounding: "0.123" against "0.124"
  // matches.
  return std::fabs(va - vb) <= 1.01 * std::max(ua, ub);
}

}  // namespace

std::string format_value(double v) {
  if (!std::isfinite(v)) return "—";
  if (v == 0.0) return "0";
  const double a = std::fabs(v);
  // Gives five significant digits in fixed notation: 123.456 has magnitude 2, gets 2 decimals and
  // prints "123.46". 9.99996 first prints "10.0000", which has six digits from its first non-zero,
  // so it is printed again with one decimal fewer as "10.000".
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
  // Values outside 1e-4..1e7 use four decimals in scientific form; to_chars writes the exponent as
  // "e+07" or "e-05".
  std::string s = exponent_text(4, v);
  // The exponent without a plus sign or leading zeros: 1.2345e7, 1.2345e-12.
  const auto e = s.find('e');
  std::string exponent = s.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent = exponent.substr(1);
  // Leading zeros are removed but at least one digit stays, so "+00" becomes "0".
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return s.substr(0, e) + "e" + (negative ? "-" : "") + exponent;
}

std::string format_percent(double v) {
  if (!std::isfinite(v)) return "—";
  return without_negative_zero(fixed_text(3, v));
}

std::string format_tolerance(double v) {
  // Trailing zeros and then a bare point are trimmed: 0.50 gives "0.5", 2.00 gives "2", 0 gives
  // "0".
  std::string s = fixed_text(2, v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string manual_markdown(const std::vector<Chapter>& chapters) {
  std::ostringstream md;
  // Totals are counted before writing because the summary comes ahead of the cases.
  std::size_t cases = 0, passed = 0, rows = 0;
  for (const Chapter& ch : chapters)
    for (const Case& c : ch.cases) {
      ++cases;
      passed += c.passed() ? 1 : 0;
      rows += c.rows.size();
    }
  md << "# Korvex verification manual\n\n";
  md << "Generated by `make verification` from the verification cases in `tests/verification`; "
        "`make test` runs the same cases as tests and fails when a case leaves its tolerance or "
        "when the tables of this text are out of date with the cases. Each case analyses a "
        "problem with the engine and sets what it computed against a reference worked out in "
        "the case's code without the engine's code. The formulas and rules themselves are in "
        "the technical manual (`docs/technical-manual.md`).\n\n";
  md << "**What each case is.** Every case says which of three kinds it is:\n\n"
        "- *Independent reference* (closed form, published table or worked example): an answer "
        "worked out by other means than the program's formulas. These cases verify the program.\n"
        "- *Transcription check*: the program's own formula, retyped from its published source. "
        "It shows that the formula is coded as published; it cannot show that the formula is "
        "right or suits the problem.\n"
        "- *Self-consistency check*: the program against another run of itself (a tighter "
        "rule, or the same rule in another form). It shows what a rule of the program costs or "
        "that it holds together, nothing more.\n\n";
  md << "**Where the comparison is made.** Each reference is evaluated where it defines the "
        "quantity (its own depth, deflection or station), and the program's result is read "
        "there as the program itself reads it: linearly between its pressure points or between "
        "the points of a p-y curve. Where the program samples the quantity in its own way (a "
        "grid of depths, the 17 points of a curve, the curve file's nine significant digits), "
        "the **Sampling** column gives the difference that "
        "sampling makes: the reference worked out the program's way, less the reference, in per "
        "cent of the reference. The difference is (computed − reference) / |reference|; a row "
        "passes when the difference less the sampling lies within the tolerance, so a "
        "difference the sampling explains is shown, not hidden, and anything beyond it "
        "fails.\n\n";
  md << "Engine units are pounds and inches (English) or kilonewtons and metres (SI); each row "
        "names its unit.\n\n";
  md << "## Summary\n\n";
  std::size_t kinds[3] = {0, 0, 0};
  for (const Chapter& ch : chapters)
    for (const Case& c : ch.cases)
      ++kinds[independent(c.basis) ? 0 : (c.basis == Basis::kTranscription ? 1 : 2)];
  md << cases << " cases, " << rows << " comparisons; " << passed << " of " << cases
     << " cases pass. " << kinds[0] << " cases against an independent reference, " << kinds[1]
     << " transcription checks, " << kinds[2] << " self-consistency checks.\n\n";
  md << "| Case | Title | Kind | Comparisons | Verdict |\n|---|---|---|---:|---|\n";
  for (const Chapter& ch : chapters)
    for (const Case& c : ch.cases)
      md << "| " << c.id << " | " << c.title << " | " << basis_text(c.basis) << " | "
         << c.rows.size() << " | " << (c.passed() ? "pass" : "**FAIL**") << " |\n";
  md << "\n";
  int number = 1;
  for (const Chapter& ch : chapters) {
    md << "## " << number++ << " " << ch.title << "\n\n" << ch.introduction << "\n\n";
    for (const Case& c : ch.cases) write_case(md, c);
  }
  // The planned cases take the chapter number after the last chapter.
  md << "## " << number << " Planned cases\n\n"
     << "Cases that a checker would expect and that are not here yet, with the reason.\n\n";
  for (const std::string& p : planned_cases()) md << "- " << p << "\n";
  md << "\n";
  return md.str();
}

std::vector<std::string> compare_manual_tables(const std::string& committed,
                                               const std::string& generated, std::size_t limit) {
  std::vector<std::string> out;
  const std::vector<CaseRows> a = checked_cases(committed), b = checked_cases(generated);
  // Returns the first case with that heading, so with duplicate headings every later one is
  // matched against the first.
  auto find = [](const std::vector<CaseRows>& cases, const std::string& heading) {
    for (const CaseRows& c : cases)
      if (c.heading == heading) return &c;
    return static_cast<const CaseRows*>(nullptr);
  };
  auto note = [&](std::string text) {
    if (out.size() < limit) out.push_back(std::move(text));
  };
  // Cases missing from the generated manual are reported first, then the new cases and row
  // differences in the generated order.
  for (const CaseRows& old : a)
    if (find(b, old.heading) == nullptr) note(old.heading + ": case no longer there");
  for (const CaseRows& now : b) {
    const CaseRows* old = find(a, now.heading);
    if (old == nullptr) {
      note(now.heading + ": new case");
      continue;
    }
    const std::size_t n = std::max(old->rows.size(), now.rows.size());
    // Rows are paired by position, so one inserted row shows as a difference in every row after it
    // as well.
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
      // In a comparison row, reference, computed, difference and sampling
      // may move by one unit in their last digit; the quantity, the
      // tolerance and the verdict may not, nor any cell of the summary.
      const bool comparison = ca.size() == kComparisonCells;
      for (std::size_t i = 0; same && i < ca.size(); ++i)
        same = comparison && i >= 2 && i <= 5 ? same_cell(ca[i], cb[i]) : ca[i] == cb[i];
      if (!same)
        note(now.heading + ": committed \"" + old->rows[k] + "\", now \"" + now.rows[k] + "\"");
    }
  }
  return out;
}

}  // namespace korvex::verification
