/*
 * Renders a FileReport either as indented text or as one JSON object. Both forms walk the same
 * data: the checks, the output file names, then each problem's summary in that problem's engineer
 * units, with its section check matched by index. Texts pass through project::DecodeText before
 * they are shown or escaped. Numbers go through std::to_chars, so the decimal point never follows
 * the locale: four significant digits in text, ten in JSON.
 */
#include "summary_printer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "korvex/library/text_encoding.h"

namespace korvex::run {
namespace {

// A text as the terminal shows it: UTF-8 (see json_string).
std::string shown(const std::string& s) {
  // DecodeText is relied on to give UTF-8 whatever the text's encoding, so names and messages
  // print as the terminal expects.
  return project::DecodeText(s);
}

// A message of several lines, its later lines indented under its first.
std::string indented(const std::string& message, const char* indent) {
  std::string out;
  // Each newline is followed by the indent, so "a\nb" with "    " gives "a\n    b"; a trailing
  // newline leaves the indent at the end.
  for (const char c : shown(message)) {
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

// Four significant digits, "." whatever the locale.
std::string num(double v) {
  // Non-finite values get fixed words; finite ones are rounded to four significant digits in
  // general form, so 2.0 prints "2" and 123456 prints "1.235e+05".
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 4);
  return std::string(buf, r.ptr);
}

const char* status_name(FileStatus s) {
  switch (s) {
    case FileStatus::Solved:
      return "solved";
    case FileStatus::InputError:
      return "input-error";
    // Any status other than the two named ones, which here is EngineError, is reported as
    // "engine-error".
    default:
      return "engine-error";
  }
}

std::vector<std::string> console_lines(const std::string& console) {
  std::vector<std::string> out;
  std::istringstream in(console);
  for (std::string l; std::getline(in, l);) {
    // Leading spaces and carriage returns are cut, and lines made only of them are dropped, so a
    // blank progress line never shows.
    const auto b = l.find_first_not_of(" \r");
    if (b != std::string::npos) out.push_back(l.substr(b));
  }
  return out;
}

void print_extreme(std::ostream& out, const char* what, const std::optional<Extreme>& e,
                   const EngineerUnit& unit, const EngineerUnit& length) {
  // A problem without this extreme prints no line; the value and its depth are each converted by
  // their own unit.
  if (!e) return;
  out << "    largest " << what << " (signed) " << num(unit.of(e->value)) << ' ' << unit.name
      << " at depth " << num(length.of(e->depth)) << ' ' << length.name << '\n';
}

void json_extreme(std::ostream& out, const char* name, const std::optional<Extreme>& e,
                  const EngineerUnit& unit, const EngineerUnit& length) {
  out << '"' << name << "\":";
  // The key is always written, null when the extreme is absent, so every problem carries the same
  // keys.
  if (!e)
    out << "null";
  else
    out << "{\"value\":" << json_number(unit.of(e->value))
        << ",\"depth\":" << json_number(length.of(e->depth)) << '}';
}

void print_not_written(std::ostream& out, const FileReport& r) {
  out << "  not written: report " << shown(r.report_file) << "\n               plot   "
      << shown(r.plot_file) << "\n               monitor " << shown(r.monitor_file) << '\n';
}

}  // namespace

std::string json_number(double v) {
  // JSON has no infinity or NaN, hence null; ten significant digits keep more than the text form,
  // 1.0/3 giving 0.3333333333.
  if (!std::isfinite(v)) return "null";
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  return std::string(buf, r.ptr);
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : project::DecodeText(s)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Bytes of UTF-8 characters pass as they are: a JSON text is UTF-8
        // (escaped one by one they would name other characters); a text
        // that is not UTF-8 was read as Windows-1252 above.
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void print_text(std::ostream& out, const FileReport& r) {
  out << shown(r.data_file) << '\n';
  // Only doubts are listed here; refusals are not printed among the checks.
  for (const CheckFinding& c : r.checks)
    if (!c.refusal) out << "  check: " << indented(c.message, "    ") << '\n';
  // An engine error with nothing written stops after naming the outputs; one raised after the
  // outputs were written is reported below the problems instead.
  if (r.status == FileStatus::EngineError && !r.written) {
    out << "  engine error: " << indented(r.message, "    ") << '\n';
    print_not_written(out, r);
    return;
  }
  // Any other file with no outputs is reported as an input error, without problem summaries.
  if (!r.written) {
    out << "  input error: " << indented(r.message, "    ") << '\n';
    print_not_written(out, r);
    return;
  }
  out << "  report " << shown(r.report_file) << "\n  plot   " << shown(r.plot_file)
      << "\n  monitor " << shown(r.monitor_file) << '\n';
  // Problems are numbered from 1, and each is printed in the units of its own unit system.
  for (std::size_t i = 0; i < r.summary.problems.size(); ++i) {
    const ProblemSummary& p = r.summary.problems[i];
    const EngineerUnits u = engineer_units(p.unit_system);
    out << "  problem " << i + 1 << ": " << shown(p.heading) << '\n';
    for (const auto& w : p.warnings) out << "    " << shown(w) << '\n';
    // An unsolved problem still shows its warnings, but has no passes, extremes or tiebacks.
    if (!p.solved) {
      out << "    not solved\n";
      continue;
    }
    out << "    passes " << p.passes << ", " << (p.closed ? "closed" : "not closed") << '\n';
    for (const auto& c : p.conditions) out << "    " << c << '\n';
    print_extreme(out, "deflection", p.deflection, u.deflection, u.length);
    print_extreme(out, "moment", p.moment, u.moment, u.length);
    print_extreme(out, "shear", p.shear, u.force, u.length);
    // Tieback depths are converted with printed_depth rather than length, though both print the
    // length unit's name.
    for (const auto& t : p.tiebacks)
      out << "    tieback " << t.number << " at station " << t.station << " (depth "
          << num(u.printed_depth.of(t.depth)) << ' ' << u.length.name
          << "): " << num(u.force.of(t.per_tieback)) << ' ' << u.force.name << " per tieback, "
          << num(u.force.of(t.horizontal_per_station)) << ' ' << u.force.name
          << " horizontal per station (" << kTiebackForceSign << ")\n";
    // The section check list can be shorter than the problem list; the index guard keeps it from
    // being read past its end.
    if (i < r.section.size()) {
      out << "    " << r.section[i].SummaryLine() << '\n';
      if (r.section[i].overstressed()) out << "    warning: " << r.section[i].Warning() << '\n';
    }
  }
  if (!r.section_error.empty()) out << "  section check not made: " << r.section_error << '\n';
  // An engine error raised after the outputs were written ends the text; an input error also shows
  // the engine's console lines first.
  if (r.status == FileStatus::EngineError) {
    out << "  engine error: " << indented(r.message, "    ") << '\n';
  } else if (r.status == FileStatus::InputError) {
    // The engine's progress lines matter only when a run did not finish.
    for (const auto& l : console_lines(r.console)) out << "  console: " << shown(l) << '\n';
    out << "  input error: " << indented(r.message, "    ") << '\n';
    // The position is printed only for a line above zero, with the record after a comma when there
    // is one.
    if (r.error && r.error->line > 0)
      out << "    at line " << r.error->line << " of the data file"
          << (r.error->record.empty() ? std::string() : ", " + r.error->record) << '\n';
  }
}

void print_json(std::ostream& out, const FileReport& r) {
  // The file-level keys are written whatever the status, with empty strings, empty lists or null
  // in place of missing data.
  out << "{\"file\":" << json_string(r.data_file) << ",\"status\":\"" << status_name(r.status)
      << "\",\"message\":" << json_string(r.message) << ",\"report\":" << json_string(r.report_file)
      << ",\"plot\":" << json_string(r.plot_file) << ",\"monitor\":" << json_string(r.monitor_file)
      << ",\"written\":" << (r.written ? "true" : "false") << ",\"checks\":[";
  for (std::size_t i = 0; i < r.checks.size(); ++i) {
    const CheckFinding& c = r.checks[i];
    // The comma goes before each element but the first, the pattern every list below follows.
    out << (i ? "," : "") << "{\"kind\":\"" << (c.refusal ? "refusal" : "doubt")
        << "\",\"stage\":" << c.stage << ",\"message\":" << json_string(c.message) << '}';
  }
  out << "],\"error\":";
  if (r.error)
    out << "{\"message\":" << json_string(r.error->message)
        << ",\"record\":" << json_string(r.error->record) << ",\"line\":" << r.error->line << '}';
  else
    out << "null";
  out << ",\"console\":[";
  // These are the same trimmed console lines the text form shows, but here they are given for
  // every status.
  const auto lines = console_lines(r.console);
  for (std::size_t i = 0; i < lines.size(); ++i) out << (i ? "," : "") << json_string(lines[i]);
  out << "],\"problems\":[";
  for (std::size_t i = 0; i < r.summary.problems.size(); ++i) {
    const ProblemSummary& p = r.summary.problems[i];
    const EngineerUnits u = engineer_units(p.unit_system);
    out << (i ? "," : "") << "{\"heading\":" << json_string(p.heading)
        << ",\"solved\":" << (p.solved ? "true" : "false") << ",\"passes\":" << p.passes
        << ",\"closed\":" << (p.closed ? "true" : "false") << ",\"unit_system\":" << p.unit_system
        << ",\"conditions\":[";
    for (std::size_t k = 0; k < p.conditions.size(); ++k)
      out << (k ? "," : "") << json_string(p.conditions[k]);
    out << "],\"warnings\":[";
    for (std::size_t k = 0; k < p.warnings.size(); ++k)
      out << (k ? "," : "") << json_string(p.warnings[k]);
    out << "],";
    out << "\"units\":{\"length\":" << json_string(u.length.name)
        << ",\"deflection\":" << json_string(u.deflection.name)
        << ",\"force\":" << json_string(u.force.name)
        << ",\"moment\":" << json_string(u.moment.name)
        << ",\"tieback_forces\":" << json_string(kTiebackForceSign) << "},";
    json_extreme(out, "max_deflection", p.deflection, u.deflection, u.length);
    out << ',';
    json_extreme(out, "max_moment", p.moment, u.moment, u.length);
    out << ',';
    json_extreme(out, "max_shear", p.shear, u.force, u.length);
    out << ",\"tiebacks\":[";
    for (std::size_t k = 0; k < p.tiebacks.size(); ++k) {
      const auto& t = p.tiebacks[k];
      out << (k ? "," : "") << "{\"number\":" << t.number << ",\"station\":" << t.station
          << ",\"depth\":" << json_number(u.printed_depth.of(t.depth))
          << ",\"horizontal_per_station\":" << json_number(u.force.of(t.horizontal_per_station))
          << ",\"along_per_station\":" << json_number(u.force.of(t.along_per_station))
          << ",\"per_tieback\":" << json_number(u.force.of(t.per_tieback)) << '}';
    }
    out << ']';
    // section_check is added only for problems that have one, and section_error only when it is
    // not empty.
    if (i < r.section.size()) out << ",\"section_check\":" << r.section[i].Json();
    out << '}';
  }
  out << ']';
  if (!r.section_error.empty()) out << ",\"section_error\":" << json_string(r.section_error);
  out << '}';
}

}  // namespace korvex::run
