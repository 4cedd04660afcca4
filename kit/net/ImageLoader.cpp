#include "ImageLoader.h"

#include "CacheFiles.h"
#include "HttpTransport.h"
#include "JpegReader.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kit {

namespace {

Error makeError(int code, const QString& description)
{
    return urlerror::make(code, description);
}

// The eighths (1, 2, 4 or 8) libjpeg reduces a JPEG by while decoding it, to cover `cover`
// pixels of a picture of `full` pixels: it is fast only for those, so the last step down is made
// afterwards.
int jpegEighths(const QSize& full, const QSize& cover)
{
    const double scale = std::max(static_cast<double>(cover.width()) / full.width(),
                                  static_cast<double>(cover.height()) / full.height());
    int eighths = 1;
    while (eighths < 8 && eighths < 8 * scale)
        eighths *= 2;
    return eighths;
}

// The size to ask Qt's reader for so that it picks those eighths: it picks them from the size
// asked, rounding up, so a pixel less is asked for where it would pick the next ones.
QSize jpegDecodeSize(const QSize& full, const QSize& cover)
{
    const int eighths = jpegEighths(full, cover);
    if (eighths == 8)
        return full;
    const auto at = [&](auto round) {
        return QSize(std::max(1, static_cast<int>(round(full.width() * eighths / 8.0))),
                     std::max(1, static_cast<int>(round(full.height() * eighths / 8.0))));
    };
    const QSize up = at([](double v) { return std::ceil(v); });
    const double factor =
        std::min(static_cast<double>(full.width()) / up.width(), static_cast<double>(full.height()) / up.height());
    return static_cast<int>(std::ceil(8 / factor)) == eighths ? up : at([](double v) { return std::floor(v); });
}

// The pixels it takes to cover `box` with a picture of `full` pixels, aspect kept; invalid when
// the picture is no larger than that already (it is never enlarged).
QSize coverSize(const QSize& full, const QSize& box)
{
    const double scale =
        std::max(static_cast<double>(box.width()) / full.width(), static_cast<double>(box.height()) / full.height());
    if (scale >= 1.0)
        return {};
    return {std::max(1, static_cast<int>(std::ceil(full.width() * scale))),
            std::max(1, static_cast<int>(std::ceil(full.height() * scale)))};
}

// The last step for either reader: down to `cover` pixels (upright; invalid keeps the size read),
// opaque and premultiplied pictures as they are and anything else converted once here rather than
// at every paint, and the reduction as the device pixel ratio.
QImage ready(QImage image, const QSize& cover, double ratio)
{
    if (image.isNull())
        return image;
    if (cover.isValid() && image.size() != cover)
        image = image.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

qint64 pixels(const QSize& size)
{
    return static_cast<qint64>(size.width()) * size.height();
}

// A picture shown at a size is decoded to no more than 16 times the pixels shown, or 2048 x 2048
// (16 MB) when that is more. A picture is decoded to cover the size it is shown at, which takes
// more pixels than shown when their shapes differ (a 16:9 photo filling a 9:16 view: three
// times as many), and a JPEG at the reduction that covers it, less than twice as wide and high:
// 16 times leaves room for both. Below 2048 x 2048, any picture is decoded whole for any size,
// as formats other than JPEG are decoded whole before they are reduced; a JPEG of
// JpegReader::kMaxPixels reduced to an eighth takes less, so every photo loads as a thumbnail.
// What stays refused is a picture that announces far more than it can be shown at: 60000 x
// 60000 for a row's picture is 56 megapixels even at an eighth.
constexpr qint64 kShownPixelsFactor = 16;
constexpr qint64 kAlwaysDecodablePixels = 2048 * 2048;

// The most pixels a picture shown at `shown` pixels (empty: whole) may be decoded to.
qint64 pixelBudget(const QSize& shown)
{
    if (shown.isEmpty())
        return JpegReader::kMaxPixels;
    const qint64 needed = std::min(pixels(shown), JpegReader::kMaxPixels) * kShownPixelsFactor;
    return std::min(JpegReader::kMaxPixels, std::max(needed, kAlwaysDecodablePixels));
}

// A picture ready to draw. Shown at `shown` pixels, it is decoded just large enough to cover them
// (JPEG scales while it decodes, at a fraction of the cost), with the reduction as its device
// pixel ratio. Decoding is bounded whatever the bytes announce: a picture larger than
// JpegReader::kMaxPixels as stored, one that would decode to more pixels than pixelBudget()
// allows, and a JPEG of more than JpegReader::kMaxScans scans come back null before their pixels
// are allocated, as pictures that cannot be decoded.
QImage decode(const QByteArray& bytes, const QSize& shown = QSize())
{
    // A JPEG of too many scans is refused before either reader sets memory aside for it (or, in
    // Qt's case, decodes them all, as it sets no limit on scans).
    if (JpegReader::scanCount(bytes) > JpegReader::kMaxScans)
        return {};
    const qint64 budget = pixelBudget(shown);
    // Upright colour JPEGs, nearly every picture the server sends, straight into drawable pixels;
    // the reader keeps to the bounds itself.
    JpegReader jpeg(bytes);
    if (jpeg.canRead()) {
        const QSize full = jpeg.size();
        const QSize cover = shown.isEmpty() ? QSize() : coverSize(full, shown);
        if (!cover.isValid())
            return ready(jpeg.read(8, budget), QSize(), 1.0);
        return ready(jpeg.read(jpegEighths(full, cover), budget), cover,
                     static_cast<double>(cover.width()) / full.width());
    }

    // Anything else (grey, CMYK and turned JPEGs among them) through Qt's readers, within the
    // same bounds, checked here: a picture whose size cannot be known before it is decoded is
    // not decoded.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isEmpty() || pixels(full) > JpegReader::kMaxPixels)
        return {};
    double ratio = 1.0;
    QSize cover;
    bool turned = false;
    QSize decoded = full;
    if (!shown.isEmpty()) {
        // The reader scales the picture as stored, before turning it upright.
        QSize box = shown;
        turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        if (turned)
            box.transpose();
        cover = coverSize(full, box);
        if (cover.isValid()) {
            const QSize asked = reader.format() == "jpeg" ? jpegDecodeSize(full, cover) : cover;
            if (asked != full)
                reader.setScaledSize(asked);
            // Qt's other readers decode the whole picture before they scale it.
            if (reader.format() == "jpeg")
                decoded = asked;
            ratio = static_cast<double>(cover.width()) / full.width();
        }
    }
    if (pixels(decoded) > budget)
        return {};
    return ready(reader.read(), turned ? cover.transposed() : cover, ratio);
}

// The memory cache's key of a picture at a shown size.
QString sizedKey(const QString& key, const QSize& pixelSize)
{
    if (pixelSize.isEmpty())
        return key;
    return key + u'#' + QString::number(pixelSize.width()) + u'x' + QString::number(pixelSize.height());
}

}  // namespace

// Outside the anonymous namespace: the loader's own state (a class with linkage) holds it.
struct ImageLoaderMemoryEntry {
    QImage image;
    double storedAt = 0;
};

namespace {

// The picture kept in memory under `key`, unless it is older than a week (then it goes).
QImage fresh(QCache<QString, ImageLoaderMemoryEntry>& memory, const QString& key)
{
    const ImageLoaderMemoryEntry* entry = memory.object(key);
    if (!entry)
        return QImage();
    if (Clock::now() - entry->storedAt > ImageLoader::kMaxCacheAgeSeconds) {
        memory.remove(key);
        return QImage();
    }
    return entry->image;
}

}  // namespace

struct ImageLoader::Download {
    enum class Phase { Waiting, Running, Decoding };
    QUrl url;
    QString key;
    bool lowPriority = true;
    Phase phase = Phase::Waiting;
    std::vector<OperationRef> operations;
    HttpTransport::Id fetch = 0;
};

struct ImageLoader::State {
    cachefiles::SerialWorker io;
    QCache<QString, ImageLoaderMemoryEntry> memory{static_cast<qsizetype>(kMemoryCacheBytes / 1024)};
    QHash<QString, std::shared_ptr<Download>> downloads;  // waiting, running or decoding
    // Downloaded pictures whose disk cache write is queued and not yet seen done on the main
    // thread, by key, with how many such writes there are.
    QHash<QString, int> storing;
    std::deque<std::shared_ptr<Download>> waiting;
    int running = 0;
    QSet<QString> failed;
    double timeoutSeconds = kDefaultTimeoutSeconds;
    double deadlineSeconds = kDefaultDeadlineSeconds;
    bool cleaned = false;

    // The disk cache's one worker: reads, writes and sweeps run in the order they were asked
    // for, so a read sees an earlier write, a clear follows the writes before it, and loads
    // that miss reach the download queue in the order they were made.
    void onDisk(std::function<void()> work) { io.run(std::move(work)); }
};

void ImageLoader::Operation::cancel()
{
    if (cancelled_ || finished_)
        return;
    cancelled_ = true;
    progress_ = nullptr;
    completion_ = nullptr;
    ImageLoader::shared().detach(this);
}

ImageLoader& ImageLoader::shared()
{
    // Kept for the whole process: loads may be reported until the very end.
    static ImageLoader* loader = new ImageLoader();
    return *loader;
}

namespace {

// Decoded pictures are the largest blocks the process allocates, and they come and go with the
// memory cache. Left to itself, glibc gives a freed block of more than 128 KB back to the kernel
// at once (and trims a heap's free top soon after), so the next picture's pixels are fresh pages:
// a page fault for every 4 KB written, which on the virtual machines we run on costs tens of
// microseconds each, more than decoding the picture (a cold round of 300 row pictures took
// 8,500 faults and about 400 ms of processor time for them alone). Blocks of up to 16 MB (a
// 2048 x 2048 picture) therefore come from malloc's heaps, and a heap keeps up to the memory
// cache's size of free space for the next pictures rather than handing it back. Called once,
// when the loader is made; under a sanitizer's allocator it changes nothing.
void keepPictureMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(ImageLoader::kMemoryCacheBytes));
#endif
}

}  // namespace

ImageLoader::ImageLoader() : d_(std::make_unique<State>())
{
    keepPictureMemory();
}
ImageLoader::~ImageLoader() = default;

QString ImageLoader::cacheKey(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString ImageLoader::diskCacheFolder() const
{
    return Paths::caches() + QStringLiteral("/images");
}

QString ImageLoader::diskCachePath(const QUrl& url) const
{
    const QByteArray digest = QCryptographicHash::hash(cacheKey(url).toUtf8(), QCryptographicHash::Md5).toHex();
    return diskCacheFolder() + u'/' + QString::fromLatin1(digest);
}

ImageLoader::OperationRef ImageLoader::load(const QUrl& url, Options options, Progress progress, Completion completion)
{
    return load(url, QSize(), options, std::move(progress), std::move(completion));
}

ImageLoader::OperationRef ImageLoader::load(const QUrl& url, const QSize& pixelSize, Options options, Progress progress,
                                            Completion completion)
{
    auto operation = std::make_shared<Operation>();
    operation->url_ = url;
    operation->key_ = cacheKey(url);
    operation->pixelSize_ = pixelSize.isEmpty() ? QSize() : pixelSize;
    operation->options_ = options;
    operation->progress_ = std::move(progress);
    operation->completion_ = std::move(completion);
    if (dispatch::isMainThread())
        begin(operation);
    else
        dispatch::main([this, operation] { begin(operation); });
    return operation;
}

void ImageLoader::downloadWithURL(const QUrl& url)
{
    load(url, RetryFailed | LowPriority, nullptr, nullptr);
}

void ImageLoader::begin(const OperationRef& operation)
{
    if (operation->cancelled_)
        return;
    if (!d_->cleaned) {
        d_->cleaned = true;
        cleanExpiredFiles();
    }
    const QUrl& url = operation->url_;
    const QString scheme = url.scheme();
    if (!url.isValid() || url.isEmpty() ||
        !((scheme == u"http" || scheme == u"https") ? !url.host().isEmpty() : scheme == u"file")) {
        finish(operation, QImage(), makeError(urlerror::BadURL, QStringLiteral("unsupported URL")),
               ImageCacheType::None);
        return;
    }
    if (!(operation->options_ & RetryFailed) && d_->failed.contains(operation->key_)) {
        finish(operation, QImage(),
               makeError(urlerror::FileDoesNotExist, QStringLiteral("The picture failed to load before.")),
               ImageCacheType::None);
        return;
    }
    const QImage cached = fromMemory(operation);
    if (!cached.isNull()) {
        finish(operation, cached, std::nullopt, ImageCacheType::Memory);
        return;
    }
    if (scheme == u"file")
        readLocalFile(operation);
    else
        lookOnDisk(operation);
}

QImage ImageLoader::fromMemory(const OperationRef& operation) const
{
    // The picture at its shown size, else the whole picture, which serves any size.
    if (!operation->pixelSize_.isEmpty()) {
        QImage sized = fresh(d_->memory, sizedKey(operation->key_, operation->pixelSize_));
        if (!sized.isNull())
            return sized;
    }
    return fresh(d_->memory, operation->key_);
}

void ImageLoader::readLocalFile(const OperationRef& operation)
{
    const QString path = operation->url_.toLocalFile();
    const QSize shown = operation->pixelSize_;
    auto arrived = [this, operation](const QImage& image, bool read) {
        if (operation->cancelled_)
            return;
        if (image.isNull()) {
            finish(operation, QImage(),
                   read ? makeError(urlerror::CannotDecodeContentData, QStringLiteral("The file is not a picture."))
                        : makeError(urlerror::FileDoesNotExist, QStringLiteral("The file could not be read.")),
                   ImageCacheType::None);
            return;
        }
        remember(sizedKey(operation->key_, operation->pixelSize_), image, Clock::now());
        finish(operation, image, std::nullopt, ImageCacheType::None);
    };
    d_->onDisk([path, shown, arrived] {
        QFile file(path);
        // The file's length and a byte more (QIODevice::read sets aside all it is asked for).
        const QByteArray bytes =
            file.open(QIODevice::ReadOnly) ? file.read(std::min(file.size(), kMaximumBodyBytes) + 1) : QByteArray();
        if (bytes.isEmpty() || bytes.size() > kMaximumBodyBytes) {
            dispatch::main([arrived, read = !bytes.isEmpty()] { arrived(QImage(), read); });
            return;
        }
        dispatch::decode(
            [arrived, bytes, shown] {
                const QImage image = decode(bytes, shown);
                dispatch::main([arrived, image] { arrived(image, true); });
            },
            pixelBudget(shown));
    });
}

QImage ImageLoader::imageFromMemoryCache(const QUrl& url) const
{
    return fresh(d_->memory, cacheKey(url));
}

void ImageLoader::remember(const QString& key, const QImage& image, double storedAt)
{
    const auto cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    d_->memory.insert(key, new ImageLoaderMemoryEntry{image, storedAt}, cost);
}

void ImageLoader::lookOnDisk(const OperationRef& operation)
{
    // The file's name is worked out on the disk worker: finding the cache folder looks at the
    // disk, and a row asking for its picture must not wait for that.
    const QUrl url = operation->url_;
    const double now = Clock::now();
    const QSize shown = operation->pixelSize_;
    auto arrived = [this, operation](const QImage& image, double storedAt) {
        if (operation->cancelled_)
            return;
        if (!image.isNull()) {
            remember(sizedKey(operation->key_, operation->pixelSize_), image, storedAt);
            finish(operation, image, std::nullopt, ImageCacheType::Disk);
            return;
        }
        // Another caller may have brought the picture in meanwhile.
        const QImage cached = fromMemory(operation);
        if (!cached.isNull()) {
            finish(operation, cached, std::nullopt, ImageCacheType::Memory);
            return;
        }
        // Or downloaded it at another size, after this look but before its file was written: the
        // file is there for a look queued now, behind the write.
        if (d_->storing.contains(operation->key_)) {
            lookOnDisk(operation);
            return;
        }
        enqueue(operation);
    };
    d_->onDisk([this, url, now, shown, arrived] {
        const QString path = diskCachePath(url);
        QByteArray bytes;
        double storedAt = 0;
        if (const std::optional<double> stored = cachefiles::storedAt(path)) {
            storedAt = *stored;
            QFile file(path);
            if (now - storedAt > kMaxCacheAgeSeconds)
                file.remove();
            else if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        if (bytes.isEmpty()) {
            dispatch::main([arrived] { arrived(QImage(), 0); });
            return;
        }
        // Decoding takes longer than reading: it runs beside the disk worker, not on it.
        dispatch::decode(
            [arrived, bytes, storedAt, shown] {
                const QImage image = decode(bytes, shown);
                dispatch::main([arrived, image, storedAt] { arrived(image, storedAt); });
            },
            pixelBudget(shown));
    });
}

void ImageLoader::saveOriginal(const QUrl& url, const QString& path, std::function<void(bool ok)> done)
{
    auto report = [done = std::move(done)](bool ok) {
        if (done)
            done(ok);
    };
    load(url, RetryFailed, nullptr,
         [this, path, report](const QImage& image, const std::optional<Error>&, ImageCacheType, const QUrl& loaded) {
             if (image.isNull()) {
                 dispatch::background([report] { report(false); });
                 return;
             }
             // Queued behind the disk cache's write of a fresh download, so the bytes are there.
             const double now = Clock::now();
             d_->onDisk([this, loaded, path, now, report] {
                 QFile file(loaded.isLocalFile() ? loaded.toLocalFile() : diskCachePath(loaded));
                 const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                 const bool written = !bytes.isEmpty() && cachefiles::writeDurably(path, bytes, now);
                 if (!written)
                     log(QStringLiteral("ImageLoader: cannot save %1").arg(path));
                 report(written);
             });
         });
}

void ImageLoader::enqueue(const OperationRef& operation)
{
    std::shared_ptr<Download>& download = d_->downloads[operation->key_];
    const bool low = operation->options_ & LowPriority;
    if (!download) {
        download = std::make_shared<Download>();
        download->url = operation->url_;
        download->key = operation->key_;
        download->lowPriority = low;
        d_->waiting.push_back(download);
    } else if (!low) {
        download->lowPriority = false;
    }
    download->operations.push_back(operation);
    startWaiting();
}

void ImageLoader::startWaiting()
{
    while (d_->running < kMaxConcurrentDownloads && !d_->waiting.empty()) {
        auto next = std::find_if(d_->waiting.begin(), d_->waiting.end(),
                                 [](const std::shared_ptr<Download>& download) { return !download->lowPriority; });
        if (next == d_->waiting.end())
            next = d_->waiting.begin();
        const std::shared_ptr<Download> download = *next;
        d_->waiting.erase(next);
        start(download);
    }
}

void ImageLoader::start(const std::shared_ptr<Download>& download)
{
    ++d_->running;
    download->phase = Download::Phase::Running;
    HttpTransport::Request request;
    request.url = download->url;
    request.headers = {{"Accept", "image/*;q=0.8"}};
    request.idleTimeoutMilliseconds = std::max(1, static_cast<int>(std::lround(d_->timeoutSeconds * 1000.0)));
    request.totalTimeoutMilliseconds = std::max(1, static_cast<int>(std::lround(d_->deadlineSeconds * 1000.0)));
    request.lowSpeedBytesPerSecond = kMinimumBytesPerSecond;
    request.lowSpeedSeconds = std::max(1, static_cast<int>(std::ceil(d_->timeoutSeconds)));
    request.maximumBodyBytes = kMaximumBodyBytes;
    std::weak_ptr<Download> weak = download;
    download->fetch = HttpTransport::shared().start(
        std::move(request),
        [weak](qint64 received, qint64 total) {
            const std::shared_ptr<Download> running = weak.lock();
            if (!running)
                return;
            // A callback may cancel any operation, its own or another's.
            const std::vector<OperationRef> operations = running->operations;
            for (const OperationRef& operation : operations) {
                if (!operation->cancelled_ && operation->progress_)
                    operation->progress_(received, total);
            }
        },
        [this, weak](HttpTransport::Reply reply) {
            if (const std::shared_ptr<Download> running = weak.lock())
                downloadFinished(running, std::move(reply));
        });
}

void ImageLoader::downloadFinished(const std::shared_ptr<Download>& download, HttpTransport::Reply reply)
{
    download->fetch = 0;
    --d_->running;
    if (reply.error) {
        // Passing troubles (a time-out, a lost or refused connection) may not happen again; an
        // address that answers with an error or something else than a picture will. A picture
        // cut short is never decoded: partly grey, it would be kept for a week.
        const int code = reply.error->code;
        const bool passing = code == urlerror::TimedOut || code == urlerror::CannotConnectToHost ||
            code == urlerror::NetworkConnectionLost || code == urlerror::CannotFindHost;
        fail(download, *reply.error, !passing);
    } else {
        download->phase = Download::Phase::Decoding;
        const QByteArray bytes = std::move(reply.body);
        // Each size the callers show it at (usually one); a prefetch wants the whole picture.
        std::vector<QSize> sizes;
        for (const OperationRef& operation : download->operations) {
            if (std::find(sizes.begin(), sizes.end(), operation->pixelSize_) == sizes.end())
                sizes.push_back(operation->pixelSize_);
        }
        if (sizes.empty())
            sizes.push_back(QSize());
        // The pictures of every size are held together until they are handed on.
        qint64 budget = 0;
        for (const QSize& size : sizes)
            budget += pixelBudget(size);
        dispatch::decode(
            [this, download, bytes, sizes] {
                std::vector<std::pair<QSize, QImage>> images;
                for (const QSize& size : sizes) {
                    images.emplace_back(size, decode(bytes, size));
                    if (images.back().second.isNull())
                        break;  // not a picture at any size
                }
                dispatch::main(
                    [this, download, images = std::move(images), bytes] { decoded(download, images, bytes); });
            },
            budget);
    }
    startWaiting();
}

void ImageLoader::decoded(const std::shared_ptr<Download>& download,
                          const std::vector<std::pair<QSize, QImage>>& images, const QByteArray& bytes)
{
    if (images.empty() || images.back().second.isNull()) {
        fail(download,
             makeError(urlerror::CannotDecodeContentData, QStringLiteral("The downloaded data is not a picture.")),
             true);
        return;
    }
    d_->downloads.remove(download->key);
    d_->failed.remove(download->key);
    const double now = Clock::now();
    for (const auto& [size, image] : images)
        remember(sizedKey(download->key, size), image, now);
    // A caller that joined while the picture was being decoded, at a size nobody asked for
    // before, gets the largest one decoded: the download is not decoded again on the main thread.
    const auto largest = std::max_element(
        images.begin(), images.end(), [](const auto& a, const auto& b) { return a.second.width() < b.second.width(); });
    ++d_->storing[download->key];
    d_->onDisk([this, url = download->url, key = download->key, bytes, now] {
        const QString path = diskCachePath(url);
        if (!cachefiles::write(path, bytes, now))
            logWarning(QStringLiteral("ImageLoader: cannot write %1").arg(path));
        // Behind the answers of every look queued before this write.
        dispatch::main([this, key] {
            const auto found = d_->storing.find(key);
            if (found != d_->storing.end() && --*found == 0)
                d_->storing.erase(found);
        });
    });
    const std::vector<OperationRef> operations = std::move(download->operations);
    for (const OperationRef& operation : operations) {
        const auto match = std::find_if(images.begin(), images.end(),
                                        [&](const auto& decoded) { return decoded.first == operation->pixelSize_; });
        finish(operation, (match != images.end() ? match : largest)->second, std::nullopt, ImageCacheType::None);
    }
}

void ImageLoader::fail(const std::shared_ptr<Download>& download, const Error& error, bool rememberFailure)
{
    d_->downloads.remove(download->key);
    if (rememberFailure)
        d_->failed.insert(download->key);
    const std::vector<OperationRef> operations = std::move(download->operations);
    for (const OperationRef& operation : operations)
        finish(operation, QImage(), error, ImageCacheType::None);
}

void ImageLoader::detach(Operation* operation)
{
    const auto found = d_->downloads.constFind(operation->key_);
    if (found == d_->downloads.cend())
        return;  // still looking in the caches, or done
    // A copy: removing the download from the table below must not free it while it is still used.
    const std::shared_ptr<Download> download = *found;  // NOLINT(performance-unnecessary-copy-initialization)
    std::erase_if(download->operations, [operation](const OperationRef& o) { return o.get() == operation; });
    if (!download->operations.empty())
        return;
    switch (download->phase) {
    case Download::Phase::Waiting:
        std::erase(d_->waiting, download);
        d_->downloads.remove(download->key);
        break;
    case Download::Phase::Running: {
        // Nobody wants it any more: its place goes to a picture someone still waits for.
        d_->downloads.remove(download->key);
        HttpTransport::shared().abort(download->fetch);
        download->fetch = 0;
        --d_->running;
        startWaiting();
        break;
    }
    case Download::Phase::Decoding: break;  // the picture still goes into the caches
    }
}

void ImageLoader::finish(const OperationRef& operation, const QImage& image, const std::optional<Error>& error,
                         ImageCacheType cacheType)
{
    if (operation->cancelled_ || operation->finished_)
        return;
    operation->finished_ = true;
    operation->progress_ = nullptr;
    const Completion completion = std::move(operation->completion_);
    operation->completion_ = nullptr;
    if (completion)
        completion(image, error, cacheType, operation->url_);
}

void ImageLoader::clearMemory()
{
    d_->memory.clear();
}

void ImageLoader::clearDisk(std::function<void()> done)
{
    d_->onDisk([this, done = std::move(done)]() mutable {
        QDir(diskCacheFolder()).removeRecursively();
        if (done)
            dispatch::main(std::move(done));
    });
}

void ImageLoader::hasDiskCache(std::function<void(bool)> done)
{
    d_->onDisk([this, done = std::move(done)]() mutable {
        const bool any = !QDir(diskCacheFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
        dispatch::main([done = std::move(done), any] {
            if (done)
                done(any);
        });
    });
}

void ImageLoader::cleanExpiredFiles(std::function<void()> done)
{
    const double now = Clock::now();
    d_->onDisk([this, now, done = std::move(done)]() mutable {
        cachefiles::removeOlderThan(diskCacheFolder(), now, kMaxCacheAgeSeconds);
        if (done)
            dispatch::main(std::move(done));
    });
}

void ImageLoader::forgetFailedURLs()
{
    d_->failed.clear();
}

void ImageLoader::setDownloadTimeout(double seconds)
{
    if (seconds > 0 && std::isfinite(seconds))
        d_->timeoutSeconds = seconds;
}

void ImageLoader::setDownloadDeadline(double seconds)
{
    if (seconds > 0 && std::isfinite(seconds))
        d_->deadlineSeconds = seconds;
}

}  // namespace kit
