/*
 * Passes each message on to one of two separate overlays, the status one or the black loading one.
 * Taking one down does not touch the other.
 */
#include "AppShell/Style/Hud.h"

#include "AppShell/Widgets/BlackHUDHelper.h"
#include "kit/ui/StatusHUD.h"

namespace AppStyle::Hud {

void progress(const QString& text)
{
    kit::StatusHUD::showWithStatus(text);
}

void success(const QString& text)
{
    kit::StatusHUD::showSuccessWithStatus(text);
}

void failure(const QString& text)
{
    kit::StatusHUD::showErrorWithStatus(text);
}

void info(const QString& text)
{
    kit::StatusHUD::showInfoWithStatus(text);
}

void dismiss()
{
    kit::StatusHUD::dismiss();
}

void dismissIfShowing(const QString& text)
{
    // Compares whole texts, so the caller has to pass exactly the string it gave to progress().
    if (kit::StatusHUD::status() == text)
        kit::StatusHUD::dismiss();
}

void loading(kit::View* view, const QString& title)
{
    BlackHUDHelper::showBlackHUDAtView(view, title);
}

void loadingDone()
{
    BlackHUDHelper::hideBlackHUD();
}

}  // namespace AppStyle::Hud
