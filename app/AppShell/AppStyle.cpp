/*
 * Gives screens their common look: title label, bar picture, page colour and back button.
 * dressPushedScreen is the base for dressShell, which adds the page colour, while dressTabRoot
 * sets the same title and picture without a back button. A screen can be dressed again, since
 * setTitleView first deletes a previous label that has no parent widget.
 */
#include "AppStyle.h"

#include "CustomBarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

namespace AppStyle {

// The label comes back without a parent, so the caller answers for deleting it until a widget
// adopts it.
kit::Label* titleLabel(const QString& text, double width, const QFont& font)
{
    auto* label = new kit::Label(QRectF(0, 0, width, Metric::titleHeight));
    label->setBackgroundColor(Colour::clear);
    label->setFont(font);
    label->setTextColor(Colour::title);
    label->setTextAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

kit::Image barPicture()
{
    return kit::Image::named(QStringLiteral("top_bg.png"));
}

void applyBarPicture(kit::ViewController* screen)
{
    // A screen outside a navigation controller has no bar to paint, so a call before it is pushed
    // does nothing.
    if (kit::NavigationController* navigation = screen->navigationController())
        navigation->navigationBar()->setBackgroundImage(barPicture());
}

namespace {

void setTitleView(kit::ViewController* screen, const QString& title, double titleWidth)
{
    screen->setTitle(title);
    kit::NavigationItem& item = screen->navigationItem();
    // A title the bar never took has no one else to delete it.
    if (item.titleView && !item.titleView->parentWidget())
        delete item.titleView.data();
    item.titleView = titleLabel(title, titleWidth);
}

}  // namespace

void dressPushedScreen(kit::ViewController* screen, const QString& title, double titleWidth)
{
    setTitleView(screen, title, titleWidth);
    kit::NavigationItem& item = screen->navigationItem();
    // The handler may outlive the screen, so it holds a QPointer, which turns null on deletion,
    // instead of the raw pointer. The navigation controller is looked up at the tap, not now, so a
    // screen may be dressed before it is pushed.
    QPointer<kit::ViewController> guard(screen);
    item.setLeftBarButtonItem(CustomBarButtonItem::backButton(screen, [guard](kit::Button&) {
        if (guard && guard->navigationController())
            guard->navigationController()->popViewControllerAnimated(true);
    }));
    applyBarPicture(screen);
}

void dressShell(kit::ViewController* screen, const QString& title)
{
    screen->view()->setBackgroundColor(Colour::page);
    dressPushedScreen(screen, title);
}

void dressTabRoot(kit::ViewController* screen, const QString& title)
{
    screen->view()->setBackgroundColor(Colour::page);
    setTitleView(screen, title, Metric::titleWidth);
    applyBarPicture(screen);
}

}  // namespace AppStyle
