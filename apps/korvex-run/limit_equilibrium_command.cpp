/*
 * Runs the limit-equilibrium check of one data file from the command line. Options can override
 * the factor, what it applies to and the passive method read from the settings beside the file,
 * and design::limit_equilibrium then works on the file's text. The result goes to `out` as one
 * JSON object or as indented text with one block per problem. The exit status is 2 for usage
 * errors, for unreadable or unusable data, or when no problem applies; otherwise it is 0.
 */
#include "limit_equilibrium_command.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "korvex/design/limit_equilibrium.h"
#include "summary_printer.h"

namespace korvex::run {
namespace {

// An absent value is written as JSON null.
std::string optional_number(const std::optional<double>& v) {
  return v ? json_number(*v) : std::string("null");
}

void print_json(std::ostream& out, const std::string& file, const design::LimitEquilibrium& le) {
  const design::LimitEquilibriumUnits& u = le.units;
  // The units object is built once and written both at the top level and inside each problem that
  // applies.
  std::ostringstream units;
  units << "{\"length\":" << json_string(u.length) << ",\"force\":" << json_string(u.force)
        << ",\"moment\":" << json_string(u.moment) << ",\"pressure\":" << json_string(u.pressure)
        << ",\"per_tieback\":" << json_string(u.per_support) << ",\"per\":\"unit width\"}";
  out << "{\"file\":" << json_string(file) << ",\"factor\":" << json_number(le.settings.Factor())
      << ",\"factor_on\":" << json_string(design::basis_name(le.settings.basis))
      << ",\"passive\":" << json_string(design::passive_method_name(le.settings.passive))
      << ",\"units\":" << units.str() << ",\"governing\":"
      << (le.governing ? std::to_string(le.problems[*le.governing].problem) : "null")
      << ",\"problems\":[";
  for (std::size_t i = 0; i < le.problems.size(); ++i) {
    const design::ProblemLimitEquilibrium& p = le.problems[i];
    out << (i ? "," : "") << "{\"problem\":" << p.problem << ",\"title\":" << json_string(p.title)
        << ",\"applies\":" << (p.applies ? "true" : "false");
    // A problem that does not apply carries only its number, its title, applies false and the
    // reason.
    if (!p.applies) {
      out << ",\"reason\":" << json_string(p.reason) << '}';
      continue;
    }
    out << ",\"method\":" << json_string(p.method) << ",\"factor\":" << json_number(p.factor)
        << ",\"factor_on\":" << json_string(p.factor_on)
        << ",\"required_embedment\":" << json_number(p.required_embedment)
        << ",\"embedment\":" << json_number(p.embedment)
        << ",\"factor_of_safety\":" << optional_number(p.factor_of_safety);
    // The note key is left out when the note is empty.
    if (!p.fos_note.empty()) out << ",\"factor_of_safety_note\":" << json_string(p.fos_note);
    out << ",\"shorter\":" << (p.shorter() ? "true" : "false")
        << ",\"max_moment\":" << json_number(p.max_moment)
        << ",\"max_moment_depth\":" << json_number(p.max_moment_depth)
        << ",\"support_force\":" << optional_number(p.support_force)
        << ",\"support_depth\":" << optional_number(p.support_depth)
        << ",\"support_force_per_tieback\":" << optional_number(p.support_force_per_tieback)
        << ",\"unplanned_excavation\":" << json_number(p.unplanned_excavation)
        << ",\"coefficients\":[";
    for (std::size_t k = 0; k < p.coefficients.size(); ++k) {
      const design::LayerCoefficient& c = p.coefficients[k];
      // Layers are numbered from 1, and type is written through operator<< without quotes.
      out << (k ? "," : "") << "{\"layer\":" << k + 1 << ",\"type\":" << c.type
          << ",\"top\":" << json_number(c.top) << ",\"bottom\":" << json_number(c.bottom)
          << ",\"ka\":" << json_number(c.ka) << ",\"kp\":" << json_number(c.kp) << '}';
    }
    out << "],\"notes\":[";
    for (std::size_t k = 0; k < p.notes.size(); ++k)
      out << (k ? "," : "") << json_string(p.notes[k]);
    out << "],\"units\":" << units.str() << '}';
  }
  out << "]}\n";
}

// Four significant digits, "." whatever the locale.
std::string short_number(double v) {
  std::ostringstream out;
  // The classic locale keeps "." as the decimal point. Precision 4 in the default format gives
  // four significant digits, so 1234.56 prints as 1235 and 0.000123456 as 0.0001235.
  out.imbue(std::locale::classic());
  out.precision(4);
  out << v;
  return out.str();
}

void print_text(std::ostream& out, const design::LimitEquilibrium& le) {
  const design::LimitEquilibriumUnits& u = le.units;
  for (const design::ProblemLimitEquilibrium& p : le.problems) {
    out << "Problem " << p.problem << ": " << p.title << '\n'
        << "  " << design::limit_equilibrium_line(le, p) << '\n';
    // A problem that does not apply gets only its title and its summary line.
    if (!p.applies) continue;
    out << "  method: " << p.method << "; largest moment " << short_number(p.max_moment) << ' '
        << u.moment << " at depth " << short_number(p.max_moment_depth) << ' ' << u.length << '\n';
    if (p.support_force_per_tieback)
      out << "  per tieback: " << short_number(*p.support_force_per_tieback) << ' ' << u.per_support
          << " along the tieback\n";
    for (std::size_t k = 0; k < p.coefficients.size(); ++k)
      out << "  layer " << k + 1 << ": ka " << short_number(p.coefficients[k].ka) << ", kp "
          << short_number(p.coefficients[k].kp) << '\n';
    for (const std::string& n : p.notes) out << "  " << n << '\n';
    const std::string w = design::limit_equilibrium_warning(le, p);
    if (!w.empty()) out << "  WARNING: " << w << '\n';
  }
  // The governing line appears only when there are several problems and one of them governs.
  if (le.problems.size() > 1 && le.governing)
    out << "Governing: problem " << le.problems[*le.governing].problem << '\n';
}

}  // namespace

int run_limit_equilibrium_command(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
  bool json = false;
  std::optional<double> factor;
  std::optional<design::FactorBasis> on;
  std::optional<design::PassiveMethod> passive;
  std::optional<std::string> file;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Checked before the option is matched, so each args[++i] below always has a value.
      const bool valued = a == "--factor" || a == "--on" || a == "--passive";
      if (valued && i + 1 >= args.size()) {
        err << "korvex-run: " << a << " needs a value\n";
        return 2;
      }
      if (a == "--json") {
        json = true;
      } else if (a == "--factor") {
        const std::string& v = args[++i];
        double f = 0;
        const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
        // Rejects trailing text, zero, negatives, NaN and infinity: "1.5" passes, while "1.5x",
        // "0" and "-2" fail.
        if (ec != std::errc() || p != v.data() + v.size() || !(f > 0) || !std::isfinite(f)) {
          err << "korvex-run: --factor needs a number more than 0, not \"" << v << "\"\n";
          return 2;
        }
        factor = f;
      } else if (a == "--on") {
        // A DesignError from this parser or the next one is caught below and gives status 2.
        on = design::parse_basis(args[++i]);
      } else if (a == "--passive") {
        passive = design::parse_passive_method(args[++i]);
      } else if (!a.empty() && a[0] == '-') {
        err << "korvex-run: unknown option " << a << " for --limit-equilibrium\n"
            << kLimitEquilibriumUsage;
        return 2;
      } else if (file) {
        err << "korvex-run: --limit-equilibrium takes one data file\n";
        return 2;
      } else {
        file = a;
      }
    }
  } catch (const design::DesignError& e) {
    err << "korvex-run: " << e.what() << '\n';
    return 2;
  }
  if (!file) {
    err << "usage:" << kLimitEquilibriumUsage;
    return 2;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream text;
  // An empty file inserts nothing into `text`, which sets failbit, so it is reported as unreadable
  // too.
  if (!in || !(text << in.rdbuf())) {
    err << "korvex-run: " << *file << " cannot be read\n";
    return 2;
  }
  design::LimitEquilibrium le;
  try {
    // The settings beside the data file are read first, and each option given overrides its own
    // field; options not given leave the file's values in place.
    design::LimitEquilibriumSettings s = design::read_limit_equilibrium_settings(*file);
    if (factor) s.factor = *factor;
    if (on) s.basis = *on;
    if (passive) s.passive = *passive;
    // This is only a warning, and only when the basis came from --on rather than from the settings
    // file; the run goes on.
    if (on == design::FactorBasis::Ec7Da1C2 && factor && *factor != design::kEc7FrictionFactor)
      err << "korvex-run: the EC7 DA1-2 set fixes its factors; --factor is not used\n";
    le = design::limit_equilibrium(text.str(), s);
  } catch (const design::DesignError& e) {
    err << "korvex-run: " << *file << ": " << e.what() << '\n';
    return 2;
  }
  if (json)
    print_json(out, *file, le);
  else
    print_text(out, le);
  // The result is printed first. When no problem applies, each problem's reason then goes to `err`
  // and the status is 2.
  if (!le.any()) {
    for (const design::ProblemLimitEquilibrium& p : le.problems)
      err << "korvex-run: " << *file << ": problem " << p.problem << ": " << p.reason << '\n';
    return 2;
  }
  return 0;
}

}  // namespace korvex::run
