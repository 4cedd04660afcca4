#include "User/MyPages/SetCacheClearing.h"

#include "AppShell/Stores/ImageSaveManager.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/StatusHUD.h"

#include <QObject>

namespace SetCacheClearing {

void run(const QObject* owner)
{
    kit::StatusHUD::showWithStatus(QStringLiteral("清理中..."));
    const ImageSaveManager manager;
    if (!manager.hasSaveImageInDocument()) {
        kit::StatusHUD::showSuccessWithStatus(QStringLiteral("当前没有缓存"));
        return;
    }
    manager.deleteSaveImageInDocument(kit::guarded(owner, [owner](bool removed) {
        if (!removed) {
            kit::StatusHUD::showErrorWithStatus(QStringLiteral("清理失败"));
            return;
        }
        kit::dispatch::after(kClearedDelay, kit::guarded(owner, [] {
                                 kit::StatusHUD::dismiss();
                                 kit::StatusHUD::showSuccessWithStatus(QStringLiteral("清理完毕"));
                             }));
    }));
}

}  // namespace SetCacheClearing
