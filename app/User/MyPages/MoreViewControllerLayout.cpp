/*
 * Builds the settings page's view tree in code: an accent-coloured head of fixed height holding
 * the picture and four text buttons, and a grouped table filling the rest of the page. The views
 * the controller works with later are handed over through its public outlets, and the root goes to
 * setView once the tree is complete. Connecting taps, giving the table its data source and
 * choosing which buttons show are not done here.
 */
#include "User/MyPages/MoreViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace {

constexpr double kMoreHeadHeight = 110;

kit::Button* moreHeadButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    button->setTitle(title);
    AppStyle::buttonTitle(button, AppStyle::Font::barButton(), AppStyle::Colour::white);
    button->setCornerRadius(4);
    button->setBorder(1, AppStyle::Colour::white);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildMoreViewController(MoreViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    const double top = page.top();
    auto* head = new kit::View(QRectF(0, top, width, kMoreHeadHeight));
    head->setBackgroundColor(AppStyle::Colour::accent);
    root->addSubview(head);

    // Centred in the 110-high head: 25 above, 60 of picture, 25 below. The text buttons, 32 high
    // from y 39, share the same middle at 55.
    auto* picture = new kit::Button(QRectF(20, 25, 60, 60));
    head->addSubview(picture);
    controller->heardButton = picture;
    auto* pictureView = new kit::ImageView(QRectF(0, 0, 60, 60));
    // The layer is changed as a local copy, so setLayer has to write it back.
    kit::Layer round = pictureView->layer();
    round.cornerRadius = 30;
    round.masksToBounds = true;
    pictureView->setLayer(round);
    picture->addSubview(pictureView);
    controller->heardImage = pictureView;

    // The pairs overlap: both first buttons start at x 100 and both second ones at x 192, so one
    // pair has to be hidden.
    controller->loginButton = moreHeadButton(head, QRectF(100, 39, 80, 32), QStringLiteral("登录"));
    controller->registerButton = moreHeadButton(head, QRectF(192, 39, 80, 32), QStringLiteral("注册"));
    controller->chatButton = moreHeadButton(head, QRectF(100, 39, 80, 32), QStringLiteral("消息"));
    controller->toCusButton = moreHeadButton(head, QRectF(192, 39, 100, 32), QStringLiteral("联系客服"));

    // On a page from 64 to 568 the table starts at 174 and is 394 high.
    const double tableTop = top + kMoreHeadHeight;
    auto* table =
        new kit::TableView(QRectF(0, tableTop, width, page.bottom() - tableTop), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(table);
    controller->mainTable = table;

    controller->setView(root);
}
