/*
 * Runs the room page as a table with one row in each of five sections, whose cells hold fixed
 * content. loadView() has the layout function fill mainTable and menuView, and viewDidLoad() then
 * makes this controller the table's data source and delegate, so that order matters. A tap on the
 * buy button in the first row comes back through RoomInfoCellDelegate to buyHouse(). The section
 * numbers are shared knowledge of the cell, height and header methods and must be changed
 * together.
 */
#include "House/ProjectRooms/RoomDetailViewController.h"

#include "House/ProjectPage/CalculatedLoanCell.h"
#include "House/ProjectPage/ModePhotosCell.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/Screens.h"
#include "kit/ui/NavigationController.h"

RoomDetailViewController::RoomDetailViewController() = default;

void RoomDetailViewController::loadView()
{
    buildRoomDetailViewController(this);
}

void RoomDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("房间详情"), AppStyle::PushedBar::wordsBack());
    navigationItem().setRightBarButtonItem(CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("nh_shared.png"), QString(), QSizeF(20, 30), [](kit::Button&) {}));
    // The table is held by a QPointer, which is null if the layout has not run or the table is
    // gone.
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
}

void RoomDetailViewController::buyHouse()
{
    // Outside a navigation stack there is nothing to push onto, and the tap has no effect.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(Screens::opener().createOrder(), true);
}

int RoomDetailViewController::numberOfSections(kit::TableView&)
{
    return 5;
}

int RoomDetailViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* RoomDetailViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                    const kit::IndexPath& indexPath)
{
    switch (indexPath.section) {
    case 0: {
        auto* cell =
            dynamic_cast<RoomInfoCell*>(tableView.dequeueReusableCellWithIdentifier(RoomInfoCell::kReuseIdentifier));
        // Null covers both an empty reuse queue and a queued cell of another type; either way a
        // new cell is built.
        if (!cell)
            cell = RoomInfoCell::loadFromNib();
        // Set on reused cells too, since the row reports its buy tap to whatever delegate it
        // holds.
        cell->delegate = this;
        return cell;
    }
    case 1: {
        auto* cell = dynamic_cast<ModePhotosCell*>(
            tableView.dequeueReusableCellWithIdentifier(ModePhotosCell::kReuseIdentifier));
        if (!cell)
            cell = ModePhotosCell::loadFromNib();
        cell->setPhotos();
        return cell;
    }
    case 3: {
        kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(CalculatedLoanCell::kReuseIdentifier);
        return cell ? cell : CalculatedLoanCell::loadFromNib();
    }
    default: {
        // Sections 2 and 4 share this identifier, so a reused cell may carry the other section's
        // caption; the text is therefore set on every pass.
        kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("identifier"));
        if (!cell)
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, QStringLiteral("identifier"));
        cell->textLabel()->setText(indexPath.section == 2 ? QStringLiteral("房源位置") : QStringLiteral("认购须知"));
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    }
}

double RoomDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Indexed by section, so a new section needs an entry here and a higher bound below. The first
    // height has to match the 130 that buildRoomInfoCell() lays out for.
    static const double heights[] = {130, 110, 44, 165, 44};
    return indexPath.section >= 0 && indexPath.section < 5 ? heights[indexPath.section] : 44;
}

double RoomDetailViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? kMenuHeight : 20;
}

double RoomDetailViewController::heightForFooterInSection(kit::TableView&, int)
{
    // Keeps footers to almost nothing, leaving the 20 of the next header as the visible gap
    // between sections.
    return 0.1;
}

kit::View* RoomDetailViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    if (section != 0 || !menuView)
        return nullptr;
    // The layout creates this view hidden, so it has to be shown when the header takes it. There
    // is a single instance, which is why no other section may return it.
    menuView->setHidden(false);
    return menuView;
}

void RoomDetailViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
