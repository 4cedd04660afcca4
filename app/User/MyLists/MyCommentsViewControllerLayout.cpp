#include "User/MyLists/MyCommentsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kCommentsTabHeight = 36;

kit::Button* commentsTabButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::muted);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::price, kit::Control::Selected);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildMyCommentsViewController(MyCommentsViewController* controller)
{
    const double width = kit::Window::screenSize().width();
    kit::TableView* table = AppStyle::Page::plainList(controller);
    controller->mainTable = table;

    // The tabs' underline sits 7 points under the buttons, at the header's foot.
    auto* header = new kit::View(QRectF(0, 0, width, kCommentsTabHeight + 9));
    header->setBackgroundColor(AppStyle::Colour::white);
    const double half = width / 2;
    controller->houseBtn =
        commentsTabButton(header, QRectF(0, 0, half, kCommentsTabHeight), QStringLiteral("楼盘点评"));
    controller->houseTypeBtn =
        commentsTabButton(header, QRectF(half, 0, half, kCommentsTabHeight), QStringLiteral("户型点评"));
    auto* line = new kit::ImageView(QRectF(0, kCommentsTabHeight + 7, half, 2));
    line->setBackgroundColor(AppStyle::Colour::price);
    header->addSubview(line);
    controller->clickLine = line;
    controller->heardView = header;
    table->setTableHeaderView(header);
}
