// What limit equilibrium says in words: the line of the after-run message,
// the warning of a wall shorter than its theoretical embedment.
#include <sstream>

#include "korvex/design/limit_equilibrium.h"

namespace korvex::design {
namespace {

// Classic locale and three significant digits: 12.345 prints "12.3".
std::string Text(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(3);
  out << v;
  return out.str();
}

std::string Fos(const ProblemLimitEquilibrium& p) {
  return p.factor_of_safety ? Text(*p.factor_of_safety) : p.fos_note;
}

}  // namespace

std::string limit_equilibrium_line(const LimitEquilibrium& le, const ProblemLimitEquilibrium& p) {
  if (!p.applies) {
    // A reason that names limit equilibrium itself reads as the line.
    if (p.reason.rfind("Limit equilibrium", 0) == 0) return "l" + p.reason.substr(1);
    return "limit equilibrium: " + p.reason;
  }
  const std::string& ft = le.units.length;
  std::string line = "limit equilibrium (" + le.settings.Describe() + "): theoretical embedment " +
                     Text(p.required_embedment) + " " + ft + ", the wall has " + Text(p.embedment) +
                     " " + ft + ", factor of safety " + Fos(p);
  // The support force is shown only when the problem has one.
  if (p.support_force) line += ", support force " + Text(*p.support_force) + " " + le.units.force;
  return line;
}

std::string limit_equilibrium_warning(const LimitEquilibrium& le,
                                      const ProblemLimitEquilibrium& p) {
  // Empty unless the wall is shorter than required; callers test for the empty string.
  if (!p.shorter()) return {};
  const std::string& ft = le.units.length;
  return "The wall is shorter than its theoretical embedment by limit equilibrium (" +
         le.settings.Describe() + "): it reaches " + Text(p.embedment) + " " + ft +
         " below the excavation level, limit equilibrium needs " + Text(p.required_embedment) +
         " " + ft + " (factor of safety " + Fos(p) + ").";
}

LimitEquilibriumRunText limit_equilibrium_run_text(std::string_view data_text,
                                                   const std::string& data_file) {
  LimitEquilibriumRunText out;
  try {
    const LimitEquilibrium le =
        limit_equilibrium(data_text, read_limit_equilibrium_settings(data_file));
    // Only problems with soil are reported. With none, the result stays empty and the run message
    // gets nothing.
    std::size_t described = 0;
    for (const ProblemLimitEquilibrium& p : le.problems) described += p.soil ? 1 : 0;
    if (described == 0) return out;
    // With several problems, each line is indented and headed "Problem n: ", and the governing
    // problem is named. A single problem gets one unheaded line.
    const bool several = le.problems.size() > 1;
    for (const ProblemLimitEquilibrium& p : le.problems) {
      if (!p.soil) continue;
      const std::string problem = several ? "Problem " + std::to_string(p.problem) + ": " : "";
      out.information +=
          "\n" + std::string(several ? "  " : "") + problem + limit_equilibrium_line(le, p);
      const std::string w = limit_equilibrium_warning(le, p);
      if (!w.empty()) out.warning += (out.warning.empty() ? "" : "\n") + problem + w;
    }
    if (several && le.governing)
      out.information +=
          "\n  Governing: problem " + std::to_string(le.problems[*le.governing].problem) + ".";
    out.information = several ? "\n\nLimit equilibrium:" + out.information : "\n" + out.information;
  } catch (const DesignError& e) {
    out.information = std::string("\n\nLimit equilibrium not made: ") + e.what();
    out.warning.clear();
  }
  // The advice is added once, after every problem's warning.
  if (!out.warning.empty())
    out.warning +=
        "\nLengthen the wall, or look at the net pressures under Computation > "
        "Limit Equilibrium...";
  return out;
}

}  // namespace korvex::design
