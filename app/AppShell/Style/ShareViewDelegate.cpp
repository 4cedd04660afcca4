/*
 * Styles the navigation bar of a share screen. When the screen is about to show, its bar buttons
 * and title turn white and the bar gets a background picture; on a rotation only the picture is
 * chosen again. The picture depends on the orientation and on the device class, which is worked
 * out from the screen size.
 */
#include "ShareViewDelegate.h"

#include "AppStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

void whiteTitle(const std::shared_ptr<kit::BarButtonItem>& item)
{
    if (!item)
        return;
    // The cast gives null for a missing custom view or one that is not a button, and such items
    // keep their look.
    if (auto* button = dynamic_cast<kit::Button*>(item->customView()))
        button->setTitleColor(AppStyle::Colour::white, kit::Control::Normal);
}

// A desktop window does not turn: a share screen is always upright.
ShareViewDelegate::InterfaceOrientation currentOrientation(kit::ViewController*)
{
    return ShareViewDelegate::InterfaceOrientation::Portrait;
}

}  // namespace

bool ShareViewDelegate::isPad()
{
    const QSizeF screen = kit::Window::screenSize();
    // Testing the shorter side makes the answer the same in both orientations: 768 by 1024 counts
    // as a tablet, 1024 by 600 does not.
    return std::min(screen.width(), screen.height()) >= 768;
}

bool ShareViewDelegate::isPhone4Inch()
{
    const QSizeF screen = kit::Window::screenSize();
    return !isPad() && std::lround(std::max(screen.width(), screen.height())) == 568;
}

bool ShareViewDelegate::isLandscape(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::LandscapeLeft || orientation == InterfaceOrientation::LandscapeRight;
}

void ShareViewDelegate::viewOnWillDisplay(kit::ViewController* viewController, int)
{
    if (!viewController)
        return;
    kit::NavigationItem& item = viewController->navigationItem();
    whiteTitle(item.leftBarButtonItem());
    whiteTitle(item.rightBarButtonItem());

    // On a tablet the title is larger and regular; on a phone bold 18.
    auto* title = new kit::Label();
    title->setBackgroundColor(AppStyle::Colour::clear);
    title->setTextColor(AppStyle::Colour::white);
    title->setFont(isPad() ? kit::Font::system(22) : kit::Font::boldSystem(18));
    title->setText(viewController->title());
    // Has to follow the font and the text, since both decide the size.
    title->sizeToFit();
    // A title view belongs to no one in the bar; it goes with the screen it names.
    QObject::connect(viewController, &QObject::destroyed, title, [title] { delete title; });
    // Runs on every display, so an earlier title may still be set. One without a parent widget is
    // deleted here; as it is also the context of its own connection, that connection goes with it
    // and cannot delete it twice.
    if (kit::View* old = item.titleView; old && !old->parentWidget())
        delete old;
    item.titleView = title;
    setBarPicture(viewController, currentOrientation(viewController));
}

void ShareViewDelegate::view(kit::ViewController* viewController, InterfaceOrientation autorotateToInterfaceOrientation,
                             int)
{
    if (viewController)
        setBarPicture(viewController, autorotateToInterfaceOrientation);
}

void ShareViewDelegate::setBarPicture(kit::ViewController* viewController, InterfaceOrientation orientation)
{
    // Both callers have already ruled out a null controller. A screen outside a navigation
    // controller has no bar to paint.
    kit::NavigationController* navigation = viewController->navigationController();
    if (!navigation)
        return;
    const bool landscape = isLandscape(orientation);
    QString picture;
    // The tablet test comes first, and the 568 length matters only in landscape: a 320 by 568
    // phone gets the "-568h" picture there and the common phone picture when upright.
    if (isPad())
        picture =
            landscape ? QStringLiteral("iPadLandscapeNavigationBarBG.png") : QStringLiteral("iPadNavigationBarBG.png");
    else if (landscape)
        picture = isPhone4Inch() ? QStringLiteral("iPhoneLandscapeNavigationBarBG-568h.png")
                                 : QStringLiteral("iPhoneLandscapeNavigationBarBG.png");
    else
        picture = QStringLiteral("iPhoneNavigationBarBG.png");
    navigation->navigationBar()->setBackgroundImage(kit::Image::named(picture));
}
