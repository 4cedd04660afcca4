#include "Deal/Booking/HouseRoomsubscribeVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Window.h"

void buildHouseRoomsubscribeVC(HouseRoomsubscribeVC* c)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    c->tabStrip = new kit::View(QRectF(0, 74, width, 30));
    root->addSubview(c->tabStrip);
    auto* row = new kit::ScrollView(QRectF(0, 114, width, screen.height() - 160));
    row->showsHorizontalScrollIndicator = false;
    root->addSubview(row);
    c->mainScrollView = row;
    auto* bottom = new kit::View(QRectF(0, screen.height() - 50, width, 50));
    bottom->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(bottom);
    auto* call = new kit::Button(QRectF(10, 5, width - 20, 40));
    AppStyle::buttonTitle(call, AppStyle::Font::button(16), AppStyle::Colour::white);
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
