#pragma once
// korvex-run --embedment-study: the embedment study of one data file, as CSV
// (or JSON with --json) on standard output, notes on standard error.
#include <ostream>
#include <string>
#include <vector>

namespace korvex::run {

inline constexpr const char* kEmbedmentUsage =
    "       korvex-run --embedment-study [--from X] [--steps N] [--tolerance P] [--json] "
    "FILE.kv5d\n"
    "Analyses the wall with its tip moved from the embedment X (ft or m below the\n"
    "excavation level; default a quarter of the free height) to twice the current one\n"
    "in N steps (default 10); marks where one more step changes the head deflection by\n"
    "less than P percent (default 1).\n";

// Exit status: 0 study made, 2 usage or data the study cannot use.
int run_embedment_command(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

}  // namespace korvex::run
