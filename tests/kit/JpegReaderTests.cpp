// The JPEG reader the image loader decodes with: the pictures it takes come out as Qt's reader
// gives them, the ones it does not take are left to Qt's reader, and broken or hostile bytes
// (sizes announced and not held, scans by the thousand) fail at once, without a crash or a huge
// allocation. Also the cache files the loader keeps them in.
#include "PictureTestSupport.h"

#include "kit/net/CacheFiles.h"
#include "kit/net/JpegReader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using kit::JpegReader;
using picturetest::jpeg;
using picturetest::LargestAllocation;
using picturetest::resized;
using picturetest::withScans;

namespace {

// A picture with detail in every channel: gradients, a circle and diagonal stripes.
QImage scene(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 64 * 4));
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(220, 40, 90));
    painter.drawEllipse(QRectF(width * 0.2, height * 0.2, width * 0.5, height * 0.5));
    painter.setPen(QPen(QColor(20, 160, 60), 3));
    for (int x = -height; x < width; x += 17)
        painter.drawLine(x, 0, x + height, height);
    return image;
}

// What Qt's reader makes of the same bytes, asked for eighths/8 of the size.
QImage readByQt(const QByteArray& bytes, int eighths)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (eighths != 8) {
        reader.setScaledSize(QSize(static_cast<int>(std::ceil(full.width() * eighths / 8.0)),
                                   static_cast<int>(std::ceil(full.height() * eighths / 8.0))));
    }
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return largest;
}

// A JPEG with an APP1 segment of `body` put right after its start marker.
QByteArray withApp1(const QByteArray& picture, const QByteArray& body)
{
    const int length = static_cast<int>(body.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(body);
    return picture.first(2) + segment + picture.sliced(2);
}

// An EXIF body whose first directory holds one entry.
QByteArray exif(const char* byteOrder, quint16 tag, quint16 type, quint32 count, quint16 value)
{
    const bool little = byteOrder[0] == 'I';
    QByteArray body("Exif\0\0", 6);
    const auto put16 = [&](quint16 v) {
        const char bytes[2] = {static_cast<char>(little ? v & 0xFF : v >> 8),
                               static_cast<char>(little ? v >> 8 : v & 0xFF)};
        body.append(bytes, 2);
    };
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            body.append(static_cast<char>(v >> (little ? 8 * i : 8 * (3 - i))));
    };
    body.append(byteOrder, 2);
    put16(42);
    put32(8);
    put16(1);
    put16(tag);
    put16(type);
    put32(count);
    put16(value);
    put16(0);
    put32(0);
    return body;
}

}  // namespace

TEST(JpegReaderTest, DecodesColourPicturesAsQtsReaderDoesAtEveryReduction)
{
    // Sides that are whole eighths, so that Qt's reader, asked for a reduced size, decodes at
    // exactly that size and scales nothing afterwards; neither side a whole block of 16.
    const QImage picture = scene(200, 152);
    struct Form {
        const char* name;
        QByteArray bytes;
    };
    const Form forms[] = {
        {"baseline 4:2:0", jpeg(picture)},
        {"baseline 4:4:4", jpeg(picture, false, "4:4:4")},
        {"baseline 4:2:2", jpeg(picture, false, "4:2:2")},
        {"progressive", jpeg(picture, true)},
    };
    for (const Form& form : forms) {
        for (const int eighths : {8, 4, 2, 1}) {
            SCOPED_TRACE(testing::Message() << form.name << " at " << eighths << "/8");
            JpegReader reader(form.bytes);
            ASSERT_TRUE(reader.canRead());
            EXPECT_EQ(reader.size(), QSize(200, 152));
            const QImage mine = reader.read(eighths);
            const QImage qt = readByQt(form.bytes, eighths);
            ASSERT_EQ(mine.format(), QImage::Format_RGB32);
            ASSERT_EQ(mine.size(), qt.size());
            EXPECT_LE(largestDifference(mine, qt), 1);
            // A reader reads once.
            EXPECT_TRUE(reader.read(eighths).isNull());
        }
    }
    // Sides of any length: libjpeg rounds each up.
    const QByteArray odd = jpeg(scene(203, 157));
    for (const int eighths : {8, 4, 2, 1}) {
        JpegReader reader(odd);
        EXPECT_EQ(reader.read(eighths).size(), QSize((203 * eighths + 7) / 8, (157 * eighths + 7) / 8));
    }
    JpegReader whole(odd);
    EXPECT_LE(largestDifference(whole.read(), readByQt(odd, 8)), 1);
    JpegReader unknown(odd);
    EXPECT_TRUE(unknown.read(3).isNull());
}

TEST(JpegReaderTest, LeavesToQtWhatItDoesNotTake)
{
    const QByteArray colour = jpeg(scene(64, 48));
    QImage grey = scene(64, 48).convertToFormat(QImage::Format_Grayscale8);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"png",
         [] {
             QBuffer buffer;
             buffer.open(QIODevice::WriteOnly);
             scene(8, 8).save(&buffer, "PNG");
             return buffer.data();
         }()},
        {"grey", jpeg(grey)},
        {"turned a quarter", withApp1(colour, exif("MM", 0x0112, 3, 1, 6))},
        {"mirrored", withApp1(colour, exif("II", 0x0112, 3, 1, 2))},
        {"orientation it cannot read", withApp1(colour, exif("II", 0x0112, 4, 1, 1))},
        {"only a start marker and junk", QByteArray("\xFF\xD8\xFF\x00junk junk junk", 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegReader reader(c.bytes);
        EXPECT_FALSE(reader.canRead());
        EXPECT_TRUE(reader.size().isEmpty());
        EXPECT_TRUE(reader.read().isNull());
    }
    // Upright photos with EXIF, and other APP1 segments, are taken.
    for (const QByteArray& body : {exif("II", 0x0112, 3, 1, 1), exif("MM", 0x010F, 2, 4, 0),
                                   QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 34)}) {
        JpegReader reader(withApp1(colour, body));
        EXPECT_TRUE(reader.canRead());
        EXPECT_EQ(reader.read().size(), QSize(64, 48));
    }
}

TEST(JpegReaderTest, ReadsTheExifOrientationOnlyWhenCertain)
{
    QByteArray cutDirectory = exif("II", 0x0112, 3, 1, 6);
    cutDirectory.chop(10);
    QByteArray farDirectory = exif("MM", 0x0112, 3, 1, 6);
    farDirectory[13] = '\x7F';  // the first directory's offset past the end
    const struct {
        const char* name;
        QByteArray segment;
        int orientation;
    } cases[] = {
        {"little-endian", exif("II", 0x0112, 3, 1, 8), 8},
        {"big-endian", exif("MM", 0x0112, 3, 1, 3), 3},
        {"no orientation entry", exif("II", 0x0110, 2, 4, 0), 1},
        {"not EXIF", QByteArray("XMP data"), 1},
        {"orientation out of range", exif("II", 0x0112, 3, 1, 9), -1},
        {"orientation as a LONG", exif("II", 0x0112, 4, 1, 6), -1},
        {"two orientations", exif("II", 0x0112, 3, 2, 6), -1},
        {"unknown byte order", exif("XX", 0x0112, 3, 1, 6), -1},
        {"wrong magic number",
         [] {
             QByteArray s = exif("II", 0x0112, 3, 1, 6);
             s[8] = 43;
             return s;
         }(),
         -1},
        {"directory cut short", cutDirectory, -1},
        {"directory past the end", farDirectory, -1},
        {"header only", QByteArray("Exif\0\0II", 8), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegReader::exifOrientation(c.segment), c.orientation);
    }
}

TEST(JpegReaderTest, BrokenAndHostileBytesFailQuicklyAndSafely)
{
    const QByteArray whole = jpeg(scene(160, 120));

    // Cut short: the rows that never came are grey, as Qt's reader gives them.
    const QByteArray cut = whole.first(whole.size() / 2);
    JpegReader halfReader(cut);
    ASSERT_TRUE(halfReader.canRead());
    const QImage half = halfReader.read();
    ASSERT_EQ(half.size(), QSize(160, 120));
    EXPECT_LE(largestDifference(half, readByQt(cut, 8)), 1);

    // Sizes announced and not held: refused before anything of their size is allocated.
    const struct {
        const char* name;
        QByteArray bytes;
        int eighths;
        qint64 maxPixels;
    } announced[] = {
        // A few hundred bytes: 14 GB of pixels whole, 225 MB at an eighth for a row's picture.
        {"60,000 x 60,000 whole", picturetest::announcing(60000, 60000), 8, JpegReader::kMaxPixels},
        {"60,000 x 60,000 at an eighth", picturetest::announcing(60000, 60000), 1, 200 * 170 * 16},
        {"65,000 x 65,000 on a few kilobytes", resized(whole, 65000, 65000), 8, JpegReader::kMaxPixels},
        // libjpeg keeps all of a progressive picture's coefficients whatever the reduction:
        // gigabytes for this one.
        {"progressive 40,000 x 40,000 at an eighth", resized(jpeg(scene(160, 120), true), 40000, 40000), 1,
         JpegReader::kMaxPixels},
        // Within kMaxPixels as stored, past what the caller allows at an eighth (766,000).
        {"7,000 x 7,000 past the pixels allowed", resized(whole, 7000, 7000), 1, 500'000},
    };
    for (const auto& c : announced) {
        SCOPED_TRACE(c.name);
        JpegReader reader(c.bytes);
        ASSERT_TRUE(reader.canRead());
        const LargestAllocation watch;
        EXPECT_TRUE(reader.read(c.eighths, c.maxPixels).isNull());
        if (LargestAllocation::available()) {
            EXPECT_LT(watch.bytes(), 1 << 20);
        }
    }
    // The pixels allowed are the pixels decoded, to the pixel.
    EXPECT_TRUE(JpegReader(whole).read(8, 160 * 120 - 1).isNull());
    EXPECT_EQ(JpegReader(whole).read(8, 160 * 120).size(), QSize(160, 120));
    EXPECT_EQ(JpegReader(whole).read(2, 40 * 30).size(), QSize(40, 30));

    // Scrambled entropy data: no crash, whatever comes out.
    QByteArray scrambled = whole;
    for (qsizetype i = scrambled.size() / 3; i < scrambled.size() - 2; i += 7)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    JpegReader scrambledReader(scrambled);
    (void)scrambledReader.read(2);

    // Every prefix of a picture's header, and a little of its data: refused until the header is
    // whole, and no crash after.
    const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    for (qsizetype length = 0; length < scan + 16; ++length) {
        JpegReader reader(whole.first(length));
        const QImage image = reader.read();
        if (length <= scan) {
            EXPECT_FALSE(reader.canRead()) << length;
        }
        if (!reader.canRead()) {
            EXPECT_TRUE(image.isNull()) << length;
        }
    }
}

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

TEST(JpegReaderTest, PicturesOfMoreScansThanAnyEncoderWritesAreRefused)
{
    constexpr int kMax = JpegReader::kMaxScans;
    const QByteArray baseline = jpeg(scene(160, 120));
    const QByteArray progressive = jpeg(scene(160, 120), true);
    const QByteArray noise("\x00\x12\x34\xFF\xFF", 5);  // garbage, then fill bytes before the marker

    // Counted by walking the markers as libjpeg reads them, nothing decoded.
    const struct {
        const char* name;
        QByteArray bytes;
        int scans;
    } counts[] = {
        {"baseline", baseline, 1},
        {"progressive", progressive, 10},
        {"grey progressive", jpeg(scene(160, 120).convertToFormat(QImage::Format_Grayscale8), true), 6},
        {"with an EXIF thumbnail, whose scan is not the picture's",
         withApp1(baseline, QByteArray("Exif\0\0", 6) + baseline), 1},
        {"at the limit", withScans(progressive, kMax), kMax},
        {"one past it", withScans(progressive, kMax + 1), kMax + 1},
        {"past it behind garbage and fill bytes", withScans(progressive, kMax + 1, noise), kMax + 1},
        {"fifty thousand, counted until past the limit", withScans(progressive, 50000), kMax + 1},
        {"not a JPEG", QByteArray("GIF89a\xFF\xDA\xFF\xDA", 10), 0},
        {"a start marker alone", QByteArray("\xFF\xD8", 2), 0},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegReader::scanCount(c.bytes), c.scans);
    }

    // Read up to the limit; past it, libjpeg is stopped at the first scan too many, wherever the
    // scans hide.
    EXPECT_EQ(JpegReader(withScans(progressive, kMax)).read().size(), QSize(160, 120));
    EXPECT_TRUE(JpegReader(withScans(progressive, kMax + 1)).read().isNull());
    EXPECT_TRUE(JpegReader(withScans(progressive, kMax + 1, noise)).read(1).isNull());

    // Fifty thousand scans over a megapixel, 600 KB: most of a minute of decoding without the
    // limit, five hundred times what the same picture costs at the limit. Refused at the first
    // scan past it, it costs about as much as that one (the processor time of this thread, both
    // measured here, so a busy machine slows both alike).
    const QByteArray megapixel = jpeg(picturetest::flat(1024, 1024), true);
    double started = threadSeconds();
    EXPECT_FALSE(JpegReader(withScans(megapixel, kMax)).read(1).isNull());
    const double atTheLimit = threadSeconds() - started;
    started = threadSeconds();
    JpegReader reader(withScans(megapixel, 50000));
    ASSERT_TRUE(reader.canRead());
    EXPECT_TRUE(reader.read(1).isNull());
    EXPECT_LT(threadSeconds() - started, 10 * atTheLimit + 0.05);
}

TEST(CacheFilesTest, AFileIsReplacedWholeWithItsTimeAndNothingLeftBeside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deep/er/picture"));
    ASSERT_TRUE(kit::cachefiles::write(path, "first", 1000.0));
    ASSERT_TRUE(kit::cachefiles::write(path, "second and longer", 2000.0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second and longer");
    EXPECT_EQ(kit::cachefiles::storedAt(path), 2000.0);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("deep/er"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("picture")});

    // A folder that cannot be written leaves nothing and says so.
    const QString blocked = folder.filePath(QStringLiteral("deep/er/picture/inside"));
    EXPECT_FALSE(kit::cachefiles::write(blocked, "x", 3000.0));
    EXPECT_TRUE(kit::cachefiles::writeDurably(folder.filePath(QStringLiteral("kept")), "kept", 4000.0));
    EXPECT_EQ(kit::cachefiles::storedAt(folder.filePath(QStringLiteral("kept"))), 4000.0);
}
