/*
 * Builds one row of the room table and refills it for whichever floor the table hands it.
 * loadFromNib makes the cell and lays out the floor label once; initCellView runs again when a row
 * is reused, drops the old squares and adds new ones from `RoomsList`. A square's tag is its room
 * index, which puts the squares in order and is what a tap passes to the delegate, together with
 * the floor.
 */
#include "House/ProjectRooms/HouseRoomTableViewCell.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectRooms/ProjectRoomsStyle.h"

#include "House/ProjectRooms/HouseRoomVCModel.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Button.h"

#include <algorithm>

const QString HouseRoomTableViewCell::kReuseIdentifier = QStringLiteral("identifier");

namespace {

// Room squares carry this mark beside their index, so the row finds its own squares again.
constexpr const char* kRoomProperty = "quvanRoomSquare";

}  // namespace

HouseRoomTableViewCell* HouseRoomTableViewCell::loadFromNib()
{
    auto* cell = new HouseRoomTableViewCell(kReuseIdentifier);
    buildHouseRoomTableViewCell(cell);
    return cell;
}

HouseRoomTableViewCell::HouseRoomTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
}

void buildHouseRoomTableViewCell(HouseRoomTableViewCell* cell)
{
    // 55 is the height of a floor with one line of rooms in HouseRoomVCModel::floorRowHeight: 1 *
    // 50 + 5.
    cell->setFrame(QRectF(0, 0, AppStyle::Page::frame().width(), 55));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    auto* floor = new kit::Label(QRectF(0, 0, HouseRoomTableViewCell::kFloorWidth, HouseRoomTableViewCell::kRoomSize));
    floor->setFont(AppStyle::Font::body());
    floor->setTextColor(AppStyle::Colour::body);
    floor->setTextAlignment(Qt::AlignCenter);
    cell->contentView()->addSubview(floor);
    cell->label_floor = floor;
}

std::vector<kit::Button*> HouseRoomTableViewCell::roomButtons() const
{
    std::vector<kit::Button*> buttons;
    for (kit::View* view : contentView()->subviews()) {
        // The mark is put on the buttons made in initCellView, and the static_cast relies on
        // nothing else carrying it.
        if (view->property(kRoomProperty).toBool())
            buttons.push_back(static_cast<kit::Button*>(view));
    }
    std::sort(buttons.begin(), buttons.end(), [](kit::Button* a, kit::Button* b) { return a->tag() < b->tag(); });
    return buttons;
}

void HouseRoomTableViewCell::initCellView(const kit::Value& floorDic)
{
    for (kit::Button* old : roomButtons()) {
        // Taken out at once, so roomButtons no longer finds it; the object is freed later from the
        // event loop, so a square whose tap is still being handled outlives the handler.
        old->removeFromSuperview();
        old->deleteLater();
    }
    if (label_floor)
        label_floor->setText(CellText::changeString(floorDic[QStringLiteral("FloorName")]) + QStringLiteral("层"));

    const kit::Value rooms = floorDic[QStringLiteral("RoomsList")];
    const int perLine = HouseRoomVCModel::roomsPerLine(AppStyle::Page::frame().width());
    const qsizetype count = rooms.isArray() ? rooms.count() : 0;
    for (qsizetype i = 0; i < count; ++i) {
        const kit::Value room = rooms.at(i);
        const int index = static_cast<int>(i);
        // Rooms fill a line, then the next: the line is the whole part of the index over the count.
        const int line = index / perLine;
        const int column = index % perLine;
        auto* button =
            new kit::Button(QRectF(column * kRoomStep + kFloorWidth, line * kRoomStep, kRoomSize, kRoomSize));
        button->setProperty(kRoomProperty, true);
        button->setTag(index);
        AppStyle::buttonTitle(button, ProjectRoomsStyle::gridButton().font);
        button->setTitle(CellText::changeString(room[QStringLiteral("RoomNumber")]));
        if (room[QStringLiteral("RentalStatus")].boolValue()) {
            button->setBackgroundColor(AppStyle::Colour::roomSold);
            button->setTitleColor(AppStyle::Colour::roomSoldText);
        } else {
            button->setBackgroundColor(AppStyle::Colour::roomForSale);
            button->setTitleColor(AppStyle::Colour::white);
        }
        const kit::Value& floor = floorDic;
        // The capture copies the Value behind the reference, because the parameter is gone by the
        // time of a tap.
        kit::onTap(button, this, [this, floor, index] {
            if (const auto listener = delegate.lock())
                listener->roomDetailWithRoomDic(floor, index);
        });
        contentView()->addSubview(button);
    }
}
