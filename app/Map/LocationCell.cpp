/*
 * Builds the located-place row and switches it between locating and located. The tick and caption
 * come from addPlaceRowTick, a free function so that another row can start the same way. The
 * spinner and the refresh button share one spot at the right edge, and refreshFinishWithFlag
 * decides which of them is visible.
 */
#include "Map/LocationCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/Image.h"
#include "Map/MapStyle.h"

kit::Button* addPlaceRowTick(kit::View* contentView, const QString& title)
{
    auto* tick = new kit::Button(QRectF(10, 9, 22, 22));
    tick->setImage(kit::Image::named(QStringLiteral("choose")));
    tick->setImage(kit::Image::named(QStringLiteral("choosed")), kit::Control::Selected);
    // With interaction off, a tap on the tick isn't taken by the button and can count as a tap on
    // the row.
    tick->setUserInteractionEnabled(false);
    contentView->addSubview(tick);
    AppStyle::label(contentView, QRectF(40, 0, 60, 40), MapStyle::formCaption(), title);
    return tick;
}

LocationCell::LocationCell() : kit::TableViewCell(Style::Default, QStringLiteral("LocationCell"))
{
    setSelectionStyle(SelectionStyle::None);
    const double width = AppStyle::Page::width();
    btn_select = addPlaceRowTick(contentView(), QStringLiteral("当前位置"));
    label_add = AppStyle::label(contentView(), QRectF(108, 0, width - 148, 40), MapStyle::formAddress());
    activityIndicator = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    activityIndicator->setFrame(QRectF(width - 32, 10, 20, 20));
    contentView()->addSubview(activityIndicator);
    // The button is 28 wide and the spinner 20, both centred at width - 22 and at height 20, so
    // one replaces the other without a visible shift.
    btn_refresh = new kit::Button(QRectF(width - 36, 6, 28, 28));
    btn_refresh->setImage(kit::Image::named(QStringLiteral("radar_refresh")));
    contentView()->addSubview(btn_refresh);
    // A new row starts in the locating state, with the spinner running and no refresh button.
    refreshFinishWithFlag(false);
}

void LocationCell::refreshFinishWithFlag(bool finished)
{
    if (finished)
        activityIndicator->stopAnimating();
    else
        activityIndicator->startAnimating();
    activityIndicator->setHidden(finished);
    btn_refresh->setHidden(!finished);
}
