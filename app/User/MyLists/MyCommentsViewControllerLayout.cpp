#include "User/MyLists/MyCommentsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace {

constexpr double kCommentsTabHeight = 36;

}  // namespace

void buildMyCommentsViewController(MyCommentsViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    kit::TableView* table = AppStyle::Page::plainList(controller);
    controller->mainTable = table;

    // The tabs' underline sits 7 points under the buttons, at the header's foot.
    TabStrip::Look look;
    look.font = AppStyle::Font::button();
    look.title = AppStyle::Colour::muted;
    look.chosenTitle = AppStyle::Colour::price;
    look.tabHeight = kCommentsTabHeight;
    look.underline = AppStyle::Colour::price;
    look.underlineAt = {.top = kCommentsTabHeight + 7, .height = 2};
    auto* header = new TabStrip(QRectF(0, 0, width, kCommentsTabHeight + 9),
                                {QStringLiteral("楼盘点评"), QStringLiteral("户型点评")}, look);
    header->setBackgroundColor(AppStyle::Colour::white);
    header->choose(0);
    controller->houseBtn = header->tab(0);
    controller->houseTypeBtn = header->tab(1);
    controller->clickLine = header->underline();
    controller->heardView = header;
    table->setTableHeaderView(header);
}
