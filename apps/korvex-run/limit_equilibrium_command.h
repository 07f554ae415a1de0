#pragma once
// korvex-run --limit-equilibrium: limit equilibrium of one data file (fixed
// earth for a cantilever, free earth for one support), as text or JSON on
// standard output.
#include <ostream>
#include <string>
#include <vector>

namespace korvex::run {

inline constexpr const char* kLimitEquilibriumUsage =
    "       korvex-run --limit-equilibrium [--factor F] [--on strength|passive|ec7-da1-2]\n"
    "                  [--passive as-springs|rankine] [--json] FILE.kv5d\n"
    "Limit equilibrium of each problem: the theoretical embedment at the factor F (on the\n"
    "soil's strength, on the passive pressure, or the Eurocode 7 DA1-2 set), the wall's\n"
    "factor of safety, the largest moment and the support force, per unit width. The\n"
    "settings beside the data file (.kv5c) apply unless an option is given (default\n"
    "F = 1.5 on strength). Exit status 0 when computed, 2 when it cannot apply.\n";

// Exit status: 0 computed for at least one problem, 2 usage, unreadable
// data, or limit equilibrium applies to no problem (the reasons on
// standard error, and in the JSON).
int run_limit_equilibrium_command(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err);

}  // namespace korvex::run
