/*
 * Builds the adviser page: a table filling the page area and two equal buttons floating over its
 * lower part. The table is added first so that the buttons lie above it and get the taps there.
 * The three views are stored in the controller's outlets, which viewDidLoad then connects.
 */
#include "Assistant/Threads/MyHuntAdviserTVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace {

// Makes one of the two page buttons, adds it to the parent and returns it for the outlet; the
// parent owns it from then on.
kit::Button* adviserPageButton(kit::View* parent, const QRectF& frame, const QString& title, const QString& picture,
                               const QColor& ground)
{
    auto* button = new kit::Button(frame);
    // Only the top margin gives way, so a button keeps its size and its distance from the bottom
    // when the root's height changes.
    button->setAutoresizingMask(kit::View::FlexibleTopMargin);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::white);
    button->setTitle(title);
    button->setImage(kit::Image::named(picture));
    button->imageEdgeInsets = kit::EdgeInsets{0, 0, 0, 5};
    button->titleEdgeInsets = kit::EdgeInsets{0, 5, 0, 0};
    button->setBackgroundColor(ground);
    button->setCornerRadius(3);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildMyHuntAdviserTVC(MyHuntAdviserTVC* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    // The page's bottom edge, not its height: with top 64 and bottom 667 the table is 603 high.
    const double height = page.bottom();
    const double top = page.top();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::toolbar);

    auto* table = new kit::TableView(QRectF(0, top, width, height - top));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::toolbar);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setContentInset(kit::EdgeInsets{10, 0, 0, 0});
    root->addSubview(table);
    controller->tableView = table;

    // The 30 is three gaps of 10: left, middle and right. At width 375 each button is 172.5 wide;
    // the second starts at 192.5 and ends at 365.
    const double half = (width - 30) / 2;
    // Starting 124 above the bottom and 40 high, the buttons leave 84 points free below them.
    controller->consultButton = adviserPageButton(root, QRectF(10, height - 124, half, 40), QStringLiteral("在线咨询"),
                                                  QStringLiteral("message"), AppStyle::Colour::consult);
    controller->callButton =
        adviserPageButton(root, QRectF(half + 20, height - 124, half, 40), QStringLiteral("致电分析师"),
                          QStringLiteral("call"), AppStyle::Colour::callAdviser);
    controller->setView(root);
}
