#include "Deal/Booking/CreateOrderViewController.h"
#include "Deal/Booking/BookingStyle.h"
#include "Deal/DealLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

// A step of the wizard: its caption and "下一步" on a panel the screen puts in its scroll view.
void buildCreateOrderViewController(CreateOrderViewController* c)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    c->mainScroll = AppStyle::Page::scroll(root);
    c->mainView = new kit::View(QRectF(0, 0, width, 200));
    AppStyle::label(c->mainView, QRectF(20, 30, width - 40, 30), BookingStyle::wizardStep(), c->stepText());
    c->btn_next = DealLayout::actionButton(c->mainView, 100, QStringLiteral("下一步"));
    c->setView(root);
}
