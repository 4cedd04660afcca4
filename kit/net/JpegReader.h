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
// taken: canRead() is false and the caller reads it with QImageReader. Damaged data fails with
// a null image; a picture cut short comes back with its missing rows grey, as Qt's reader gives
// it. Pictures whose pixels would take more than 256 MB are refused, as Qt's reader does.
//
// Not copyable; one reader reads its picture once, on any thread.
class JpegReader {
public:
    explicit JpegReader(const QByteArray& bytes);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool canRead() const;
    // The picture's size as stored; empty unless canRead().
    QSize size() const;
    // Decodes at eighths/8 of the stored size (1, 2, 4 or 8; libjpeg rounds each side up).
    // A null image on failure or when called a second time.
    QImage read(int eighths = 8);

    // The EXIF orientation (1 to 8) in the body of an APP1 segment, 1 when the segment holds
    // no orientation, and -1 when it cannot be read for certain.
    static int exifOrientation(const QByteArray& segment);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace kit
