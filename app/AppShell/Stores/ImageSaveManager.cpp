#include "ImageSaveManager.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include "kit/net/CacheFiles.h"
#include "kit/net/ImageLoader.h"
#include "kit/ui/ImageViewLoading.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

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
    const QString name = urlPath.mid(urlPath.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return QString();
    return moduleFolder(module) + u'/' + name;
}

void ImageSaveManager::saveImageWithUrlPath(const QString& urlPath, const ImageCacheModule& module, Handle handle) const
{
    const QString path = filePath(urlPath, module);
    if (path.isEmpty())
        return;
    const QString folder = moduleFolder(module);
    kit::dispatch::background([urlPath, path, folder, handle = std::move(handle)] {
        if (!kit::Paths::ensureDirectory(folder) || QFileInfo::exists(path))
            return;
        // Only a picture is kept: the loader refuses anything else.
        kit::ImageLoader::shared().saveOriginal(QUrl(urlPath), path, handle);
    });
}

namespace {

// Where the picture of an address is kept, and that place as the address a view is given. Asked
// at every row a list fills, and rows show the same few pictures (a project's flash sales show the
// project's picture): the last one is kept.
struct SavedPlace {
    bool made = false;
    QString urlPath;
    ImageCacheModule module;
    QString documents;
    QString path;  // empty: no file is kept for this address
    QString urlText;
};

const SavedPlace& savedPlace(const QString& urlPath, const ImageCacheModule& module)
{
    thread_local SavedPlace last;
    const QString documents = kit::Paths::documents();
    if (!last.made || last.urlPath != urlPath || last.module != module || last.documents != documents) {
        last.made = true;
        last.urlPath = urlPath;
        last.module = module;
        last.documents = documents;
        last.path = ImageSaveManager::filePath(urlPath, module);
        last.urlText = last.path.isEmpty() ? QString() : QUrl::fromLocalFile(last.path).toString();
    }
    return last;
}

}  // namespace

void ImageSaveManager::showWithUrlPath(kit::ImageView* view, const QString& urlPath, const ImageCacheModule& module,
                                       const kit::Image& placeholder) const
{
    if (!view)
        return;
    const SavedPlace& place = savedPlace(urlPath, module);
    const QString saved = place.path;
    // A reused row showing the same picture again: the view already shows it or waits for it.
    // A failed load left the placeholder, so that one is asked for again.
    // Compared as text before an address is parsed: a list scrolled through asks this for every
    // row it shows, and most rows show what they showed.
    const QString asked = kit::imageURLText(view);
    const bool askedBefore = !asked.isEmpty() &&
        (asked == urlPath || (!saved.isEmpty() && asked == place.urlText) || kit::imageURL(view) == QUrl(urlPath));
    if (askedBefore) {
        const kit::Image shown = view->image();
        if (kit::isLoadingImage(view) ||
            (!shown.isNull() && shown.pixels().cacheKey() != placeholder.pixels().cacheKey()))
            return;
    }
    auto fromServer = kit::guarded(view, [view, urlPath, module, placeholder] {
        kit::setImageWithURL(view, QUrl(urlPath), placeholder);
        ImageSaveManager().saveImageWithUrlPath(urlPath, module, [](bool success) {
            kit::log(success ? QStringLiteral("=====保存图片成功！！") : QStringLiteral("=====保存图片失败！！"));
        });
    });
    if (saved.isEmpty()) {
        fromServer();
        return;
    }
    // The file is read and decoded by the loader's workers; a reused view cancels this load,
    // and with it the fallback below.
    kit::setImageWithURL(
        view, QUrl::fromLocalFile(saved), placeholder, 0, nullptr,
        [fromServer](const kit::Image& image, const std::optional<kit::Error>&, kit::ImageCacheType, const QUrl&) {
            if (image.isNull())
                fromServer();
        });
}

void ImageSaveManager::saveImageWithImage(const kit::Image& image, const QString& imageName,
                                          const ImageCacheModule& module, Handle handle) const
{
    const QString folder = moduleFolder(module);
    const QString path = folder + u'/' + imageName;
    const QImage& pixels = image.pixels();
    const double now = kit::Clock::now();
    kit::dispatch::background([folder, path, pixels, now, handle = std::move(handle)] {
        if (QFileInfo::exists(path))
            return;
        // Only a download makes the module's folder.
        const bool written = QFileInfo(folder).isDir() && kit::cachefiles::writePictureDurably(path, pixels, now);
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
