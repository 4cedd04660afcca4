#include "CacheFiles.h"

#include "kit/foundation/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

namespace kit::cachefiles {

namespace {

double secondsOf(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, double storedAt)
{
    if (!Paths::ensureDirectory(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.setFileTime(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(storedAt * 1000.0)),
                     QFileDevice::FileModificationTime);
    return file.commit();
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
