/*
 * Builds the room row from fixed texts and passes its buy tap on. loadFromNib() creates the cell
 * and has buildRoomInfoCell() fill it and connect the button to buyAction(), which calls the
 * delegate if it still exists.
 */
#include "House/ProjectRooms/RoomInfoCell.h"
#include "AppShell/Style/Page.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Tap.h"

const QString RoomInfoCell::kReuseIdentifier = QStringLiteral("roomInfoCellIdentifier");

RoomInfoCell* RoomInfoCell::loadFromNib()
{
    auto* cell = new RoomInfoCell(kReuseIdentifier);
    buildRoomInfoCell(cell);
    return cell;
}

// Leaves the cell bare; without buildRoomInfoCell() it has no labels and no button.
RoomInfoCell::RoomInfoCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
}

void RoomInfoCell::buyAction(kit::Button*)
{
    if (const auto listener = delegate.lock())
        listener->buyHouse();
}

void buildRoomInfoCell(RoomInfoCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    cell->setFrame(QRectF(0, 0, width, 130));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();
    const QStringList lines{QStringLiteral("房源信息"), QStringLiteral("户型: 三室两厅一卫"),
                            QStringLiteral("面积: 约89㎡"), QStringLiteral("总价: 以售楼处为准")};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines start 28 apart at 10, 38, 66 and 94, so the last ends at 118 within the 130. The
        // width stops 15 short of the buy button.
        auto* label = new kit::Label(QRectF(15, 10 + static_cast<double>(i) * 28, width - 130, 24));
        label->setText(lines[i]);
        label->setFont(i == 0 ? AppStyle::Font::heading() : AppStyle::Font::body());
        label->setTextColor(i == 0 ? AppStyle::Colour::title : AppStyle::Colour::body);
        content->addSubview(label);
    }
    // Centred in the row: 48 above, 34 high, 48 below.
    auto* buy = new kit::Button(QRectF(width - 100, 48, 85, 34));
    AppStyle::buttonTitle(buy, AppStyle::Font::button(), AppStyle::Colour::white);
    buy->setTitle(QStringLiteral("立即购买"));
    buy->setBackgroundColor(AppStyle::Colour::action);
    buy->setCornerRadius(4);
    content->addSubview(buy);
    cell->buyButton = buy;
    kit::onTap(buy, cell, &RoomInfoCell::buyAction);
}
