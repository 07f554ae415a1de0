/*
 * Turns the engine's analysis into a RunReport and into the texts of the completed-run and
 * stopped-run dialogs. RunReportOf maps the engine's status and error record into the report.
 * CompletedRunText and StoppedRunText both build on ProblemsText, which lists each problem of the
 * summary in the display units of its own unit system, and both pass the finished text through
 * DecodeText.
 */
#include "korvex/runs/run_messages.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "korvex/library/text_encoding.h"
#include "korvex/numeric/number_text.h"

namespace korvex::project {
namespace {

constexpr const char* kCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

// Four significant digits, and every integral digit of a large value.
std::string Number(double x) {
  // Large values keep all integral digits: 12345.6 has floor(log10) = 4, so 5 digits; 0.0123 keeps
  // 4. Non-finite values skip the log, and the count is capped at 21.
  int digits = 4;
  if (std::isfinite(x) && std::fabs(x) >= 1)
    digits = std::max(digits, static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1);
  return numeric::FormatGeneral(x, std::min(digits, 21));
}

// A condition as a sentence: first letter upper-case, a full stop added unless it already ends in
// one; an empty text stays empty.
std::string Sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

// An absent extreme adds nothing; the value and its depth are each converted with their own unit.
void AddExtreme(std::string& out, const char* what, const std::optional<Extreme>& e,
                const EngineerUnit& unit, const EngineerUnit& length) {
  if (!e) return;
  out += "\n  Largest " + std::string(what) + ": " + Number(unit.of(e->value)) + " " + unit.name +
         " at depth " + Number(length.of(e->depth)) + " " + length.name;
}

std::string ProblemsText(const RunSummary& summary) {
  std::string out;
  for (std::size_t i = 0; i < summary.problems.size(); ++i) {
    const ProblemSummary& p = summary.problems[i];
    const EngineerUnits u = engineer_units(p.unit_system);
    // Every problem after the first starts with two line breaks, leaving a blank line between
    // problems; the first starts with one.
    if (!out.empty()) out += "\n";
    out += "\nProblem " + std::to_string(i + 1) + ": " + p.heading;
    // The engine's warnings mostly name themselves ("WARNING -- ..."); the
    // others get the word.
    for (const auto& w : p.warnings)
      out += (w.rfind("WARNING", 0) == 0 ? "\n  " : "\n  Warning: ") + w;
    // An unsolved problem shows only its heading and warnings.
    if (!p.solved) {
      out += "\n  Not solved.";
      continue;
    }
    // The pass count is shown either way; a problem that did not close says its results are not
    // converged.
    out += p.closed ? "\n  Closed after " + std::to_string(p.passes) + " passes."
                    : "\n  NOT closed after " + std::to_string(p.passes) +
                          " passes: the results are not a converged solution.";
    for (const auto& c : p.conditions) out += "\n  " + Sentence(c);
    AddExtreme(out, "deflection", p.deflection, u.deflection, u.length);
    AddExtreme(out, "moment", p.moment, u.moment, u.length);
    AddExtreme(out, "shear", p.shear, u.force, u.length);
    // Tieback depths are converted with printed_depth but labelled with the length unit's name.
    for (const auto& t : p.tiebacks)
      out += "\n  Tieback " + std::to_string(t.number) + " at depth " +
             Number(u.printed_depth.of(t.depth)) + " " + u.length.name + ": " +
             Number(u.force.of(t.per_tieback)) + " " + u.force.name + " per tieback (" +
             kTiebackForceSign + ")";
  }
  return out;
}

}  // namespace

RunReport RunReportOf(const engine::Analysis* a) {
  RunReport r;
  // Without an analysis the report stays kUnknown with an empty summary.
  if (!a) return r;
  r.summary = summary_of(*a);
  switch (a->status) {
    case engine::AnalysisStatus::Completed:
      r.status = RunReport::Status::kCompleted;
      break;
    case engine::AnalysisStatus::InputError:
      r.status = RunReport::Status::kInputError;
      break;
    case engine::AnalysisStatus::SoilStop:
      r.status = RunReport::Status::kSoilStop;
      break;
    case engine::AnalysisStatus::Failed:
      r.status = RunReport::Status::kFailed;
      // For a failure the message is the engine's failure text under the heading the report uses;
      // an error record below replaces it.
      r.message = "ERROR -- THE ANALYSIS FAILED: " + a->failure;  // as the report says
      break;
  }
  // An error record, whatever the status, supplies the message, record and line that
  // StoppedRunText shows.
  if (a->error) {
    r.message = a->error->message;
    r.record = a->error->record;
    r.line = a->error->line;
  }
  return r;
}

// The messages are shown as UTF-8: a title or a file name that is not
// (written on Windows) is read as Windows-1252.
std::string CompletedRunText(const RunSummary& summary) {
  // The line break after the completion text is added only when there are problems to list.
  return DecodeText(kCompleted + std::string(summary.problems.empty() ? "" : "\n") +
                    ProblemsText(summary));
}

std::string StoppedRunText(const RunReport& run, const std::string& data_file) {
  // kUnknown has its own text: without an analysis there is no message, place or summary to show.
  if (run.status == RunReport::Status::kUnknown)
    return DecodeText("The engine library did not hand back its analysis of " + data_file +
                      ", so whether the run produced results is not known.\nPlease, check "
                      "output file for results or error messages. If this happens again, "
                      "reinstall the program.\n\nOpen the report?");
  std::string out;
  switch (run.status) {
    case RunReport::Status::kInputError:
      out = "The analysis stopped at an input error";
      break;
    case RunReport::Status::kSoilStop:
      out = "The soil stage stopped the analysis";
      break;
    // Any other status, kFailed among them, is described as a failure inside the engine.
    default:
      out = "The analysis failed inside the engine";
      break;
  }
  // The problems in the summary decide whether the run has results: with 2, the text says only the
  // problems before the stop have results and lists those two.
  const std::size_t solved = run.summary.problems.size();
  out += solved == 0 ? ": there are no results.\n\n"
                     : ": only the problems before it have results.\n\n";
  if (!run.message.empty()) out += run.message + "\n";
  // The place line is "In record, at line N", "At line N" without a record, "In record" without a
  // line, or nothing.
  if (run.line > 0)
    out += (run.record.empty() ? "At" : "In " + run.record + ", at") + std::string(" line ") +
           std::to_string(run.line) + " of the data file " + data_file + "\n";
  else if (!run.record.empty())
    out += "In " + run.record + " of the data file " + data_file + "\n";
  if (solved > 0) out += "\nSolved before the stop:" + ProblemsText(run.summary) + "\n";
  out += "\nOpen the report at this place?";
  return DecodeText(out);
}

// The place to open the report at is the message itself, so an empty message gives no place.
std::string ReportPlace(const RunReport& run) {
  return run.message;
}

}  // namespace korvex::project
