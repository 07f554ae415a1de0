#pragma once
// Limit equilibrium of a sheet-pile or soldier-pile wall beside the spring
// analysis, from the same data file: the classical checks an engineer makes
// by hand.
//
// - A cantilever (no support): fixed-earth support. The wall rotates about a
//   point above its toe; above that point the soil behind is active and the
//   soil in front passive, below it the other way round, with the net
//   pressure changing linearly over a height t above the toe (Das,
//   Principles of Foundation Engineering, ch. 14). Horizontal force and
//   moment equilibrium together give the embedment and t.
// - One support (a tieback, a spring at one node or a deflection restraint):
//   free-earth support. Moments about the support give the embedment,
//   horizontal equilibrium the support force.
// - More supports: limit equilibrium of one support does not apply.
//
// Pressures per unit area come from the engine's own soil kernels: the
// active pressure behind by the rule of the generated earth pressure
// (Rankine, the sloping-backfill coefficient, the optional coefficient and
// the active-pressure factor), the passive pressure by the coefficient the
// springs use (log-spiral with delta = phi/2 for a continuous wall, Rankine
// for a row of separate elements) or Rankine on request; drained soils in
// effective stress with each face's water apart (net hydrostatic), undrained
// clays in total stress. The surcharges' lateral pressures act behind. As in
// the engine, the pressures above the excavation level act on the width WA
// and those below on WP; the results are per unit width of wall (per WA).
//
// Factors: on strength (tan phi / F, c / F, su / F on both faces), on the
// passive pressure (divided by F), or the Eurocode 7 Design Approach 1
// Combination 2 set (tan phi' and c' / 1.25, su / 1.4, surcharges x 1.3, the
// ground in front lowered by the unplanned excavation).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvex/design/embedment_variant.h"

namespace korvex::design {

enum class FactorBasis { Strength, Passive, Ec7Da1C2 };
enum class PassiveMethod { AsSprings, Rankine };

// "strength", "passive", "ec7-da1-2"; "as-springs", "rankine".
std::string basis_name(FactorBasis basis);
std::string passive_method_name(PassiveMethod method);
// DesignError naming the words allowed.
FactorBasis parse_basis(std::string_view name);
PassiveMethod parse_passive_method(std::string_view name);

// The Eurocode 7 DA1-2 partial factors and the unplanned excavation.
inline constexpr double kEc7FrictionFactor = 1.25;  // on tan phi'
inline constexpr double kEc7CohesionFactor = 1.25;  // on c'
inline constexpr double kEc7UndrainedFactor = 1.4;  // on su
inline constexpr double kEc7SurchargeFactor = 1.3;  // variable loads
inline constexpr double kEc7UnplannedShare = 0.1;   // of the height
inline constexpr double kEc7UnplannedLimitM = 0.5;  // m

struct LimitEquilibriumSettings {
  FactorBasis basis = FactorBasis::Strength;
  double factor = 1.5;  // F; the EC7 set fixes it at 1.25
  PassiveMethod passive = PassiveMethod::AsSprings;
  // The factor in effect: 1.25 for the EC7 set, else `factor`.
  double Factor() const;
  // "F = 1.5 on strength", "F = 2 on passive", "EC7 DA1-2".
  std::string Describe() const;
};

// The settings live in the design settings file beside the data file (the
// section check's, ".kv5c"), as three lines the section check passes over:
//   limit_equilibrium_factor = 1.5
//   limit_equilibrium_on = strength        # passive, ec7-da1-2
//   limit_equilibrium_passive = as-springs # rankine
// Defaults where a line is missing. Each writer keeps the other's lines.
LimitEquilibriumSettings parse_limit_equilibrium_settings(const std::string& text);
// The lines of `text` without those of limit equilibrium, then these.
std::string with_limit_equilibrium_settings(const std::string& text,
                                            const LimitEquilibriumSettings& settings);
LimitEquilibriumSettings read_limit_equilibrium_settings(const std::string& data_file);
void write_limit_equilibrium_settings(const std::string& data_file,
                                      const LimitEquilibriumSettings& settings);
// True for a settings line of limit equilibrium ("limit_equilibrium_...").
bool is_limit_equilibrium_key(std::string_view key);

// Units of the results: display units per unit width of wall.
struct LimitEquilibriumUnits {
  std::string length;       // ft, m
  std::string force;        // kip/ft, kN/m (per unit width)
  std::string moment;       // kip-ft/ft, kN-m/m
  std::string pressure;     // psf, kPa
  std::string per_support;  // kips, kN (one tieback)
};
LimitEquilibriumUnits limit_equilibrium_units(int unit_system);

// One point of the net pressure diagram at the required embedment, positive
// towards the excavation; a depth may appear twice where the pressure jumps.
struct NetPressurePoint {
  double depth = 0;     // below the top of the wall
  double pressure = 0;  // net pressure per unit area (width WP/WA applied below the excavation)
  double shear = 0;     // force per unit width above this depth
  double moment = 0;    // moment per unit width
};

struct LayerCoefficient {
  double top = 0, bottom = 0;  // depths of the input layer
  int type = 0;
  double ka = 0, kp = 0;  // as used, after the factors (undrained clay: 1 and 1)
};

struct ProblemLimitEquilibrium {
  int problem = 0;    // 1-based
  std::string title;  // of the problem (the stage's line in a staged file)
  bool applies = false;
  std::string reason;  // why not, when it does not apply
  bool soil = true;    // the problem describes its soil (else limit equilibrium has no say)
  std::string method;  // "fixed-earth" or "free-earth"
  double factor = 0;   // in effect
  std::string factor_on;
  double required_embedment = 0;  // theoretical, below the excavation level
  double embedment = 0;           // of the wall as it is
  // The factor on the chosen basis that makes the wall as it is just stable;
  // nullopt when no factor between the search limits does (`fos_note` says
  // which way).
  std::optional<double> factor_of_safety;
  std::string fos_note;
  double max_moment = 0;                // magnitude, at the required embedment
  double max_moment_depth = 0;          // below the top of the wall
  std::optional<double> support_force;  // per unit width (horizontal), free earth
  std::optional<double> support_depth;
  // Per tieback, along the tieback (spacing and angle of the data file);
  // nullopt for a spring or a restraint.
  std::optional<double> support_force_per_tieback;
  double pivot_depth = 0;           // fixed earth: where the transition begins (toe - t)
  double unplanned_excavation = 0;  // EC7: how far the ground in front is lowered
  std::vector<LayerCoefficient> coefficients;
  std::vector<NetPressurePoint> diagram;
  std::vector<std::string> notes;
  bool shorter() const { return applies && embedment < required_embedment; }
};

struct LimitEquilibrium {
  int unit_system = 1;
  LimitEquilibriumUnits units;
  LimitEquilibriumSettings settings;
  std::vector<ProblemLimitEquilibrium> problems;
  // The governing problem (lowest factor of safety, then longest required
  // embedment) among those computed; nullopt when none applies.
  std::optional<std::size_t> governing;
  bool any() const { return governing.has_value(); }
};

// Every problem of a data file's text; DesignError when the text cannot be
// read (with the line) or the settings cannot be used.
LimitEquilibrium limit_equilibrium(std::string_view data_text,
                                   const LimitEquilibriumSettings& settings);

// "limit equilibrium (F = 1.5 on strength): theoretical embedment 12.5 ft,
// the wall has 20 ft, factor of safety 2.1"
std::string limit_equilibrium_line(const LimitEquilibrium& le, const ProblemLimitEquilibrium& p);
// The warning when the wall is shorter than the theoretical embedment
// (empty otherwise).
std::string limit_equilibrium_warning(const LimitEquilibrium& le, const ProblemLimitEquilibrium& p);

// What the desktop program adds after a run: one line per problem (or why
// limit equilibrium does not apply) and a warning for every wall shorter
// than its theoretical embedment; nothing for a project that describes no
// soil (its pressures and p-y curves all given). Reads the settings beside
// the data file.
struct LimitEquilibriumRunText {
  std::string information;
  std::string warning;
};
LimitEquilibriumRunText limit_equilibrium_run_text(std::string_view data_text,
                                                   const std::string& data_file);

}  // namespace korvex::design
