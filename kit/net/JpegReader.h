#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

namespace kit {

// A JPEG decoded by libjpeg straight into the pixels the app draws (QImage::Format_RGB32),
// reduced by eighths while it decodes. Qt's reader decodes the same pictures into three bytes a
// pixel and widens every row afterwards, which costs about as much as the decoding itself.
//
// Only colour pictures (YCbCr or RGB) stored upright are taken, as those come out exactly as
// Qt's reader would give them. A picture that is not a JPEG, is grey or CMYK, or carries an
// EXIF orientation other than upright (or one this reader cannot read for certain) is not
// taken: canRead() is false and the caller reads it with QImageReader, after checking it
// against the same bounds (its size, and its scans with scanCount()). Damaged data fails with a
// null image; a picture cut short comes back with its missing rows grey, as Qt's reader gives
// it.
//
// Every read is bounded in memory and time, whatever the bytes announce: a picture of more than
// kMaxPixels pixels, and one that would decode to more than the pixels the caller allows, are
// refused (a null image) before any pixels are allocated, and libjpeg's own buffers stay within
// the same bytes; libjpeg's progress is watched, and a picture is refused at its first scan past
// kMaxScans. A caller that would rather not decode those scans at all counts them first
// (scanCount(), a pass over the bytes).
//
// Not copyable; one reader reads its picture once, on any thread.
class JpegReader {
public:
    explicit JpegReader(const QByteArray& bytes);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // The most pixels a picture may have, as stored and as decoded: 50 megapixels, the full
    // resolution of the largest phone cameras' photos (the pictures a phone takes by default have
    // 12). Decoded, 200 MB; libjpeg's own buffers are held to the same bytes, which a progressive
    // picture fills with its coefficients (three bytes a pixel in the usual 4:2:0 form).
    static constexpr qint64 kMaxPixels = 50'000'000;
    // The most scans a picture may have. Encoders write a handful: libjpeg's progressive script
    // has 10 (6 for grey), the searched scripts of optimising encoders stay under about 20, a
    // baseline picture has one, or one a component. Every scan of a progressive picture goes
    // over all of the blocks of the components it holds, however few bytes it takes: 50,000
    // scans of a megapixel took most of a minute. At this limit the same picture takes a
    // twentieth of a second, half a second when every scan carries data (a real one of its size
    // takes a few hundredths).
    static constexpr int kMaxScans = 100;

    bool canRead() const;
    // The picture's size as stored; empty unless canRead().
    QSize size() const;
    // Decodes at eighths/8 of the stored size (1, 2, 4 or 8; libjpeg rounds each side up), when
    // that is no more than `maxPixels` (and kMaxPixels). A null image on failure, when refused,
    // or when called a second time.
    QImage read(int eighths = 8, qint64 maxPixels = kMaxPixels);

    // The scans (SOS markers) in the bytes, found by walking the markers as libjpeg does,
    // without decoding anything; counting stops past kMaxScans. 0 when the bytes are not a JPEG.
    // For refusing a picture of too many scans before any decoder sets aside memory for it, and
    // before handing a JPEG to another decoder, which has no limit on scans.
    static int scanCount(const QByteArray& bytes);

    // The EXIF orientation (1 to 8) in the body of an APP1 segment, 1 when the segment holds
    // no orientation, and -1 when it cannot be read for certain.
    static int exifOrientation(const QByteArray& segment);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace kit
