#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace korvex::soil {

// Where the soil-mechanics stage writes: the report (unit 6), the result
// file with the iteration monitor (unit 4) and the console. Not owned.
struct SoilStreams {
  std::ostream& report;
  std::ostream& monitor;
  std::ostream& console;
  // The warnings written into the report, also kept as data (one text each,
  // the report's lines joined by a blank); none kept when null.
  std::vector<std::string>* warnings = nullptr;

  void warn(std::string text) const {
    if (warnings == nullptr) return;
    for (const std::string& w : *warnings)
      if (w == text) return;
    warnings->push_back(std::move(text));
  }
};

}  // namespace korvex::soil
