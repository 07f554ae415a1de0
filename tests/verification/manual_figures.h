#pragma once
// Figures of the verification manual (SVG and PNG) and its PDF, drawn with
// Qt. Needs a QGuiApplication.
#include <filesystem>
#include <string>
#include <vector>

#include "verification_cases.h"

namespace korvex::verification {

// Writes <dir>/<figure.name>.svg and .png.
void write_figure(const Figure& figure, const std::filesystem::path& dir);

// Lays the Markdown out on A4 pages and writes the PDF; the figures are read
// from <figures_dir>/<name>.png where the text names figures/<name>.svg.
// False when the file cannot be written.
bool write_pdf(const std::string& markdown, const std::filesystem::path& figures_dir,
               const std::filesystem::path& pdf);

}  // namespace korvex::verification
