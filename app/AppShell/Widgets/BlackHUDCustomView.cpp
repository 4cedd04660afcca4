/*
 * Turns a view made by its layout into a playing busy animation, loading the frames by numbered
 * name.
 */
#include "BlackHUDCustomView.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/ImageView.h"

#include <limits>
#include <vector>

BlackHUDCustomView::BlackHUDCustomView(const QRectF& frame) : kit::View(frame) {}

BlackHUDCustomView* BlackHUDCustomView::loadFromLayout()
{
    // The layout has to fill the outlets first: awakeFromNib sets up no animation while alertImgV
    // is null.
    BlackHUDCustomView* view = buildBlackHUDCustomView();
    view->awakeFromNib();
    return view;
}

void BlackHUDCustomView::awakeFromNib()
{
    setBackgroundColor(AppStyle::Colour::clear);
    if (!alertImgV)
        return;
    std::vector<kit::Image> frames;
    // The number is padded to two digits, so the names run from 01_HUD to 08_HUD.
    for (int i = 1; i <= kFrameCount; ++i)
        frames.push_back(kit::Image::named(QStringLiteral("%1_HUD").arg(i, 2, 10, QLatin1Char('0'))));
    alertImgV->setAnimationImages(frames);
    alertImgV->animationDuration = kCycleDuration;
    // It plays until stopped.
    alertImgV->animationRepeatCount = std::numeric_limits<int>::max();
    alertImgV->startAnimating();
}
