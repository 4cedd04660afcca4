#include "JpegReader.h"

#include "kit/foundation/SystemLibrary.h"

#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstring>

#include <jpeglib.h>

namespace kit {

namespace {

// A picture of kMaxPixels decoded into four bytes a pixel; libjpeg's own buffers stay within the
// same bytes.
constexpr qint64 kMaxPixelBytes = JpegReader::kMaxPixels * 4;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the call that was running. Nothing with a destructor lives between those points.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silent(j_common_ptr) {}

// libjpeg calls this as it goes through the data (for a progressive picture, at every row of
// blocks of every scan, while jpeg_start_decompress reads them all): it stops at the first scan
// past the limit, through the error path.
void watchScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > JpegReader::kMaxScans)
        info->err->error_exit(info);
}

// The calls into libjpeg, loaded with the first picture decoded.
struct Libjpeg {
    decltype(&::jpeg_std_error) stdError = nullptr;
    decltype(&::jpeg_CreateDecompress) createDecompress = nullptr;
    decltype(&::jpeg_mem_src) memorySource = nullptr;
    decltype(&::jpeg_save_markers) saveMarkers = nullptr;
    decltype(&::jpeg_read_header) readHeader = nullptr;
    decltype(&::jpeg_calc_output_dimensions) calcOutputDimensions = nullptr;
    decltype(&::jpeg_start_decompress) startDecompress = nullptr;
    decltype(&::jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&::jpeg_finish_decompress) finishDecompress = nullptr;
    decltype(&::jpeg_destroy_decompress) destroyDecompress = nullptr;
};

// Null when libjpeg cannot be loaded (said in the log): then no picture is taken here.
const Libjpeg* libjpeg()
{
    return SystemLibrary::table<Libjpeg>(
        KIT_JPEG_SONAME, QStringLiteral("JPEG pictures"), [](const SystemLibrary& file, Libjpeg& jpeg) {
            return file.find("jpeg_std_error", jpeg.stdError) &&
                file.find("jpeg_CreateDecompress", jpeg.createDecompress) &&
                file.find("jpeg_mem_src", jpeg.memorySource) && file.find("jpeg_save_markers", jpeg.saveMarkers) &&
                file.find("jpeg_read_header", jpeg.readHeader) &&
                file.find("jpeg_calc_output_dimensions", jpeg.calcOutputDimensions) &&
                file.find("jpeg_start_decompress", jpeg.startDecompress) &&
                file.find("jpeg_read_scanlines", jpeg.readScanlines) &&
                file.find("jpeg_finish_decompress", jpeg.finishDecompress) &&
                file.find("jpeg_destroy_decompress", jpeg.destroyDecompress);
        });
}

}  // namespace

struct JpegReader::Private {
    const Libjpeg* jpeg = libjpeg();
    QByteArray bytes;  // libjpeg reads from these
    jpeg_decompress_struct info{};
    ErrorManager error{};
    jpeg_progress_mgr progress{};
    bool taken = false;  // colour, upright, header read
    bool used = false;

    // Runs a step of libjpeg's; false when it failed.
    template <typename Step>
    bool run(Step step)
    {
        if (setjmp(error.jump))
            return false;
        step();
        return true;
    }
};

JpegReader::JpegReader(const QByteArray& bytes) : d(std::make_unique<Private>())
{
    const Libjpeg* jpeg = d->jpeg;
    if (!jpeg)
        return;
    d->bytes = bytes;
    d->info.err = jpeg->stdError(&d->error.pub);
    d->error.pub.error_exit = errorExit;
    d->error.pub.output_message = silent;
    if (bytes.size() < 4 || static_cast<uchar>(bytes[0]) != 0xFF || static_cast<uchar>(bytes[1]) != 0xD8)
        return;
    jpeg_decompress_struct* info = &d->info;
    bool headerRead = false;
    const bool read = d->run([&] {
        jpeg->createDecompress(info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
        // Libjpeg's own buffers (a progressive picture keeps all its coefficients) stay within the
        // limit too: past it, it fails rather than allocate.
        info->mem->max_memory_to_use = kMaxPixelBytes;
        jpeg->memorySource(info, reinterpret_cast<const unsigned char*>(d->bytes.constData()),
                           static_cast<unsigned long>(d->bytes.size()));
        jpeg->saveMarkers(info, JPEG_APP0 + 1, 0xFFFF);
        headerRead = jpeg->readHeader(info, TRUE) == JPEG_HEADER_OK;
    });
    if (!read || !headerRead)
        return;
    bool upright = true;
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const QByteArray segment =
                QByteArray::fromRawData(reinterpret_cast<const char*>(marker->data), marker->data_length);
            upright = upright && exifOrientation(segment) == 1;
        }
    }
    const bool colour =
        info->num_components == 3 && (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB);
    d->taken = upright && colour && info->image_width > 0 && info->image_height > 0;
}

JpegReader::~JpegReader()
{
    // Safe on a structure libjpeg never set up: it only frees what it made.
    if (d->jpeg)
        d->jpeg->destroyDecompress(&d->info);
}

bool JpegReader::canRead() const
{
    return d->taken;
}

QSize JpegReader::size() const
{
    return d->taken ? QSize(static_cast<int>(d->info.image_width), static_cast<int>(d->info.image_height)) : QSize();
}

QImage JpegReader::read(int eighths, qint64 maxPixels)
{
    if (!d->taken || d->used || (eighths != 1 && eighths != 2 && eighths != 4 && eighths != 8))
        return {};
    d->used = true;
    jpeg_decompress_struct* info = &d->info;
    if (static_cast<qint64>(info->image_width) * info->image_height > kMaxPixels)
        return {};
    info->scale_num = static_cast<unsigned>(eighths);
    info->scale_denom = 8;
    // Format_RGB32 holds 0xffRRGGBB words: blue first in memory on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info->out_color_space = JCS_EXT_BGRX;
#else
    info->out_color_space = JCS_EXT_XRGB;
#endif
    const Libjpeg* jpeg = d->jpeg;
    if (!d->run([&] { jpeg->calcOutputDimensions(info); }))
        return {};
    const qint64 width = info->output_width;
    const qint64 height = info->output_height;
    if (width <= 0 || height <= 0 || width * height > std::min(maxPixels, kMaxPixels))
        return {};
    d->progress.progress_monitor = watchScans;
    info->progress = &d->progress;
    // Starting reads a progressive picture whole, before its pixels are allocated.
    if (!d->run([&] { jpeg->startDecompress(info); }))
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const bool decoded = d->run([&] {
        JSAMPROW rows[4];
        while (info->output_scanline < info->output_height) {
            const JDIMENSION first = info->output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(4, info->output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = bits + static_cast<qsizetype>(first + i) * stride;
            jpeg->readScanlines(info, rows, count);
        }
        jpeg->finishDecompress(info);
    });
    if (!decoded)
        return {};
    return image;
}

int JpegReader::scanCount(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    // Where the code of the next marker is, from `at` on: libjpeg takes an 0xFF followed by
    // anything but 0 (and other 0xFF, which pad) as a marker, and skips whatever comes before it,
    // so this finds the end of a scan's data (where 0xFF is always followed by 0) as well.
    const auto nextMarker = [&](qsizetype at) -> qsizetype {
        while (at < size) {
            const void* found = std::memchr(data + at, 0xFF, static_cast<size_t>(size - at));
            if (!found)
                return size;
            at = static_cast<const uchar*>(found) - data + 1;
            while (at < size && data[at] == 0xFF)
                ++at;
            if (at < size && data[at] != 0)
                return at;
            ++at;
        }
        return size;
    };
    int scans = 0;
    qsizetype at = 2;
    while (scans <= kMaxScans) {
        at = nextMarker(at);
        if (at >= size)
            break;
        const uchar marker = data[at++];
        if (marker == 0xD9 || marker == 0xD8)
            break;  // the end of the picture, or a second start, where libjpeg stops
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment (restarts among a scan's data, among others)
        if (at + 2 > size)
            break;
        // The segment's length counts its own two bytes; libjpeg goes on after those when it
        // says less.
        at += std::max(2, data[at] << 8 | data[at + 1]);
        if (marker == 0xDA)
            ++scans;  // the scan's data follows its header, up to the next marker
    }
    return scans;
}

int JpegReader::exifOrientation(const QByteArray& segment)
{
    constexpr char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (segment.size() < 6 || std::memcmp(segment.constData(), kExif, sizeof kExif) != 0)
        return 1;  // XMP or anything else that is not EXIF
    const auto* tiff = reinterpret_cast<const uchar*>(segment.constData()) + 6;
    const qsizetype size = segment.size() - 6;
    if (size < 8)
        return -1;
    bool little = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return -1;
    const auto u16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(tiff + at) : qFromBigEndian<quint16>(tiff + at);
    };
    const auto u32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(tiff + at) : qFromBigEndian<quint32>(tiff + at);
    };
    if (u16(2) != 42)
        return -1;
    const qint64 directory = u32(4);
    if (directory + 2 > size)
        return -1;
    const int entries = u16(directory);
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12LL * i;
        if (entry + 12 > size)
            return -1;
        if (u16(entry) != 0x0112)
            continue;
        // A SHORT, one of them, held in the entry itself.
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1)
            return -1;
        const int orientation = u16(entry + 8);
        return orientation >= 1 && orientation <= 8 ? orientation : -1;
    }
    return 1;
}

}  // namespace kit
