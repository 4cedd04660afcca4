/*
 * Clears the pictures as a chain in which each step starts from the callback of the one before:
 * the disk cache query, the clearing of the loader's caches, then the saved folder if it held
 * pictures. The folder is looked at once, at the start, and the result travels along in `saved`.
 * The callbacks are guarded by the owner, so the chain stops when the page goes.
 */
#include "User/MyPages/SetCacheClearing.h"

#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Style/Hud.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/net/ImageLoader.h"

#include <QObject>

namespace SetCacheClearing {

namespace {

// A failure shows at once, while success leaves the progress notice up for the delay and dismisses
// it first.
void saySaved(const QObject* owner, bool removed)
{
    if (!removed) {
        AppStyle::Hud::failure(QStringLiteral("清理失败"));
        return;
    }
    kit::dispatch::after(kClearedDelay, kit::guarded(owner, [] {
                             AppStyle::Hud::dismiss();
                             AppStyle::Hud::success(QStringLiteral("清理完毕"));
                         }));
}

}  // namespace

void run(const QObject* owner)
{
    AppStyle::Hud::progress(QStringLiteral("清理中..."));
    const bool saved = ImageSaveManager().hasSaveImageInDocument();
    kit::ImageLoader& pictures = kit::ImageLoader::shared();
    pictures.hasDiskCache(kit::guarded(owner, [owner, saved, &pictures](bool cached) {
        if (!saved && !cached) {
            AppStyle::Hud::success(QStringLiteral("当前没有缓存"));
            return;
        }
        // The pictures the screens loaded go too: they are what the cache holds.
        pictures.clearMemory();
        pictures.clearDisk(kit::guarded(owner, [owner, saved] {
            if (!saved) {
                saySaved(owner, true);
                return;
            }
            ImageSaveManager().deleteSaveImageInDocument(
                kit::guarded(owner, [owner](bool removed) { saySaved(owner, removed); }));
        }));
    }));
}

}  // namespace SetCacheClearing
