/*
 * Shows a group of unit types as a horizontal strip of picture cards and opens the page of the one
 * that is tapped. loadFromNib creates the strip and wires its tap; after that the group has to be
 * stored before setPhotos, which fills the strip from it. The flag plays no part in the filling:
 * it is read at the tap and decides which enclosing page supplies the project data and the
 * navigation controller.
 */
#include "House/ProjectUnitTypes/ApartmentPicCell.h"

#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "House/ProjectUnitTypes/ProjectUnitTypesStyle.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"

const QString ApartmentPicCell::kReuseIdentifier = QStringLiteral("ApartmentPicCellCellIdentifier");

ApartmentPicCell* ApartmentPicCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new ApartmentPicCell(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    // With a row height of 190 the strip is 178 high, enough for a tile of 172, and it runs from
    // 10 to the cell's right edge at 320.
    auto* scroll = new TileStrip(QRectF(10, 8, 310, kRowHeight - 12),
                                 {.tile = QSizeF(kCardWidth, kCaptionBottom),
                                  .gap = kCardGap,
                                  .button = QSizeF(kCardWidth, kCardHeight),
                                  .firstTag = kFirstCardTag,
                                  .glass = true});
    // The tap delivers the row itself, so no index has to be matched against housetypeData_ later.
    scroll->onTap(cell, [cell](const kit::Value& row) { cell->selectHouseType(row); });
    cell->contentView()->addSubview(scroll);
    cell->mScroll = scroll;
    return cell;
}

ApartmentPicCell::ApartmentPicCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

QString ApartmentPicCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString ApartmentPicCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                           const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

void ApartmentPicCell::setPhotos()
{
    createContentView();
}

kit::View* ApartmentPicCell::createContentView()
{
    // A cell made through the constructor alone has no strip, and mScroll also turns null when the
    // strip is destroyed; setPhotos then does nothing.
    if (!mScroll)
        return nullptr;
    // A group without a list of rows shows an empty strip.
    mScroll->fill(housetypeData_["data"], [](kit::View* card, const kit::Value& row) {
        UnitTypeStrip::showCardPicture(UnitTypeStrip::picture(card, QRectF(0, 0, kCardWidth, kCardHeight)), row["img"],
                                       8, QStringLiteral("default_img_640x320"));
        AppStyle::label(card, QRectF(0, 152, 80, 20), ProjectUnitTypesStyle::tileNote(),
                        changeString(row["apartmenttype"], QString(), QStringLiteral("户型暂无描述")));
        AppStyle::label(card, QRectF(0, 132, 60, 20), ProjectUnitTypesStyle::tileName(),
                        changeString(row["name"], QString(), QStringLiteral("未知")));
        AppStyle::label(card, QRectF(146, 152, 60, 20), ProjectUnitTypesStyle::tileArea(),
                        QStringLiteral("%1m²").arg(row["area"].intValue()));
    });
    return mScroll->tiles();
}

void ApartmentPicCell::selectHouseType(const kit::Value& row)
{
    // The page is filled before the push because its viewDidLoad takes the title from getDic and
    // sends the request with hid and htype.
    auto page = std::make_shared<HouseModelDetailViewController>();
    page->setHid(CellText::changeString(row["aid"]));
    page->setGetDic(row);
    kit::NavigationController* navigation = nullptr;
    if (flag_ == 1) {
        auto* project = UnitTypeStrip::nearest<HouseDetailViewController>(this);
        if (!project)
            return;
        // The project page knows the kind of the project the unit type belongs to.
        page->setHtype(project->htype());
        page->setHouseDic(project->buildingDic());
        navigation = project->navigationController();
    } else {
        auto* unitType = UnitTypeStrip::nearest<HouseModelDetailViewController>(this);
        if (!unitType)
            return;
        page->setHtype(1);
        page->setHouseDic(unitType->houseDic());
        navigation = unitType->navigationController();
    }
    if (navigation)
        navigation->pushViewController(page, true);
}
