#pragma once
// The engine's entry point, as the shell binds it at run time, and the query
// that hands the shell the last run's analysis as data.
#include <cstdint>

#include "korvex/engine/analysis.h"
#include "korvex/engine/export.h"

extern "C" {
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
