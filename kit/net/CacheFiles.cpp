#include "CacheFiles.h"

#include "kit/foundation/Paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace kit::cachefiles {

namespace {

double secondsOf(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime timeOf(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000.0));
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, double storedAt)
{
    if (!Paths::ensureDirectory(QFileInfo(path).absolutePath()))
        return false;
    // A name of its own beside the file (the image and tile caches write from different threads),
    // renamed over the file once whole; a part left by a crash ages out like any cache file.
    static std::atomic<quint64> parts{0};
    const QString part = QStringLiteral("%1.part-%2-%3").arg(path).arg(QCoreApplication::applicationPid()).arg(++parts);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush() &&
        file.setFileTime(timeOf(storedAt), QFileDevice::FileModificationTime);
    file.close();
    if (!written || file.error() != QFileDevice::NoError ||
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool writeDurably(const QString& path, const QByteArray& bytes, double storedAt)
{
    if (!Paths::ensureDirectory(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.setFileTime(timeOf(storedAt), QFileDevice::FileModificationTime);
    return file.commit();
}

bool writePictureDurably(const QString& path, const QImage& picture, double storedAt)
{
    if (picture.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPEG", 100))
        return false;
    return writeDurably(path, bytes, storedAt);
}

std::optional<QByteArray> read(const QString& path, qint64 mostBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > mostBytes)
        return std::nullopt;
    // The file's length and a byte more, to see it grown meanwhile: QIODevice::read sets aside all it
    // is asked for before reading, and the limit would be an allocation of its own for every file.
    QByteArray bytes = file.read(std::min(file.size(), mostBytes) + 1);
    if (bytes.size() > mostBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<double> storedAt(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return secondsOf(info.lastModified());
}

void removeOlderThan(const QString& folder, double now, double maxAgeSeconds)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        if (now - secondsOf(info.lastModified()) > maxAgeSeconds)
            QFile::remove(info.filePath());
    }
}

void SerialWorker::run(std::function<void()> work)
{
    if (!pool_) {
        pool_ = new QThreadPool(QCoreApplication::instance());
        pool_->setMaxThreadCount(1);
    }
    pool_->start(std::move(work));
}

}  // namespace kit::cachefiles
