#pragma once
// The verification manual as Markdown, and the comparison of its tables with
// a committed copy. Numbers are written with a fixed number of digits and
// "." whatever the locale, so the text is the same on every run.
#include <string>
#include <vector>

#include "verification_cases.h"

namespace korvex::verification {

// Five significant digits: plain decimals from 1E-4 to below 1E7,
// d.dddde±X otherwise; "0" for zero, "—" for a value that is not finite.
std::string format_value(double v);
// A difference in per cent with three decimals ("0.000" for a negative zero).
std::string format_percent(double v);
// A tolerance in per cent, without trailing zeros.
std::string format_tolerance(double v);

// The whole manual; figures are referenced as figures/<name>.svg.
std::string manual_markdown(const std::vector<Chapter>& chapters);

// The differences between the case headings and table rows of two manuals,
// one text each (at most `limit`). A number may differ by one unit in its
// last printed digit; every other cell must be the same.
std::vector<std::string> compare_manual_tables(const std::string& committed,
                                               const std::string& generated,
                                               std::size_t limit = 20);

}  // namespace korvex::verification
