#pragma once
// The section check: bending stress and utilization along the wall.
//
// The section is that of the element whose stiffness the wall properties
// describe (one pile, or the width of a continuous wall the analysis
// represents). Its values live in a small settings file beside the data file
// (the data file's layout is not touched; programs that do not know the
// file ignore it):
//
//   # section check of wall.kv5d
//   section_modulus = 30.2     # in^3 (English units) or m^3 (SI)
//   allowable_stress = 25      # ksi (English units) or kPa (SI)
//   allowable_moment = 62.9    # kip-ft or kN-m; instead of the stress
//
// Numbers use "." whatever the locale. The allowable moment is the one given,
// else the allowable stress times the section modulus. Utilization is
// |M| / allowable moment; above 1 the section is overstressed.
#include <optional>
#include <string>
#include <vector>

#include "korvex/design/embedment_variant.h"
#include "korvex/engine/analysis.h"

namespace korvex::design {

struct SectionSettings {
  std::optional<double> section_modulus;   // in^3 or m^3
  std::optional<double> allowable_stress;  // ksi or kPa
  std::optional<double> allowable_moment;  // kip-ft or kN-m
  bool Empty() const { return !section_modulus && !allowable_stress && !allowable_moment; }
};

// The settings file of a data file: its path with the extension ".kv5c".
std::string section_settings_file(const std::string& data_file);

// Reads a settings text; DesignError names the line that cannot be used.
SectionSettings parse_section_settings(const std::string& text);
std::string section_settings_text(const SectionSettings& settings);
// The file beside `data_file`; empty settings when there is none.
SectionSettings read_section_settings(const std::string& data_file);
// DesignError when it cannot be written.
void write_section_settings(const std::string& data_file, const SectionSettings& settings);

struct SectionCheck {
  std::vector<double> depth;        // display length (ft, m), per station
  std::vector<double> stress;       // |M| / S, ksi or kPa; empty without S
  std::vector<double> utilization;  // |M| / allowable moment
  double allowable_moment = 0;      // kip-ft or kN-m
  double largest = 0;               // largest utilization
  double largest_depth = 0;         // its depth
  std::string length_unit;          // of the depths
  std::string moment_unit;          // of the allowable moment
  bool overstressed() const { return largest > 1; }
  // The warning to show when overstressed (empty otherwise).
  std::string Warning() const;
  // "largest utilization 0.45 at depth 4.5 m (allowable moment 100 kN-m)"
  std::string UtilizationText() const;
  // The same after "section check: ".
  std::string SummaryLine() const { return "section check: " + UtilizationText(); }
  // {"largest_utilization":..,"depth":..,"allowable_moment":..,"overstressed":..}
  std::string Json() const;
};

// What a summary says when the settings allow no moment.
inline constexpr const char* kNoAllowableMoment =
    "The section settings give neither an allowable moment nor an allowable stress with the "
    "section modulus: there is nothing to check against.";

// The check of one solved problem; nullopt when the settings give no
// allowable moment. DesignError for values that are not positive or for
// the symbolic unit system (no units to read the settings in).
std::optional<SectionCheck> check_section(const engine::ProblemResult& problem,
                                          const SectionSettings& settings);

// What the desktop program adds after a run: the information text (each
// problem's largest utilization, or why the check was not made) and a
// warning when a problem is overstressed; both empty without settings.
struct SectionRunText {
  std::string information;
  std::string warning;
};
SectionRunText section_run_text(const engine::Analysis& analysis, const std::string& data_file);

}  // namespace korvex::design
