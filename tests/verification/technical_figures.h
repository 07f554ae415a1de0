#pragma once
// Drawings of the technical manual made by code (SVG and PNG), so that
// `make verification` draws them again. Needs a QGuiApplication.
#include <filesystem>

namespace korvex::verification {

// Writes <dir>/technical-sign-convention.svg and .png: the wall's axes and
// the positive directions of y, θ, Q, P, T, M and V, as
// drawings::PaintSignConvention draws them (the package's too).
void write_technical_figures(const std::filesystem::path& dir);

}  // namespace korvex::verification
