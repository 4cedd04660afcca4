#pragma once

#include "kit/foundation/Error.h"
#include "kit/net/HttpTransport.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

// Where a loaded picture came from.
enum class ImageCacheType { None, Disk, Memory };

// Pictures by address, for image views and prefetching: a memory cache and a disk cache
// (Caches/images, one file per address holding the bytes as downloaded) that keep a picture
// for a week on the process clock, downloads over the shared HttpTransport that give up after
// 15 seconds without data, after as long below 1 KB a second (a server that drips a byte now and
// then), or after 60 in all, at most two at a time (the rest wait, low-priority ones behind the
// others), and one download per address however many callers want it.
//
// Everything is called and reported on the main thread. A picture already in memory is
// reported before load() returns, so a caller can tell it had the picture at hand; anything
// else is reported later. Disk reads and writes run on one worker thread in order, decoding on
// kit's decoding pool (dispatch::decode), never on the main thread nor on the shared pool. A
// load may name the size in pixels the picture is shown at: it is then decoded no larger than it
// takes to cover that size (aspect kept), and its device pixel ratio says how much it was
// reduced, so its size in device-independent pixels stays the picture's own. Decoding is bounded
// whatever a picture announces: one of more than 50 megapixels, a JPEG of more than 100 scans,
// and one that would decode to more than 16 times the pixels it is shown at (or 2048 x 2048 when
// that is more) fail as pictures that cannot be decoded, before their pixels are allocated, and
// are cached nowhere. Local files ("file:" addresses) are read and decoded the same way,
// kept in memory only, never downloaded nor copied to the disk cache; a file that cannot be
// read is not remembered as failed (it may be written later). Bodies that are not pictures, cut
// or oversized replies and bad addresses are reported as errors in the "NSURLErrorDomain"; only
// pictures are ever cached.
class ImageLoader {
public:
    enum Option : unsigned {
        // Try again an address that failed before in this run (otherwise it is refused at once).
        RetryFailed = 1u << 0,
        // Start only when no normal download is waiting.
        LowPriority = 1u << 1,
    };
    using Options = unsigned;

    // received and expected bytes; expected is -1 while the server has not said.
    using Progress = std::function<void(qint64 receivedBytes, qint64 expectedBytes)>;
    // The picture, or a null image and the error.
    using Completion = std::function<void(const QImage& image, const std::optional<Error>& error,
                                          ImageCacheType cacheType, const QUrl& url)>;

    // One caller's load. Cancelling it means its callbacks are never called; the download goes
    // on while other callers still want the same address.
    class Operation {
    public:
        void cancel();
        bool isCancelled() const { return cancelled_; }
        bool isFinished() const { return finished_; }
        QUrl url() const { return url_; }

    private:
        friend class ImageLoader;
        QUrl url_;
        QString key_;
        QSize pixelSize_;
        Options options_ = 0;
        Progress progress_;
        Completion completion_;
        bool cancelled_ = false;
        bool finished_ = false;
    };
    using OperationRef = std::shared_ptr<Operation>;

    static constexpr double kMaxCacheAgeSeconds = 7 * 24 * 3600.0;
    static constexpr int kMaxConcurrentDownloads = 2;
    static constexpr double kDefaultTimeoutSeconds = 15.0;
    static constexpr double kDefaultDeadlineSeconds = 60.0;
    // The floor on a download's rate, averaged over its time-out.
    static constexpr qint64 kMinimumBytesPerSecond = 1024;
    static constexpr qint64 kMaximumBodyBytes = 32 * 1024 * 1024;
    static constexpr qint64 kMemoryCacheBytes = 64 * 1024 * 1024;

    // The loader of the process, made on first use.
    static ImageLoader& shared();

    OperationRef load(const QUrl& url, Options options, Progress progress, Completion completion);
    // The same for a picture shown at `pixelSize` (an empty size: the full picture).
    OperationRef load(const QUrl& url, const QSize& pixelSize, Options options, Progress progress,
                      Completion completion);
    // Fetches the address into the caches with RetryFailed and LowPriority, reporting nothing.
    void downloadWithURL(const QUrl& url);

    // Loads the address (retrying one that failed before) and writes the picture's bytes, as they
    // were downloaded, to the file at `path` atomically, making its folder when missing. `done`
    // runs on a worker thread with the outcome: false when no picture arrived or the file could
    // not be written.
    void saveOriginal(const QUrl& url, const QString& path, std::function<void(bool ok)> done);

    // The picture in memory for the address, or a null image; touches no file.
    QImage imageFromMemoryCache(const QUrl& url) const;
    // The cache key of an address and the file that would hold it.
    static QString cacheKey(const QUrl& url);
    QString diskCachePath(const QUrl& url) const;
    QString diskCacheFolder() const;

    void clearMemory();
    // Remove every cached file, or only those older than a week, on a worker thread; `done`
    // runs on the main thread afterwards.
    void clearDisk(std::function<void()> done = {});
    // Whether any picture is kept on disk, looked at on the disk cache's worker (after the writes
    // and removals asked for before); `done` runs on the main thread.
    void hasDiskCache(std::function<void(bool any)> done);
    void cleanExpiredFiles(std::function<void()> done = {});
    // Forgets the addresses that failed, so each is tried again.
    void forgetFailedURLs();

    // Seconds without data, or below kMinimumBytesPerSecond (counted in whole seconds), before a
    // download gives up.
    void setDownloadTimeout(double seconds);
    // Seconds a download may take in all, however steadily its bytes come.
    void setDownloadDeadline(double seconds);

    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

private:
    struct State;
    struct Download;
    ImageLoader();
    ~ImageLoader();

    void begin(const OperationRef& operation);
    void lookOnDisk(const OperationRef& operation);
    void readLocalFile(const OperationRef& operation);
    QImage fromMemory(const OperationRef& operation) const;
    void enqueue(const OperationRef& operation);
    void startWaiting();
    void start(const std::shared_ptr<Download>& download);
    void downloadFinished(const std::shared_ptr<Download>& download, HttpTransport::Reply reply);
    void decoded(const std::shared_ptr<Download>& download, const std::vector<std::pair<QSize, QImage>>& images,
                 const QByteArray& bytes);
    void fail(const std::shared_ptr<Download>& download, const Error& error, bool remember);
    void detach(Operation* operation);
    void finish(const OperationRef& operation, const QImage& image, const std::optional<Error>& error,
                ImageCacheType cacheType);
    void remember(const QString& key, const QImage& image, double storedAt);

    std::unique_ptr<State> d_;
};

}  // namespace kit
