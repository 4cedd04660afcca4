/*
 * Builds the form's views and hands them to the controller. Each widget goes into its public
 * outlet as soon as it is made, and setView() comes last, once the tree is complete. All positions
 * derive from the page frame. No handlers or data source are set here, so the widgets do nothing
 * until the controller wires them through the outlets.
 */
#include "Map/RadarFindHousesViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "Map/MapStyle.h"

namespace {

constexpr double kRadarCommitHeight = 44;

}  // namespace

// The form's table under the bar, the commit button below it, and the bar's search box.
void buildRadarFindHousesViewController(RadarFindHousesViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    const double top = page.top();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // The 30 taken off besides the button's height is a gap of 15 above the button and 15 below
    // it. With a page from 64 to 667 the table ends at 593 and the button runs from 608 to 652.
    auto* table = new kit::TableView(QRectF(0, top, width, page.bottom() - top - kRadarCommitHeight - 30),
                                     kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    root->addSubview(table);
    controller->radarTableView = table;

    auto* commit = new kit::Button(QRectF(15, page.bottom() - kRadarCommitHeight - 15, width - 30, kRadarCommitHeight));
    AppStyle::buttonTitle(commit, MapStyle::submitButton().font, MapStyle::submitButton().colour);
    commit->setTitle(QStringLiteral("发送找房需求"));
    commit->setBackgroundColor(AppStyle::Colour::action);
    commit->setCornerRadius(4);
    root->addSubview(commit);
    controller->commitButton = commit;

    // The bar's search box: a tap opens the keyword search.
    auto* box = new kit::Button(QRectF(10, 7, width - 90, 30));
    box->setBackgroundColor(AppStyle::Colour::white);
    box->setCornerRadius(4);
    box->setBorder(0.5, AppStyle::Colour::border);
    // A 15 high icon in a box 30 high sits 7.5 from the top to be centred.
    auto* icon = new kit::ImageView(QRectF(5, 7.5, 15, 15));
    icon->setImage(kit::Image::named(QStringLiteral("home_tab2_n")));
    box->addSubview(icon);
    AppStyle::label(box, QRectF(22, 0, width - 120, 30),
                    AppStyle::TextStyle{AppStyle::Font::searchBox(), AppStyle::Colour::placeholderText},
                    QStringLiteral(" 请输入搜索关键字"));
    // Unlike the table and the button, the box is not added to root: at this point only the outlet
    // refers to it.
    controller->searchBox = box;
    controller->setView(root);
}
