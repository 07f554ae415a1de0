#pragma once
// The runner's analyses: each data file analysed in memory by the engine
// library's analysis, its report, plot data and monitor written beside it,
// several files at once on a pool of threads.
#include <filesystem>
#include <vector>

#include "summary_printer.h"

namespace korvex::run {

// Analyses one file and writes its three outputs beside it; with
// `keep_analysis` the report holds the analysis too. Never throws.
FileReport analyse_file(const std::filesystem::path& file, bool keep_analysis = false);

// Analyses every file on `jobs` threads (at least 1); the reports come back
// in the order of `files`.
std::vector<FileReport> analyse_files(const std::vector<std::filesystem::path>& files, int jobs,
                                      bool keep_analysis = false);

}  // namespace korvex::run
