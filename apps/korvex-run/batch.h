#pragma once
// The runner's analyses: each data file analysed in memory by the engine
// library's analysis, its report, plot data and monitor written beside it,
// several files at once on a pool of threads.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "summary_printer.h"

namespace korvex::run {

// The checks before a run of a data file's text; called on any thread.
using RunChecker = std::function<std::vector<CheckFinding>(const std::string& data_text)>;

// Analyses one file and writes its three outputs beside it; with
// `keep_text` the report holds the data text analysed too. With `checker`, a file
// it refuses is not analysed (an input error with the refusal; nothing is
// written) and its doubts come with the report. Never throws.
FileReport analyse_file(const std::filesystem::path& file, bool keep_text = false,
                        const RunChecker& checker = {});

// Analyses every file on `jobs` threads (at least 1); the reports come back
// in the order of `files`.
std::vector<FileReport> analyse_files(const std::vector<std::filesystem::path>& files, int jobs,
                                      bool keep_text = false, const RunChecker& checker = {});

}  // namespace korvex::run
