#pragma once

#include "kit/ui/Image.h"

namespace kit {
class ImageView;
}

#include <QString>

#include <functional>

// A picture module: the folder under Documents/SAVE_IMG that one group of screens keeps its
// pictures in. A screen reads a picture from the module it saved it into.
using ImageCacheModule = QString;
inline const ImageCacheModule SAVE_IMAGE_MODULE_NEW_HOUSE_LIST = QStringLiteral("SAVE_IMAGE_MODULE_NEW_HOUSE_LIST");
inline const ImageCacheModule SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL = QStringLiteral("SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL");
inline const ImageCacheModule SAVE_IMAGE_MODULE_PREFERENTIAL = QStringLiteral("SAVE_IMAGE_MODULE_PREFERENTIAL");
inline const ImageCacheModule SAVE_IMAGE_MODULE_CASTING = QStringLiteral("SAVE_IMAGE_MODULE_CASTING");

// Picture files kept in Documents/SAVE_IMG/<module>/<file name>, the file name being the last
// "/" part of the picture's address, so that screens showing pictures only on Wi-Fi can show
// one they had before. Stateless: make one wherever it is needed.
//
// Downloads go through kit::ImageLoader (its queue, time-out and size limit); the writes run on
// worker threads and call their completion there. Only a picture is ever kept: an error page or
// any body that is not a picture fails the save, or its file would stand in for the picture for
// good.
class ImageSaveManager {
public:
    using Handle = std::function<void(bool success)>;

    // When the module has no file of that name yet: downloads the address and writes the bytes
    // as they came, atomically, then calls `handle` with the outcome (false when nothing
    // usable was read). When the file exists, or the address names no file, nothing is done
    // and `handle` is not called.
    void saveImageWithUrlPath(const QString& urlPath, const ImageCacheModule& module, Handle handle) const;
    // Writes the image as JPEG of the best quality under `imageName` when that file is
    // missing; the module folder must exist already (false otherwise).
    void saveImageWithImage(const kit::Image& image, const QString& imageName, const ImageCacheModule& module,
                            Handle handle) const;
    // Shows the picture saved for the address in the view, read and decoded off the main thread
    // at the view's size, with the placeholder until then. Without a saved picture the view
    // loads the address instead and the picture is saved for next time.
    void showWithUrlPath(kit::ImageView* view, const QString& urlPath, const ImageCacheModule& module,
                         const kit::Image& placeholder) const;
    // The picture saved for the address, or a null image. Reads the disk on the calling
    // thread: screens use the form below.
    kit::Image readWithUrlPath(const QString& urlPath, const ImageCacheModule& module) const;
    // The same read on a worker thread; `done` runs on the main thread.
    void readWithUrlPath(const QString& urlPath, const ImageCacheModule& module,
                         std::function<void(const kit::Image&)> done) const;
    bool hasSaveImageInDocument() const;
    // Removes the whole folder on a worker thread and calls `handle` on the main thread with
    // the outcome; when there is no folder, does nothing and does not call it.
    void deleteSaveImageInDocument(Handle handle) const;

    // Documents/SAVE_IMG, a module's folder, and a picture's file (empty when the address
    // names no file: it ends with "/", or its last part is "." or "..").
    static QString cacheFolder();
    static QString moduleFolder(const ImageCacheModule& module);
    static QString filePath(const QString& urlPath, const ImageCacheModule& module);
};
