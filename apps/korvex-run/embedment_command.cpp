/*
 * Runs the embedment study of one data file from the command line. The arguments set the range
 * (start, step count, tolerance) and the output form, and the file is read whole.
 * design::run_embedment_study then analyses texts through a callback that runs engine::analyse.
 * The rows come out on `out` as CSV or as one JSON object. With CSV, the settling verdict, each
 * row's notes and the engineer's note go to `err`. Usage and data problems return 2 and a finished
 * study returns 0.
 */
#include "embedment_command.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "korvex/design/embedment_study.h"
#include "summary_printer.h"

namespace korvex::run {
namespace {

// CSV field: quoted when it holds a separator or a quote.
std::string field(const std::string& s) {
  // A field without a comma, quote or newline is written as it is. Otherwise it is wrapped in
  // quotes with each quote doubled, so the text a"b becomes "a""b".
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  // The separator goes only between items: {"a","b","c"} with "; " gives "a; b; c", and an empty
  // list gives an empty string.
  for (const std::string& s : items) out += (out.empty() ? "" : separator) + s;
  return out;
}

bool parse_number(const std::string& text, double& value) {
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Accepts only text that from_chars uses up entirely and whose value is finite: "12" and "2.5"
  // pass, while "12x", " 12" and "inf" fail.
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(value);
}

void print_csv(std::ostream& out, const design::EmbedmentStudy& s) {
  const project::EngineerUnits& u = s.units;
  out << "embedment (" << u.length.name << "),head deflection (" << u.deflection.name
      << "),tip deflection (" << u.deflection.name << "),max moment (" << u.moment.name
      << "),max shear (" << u.force.name << "),closed,conditions";
  // The per-problem column appears only when there is more than one problem, so the header and
  // every row have the same number of fields.
  if (s.problems > 1) out << ",problems closed";
  out << ",mark\n";
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const design::StudyRow& r = s.rows[i];
    out << json_number(r.embedment) << ',';
    if (r.solved) {
      out << json_number(r.head_deflection) << ',' << json_number(r.tip_deflection) << ','
          << json_number(r.max_moment.value) << ',' << json_number(r.max_shear.value) << ','
          << (r.closed ? "yes" : "no") << ',' << field(joined(r.conditions, "; "));
    } else {
      // An unsolved row leaves the four result fields empty, writes "no" under closed and puts its
      // error where the conditions go.
      out << ",,,,no," << field(r.error);
    }
    if (s.problems > 1) {
      std::vector<std::string> closed;
      for (bool c : r.problem_closed) closed.emplace_back(c ? "yes" : "no");
      // The closure of each problem goes into one field as yes/no words separated by spaces.
      out << ',' << joined(closed, " ");
    }
    std::vector<std::string> mark;
    if (r.current) mark.emplace_back("current");
    // settled is an optional index, so the comparison is true only for the settled row and never
    // when nothing settled.
    if (s.settled == i) mark.emplace_back("settled");
    out << ',' << joined(mark, " ") << '\n';
  }
}

void print_json(std::ostream& out, const std::string& file, const design::EmbedmentStudy& s) {
  const project::EngineerUnits& u = s.units;
  out << "{\"file\":" << json_string(file)
      << ",\"units\":{\"embedment\":" << json_string(u.length.name)
      << ",\"deflection\":" << json_string(u.deflection.name)
      << ",\"moment\":" << json_string(u.moment.name) << ",\"shear\":" << json_string(u.force.name)
      << ",\"depth\":" << json_string(u.length.name)
      << "},\"free_height\":" << json_number(s.free_height)
      << ",\"current_embedment\":" << json_number(s.current_embedment)
      << ",\"tolerance\":" << json_number(s.tolerance) << ",\"settled_embedment\":"
      << (s.settled ? json_number(s.rows[*s.settled].embedment) : std::string("null"))
      << ",\"note\":" << json_string(design::kEngineerDecision) << ",\"rows\":[";
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const design::StudyRow& r = s.rows[i];
    if (i) out << ',';
    out << "{\"embedment\":" << json_number(r.embedment) << ",\"node_count\":" << r.node_count;
    if (r.solved) {
      out << ",\"head_deflection\":" << json_number(r.head_deflection)
          << ",\"tip_deflection\":" << json_number(r.tip_deflection)
          << ",\"max_moment\":{\"value\":" << json_number(r.max_moment.value)
          << ",\"depth\":" << json_number(r.max_moment.depth) << '}'
          << ",\"max_shear\":{\"value\":" << json_number(r.max_shear.value)
          << ",\"depth\":" << json_number(r.max_shear.depth) << '}';
    } else {
      // Unsolved rows keep the same keys as solved ones, with null values, and add the error.
      out << ",\"head_deflection\":null,\"tip_deflection\":null,\"max_moment\":null,"
             "\"max_shear\":null,\"error\":"
          << json_string(r.error);
    }
    // closed is written as false for an unsolved row, whatever its flag holds.
    out << ",\"closed\":" << (r.solved && r.closed ? "true" : "false") << ",\"conditions\":[";
    for (std::size_t k = 0; k < r.conditions.size(); ++k)
      out << (k ? "," : "") << json_string(r.conditions[k]);
    out << "],\"problems_closed\":[";
    for (std::size_t k = 0; k < r.problem_closed.size(); ++k)
      out << (k ? "," : "") << (r.problem_closed[k] ? "true" : "false");
    out << "],\"current\":" << (r.current ? "true" : "false")
        << ",\"settled\":" << (s.settled == i ? "true" : "false") << ",\"notes\":[";
    for (std::size_t k = 0; k < r.notes.size(); ++k)
      out << (k ? "," : "") << json_string(r.notes[k]);
    out << "]}";
  }
  out << "]}\n";
}

}  // namespace

int run_embedment_command(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
  design::StudyRange range;
  bool json = false;
  std::optional<std::string> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--from" || a == "--steps" || a == "--tolerance") {
      double v = 0;
      // A missing or non-numeric value is refused; the message quotes the value only when one was
      // given.
      if (i + 1 >= args.size() || !parse_number(args[i + 1], v)) {
        err << "korvex-run: " << a << " needs a number"
            << (i + 1 < args.size() ? ", not \"" + args[i + 1] + "\"" : std::string()) << '\n';
        return 2;
      }
      ++i;
      if (a == "--from") {
        range.from = v;
      } else if (a == "--steps") {
        // The step count must be whole and between 1 and 200: 10 passes, while 0, 201 and 2.5
        // fail.
        if (v < 1 || v > 200 || v != std::floor(v)) {
          err << "korvex-run: --steps needs a whole number from 1 to 200, not \"" << args[i]
              << "\"\n";
          return 2;
        }
        range.steps = static_cast<int>(v);
      } else {
        // The tolerance is given as a percentage and stored as a fraction: 1 becomes 0.01, while 0
        // and 100 are refused.
        if (!(v > 0) || v >= 100) {
          err << "korvex-run: --tolerance needs a percentage above 0 and below 100, not \""
              << args[i] << "\"\n";
          return 2;
        }
        range.tolerance = v / 100;
      }
    } else if (!a.empty() && a[0] == '-') {
      // Any other argument that starts with a dash is an unknown option, including a lone "-".
      err << "korvex-run: unknown option " << a << " for --embedment-study\n" << kEmbedmentUsage;
      return 2;
    } else if (file) {
      err << "korvex-run: --embedment-study takes one data file\n";
      return 2;
    } else {
      file = a;
    }
  }
  if (!file) {
    err << "usage:" << kEmbedmentUsage;
    return 2;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream text;
  // Streaming an empty file inserts no characters and sets failbit on `text`, so an empty file is
  // also reported as unreadable.
  if (!in || !(text << in.rdbuf())) {
    err << "korvex-run: " << *file << " cannot be read\n";
    return 2;
  }
  design::EmbedmentStudy study;
  try {
    // The callback turns a data text into a shared, read-only analysis made with the engine's
    // default options; the study chooses which texts it passes.
    study = design::run_embedment_study(text.str(), range, [](const std::string& t) {
      return std::make_shared<const engine::Analysis>(engine::analyse(t));
    });
  } catch (const design::DesignError& e) {
    err << "korvex-run: " << *file << ": " << e.what() << '\n';
    return 2;
  }
  // JSON mode writes nothing to `err`; CSV mode puts the verdict and notes on `err` so that `out`
  // holds only the table.
  if (json) {
    print_json(out, *file, study);
  } else {
    print_csv(out, study);
    // The tolerance is printed back as a percentage: 0.01 shows as 1 %.
    if (study.settled)
      err << "Beyond an embedment of " << json_number(study.rows[*study.settled].embedment) << ' '
          << study.units.length.name << " one more step changes the head deflection by less than "
          << json_number(study.tolerance * 100) << " %.\n";
    else
      err << "No embedment of the range settles the head deflection within "
          << json_number(study.tolerance * 100) << " %.\n";
    for (const design::StudyRow& r : study.rows)
      for (const std::string& n : r.notes)
        err << "Embedment " << json_number(r.embedment) << ' ' << study.units.length.name << ": "
            << n << '\n';
    err << design::kEngineerDecision << '\n';
  }
  return 0;
}

}  // namespace korvex::run
