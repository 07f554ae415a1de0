#pragma once
// What a finished run gives the engineer at a glance, built from the
// analysis's data (never from the report's text): per problem the largest
// deflection, moment and shear with their depths, the tieback forces,
// whether the iteration closed and the conditions of the solution. The
// runner prints it; the desktop program shows it after a run.
#include <optional>
#include <string>
#include <vector>

#include "korvex/engine/analysis.h"

namespace korvex::project {

struct Extreme {
  double value = 0;  // the signed value with the largest magnitude
  double depth = 0;  // its depth from the top of the wall
};

// The convention of the tieback forces of a summary, in the words the
// printed summary and the JSON give it.
inline constexpr const char* kTiebackForceSign = "tension positive";

// A tieback's forces as an engineer reads them: tension positive (the
// report's columns keep the engine's sign, tension negative).
struct TiebackResult {
  int number = 0;
  int station = 0;
  double depth = 0;
  double horizontal_per_station = 0;  // tension positive
  double along_per_station = 0;       // tension positive
  double per_tieback = 0;             // tension positive
};

struct ProblemSummary {
  std::string heading;  // the problem heading of the report
  bool solved = false;
  int passes = 0;
  bool closed = false;
  std::vector<std::string> conditions;  // condition lines of the results
  std::vector<std::string> warnings;    // warnings written with the input
  int unit_system = 0;
  std::optional<Extreme> deflection, moment, shear;
  std::vector<TiebackResult> tiebacks;
};

struct RunSummary {
  std::vector<ProblemSummary> problems;
  bool ended = false;       // "END OF ANALYSIS" was written
  std::string input_error;  // the report's error message, if any
};

// The summary of one finished analysis, from its data.
RunSummary summary_of(const engine::Analysis& analysis);

// Unit names for printed values of a unit system.
struct UnitNames {
  const char* length;
  const char* force;
  const char* moment;
};
UnitNames unit_names(int unit_system);

// Units an engineer reads, with the factor from engine units: the units of
// every result the program, the runner and Python give (the report keeps
// the engine's).
struct EngineerUnit {
  const char* name;
  double factor;
  double of(double engine_value) const { return engine_value * factor; }
};
struct EngineerUnits {
  EngineerUnit length;         // depths: ft, m
  EngineerUnit deflection;     // in, mm
  EngineerUnit force;          // kips, kN
  EngineerUnit moment;         // kip-ft, kN-m
  EngineerUnit printed_depth;  // tieback depth as the report prints it (in English: inches)
  EngineerUnit line_load;      // force per length of wall (soil reaction, p): kip/ft, kN/m
  EngineerUnit stiffness;      // flexural rigidity EI: kip-ft^2, kN-m^2
  EngineerUnit stress;         // pressures and stresses: psf, kPa
  EngineerUnit unit_weight;    // unit weights: pcf, kN/m^3
};
EngineerUnits engineer_units(int unit_system);

}  // namespace korvex::project
