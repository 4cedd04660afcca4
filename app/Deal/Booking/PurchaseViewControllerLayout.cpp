/*
 * Builds the refusal page's widgets and hands the two the controller works with back through its
 * public pointers.
 */
#include "Deal/Booking/PurchaseViewController.h"
#include "Deal/Booking/BookingStyle.h"
#include "Deal/DealLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

// The heading, the reason in up to two lines under it, and the way back.
void buildPurchaseViewController(PurchaseViewController* c)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    const double y = AppStyle::Metric::navigationBarBottom + 40;
    AppStyle::label(root, QRectF(20, y, width - 40, 30), BookingStyle::refusedTitle(), QStringLiteral("认购未成功"));
    // Created without text, which viewDidLoad fills in later. The label ends at y + 84, which
    // leaves 26 points before the button at y + 110.
    c->label_reason = AppStyle::label(root, QRectF(20, y + 40, width - 40, 44), BookingStyle::refusedReason());
    c->label_reason->setNumberOfLines(2);
    c->btn_chooseRoom = DealLayout::actionButton(root, y + 110, QStringLiteral("重新选房"));
    c->setView(root);
}
