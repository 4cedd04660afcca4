/*
 * Shows a row of project cards that scroll sideways and opens a project's page when its card is
 * tapped. The owner sets the project rows and the flag first and then calls
 * recommendHousesCellSetPhotos, which has the strip build a card per row. Each card draws its
 * price through StartingPriceView, which splits its width between figure and unit. A tap hands the
 * card's own row to selectHouse, which finds the page the cell sits on and pushes the new page on
 * that page's navigation.
 */
#include "House/ProjectUnitTypes/RecommendHousesCell.h"

#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "House/ProjectUnitTypes/ProjectUnitTypesStyle.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Money.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextMeasurer.h"

#include <cstdlib>
#include <optional>

const QString RecommendHousesCell::kReuseIdentifier = QStringLiteral("recommendHousesCellIdentifier");

namespace {

const QString kPriceUnit = QStringLiteral("元/平起");

}  // namespace

StartingPriceView::StartingPriceView(const QRectF& frame) : kit::View(frame)
{
    // The view is laid over the card's title, on the same line, so its ground has to stay clear
    // for the title to show.
    setBackgroundColor(AppStyle::Colour::clear);
    figureLabel = AppStyle::label(this, QRectF(0, 0, frame.width(), frame.height()),
                                  ProjectUnitTypesStyle::nearbyPrice(), QString());
    unitLabel = AppStyle::label(this, QRectF(frame.width(), 0, 0, frame.height()),
                                ProjectUnitTypesStyle::nearbyPriceUnit(), QString());
}

// Can be called again on the same view, so both branches set text, frame and visibility in full.
// The limit is 100 cents either side of zero: 0.99 shows "待定", 1.00 shows a figure, and a missing
// amount counts as no price.
void StartingPriceView::setPrice(const kit::Value& price)
{
    const std::optional<kit::Money> amount = kit::Money::fromValue(price);
    const double width = frame().width();
    // Less than a yuan a square metre is no price yet.
    if (!amount || std::abs(amount->cents()) < 100) {
        figureLabel->setText(QStringLiteral("待定"));
        figureLabel->setFrame(QRectF(0, 0, width, frame().height()));
        // Emptied as well as hidden, because text() joins both labels whether they are visible or
        // not.
        unitLabel->setText(QString());
        unitLabel->setHidden(true);
        return;
    }
    // The unit takes its measured width plus a point of slack, and the figure gets the rest. On a
    // 186-point card with a unit measured at 40, the unit lies from 145 to 186 and the
    // right-aligned figure ends at 145.
    const double unitWidth = kit::TextMeasurer::width(kPriceUnit, unitLabel->font()) + 1;
    unitLabel->setText(kPriceUnit);
    unitLabel->setHidden(false);
    unitLabel->setFrame(QRectF(width - unitWidth, 0, unitWidth, frame().height()));
    figureLabel->setText(amount->decimal());
    figureLabel->setFrame(QRectF(0, 0, width - unitWidth, frame().height()));
}

QString StartingPriceView::text() const
{
    return figureLabel->text() + unitLabel->text();
}

RecommendHousesCell* RecommendHousesCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecommendHousesCell(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* scroll = new TileStrip(QRectF(10, 8, 310, kRowHeight - 12),
                                 {.tile = QSizeF(kCardWidth, kCaptionBottom),
                                  .gap = kCardGap,
                                  .button = QSizeF(kCardWidth, kCardHeight),
                                  .firstTag = kFirstCardTag});
    // The tap delivers the row itself and not an index, so selectHouse needs no lookup in
    // equalhouse_.
    scroll->onTap(cell, [cell](const kit::Value& row) { cell->selectHouse(row); });
    cell->contentView()->addSubview(scroll);
    cell->mScroll = scroll;
    return cell;
}

RecommendHousesCell::RecommendHousesCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

QString RecommendHousesCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString RecommendHousesCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                              const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

QString RecommendHousesCell::shownTitle(const kit::Value& title)
{
    // A title of 11 characters stays whole, while one of 12 becomes 9 characters and three dots.
    // QString counts UTF-16 units, so a character outside the basic plane counts as two.
    const QString text = CellText::changeString(title);
    return text.size() >= kLongTitle ? text.left(kTitleKept) + QStringLiteral("...") : text;
}

void RecommendHousesCell::recommendHousesCellSetPhotos()
{
    if (kit::View* content = createContentView())
        content->setTag(kStripTag);
}

kit::View* RecommendHousesCell::createContentView()
{
    // Only loadFromNib makes the strip; a cell built straight from the constructor has none and
    // shows no cards.
    if (!mScroll)
        return nullptr;
    mScroll->fill(equalhouse_, [](kit::View* card, const kit::Value& row) {
        UnitTypeStrip::showCardPicture(UnitTypeStrip::picture(card, QRectF(0, 0, kCardWidth, kCardHeight)), row["img"],
                                       4, QStringLiteral("default_img_220x180"));
        AppStyle::label(card, QRectF(0, 130, 100, 20), ProjectUnitTypesStyle::nearbyName(), shownTitle(row["title"]));
        auto* price = new StartingPriceView(QRectF(0, 130, kCardWidth, 20));
        price->setPrice(row["price"]);
        card->addSubview(price);
        AppStyle::label(card, QRectF(0, 150, 200, 20), ProjectUnitTypesStyle::nearbyAddress(),
                        CellText::changeString(row["address"]));
    });
    return mScroll->tiles();
}

void RecommendHousesCell::selectHouse(const kit::Value& row)
{
    // The flag says which kind of page holds the cell: 1 is a project page, and any other value,
    // the initial 0 included, a unit-type page. With a flag that does not match, no host is found
    // and the tap is ignored.
    kit::ViewController* host = nullptr;
    if (flag_ == 1)
        host = UnitTypeStrip::nearest<HouseDetailViewController>(this);
    else
        host = UnitTypeStrip::nearest<HouseModelDetailViewController>(this);
    kit::NavigationController* navigation = host ? host->navigationController() : nullptr;
    if (!navigation)
        return;
    // The page gets its project before the push, so its data is in place by the time it can
    // appear.
    auto page = std::make_shared<HouseDetailViewController>();
    page->setHid(CellText::changeString(row["hid"]));
    page->setBuildingDic(row);
    page->setHtype(row["htype"].intValue());
    navigation->pushViewController(page, true);
}
