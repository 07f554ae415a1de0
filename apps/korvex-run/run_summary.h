#pragma once
// What the runner prints about a finished run, from the analysis's data.
#include <optional>
#include <string>
#include <vector>

namespace korvex::run {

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

// The summary's tieback from the engine's signed forces (tension negative).
TiebackResult tieback_in_tension(int number, int station, double depth,
                                 double horizontal_per_station, double along_per_station,
                                 double per_tieback);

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

// Unit names for printed values of a unit system.
struct UnitNames {
  const char* length;
  const char* force;
  const char* moment;
};
UnitNames unit_names(int unit_system);

}  // namespace korvex::run
