#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <memory>

namespace kit {

// Map tiles by address, for map views: a memory cache of the most recently used tiles, at most
// kMaxConcurrentDownloads downloads at a time (the rest wait in the order asked), one download
// per address however many maps want it, and tiles no map wants any more dropped from the queue
// or aborted. A tile that failed (no server, an error status, not a picture, no data or less
// than kMinimumBytesPerSecond for kTimeoutSeconds) is not asked for again until
// kRetryFailedAfterSeconds have passed on the process clock; the map draws its grid there
// meanwhile.
//
// Behind the memory cache a disk cache (Caches/tiles, one file per address) keeps every tile
// downloaded for kMaxDiskAgeSeconds on the process clock, so a later run draws the tiles it has
// seen without the network. A tile is looked for there before it is downloaded; a file that is
// not whole (cut, changed, not a tile) counts as missing, is removed, and the download replaces
// it.
//
// Everything is called and reported on the main thread; downloads never block it, the disk is
// read and written on a worker thread of its own and the pictures are decoded on kit's decoding
// pool (dispatch::decode), never the shared one. A tile larger than 1024 pixels a side, or
// otherwise beyond what a picture may take to decode, counts as not a picture.
class TileLoader {
public:
    // One map's share of the requests.
    using Client = quint64;
    // The tile, or a null image when it could not be had.
    using Arrived = std::function<void(const QUrl& url, const QImage& tile)>;

    static constexpr int kMaxConcurrentDownloads = 6;
    static constexpr std::size_t kMemoryTiles = 256;
    static constexpr double kTimeoutSeconds = 15;  // without a byte moving, or below the floor
    static constexpr qint64 kMinimumBytesPerSecond = 1024;
    static constexpr double kDeadlineSeconds = 60;  // in all
    static constexpr double kRetryFailedAfterSeconds = 30;
    static constexpr qint64 kMaximumBodyBytes = 4 * 1024 * 1024;
    static constexpr double kMaxDiskAgeSeconds = 7 * 24 * 3600.0;

    // The loader of the process, made on first use.
    static TileLoader& shared();

    Client newClient();
    // The tile in memory for the address (now the most recently used), or a null image.
    QImage cached(const QUrl& url);
    // Whether the address failed less than kRetryFailedAfterSeconds ago.
    bool failedLately(const QUrl& url) const;
    // Asks for a tile on behalf of `client`: `arrived` runs once, when it arrives or fails,
    // unless the client lets go of it first. Asking again for an address the client waits for
    // only replaces the callback. A tile in memory is reported before this returns.
    void request(Client client, const QUrl& url, Arrived arrived);
    // Lets go of the client's requests for addresses not in `keep` (full addresses as text).
    void keepOnly(Client client, const QSet<QString>& keep);
    void release(Client client) { keepOnly(client, {}); }

    // Tiles being looked for on disk or downloaded (decoding included).
    int pendingCount() const;
    void clearMemory();
    // Removes every file of the disk cache, on its worker thread after what was asked of it
    // before; `done` runs on the main thread afterwards.
    void clearDisk(std::function<void()> done = {});
    // The file that keeps the tile of an address.
    static QString diskCachePath(const QUrl& url);
    // Forgets the addresses that failed, so each is tried again at once.
    void forgetFailures();

    TileLoader(const TileLoader&) = delete;
    TileLoader& operator=(const TileLoader&) = delete;

private:
    struct State;
    struct Pending;
    TileLoader();
    ~TileLoader();

    void lookOnDisk(const std::shared_ptr<Pending>& pending);
    void foundOnDisk(const QString& key, const std::weak_ptr<Pending>& looking, const QImage& image);
    void startWaiting();
    void start(const std::shared_ptr<Pending>& pending);
    void downloaded(const QString& key, const QImage& image, const QByteArray& bytes);
    void finish(const QString& key, const QImage& image);
    void drop(const QString& key);

    std::shared_ptr<State> d_;
};

}  // namespace kit
