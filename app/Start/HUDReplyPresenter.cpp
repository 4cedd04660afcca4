/*
 * Routes the reply check's verdicts to the app-wide overlay: a failure's text is shown there, and
 * a takedown dismisses only the overlay its argument names.
 */
#include "Start/HUDReplyPresenter.h"
#include "AppShell/Style/Hud.h"

void HUDReplyPresenter::install()
{
    QVReplyPresenter::install(std::make_shared<HUDReplyPresenter>());
}

void HUDReplyPresenter::takeDown(QVReplyOverlay overlay)
{
    switch (overlay) {
    case QVReplyOverlay::None: break;
    case QVReplyOverlay::Status: AppStyle::Hud::dismiss(); break;
    case QVReplyOverlay::Loading: AppStyle::Hud::loadingDone(); break;
    }
}

void HUDReplyPresenter::showFailure(const QString& text)
{
    AppStyle::Hud::failure(text);
}
