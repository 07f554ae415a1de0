// The results part of the package: the conventions on its first page, and
// per problem the closure, the largest values, the tieback forces and the
// graphs.
#include <cmath>

#include "blocks.h"
#include "korvex/library/run_summary.h"

namespace korvex::package::blocks {
namespace {

// Gives "1 pass" or "3 passes".
std::string PassesText(int passes) {
  return std::to_string(passes) + (passes == 1 ? " pass" : " passes");
}

// A length in engine units as a checker reads it: "12 in", "8 ft", "1.5 m".
std::string Length(double engine_length, int unit_system) {
  // In unit system 1, lengths under 24 in stay in inches and longer ones are divided by 12 into
  // feet. System 2 prints metres; any other system prints L.
  if (unit_system == 1) {
    if (std::fabs(engine_length) < 24) return FormatValue(engine_length) + " in";
    return FormatValue(engine_length / 12) + " ft";
  }
  return FormatValue(engine_length) + (unit_system == 2 ? " m" : " L");
}

// What width of wall the results are for.
std::string WidthText(const ProjectUse& use) {
  const int u = use.unit_system;
  const std::string wa = Length(use.active_width, u);
  const std::string h = "The analysis represents a width Wa = " + wa + " of wall. ";
  // The wall counts as separate elements when Wa is at least 1.1 times Wp. For example, Wa = 96
  // and Wp = 24 give a ratio of 4. A zero Wp never counts as elements.
  const bool elements = use.py_width > 0 && use.active_width / use.py_width >= 1.1;
  if (elements)
    return h + "The wall is a row of separate elements (Wa/Wp = " +
           FormatValue(use.active_width / use.py_width) +
           ", each resisting over Wp = " + Length(use.py_width, u) +
           "): moments, shears, net reactions, earth pressures, p-y resistances and the forces "
           "per station of the tiebacks are per element, one element every " +
           wa + ". Deflections and slopes are the wall's.";
  // The unit width is 12 in for system 1 or 1 m for system 2, compared with a small tolerance. Any
  // other width tells the reader to divide by Wa.
  const bool unit_width = (u == 1 && std::fabs(use.active_width - 12) < 1e-9) ||
                          (u == 2 && std::fabs(use.active_width - 1) < 1e-12);
  return h + "Moments, shears, net reactions, earth pressures, p-y resistances and the forces " +
         "per station of the tiebacks are per " +
         (unit_width ? std::string(u == 1 ? "foot" : "metre") + " of wall"
                     : wa + " of wall (divide by Wa for a unit width)") +
         ". Deflections and slopes are the wall's.";
}

}  // namespace

// Appends, in order, a subheading, the sign text, the conventions figure, the width and force
// texts, the units table and a closing note. The unit names come from engineer_units for the
// project's system.
void AddConventions(std::vector<Block>& out, const ProjectUse& use) {
  const project::EngineerUnits u = project::engineer_units(use.unit_system);
  out.push_back(Subheading("Conventions"));
  out.push_back(Text(
      "Positive directions (technical manual, section 2.2), drawn below with the backfill on "
      "the left: the depth x downwards from the top of the wall (station 0); the deflection y "
      "towards the excavation; the slope dy/dx where the wall below moves further towards the "
      "excavation; the bending moment M with the backfill face in tension; the shear V where "
      "the part above a section pushes the part below towards the excavation; the net reaction "
      "of a station (loads, springs, tiebacks, soil and supports together) towards the "
      "excavation. The p-y curves give the soil's force on the wall per length of wall, "
      "positive towards the excavation as y is: it opposes the deflection (near the excavation "
      "level the active pressure behind the wall can still push towards the excavation)."));
  out.push_back(Figures({Figure(FigureRef::Kind::kConventions, 0, "Positive directions")}));
  out.push_back(Text(WidthText(use)));
  out.push_back(Text(
      "The net reaction is a force per station, over one increment of the wall. Tieback forces "
      "are tension positive (the report prints the engine's sign, tension negative); the force "
      "per tieback is that of one tieback."));
  out.push_back(
      Text("The EI printed at the end stations (0 and N) is half the wall's: the finite-difference "
           "weight of an end station (technical manual, section 2.4), not a weaker section."));
  TextTable units;
  units.caption = "Units of every table and figure of the results";
  units.header = {"Quantity", "Unit"};
  units.rows = {
      {"Depths and lengths", u.length.name},
      {"Deflection", u.deflection.name},
      {"Bending moment", u.moment.name},
      {"Shear, net reaction per station, tieback forces", u.force.name},
      {"Earth pressure and p-y resistance per length of wall", u.line_load.name},
      {"Pressures and stresses", u.stress.name},
      {"Unit weights", u.unit_weight.name},
      {"Flexural rigidity EI", u.stiffness.name},
  };
  out.push_back(TableBlock(std::move(units)));
  // System 1 names in, lbs and lb-in, and system 2 names m, kN and kN-m; any other system falls
  // back to L, F and F-L.
  out.push_back(Text("The report keeps the engine's units (" +
                     std::string(use.unit_system == 1   ? "in, lbs, lb-in"
                                 : use.unit_system == 2 ? "m, kN, kN-m"
                                                        : "L, F, F-L") +
                     "); the program's graph windows offer them under Plot > Units."));
}

// The single result is wrapped in a one-problem Analysis so that summary_of can be reused. front()
// relies on it returning a summary for that one problem.
void AddProblemResults(std::vector<Block>& out, const engine::ProblemResult& r,
                       const std::string& name, int index) {
  const project::RunSummary summary = [&] {
    engine::Analysis one;
    one.problems.push_back(r);
    return project::summary_of(one);
  }();
  const project::ProblemSummary& s = summary.problems.front();
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  if (s.closed)
    out.push_back(Text("The iteration closed in " + PassesText(r.passes) + "."));
  else
    out.push_back(
        Text("The iteration did not close: it stopped after " + PassesText(r.passes) + "."));
  // Conditions come first, then the other warnings, each as its own warning block.
  for (const std::string& c : s.conditions) out.push_back(Warning("Condition: " + c + "."));
  for (const std::string& w : s.warnings) out.push_back(Warning(w));
  if (!r.py_curve_rule.empty())
    out.push_back(Text("Generated p-y curves: " + r.py_curve_rule + "."));

  TextTable largest;
  largest.caption = "Largest values (signed)";
  largest.header = {"Quantity", "Value", "Unit", "Depth", "Unit"};
  // Absent extremes are skipped, and the table is added only when at least one row exists.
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
                   WithUnit("Depth of the station", u.length.name),
                   WithUnit("Horizontal per station", u.force.name),
                   WithUnit("Along tieback per station", u.force.name),
                   WithUnit("Per tieback", u.force.name)};
    std::vector<std::string> moved;
    for (const auto& t : s.tiebacks) {
      // A tieback acts at the station nearest its depth.
      const double at = t.station >= 0 && t.station < static_cast<int>(r.depth.size())
                            ? r.depth[static_cast<std::size_t>(t.station)]
                            : t.station * r.increment_length;
      ties.rows.push_back(
          {std::to_string(t.number), std::to_string(t.station), FormatValue(u.length.of(at)),
           FormatValue(u.force.of(t.horizontal_per_station)),
           FormatValue(u.force.of(t.along_per_station)), FormatValue(u.force.of(t.per_tieback))});
      const double given = u.printed_depth.of(t.depth);
      // The depths are compared as formatted text, so a shift smaller than the printed precision
      // adds no note.
      if (FormatValue(given) != FormatValue(u.length.of(at)))
        moved.push_back("Tieback " + std::to_string(t.number) + " is given at " +
                        FormatValue(given) + " " + u.length.name + " and acts at station " +
                        std::to_string(t.station) + ", " + FormatValue(u.length.of(at)) + " " +
                        u.length.name + " deep, the station nearest it.");
    }
    out.push_back(TableBlock(std::move(ties)));
    for (const std::string& m : moved) out.push_back(Text(m));
  }

  const auto figure = [&](graphs::GraphKind kind, const std::string& caption) {
    return Figure(FigureRef::Kind::kGraph, index, name + ": " + caption, kind);
  };
  // The graphs go two to a row. The earth pressure graph stands alone, and only when pressures
  // exist.
  out.push_back(Figures({figure(graphs::GraphKind::kDeflection, "deflection"),
                         figure(graphs::GraphKind::kMoment, "bending moment")}));
  out.push_back(Figures({figure(graphs::GraphKind::kShear, "shear"),
                         figure(graphs::GraphKind::kNetReaction, "net reaction per station")}));
  if (!r.earth_pressure.empty())
    out.push_back(
        Figures({figure(graphs::GraphKind::kEarthPressure, "earth pressure per length of wall")}));
  // The curves at or above the tip (one below it only sets the springs of
  // the stations above it).
  int at_or_above = 0;
  // Only curves whose first station is at or above the last increment count.
  for (const engine::CurveResult& c : r.py_curves)
    if (c.first_station <= r.increments) ++at_or_above;
  if (at_or_above > 0) {
    // For example, with 12 curves counted, 8 returned by CurvesDrawn and 2 below the tip, the
    // caption reads "p-y curves, 8 of 12 drawn; 2 curves below the tip not drawn".
    const std::size_t drawn = CurvesDrawn(at_or_above).size();
    const int below = static_cast<int>(r.py_curves.size()) - at_or_above;
    std::string caption = "p-y curves";
    if (static_cast<int>(drawn) < at_or_above)
      caption += ", " + std::to_string(drawn) + " of " + std::to_string(at_or_above) + " drawn";
    if (below > 0)
      caption += "; " + std::to_string(below) + (below == 1 ? " curve" : " curves") +
                 " below the tip not drawn";
    // The curves across the page, their legend beside them.
    out.push_back(Figures({figure(graphs::GraphKind::kPYCurves, caption)}));
  }
}

// There is one row per depth entry. The deflection, slope, moment, shear, reaction and EI arrays
// are indexed with the same j, so they must be at least as long as the depth array.
void AddStationTable(std::vector<Block>& out, const engine::ProblemResult& r,
                     const std::string& name) {
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  TextTable t;
  t.caption = name + ": results at every station";
  t.header = {"Station",
              WithUnit("Depth", u.length.name),
              WithUnit("Deflection", u.deflection.name),
              "Slope (rad)",
              WithUnit("Moment", u.moment.name),
              WithUnit("Shear", u.force.name),
              WithUnit("Net reaction per station", u.force.name),
              WithUnit("EI", u.stiffness.name)};
  for (std::size_t j = 0; j < r.depth.size(); ++j)
    t.rows.push_back({std::to_string(j), FormatValue(u.length.of(r.depth[j])),
                      FormatValue(u.deflection.of(r.deflection[j])), FormatValue(r.slope[j]),
                      FormatValue(u.moment.of(r.moment[j])), FormatValue(u.force.of(r.shear[j])),
                      FormatValue(u.force.of(r.reaction[j])),
                      FormatValue(u.stiffness.of(r.ei[j]))});
  out.push_back(TableBlock(std::move(t)));
}

}  // namespace korvex::package::blocks
