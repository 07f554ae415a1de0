#pragma once
// The limit-equilibrium page of the package.
#include <vector>

#include "korvex/package/package_model.h"

namespace korvex::package::blocks {

// Limit equilibrium of every stage (or problem) at the factors kept beside
// the data file: the theoretical embedment against the wall's, the factor
// of safety, the largest moment and the support force, the coefficients and
// the net pressure at its breaks. Nothing for a project that describes no
// soil.
void AddLimitEquilibrium(std::vector<Block>& out, const PackageSource& source);

}  // namespace korvex::package::blocks
