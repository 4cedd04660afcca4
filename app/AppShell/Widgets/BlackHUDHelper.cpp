#include "BlackHUDHelper.h"

#include "AppShell/Style/AppStyle.h"
#include "BlackHUDCustomView.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

BlackHUDHelper& BlackHUDHelper::shareInstance()
{
    // Never destroyed: the overlay is a widget and must not be touched after the application.
    static BlackHUDHelper* instance = new BlackHUDHelper();
    return *instance;
}

BlackHUDHelper::BlackHUDHelper()
{
    init();
}

void BlackHUDHelper::init()
{
    _customView = BlackHUDCustomView::loadFromLayout();
    auto* hud = new kit::AttachedHUD(kit::Window::keyWindow());
    hud->setMode(kit::AttachedHUD::Mode::CustomView);
    hud->setCustomView(_customView);
    hud->setColor(AppStyle::Colour::white);
    hud->setBackgroundColor(AppStyle::Colour::white);
    // Taken out of its view when hidden, but kept for the next show (the overlay's own
    // remove-on-hide would delete it). Out of sight the picture need not turn; a show starts it.
    QPointer<kit::AttachedHUD> weak(hud);
    QPointer<BlackHUDCustomView> content(_customView);
    hud->completionBlock = [weak, content] {
        if (weak)
            weak->removeFromSuperview();
        if (content && content->alertImgV)
            content->alertImgV->stopAnimating();
    };
    _progressHUD = hud;
}

void BlackHUDHelper::showHUDAtView(kit::View* view, const QString& title)
{
    if (!_progressHUD || !_customView)
        init();
    kit::View* host = view ? view : kit::Window::keyWindow();
    if (_customView->titleLabel)
        _customView->titleLabel->setText(title);
    if (_customView->alertImgV)
        _customView->alertImgV->startAnimating();
    // Without a view to cover there is nothing to show (a view-less overlay would become a
    // window of its own).
    if (!host)
        return;
    host->addSubview(_progressHUD);
    host->bringSubviewToFront(_progressHUD);
    lastView_ = host;
    _progressHUD->show(false);
}

void BlackHUDHelper::hideHUD()
{
    if (_progressHUD)
        _progressHUD->hide(true);
}

void BlackHUDHelper::showHUDErrorWithMessage(const QString& message)
{
    if (!_progressHUD || !_customView)
        init();
    if (_customView->titleLabel)
        _customView->titleLabel->setText(message);
    if (_customView->alertImgV)
        _customView->alertImgV->stopAnimating();
    if (!_progressHUD->superview()) {
        kit::View* host = lastView_ ? lastView_.data() : kit::Window::keyWindow();
        if (!host)
            return;
        host->addSubview(_progressHUD);
    }
    _progressHUD->show(true);
}

void BlackHUDHelper::showBlackHUDAtView(kit::View* view, const QString& title)
{
    shareInstance().showHUDAtView(view, title);
}

void BlackHUDHelper::hideBlackHUD()
{
    shareInstance().hideHUD();
}

void BlackHUDHelper::showBlackHUDErrorWithMessage(const QString& message)
{
    shareInstance().showHUDErrorWithMessage(message);
}
