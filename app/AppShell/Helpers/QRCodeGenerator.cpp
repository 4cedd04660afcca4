/*
 * Encodes a text with libqrencode, loaded at run time, and paints the symbol into a transparent
 * picture. Both qrImageForString overloads go through makePicture, which checks the input, owns
 * the symbol and the painter, and calls back into the matching drawQRCode. The drawing collects
 * the dark modules into one path in picture coordinates and fills it at the end. Any failure
 * before drawing yields an empty kit::Image.
 */
#include "QRCodeGenerator.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/SystemLibrary.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// libqrencode, loaded where the first code is drawn. Null when it cannot be (said in the log).
struct Qrencode {
    decltype(&QRcode_encodeString) encodeString = nullptr;
    decltype(&QRcode_free) free = nullptr;
};

const Qrencode* qrencode()
{
    return kit::SystemLibrary::table<Qrencode>(
        KIT_QRENCODE_SONAME, QStringLiteral("QR code"), [](const kit::SystemLibrary& file, Qrencode& library) {
            // Both functions are required, since a symbol must be released by the library that
            // allocated it.
            return file.find("QRcode_encodeString", library.encodeString) && file.find("QRcode_free", library.free);
        });
}

kit::Image makePicture(const QString& string, double size, const std::function<void(const QRcode*, QPainter&)>& draw)
{
    // The upper bound allows for the fraction dropped below: 8192.9 still makes 8192 pixels, while
    // 8193 is refused. Rejecting NaN, infinity and large values here also keeps the cast to int in
    // range.
    if (string.isEmpty() || !std::isfinite(size) || size < 1 || size >= QRCodeGenerator::maxImageSize + 1)
        return kit::Image();
    const Qrencode* library = qrencode();
    if (!library)
        return kit::Image();
    const QByteArray utf8 = string.toUtf8();
    // The library's own free function is the deleter, so the symbol is released on every return
    // path. When encoding fails the pointer is null and the deleter is not run.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        library->encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), library->free);
    if (!code)
        return kit::Image();
    const int pixels = static_cast<int>(std::floor(size));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return kit::Image();
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is handed on, so that painting is
        // finished by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(code.get(), painter);
    }
    return kit::Image(image, 1.0);
}

// The square of module (row, column) in picture coordinates, three edges in from the sides.
QRectF moduleRect(float edge, int row, int column)
{
    return QRectF(static_cast<double>(edge * static_cast<float>(column + 3)),
                  static_cast<double>(edge * static_cast<float>(row + 3)), static_cast<double>(edge),
                  static_cast<double>(edge));
}

float moduleEdge(const QRcode* code, double size)
{
    // The 6 is the quiet zone, three modules on each of two opposite sides. A symbol 21 modules
    // wide in a 270 pixel picture has an edge of 270 / 27 = 10, which puts module (0, 0) at (30,
    // 30).
    return static_cast<float>(size) / static_cast<float>(code->width + 6);
}

bool inPositionMark(int row, int column, int width)
{
    const bool top = row <= 6, left = column <= 6;
    // A mark is seven modules wide, so this reaches one further, into the separator, which is
    // light and never drawn. For width 21 the marks start at 14 and the test at 13. The bottom
    // right corner has no mark and is left out below.
    const bool bottom = row >= width - 8, right = column >= width - 8;
    return (top && left) || (bottom && left) || (top && right);
}

bool isDark(const QRcode* code, int row, int column)
{
    // Modules are stored row by row, one byte each. Only the lowest bit tells dark from light; the
    // others describe the module's role and must be masked off.
    return (code->data[row * code->width + column] & 1) != 0;
}

bool usable(const QRcode* code)
{
    // The drawQRCode overloads are public, so they cannot rely on makePicture's checks. A positive
    // width also keeps the row and column loops meaningful.
    return code && code->data && code->width > 0;
}

}  // namespace

kit::Image QRCodeGenerator::qrImageForString(const QString& string, double imageSize)
{
    return makePicture(string, imageSize,
                       [imageSize](const QRcode* code, QPainter& painter) { drawQRCode(code, painter, imageSize); });
}

kit::Image QRCodeGenerator::qrImageForString(const QString& string, double imageSize, int withPointType,
                                             int withPositionType, const QColor& withColor)
{
    // Capturing by reference is fine because makePicture calls the function before it returns and
    // does not keep it.
    return makePicture(string, imageSize, [&](const QRcode* code, QPainter& painter) {
        drawQRCode(code, painter, imageSize, withPointType, withPositionType, withColor);
    });
}

void QRCodeGenerator::drawQRCode(const QRcode* code, QPainter& context, double size)
{
    if (!usable(code))
        return;
    const float edge = moduleEdge(code, size);
    // One path filled once: neighbouring squares merge without anti-aliased seams between them.
    QPainterPath path;
    // With the odd-even rule, squares that overlap slightly through float rounding would cancel
    // out and leave thin gaps.
    path.setFillRule(Qt::WindingFill);
    for (int row = 0; row < code->width; ++row) {
        for (int column = 0; column < code->width; ++column) {
            if (isDark(code, row, column))
                path.addRect(moduleRect(edge, row, column));
        }
    }
    context.fillPath(path, Qt::black);
}

void QRCodeGenerator::drawQRCode(const QRcode* code, QPainter& context, double size, int withPointType,
                                 int withPositionType, const QColor& withColor)
{
    if (!usable(code))
        return;
    double red = 0, green = 0, blue = 0;
    if (withColor.isValid()) {
        const QColor rgb = withColor.toRgb();
        red = rgb.redF();
        green = rgb.greenF();
        blue = rgb.blueF();
    }
    kit::logf(QStringLiteral("aad :%f  bbd :%f   ccd:%f"), {red, green, blue});

    const float edge = moduleEdge(code, size);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // An unknown type skips the loop below, so the path stays empty and the final fill paints
    // nothing.
    const bool knownTypes = (withPointType == Square || withPointType == Circle) &&
        (withPositionType == Normal || withPositionType == SquarePositionMarks);
    for (int row = 0; knownTypes && row < code->width; ++row) {
        for (int column = 0; column < code->width; ++column) {
            if (!isDark(code, row, column))
                continue;
            // With round points and square marks, module (0, 0) stays a square while (10, 10)
            // becomes a circle.
            const bool round = withPointType == Circle &&
                !(withPositionType == SquarePositionMarks && inPositionMark(row, column, code->width));
            if (round)
                path.addEllipse(moduleRect(edge, row, column));
            else
                path.addRect(moduleRect(edge, row, column));
        }
    }
    context.fillPath(
        path, QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0f));
}
