/*
 * Builds section 5 of the package, a limit-equilibrium check of the wall. The stages are written
 * back out as data-file text and passed with the settings to design::limit_equilibrium. Its result
 * becomes one summary table of the problems. Then, for each problem with soil layers, the section
 * gives either the reason the method does not apply, or its warnings, notes, coefficients and
 * net-pressure diagram thinned to its breaks. An exception from reading the settings or computing
 * becomes a warning in the section instead of stopping the package.
 */
#include "limit_equilibrium_blocks.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "blocks.h"
#include "korvex/design/limit_equilibrium.h"
#include "korvex/files/data_file_writer.h"
#include "korvex/project/program_data.h"

namespace korvex::package::blocks {
namespace {

// The data file's text of the stages, as the engine reads it.
std::string DataText(const PackageSource& source) {
  // The classic locale keeps the decimal point a '.', whatever the user's locale, so the engine
  // can read the numbers back.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // With more than one stage, each stage is written in the stage-file form; a single stage is
  // written as a whole file.
  const bool staged = source.stages.size() > 1;
  for (const project::TProgramData* stage : source.stages) {
    // The writer normalises what it writes: a copy, the package's input kept.
    const std::unique_ptr<project::TProgramData> copy = stage->CopyValues();
    if (staged)
      project::WriteStageFile(out, *copy);
    else
      project::WriteWholeFile(out, *copy);
  }
  return out.str();
}

// "-" when the value is absent, for example a problem with no support force.
std::string Optional(const std::optional<double>& v) {
  return v ? FormatValue(*v) : std::string("-");
}

// The points of the diagram where its slope changes (and both ends), at
// most `most` of them.
std::vector<design::NetPressurePoint> Breaks(const std::vector<design::NetPressurePoint>& d,
                                             std::size_t most) {
  // Keeps both ends and each interior point where the slope changes by more than a relative 1e-6.
  // A step, two points at one depth, gets the slope 1e300 and so counts as a break. Example:
  // (0,0), (1,2), (2,4), (3,4) keeps indices 0, 2 and 3, because index 1 sits between two slopes
  // of 2.
  std::vector<design::NetPressurePoint> out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    bool keep = i == 0 || i + 1 == d.size();
    if (!keep) {
      const auto& a = d[i - 1];
      const auto& b = d[i];
      const auto& c = d[i + 1];
      const double s1 = b.depth > a.depth ? (b.pressure - a.pressure) / (b.depth - a.depth) : 1e300;
      const double s2 = c.depth > b.depth ? (c.pressure - b.pressure) / (c.depth - b.depth) : 1e300;
      keep = std::fabs(s1 - s2) > 1e-6 * (std::fabs(s1) + std::fabs(s2) + 1e-12);
    }
    if (keep) out.push_back(d[i]);
  }
  if (out.size() <= most) return out;
  std::vector<design::NetPressurePoint> thinned;
  // Picks `most` points spread evenly by index, first and last included. With 81 breaks and most
  // 40, k * 80 / 39 gives 0, 2, 4, ... 80. The only call passes 40, so most - 1 is never zero
  // here.
  for (std::size_t k = 0; k < most; ++k) thinned.push_back(out[k * (out.size() - 1) / (most - 1)]);
  return thinned;
}

}  // namespace

void AddLimitEquilibrium(std::vector<Block>& out, const PackageSource& source) {
  // Without stages or an analysis the section is left out entirely, heading included.
  if (source.stages.empty() || !source.analysis) return;
  const int stage_count = static_cast<int>(source.stages.size());
  // Short-term and long-term names apply only to an unstaged project with a long-term analysis:
  // problem 1 is short-term, any other problem long-term.
  const bool long_term = stage_count == 1 && source.stages.front()->LongTermAnalysis;
  auto name_of = [&](const design::ProblemLimitEquilibrium& p) {
    // As the results name it (the analysis may hold fewer problems).
    if (stage_count > 1) return "Stage " + std::to_string(p.problem);
    if (long_term) return std::string(p.problem == 1 ? "Short-term" : "Long-term");
    return std::string("Analysis");
  };
  design::LimitEquilibrium le;
  design::LimitEquilibriumSettings settings;
  std::string why;
  try {
    const std::string& file = source.stages.front()->DataFileName;
    // A project still under the default data-file name keeps the default settings.
    if (file != project::kDefaultDataFileName)
      settings = design::read_limit_equilibrium_settings(file);
    le = design::limit_equilibrium(DataText(source), settings);
  } catch (const std::exception& e) {
    why = e.what();
  }
  // An exception always leads to the warning below. The plain "not made" text appears only when
  // nothing was thrown and no problem has soil layers, so this test must come before the one on
  // why.
  bool described = !why.empty();
  for (const design::ProblemLimitEquilibrium& p : le.problems) described = described || p.soil;
  out.push_back(PageBreak());
  out.push_back(Heading("5 Limit equilibrium"));
  if (!described) {
    out.push_back(
        Text("Not made: limit equilibrium needs the soil layers, and this project gives "
             "its earth pressure and p-y curves directly."));
    return;
  }
  if (!why.empty()) {
    out.push_back(Warning("Limit equilibrium not made: " + why));
    return;
  }
  const design::LimitEquilibriumUnits& u = le.units;
  out.push_back(Text(
      "The classical check beside the spring analysis, from the same data: fixed-earth support "
      "for a cantilever (the wall rotating about a point above its toe, the net pressure changing "
      "over the height above the toe that force and moment equilibrium give), free-earth support "
      "for a wall with one support. Factors: " +
      le.settings.Describe() + ". Passive coefficient: " +
      (le.settings.passive == design::PassiveMethod::Rankine ? "Rankine" : "as the springs use") +
      ". Values per unit width of wall at the theoretical embedment."));
  TextTable t;
  t.caption = "Limit equilibrium of each problem";
  t.header = {"Problem",
              "Method",
              "Theoretical embedment (" + u.length + ")",
              "Wall's embedment (" + u.length + ")",
              "Factor of safety",
              "Largest moment (" + u.moment + ")",
              "at depth (" + u.length + ")",
              "Support force (" + u.force + ")"};
  for (const design::ProblemLimitEquilibrium& p : le.problems) {
    // Problems without soil layers are skipped here and in the loop below. Where the method does
    // not apply, only the wall's embedment is shown, and the reason follows after the table.
    if (!p.soil) continue;
    if (!p.applies) {
      t.rows.push_back(
          {name_of(p), "does not apply", "-", FormatValue(p.embedment), "-", "-", "-", "-"});
      continue;
    }
    t.rows.push_back(
        {name_of(p), p.method, FormatValue(p.required_embedment), FormatValue(p.embedment),
         p.factor_of_safety ? FormatValue(*p.factor_of_safety) : p.fos_note,
         FormatValue(p.max_moment), FormatValue(p.max_moment_depth), Optional(p.support_force)});
  }
  out.push_back(TableBlock(std::move(t)));
  // Named only when there is more than one problem; *le.governing indexes le.problems.
  if (le.governing && le.problems.size() > 1)
    out.push_back(Text("Governing: " + name_of(le.problems[*le.governing]) + "."));
  for (const design::ProblemLimitEquilibrium& p : le.problems) {
    if (!p.soil) continue;
    const std::string name = name_of(p);
    if (!p.applies) {
      out.push_back(Text(name + ": " + p.reason));
      continue;
    }
    const std::string w = design::limit_equilibrium_warning(le, p);
    if (!w.empty()) out.push_back(Warning(name + ": " + w));
    if (p.support_force_per_tieback)
      out.push_back(Text(name + ": the tieback carries " +
                         FormatValue(*p.support_force_per_tieback) + " " + u.per_support +
                         " along its length."));
    for (const std::string& n : p.notes) out.push_back(Text(name + ": " + n));
    TextTable k;
    k.caption = name + ": coefficients as used (after the factors)";
    k.header = {"Layer", "Top (" + u.length + ")", "Bottom (" + u.length + ")", "Ka", "Kp"};
    for (std::size_t i = 0; i < p.coefficients.size(); ++i) {
      const design::LayerCoefficient& c = p.coefficients[i];
      k.rows.push_back({std::to_string(i + 1), FormatValue(c.top), FormatValue(c.bottom),
                        FormatValue(c.ka), FormatValue(c.kp)});
    }
    out.push_back(TableBlock(std::move(k)));
    TextTable d;
    d.caption = name +
                ": net pressure at the theoretical embedment (towards the excavation "
                "positive), at its breaks";
    d.header = {"Depth (" + u.length + ")", "Net pressure (" + u.pressure + ")",
                "Shear per length of wall (" + u.force + ")",
                "Moment per length of wall (" + u.moment + ")"};
    // The diagram is reduced to its breaks and at most 40 rows.
    for (const design::NetPressurePoint& x : Breaks(p.diagram, 40))
      d.rows.push_back({FormatValue(x.depth), FormatValue(x.pressure), FormatValue(x.shear),
                        FormatValue(x.moment)});
    out.push_back(TableBlock(std::move(d)));
  }
}

}  // namespace korvex::package::blocks
