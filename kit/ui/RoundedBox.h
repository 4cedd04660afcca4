#pragma once

#include <QImage>

class QColor;
class QPainter;
class QPointF;
class QRectF;
class QSizeF;

namespace kit {

// What a view's rounded ground and border look like at the device's pixels, and how they are drawn
// cheaply. A rounded box is the same in every row between its corners: it is drawn from a picture
// of a short box of its width (its top rows, one row of its middle and its bottom rows), kept for
// each width, radius, colour, line, scale and fraction of a device pixel, the middle row repeated
// as fills for as many rows as the box is high. Rows of cards of many heights then share one
// picture, and a paint copies a few rows and fills the rest rather than blending the whole box
// or turning its corners into edges again. What it draws is, pixel for pixel, what the path
// filled or stroked by the painter draws.

// The picture of a box `size` points large, from the fraction of a device pixel `phase` at the
// painter's `scale`: its ground filled in `colour` (`lineWidth` 0) or its border, a line
// `lineWidth` points wide inside its edge. `smooth`: antialiased.
QImage drawnRoundedBox(const QSizeF& size, double radius, const QColor& colour, double lineWidth, const QPointF& scale,
                       const QPointF& phase, bool smooth);

// Strokes `rect`'s border with the painter's own stroker: a line `lineWidth` points wide inside its
// edge, mitred at square corners, its corners `radius` round at the edge (square where it is 0 or
// the line is thicker). Leaves the line's pen and no brush set on the painter.
void strokeBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double lineWidth);

// Draws `rect`'s rounded ground or border (as drawnRoundedBox) from the kept pictures. False, drawing
// nothing, where the box cannot be drawn from them: a painter turned or sheared, or not opaque, a
// height that is not a whole number of device pixels, a box too short to have a middle, or a
// border no wider than a device pixel.
bool drawRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double lineWidth);

// Draws `rect`'s rounded ground in `colour`: from the short box where drawRoundedBox can, else the
// whole ground's picture, kept with the short boxes, copied at the device's pixels. False, drawing
// nothing, only where the painter is turned, sheared or mirrored, or the box is empty.
bool drawRoundedGround(QPainter& painter, const QRectF& rect, double radius, const QColor& colour);

}  // namespace kit
