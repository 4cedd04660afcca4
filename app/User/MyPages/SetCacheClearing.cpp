#include "User/MyPages/SetCacheClearing.h"

#include "AppShell/Stores/ImageSaveManager.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/net/ImageLoader.h"
#include "kit/ui/StatusHUD.h"

#include <QObject>

namespace SetCacheClearing {

namespace {

void saySaved(const QObject* owner, bool removed)
{
    if (!removed) {
        kit::StatusHUD::showErrorWithStatus(QStringLiteral("清理失败"));
        return;
    }
    kit::dispatch::after(kClearedDelay, kit::guarded(owner, [] {
                             kit::StatusHUD::dismiss();
                             kit::StatusHUD::showSuccessWithStatus(QStringLiteral("清理完毕"));
                         }));
}

}  // namespace

void run(const QObject* owner)
{
    kit::StatusHUD::showWithStatus(QStringLiteral("清理中..."));
    const bool saved = ImageSaveManager().hasSaveImageInDocument();
    kit::ImageLoader& pictures = kit::ImageLoader::shared();
    pictures.hasDiskCache(kit::guarded(owner, [owner, saved, &pictures](bool cached) {
        if (!saved && !cached) {
            kit::StatusHUD::showSuccessWithStatus(QStringLiteral("当前没有缓存"));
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
