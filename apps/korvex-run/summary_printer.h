#pragma once
// Text and JSON forms of the runner's summary of one data file.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "korvex/design/section_check.h"
#include "korvex/engine/analysis.h"
#include "run_summary.h"

namespace korvex::run {

enum class FileStatus { Solved, InputError, EngineError };

// A finding of the checks the desktop program makes before a run
// (korvex/checks/input_checks.h): a refusal stops the file before the
// engine sees it, a doubt is passed on as a warning.
struct CheckFinding {
  bool refusal = true;
  int stage = 0;  // 0: unstaged
  std::string message;
};

struct FileReport {
  std::string data_file;
  std::string report_file, plot_file, monitor_file;
  FileStatus status = FileStatus::Solved;
  std::string message;                      // the input error or why the engine did not run
  std::vector<CheckFinding> checks;         // the checks before the run
  std::string console;                      // the engine's console lines
  std::optional<engine::InputError> error;  // the engine's input error as data
  bool written = false;                     // the three outputs were written
  RunSummary summary;
  // The section check of each problem, with a settings file beside the
  // data file (korvex/design/section_check.h); why not, when it cannot be.
  std::vector<design::SectionCheck> section;
  std::string section_error;
  std::string analysed_at;  // local date and time the report prints, "2026-12-13 14:05"
  // The data text analysed, when it was asked to be kept (the package
  // plugin analyses it again: no C++ object crosses to a plugin).
  std::optional<std::string> analysed_text;
};

// A JSON number of ten significant digits ("." whatever the locale; null
// when not finite) and a JSON string of a text (always UTF-8: text that is
// not, a title written on Windows, is read as Windows-1252; see
// korvex/library/text_encoding.h).
std::string json_number(double v);
std::string json_string(const std::string& s);

void print_text(std::ostream& out, const FileReport& r);
// One JSON object (no trailing newline).
void print_json(std::ostream& out, const FileReport& r);

}  // namespace korvex::run
