#pragma once

#include "kit/ui/Image.h"

#include <QColor>
#include <QString>

#include <qrencode.h>

class QPainter;

// Draws a text as a QR code picture: the symbol libqrencode makes of the text's UTF-8 bytes
// (smallest version, level L, 8-bit, case-sensitive) with a quiet zone of three modules, at one
// pixel per point. Only the dark modules are painted; the rest of the picture stays transparent.
class QRCodeGenerator {
public:
    // Point type: 0 square modules, 1 round ones. Position type: 0 the point type applies to
    // every module, 1 the three position marks stay square. Other values draw nothing.
    enum PointType { Square = 0, Circle = 1 };
    enum PositionType { Normal = 0, SquarePositionMarks = 1 };

    // Black square modules on a picture of imageSize pixels a side (the fraction dropped).
    // Nothing for an empty text, a text too long for a symbol, or a size below one pixel or
    // above maxImageSize.
    static kit::Image qrImageForString(const QString& string, double imageSize);
    // The styled picture; an invalid colour means black, and the colour's own alpha is ignored.
    static kit::Image qrImageForString(const QString& string, double imageSize, int withPointType, int withPositionType,
                                       const QColor& withColor);

    static void drawQRCode(const QRcode* code, QPainter& context, double size);
    static void drawQRCode(const QRcode* code, QPainter& context, double size, int withPointType, int withPositionType,
                           const QColor& withColor);

    static constexpr int maxImageSize = 8192;
};
