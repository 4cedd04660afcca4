#include "TileLoader.h"

#include "CacheFiles.h"
#include "HttpTransport.h"
#include "JpegReader.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <deque>
#include <list>
#include <map>
#include <unordered_map>

namespace kit {

struct TileLoader::Pending {
    enum class Phase {
        Disk,  // looked for in the disk cache
        Waiting,  // in the download queue
        Running,  // downloading
        Finishing,  // decoding, or its failure about to be reported
    };
    QUrl url;
    std::map<Client, Arrived> waiters;
    HttpTransport::Id download = 0;  // while running
    Phase phase = Phase::Disk;
};

struct TileLoader::State {
    Client nextClient = 1;
    std::map<QString, std::shared_ptr<Pending>> pending;
    std::deque<QString> waiting;  // keys not started, oldest first
    int running = 0;
    // Most recently used first.
    std::list<std::pair<QString, QImage>> recent;
    std::unordered_map<QString, std::list<std::pair<QString, QImage>>::iterator> memory;
    std::map<QString, double> failedAt;
    cachefiles::SerialWorker disk;
    bool swept = false;

    void remember(const QString& key, const QImage& image)
    {
        if (const auto old = memory.find(key); old != memory.end()) {
            recent.erase(old->second);
            memory.erase(old);
        }
        recent.emplace_front(key, image);
        memory[key] = recent.begin();
        while (recent.size() > kMemoryTiles) {
            memory.erase(recent.back().first);
            recent.pop_back();
        }
    }
};

namespace {

QString keyOf(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString diskFolder()
{
    return Paths::caches() + QStringLiteral("/tiles");
}

QString pathFor(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex();
    return diskFolder() + u'/' + QString::fromLatin1(digest);
}

// A cached tile is the tile's bytes as served behind a mark and their digest, so that a file
// cut short or changed since it was written is told apart from a tile: a PNG cut inside its
// pixels may still decode, as a picture partly blank.
constexpr char kFileMark[] = "QVTILE1\n";
constexpr qsizetype kMarkBytes = sizeof(kFileMark) - 1;
constexpr qsizetype kDigestBytes = 20;

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray fileFor(const QByteArray& tile)
{
    QByteArray file;
    file.reserve(kMarkBytes + kDigestBytes + tile.size());
    file.append(kFileMark, kMarkBytes).append(digestOf(tile)).append(tile);
    return file;
}

// The tile's bytes in a cache file, or nothing when the file is not one whole.
QByteArray tileIn(const QByteArray& file)
{
    const qsizetype head = kMarkBytes + kDigestBytes;
    if (file.size() <= head || !file.startsWith(QByteArrayView(kFileMark, kMarkBytes)))
        return {};
    const QByteArrayView tile = QByteArrayView(file).sliced(head);
    if (digestOf(tile) != file.mid(kMarkBytes, kDigestBytes))
        return {};
    return tile.toByteArray();
}

// A tile's picture, or a null image. Tiles are 256 pixels a side (512 for a dense screen): a
// picture much larger than that, one whose size cannot be known before it is decoded, and a
// JPEG of more scans than any real picture has are refused before they are decoded, so a
// hostile tile costs neither the memory nor the time it announces.
QImage decodeTile(const QByteArray& bytes)
{
    constexpr int kMaxTileSide = 1024;
    if (JpegReader::scanCount(bytes) > JpegReader::kMaxScans)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isEmpty() || size.width() > kMaxTileSide || size.height() > kMaxTileSide)
        return {};
    QImage tile = reader.read();
    // In the format the map paints fastest, once here rather than at every frame (a PNG of a
    // few colours decodes to indexed pixels, which every drawing would convert again).
    if (!tile.isNull()) {
        const QImage::Format fast = tile.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (tile.format() != fast)
            tile.convertTo(fast);
    }
    return tile;
}

}  // namespace

TileLoader& TileLoader::shared()
{
    static TileLoader* loader = new TileLoader();  // lives as long as the process
    return *loader;
}

TileLoader::TileLoader() : d_(std::make_shared<State>()) {}

TileLoader::~TileLoader() = default;

TileLoader::Client TileLoader::newClient()
{
    return d_->nextClient++;
}

QImage TileLoader::cached(const QUrl& url)
{
    const auto found = d_->memory.find(keyOf(url));
    if (found == d_->memory.end())
        return {};
    d_->recent.splice(d_->recent.begin(), d_->recent, found->second);
    return found->second->second;
}

bool TileLoader::failedLately(const QUrl& url) const
{
    const auto found = d_->failedAt.find(keyOf(url));
    return found != d_->failedAt.end() && Clock::now() - found->second < kRetryFailedAfterSeconds;
}

void TileLoader::request(Client client, const QUrl& url, Arrived arrived)
{
    const QString key = keyOf(url);
    if (const QImage image = cached(url); !image.isNull()) {
        if (arrived)
            arrived(url, image);
        return;
    }
    auto& pending = d_->pending[key];
    const bool fresh = !pending;
    if (fresh) {
        pending = std::make_shared<Pending>();
        pending->url = url;
    }
    pending->waiters[client] = std::move(arrived);
    if (!fresh)
        return;
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty()) {
        lookOnDisk(pending);
        return;
    }
    // start() reports a bad address as a failure.
    pending->phase = Pending::Phase::Waiting;
    d_->waiting.push_back(key);
    startWaiting();
}

QString TileLoader::diskCachePath(const QUrl& url)
{
    return pathFor(keyOf(url));
}

void TileLoader::lookOnDisk(const std::shared_ptr<Pending>& pending)
{
    const QString folder = diskFolder();
    const QString path = pathFor(keyOf(pending->url));
    const double now = Clock::now();
    if (!d_->swept) {
        d_->swept = true;
        d_->disk.run([folder, now] { cachefiles::removeOlderThan(folder, now, kMaxDiskAgeSeconds); });
    }
    // The worker holds the request weakly: what it holds may only go on the main thread.
    const QString key = keyOf(pending->url);
    d_->disk.run([this, weak = std::weak_ptr<State>(d_), looking = std::weak_ptr<Pending>(pending), key, path, now] {
        QByteArray tile;
        if (const std::optional<double> storedAt = cachefiles::storedAt(path)) {
            QFile file(path);
            if (now - *storedAt <= kMaxDiskAgeSeconds && file.open(QIODevice::ReadOnly))
                tile = tileIn(file.readAll());
            file.close();
            // Out of date or not whole: gone, so that nothing reads it again before the
            // download writes the tile anew.
            if (tile.isEmpty())
                QFile::remove(path);
        }
        auto found = [this, weak, looking, key](const QImage& image) {
            dispatch::main([this, weak, looking, key, image] {
                if (!weak.expired())
                    foundOnDisk(key, looking, image);
            });
        };
        if (tile.isEmpty()) {
            found(QImage());
            return;
        }
        // Decoding takes longer than reading: it runs beside the disk worker, not on it.
        dispatch::decode([found, tile] { found(decodeTile(tile)); });
    });
}

void TileLoader::foundOnDisk(const QString& key, const std::weak_ptr<Pending>& looking, const QImage& image)
{
    const std::shared_ptr<Pending> pending = looking.lock();
    const auto found = d_->pending.find(key);
    if (!pending || found == d_->pending.end() || found->second != pending) {
        // Nobody waits for it any more; it is kept for the next map that shows it.
        if (!image.isNull())
            d_->remember(key, image);
        return;
    }
    if (!image.isNull()) {
        finish(key, image);
        return;
    }
    pending->phase = Pending::Phase::Waiting;
    d_->waiting.push_back(key);
    startWaiting();
}

void TileLoader::keepOnly(Client client, const QSet<QString>& keep)
{
    std::vector<QString> unwanted;
    for (auto& [key, pending] : d_->pending) {
        if (keep.contains(key))
            continue;
        pending->waiters.erase(client);
        if (pending->waiters.empty() && pending->phase != Pending::Phase::Finishing)
            unwanted.push_back(key);
    }
    for (const QString& key : unwanted)
        drop(key);
    startWaiting();
}

void TileLoader::drop(const QString& key)
{
    const auto found = d_->pending.find(key);
    if (found == d_->pending.end())
        return;
    const std::shared_ptr<Pending> pending = found->second;
    d_->pending.erase(found);
    if (pending->phase == Pending::Phase::Waiting) {
        std::erase(d_->waiting, key);
        return;
    }
    if (pending->download) {
        // Nobody hears of an aborted download.
        HttpTransport::shared().abort(pending->download);
        pending->download = 0;
        --d_->running;
    }
}

int TileLoader::pendingCount() const
{
    return static_cast<int>(d_->pending.size());
}

void TileLoader::clearMemory()
{
    d_->recent.clear();
    d_->memory.clear();
}

void TileLoader::forgetFailures()
{
    d_->failedAt.clear();
}

void TileLoader::clearDisk(std::function<void()> done)
{
    d_->disk.run([folder = diskFolder(), done = std::move(done)]() mutable {
        QDir(folder).removeRecursively();
        if (done)
            dispatch::main(std::move(done));
    });
}

void TileLoader::startWaiting()
{
    while (d_->running < kMaxConcurrentDownloads && !d_->waiting.empty()) {
        const QString key = d_->waiting.front();
        d_->waiting.pop_front();
        const auto found = d_->pending.find(key);
        if (found != d_->pending.end())
            start(found->second);
    }
}

void TileLoader::start(const std::shared_ptr<Pending>& pending)
{
    pending->phase = Pending::Phase::Finishing;
    const QString key = keyOf(pending->url);
    const QUrl& url = pending->url;
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
        // Reported later, like any other failure: the caller is still inside request().
        dispatch::main([weak = std::weak_ptr<State>(d_), this, key] {
            if (!weak.expired())
                finish(key, QImage());
        });
        return;
    }
    HttpTransport::Request request;
    request.url = url;
    request.idleTimeoutMilliseconds = static_cast<int>(kTimeoutSeconds * 1000);
    request.totalTimeoutMilliseconds = static_cast<int>(kDeadlineSeconds * 1000);
    request.lowSpeedBytesPerSecond = kMinimumBytesPerSecond;
    request.lowSpeedSeconds = static_cast<int>(kTimeoutSeconds);
    request.maximumBodyBytes = kMaximumBodyBytes;
    pending->phase = Pending::Phase::Running;
    ++d_->running;
    pending->download = HttpTransport::shared().start(
        std::move(request), nullptr, [this, weak = std::weak_ptr<State>(d_), key](HttpTransport::Reply reply) {
            if (weak.expired())
                return;
            --d_->running;
            const auto found = d_->pending.find(key);
            if (found != d_->pending.end()) {
                found->second->download = 0;
                found->second->phase = Pending::Phase::Finishing;
            }
            if (reply.error) {
                finish(key, QImage());
            } else {
                dispatch::decode([this, weak, key, bytes = std::move(reply.body)] {
                    const QImage image = decodeTile(bytes);
                    dispatch::main([this, weak, key, image, bytes] {
                        if (!weak.expired())
                            downloaded(key, image, bytes);
                    });
                });
            }
            startWaiting();
        });
}

void TileLoader::downloaded(const QString& key, const QImage& image, const QByteArray& bytes)
{
    if (!image.isNull()) {
        // Only pictures are kept; the memory cache has it already when the write is done.
        const QString path = pathFor(key);
        d_->disk.run([path, bytes, now = Clock::now()] {
            if (!cachefiles::write(path, fileFor(bytes), now))
                logWarning(QStringLiteral("TileLoader: cannot write %1").arg(path));
        });
    }
    finish(key, image);
}

void TileLoader::finish(const QString& key, const QImage& image)
{
    if (image.isNull()) {
        d_->failedAt[key] = Clock::now();
    } else {
        d_->failedAt.erase(key);
        d_->remember(key, image);
    }
    const auto found = d_->pending.find(key);
    if (found == d_->pending.end())
        return;
    const std::shared_ptr<Pending> pending = found->second;
    d_->pending.erase(found);
    for (const auto& [client, arrived] : pending->waiters) {
        if (arrived)
            arrived(pending->url, image);
    }
}

}  // namespace kit
