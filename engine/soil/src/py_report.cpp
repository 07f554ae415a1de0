/*
 * Writes the fixed-column text of the p-y stage: the soil profile tables, the description of the
 * spring rule, face headings, the per-criterion property tables, curve points and warnings. It
 * also builds one-line rule summaries as plain strings. Column headings go through heads(), which
 * ends each head in the last column of the value field under it, so heads and fmt fields line up.
 * Each stream writer returns at once when its stream tests false, the discarded case. Warnings
 * still hand their joined text to SoilStreams::warn before that test, so they are kept as data
 * either way.
 */
#include "korvex/soil/py_report.h"

#include <algorithm>
#include <cstdio>

#include "korvex/engine/fixed_format.h"
#include "korvex/soil/py_continuous_wall.h"

namespace korvex::soil {
namespace fmt = engine::fmt;
namespace {

// The inverse of the 3.1416/180 factor build_py_profile applies, so phi prints back in the degrees
// it was entered in, up to rounding.
constexpr double kRadiansToDegrees = 180.0 / 3.1416;

// A head placed so that it ends in the last column of its value field
// (1-based), or starts at `start` when that is given.
struct Head {
  // 1-based column where the text must end.
  int end = 0;
  std::string text;
  // When above 0 it wins over end: {0, "DEPTH", 15} starts at column 15.
  int start = 0;
};

// A warning: into the report after `before`, each line after its indent,
// and into the warnings kept as data as one text, the lines joined by a
// blank.
struct WarningLine {
  // Blanks written before the text in the report; the data copy drops them.
  int indent = 0;
  std::string text;
};

// The joined text trims each line's outer blanks, skips blank lines and separates the rest by one
// blank, so "  A  " and "B" give "A B".
void write_warning(const SoilStreams& out, const char* before,
                   const std::vector<WarningLine>& lines) {
  std::string joined;
  for (const WarningLine& l : lines) {
    const auto first = l.text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!joined.empty()) joined += ' ';
    // The length runs from the first to the last non-blank character inclusive.
    joined.append(l.text, first, l.text.find_last_not_of(' ') - first + 1);
  }
  // Passed on before the report test, so the warning survives a discarded report.
  out.warn(std::move(joined));
  if (!out.report) return;  // a discarded text: nothing to format
  out.report << before;
  for (const WarningLine& l : lines) out.report << fmt::X(l.indent) << l.text << '\n';
}

// Later heads never start before one blank after the text already placed. A head's text is dropped
// when it is empty, so a row of unit heads simply omits columns that have no unit.
std::string heads(std::initializer_list<Head> list) {
  std::string line;
  for (const Head& h : list) {
    if (h.text.empty()) continue;
    // Right-aligned: {25, "X,"} starts at column 24.
    int start = h.start > 0 ? h.start : h.end - static_cast<int>(h.text.size()) + 1;
    // On an empty line the lower bound is column 1, which keeps the pad below non-negative even
    // for a head longer than its end column.
    const int free_from = line.empty() ? 1 : static_cast<int>(line.size()) + 2;
    start = std::max(start, free_from);
    // Pads with blanks up to column start - 1; for {41, "Y,"} that is 39 blanks.
    line.append(static_cast<std::size_t>(start - 1) - line.size(), ' ');
    line += h.text;
  }
  return line;
}

// The three unit heads differ only in the power written after u.L2: none, **2 and **3.
std::string force_per_length(const engine::UnitLabels& u) {
  return u.F3 + "/" + u.L2;
}
std::string stress(const engine::UnitLabels& u) {
  return u.F3 + "/" + u.L2 + "**2";
}
std::string unit_weight(const engine::UnitLabels& u) {
  return u.F3 + "/" + u.L2 + "**3";
}

// Any type value not listed here gets the soft clay line.
const char* layer_description(int type) {
  switch (type) {
    case kStiffClayFreeWater:
      return "THE SOIL IS A STIFF CLAY BELOW THE WATER TABLE";
    case kStiffClayDry:
      return "THE SOIL IS A STIFF CLAY ABOVE THE WATER TABLE";
    case kSand:
      return "THE SOIL IS A SAND";
    case kSilt:
      return "THE SOIL IS A SILT";
    case kStrongRock:
      return "THE LAYER IS ROCK";
    case kWeakRock:
      return "THE LAYER IS WEAK ROCK";
    default:
      return "THE SOIL IS A SOFT CLAY";
  }
}

// The title sits between two rows of 50 stars, each indented 6 columns, after two blank lines.
void banner(std::ostream& os, const char* title) {
  const std::string stars(50, '*');
  os << "\n\n"
     << fmt::X(6) << stars << '\n'
     << fmt::X(6) << title << '\n'
     << fmt::X(6) << stars << '\n';
}

}  // namespace

// Profile depths are x below the excavation level; adding free_height prints them as depths below
// the top of the wall.
void write_py_profile_report(std::ostream& os, const PyProfile& profile, const StageInput& in,
                             const engine::UnitLabels& u) {
  if (!os) return;  // a discarded text: nothing to format
  const double free_height = in.free_height;
  banner(os, "*        SOIL LAYERS AND STRENGTH DATA           *");
  const double surface = profile.layers.empty() ? 0.0 : profile.layers.front().top;
  os << fmt::X(9)
     << "X AT THE SURFACE OF EXCAVATION SIDE     = " << fmt::F(10, 2, free_height + surface) << u.L3
     << '\n';
  const int count = static_cast<int>(profile.layers.size());
  // The count field widens to two digits from 10 layers on.
  os << fmt::X(9) << fmt::I(count < 10 ? 1 : 2, count) << " LAYER(S) OF SOIL\n";
  for (int j = 0; j < count; ++j) {
    os << fmt::X(9) << "LAYER" << fmt::I(3, j + 1) << '\n'
       << fmt::X(9) << layer_description(profile.layers[static_cast<std::size_t>(j)].type) << '\n';
  }

  // Each face is submerged below its own water table.
  os << "\n\n" << fmt::X(9) << "DISTRIBUTION OF EFFECTIVE UNIT WEIGHT WITH DEPTH\n";
  // Each face prints its own weight table and water depth.
  for (const Face face : {Face::kExcavation, Face::kBackfill}) {
    const bool front = face == Face::kExcavation;
    const auto& table = front ? profile.excavation_weight : profile.backfill_weight;
    const double water = front ? in.water_depth_excavation : in.water_depth_backfill;
    os << fmt::X(9) << (front ? "AT THE EXCAVATION SIDE" : "AT THE BACKFILL SIDE")
       << ", WATER TABLE AT" << fmt::F(10, 2, water) << u.L3 << '\n';
    // The count includes the doubled points at a water-table step and at layer boundaries.
    os << fmt::X(9) << fmt::I(2, static_cast<int>(table.size())) << " POINTS\n";
    os << heads({{25, "X,"}, {40, "WEIGHT,"}}) << '\n';
    os << heads({{25, u.L3}, {40, unit_weight(u)}}) << '\n';
    for (const WeightPoint& w : table)
      os << fmt::X(10) << fmt::F(15, 4, free_height + w.x) << fmt::D(15, 4, w.weight) << '\n';
  }

  os << "\n\n" << fmt::X(9) << "DISTRIBUTION OF STRENGTH PARAMETERS WITH DEPTH\n";
  // Two points per layer, the top and the bottom.
  os << fmt::X(9) << fmt::I(2, static_cast<int>(profile.strength.size())) << " POINTS\n";
  os << heads({{25, "X,"}, {40, "S,"}, {55, "PHI,DEGREES"}, {70, "E50"}}) << '\n';
  os << heads({{25, u.L3}, {40, stress(u)}}) << '\n';
  for (const StrengthPoint& s : profile.strength) {
    os << fmt::X(10) << fmt::F(15, 2, free_height + s.x) << fmt::X(2) << fmt::D(13, 4, s.c)
       << fmt::X(2) << fmt::F(13, 3, s.phi * kRadiansToDegrees);
    // An E50 at or below 1.0e-6 prints as dashes in place of a value.
    if (s.e50 <= 1.0e-6)
      os << fmt::X(7) << "-----";
    else
      os << fmt::D(15, 4, s.e50);
    os << '\n';
  }
}

// The summary is chosen from the share: 1 or more names the continuous wall, above 0 the mixed
// case with both shares, otherwise the row of elements. A share of 0.25 reads "0.25 of the
// continuous wall's springs and 0.75 of the pile criteria".
std::string curve_rule_summary(double ratio) {
  const double share = continuous_wall_share(ratio);
  if (share >= 1.0)
    return "continuous wall (WA/WP below 1.1): earth pressures per unit area between active "
           "and log-spiral passive, mobilised over the Clough and Duncan (1991) movements";
  if (share > 0.0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "between a continuous wall and a row of elements (WA/WP 1.1 to 1.5): %.2f of "
                  "the continuous wall's springs and %.2f of the pile criteria",
                  share, 1.0 - share);
    return text;
  }
  return "row of separate elements (WA/WP 1.5 or more): the pile criteria of each soil type";
}

// Criteria 1 to 7 name a pile criterion. Any other value names the continuous wall's rule for the
// soil type: 1 to 3 clay, 5 silt, every other type sand.
std::string face_rule_summary(int criterion, int soil_type) {
  switch (criterion) {
    case 1:
      return "soft clay, Matlock (1970)";
    case 2:
      return "stiff clay with free water, Reese, Cox and Koop (1975)";
    case 3:
      return "stiff clay without free water, Welch and Reese (1972)";
    case 4:
      return "sand, Reese, Cox and Koop (1974)";
    case 5:
      return "silt (c-phi soil): the sand criterion with a cohesion term";
    case 6:
      return "strong rock, as Turner (2006) describes it";
    case 7:
      return "weak rock, Reese (1997)";
    default:
      break;
  }
  if (soil_type >= 1 && soil_type <= 3)
    return "continuous wall, undrained clay: total stress minus to plus twice the strength";
  if (soil_type == 5) return "continuous wall, c-phi silt: active to log-spiral passive pressure";
  return "continuous wall, sand: active to log-spiral passive pressure";
}

// A share of 0 or less prints only the two row lines and returns. Otherwise the mixed or
// continuous heading is followed by the lines common to both.
void write_curve_rule(std::ostream& os, double ratio) {
  if (!os) return;  // a discarded text: nothing to format
  const double share = continuous_wall_share(ratio);
  os << "\n\n";
  const auto line = [&os](const std::string& text) { os << fmt::X(9) << text << '\n'; };
  if (share <= 0.0) {
    line("SPRINGS OF A ROW OF SEPARATE WALL ELEMENTS, WA/WP =" + fmt::F(7, 3, ratio) +
         " (1.5 OR MORE):");
    line("THE PILE CRITERIA OF EACH SOIL TYPE");
    return;
  }
  if (share < 1.0) {
    line("SPRINGS OF WALL ELEMENTS CLOSE TO A CONTINUOUS WALL, WA/WP =" + fmt::F(7, 3, ratio) +
         " (1.1 TO 1.5):");
    // The printed formula is text only; the value after it is whatever continuous_wall_share
    // returned.
    line("A SHARE (1.5 - WA/WP)/0.4 =" + fmt::F(6, 3, share) +
         " OF THE CONTINUOUS WALL'S SPRING BELOW AND");
    line("THE REST OF THE PILE CRITERION'S, AT EVERY DEFLECTION");
  } else {
    line("SPRINGS OF A CONTINUOUS WALL, WA/WP =" + fmt::F(7, 3, ratio) + " (BELOW 1.1):");
  }
  line("EACH FACE ELASTIC-PERFECTLY PLASTIC BETWEEN ITS LIMIT PRESSURES, PER UNIT AREA x WP:");
  line("  PASSIVE: LOG-SPIRAL KP, DELTA = PHI/2 (UFC 3-220-20 EQ. 4-12, FHWA GEC-4),");
  line("  COHESION TERM 2 C SQRT(KP RANKINE); AT REST (1 - SIN PHI) SIGMA V;");
  line("  CLAYS UNDRAINED IN TOTAL STRESS: SIGMA V - 2 SU, SIGMA V, SIGMA V + 2 SU");
  line("MOVEMENTS TO ACTIVE / PASSIVE AS SHARES OF THE HEIGHT OF SOIL ABOVE THE SPRING");
  line("  ON ITS FACE, X IN FRONT AND H + X BEHIND (CLOUGH AND DUNCAN 1991): CLAY 0.01/0.05,");
  line("  SILT 0.002/0.02, SAND 0.004/0.04 TO 0.001/0.01 BY PHI (29 TO 38 DEG)");
  line("AT Y = 0 ACTIVE BEHIND AT THE CURVE'S DEPTH, AT REST IN FRONT; THE EXCAVATION");
  line("  SIDE RISES TO PASSIVE IN FRONT, THE BACKFILL SIDE TO PASSIVE BEHIND (ACTIVE IN FRONT)");
  line("ROCK LAYERS: THE ROCK CRITERIA");
}

void write_share_line(std::ostream& os, double share) {
  if (!os) return;  // a discarded text: nothing to format
  os << fmt::X(9) << "SHARE OF THE CONTINUOUS WALL'S SPRING =" << fmt::F(7, 3, share) << '\n';
}

void write_continuous_wall_table(std::ostream& os, const engine::UnitLabels& u, double depth,
                                 double b, double phi_degrees, bool drained,
                                 const ContinuousWallFace& c) {
  if (!os) return;  // a discarded text: nothing to format
  // Each head ends where its value field ends: X(8)+F(10) reaches 18, +F(10) 28, +F(7) 35, +E(11)
  // 46. The blank plus the nine-character EFFECTIVE or TOTAL field reaches 56, which has no head,
  // then 64, 75, 86 and 97.
  os << heads({{18, "DEPTH BELOW GS"},
               {28, "WIDTH"},
               {35, "PHI"},
               {46, "SIGMA V"},
               {64, "KP"},
               {75, "SIGMA P"},
               {86, "AT Y = 0"},
               {97, "Y AT PU"}})
     << '\n'
     << heads({{18, u.L3},
               {28, u.L3},
               {35, "DEG"},
               {46, stress(u)},
               {75, stress(u)},
               {86, stress(u)},
               {97, u.L3}})
     << "\n\n"
     << fmt::X(8) << fmt::F(10, 2, depth) << fmt::F(10, 3, b) << fmt::F(7, 2, phi_degrees)
     << fmt::E(11, 3, c.sigma) << ' ' << fmt::A(9, drained ? "EFFECTIVE" : "    TOTAL")
     << fmt::F(8, 3, c.kp) << fmt::E(11, 3, c.passive) << fmt::E(11, 3, c.start)
     << fmt::E(11, 3, c.y_passive) << '\n';
  // The relief line appears only when a movement to active in front was found.
  if (c.y_active > 0.0)
    os << fmt::X(9) << "IN FRONT THE PRESSURE FALLS BY" << fmt::E(11, 3, c.relief) << ' '
       << stress(u) << " TO ACTIVE AT Y =" << fmt::E(11, 3, c.y_active) << u.L3 << '\n';
}

void write_reduction_factors(std::ostream& os, const std::vector<PyModRow>& rows) {
  if (!os) return;  // a discarded text: nothing to format
  // With no factor rows there is no table at all, not even its heading.
  if (rows.empty()) return;
  os << "\n\n"
     << fmt::X(9) << "REDUCTION FACTORS FOR CLOSELY-SPACED WALL ELEMENTS\n"
     << fmt::X(20) << '\n'
     << fmt::X(7) << "      DEPTH     P-FACTOR     Y-FACTOR        \n\n";
  for (const PyModRow& r : rows)
    os << fmt::X(12) << fmt::F(7, 2, r.depth) << fmt::X(4) << fmt::F(6, 2, r.p_factor) << fmt::X(6)
       << fmt::F(6, 2, r.y_factor) << '\n';
}

void write_py_curves_heading(std::ostream& os) {
  if (!os) return;  // a discarded text: nothing to format
  os << "\n\n" << fmt::X(8) << "P-Y CURVES DATA\n\n";
}

void write_face_heading(std::ostream& os, Face face) {
  if (!os) return;  // a discarded text: nothing to format
  os << "\n\n"
     << fmt::X(9) << (face == Face::kExcavation ? "AT THE EXCAVATION SIDE" : "AT THE BACKFILL SIDE")
     << "\n\n";
}

// with_commas picks between "Y,"/"P," and the bare letters; the unit row is the same either way.
void write_yp_heads(std::ostream& os, const engine::UnitLabels& u, bool with_commas) {
  if (!os) return;  // a discarded text: nothing to format
  os << '\n'
     << heads({{41, with_commas ? "Y," : "Y"}, {61, with_commas ? "P," : "P"}}) << '\n'
     << heads({{41, u.L3}, {61, force_per_length(u)}}) << "\n\n";
}

// After 21 blanks both values take 20 columns: fixed with 5 decimals, E with 3 digits, or D with
// 5.
void write_face_point(std::ostream& os, double y, double p, PointStyle style) {
  if (!os) return;  // a discarded text: nothing to format
  os << fmt::X(21);
  switch (style) {
    case PointStyle::kFixed:
      os << fmt::F(20, 5, y) << fmt::F(20, 5, p);
      break;
    case PointStyle::kExponent:
      os << fmt::E(20, 3, y) << fmt::E(20, 3, p);
      break;
    case PointStyle::kDoubleExponent:
      os << fmt::D(20, 5, y) << fmt::D(20, 5, p);
      break;
  }
  os << '\n';
}

void write_multiplier_line(std::ostream& os, double pm, double ym) {
  if (!os) return;  // a discarded text: nothing to format
  os << '\n'
     << fmt::X(21) << " P-Multiplier = " << fmt::E(10, 3, pm)
     << " Y-Multiplier = " << fmt::E(10, 3, ym) << '\n';
}

// List-directed, so field widths come from fmt::list, not from fixed columns.
void write_xeq_line(std::ostream& os, int layer, const std::vector<double>& values) {
  if (!os) return;  // a discarded text: nothing to format
  os << " XEQ" << fmt::list(layer);
  for (double v : values) os << fmt::list(v);
  os << '\n';
}

// No leading text, so the warning follows straight on from whatever the report last wrote.
void write_small_deflection_warning(const SoilStreams& out, double modulus) {
  write_warning(out, "",
                {{29, "**** WARNING ****"},
                 {20, "DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM"},
                 {20, "USED A SOIL MODULUS OF " + fmt::D(12, 4, modulus)}});
}

// A weak rock layer names Eu; every other type names k.
void write_zero_modulus_warning(const SoilStreams& out, int layer, int soil_type) {
  write_warning(out, "\n\n",
                {{5, "**** WARNING **** LAYER" + fmt::I(3, layer) +
                         (soil_type == kWeakRock ? ": THE INITIAL ROCK MASS MODULUS Eu IS 0"
                                                 : ": THE SUBGRADE MODULUS k IS 0")},
                 {5, "ITS P-Y CURVES GIVE NO SOIL RESISTANCE TO THE WALL"}});
}

// Tolerance and shortfalls are fractions printed as percentages: 0.05 prints as 5.0.
void write_curve_storage_warning(const SoilStreams& out, int capacity, double tolerance,
                                 const std::vector<CurveShortfall>& layers) {
  std::vector<WarningLine> lines = {
      {5, "**** WARNING **** THE STORAGE OF" + fmt::I(3, capacity) +
              " P-Y CURVES DOES NOT HOLD ALL THE CURVE DEPTHS"},
      {5, "NEEDED TO FOLLOW THE CRITERIA WITHIN" + fmt::F(5, 1, 100.0 * tolerance) +
              " %. BETWEEN THEIR CURVES THE SPRINGS OF THESE"},
      {5, "LAYERS DEPART FROM THEIR CRITERION BY UP TO:"}};
  // One line per layer short of curves, in the order given.
  for (const CurveShortfall& l : layers)
    lines.push_back(
        {5, "LAYER" + fmt::I(3, l.layer) + "   RESISTANCE" + fmt::F(8, 1, 100.0 * l.resistance) +
                " % OF THE ULTIMATE,   INITIAL MODULUS" + fmt::F(8, 1, 100.0 * l.modulus) + " %"});
  write_warning(out, "\n\n", lines);
}

// The value row lines up with the heads: X(8)+F(10) ends at 18, +X(6)+F(10) at 34, then 45, 56 and
// 69. E50 has no unit entry in the second row.
void write_soft_clay_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                           double c, double gamma, double e50) {
  if (!os) return;  // a discarded text: nothing to format
  os << heads({{18, "DEPTH BELOW GS"}, {34, "DIAM"}, {45, "C"}, {56, "GAMMA AVG"}, {69, "E50"}})
     << '\n'
     << heads({{18, u.L3}, {34, u.L3}, {45, stress(u)}, {56, unit_weight(u)}}) << "\n\n"
     << fmt::X(8) << fmt::F(10, 2, depth) << fmt::X(6) << fmt::F(10, 3, b) << fmt::X(1)
     << fmt::D(10, 4, c) << fmt::X(1) << fmt::D(10, 4, gamma) << fmt::X(1) << fmt::D(12, 4, e50)
     << '\n';
}

// As the soft clay table with a CAVG column: fields end at 19, 34, 45, 56, 67 and 79.
void write_stiff_clay_wet_table(std::ostream& os, const engine::UnitLabels& u, double depth,
                                double b, double c, double ca, double gamma, double e50) {
  if (!os) return;  // a discarded text: nothing to format
  os << heads({{19, "DEPTH BELOW GS"},
               {34, "DIAM"},
               {45, "C"},
               {56, "CAVG"},
               {67, "GAMMA AVG"},
               {79, "E50"}})
     << '\n'
     << heads({{19, u.L3}, {34, u.L3}, {45, stress(u)}, {56, stress(u)}, {67, unit_weight(u)}})
     << "\n\n"
     << fmt::X(9) << fmt::F(10, 2, depth) << fmt::X(5) << fmt::F(10, 3, b) << fmt::X(1)
     << fmt::D(10, 2, c) << fmt::X(1) << fmt::D(10, 2, ca) << fmt::X(1) << fmt::D(10, 2, gamma)
     << fmt::D(12, 4, e50) << '\n';
}

// Fields end at 20, 35, 45, 55, 65 and 77, matching the head columns.
void write_stiff_clay_dry_table(std::ostream& os, const engine::UnitLabels& u, double depth,
                                double b, double c, double ca, double gamma, double e50) {
  if (!os) return;  // a discarded text: nothing to format
  os << heads({{20, "DEPTH BELOW GS"},
               {35, "DIAM"},
               {45, "C"},
               {55, "CAVG"},
               {65, "GAMMA AVG"},
               {77, "E50"}})
     << '\n'
     << heads({{20, u.L3}, {35, u.L3}, {45, stress(u)}, {55, stress(u)}, {65, unit_weight(u)}})
     << "\n\n"
     << fmt::X(10) << fmt::F(10, 2, depth) << fmt::X(5) << fmt::F(10, 3, b) << fmt::D(10, 2, c)
     << fmt::D(10, 2, ca) << fmt::D(10, 2, gamma) << fmt::D(12, 4, e50) << '\n';
}

// Fields end at 20, 31, 38, 47, 54, 59, 68 and 77. A and B have no unit heads.
void write_sand_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                      double phi_degrees, double gamma, double a, double b_factor, double pst,
                      double psd) {
  if (!os) return;  // a discarded text: nothing to format
  os << heads({{20, "DEPTH BELOW GS"},
               {31, "DIAM"},
               {38, "PHI"},
               {47, "GAMMA AVG"},
               {54, "A"},
               {59, "B"},
               {68, "PCT"},
               {77, "PCD"}})
     << '\n'
     << heads({{20, u.L3},
               {31, u.L3},
               {38, "DEG"},
               {47, unit_weight(u)},
               {68, force_per_length(u)},
               {77, force_per_length(u)}})
     << "\n\n"
     << fmt::X(10) << fmt::F(10, 2, depth) << fmt::X(4) << fmt::F(7, 2, b)
     << fmt::F(7, 2, phi_degrees) << fmt::E(9, 2, gamma) << fmt::X(2) << fmt::F(5, 2, a)
     << fmt::F(5, 2, b_factor) << fmt::E(9, 2, pst) << fmt::E(9, 2, psd) << '\n';
}

// Every field is ten wide with no leading blanks, so the heads end at multiples of 10.
void write_silt_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                      double phi_degrees, double gamma, double a, double b_factor, double puc,
                      double pu_friction) {
  if (!os) return;  // a discarded text: nothing to format
  os << heads({{10, "DEPTH"},
               {20, "DIAM"},
               {30, "PHI"},
               {40, "GAMMA AVG"},
               {50, "A"},
               {60, "B"},
               {70, "Puc"},
               {80, "Pu\xED"}})
     << '\n'
     << heads({{10, u.L3},
               {20, u.L3},
               {30, "DEG"},
               {40, unit_weight(u)},
               {70, force_per_length(u)},
               {80, force_per_length(u)}})
     << "\n\n"
     << fmt::F(10, 2, depth) << fmt::F(10, 2, b) << fmt::F(10, 1, phi_degrees)
     << fmt::E(10, 3, gamma) << fmt::F(10, 2, a) << fmt::F(10, 2, b_factor) << fmt::E(10, 3, puc)
     << fmt::E(10, 3, pu_friction) << '\n';
}

// The depth head starts at column 18 instead of ending at a column. Both face texts are 21
// characters long, and the depth values end at column 34 under their unit.
void write_strong_rock_table(std::ostream& os, const engine::UnitLabels& u, Face face, double depth,
                             double b, double c) {
  if (!os) return;  // a discarded text: nothing to format
  os << "\n\n"
     << heads(
            {{0, face == Face::kExcavation ? "DEPTH-EXCAVATION SIDE" : "DEPTH-BACKFILL SIDE  ", 18},
             {49, "DIAM"},
             {59, "C"}})
     << '\n'
     << heads({{34, u.L3}, {49, u.L3}, {59, stress(u)}}) << "\n\n"
     << fmt::X(24) << fmt::F(10, 2, depth) << fmt::X(5) << fmt::F(10, 3, b) << fmt::E(10, 1, c)
     << '\n';
}

// The depth head starts at column 15 and its unit ends at 20, the end of the depth field. The
// other fields end at 30, 40, 50, 60 and 72.
void write_weak_rock_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                           double qu, double eir, double gamma, double krm) {
  if (!os) return;  // a discarded text: nothing to format
  // Two blank lines below the face heading.
  os << '\n'
     << heads({{0, "DEPTH", 15},
               {30, "DIAM"},
               {40, "Qu"},
               {50, " Eu "},
               {60, "GAMMA AVG"},
               {72, "E50"}})
     << '\n'
     << heads({{20, u.L3}, {30, u.L3}, {40, stress(u)}, {50, stress(u)}, {60, unit_weight(u)}})
     << "\n\n"
     << fmt::X(10) << fmt::F(10, 2, depth) << fmt::F(10, 3, b) << fmt::E(10, 2, qu)
     << fmt::E(10, 2, eir) << fmt::E(10, 2, gamma) << fmt::E(12, 3, krm) << '\n';
}

}  // namespace korvex::soil
