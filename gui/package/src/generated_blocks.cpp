// The generated loads and springs of a problem, as the report computes
// them: the applied earth pressure, the working layers with their stresses
// and coefficients, the resultants above the excavation level, and what
// made each face of each generated p-y curve.
#include <cmath>

#include "blocks.h"
#include "korvex/library/run_summary.h"
#include "korvex/project/program_data.h"

namespace korvex::package::blocks {
namespace {

// The placeholder Maybe shows for a value that does not apply; the closing notes of the resultants
// table and of the curves table both explain "'-'" to the reader, so a change here must be matched
// in those texts.
constexpr const char* kNone = "-";

// Soil type codes 1 to 7 index this list in order (type 4 is "Sand", type 5 "Silt (c-phi soil)");
// any other code, zero or negative included, gives "?" instead of reading outside the array.
const char* SoilName(int type) {
  static const char* const kNames[] = {
      "Soft clay", "Stiff clay with free water", "Stiff clay without free water",
      "Sand",      "Silt (c-phi soil)",          "Strong rock",
      "Weak rock"};
  return type >= 1 && type <= 7 ? kNames[type - 1] : "?";
}

// A value, or "-" where it does not apply.
std::string Maybe(bool applies, double value) {
  // The caller has already converted the value to display units, so the conversion runs even when
  // the result is discarded for "-".
  return applies ? FormatValue(value) : kNone;
}

// Called only when the problem carries a generated pressure, with g being that result. It writes,
// in order: the distribution sentence, the water sentence, the pressure figure, the working-layers
// table, the resultants of the layers above the excavation level and the net-force line. The
// water-table depths come from the stage's input, not from the result, which is why the stage is
// passed in.
void AddPressure(std::vector<Block>& out, const engine::ProblemResult& r,
                 const engine::GeneratedPressureResult& g, const std::string& name, int index,
                 const project::TProgramData& stage) {
  // Every .of() below converts an engine value into the display units of the problem's unit
  // system, and .name gives the matching label.
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  // Only code 3 is called trapezoidal; every other code, 2 included, gets the triangular wording.
  const std::string distribution =
      r.earth_pressure_code == 3
          ? "the trapezoidal envelope of an anchored wall (technical manual, section 6.7)"
          : "the triangular distribution (technical manual, chapter 6)";
  out.push_back(
      Text("Earth pressure: the active pressure of the soil layers behind the wall, with " +
           distribution +
           ". Above the excavation level it loads the width Wa, below it the width Wp; below the "
           "excavation level the soil's own resistance is in the p-y curves."));
  // The second half of this sentence is chosen by g.water_applied, so the text always states
  // whether the applied pressure includes water.
  out.push_back(
      Text("Water tables, below the top of the wall: " +
           FormatValue(u.length.of(stage.WaterDepthBackfill)) + " " + u.length.name +
           " on the backfill side, " + FormatValue(u.length.of(stage.WaterDepthExcavation)) + " " +
           u.length.name + " on the excavation side; unit weight of water " +
           FormatValue(u.unit_weight.of(g.water_unit_weight)) + " " + u.unit_weight.name + ". " +
           (g.water_applied
                ? "The net water pressure, each side's hydrostatic from its own water table (the "
                  "backfill's less the excavation side's, in drained layers), is part of the "
                  "applied pressure (technical manual, section 6.4)."
                : "The applied pressure carries no water pressure: the data file's pressure "
                  "switch is 0 and no backfill water stands above the excavation level "
                  "(technical manual, section 6.4).")));
  out.push_back(Figures({Figure(FigureRef::Kind::kPressure, index,
                                name + ": applied earth pressure per length of wall")}));

  // One row per working layer, numbered from 1 in the order of g.layers; the resultants table
  // below reuses i + 1, so a layer keeps the same number in both tables.
  TextTable layers;
  layers.caption = name +
                   ": working layers (the layers split at the excavation level and at "
                   "the backfill water table)";
  layers.header = {"Layer",
                   "Soil",
                   WithUnit("Top", u.length.name),
                   WithUnit("Bottom", u.length.name),
                   WithUnit("Total unit weight", u.unit_weight.name),
                   "Friction angle (deg)",
                   WithUnit("Cohesion or strength", u.stress.name),
                   WithUnit("Vertical stress at the top", u.stress.name),
                   "Stress",
                   "Ka (Rankine)",
                   "Kp (Rankine)",
                   "Ka used",
                   "Factor"};
  for (std::size_t i = 0; i < g.layers.size(); ++i) {
    const engine::PressureLayerResult& l = g.layers[i];
    // "Ka used" gets " (layer's own)" when the layer supplied its own coefficient instead of the
    // Rankine value shown two columns before it.
    layers.rows.push_back(
        {std::to_string(i + 1), SoilName(l.soil_type), FormatValue(u.length.of(l.top)),
         FormatValue(u.length.of(l.bottom)), FormatValue(u.unit_weight.of(l.unit_weight)),
         FormatValue(l.friction_angle), FormatValue(u.stress.of(l.strength)),
         FormatValue(u.stress.of(l.vertical_stress)), l.drained ? "effective" : "total",
         FormatValue(l.ka_computed), FormatValue(l.kp),
         FormatValue(l.ka) + (l.own_coefficient ? " (layer's own)" : ""),
         FormatValue(l.modification)});
  }
  out.push_back(TableBlock(std::move(layers)));

  TextTable forces;
  const std::string per = u.line_load.name;
  // The width unit in the caption follows the unit system: 1 names a foot, 2 a metre, any other
  // code "unit length".
  forces.caption = name +
                   ": resultants of the layers above the excavation level, per unit width "
                   "of wall (" +
                   per + ": " + u.force.name + " per " +
                   (r.unit_system == 1   ? "foot"
                    : r.unit_system == 2 ? "metre"
                                         : "unit length") +
                   " of wall width)";
  forces.header = {"Layer",
                   WithUnit("Overburden and surcharges", per),
                   WithUnit("at depth", u.length.name),
                   WithUnit("Own weight", per),
                   WithUnit("at depth", u.length.name),
                   WithUnit("Cohesion", per),
                   WithUnit("Tension zone", per),
                   WithUnit("at depth", u.length.name),
                   WithUnit("Water, uniform", per),
                   WithUnit("Water, triangular", per)};
  // Only layers above the excavation level get a row, numbered as in the layers table, so gaps are
  // possible: with layers 1 and 3 above and layer 2 below, the rows read "1" and "3".
  for (std::size_t i = 0; i < g.layers.size(); ++i) {
    const engine::PressureLayerResult& l = g.layers[i];
    if (!l.above_excavation) continue;
    // An exact non-zero test: a tension-zone force of 0 shows "-" both for the force and for its
    // depth.
    const bool tension = l.tension_zone_force != 0;
    forces.rows.push_back(
        {std::to_string(i + 1), FormatValue(u.line_load.of(l.overburden_force)),
         FormatValue(u.length.of(l.overburden_depth)), FormatValue(u.line_load.of(l.weight_force)),
         FormatValue(u.length.of(l.weight_depth)), FormatValue(u.line_load.of(l.cohesion_force)),
         Maybe(tension, u.line_load.of(l.tension_zone_force)),
         Maybe(tension, u.length.of(l.tension_zone_depth)),
         Maybe(l.water, u.line_load.of(l.water_uniform_force)),
         Maybe(l.water, u.line_load.of(l.water_triangle_force))});
  }
  // With no layer above the excavation level the table is dropped, but the net-force line below is
  // still written.
  if (!forces.rows.empty()) out.push_back(TableBlock(std::move(forces)));
  out.push_back(Text("Net active force above the excavation level: " +
                     FormatValue(u.line_load.of(g.net_active_force)) + " " + per +
                     " per unit width of wall; vertical stress at the excavation level " +
                     FormatValue(u.stress.of(g.excavation_stress)) + " " + u.stress.name +
                     ". A layer in tension (cohesion beyond its active pressure) takes only the "
                     "compressive part of its pressure; '-': none."));
}

// The criterion's name, plus the share of a continuous wall's spring when that share is positive;
// for example, a share of 0.25 appends "; 0.25 of it a continuous wall's spring (transition)".
std::string CriterionText(const engine::CurveFaceResult& f) {
  std::string text = f.criterion;
  if (f.share > 0)
    text += "; " + FormatValue(f.share) + " of it a continuous wall's spring (transition)";
  return text;
}

// Called only when the problem has generated curves. The rule sentence appears only when the
// result names a rule.
void AddCurves(std::vector<Block>& out, const engine::ProblemResult& r, const std::string& name) {
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  if (!r.py_curve_rule.empty())
    out.push_back(Text("The rule of the generated p-y curves: " + r.py_curve_rule + "."));
  out.push_back(
      Text("Each curve has two faces: the excavation face resists a deflection towards the "
           "excavation (the soil in front, its depth from the excavation level), the backfill "
           "face a deflection towards the backfill (the soil behind, its depth from the top of "
           "the wall)."));
  TextTable t;
  // The caption counts the curves and uses the singular only for exactly one.
  t.caption = name + ": generated p-y curves (" + std::to_string(r.generated_curves.size()) +
              (r.generated_curves.size() == 1 ? " curve)" : " curves)");
  t.header = {"Station",
              WithUnit("Depth", u.length.name),
              "Face",
              WithUnit("Face depth", u.length.name),
              "Criterion",
              WithUnit("Effective unit weight", u.unit_weight.name),
              WithUnit("Vertical stress", u.stress.name),
              WithUnit("Ultimate resistance pu", u.line_load.name),
              "p-multiplier"};
  // Set once any curve lies below the tip, so the note after the table gains its extra sentence a
  // single time.
  bool below = false;
  for (const engine::GeneratedCurveResult& c : r.generated_curves) {
    // A station number greater than r.increments marks the curve as below the tip; with 40
    // increments, station 41 is flagged and station 40 is not.
    const bool under_tip = c.station > r.increments;
    below |= under_tip;
    // Each curve gives two rows, the excavation face first and then the backfill face.
    for (const bool front : {true, false}) {
      const engine::CurveFaceResult& f = front ? c.excavation : c.backfill;
      t.rows.push_back({std::to_string(c.station) + (under_tip ? " (below the tip)" : ""),
                        FormatValue(u.length.of(c.depth)), front ? "excavation" : "backfill",
                        FormatValue(u.length.of(f.depth)), CriterionText(f),
                        Maybe(f.unit_weight > 0, u.unit_weight.of(f.unit_weight)),
                        Maybe(f.vertical_stress > 0, u.stress.of(f.vertical_stress)),
                        FormatValue(u.line_load.of(f.ultimate)), FormatValue(f.p_multiplier)});
    }
  }
  out.push_back(TableBlock(std::move(t)));
  std::string note =
      "Effective unit weight: the mean above the face depth, as a pile criterion uses it. "
      "Vertical stress: the stress a continuous wall's springs use (effective in sand and silt, "
      "total in clay). Ultimate resistance pu: per length of wall, before the p-multiplier and "
      "the active-pressure offset (technical manual, chapters 7 and 8). '-': not used by the "
      "rule.";
  // Added only if some row above was flagged as below the tip.
  if (below)
    note +=
        " A curve below the tip only sets the springs of the stations between it and the curve "
        "above it; the p-y figures leave it out.";
  out.push_back(Text(note));
}

}  // namespace

// A problem with neither a generated pressure nor generated curves adds nothing, not even the
// subheading. Otherwise the pressure part and the curves part are written independently, pressure
// first.
void AddGeneratedLoads(std::vector<Block>& out, const engine::ProblemResult& r,
                       const std::string& name, int index, const project::TProgramData& stage) {
  if (!r.generated_pressure && r.generated_curves.empty()) return;
  out.push_back(Subheading(name + ": generated loads and springs"));
  if (r.generated_pressure) AddPressure(out, r, *r.generated_pressure, name, index, stage);
  if (!r.generated_curves.empty()) AddCurves(out, r, name);
}

}  // namespace korvex::package::blocks
