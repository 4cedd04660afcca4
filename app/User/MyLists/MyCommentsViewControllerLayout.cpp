/*
 * Builds the comments table with the two-tab strip as its header, and sets both outlets that the
 * controller's viewDidLoad works with.
 */
#include "User/MyLists/MyCommentsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "User/MyLists/MyListsStyle.h"

namespace {

// With the 9 added below, the header is 45 high.
constexpr double kCommentsTabHeight = 36;

}  // namespace

void buildMyCommentsViewController(MyCommentsViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    kit::TableView* table = AppStyle::Page::plainList(controller);
    controller->mainTable = table;

    // The tabs' underline sits 7 points under the buttons, at the header's foot.
    auto* header = new TabStrip(QRectF(0, 0, width, kCommentsTabHeight + 9),
                                {QStringLiteral("楼盘点评"), QStringLiteral("户型点评")}, MyListsStyle::commentsTabs());
    header->setBackgroundColor(AppStyle::Colour::white);
    // Starts on projects, the type viewDidLoad gives the model, so strip and list agree.
    header->choose(0);
    controller->heardView = header;
    table->setTableHeaderView(header);
}
