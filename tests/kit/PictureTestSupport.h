#pragma once

// Pictures for the tests of the picture readers and the image loader: JPEGs as Qt's writer makes
// them, hostile ones made from those (a header announcing what the bytes do not hold, scans
// repeated thousands of times), and a watch on the largest allocation made meanwhile.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#define PICTURETEST_SEES_ALLOCATIONS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTURETEST_SEES_ALLOCATIONS
#endif
#endif

#ifdef PICTURETEST_SEES_ALLOCATIONS
// AddressSanitizer's: the hooks are called for every allocation and release, from any thread.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace picturetest {

inline QByteArray jpeg(const QImage& image, bool progressive = false, const QByteArray& subsampling = "4:2:0")
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.setSubType(subsampling);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return buffer.data();
}

inline QImage flat(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(QColor(120, 160, 200));
    return image;
}

// The picture with the size in its frame header (baseline or progressive) changed.
inline QByteArray resized(QByteArray picture, quint16 width, quint16 height)
{
    qsizetype frame = picture.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        frame = picture.indexOf(QByteArray("\xFF\xC2", 2));
    EXPECT_GT(frame, 0);
    picture[frame + 5] = static_cast<char>(height >> 8);
    picture[frame + 6] = static_cast<char>(height & 0xFF);
    picture[frame + 7] = static_cast<char>(width >> 8);
    picture[frame + 8] = static_cast<char>(width & 0xFF);
    return picture;
}

// A JPEG of a few hundred bytes (16 x 16 pixels of data) whose header announces `width` x
// `height` pixels; grey ones go to Qt's reader.
inline QByteArray announcing(quint16 width, quint16 height, bool grey = false)
{
    return resized(jpeg(flat(16, 16, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32)), width, height);
}

// A progressive JPEG made to hold `scans` scans: its own (10 for colour, 6 for grey), then its
// last one again and again, each behind `between` (garbage and fill bytes, which libjpeg skips).
// libjpeg takes a scan that refines what was refined already with a warning only, and goes over
// every block of the picture for it.
inline QByteArray withScans(const QByteArray& progressive, int scans, const QByteArray& between = {})
{
    const QByteArray marker("\xFF\xDA", 2);
    const qsizetype last = progressive.lastIndexOf(marker);
    EXPECT_GT(last, 0);
    EXPECT_TRUE(progressive.endsWith("\xFF\xD9"));
    const QByteArray scan = between + progressive.sliced(last, progressive.size() - 2 - last);
    QByteArray bytes = progressive.first(progressive.size() - 2);
    bytes.reserve(bytes.size() + scan.size() * scans + 2);
    for (qsizetype own = progressive.count(marker); own < scans; ++own)
        bytes += scan;
    return bytes + "\xFF\xD9";
}

// The largest single allocation the process makes while one of these is alive, and how many of
// at least `counted` bytes it makes, with AddressSanitizer, whose allocator reports every one
// (libjpeg's and Qt's included); without it nothing is seen and available() is false.
class LargestAllocation {
public:
    explicit LargestAllocation(qint64 counted = 0)
    {
        install();
        largest().store(0);
        countedFrom().store(counted > 0 ? counted : std::numeric_limits<qint64>::max());
        count().store(0);
        recording().store(true);
    }
    ~LargestAllocation() { recording().store(false); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    static bool available()
    {
#ifdef PICTURETEST_SEES_ALLOCATIONS
        return true;
#else
        return false;
#endif
    }
    qint64 bytes() const
    {
        return largest().load();
    }
    // The allocations of at least the bytes counted made so far.
    int counted() const
    {
        return count().load();
    }

private:
    static std::atomic<bool>& recording()
    {
        static std::atomic<bool> on{false};
        return on;
    }
    static std::atomic<qint64>& largest()
    {
        static std::atomic<qint64> bytes{0};
        return bytes;
    }
    static std::atomic<qint64>& countedFrom()
    {
        static std::atomic<qint64> bytes{0};
        return bytes;
    }
    static std::atomic<int>& count()
    {
        static std::atomic<int> allocations{0};
        return allocations;
    }
    static void allocated(const volatile void*, std::size_t size)
    {
        if (!recording().load(std::memory_order_relaxed))
            return;
        if (static_cast<qint64>(size) >= countedFrom().load(std::memory_order_relaxed))
            count().fetch_add(1, std::memory_order_relaxed);
        qint64 seen = largest().load(std::memory_order_relaxed);
        while (static_cast<qint64>(size) > seen &&
               !largest().compare_exchange_weak(seen, static_cast<qint64>(size), std::memory_order_relaxed)) {}
    }
    static void freed(const volatile void*) {}
    static void install()
    {
#ifdef PICTURETEST_SEES_ALLOCATIONS
        // Hooks cannot be taken back: installed once, they record only while a watch is alive.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed) != 0;
        (void)installed;
#endif
    }
};

}  // namespace picturetest
