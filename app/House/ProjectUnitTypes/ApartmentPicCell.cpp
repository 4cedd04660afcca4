#include "House/ProjectUnitTypes/ApartmentPicCell.h"

#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"

#include <algorithm>

const QString ApartmentPicCell::kReuseIdentifier = QStringLiteral("ApartmentPicCellCellIdentifier");

namespace {

}  // namespace

ApartmentPicCell* ApartmentPicCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new ApartmentPicCell(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* scroll = new kit::ScrollView(QRectF(10, 8, 310, kRowHeight - 12));
    scroll->showsHorizontalScrollIndicator = false;
    scroll->setAutoresizingMask(kit::View::FlexibleWidth);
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

kit::Value ApartmentPicCell::rows() const
{
    // A group without a list of rows shows an empty strip.
    const kit::Value data = housetypeData_["data"];
    return data.isArray() ? data : kit::Value::array();
}

void ApartmentPicCell::setPhotos()
{
    if (!mScroll)
        return;
    UnitTypeStrip::replaceStrip(mScroll, strip_, createContentView(), true);
}

kit::View* ApartmentPicCell::createContentView()
{
    const kit::Value list = rows();
    const auto n = static_cast<double>(list.count());
    // The captions lie below the pictures; the content reaches down to them so they show.
    auto* content =
        new kit::View(QRectF(0, 0, std::max(0.0, n * kCardWidth + (n * kCardGap - kCardGap)), kCaptionBottom));
    for (qsizetype i = 0; i < list.count(); ++i) {
        const kit::Value row = list.at(i);
        auto* card =
            new kit::View(QRectF(static_cast<double>(i) * (kCardWidth + kCardGap), 0, kCardWidth, kCaptionBottom));

        UnitTypeStrip::showCardPicture(UnitTypeStrip::picture(card, QRectF(0, 0, kCardWidth, kCardHeight)), row["img"],
                                       8, QStringLiteral("default_img_640x320"));

        AppStyle::label(card, QRectF(0, 152, 80, 20),
                        AppStyle::text(13, AppStyle::Colour::muted, Qt::AlignLeft | Qt::AlignVCenter),
                        changeString(row["apartmenttype"], QString(), QStringLiteral("户型暂无描述")));
        AppStyle::label(card, QRectF(0, 132, 60, 20),
                        AppStyle::text(13, AppStyle::Colour::body, Qt::AlignLeft | Qt::AlignVCenter),
                        changeString(row["name"], QString(), QStringLiteral("未知")));
        AppStyle::label(card, QRectF(146, 152, 60, 20), AppStyle::text(13, AppStyle::Colour::muted, Qt::AlignCenter),
                        QStringLiteral("%1m²").arg(row["area"].intValue()));

        UnitTypeStrip::cardButton(card, QRectF(0, 0, kCardWidth, kCardHeight), kFirstCardTag + static_cast<int>(i),
                                  UnitTypeStrip::Pressed::Glass, this,
                                  [this](kit::Button* sender) { selectHouseType(sender); });
        content->addSubview(card);
    }
    return content;
}

void ApartmentPicCell::selectHouseType(kit::Button* sender)
{
    const std::optional<kit::Value> tapped = UnitTypeStrip::tappedRow(rows(), sender, kFirstCardTag);
    if (!tapped)
        return;
    const kit::Value& row = *tapped;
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
