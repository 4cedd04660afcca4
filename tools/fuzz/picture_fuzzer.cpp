// Feeds arbitrary bytes to what reads a picture download that is ours (libcurl reads the HTTP
// reply): the JPEG reader at every reduction, and its EXIF orientation reader.
#include "kit/net/JpegReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The bytes as a picture, at the reduction the last byte chooses, and as an EXIF segment.
    kit::JpegReader jpeg(bytes);
    if (jpeg.canRead())
        (void)jpeg.read(1 << (bytes.isEmpty() ? 0 : static_cast<uchar>(bytes.back()) % 4));
    (void)kit::JpegReader::exifOrientation(bytes);
    return 0;
}
