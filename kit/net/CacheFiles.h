#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QThreadPool;

// What the disk caches of pictures and map tiles share: files written whole or not at all,
// aged on the process clock, and one worker thread that reads and writes them in order.
namespace kit::cachefiles {

// Writes `bytes` to `path` whole or not at all (the app stopping at any moment leaves the old file
// or the new one), making its folder when missing; the file's time is `storedAt` on the process
// clock, which is what its age is measured against (tests move that clock by days). A cache
// file is not forced to the disk: after a power cut it may be missing or empty, and an empty or
// broken file reads as not cached, so nothing is lost. Forcing it would cost a disk flush for
// every picture a list shows.
bool write(const QString& path, const QByteArray& bytes, double storedAt);
// The same for a file the user keeps (a picture saved to the album): on the disk when it returns.
bool writeDurably(const QString& path, const QByteArray& bytes, double storedAt);
// A picture as a JPEG file of the best quality, written as writeDurably writes it; false for a
// null picture.
bool writePictureDurably(const QString& path, const QImage& picture, double storedAt);
// The whole file at `path`, read on the caller's thread (a worker's); nothing when it is missing,
// unreadable, a folder, or longer than `mostBytes`.
std::optional<QByteArray> read(const QString& path, qint64 mostBytes);
// When the file at `path` was stored, on the process clock; nothing when there is no file.
std::optional<double> storedAt(const QString& path);
// Removes the files in `folder` stored more than `maxAgeSeconds` before `now`.
void removeOlderThan(const QString& folder, double now, double maxAgeSeconds);

// One worker thread: work runs in the order it was given, so a read sees an earlier write and a
// clear follows the writes before it.
class SerialWorker {
public:
    void run(std::function<void()> work);

private:
    QPointer<QThreadPool> pool_;
};

}  // namespace kit::cachefiles
