#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "Deal/Booking/BookingStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ScrollView.h"

void buildHouseRoomsubscribeVC(HouseRoomsubscribeVC* c)
{
    // The page over the call bar: the tabs 10 points under its top, the plans 40 points under them,
    // reaching 4 points behind the bar.
    constexpr double kCallBar = 50;
    const QRectF page = AppStyle::Page::frameAbove(kCallBar);
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    c->tabStrip = new kit::View(QRectF(0, page.top() + 10, width, 30));
    root->addSubview(c->tabStrip);
    auto* row = new kit::ScrollView(QRectF(0, page.top() + 50, width, page.height() - 46));
    row->showsHorizontalScrollIndicator = false;
    root->addSubview(row);
    c->mainScrollView = row;
    auto* bottom = new kit::View(QRectF(0, page.bottom(), width, kCallBar));
    bottom->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(bottom);
    auto* call = new kit::Button(QRectF(10, 5, width - 20, 40));
    AppStyle::buttonTitle(call, BookingStyle::callButton().font, BookingStyle::callButton().colour);
    call->setTitle(QStringLiteral("呼叫售楼处"));
    call->setImage(kit::Image::named(QStringLiteral("phone")));
    call->imageEdgeInsets.left = -20;
    call->refresh();
    call->setBackgroundColor(AppStyle::Colour::action);
    call->setCornerRadius(4);
    bottom->addSubview(call);
    c->btn_call = call;
    c->setView(root);
}

// A group's tab at `index` of the strip, tagged 99 + index, in the price colour when chosen.
kit::Button* buildUnitTypeTab(kit::View* strip, int index, const QString& title, bool chosen)
{
    // The groups' titles ("三居室") are wider than a bedroom count: a tab takes 70 points.
    auto* tab = new kit::Button(QRectF(10 + 70.0 * index, 0, 66, 30));
    AppStyle::buttonTitle(tab, BookingStyle::groupTab().font,
                          chosen ? AppStyle::Colour::price : BookingStyle::groupTab().colour);
    tab->setTitle(title);
    tab->setTag(99 + index);
    strip->addSubview(tab);
    return tab;
}

// A unit type's page at `index` of the sideways row: its plan over the row's height, the caption
// on a dark strip near the bottom, and a button over the plan tagged with the index. Answers the
// button.
kit::Button* buildUnitTypePage(kit::ScrollView* row, int index, const QString& caption, const QString& imageUrl)
{
    const double height = row->frame().height();
    auto* page = new kit::View(QRectF(10 + 310.0 * index, 0, 300, height));
    auto* picture = new kit::ImageView(QRectF(0, 0, 300, height - 20));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
    QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, imageUrl, 8, 1, QStringLiteral("default_img_640x850"));
    page->addSubview(picture);
    auto* tap = new kit::Button(picture->frame());
    tap->setTag(index);
    page->addSubview(tap);
    auto* strip = new kit::View(QRectF(0, height - 40, 300, 20));
    strip->setBackgroundColor(AppStyle::Colour::captionGround);
    strip->setUserInteractionEnabled(false);
    page->addSubview(strip);
    AppStyle::label(strip, QRectF(5, 0, 290, 20), BookingStyle::planCaption(), caption);
    row->addSubview(page);
    return tap;
}
