#pragma once
// The engine library's exported functions.
//
// The program's interface: an analysis of a data file's text held in memory,
// on any thread, any number at once, touching no file, no current folder and
// no process locale. The program binds these by name at run time, checks
// korvex_interface_version() first, and keeps the library loaded while it
// holds an analysis.
//
// The file-driven entry point of older hosts: IKORVEX / _IKORVEX read
// names.dat from the current folder and write the report, plot-data and
// monitor files it names; _IKORVEX_ANALYSIS hands back that call's analysis.
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "korvex/engine/analysis.h"
#include "korvex/engine/export.h"

// Raised whenever the layout of korvex::engine::Analysis or of the structures
// below changes: a program built against another number must not use the
// library's analyses.
#define KORVEX_INTERFACE_VERSION 1

extern "C" {

// How an analysis in memory names its files in the report and what it keeps.
// Null names print as "wall.kv5d", "wall.kv5o" and "wall.kv5p".
struct KorvexRunOptions {
  const char* data_file;    // the data file's name as the report prints it
  const char* report_file;  // the report's name as printed
  const char* plot_file;    // the plot-data file's name as printed
  // Non-zero: keep the report, plot-data and monitor texts and the plot
  // file's values at full precision (Analysis::report, plot, monitor,
  // plot_values).
  std::int32_t keep_texts;
  // The local date and time printed in each report; the system clock when
  // null.
  const std::tm* now;
};

// An analysis owned by the caller until korvex_release.
struct KorvexAnalysis;

// KORVEX_INTERFACE_VERSION of the library.
KORVEX_ENGINE_EXPORT std::int32_t korvex_interface_version(void);
// The engine's version text, printed in every report's banner ("2015.5.15").
KORVEX_ENGINE_EXPORT const char* korvex_engine_version(void);

// Analyses `size` bytes of data-file text. Never throws; null only when not
// even the handle could be made (out of memory). A run that stops on its
// input still returns an analysis saying so.
KORVEX_ENGINE_EXPORT KorvexAnalysis* korvex_analyse(const char* text, std::size_t size,
                                                    const KorvexRunOptions* options);
// The analysis's data; valid until the handle is released.
KORVEX_ENGINE_EXPORT const korvex::engine::Analysis* korvex_analysis_data(
    const KorvexAnalysis* analysis);
// Frees the analysis (null is allowed).
KORVEX_ENGINE_EXPORT void korvex_release(KorvexAnalysis* analysis);

// Runs the analysis named in names.dat (current folder). Returns 1 when
// `interface_code` is not 15 (nothing done), 0 otherwise.
KORVEX_ENGINE_EXPORT std::int32_t IKORVEX(std::int32_t interface_code);
// The same under the decorated name the shell looks up.
KORVEX_ENGINE_EXPORT std::int32_t _IKORVEX(std::int32_t interface_code);

// The analysis of the last call of the entry point, without its texts (they
// are in the files): how the run ended, the engine's error with its record
// and line, and the problems solved. Null before the first call and after a
// call that wrote no report (wrong interface code, no names.dat, result
// files that cannot be written). The library owns it until the next call
// or until it is unloaded; the caller copies what it needs. Both sides are
// built together, so the data crosses as the C++ types of analysis.h.
KORVEX_ENGINE_EXPORT const korvex::engine::Analysis* _IKORVEX_ANALYSIS();
}
