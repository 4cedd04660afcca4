/*
 * Lays out the room grid screen and makes the toggles its three rows are filled with.
 * buildHouseRoomVC stacks the rows, legend and table by a running y, hands each outlet to the
 * controller and sets the finished root as its view last. The content starts hidden with the
 * spinner running; the controller reverses both when the project's reply arrives. Toggles are made
 * later, on each refill, and are recognised by tags from kFirstTag upwards, which the tap handlers
 * turn back into list indexes.
 */
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectRooms/ProjectRoomsStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kToggleCap = 8;  // the toggle pictures' rounded ends, kept as they are
constexpr double kRowGap = 5;
constexpr double kLegendHeight = 30;
constexpr double kBottomBarHeight = 45;

kit::ScrollView* toggleRow(kit::View* parent, double y, double width)
{
    auto* row = new kit::ScrollView(QRectF(0, y, width, HouseRoomVC::kToggleHeight));
    row->setBackgroundColor(AppStyle::Colour::white);
    row->showsHorizontalScrollIndicator = false;
    row->showsVerticalScrollIndicator = false;
    // Rows move sideways only: fillHouseRoomToggles makes the content exactly as high as the row.
    row->alwaysBounceVertical = false;
    parent->addSubview(row);
    return row;
}

kit::Button* barButton(kit::View* parent, const QRectF& frame, const QString& title, const QColor& ground,
                       const QColor& text)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), text);
    button->setTitle(title);
    button->setBackgroundColor(ground);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildHouseRoomVC(HouseRoomVC* controller)
{
    const double top = AppStyle::Metric::navigationBarBottom;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);
    const QSizeF screen = root->frame().size();
    const double width = screen.width();

    auto* show = new kit::View(AppStyle::Page::frame());
    show->setHidden(true);
    root->addSubview(show);
    controller->view_show = show;

    // y counts from the top of `show`: the rows stand at 0, 40 and 80, the legend at 115 and the
    // table at 145.
    double y = 0;
    controller->scrollView_houseType = toggleRow(show, y, width);
    y += HouseRoomVC::kToggleHeight + kRowGap;
    controller->scrollView_houseNum = toggleRow(show, y, width);
    y += HouseRoomVC::kToggleHeight + kRowGap;
    controller->scrollView_houseUnit = toggleRow(show, y, width);
    y += HouseRoomVC::kToggleHeight;

    auto* legend = new kit::View(QRectF(0, y, width, kLegendHeight));
    legend->setBackgroundColor(AppStyle::Colour::page);
    show->addSubview(legend);
    // This square and the one for sold rooms get their colours in the controller's viewDidLoad.
    controller->label_no_sale = new kit::Label(QRectF(15, 8, 14, 14));
    legend->addSubview(controller->label_no_sale);
    AppStyle::label(legend, QRectF(34, 0, 40, kLegendHeight), ProjectRoomsStyle::legend(), QStringLiteral("可售"));
    controller->label_sale = new kit::Label(QRectF(80, 8, 14, 14));
    legend->addSubview(controller->label_sale);
    AppStyle::label(legend, QRectF(99, 0, 40, kLegendHeight), ProjectRoomsStyle::legend(), QStringLiteral("已售"));
    // Starting 165 from the right edge with a width of 150 leaves a margin of 15, the same as on
    // the left.
    auto* hint = AppStyle::label(legend, QRectF(width - 165, 0, 150, kLegendHeight), ProjectRoomsStyle::legend(),
                                 QStringLiteral("点击房号查看房源详情"));
    hint->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    y += kLegendHeight;

    // What is left between the legend and the bottom bar. In a content view 600 high that is 600 -
    // 145 - 45 = 410, so the table ends at 555, where the bar begins.
    const double tableHeight = show->frame().height() - y - kBottomBarHeight;
    auto* table = new kit::TableView(QRectF(0, y, width, tableHeight));
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    show->addSubview(table);
    controller->itemTableView = table;

    // Added after the table so that it lies over it, 40 below the table's top edge.
    auto* empty = AppStyle::label(show, QRectF(0, y + 40, width, 30), ProjectRoomsStyle::emptyGrid());
    empty->setHidden(true);
    controller->label_empty = empty;

    const double barY = show->frame().height() - kBottomBarHeight;
    controller->btn_call_floor =
        barButton(show, QRectF(width / 2, barY, width / 2, kBottomBarHeight), QStringLiteral("联系置业顾问"),
                  AppStyle::Colour::white, AppStyle::Colour::price);
    // This button hangs on the root, not on `show`, so its y adds the navigation bar's bottom to
    // stay level with the consultant button. It also does not follow the visibility of `show` and
    // needs hiding on its own.
    controller->btn_call_sale_house =
        barButton(root, QRectF(0, top + barY, width / 2, kBottomBarHeight), QStringLiteral("售楼处电话"),
                  AppStyle::Colour::price, AppStyle::Colour::white);
    controller->btn_call_sale_house->setHidden(true);

    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    const QSizeF size = kit::ActivityIndicator::sizeForStyle(kit::ActivityIndicator::Style::Gray);
    spinner->setFrame(QRectF(QPointF((width - size.width()) / 2, (screen.height() - size.height()) / 2), size));
    // Placed on the root because inside the hidden content view it would not be seen while the
    // project loads.
    root->addSubview(spinner);
    spinner->startAnimating();
    controller->activityIndicator = spinner;

    controller->setView(root);
}

// Toggles.

QFont HouseRoomVC::toggleFont()
{
    return ProjectRoomsStyle::gridButton().font;
}

double HouseRoomVC::toggleWidth(const QString& title)
{
    // The measured width is rounded up so that a fraction of a point does not cut the title. A
    // title of 130.4 gives 131 + 20 = 151, while one of 50 gives 70 and is raised to 82.
    return std::max(kToggleWidth, std::ceil(kit::TextMeasurer::width(title, toggleFont())) + 2 * kTogglePadding);
}

std::vector<kit::Button*> HouseRoomVC::toggles(kit::ScrollView* row)
{
    std::vector<kit::Button*> buttons;
    if (!row)
        return buttons;
    for (kit::View* view : row->subviews()) {
        // Subviews of the row with lower tags are passed over, and the cast drops those that are
        // not buttons.
        if (view->tag() >= kFirstTag)
            if (auto* button = dynamic_cast<kit::Button*>(view))
                buttons.push_back(button);
    }
    // Tag order is list order, so callers can use a building's index as a position in the result.
    std::sort(buttons.begin(), buttons.end(), [](kit::Button* a, kit::Button* b) { return a->tag() < b->tag(); });
    return buttons;
}

std::vector<kit::Button*> fillHouseRoomToggles(kit::ScrollView* row, const QStringList& titles, int chosen)
{
    std::vector<kit::Button*> buttons;
    if (!row)
        return buttons;
    // The new toggles use the same tags again, so the old ones must leave the row now; otherwise
    // toggles() would return both sets. Their deletion can wait for the event loop.
    for (kit::Button* old : HouseRoomVC::toggles(row)) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    // The pictures keep their rounded ends on a toggle wider than they are.
    const kit::Image check = kit::Image::named(QStringLiteral("house_type_choose_check"))
                                 .stretchableImageWithLeftCapWidth(kToggleCap, kToggleCap);
    const kit::Image checked = kit::Image::named(QStringLiteral("house_type_choose_checked"))
                                   .stretchableImageWithLeftCapWidth(kToggleCap, kToggleCap);
    // Each toggle begins where the one before ends, as widths differ: widths of 82 and 151 put
    // them at 0 and 82 and make the content 233 wide.
    double x = 0;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const double width = HouseRoomVC::toggleWidth(titles[i]);
        auto* button = new kit::Button(QRectF(x, 0, width, HouseRoomVC::kToggleHeight));
        x += width;
        button->setTag(HouseRoomVC::kFirstTag + static_cast<int>(i));
        AppStyle::buttonTitle(button, HouseRoomVC::toggleFont(), AppStyle::Colour::detail);
        button->setTitle(titles[i]);
        button->setTitleColor(AppStyle::Colour::white, kit::Control::Selected);
        // A selected toggle being pressed is a combined state, given its own title colour and
        // picture so that it looks chosen during the press.
        button->setTitleColor(AppStyle::Colour::white, kit::Control::Selected | kit::Control::Highlighted);
        button->setBackgroundImage(check);
        button->setBackgroundImage(checked, kit::Control::Highlighted);
        button->setBackgroundImage(checked, kit::Control::Selected);
        button->setBackgroundImage(checked, kit::Control::Selected | kit::Control::Highlighted);
        // An index outside the list leaves the whole row unselected.
        button->setSelected(i == chosen);
        row->addSubview(button);
        buttons.push_back(button);
    }
    row->setContentSize(QSizeF(x, HouseRoomVC::kToggleHeight));
    return buttons;
}
