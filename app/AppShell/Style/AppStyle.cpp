/*
 * Builds labels and button titles from the shared styles and dresses the navigation bars of
 * screens. Both ways of dressing a bar go through setTitleView, which installs the new title view
 * and hands back the old one for dropTitleView to delete once no widget holds it. Nothing is kept
 * here between calls: the dress lives in the screen's navigation item and its bar.
 */
#include "AppStyle.h"

#include "CustomBarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

namespace AppStyle {

kit::Label* titleLabel(const QString& text, double width, const QFont& font)
{
    return label(nullptr, QRectF(0, 0, width, Metric::titleHeight), {font, Colour::title, Qt::AlignCenter}, text);
}

kit::Label* label(kit::View* parent, const QRectF& frame, const TextStyle& style, const QString& text)
{
    // Without a parent the label comes back unattached, and the caller has to place or delete it;
    // titleLabel uses it this way.
    auto* view = new kit::Label(frame);
    view->setFont(style.font);
    view->setTextColor(style.colour);
    view->setTextAlignment(style.alignment);
    view->setText(text);
    if (parent)
        parent->addSubview(view);
    return view;
}

void buttonTitle(kit::Button* button, const QFont& font)
{
    if (button)
        button->titleLabel()->setFont(font);
}

void buttonTitle(kit::Button* button, const QFont& font, const QColor& colour)
{
    if (!button)
        return;
    button->titleLabel()->setFont(font);
    button->setTitleColor(colour);
}

kit::Image barPicture()
{
    return kit::Image::named(QStringLiteral("top_bg.png"));
}

void applyBarPicture(kit::ViewController* screen)
{
    // A screen outside a navigation controller is passed over, so dressing it before it is pushed
    // leaves the picture unset by this call.
    if (kit::NavigationController* navigation = screen->navigationController())
        navigation->navigationBar()->setBackgroundImage(barPicture());
}

namespace {

// Puts `titleView` in the middle of the screen's bar and hands back the one it replaces.
QPointer<kit::View> setTitleView(kit::ViewController* screen, const QString& title, kit::View* titleView)
{
    // A search box stands for the title: the screen's own title stays unless one is given.
    if (!title.isEmpty() || !titleView)
        screen->setTitle(title);
    kit::NavigationItem& item = screen->navigationItem();
    // Taken before the assignment below, and as a QPointer, so it turns null if the bar deletes
    // the view in the meantime.
    QPointer<kit::View> previous = item.titleView;
    item.titleView = titleView;
    // Setting the same view again returns null; otherwise the caller could delete the view it has
    // just installed.
    return previous == titleView ? nullptr : previous;
}

// A title view the bar has let go of (or never showed) has no one else to delete it.
void dropTitleView(const QPointer<kit::View>& previous)
{
    // A view that still has a parent widget is left to that parent.
    if (previous && !previous->parentWidget())
        delete previous.data();
}

}  // namespace

PushedBar PushedBar::wordsBack(const QString& picture, const QString& picturePressed)
{
    PushedBar bar;
    bar.backLook = Back::Words;
    bar.backSize = kWordsBackSize;
    bar.backPicture = picture;
    bar.backPicturePressed = picturePressed;
    return bar;
}

void dressPushedScreen(kit::ViewController* screen, const QString& title, double titleWidth)
{
    PushedBar bar;
    bar.titleWidth = titleWidth;
    dressPushedScreen(screen, title, bar);
}

void dressPushedScreen(kit::ViewController* screen, const QString& title, const PushedBar& bar)
{
    // The old title view is held until the end of this function, because the bar may still be
    // showing it.
    const QPointer<kit::View> previous =
        setTitleView(screen, title, bar.titleView ? bar.titleView : titleLabel(title, bar.titleWidth, bar.titleFont));
    kit::NavigationItem& item = screen->navigationItem();
    // The button guards its target: once the screen is gone a tap does nothing.
    CustomBarButtonItem::Action action;
    if (bar.back) {
        // The callback is copied into the action, since `bar` may be gone by the time of the tap.
        action = [back = bar.back](kit::Button& button) { back(&button); };
    } else {
        // The navigation controller is looked up at the tap, so a screen dressed before its push
        // still pops.
        action = [screen](kit::Button&) {
            if (kit::NavigationController* navigation = screen->navigationController())
                navigation->popViewControllerAnimated(true);
        };
    }
    // The None and Empty looks leave `action` unused, even when `bar.back` is set.
    if (bar.backLook == PushedBar::Back::None)
        item.setLeftBarButtonItem(nullptr);
    else if (bar.backLook == PushedBar::Back::Empty)
        item.setLeftBarButtonItem(
            CustomBarButtonItem::initBarButtonWithTarget(screen, QString(), QString(), QString(), bar.backSize, {}));
    else if (bar.backLook == PushedBar::Back::Words)
        item.setLeftBarButtonItem(CustomBarButtonItem::initBarButtonWithTarget(
            screen, QStringLiteral("返回"), bar.backPicture, bar.backPicturePressed, bar.backSize, std::move(action)));
    else
        item.setLeftBarButtonItem(CustomBarButtonItem::backButton(screen, std::move(action), bar.backSize));
    applyBarPicture(screen);
    // Only the top screen may refresh the bar; dressing a covered screen would otherwise put its
    // item over the visible one's.
    if (kit::NavigationController* navigation = screen->navigationController();
        navigation && navigation->topViewController() == screen)
        navigation->navigationBar()->showItem(&item, nullptr);
    // Comes after showItem: dropped earlier, a title still on the bar would have a parent and be
    // kept.
    dropTitleView(previous);
}

void dressShell(kit::ViewController* screen, const QString& title)
{
    screen->view()->setBackgroundColor(Colour::page);
    dressPushedScreen(screen, title);
}

void dressTabRoot(kit::ViewController* screen, const QString& title)
{
    screen->view()->setBackgroundColor(Colour::page);
    // The left bar button item is not touched on this path.
    dropTitleView(setTitleView(screen, title, titleLabel(title)));
    applyBarPicture(screen);
}

}  // namespace AppStyle
