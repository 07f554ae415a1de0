// The settings of limit equilibrium in the design settings file beside the
// data file, next to the section check's lines.
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/design/section_check.h"

namespace korvex::design {
namespace {

// Every key the limit equilibrium lines use starts with this. is_limit_equilibrium_key tests for
// it, and both parsers use that test to tell the two sets of lines in the shared file apart.
constexpr std::string_view kPrefix = "limit_equilibrium_";

// Strips spaces, tabs and carriage returns from both ends. A line holding only those gives an
// empty string before substr is reached.
std::string Trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

// Shortest text that reads back to the same value.
std::string Number(double v) {
  // With no format or precision, to_chars writes the shortest form that parses back to exactly v.
  // Its output has no terminator, so the string is taken from buffer to r.ptr.
  char buffer[40];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

}  // namespace

// Any basis other than Passive or Ec7Da1C2 is written "strength". Each name written is one
// parse_basis accepts.
std::string basis_name(FactorBasis basis) {
  switch (basis) {
    case FactorBasis::Passive:
      return "passive";
    case FactorBasis::Ec7Da1C2:
      return "ec7-da1-2";
    default:
      return "strength";
  }
}

// Anything not Rankine is written "as-springs", which parse_passive_method reads back as
// AsSprings.
std::string passive_method_name(PassiveMethod method) {
  return method == PassiveMethod::Rankine ? "rankine" : "as-springs";
}

// Matches exactly and is case-sensitive, on a value the caller has already trimmed.
FactorBasis parse_basis(std::string_view name) {
  if (name == "strength") return FactorBasis::Strength;
  if (name == "passive") return FactorBasis::Passive;
  if (name == "ec7-da1-2") return FactorBasis::Ec7Da1C2;
  throw DesignError("The factor is on \"strength\", \"passive\" or \"ec7-da1-2\", not \"" +
                    std::string(name) + "\".");
}

PassiveMethod parse_passive_method(std::string_view name) {
  if (name == "as-springs") return PassiveMethod::AsSprings;
  if (name == "rankine") return PassiveMethod::Rankine;
  throw DesignError("The passive coefficient is \"as-springs\" or \"rankine\", not \"" +
                    std::string(name) + "\".");
}

// Under the EC7 set the stored factor is ignored. The set's friction factor stands as F, which
// factors_of reads as the set itself.
double LimitEquilibriumSettings::Factor() const {
  return basis == FactorBasis::Ec7Da1C2 ? kEc7FrictionFactor : factor;
}

// The classic locale keeps the decimal point a period. Precision 4 gives four significant digits,
// so 1.23456 prints "1.235".
std::string LimitEquilibriumSettings::Describe() const {
  if (basis == FactorBasis::Ec7Da1C2) return "EC7 DA1-2";
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(4);
  out << "F = " << factor << " on " << basis_name(basis);
  return out.str();
}

// substr clamps a key shorter than the prefix, so such a key compares unequal and gives false.
bool is_limit_equilibrium_key(std::string_view key) {
  return key.substr(0, kPrefix.size()) == kPrefix;
}

// Starts from the defaults and overrides only the keys found; a key given twice keeps its last
// value. Lines without '=' and keys without the prefix (the section check's) are skipped.
LimitEquilibriumSettings parse_limit_equilibrium_settings(const std::string& text) {
  LimitEquilibriumSettings s;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Everything from the first '#' on is comment. When there is no '#', substr with npos keeps
    // the whole line.
    line = Trim(line.substr(0, line.find('#')));
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(std::string_view(line).substr(0, eq));
    const std::string value = Trim(std::string_view(line).substr(eq + 1));
    if (!is_limit_equilibrium_key(key)) continue;
    const std::string where = "Line " + std::to_string(number) + " of the design settings: ";
    try {
      if (key == "limit_equilibrium_factor") {
        double v = 0;
        // The whole value must parse to a finite number above 0. "1.5x", "0", "-2", "nan", "inf"
        // and an empty value are all refused.
        const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || p != value.data() + value.size() || !(v > 0) || !std::isfinite(v))
          throw DesignError("the factor needs a number more than 0, not \"" + value + "\".");
        s.factor = v;
      } else if (key == "limit_equilibrium_on") {
        s.basis = parse_basis(value);
      } else if (key == "limit_equilibrium_passive") {
        s.passive = parse_passive_method(value);
      } else {
        // A key with the prefix but a wrong name is refused rather than skipped, and the message
        // names the three valid keys.
        throw DesignError("unknown name \"" + key +
                          "\" (limit_equilibrium_factor, limit_equilibrium_on, "
                          "limit_equilibrium_passive).");
      }
    } catch (const DesignError& e) {
      // Errors from every branch, parse_basis's included, are raised again with their file line
      // number in front.
      throw DesignError(where + e.what());
    }
  }
  return s;
}

// Drops every existing limit equilibrium key line and every line that starts "# limit
// equilibrium", and keeps the rest in order. It then appends a fresh header and all three keys, so
// rewriting never leaves two copies.
std::string with_limit_equilibrium_settings(const std::string& text,
                                            const LimitEquilibriumSettings& s) {
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string content = Trim(line.substr(0, line.find('#')));
    const std::size_t eq = content.find('=');
    if (eq != std::string::npos && is_limit_equilibrium_key(Trim(content.substr(0, eq)))) continue;
    if (line.rfind("# limit equilibrium", 0) == 0) continue;
    out += line + "\n";
  }
  out +=
      "# limit equilibrium: factor F on strength, passive or the ec7-da1-2 set;\n"
      "# passive coefficient as-springs or rankine\n";
  out += "limit_equilibrium_factor = " + Number(s.factor) + "\n";
  out += "limit_equilibrium_on = " + basis_name(s.basis) + "\n";
  out += "limit_equilibrium_passive = " + passive_method_name(s.passive) + "\n";
  return out;
}

namespace {
// A missing or unreadable file reads as empty text, which parses to the defaults.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

LimitEquilibriumSettings read_limit_equilibrium_settings(const std::string& data_file) {
  return parse_limit_equilibrium_settings(ReadText(section_settings_file(data_file)));
}

void write_limit_equilibrium_settings(const std::string& data_file,
                                      const LimitEquilibriumSettings& settings) {
  const std::string path = section_settings_file(data_file);
  const std::string text = with_limit_equilibrium_settings(ReadText(path), settings);
  // close flushes the buffer, so the state check after it catches a failed write as well as a
  // failed open.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw DesignError("The design settings file " + path + " could not be written.");
}

}  // namespace korvex::design
