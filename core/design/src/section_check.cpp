/*
 * Checks a wall section against the bending moments of an analysis, and keeps its settings as
 * "name = value" lines in a file beside the data file. parse_section_settings turns that text into
 * an optional section modulus, allowable stress and allowable moment. check_section converts them
 * to engine units with the unit system's Scale and gives each depth's utilization, |M| over the
 * allowable moment. section_run_text runs the check for every problem and gathers the message and
 * the warnings. Limit equilibrium keeps its lines in the same file: the parser here skips them and
 * write_section_settings carries them over.
 */
#include "korvex/design/section_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/library/run_summary.h"

namespace korvex::design {
namespace {

// The fewest significant digits that read back to the same value, in plain
// decimal where it is short ("0.0005", "200000").
std::string Number(double v) {
  // Tries 1, 2, ... significant digits until the text reads back as v, and stops trying at 17.
  char buffer[40];
  for (int digits = 1;; ++digits) {
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    double back = 0;
    std::from_chars(buffer, r.ptr, back);
    if (back != v && digits < 17) continue;
    // Between exponents -6 and 15 the same digits are rewritten in fixed form with digits - 1 -
    // exponent decimals. For 0.0005 (exponent -4, 1 digit) that is 4 decimals, giving "0.0005";
    // for 200000 (exponent 5) it is 0 decimals, giving "200000".
    const int exponent = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // Outside that range the general form stays, possibly in exponent notation.
    if (exponent < -6 || exponent > 15) return std::string(buffer, r.ptr);
    const auto f = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed,
                                 std::max(0, digits - 1 - exponent));
    return std::string(buffer, f.ptr);
  }
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Engine moment (lb-in or kN-m) per display moment, and engine stress per
// display stress (psi per ksi; kPa is kN/m^2 already).
struct Scale {
  double moment, stress;
};
Scale ScaleOf(int unit_system) {
  // English: 12 in per ft times 1000 lb per kip gives 12000, and 1000 psi make a ksi. SI needs no
  // scaling. Any other system raises.
  if (unit_system == 1) return {12000.0, 1000.0};
  if (unit_system == 2) return {1.0, 1.0};
  throw DesignError(
      "The section check needs English or SI units: the symbolic unit system has none to read "
      "the section's values in.");
}

// An absent value passes. A given one must be positive and finite, so NaN fails as well.
void Positive(const std::optional<double>& v, const char* name) {
  if (v && !(*v > 0 && std::isfinite(*v)))
    throw DesignError(std::string("The ") + name + " must be more than 0.");
}

}  // namespace

std::string section_settings_file(const std::string& data_file) {
  return project::with_extension(data_file, ".kv5c");
}

// Stricter than the limit equilibrium parser: any non-empty line without '=' is refused. A key
// given twice keeps its last value.
SectionSettings parse_section_settings(const std::string& text) {
  SectionSettings s;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    const std::string where = "Line " + std::to_string(number) + " of the section settings: ";
    if (eq == std::string::npos)
      throw DesignError(where + "\"" + line + "\" is not \"name = value\".");
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    // Skipped before the number check, because limit_equilibrium_on and limit_equilibrium_passive
    // hold words, not numbers.
    if (is_limit_equilibrium_key(key)) continue;  // limit equilibrium's own lines
    double v = 0;
    const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || p != value.data() + value.size() || !(v > 0) || !std::isfinite(v))
      throw DesignError(where + key + " needs a number more than 0, not \"" + value + "\".");
    if (key == "section_modulus")
      s.section_modulus = v;
    else if (key == "allowable_stress")
      s.allowable_stress = v;
    else if (key == "allowable_moment")
      s.allowable_moment = v;
    else
      throw DesignError(where + "unknown name \"" + key +
                        "\" (section_modulus, allowable_stress, allowable_moment).");
  }
  return s;
}

// The header comment comes first, then only the values that are set, each in Number's short form.
std::string section_settings_text(const SectionSettings& s) {
  std::string out =
      "# section check: section modulus (in^3 or m^3), allowable stress (ksi or kPa)\n"
      "# or allowable moment (kip-ft or kN-m)\n";
  if (s.section_modulus) out += "section_modulus = " + Number(*s.section_modulus) + "\n";
  if (s.allowable_stress) out += "allowable_stress = " + Number(*s.allowable_stress) + "\n";
  if (s.allowable_moment) out += "allowable_moment = " + Number(*s.allowable_moment) + "\n";
  return out;
}

SectionSettings read_section_settings(const std::string& data_file) {
  std::ifstream in(section_settings_file(data_file), std::ios::binary);
  // A missing file means no settings, and so no check. A file that is present but malformed raises
  // through the parser.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return parse_section_settings(text.str());
}

void write_section_settings(const std::string& data_file, const SectionSettings& settings) {
  const std::string path = section_settings_file(data_file);
  // Limit equilibrium's lines in the same file stay as they are.
  std::string kept;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // When the file is absent the loop never runs, so kept stays empty.
    while (in && std::getline(in, line)) {
      const std::string content = Trim(line.substr(0, line.find('#')));
      const std::size_t eq = content.find('=');
      // Keeps exactly what with_limit_equilibrium_settings writes: its header comments and its
      // keys.
      if (line.rfind("# limit equilibrium", 0) == 0 ||
          (eq != std::string::npos && is_limit_equilibrium_key(Trim(content.substr(0, eq)))))
        kept += line + "\n";
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Section lines come first and limit equilibrium lines after. Both parsers accept either order.
  out << section_settings_text(settings) << kept;
  out.close();
  if (!out) throw DesignError("The section settings file " + path + " could not be written.");
}

std::string SectionCheck::Warning() const {
  if (!overstressed()) return {};
  std::ostringstream text;
  text.precision(3);
  text << "The section is overstressed: the largest utilization is " << largest << " at depth "
       << largest_depth << ' ' << length_unit << " (more than 1).";
  return text.str();
}

std::string SectionCheck::UtilizationText() const {
  std::ostringstream text;
  text.precision(4);
  text << "largest utilization " << largest << " at depth " << largest_depth << ' ' << length_unit
       << " (allowable moment " << allowable_moment << ' ' << moment_unit << ')';
  return text.str();
}

// to_chars ignores the locale, so the JSON always has a period as its decimal point, with ten
// significant digits.
std::string SectionCheck::Json() const {
  auto n = [](double v) {
    char buffer[40];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
    return std::string(buffer, r.ptr);
  };
  return "{\"largest_utilization\":" + n(largest) + ",\"depth\":" + n(largest_depth) +
         ",\"allowable_moment\":" + n(allowable_moment) +
         ",\"overstressed\":" + (overstressed() ? "true" : "false") + "}";
}

std::optional<SectionCheck> check_section(const engine::ProblemResult& problem,
                                          const SectionSettings& settings) {
  Positive(settings.section_modulus, "section modulus");
  Positive(settings.allowable_stress, "allowable stress");
  Positive(settings.allowable_moment, "allowable moment");
  // A given allowable moment is used. Otherwise both the stress and the modulus are needed, and
  // the allowable moment is stress times modulus. With neither, nullopt means there is nothing to
  // check.
  const bool from_stress = settings.allowable_stress && settings.section_modulus;
  if (!settings.allowable_moment && !from_stress) return std::nullopt;
  const Scale scale = ScaleOf(problem.unit_system);
  const project::EngineerUnits u = project::engineer_units(problem.unit_system);
  // S in in^3 or m^3 is already in engine units; stress engine = display * scale.
  const double modulus = settings.section_modulus.value_or(0);
  // English example: 30 ksi times 50 in^3 gives 30000 psi × 50 = 1.5e6 lb-in, which shows as 1.5e6
  // / 12000 = 125 kip-ft.
  const double allowable = settings.allowable_moment
                               ? *settings.allowable_moment * scale.moment
                               : *settings.allowable_stress * scale.stress * modulus;
  SectionCheck c;
  c.allowable_moment = allowable / scale.moment;
  c.length_unit = u.length.name;
  c.moment_unit = u.moment.name;
  // Each moment gives one row, and a depth missing for it is taken as 0. Only a strictly larger
  // utilization moves largest, so on a tie the first depth is kept.
  for (std::size_t i = 0; i < problem.moment.size(); ++i) {
    const double m = std::fabs(problem.moment[i]);
    const double depth = i < problem.depth.size() ? problem.depth[i] : 0;
    c.depth.push_back(u.length.of(depth));
    // |M| / S is in engine stress (psi in English); dividing by scale.stress gives ksi.
    if (modulus > 0) c.stress.push_back(m / modulus / scale.stress);
    c.utilization.push_back(m / allowable);
    if (c.utilization.back() > c.largest) {
      c.largest = c.utilization.back();
      c.largest_depth = c.depth.back();
    }
  }
  return c;
}

SectionRunText section_run_text(const engine::Analysis& analysis, const std::string& data_file) {
  SectionRunText out;
  try {
    const SectionSettings settings = read_section_settings(data_file);
    if (settings.Empty()) return out;
    for (std::size_t i = 0; i < analysis.problems.size(); ++i) {
      const std::optional<SectionCheck> c = check_section(analysis.problems[i], settings);
      // Settings that yield no allowable moment stop the check for the whole run.
      if (!c) throw DesignError(kNoAllowableMoment);
      const std::string problem = "Problem " + std::to_string(i + 1) + ": ";
      out.information += "\n  " + problem + c->UtilizationText();
      if (c->overstressed())
        out.warning += (out.warning.empty() ? "" : "\n") + problem + c->Warning();
    }
    if (!out.information.empty()) out.information = "\n\nSection check:" + out.information;
  } catch (const DesignError& e) {
    // Any error ends the check for all problems: the text gives the reason and the warnings
    // gathered are dropped.
    out.information = std::string("\n\nSection check not made: ") + e.what();
    out.warning.clear();
  }
  if (!out.warning.empty())
    out.warning += "\nCheck the section under Computation > Section Check...";
  return out;
}

}  // namespace korvex::design
