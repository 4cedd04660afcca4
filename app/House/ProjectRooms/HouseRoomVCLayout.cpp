#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectRooms/ProjectRoomsStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace {

constexpr double kRowGap = 5;
constexpr double kLegendHeight = 30;
constexpr double kBottomBarHeight = 45;

kit::ScrollView* toggleRow(kit::View* parent, double y, double width)
{
    auto* row = new kit::ScrollView(QRectF(0, y, width, HouseRoomVC::kToggleHeight));
    row->setBackgroundColor(AppStyle::Colour::white);
    row->showsHorizontalScrollIndicator = false;
    row->showsVerticalScrollIndicator = false;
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
    controller->label_no_sale = new kit::Label(QRectF(15, 8, 14, 14));
    legend->addSubview(controller->label_no_sale);
    AppStyle::label(legend, QRectF(34, 0, 40, kLegendHeight), ProjectRoomsStyle::legend(), QStringLiteral("可售"));
    controller->label_sale = new kit::Label(QRectF(80, 8, 14, 14));
    legend->addSubview(controller->label_sale);
    AppStyle::label(legend, QRectF(99, 0, 40, kLegendHeight), ProjectRoomsStyle::legend(), QStringLiteral("已售"));
    auto* hint = AppStyle::label(legend, QRectF(width - 165, 0, 150, kLegendHeight), ProjectRoomsStyle::legend(),
                                 QStringLiteral("点击房号查看房源详情"));
    hint->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    y += kLegendHeight;

    const double tableHeight = show->frame().height() - y - kBottomBarHeight;
    auto* table = new kit::TableView(QRectF(0, y, width, tableHeight));
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    show->addSubview(table);
    controller->itemTableView = table;

    auto* empty = AppStyle::label(show, QRectF(0, y + 40, width, 30), ProjectRoomsStyle::emptyGrid());
    empty->setHidden(true);
    controller->label_empty = empty;

    const double barY = show->frame().height() - kBottomBarHeight;
    controller->btn_call_floor =
        barButton(show, QRectF(width / 2, barY, width / 2, kBottomBarHeight), QStringLiteral("联系置业顾问"),
                  AppStyle::Colour::white, AppStyle::Colour::price);
    controller->btn_call_sale_house =
        barButton(root, QRectF(0, top + barY, width / 2, kBottomBarHeight), QStringLiteral("售楼处电话"),
                  AppStyle::Colour::price, AppStyle::Colour::white);
    controller->btn_call_sale_house->setHidden(true);

    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    const QSizeF size = kit::ActivityIndicator::sizeForStyle(kit::ActivityIndicator::Style::Gray);
    spinner->setFrame(QRectF(QPointF((width - size.width()) / 2, (screen.height() - size.height()) / 2), size));
    root->addSubview(spinner);
    spinner->startAnimating();
    controller->activityIndicator = spinner;

    controller->setView(root);
}
