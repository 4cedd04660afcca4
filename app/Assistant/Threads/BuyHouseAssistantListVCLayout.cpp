/*
 * Builds the assistant thread's view, along with the table and the consult bar that other screens
 * share. The builders only create views and fill outlets; the consult button's tap is attached in
 * the controller's viewDidLoad().
 */
#include "Assistant/Threads/BuyHouseAssistantListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"

namespace {

// Both the bar's height and the space the table leaves free, so that the two meet without gap or
// overlap.
constexpr double kThreadBarHeight = 44;

}  // namespace

void buildAssistantThreadTable(AssistantThreadScreen* controller, kit::View* root, double bottom)
{
    const QRectF page = AppStyle::Page::frame();
    const double top = page.top();
    // On a page from 64 to 667 with 44 points left free, the table is 559 high and ends at 623,
    // where the bar begins.
    auto* table = new kit::TableView(QRectF(0, top, page.width(), page.bottom() - top - bottom));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    // Leaves 10 points of space under the last message.
    table->setTableFooterView(new kit::View(QRectF(0, 0, page.width(), 10)));
    root->addSubview(table);
    controller->myTableView = table;
    auto* refresh = new kit::RefreshControl();
    refresh->setTintColor(AppStyle::Colour::hairline);
    table->addSubview(refresh);
    controller->refreshControl = refresh;
}

kit::Button* buildConsultBar(kit::View* root, kit::View** bar)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    auto* ground = new kit::View(QRectF(0, page.bottom() - kThreadBarHeight, width, kThreadBarHeight));
    // The bar keeps its height and follows the bottom edge when the root is resized, while the
    // table takes up the difference.
    ground->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    ground->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(ground);
    auto* consult = new kit::Button(QRectF(10, 5, width - 20, 34));
    AppStyle::buttonTitle(consult, AppStyle::Font::button(), AppStyle::Colour::white);
    consult->setTitle(QStringLiteral("咨询我的分析师"));
    consult->setImage(kit::Image::named(QStringLiteral("message")));
    consult->setBackgroundColor(AppStyle::Colour::consultBar);
    consult->setCornerRadius(3);
    ground->addSubview(consult);
    // Callers that need just the button may pass null.
    if (bar)
        *bar = ground;
    return consult;
}

void buildBuyHouseAssistantListVC(BuyHouseAssistantListVC* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::toolbar);
    buildAssistantThreadTable(controller, root, kThreadBarHeight);

    kit::View* bar = nullptr;
    // The outlets are set before the view is handed over, since viewDidLoad() uses them.
    controller->consultButton = buildConsultBar(root, &bar);
    controller->bottomToolBar = bar;

    controller->setView(root);
}
