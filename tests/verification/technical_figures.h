#pragma once
// Drawings of the technical manual made by code (SVG and PNG), so that
// `make verification` draws them again. Needs a QGuiApplication.
#include <QRectF>
#include <filesystem>

class QPainter;

namespace korvex::verification {

// The wall's axes and the positive directions of y, θ, Q, P, T, M and V.
void paint_sign_convention(QPainter& p, const QRectF& r);

// Writes <dir>/technical-sign-convention.svg and .png.
void write_technical_figures(const std::filesystem::path& dir);

}  // namespace korvex::verification
