/*
 * Formats the soil part of a wall-stage report as fixed-width text: starred banners, captioned
 * values, and tables of layers, stresses, coefficients and per-layer resultants. Most writers take
 * the stream they print to and return at once when it is in a failed state, so a discarded report
 * costs no formatting. The private helpers share one six-space indent and a 50-star rule. Units
 * come from SoilUnitLabels, built from the engine's labels. write_coefficient_table and
 * write_net_active_message take a SoilStreams bundle instead; they send warnings through its warn
 * call and then print to the report, monitor or console streams.
 */
#include "korvex/soil/earth_pressure_report.h"

#include <array>
#include <utility>

#include "korvex/engine/fixed_format.h"

namespace korvex::soil {
namespace fmt = engine::fmt;

namespace {

constexpr std::string_view kIndent = "      ";
constexpr std::string_view kStars = "**************************************************";

// Prints two blank lines, then the title between two star rules, all under the shared indent. The
// titles passed in here are 50 characters wide, so each one fills the box exactly.
void banner(std::ostream& os, std::string_view title) {
  os << "\n\n"
     << kIndent << kStars << '\n'
     << kIndent << title << '\n'
     << kIndent << kStars << '\n';
}

// The caption is printed as given, since the captions carry their own padding and " = ". The value
// goes in a 10-wide, 3-digit exponent field, and the unit follows with no space. An empty unit
// ends the line on the number.
void value_line(std::ostream& os, std::string_view caption, double v, std::string_view unit) {
  os << kIndent << caption << fmt::E(10, 3, v) << unit << '\n';
}

void integer_line(std::ostream& os, std::string_view caption, int v) {
  os << kIndent << caption << fmt::I(10, v) << '\n';
}

void text_line(std::ostream& os, std::string_view text) {
  os << kIndent << text << '\n';
}

// Type 2 prints as a line load and type 3 as a strip load; every other type, unknown ones
// included, prints as a point load. The strip case returns early because its distance runs to the
// middle of the strip and has its own wording. Point and line loads fall through to the shared
// distance lines after the switch.
void surcharge_lines(std::ostream& os, const Surcharge& s, const SoilUnitLabels& u) {
  switch (s.type) {
    case 2:
      value_line(os, "LINE LOAD                    = ", s.magnitude, u.per_length);
      break;
    case 3:
      value_line(os, "STRIP LOAD                   = ", s.magnitude, u.stress);
      value_line(os, "WIDTH OF THE STRIP LOAD      = ", s.width, u.length);
      value_line(os, "HORIZONTAL DISTANCE BETWEEN  = ", s.distance, u.length);
      text_line(os, "WALL AND MIDDLE OF STRIP WIDTH          ");
      return;
    default:
      value_line(os, "POINT LOAD                   = ", s.magnitude, u.force);
      break;
  }
  value_line(os, "HORIZONTAL DISTANCE BETWEEN  = ", s.distance, u.length);
  text_line(os, "THE WALL AND SURCHARGE         ");
}

// Unit line of the soil table, each unit right-aligned under its head.
std::string soil_unit_line(int unit_system) {
  struct Units {
    const char *length, *stress, *weight;
  };
  // Unit system 1 gives FT/PSI/PCI headings and 2 gives M/kPa/kN/M^3. Any other value falls back
  // to the generic L and F symbols.
  const Units units = unit_system == 1   ? Units{"FT", "PSI", "PCI"}
                      : unit_system == 2 ? Units{" M", "kPa", "kN/M^3"}
                                         : Units{" L", "F/L^2", "F/L^3"};
  return "NO." + fmt::A(13, units.length) + fmt::A(9, units.stress) + fmt::A(7, "DEG") +
         fmt::A(9, units.weight) + fmt::A(9, "T OR F") + fmt::A(7, units.length);
}

}  // namespace

// Every label is derived from the engine's F4, L2 and L3. Force per length is "F4/L2"; stress and
// unit weight append "**2" and "**3" to that. Length alone uses L3.
SoilUnitLabels::SoilUnitLabels(const engine::UnitLabels& l)
    : length(l.L3),
      force(l.F4),
      per_length(l.F4 + "/" + l.L2),
      stress(l.F4 + "/" + l.L2 + "**2"),
      unit_weight(l.F4 + "/" + l.L2 + "**3") {}

// Lists the wall geometry, both water-table depths and the water unit weight with their units. The
// backfill slope and the active-pressure modification factor are printed with an empty unit.
void write_wall_information(std::ostream& os, const StageInput& in, double gamw,
                            const SoilUnitLabels& u) {
  if (!os) return;  // a discarded text: nothing to format
  banner(os, "*                WALL INFORMATION                *");
  value_line(os, "FREE HEIGHT OF WALL                    = ", in.free_height, u.length);
  value_line(os, "WIDTH FOR EARTH PRESSURE, WA           = ", in.active_width, u.length);
  value_line(os, "WIDTH FOR SOIL RESISTANCE, WP          = ", in.py_width, u.length);
  value_line(os, "DEPTH TO THE WATER TABLE AT BACKFILL   = ", in.water_depth_backfill, u.length);
  value_line(os, "DEPTH TO THE WATER TABLE AT EXCAVATION = ", in.water_depth_excavation, u.length);
  value_line(os, "UNIT WEIGHT OF WATER                   = ", gamw, u.unit_weight);
  value_line(os, "SLOPE OF THE BACKFILL (deg.)           = ", in.backfill_slope, "");
  value_line(os, "MODIFICATION FOR ACTIVE EARTH PRESSURE = ", in.active_pressure_factor, "");
}

void write_surcharge_information(std::ostream& os, const StageInput& in, const SoilUnitLabels& u) {
  if (!os) return;  // a discarded text: nothing to format
  banner(os, "*              SURCHARGE INFORMATION             *");
  value_line(os, "UNIFORM SURFACE PRESSURE     =", in.surcharge_at_top, u.stress);
  // Surcharges are numbered from 1 in the order the input holds them; an empty list prints only
  // the uniform pressure line.
  int number = 0;
  for (const Surcharge& s : in.surcharges) {
    integer_line(os, "SURCHARGE LOADING NO.        = ", ++number);
    surcharge_lines(os, s, u);
  }
}

void write_soil_information(std::ostream& os, const SoilProfile& profile, int unit_system) {
  if (!os) return;  // a discarded text: nothing to format
  banner(os, "*                SOIL INFORMATION                *");
  const std::string_view indent = "       ";
  os << indent << "         TOTAL   COHESION/       TOTAL UNIT\n";
  os << indent << "LAYER  THICKNESS STRENGTH    PHI   WEIGHT   DRAINED  ZTOP\n";
  os << indent << soil_unit_line(unit_system) << '\n';
  // Under unit system 1, thickness and top depth are divided by 12 before printing, so a thickness
  // of 36 prints as 3.00. Other systems print them unscaled.
  const double scale = unit_system == 1 ? 1.0 / 12.0 : 1.0;  // inches to feet
  int number = 0;
  for (const WorkingLayer& w : profile.layers) {
    // The drained flag prints as T or F, five spaces after the unit weight, under the "T OR F"
    // heading.
    os << indent << fmt::I(3, ++number) << fmt::F(10, 2, w.thk * scale) << fmt::F(11, 1, w.cu)
       << fmt::F(8, 1, w.phi) << fmt::F(9, 3, w.gam) << fmt::X(5) << (w.drained ? 'T' : 'F')
       << fmt::F(10, 2, w.ztop * scale) << '\n';
  }
}

void write_overburden_table(std::ostream& os, const SoilProfile& profile, const SoilUnitLabels& u) {
  if (!os) return;  // a discarded text: nothing to format
  // A drained layer is loaded by the effective stress (its water apart), an
  // undrained one by the total stress; each row says which.
  banner(os, "*        VERTICAL STRESS AT THE LAYER TOPS       *");
  os << '\n' << kIndent << "          DEPTH                     STRESS       STRESS IS\n";
  os << fmt::X(16) << fmt::A(3, u.length) << fmt::X(22) << u.stress << "\n\n";
  // One row per layer of the profile, giving its top depth, its vertical stress and which kind of
  // stress that is.
  for (const WorkingLayer& w : profile.layers)
    os << fmt::X(12) << fmt::E(10, 3, w.ztop) << fmt::X(17) << fmt::E(10, 3, w.sigvp) << fmt::X(7)
       << (w.drained ? "EFFECTIVE" : "TOTAL") << '\n';
}

// out.warn is called once for every layer flagged with a slope warning before the stream check.
// Warnings therefore still go out when both report and monitor are failed. Each flagged layer
// later prints the warning block again, to monitor and report, just ahead of its row.
void write_coefficient_table(const SoilStreams& out, const SoilProfile& profile,
                             const std::vector<LayerCoefficients>& coefficients) {
  constexpr const char* kSlopeHead = "**** WARNING ******";
  constexpr const char* kSlope =
      "THE BACKFILL SLOPE ANGLE SHOULD BE LESS THAN THE 'INTERNAL FRICTION ANGLE OF SAND.";
  for (const LayerCoefficients& c : coefficients)
    if (c.slope_warning) out.warn(std::string(kSlopeHead) + " " + kSlope);
  std::ostream& report = out.report;
  std::ostream& monitor = out.monitor;
  if (!report && !monitor) return;  // a discarded text: nothing to format
  banner(report, "* ACTIVE AND PASSIVE EARTH PRESSURE COEFFICIENT  *");
  report << '\n';
  text_line(report,
            "  LAYER         ACTIVE EARTH     PASSIVE EARTH   "
            "  OPTIONAL EARTH");
  text_line(report,
            "   NO.          COEFFICIENT      COEFFICIENT     "
            "  COEFFICIENT   ");
  // Rows are numbered from 1 by position. The optional coefficient is read from profile.layers at
  // the same index, so the profile must have at least as many layers as there are coefficients.
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    const LayerCoefficients& c = coefficients[i];
    if (c.slope_warning) {
      for (std::ostream* os : {&monitor, &report})
        *os << "\n\n" << kSlopeHead << '\n' << kSlope << '\n';
    }
    // The active column prints each layer's rankine_ka member.
    report << fmt::X(10) << fmt::I(2, static_cast<std::int64_t>(i + 1)) << fmt::X(9)
           << fmt::E(10, 3, c.rankine_ka) << fmt::X(8) << fmt::E(10, 3, c.kp) << fmt::X(8)
           << fmt::E(10, 3, profile.layers[i].kopt) << '\n';
  }
}

void write_layer_resultants(std::ostream& os, const SoilProfile& profile, const LayerResultants& r,
                            const SoilUnitLabels& u) {
  if (!os) return;  // a discarded text: nothing to format
  banner(os, "*      ACTIVE EARTH PRESSURE OF EACH LAYER       *");
  os << '\n';
  text_line(os,
            " LAYER    PA1     Z1       PA2     Z2         PA3     Z3"
            "        PA4");
  os << kIndent << "  NO" << fmt::X(1) << u.stress << fmt::X(2) << u.length << fmt::X(2) << u.stress
     << fmt::X(2) << u.length << fmt::X(4) << u.stress << fmt::X(2) << u.length << fmt::X(4)
     << u.stress << '\n';
  // Rows cover indices 0 to excavation − 1, so an excavation index of 3 prints layers 1 to 3. When
  // excavation is npos, no rows are printed.
  const std::size_t above = profile.excavation == SoilProfile::npos ? 0 : profile.excavation;
  for (std::size_t i = 0; i < above; ++i) {
    const LayerResultant& x = r.layers[i];
    os << kIndent << fmt::I(2, static_cast<std::int64_t>(i + 1));
    // PA1, PA2 and PA3 are each paired with Z1, Z2 and Z3; PA4 closes the row with no depth.
    const std::array<std::pair<double, double>, 3> groups{
        {{x.pa1, x.z1}, {x.pa2, x.z2}, {x.pa3, x.z3}}};
    for (const auto& [force, depth] : groups)
      os << fmt::X(1) << fmt::F(10, 2, force) << fmt::X(1) << fmt::F(6, 2, depth);
    os << fmt::X(1) << fmt::F(10, 2, x.pa4) << '\n';
  }
}

void write_water_resultants(std::ostream& os, const LayerResultants& r) {
  if (!os) return;  // a discarded text: nothing to format
  banner(os, "*      ACTIVE WATER PRESSURE OF EACH LAYER       *");
  os << '\n';
  text_line(os, " LAYER    PW1     Z1       PW2     Z2                ");
  text_line(os, "  NO             ");
  os << '\n';
  for (std::size_t i = 0; i < r.layers.size(); ++i) {
    const LayerResultant& x = r.layers[i];
    // Only layers that layer_resultants marked water_row are printed. They keep their own layer
    // numbers, so the numbering can skip.
    if (!x.water_row) continue;
    // pw1 and pw2 are held as negative values and are negated here so they print as positive
    // forces.
    os << kIndent << fmt::I(2, static_cast<std::int64_t>(i + 1)) << fmt::X(1)
       << fmt::F(10, 2, -x.pw1) << fmt::X(1) << fmt::F(6, 2, x.z1) << fmt::X(1)
       << fmt::F(10, 2, -x.pw2) << fmt::X(1) << fmt::F(6, 2, x.z2) << '\n';
  }
}

// Sends the message through warn, then prints it to the console and the report, skipping whichever
// of the two is in a failed state.
void write_net_active_message(const SoilStreams& out) {
  constexpr const char* kMessage = "Net active pressure is negative.";
  out.warn(kMessage);
  for (std::ostream* os : {&out.console, &out.report})
    if (*os) *os << "\n\n     " << kMessage << "\n\n";
}

void write_stage_message(std::ostream& os, std::string_view line) {
  if (!os) return;  // a discarded text: nothing to format
  os << "\n\n     " << line << '\n';
}

}  // namespace korvex::soil
