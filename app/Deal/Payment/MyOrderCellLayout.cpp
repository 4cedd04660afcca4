/*
 * Builds the fixed frame of an order row: a white card with the name on top, a hairline, the goods
 * line, count and price side by side, then the total and the state button. Controls whose text
 * changes per order are stored on the cell; the captions are not, as their text stays the same.
 */
#include "Deal/Payment/MyOrderCell.h"
#include "Deal/Payment/PaymentStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

void buildMyOrderCell(MyOrderCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    cell->setFrame(QRectF(0, 0, width, MyOrderCell::kHeight));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* content = cell->contentView();
    content->setBackgroundColor(AppStyle::Colour::page);
    // The card starts 10 points down and is 140 high in a 150-point cell, so the page colour shows
    // through as a gap between orders.
    auto* card = new kit::View(QRectF(0, 10, width, MyOrderCell::kHeight - 10));
    card->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(card);
    cell->builtNameLab = AppStyle::label(card, QRectF(10, 8, width - 20, 22),
                                         AppStyle::TextStyle{AppStyle::Font::heading(), AppStyle::Colour::title});
    auto* line = new kit::View(QRectF(10, 36, width - 20, AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::border);
    card->addSubview(line);
    cell->goodsNameLab = AppStyle::label(card, QRectF(10, 42, width - 20, 20), PaymentStyle::orderGoods());
    AppStyle::label(card, QRectF(10, 66, 40, 20), PaymentStyle::orderCaption(), QStringLiteral("数量"));
    cell->goodsNumLab = AppStyle::label(card, QRectF(50, 66, 60, 20), PaymentStyle::orderFigure());
    AppStyle::label(card, QRectF(110, 66, 40, 20), PaymentStyle::orderCaption(), QStringLiteral("单价"));
    // The price takes what the fixed columns leave: at a width of 320 it starts at 150, is 160
    // wide and ends at 310, keeping the 10-point margin.
    cell->goodsPriceLab = AppStyle::label(card, QRectF(150, 66, width - 160, 20), PaymentStyle::orderFigure());
    AppStyle::label(card, QRectF(10, 96, 40, 24), PaymentStyle::orderCaption(), QStringLiteral("合计"));
    cell->totalPriceLab = AppStyle::label(card, QRectF(50, 96, 150, 24), PaymentStyle::orderTotal());
    // Anchored to the right edge: at a width of 320 it spans 230 to 310, clear of the total, which
    // ends at 200.
    auto* state = new kit::Button(QRectF(width - 90, 94, 80, 28));
    AppStyle::buttonTitle(state, PaymentStyle::orderState().font, PaymentStyle::orderState().colour);
    state->setBorder(1, AppStyle::Colour::border);
    state->setCornerRadius(4);
    // The state shows on a button but does nothing of its own: a tap on it opens the order, as a
    // tap anywhere on the row does (待付款 leads to paying from there).
    state->setUserInteractionEnabled(false);
    card->addSubview(state);
    cell->payBtn = state;
}
