/*
 * Draws the sign-convention figure twice with one painting routine: first into an SVG file whose
 * view box equals its size, then into a PNG at double width and height. The SVG painter lives in
 * its own block, so it is destroyed and the SVG finished before the raster pass begins.
 */
#include "technical_figures.h"

#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "korvex/drawings/sign_convention.h"

namespace korvex::verification {
namespace {

// Size of the SVG; the PNG doubles both sides, so lines and text come out twice as dense.
constexpr int kWidth = 760;
constexpr int kHeight = 480;

}  // namespace

void write_technical_figures(const std::filesystem::path& dir) {
  const QString stem = QString::fromStdString((dir / "technical-sign-convention").string());
  {
    QSvgGenerator svg;
    svg.setFileName(stem + ".svg");
    svg.setSize(QSize(kWidth, kHeight));
    svg.setViewBox(QRect(0, 0, kWidth, kHeight));
    svg.setTitle("Positive directions");
    svg.setDescription("The wall's axes and the positive directions of y, theta, Q, P, T, M, V");
    QPainter p(&svg);
    drawings::PaintSignConvention(p, QRectF(0, 0, kWidth, kHeight));
  }
  // The image starts uninitialised, so the drawing routine must fill the whole rectangle for the
  // PNG to have a defined background.
  QImage image(kWidth * 2, kHeight * 2, QImage::Format_RGB32);
  image.setDotsPerMeterX(5669);  // 144 dpi
  image.setDotsPerMeterY(5669);
  {
    QPainter p(&image);
    drawings::PaintSignConvention(p, QRectF(0, 0, 2 * kWidth, 2 * kHeight));
  }
  image.save(stem + ".png", "PNG");
}

}  // namespace korvex::verification
