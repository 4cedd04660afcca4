// Feeds arbitrary bytes to what reads a picture download that is ours (libcurl reads the HTTP
// reply): the JPEG reader at every reduction, and its EXIF orientation reader.
#include "kit/net/JpegReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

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
