// Feeds arbitrary bytes to what reads a picture download: the HTTP reply reader, whole and in
// pieces of sizes the input chooses, and the JPEG reader on the body at every reduction.
#include "kit/net/HttpReplyReader.h"
#include "kit/net/JpegReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The first byte chooses the size of the pieces the reply arrives in.
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + static_cast<uchar>(bytes[0]) % 64;
    kit::HttpReplyReader reader(1 << 20);
    QByteArray input;
    for (qsizetype at = 0; at < bytes.size() && reader.status() == kit::HttpReplyReader::Status::NeedMore;
         at += piece) {
        input += bytes.mid(at, piece);
        reader.feed(input);
    }
    if (reader.status() == kit::HttpReplyReader::Status::NeedMore)
        reader.finishAtClose();
    (void)reader.takeBody();

    // The bytes as a picture: its scans counted as the image loader counts them before decoding,
    // then read at the reduction the last byte chooses, within the pixels the loader allows a
    // row's picture (which keeps each run short); and as an EXIF segment.
    (void)kit::JpegReader::scanCount(bytes);
    kit::JpegReader jpeg(bytes);
    if (jpeg.canRead())
        (void)jpeg.read(1 << (bytes.isEmpty() ? 0 : static_cast<uchar>(bytes.back()) % 4), 2048 * 2048);
    (void)kit::JpegReader::exifOrientation(bytes);
    return 0;
}
