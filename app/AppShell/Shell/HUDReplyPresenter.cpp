#include "AppShell/Shell/HUDReplyPresenter.h"

#include "AppShell/Widgets/BlackHUDHelper.h"
#include "kit/ui/StatusHUD.h"

void HUDReplyPresenter::install()
{
    QVReplyPresenter::install(std::make_shared<HUDReplyPresenter>());
}

void HUDReplyPresenter::takeDown(QVReplyOverlay overlay)
{
    switch (overlay) {
    case QVReplyOverlay::None: break;
    case QVReplyOverlay::Status: kit::StatusHUD::dismiss(); break;
    case QVReplyOverlay::Loading: BlackHUDHelper::hideBlackHUD(); break;
    }
}

void HUDReplyPresenter::showFailure(const QString& text)
{
    kit::StatusHUD::showErrorWithStatus(text);
}
