/*
 * Turns a PackageSource into the ordered blocks of a calculation package. The source holds the
 * stage projects, the analysis if there is one, the section settings and the title data. The
 * blocks are the sign-off block, the input, the side views, each problem's results with its
 * section check, the generated loads, the limit equilibrium, the limitations and a
 * station-by-station appendix. The chapter numbers are fixed text, so the order of the calls in
 * BuildPackage is the order of the chapters. Small helpers format numbers, name problems and
 * choose which p-y curves a figure draws.
 */
#include "korvex/package/package_model.h"

#include <charconv>
#include <cmath>

#include "blocks.h"
#include "korvex/library/run_summary.h"
#include "korvex/project/program_data.h"
#include "korvex/tables/units_code.h"
#include "limit_equilibrium_blocks.h"

namespace korvex::package {
namespace {

using namespace blocks;
using project::TProgramData;

// A code of 1 is English, 2 is SI, and any other code is symbolic.
std::string UnitSystemText(int u) {
  if (u == 1) return "English (lengths in ft and in, forces in kips and lbs)";
  if (u == 2) return "SI (lengths in m and mm, forces in kN)";
  return "symbolic (F, L): no conversion";
}

}  // namespace

std::vector<int> CurvesDrawn(int count) {
  std::vector<int> out;
  if (count <= 0) return out;
  // Every k-th curve from the first, with the last added: at most
  // ceil(count / k) + 1 curves.
  int step = 1;
  while ((count + step - 1) / step + ((count - 1) % step != 0 ? 1 : 0) > kMostCurvesDrawn) ++step;
  // With 10 curves, a step of 3 draws 0, 3, 6 and 9, the last already among them. A step of 4
  // draws 0, 4 and 8, then 9. The step grows until the count is within kMostCurvesDrawn.
  for (int i = 0; i < count; i += step) out.push_back(i);
  if (out.back() != count - 1) out.push_back(count - 1);
  return out;
}

// Gives four significant digits in general form, as printf's %g does: 1234.567 gives "1235" and
// 0.000012345 gives "1.234e-05". -0.0 compares equal to 0, so the assignment turns it into +0.
std::string FormatValue(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  if (value == 0) value = 0;  // no "-0"
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 4);
  return std::string(buf, r.ptr);
}

// Stages are checked first, then the long-term pair, then the number of problems. A single stage
// with long_term names index 0 "Short-term" and any other index "Long-term".
std::string ProblemName(const engine::Analysis& analysis, int stage_count, bool long_term,
                        int index) {
  if (stage_count > 1) return "Stage " + std::to_string(index + 1);
  if (long_term) return index == 0 ? "Short-term" : "Long-term";
  if (analysis.problems.size() > 1) return "Problem " + std::to_string(index + 1);
  return "Analysis";
}

// The section check of one problem: its inputs, as the settings beside the
// data file give them, and its outcome.
static void AddSectionCheck(std::vector<Block>& out, const engine::ProblemResult& r,
                            const PackageSource& source) {
  // A failed read of the settings stands in for the whole check. Settings that give nothing add
  // nothing.
  if (!source.section_error.empty()) {
    out.push_back(Warning("Section check not made: " + source.section_error));
    return;
  }
  if (source.section.Empty()) return;
  const design::SectionSettings& in = source.section;
  const bool english = r.unit_system == 1;
  TextTable inputs;
  inputs.caption = "Section check: the section's values (the settings beside the data file)";
  inputs.header = {"Quantity", "Value", "Unit"};
  if (in.section_modulus)
    inputs.rows.push_back(
        Fact("Section modulus", FormatValue(*in.section_modulus), english ? "in^3" : "m^3"));
  if (in.allowable_stress)
    inputs.rows.push_back(
        Fact("Allowable stress", FormatValue(*in.allowable_stress), english ? "ksi" : "kPa"));
  if (in.allowable_moment)
    inputs.rows.push_back(Fact("Allowable moment (given)", FormatValue(*in.allowable_moment),
                               english ? "kip-ft" : "kN-m"));
  try {
    const std::optional<design::SectionCheck> c = design::check_section(r, in);
    // With no result, the inputs are still shown, followed by the reason.
    if (!c) {
      out.push_back(TableBlock(std::move(inputs)));
      out.push_back(Warning(std::string("Section check not made: ") + design::kNoAllowableMoment));
      return;
    }
    // The derived moment is listed only when none was given, so the table shows one allowable
    // moment either way.
    if (!in.allowable_moment)
      inputs.rows.push_back(Fact("Allowable moment (stress times modulus)",
                                 FormatValue(c->allowable_moment), c->moment_unit));
    out.push_back(TableBlock(std::move(inputs)));
    std::string line = c->SummaryLine() + ".";
    // The appended "." keeps the line from being empty, so its first character can always be set.
    line[0] = 'S';
    out.push_back(Text(line));
    if (c->overstressed()) out.push_back(Warning(c->Warning()));
  } catch (const design::DesignError& e) {
    out.push_back(TableBlock(std::move(inputs)));
    out.push_back(Warning(std::string("Section check not made: ") + e.what()));
  }
}

// The checker's block: what the project's data give, lines to sign for the
// rest.
static Block CheckerBlock(const PackageSource& source) {
  // Empty fields are painted as lines to sign on.
  TextTable t;
  t.header = {"Field", "Value"};
  t.rows = {{"Project", source.title.project_title},
            {"Prepared by", source.checker.prepared_by},
            {"Checked by", source.checker.checked_by},
            {"Date", source.checker.date},
            {"Revision", source.checker.revision}};
  return MakeBlock(Block::Kind::kSignatures, {}, std::move(t));
}

// long_term holds only for a single stage, so several stages are always named by stage. Without an
// analysis, the package ends with the limitations and skips chapter 4, the limit equilibrium and
// the appendix.
Package BuildPackage(const PackageSource& source) {
  Package pkg;
  pkg.title = source.title;
  std::vector<Block>& out = pkg.blocks;
  const TProgramData* first = source.stages.empty() ? nullptr : source.stages.front();
  const int stage_count = static_cast<int>(source.stages.size());
  const bool long_term = first && stage_count == 1 && first->LongTermAnalysis;
  const ProjectUse use = UseOf(source.stages);

  out.push_back(CheckerBlock(source));
  out.push_back(Heading("1 Input"));
  if (first) {
    out.push_back(Text("Units: " + UnitSystemText(first->UnitSystem()) + "."));
    if (stage_count > 1)
      out.push_back(Text("Construction stages: " + std::to_string(stage_count) +
                         ", each analysed as a problem of its own."));
    else if (long_term)
      out.push_back(Text("Two problems: a short-term analysis followed by a long-term one."));
    else
      out.push_back(Text("One problem."));
  }
  for (int k = 0; k < stage_count; ++k) {
    if (stage_count > 1) {
      if (k > 0) out.push_back(PageBreak());
      out.push_back(Subheading("Stage " + std::to_string(k + 1)));
    }
    AddStageInput(out, *source.stages[static_cast<std::size_t>(k)]);
  }

  out.push_back(PageBreak());
  out.push_back(Heading("2 Side view"));
  for (int k = 0; k < stage_count; ++k) {
    const std::string caption =
        stage_count > 1 ? "Stage " + std::to_string(k + 1) + ": wall profile" : "Wall profile";
    out.push_back(Figures({Figure(FigureRef::Kind::kSideView, k, caption)}));
  }

  out.push_back(PageBreak());
  out.push_back(Heading("3 Results"));
  if (first) AddConventions(out, use);
  const engine::Analysis* a = source.analysis;
  if (!a) {
    out.push_back(Warning("No analysis: there are no results to show."));
    out.push_back(PageBreak());
    AddLimitations(out, use);
    return pkg;
  }
  const project::RunSummary summary = project::summary_of(*a);
  if (!summary.input_error.empty())
    out.push_back(Warning("The run stopped at an input error: " + summary.input_error));
  if (a->status == engine::AnalysisStatus::Failed)
    out.push_back(Warning("The analysis failed: " + a->failure));
  if (a->problems.empty()) out.push_back(Text("No problem was solved."));
  // The stage (or the one project) each problem analysed.
  const auto stage_of = [&](std::size_t i) -> const TProgramData* {
    if (source.stages.empty()) return nullptr;
    return source.stages[std::min(i, source.stages.size() - 1)];
  };
  const auto name_of = [&](std::size_t i) {
    return ProblemName(*a, stage_count, long_term, static_cast<int>(i));
  };
  for (std::size_t i = 0; i < a->problems.size(); ++i) {
    // The first problem follows the conventions on the first results page.
    if (i > 0) out.push_back(PageBreak());
    const TProgramData* stage = stage_of(i);
    // The whole title, as the project holds it.
    const std::string title = stage ? stage->Title : a->problems[i].title;
    out.push_back(Subheading(title.empty() ? name_of(i) : name_of(i) + ": " + title));
    AddProblemResults(out, a->problems[i], name_of(i), static_cast<int>(i));
    AddSectionCheck(out, a->problems[i], source);
  }

  bool generated = false;
  for (std::size_t i = 0; i < a->problems.size(); ++i) {
    const engine::ProblemResult& r = a->problems[i];
    // Chapter 4's heading comes once, after the page break before the first problem with generated
    // pressure or curves. Problems with neither are passed over.
    if (!r.generated_pressure && r.generated_curves.empty()) continue;
    out.push_back(PageBreak());
    if (!generated) out.push_back(Heading("4 Generated loads and springs"));
    generated = true;
    AddGeneratedLoads(out, r, name_of(i), static_cast<int>(i), *stage_of(i));
  }
  // With no generated loads at all, the heading still appears, but with no page break before it.
  if (!generated) {
    out.push_back(Heading("4 Generated loads and springs"));
    out.push_back(Text("None: the earth pressure and the p-y curves are all given by the user."));
  }

  AddLimitEquilibrium(out, source);

  out.push_back(PageBreak());
  AddLimitations(out, use);

  // The appendix appears only when some problem was solved.
  if (!a->problems.empty()) {
    out.push_back(PageBreak());
    out.push_back(Heading("Appendix: results station by station"));
    out.push_back(
        Text("Signs, the width the results are for and the end stations' half EI are those of "
             "the conventions at the head of the results."));
    for (std::size_t i = 0; i < a->problems.size(); ++i)
      AddStationTable(out, a->problems[i], name_of(i));
  }
  return pkg;
}

}  // namespace korvex::package
