/*
 * Lays short notices over a view, or over the key window when the view is null. showError and
 * showSuccess pass a fixed icon to show, whose notice times its own end; showMessag returns its
 * overlay instead and sets no timer.
 */
#include "Add.h"

#include "kit/ui/AttachedHUD.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"

namespace Add {

namespace {

constexpr double kNoticeDuration = 0.7;

}  // namespace

void show(const QString& text, const QString& icon, kit::View* view)
{
    kit::View* host = view ? view : kit::Window::keyWindow();
    if (!host)
        return;
    kit::AttachedHUD* hud = kit::AttachedHUD::showHUDAddedTo(host, true);
    hud->setLabelText(text);
    hud->setCustomView(new kit::ImageView(kit::Image::named(icon)));
    hud->setMode(kit::AttachedHUD::Mode::CustomView);
    // The pointer isn't kept here, so the overlay has to leave the view by itself once hidden.
    hud->removeFromSuperViewOnHide = true;
    hud->hide(true, kNoticeDuration);
}

void showError(const QString& text, kit::View* toView)
{
    show(text, QStringLiteral("error.png"), toView);
}

void showSuccess(const QString& text, kit::View* toView)
{
    show(text, QStringLiteral("success.png"), toView);
}

kit::AttachedHUD* showMessag(const QString& text, kit::View* toView)
{
    kit::View* host = toView ? toView : kit::Window::keyWindow();
    // Callers must expect null when there is no key window either.
    if (!host)
        return nullptr;
    kit::AttachedHUD* hud = kit::AttachedHUD::showHUDAddedTo(host, true);
    hud->setLabelText(text);
    hud->removeFromSuperViewOnHide = true;
    hud->setDimBackground(true);
    return hud;
}

}  // namespace Add
