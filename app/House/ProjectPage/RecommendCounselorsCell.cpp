/*
 * Shows consultants as a sideways strip of tiles inside a table row and turns a tap on a tile into
 * a call to the delegate. loadFromNib creates the row together with its TileStrip. setDatas only
 * stores the consultants, so counselorsCellSetPhotos has to follow it before they show. The strip
 * passes the tapped tile's row value to selectHouse, which reads the user name from it, so no
 * index lookup is needed.
 */
#include "House/ProjectPage/RecommendCounselorsCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "House/ProjectPage/ProjectPageStyle.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"

#include <QUrl>

const QString RecommendCounselorsCell::kReuseIdentifier = QStringLiteral("RecommendCounselorsCell");

RecommendCounselorsCell* RecommendCounselorsCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecommendCounselorsCell(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    // A new set of consultants keeps the strip where it was scrolled to.
    auto* scroll = new TileStrip(QRectF(10, 10, 310, kItemHeight),
                                 {.tile = QSizeF(kItemWidth, kItemHeight),
                                  .gap = kItemGap,
                                  .firstTag = kFirstItemTag,
                                  .glass = true,
                                  .rewind = false});
    scroll->onTap(cell, [cell](const kit::Value& row) { cell->selectHouse(row); });
    cell->contentView()->addSubview(scroll);
    cell->mScroll = scroll;
    return cell;
}

RecommendCounselorsCell::RecommendCounselorsCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

QString RecommendCounselorsCell::changeString(const kit::Value& value, const QString& AddString1,
                                              const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString RecommendCounselorsCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                                  const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

void RecommendCounselorsCell::counselorsCellSetPhotos()
{
    createContentView();
}

kit::View* RecommendCounselorsCell::createContentView()
{
    // A cell made through the constructor alone has no strip, since it is loadFromNib that sets
    // mScroll; nothing is built then.
    if (!mScroll)
        return nullptr;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("my_head_img"));
    // The builder borrows placeholder by reference, so it may run only while this call lasts.
    mScroll->fill(datas_, [&placeholder](kit::View* item, const kit::Value& row) {
        auto* portrait = new kit::ImageView(QRectF(0, 0, kItemWidth, kItemWidth));
        portrait->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        portrait->setCornerRadius(kItemWidth / 2);  // a head picture is round
        // Aspect fill lets a picture that is not square spill over its frame, so the round shape
        // depends on this clipping.
        portrait->setClipsToBounds(true);
        portrait->setImage(placeholder);
        const QString address = UnitTypeStrip::pictureAddress(row["headimg"]);
        // With no address no load starts, and the tile keeps the placeholder set above.
        if (!address.isEmpty())
            kit::setImageWithURL(portrait, QUrl(address), placeholder);

        // Starts 5 points below the 100-point portrait and ends at 125, inside the 150-point tile.
        auto* name = new kit::Label(QRectF(0, 105, kItemWidth, 20));
        name->setText(changeString(row["nickname"], QString(), QString()));
        const AppStyle::TextStyle style = ProjectPageStyle::consultantTileName();
        name->setTextAlignment(style.alignment);
        name->setFont(style.font);
        name->setTextColor(style.colour);
        name->setBackgroundColor(AppStyle::Colour::clear);

        item->addSubview(portrait);
        item->addSubview(name);
    });
    return mScroll->tiles();
}

void RecommendCounselorsCell::selectHouse(const kit::Value& row)
{
    // The delegate is held weakly: once it is gone, lock() gives null and the tap does nothing.
    if (auto delegate = delegate_.lock())
        delegate->counselorsSelectPersonUsername(CellText::changeString(row["username"]));
}
