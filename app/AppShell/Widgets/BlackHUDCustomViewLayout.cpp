/*
 * Builds the busy view in code at fixed positions and points its outlets at the parts, which the
 * view tree holds.
 */
#include "BlackHUDCustomView.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

// The busy picture centred above a one-line grey title.
BlackHUDCustomView* buildBlackHUDCustomView()
{
    auto* view = new BlackHUDCustomView(QRectF(0, 0, 160, 92));

    // The picture is centred by (160 - 60) / 2 = 50; an 8-point gap puts the title at 68, and its
    // 24 points end at the view's height of 92.
    auto* image = new kit::ImageView(QRectF(50, 0, 60, 60));
    image->setContentMode(kit::View::ContentMode::ScaleAspectFit);
    view->addSubview(image);
    view->alertImgV = image;

    auto* title = new kit::Label(QRectF(0, 68, 160, 24));
    title->setFont(WidgetsStyle::loadingTitle().font);
    title->setTextColor(WidgetsStyle::loadingTitle().colour);
    title->setTextAlignment(WidgetsStyle::loadingTitle().alignment);
    view->addSubview(title);
    view->titleLabel = title;

    return view;
}
