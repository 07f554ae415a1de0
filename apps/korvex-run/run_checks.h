#pragma once
// The checks the desktop program makes before a run
// (korvex/checks/input_checks.h), made by the runner on each data file's
// text before the engine sees it.
#include <filesystem>
#include <string>

#include "batch.h"

namespace korvex::run {

// A checker over the table definitions in `definitions` (read once; each
// call reads the text into tables of its own, so any thread may call it).
// Empty, with `why`, when the definitions cannot be read.
RunChecker make_run_checker(const std::filesystem::path& definitions, std::string& why);

}  // namespace korvex::run
