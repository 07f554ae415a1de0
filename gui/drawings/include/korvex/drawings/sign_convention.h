#pragma once
// The positive directions of the wall's results as a picture: the axes (x
// down the wall, y towards the excavation) and the positive senses of the
// slope, load, axial load, couple, moment and shear. Drawn for the
// technical manual and for the calculation package's conventions.
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace korvex::drawings {

// The picture's own size (its aspect; it scales to any rectangle).
QSizeF SignConventionSize();

// Draws the picture into `r` on a white ground.
void PaintSignConvention(QPainter& p, const QRectF& r);

}  // namespace korvex::drawings
