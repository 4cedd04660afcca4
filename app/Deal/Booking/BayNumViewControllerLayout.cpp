/*
 * Builds the booking form's widgets from top to bottom and leaves the ones with changing content
 * in the controller's fields. A running `y` links the sections: a heading adds a fixed 30, a block
 * adds the height of its own frame, and the next section starts at the sum. The buyer's block
 * comes from `buildBuyerInfoForm`, which takes `y` and answers the value under it. The finished
 * tree becomes the controller's view in the last step.
 */
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/DealLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Style/UIImageExtensions.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

void buildBayNumViewController(BayNumViewController* c)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->showsHorizontalScrollIndicator = false;
    scroll->keyboardDismissMode = kit::ScrollView::KeyboardDismissMode::OnDrag;
    c->itemScrollView = scroll;

    double y = 10;
    // The 5 is the number of rows reserved and has to agree with rows 0 to 4 filled below; the
    // block's height then moves `y` on.
    kit::View* project = DealLayout::block(scroll, y, 5);
    c->label_houseName = DealLayout::valueRow(project, 0, QStringLiteral("楼盘名称"));
    c->label_houseDev = DealLayout::valueRow(project, 1, QStringLiteral("开发商"));
    c->label_houseLevelPrice = DealLayout::valueRow(project, 2, QStringLiteral("均价"));
    c->label_saleTime = DealLayout::valueRow(project, 3, QStringLiteral("开盘时间"));
    c->NumeralAmountLabel = DealLayout::valueRow(project, 4, QStringLiteral("排号金额"));
    c->NumeralAmountLabel->setTextColor(AppStyle::Colour::price);
    y += project->frame().height();

    y = buildBuyerInfoForm(c, scroll, y);

    DealLayout::heading(scroll, y, QStringLiteral("购房意向"));
    y += 30;
    kit::View* wish = DealLayout::block(scroll, y, 4);
    c->intentionFloor = DealLayout::choiceRow(wish, 0, QStringLiteral("意向楼层"), QStringLiteral("请选择楼层"));
    c->intentionPuttingonBtn = DealLayout::choiceRow(wish, 1, QStringLiteral("意向套型"), QStringLiteral("不限"));
    // The last arguments, 10 and 11, are tags kept apart from the buyer's 0 to 3.
    // `BuyerInfoFormModel::nextFieldTag` answers -1 for them, so neither can be mistaken for a
    // step in the buyer's return-key chain.
    c->txt_priceLow = DealLayout::fieldRow(wish, 2, QStringLiteral("最低总价"), QStringLiteral("万元"), 10);
    c->txt_priceHeight = DealLayout::fieldRow(wish, 3, QStringLiteral("最高总价"), QStringLiteral("万元"), 11);
    y += wish->frame().height();

    DealLayout::heading(scroll, y, QStringLiteral("支付方式"));
    y += 30;
    kit::View* pay = DealLayout::block(scroll, y, 1);
    // The two ticks share one row, split at the middle. At a width of 320 each is 140 wide, and
    // the right one covers 160 to 300, which leaves 20 free at the edge.
    c->btn_offonlinePay = DealLayout::tickButton(
        pay, QRectF(DealLayout::kMargin, 0, width / 2 - 20, DealLayout::kRowHeight), QStringLiteral("线下支付"));
    c->btn_onlinePay = DealLayout::tickButton(pay, QRectF(width / 2, 0, width / 2 - 20, DealLayout::kRowHeight),
                                              QStringLiteral("在线支付"));
    c->btn_onlinePay->setTitleColor(AppStyle::Colour::muted);
    y += pay->frame().height() + 10;

    const DealLayout::Agreement agreement = DealLayout::agreement(scroll, y, QStringLiteral("《排号规则》"));
    c->btn_agreement = agreement.tick;
    c->btn_agreementLink = agreement.link;
    y += 40;

    c->btn_next = DealLayout::actionButton(scroll, y, QStringLiteral("提交"));
    // The image is set for the disabled state alone, so switching the button's enabled state is
    // enough to change its look.
    c->btn_next->setBackgroundImage(QuvanExtention::createImageWithColor(AppStyle::Colour::submitOff),
                                    kit::Control::Disabled);
    c->setView(root);
}
