/*
 * Keeps pictures as files in one folder per module under SAVE_IMG in the documents folder, either
 * downloaded or encoded from an image in memory. A download is named after the last segment of its
 * URL, so a later read finds it from the same URL and module without an index. Saves call their
 * handler on the worker thread, while the deletion and the asynchronous read pass their results to
 * the main thread.
 */
#include "ImageSaveManager.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>

namespace {

constexpr int kTimeoutMilliseconds = 15'000;
constexpr qint64 kMaximumBytes = 32 * 1024 * 1024;

// Decodes the bytes in full, so an error page sent with status 200 does not count. Empty bytes
// decode to a null image and give false.
bool isPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader(&buffer).read().isNull();
}

// Runs on a worker thread, which gets a network manager and an event loop of its own for the
// one request: the answer's bytes, or nothing for a failure or anything but a picture.
QByteArray fetchPicture(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return QByteArray();
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Qt aborts when no bytes move for this long; a slow download that keeps moving may take
    // longer in all.
    request.setTransferTimeout(kTimeoutMilliseconds);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the size is unknown, so the bytes received are checked too. The
        // abort finishes the reply with an error, which leaves the result empty.
        if (received > kMaximumBytes || total > kMaximumBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A finished reply has already sent its signal, and a loop started after that would never be
    // told to quit.
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray bytes;
    // The status is 0 when the reply carries no HTTP status, as with a file URL.
    if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status <= 299)))
        bytes = reply->readAll();
    delete reply;
    return isPicture(bytes) ? bytes : QByteArray();
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and moves it into place on commit, so a short write
    // leaves no partial file for the existence checks to find.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

QString ImageSaveManager::cacheFolder()
{
    return kit::Paths::documents() + QStringLiteral("/SAVE_IMG");
}

QString ImageSaveManager::moduleFolder(const ImageCacheModule& module)
{
    return cacheFolder() + u'/' + module;
}

QString ImageSaveManager::filePath(const QString& urlPath, const ImageCacheModule& module)
{
    // "a/b.jpg" gives "b.jpg", and a path ending in a slash gives an empty name. An empty name,
    // "." and ".." stand for no file, so the result is an empty path.
    const QString name = urlPath.section(u'/', -1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return QString();
    return moduleFolder(module) + u'/' + name;
}

void ImageSaveManager::saveImageWithUrlPath(const QString& urlPath, const ImageCacheModule& module,
                                            Handle handle) const
{
    const QString path = filePath(urlPath, module);
    if (path.isEmpty())
        return;
    const QString folder = moduleFolder(module);
    kit::dispatch::background([urlPath, path, folder, handle = std::move(handle)] {
        // A file already there is kept and not fetched again; the handler is not called then.
        if (!kit::Paths::ensureDirectory(folder) || QFileInfo::exists(path))
            return;
        const QByteArray bytes = fetchPicture(QUrl(urlPath));
        const bool written = !bytes.isEmpty() && writeAtomically(path, bytes);
        if (handle)
            handle(written);
    });
}

void ImageSaveManager::saveImageWithImage(const kit::Image& image, const QString& imageName,
                                          const ImageCacheModule& module, Handle handle) const
{
    const QString path = moduleFolder(module) + u'/' + imageName;
    const QImage pixels = image.pixels();
    kit::dispatch::background([path, pixels, handle = std::move(handle)] {
        if (QFileInfo::exists(path))
            return;
        QSaveFile file(path);
        // The data is JPEG whatever extension imageName carries.
        QImageWriter writer(&file, "jpg");
        writer.setQuality(100);
        const bool written =
            !pixels.isNull() && file.open(QIODevice::WriteOnly) && writer.write(pixels) && file.commit();
        if (handle)
            handle(written);
    });
}

kit::Image ImageSaveManager::readWithUrlPath(const QString& urlPath, const ImageCacheModule& module) const
{
    const QString path = filePath(urlPath, module);
    return path.isEmpty() ? kit::Image() : kit::Image::fromFile(path);
}

void ImageSaveManager::readWithUrlPath(const QString& urlPath, const ImageCacheModule& module,
                                       std::function<void(const kit::Image&)> done) const
{
    const QString path = filePath(urlPath, module);
    kit::dispatch::background([path, done = std::move(done)] {
        // An empty path still reaches the callback, with an empty image.
        const kit::Image image = path.isEmpty() ? kit::Image() : kit::Image::fromFile(path);
        kit::dispatch::main([image, done] {
            if (done)
                done(image);
        });
    });
}

bool ImageSaveManager::hasSaveImageInDocument() const
{
    return QFileInfo(cacheFolder()).isDir();
}

void ImageSaveManager::deleteSaveImageInDocument(Handle handle) const
{
    if (!hasSaveImageInDocument())
        return;
    const QString folder = cacheFolder();
    kit::dispatch::background([folder, handle = std::move(handle)] {
        const bool removed = QDir(folder).removeRecursively();
        kit::dispatch::main([handle, removed] {
            if (handle)
                handle(removed);
        });
    });
}
