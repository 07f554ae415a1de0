/*
 * Turns a PackageSource into the ordered blocks of a calculation package. These are an input
 * section per stage and a side view per stage, then each solved problem's results, figures and
 * section check, then the limit-equilibrium part and an appendix of station tables. Headings,
 * problem names and figure references are chosen here; pages are laid out elsewhere from these
 * blocks. FormatValue gives the numbers in the tables four significant digits, and CurvesDrawn
 * picks which p-y curves a figure shows.
 */
#include "korvex/package/package_model.h"

#include <charconv>
#include <cmath>

#include "blocks.h"
#include "korvex/project/program_data.h"
#include "korvex/project/run_summary.h"
#include "korvex/tables/units_code.h"
#include "limit_equilibrium_blocks.h"

namespace korvex::package {
namespace {

using namespace blocks;
using project::TProgramData;

std::string PassesText(int passes) {
  return std::to_string(passes) + (passes == 1 ? " pass" : " passes");
}

void AddProblemResults(std::vector<Block>& out, const engine::ProblemResult& r,
                       const project::ProblemSummary& s, const std::string& name, int index) {
  // Later stages carry the stage marker as their title: the name says it.
  const bool own_title = !r.title.empty() && r.title.rfind("Stage No", 0) != 0;
  // The heading is e.g. "Stage 2" for a stage-marked result, or "Analysis: Retaining wall" when
  // the result has a title of its own.
  out.push_back(Subheading(own_title ? name + ": " + r.title : name));
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  // s.closed decides the wording; the pass count comes from the result either way.
  if (s.closed)
    out.push_back(Text("The iteration closed in " + PassesText(r.passes) + "."));
  else
    out.push_back(
        Text("The iteration did not close: it stopped after " + PassesText(r.passes) + "."));
  for (const std::string& c : s.conditions) out.push_back(Warning("Condition: " + c + "."));
  for (const std::string& w : s.warnings) out.push_back(Warning(w));
  if (!r.py_curve_rule.empty())
    out.push_back(Text("Generated p-y curves: " + r.py_curve_rule + "."));

  TextTable largest;
  largest.caption = "Largest values (signed)";
  largest.header = {"Quantity", "Value", "Unit", "Depth", "Unit"};
  // Adds a row only for an extreme the summary has, with value and depth converted to the
  // problem's units. With none of the three present, the table is left out.
  const auto add = [&](const char* what, const std::optional<project::Extreme>& e,
                       const project::EngineerUnit& unit) {
    if (!e) return;
    largest.rows.push_back({what, FormatValue(unit.of(e->value)), unit.name,
                            FormatValue(u.length.of(e->depth)), u.length.name});
  };
  add("Deflection", s.deflection, u.deflection);
  add("Bending moment", s.moment, u.moment);
  add("Shear", s.shear, u.force);
  if (!largest.rows.empty()) out.push_back(TableBlock(std::move(largest)));

  if (!s.tiebacks.empty()) {
    TextTable ties;
    ties.caption = std::string("Tieback forces (") + project::kTiebackForceSign + ")";
    ties.header = {"Tieback",
                   "Station",
                   std::string("Depth (") + u.length.name + ")",
                   std::string("Horizontal per station (") + u.force.name + ")",
                   std::string("Along tieback per station (") + u.force.name + ")",
                   std::string("Per tieback (") + u.force.name + ")"};
    // Tieback depths use printed_depth rather than length, unlike the depths in the largest-values
    // table.
    for (const auto& t : s.tiebacks)
      ties.rows.push_back({std::to_string(t.number), std::to_string(t.station),
                           FormatValue(u.printed_depth.of(t.depth)),
                           FormatValue(u.force.of(t.horizontal_per_station)),
                           FormatValue(u.force.of(t.along_per_station)),
                           FormatValue(u.force.of(t.per_tieback))});
    out.push_back(TableBlock(std::move(ties)));
  }

  // Each figure reference carries the problem index and is captioned with the problem name.
  const auto figure = [&](graphs::GraphKind kind, const std::string& caption) {
    FigureRef f;
    f.kind = FigureRef::Kind::kGraph;
    f.graph = kind;
    f.index = index;
    f.caption = name + ": " + caption;
    return f;
  };
  // Figures come in rows of two. The last row holds only the earth-pressure and p-y figures whose
  // data exist, and is dropped if neither does.
  out.push_back(Figures({figure(graphs::GraphKind::kDeflection, "deflection"),
                         figure(graphs::GraphKind::kMoment, "bending moment")}));
  out.push_back(Figures({figure(graphs::GraphKind::kShear, "shear"),
                         figure(graphs::GraphKind::kNetReaction, "net soil reaction")}));
  std::vector<FigureRef> last;
  if (!r.earth_pressure.empty())
    last.push_back(figure(graphs::GraphKind::kEarthPressure, "earth pressure"));
  if (!r.py_curves.empty()) {
    const int n = static_cast<int>(r.py_curves.size());
    // CurvesDrawn gives how many curves the figure shows; when that is fewer than all, the caption
    // gives both counts.
    const std::size_t drawn = CurvesDrawn(n).size();
    last.push_back(figure(graphs::GraphKind::kPYCurves,
                          drawn == r.py_curves.size()
                              ? "p-y curves"
                              : "p-y curves, " + std::to_string(drawn) + " of " +
                                    std::to_string(n) + " drawn (all in the report)"));
  }
  if (!last.empty()) out.push_back(Figures(std::move(last)));
}

void AddStationTable(std::vector<Block>& out, const engine::ProblemResult& r,
                     const std::string& name) {
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  // EI as the wall-stiffness table shows it.
  const std::string ei_unit = tables::UnitsLabel("F-L^2", r.unit_system);
  TextTable t;
  t.caption = name + ": results at every station";
  t.header = {"Station",
              std::string("Depth (") + u.length.name + ")",
              std::string("Deflection (") + u.deflection.name + ")",
              "Slope (rad)",
              std::string("Moment (") + u.moment.name + ")",
              std::string("Shear (") + u.force.name + ")",
              std::string("Net reaction per station (") + u.force.name + ")",
              "EI (" + ei_unit + ")"};
  // Assumes every per-station vector is at least as long as depth. Stations are numbered from 0,
  // and slope and EI are printed unconverted.
  for (std::size_t j = 0; j < r.depth.size(); ++j)
    t.rows.push_back({std::to_string(j), FormatValue(u.length.of(r.depth[j])),
                      FormatValue(u.deflection.of(r.deflection[j])), FormatValue(r.slope[j]),
                      FormatValue(u.moment.of(r.moment[j])), FormatValue(u.force.of(r.shear[j])),
                      FormatValue(u.force.of(r.reaction[j])), FormatValue(r.ei[j])});
  out.push_back(TableBlock(std::move(t)));
}

// 1 and 2 are the two named systems; any other value is taken as symbolic.
std::string UnitSystemText(int u) {
  if (u == 1) return "English (lengths in ft and in, forces in kips and lbs)";
  if (u == 2) return "SI (lengths in m and mm, forces in kN)";
  return "symbolic (F, L): no conversion";
}

}  // namespace

// Indices of the curves to draw. The while condition is the exact size of the result for a step:
// ceil(count / step) indices from 0, plus one when count - 1 is not a multiple of step. For count
// 10, step 3 gives 0, 3, 6, 9 and step 4 gives 0, 4, 8, 9, four curves each. The smallest step
// whose size is within kMostCurvesDrawn is used. A zero or negative count gives none.
std::vector<int> CurvesDrawn(int count) {
  std::vector<int> out;
  if (count <= 0) return out;
  // Every k-th curve from the first, with the last added: at most
  // ceil(count / k) + 1 curves.
  int step = 1;
  while ((count + step - 1) / step + ((count - 1) % step != 0 ? 1 : 0) > kMostCurvesDrawn) ++step;
  for (int i = 0; i < count; i += step) out.push_back(i);
  if (out.back() != count - 1) out.push_back(count - 1);
  return out;
}

// Four significant digits in %g style, with trailing zeros dropped: 2.5 gives "2.5", 12346 gives
// "1.235e+04", and 0.000012346 gives "1.235e-05".
std::string FormatValue(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  if (value == 0) value = 0;  // no "-0"
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 4);
  return std::string(buf, r.ptr);
}

// Order matters. Several stages are named by stage; otherwise a long-term run gives Short-term
// then Long-term; otherwise several problems are numbered; otherwise the single one is "Analysis".
// Both the results and the appendix call this, so their names agree.
std::string ProblemName(const engine::Analysis& analysis, int stage_count, bool long_term,
                        int index) {
  if (stage_count > 1) return "Stage " + std::to_string(index + 1);
  if (long_term) return index == 0 ? "Short-term" : "Long-term";
  if (analysis.problems.size() > 1) return "Problem " + std::to_string(index + 1);
  return "Analysis";
}

// The section check of one problem, with its settings beside the data file.
static void AddSectionCheck(std::vector<Block>& out, const engine::ProblemResult& r,
                            const PackageSource& source) {
  // A recorded section error is reported instead of a check, and an empty section adds nothing at
  // all.
  if (!source.section_error.empty()) {
    out.push_back(Warning("Section check not made: " + source.section_error));
    return;
  }
  if (source.section.Empty()) return;
  try {
    const std::optional<design::SectionCheck> c = design::check_section(r, source.section);
    if (!c) {
      out.push_back(Warning(std::string("Section check not made: ") + design::kNoAllowableMoment));
      return;
    }
    // The summary's first character is replaced by 'S' so the sentence starts capitalised; this
    // needs a non-empty summary.
    std::string line = c->SummaryLine() + ".";
    line[0] = 'S';
    out.push_back(Text(line));
    if (c->overstressed()) out.push_back(Warning(c->Warning()));
  } catch (const design::DesignError& e) {
    out.push_back(Warning(std::string("Section check not made: ") + e.what()));
  }
}

Package BuildPackage(const PackageSource& source) {
  Package pkg;
  pkg.title = source.title;
  std::vector<Block>& out = pkg.blocks;
  // first is null when there are no stages, and the input section then has only its heading. The
  // long-term wording needs exactly one stage.
  const TProgramData* first = source.stages.empty() ? nullptr : source.stages.front();
  const int stage_count = static_cast<int>(source.stages.size());
  const bool long_term = first && stage_count == 1 && first->LongTermAnalysis;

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
  // Each stage after the first starts on a new page.
  for (int k = 0; k < stage_count; ++k) {
    if (stage_count > 1) {
      if (k > 0) out.push_back(PageBreak());
      out.push_back(Subheading("Stage " + std::to_string(k + 1)));
    }
    AddStageInput(out, *source.stages[static_cast<std::size_t>(k)]);
  }

  out.push_back(PageBreak());
  out.push_back(Heading("2 Side view"));
  // One side-view figure per stage, with index picking the stage.
  for (int k = 0; k < stage_count; ++k) {
    FigureRef f;
    f.kind = FigureRef::Kind::kSideView;
    f.index = k;
    f.caption =
        stage_count > 1 ? "Stage " + std::to_string(k + 1) + ": wall profile" : "Wall profile";
    out.push_back(Figures({f}));
  }

  out.push_back(PageBreak());
  out.push_back(Heading("3 Results"));
  const engine::Analysis* a = source.analysis;
  // Without an analysis the package ends here, with no limit-equilibrium part and no appendix.
  if (!a) {
    out.push_back(Warning("No analysis: there are no results to show."));
    return pkg;
  }
  const project::RunSummary summary = project::summary_of(*a);
  if (!summary.input_error.empty())
    out.push_back(Warning("The run stopped at an input error: " + summary.input_error));
  if (a->status == engine::AnalysisStatus::Failed)
    out.push_back(Warning("The analysis failed: " + a->failure));
  if (a->problems.empty()) out.push_back(Text("No problem was solved."));
  // summary.problems is indexed alongside a->problems, so it must have an entry for each problem.
  for (std::size_t i = 0; i < a->problems.size(); ++i) {
    if (i > 0) out.push_back(PageBreak());
    const int index = static_cast<int>(i);
    AddProblemResults(out, a->problems[i], summary.problems[i],
                      ProblemName(*a, stage_count, long_term, index), index);
    AddSectionCheck(out, a->problems[i], source);
  }

  // Comes after every problem's results and before the appendix. It is added whenever an analysis
  // is present, even if no problem was solved.
  AddLimitEquilibrium(out, source);
  if (!a->problems.empty()) {
    out.push_back(PageBreak());
    out.push_back(Heading("Appendix: results station by station"));
    for (std::size_t i = 0; i < a->problems.size(); ++i)
      AddStationTable(out, a->problems[i],
                      ProblemName(*a, stage_count, long_term, static_cast<int>(i)));
  }
  return pkg;
}

}  // namespace korvex::package
