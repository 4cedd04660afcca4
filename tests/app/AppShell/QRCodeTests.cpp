/*
 * Checks generated QR pictures pixel by pixel against a symbol that libqrencode makes from the
 * same text. encode() gives the reference, showsSymbol() compares module centres, and corner()
 * tells square modules from round ones. A picture is the symbol plus three empty modules on each
 * side, so the tests that compare against a symbol ask for a size of (width + 6) * edge, which
 * makes a module a whole number of pixels. The remaining checks cover colours, unusable sizes and
 * texts, and unknown style values.
 */
#include "AppShell/Helpers/QRCodeGenerator.h"
#include "StoreTestSupport.h"

#include <qrencode.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Symbol = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

// Version 0 lets the library pick the smallest symbol that fits; the final 1 keeps upper and lower
// case apart. These settings must lead to the same symbol as the generator's, or the comparisons
// fail. The result holds null when encoding fails.
Symbol encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Symbol(QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
}

bool dark(const QRcode* code, int row, int column)
{
    // Modules are stored row by row, one byte each, with the colour in the lowest bit and other
    // flags above it: in a symbol 21 wide, row 1, column 2 is byte 23.
    return code->data[row * code->width + column] & 1;
}

// Whether every module centre of the picture shows the symbol (opaque `colour` where dark,
// transparent where light) and the quiet zone is empty; the first difference otherwise.
::testing::AssertionResult showsSymbol(const QImage& image, const QRcode* code, int edge, QRgb colour)
{
    for (int row = -3; row < code->width + 3; ++row) {
        for (int column = -3; column < code->width + 3; ++column) {
            const bool inside = row >= 0 && column >= 0 && row < code->width && column < code->width;
            // The inside test comes first, so dark() is not called for the quiet zone, where its
            // index would be wrong.
            const bool expectDark = inside && dark(code, row, column);
            // With edge 8, module (0, 0) is sampled at 3 * 8 + 4 = 28 both ways. Circles and
            // squares both cover that point, so one check serves the two shapes.
            const QRgb pixel = image.pixel((column + 3) * edge + edge / 2, (row + 3) * edge + edge / 2);
            const bool ok = expectDark ? pixel == colour : qAlpha(pixel) == 0;
            if (!ok)
                return ::testing::AssertionFailure() << "module (" << row << ", " << column << ") is " << std::hex
                                                     << pixel << (expectDark ? ", not dark" : ", not empty");
        }
    }
    return ::testing::AssertionSuccess();
}

// The top-left pixel of a module: inside its square, outside its circle.
QRgb corner(const QImage& image, int row, int column, int edge)
{
    return image.pixel((column + 3) * edge, (row + 3) * edge);
}

}  // namespace

TEST(QRCodeImage, ModulesFollowTheEncodersSymbol)
{
    const QString texts[] = {"a", "13800138000", "https://example.com/u?id=42&x=y", QString::fromUtf8("张三的二维码"),
                             QString(300, 'Q') + "tail"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const Symbol code = encode(text);
        ASSERT_TRUE(code);
        const int edge = 8;
        const int size = (code->width + 6) * edge;
        const kit::Image plain = QRCodeGenerator::qrImageForString(text, size);
        ASSERT_FALSE(plain.isNull());
        EXPECT_EQ(plain.pixels().size(), QSize(size, size));
        EXPECT_EQ(plain.scale(), 1.0);
        EXPECT_TRUE(showsSymbol(plain.pixels(), code.get(), edge, qRgba(0, 0, 0, 255)));
        const kit::Image dots = QRCodeGenerator::qrImageForString(text, size, QRCodeGenerator::Circle,
                                                                  QRCodeGenerator::Normal, QColor(0, 0, 255));
        EXPECT_TRUE(showsSymbol(dots.pixels(), code.get(), edge, qRgba(0, 0, 255, 255)));
    }
}

TEST(QRCodeImage, OneCharacterIsAVersionOneSymbolTwentySevenEdgesWide)
{
    // A version 1 symbol is 21 modules wide; with the 6 empty ones that is 27, and 270 / 27 = 10
    // pixels each.
    const kit::Image image = QRCodeGenerator::qrImageForString("a", 270);
    ASSERT_FALSE(image.isNull());
    const QImage& p = image.pixels();
    EXPECT_EQ(encode("a")->version, 1);
    // Module edge 10: the position marks' outer corners sit 30 pixels in from three sides.
    EXPECT_EQ(p.pixel(30, 30), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(p.pixel(29, 29)), 0);
    // Column 20 covers pixels (20 + 3) * 10 = 230 to 239, so 240 is the first empty one.
    EXPECT_EQ(p.pixel(239, 30), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(p.pixel(240, 30)), 0);
    EXPECT_EQ(p.pixel(30, 239), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(p.pixel(30, 240)), 0);
}

TEST(QRCodeImage, RoundDotsWithSquarePositionMarks)
{
    const Symbol code = encode("round");
    const int edge = 10, size = (code->width + 6) * edge, w = code->width;
    const QImage marksSquare = QRCodeGenerator::qrImageForString("round", size, QRCodeGenerator::Circle,
                                                                 QRCodeGenerator::SquarePositionMarks, QColor())
                                   .pixels();
    const QImage allRound =
        QRCodeGenerator::qrImageForString("round", size, QRCodeGenerator::Circle, QRCodeGenerator::Normal, QColor())
            .pixels();
    const QImage allSquare = QRCodeGenerator::qrImageForString("round", size, QRCodeGenerator::Square,
                                                               QRCodeGenerator::SquarePositionMarks, QColor())
                                 .pixels();
    int marks = 0, data = 0;
    for (int row = 0; row < w; ++row) {
        for (int column = 0; column < w; ++column) {
            if (!dark(code.get(), row, column))
                continue;
            // Position marks are 7 modules wide and start at w - 7 on the far sides. Using w - 8
            // takes in the separator too, which changes nothing, since its modules are light and
            // were skipped above.
            const bool mark =
                (row <= 6 && column <= 6) || (row >= w - 8 && column <= 6) || (row <= 6 && column >= w - 8);
            (mark ? marks : data)++;
            SCOPED_TRACE(testing::Message() << row << ", " << column);
            EXPECT_EQ(qAlpha(corner(marksSquare, row, column, edge)), mark ? 255 : 0);
            EXPECT_EQ(qAlpha(corner(allRound, row, column, edge)), 0);
            EXPECT_EQ(qAlpha(corner(allSquare, row, column, edge)), 255);
        }
    }
    EXPECT_GT(marks, 0);
    EXPECT_GT(data, 0);
}

TEST(QRCodeImage, TheColourIsPaintedOpaqueAndLogged)
{
    struct Case {
        QColor colour;
        QRgb painted;
        const char* logged;
    };
    // Alpha is dropped, an invalid colour becomes black, and a CMYK colour is converted: no ink
    // gives white.
    const Case cases[] = {
        {QColor(255, 0, 0, 60), qRgba(255, 0, 0, 255), "aad :1.000000  bbd :0.000000   ccd:0.000000"},
        {QColor(), qRgba(0, 0, 0, 255), "aad :0.000000  bbd :0.000000   ccd:0.000000"},
        {QColor::fromCmykF(0, 0, 0, 0), qRgba(255, 255, 255, 255), "aad :1.000000  bbd :1.000000   ccd:1.000000"},
    };
    const Symbol code = encode("colour");
    for (const Case& c : cases) {
        LogCapture log;
        const kit::Image image = QRCodeGenerator::qrImageForString("colour", (code->width + 6) * 8, 0, 0, c.colour);
        EXPECT_TRUE(showsSymbol(image.pixels(), code.get(), 8, c.painted));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join('\n').toStdString();
    }
}

TEST(QRCodeImage, OddInputsGiveNothingOrAnEmptyPicture)
{
    EXPECT_TRUE(QRCodeGenerator::qrImageForString("", 200).isNull());
    EXPECT_TRUE(QRCodeGenerator::qrImageForString(QString(3000, 'x'), 200).isNull());  // too long for any symbol
    // Ordered comparisons with NaN are false, so a test such as size < 1 would let it through; 1e9
    // would need about 4e18 bytes at four a pixel.
    for (const double size : {0.0, 0.5, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e9})
        EXPECT_TRUE(QRCodeGenerator::qrImageForString("a", size).isNull()) << size;

    const kit::Image odd = QRCodeGenerator::qrImageForString("a", 200.7);
    // The fraction is cut off, not rounded: 200.7 gives 200.
    EXPECT_EQ(odd.pixels().size(), QSize(200, 200));

    // One value of each pair is unknown. That yields a picture of the full size with nothing
    // drawn, not a null one.
    for (const auto& [point, position] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 1}}) {
        const QImage blank = QRCodeGenerator::qrImageForString("a", 120, point, position, Qt::black).pixels();
        ASSERT_EQ(blank.size(), QSize(120, 120));
        bool empty = true;
        for (int y = 0; y < blank.height() && empty; ++y)
            for (int x = 0; x < blank.width() && empty; ++x)
                empty = qAlpha(blank.pixel(x, y)) == 0;
        EXPECT_TRUE(empty) << point << "/" << position;
    }

    // Equal inputs give equal pixels, even at a size that does not divide evenly into modules.
    EXPECT_EQ(QRCodeGenerator::qrImageForString("same", 333.3, 1, 1, Qt::darkGreen).pixels(),
              QRCodeGenerator::qrImageForString("same", 333.3, 1, 1, Qt::darkGreen).pixels());
}
