// Whole engine analyses of arbitrary data files, in memory as a library
// caller runs them (no files, no folder). Whatever the text holds, the
// analysis returns without throwing, leaves a report that ends as its status
// says, and results that are not numbers never stand in a report as a
// solution within the allowable deflection. The data the analysis hands back
// agree with its report: one results table per solved problem. The values
// the solver takes straight from the soil stage give what reading its
// scratch texts back gives, with the texts and without.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "korvex/engine/analysis.h"

namespace {

// True when a results table shows a value that is not a number under a
// heading that does not say the allowable deflection was exceeded.
bool UnflaggedNan(const std::string& report) {
  std::istringstream in(report);
  bool exceeded = false;
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("RESULTS -- ITERATION") != std::string::npos) {
      exceeded = false;
      in_table = false;
    } else if (line.find("MAX ALLOWABLE DEFLECTION EXCEEDED") != std::string::npos) {
      exceeded = true;
    } else if (line.rfind("   ------    ----        ----", 0) == 0) {
      in_table = true;
    } else if (in_table) {
      if (line.find_first_not_of(' ') == std::string::npos) {
        in_table = false;
      } else if (line.find("NaN") != std::string::npos && !exceeded) {
        return true;
      }
    }
  }
  return false;
}

// Lines that start with `what` (a title echoed in a heading starts with six
// blanks, so it cannot pose as one of the engine's own lines).
std::size_t CountLines(const std::string& text, std::string_view what) {
  std::size_t n = text.rfind(what, 0) == 0 ? 1 : 0;
  const std::string at_line = "\n" + std::string(what);
  for (auto p = text.find(at_line); p != std::string::npos; p = text.find(at_line, p + 1)) ++n;
  return n;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameResults(const korvex::engine::Analysis& a, const korvex::engine::Analysis& b) {
  if (a.status != b.status || a.problems.size() != b.problems.size()) return false;
  for (std::size_t i = 0; i < a.problems.size(); ++i) {
    const auto& p = a.problems[i];
    const auto& q = b.problems[i];
    if (p.passes != q.passes || !SameBits(p.deflection, q.deflection) ||
        !SameBits(p.moment, q.moment) || !SameBits(p.shear, q.shear) ||
        !SameBits(p.reaction, q.reaction) || p.py_curves.size() != q.py_curves.size())
      return false;
    for (std::size_t c = 0; c < p.py_curves.size(); ++c)
      if (!SameBits(p.py_curves[c].p, q.py_curves[c].p) ||
          !SameBits(p.py_curves[c].y, q.py_curves[c].y))
        return false;
  }
  return true;
}

std::tm FixedClock() {
  std::tm t{};
  t.tm_year = 2015 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 15;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ostringstream console;
  korvex::engine::AnalysisOptions options;
  options.keep_texts = true;
  options.console = &console;
  options.now = FixedClock;
  const korvex::engine::Analysis a =
      korvex::engine::analyse(std::string_view(reinterpret_cast<const char*>(data), size), options);
  using korvex::engine::AnalysisStatus;
  // Nothing inside the engine may fail on any input.
  if (a.status == AnalysisStatus::Failed) std::abort();
  if (a.report.empty()) std::abort();
  const bool ended = CountLines(a.report, "     END OF ANALYSIS") > 0;
  if (ended != a.ended || ended == (a.status == AnalysisStatus::SoilStop)) std::abort();
  if ((a.status == AnalysisStatus::Completed) == a.error.has_value()) std::abort();
  if (CountLines(a.report, "     RESULTS -- ITERATION") != a.problems.size()) std::abort();
  for (const auto& p : a.problems)
    if (p.deflection.size() != static_cast<std::size_t>(p.increments) + 1) std::abort();
  if (UnflaggedNan(a.report)) std::abort();

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::ostringstream console_too;
  options.console = &console_too;
  options.read_scratch_texts = true;
  const korvex::engine::Analysis through_text = korvex::engine::analyse(text, options);
  if (through_text.report != a.report || through_text.plot != a.plot ||
      through_text.monitor != a.monitor || console_too.str() != console.str() ||
      !SameResults(through_text, a))
    std::abort();
  options.keep_texts = false;
  options.read_scratch_texts = false;
  options.console = nullptr;
  if (!SameResults(korvex::engine::analyse(text, options), a)) std::abort();
  return 0;
}
