/*
 * Builds the offer page's widgets and stores a pointer to each one the controller works with in
 * its outlets. One layout serves the three kinds of offer: the parts are stacked at fixed heights
 * in one scrolled view, and the labels whose text depends on the offer are left empty. The
 * group-purchase pass then moves some of those widgets instead of making new ones, so it needs the
 * outlets that the building pass fills and must run after it.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/OffersStyle.h"

namespace {

// One digit box of the countdown, 30 points wide on the price colour. The caller gives only the x,
// because the boxes differ in nothing else.
kit::Label* infoCountLabel(kit::View* parent, double x)
{
    kit::Label* label = AppStyle::label(parent, QRectF(x, 0, 30, 24), OffersStyle::infoCountDigits());
    label->setBackgroundColor(AppStyle::Colour::price);
    label->setCornerRadius(2);
    label->setClipsToBounds(true);
    return label;
}

// A button drawn as plain link text. An empty title is allowed and leaves just an area to press,
// which is how the project block uses it.
kit::Button* infoLinkButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, OffersStyle::infoLink().font, OffersStyle::infoLink().colour);
    button->setTitle(title);
    parent->addSubview(button);
    return button;
}

// The project's block, which opens the project page as a whole: the offer's title, the project,
// the room, the layout and the average price.
void buildInfoTitle(PreferentialInfoViewController* screen, kit::View* content)
{
    const double width = content->frame().width();
    auto* titleView = new kit::View(QRectF(0, 178, width, 75));
    titleView->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(titleView);
    screen->titleView = titleView;
    // The block as a whole opens the project page.
    screen->HousingDetailsBnt = infoLinkButton(titleView, titleView->bounds(), QString());
    // The heading and the project line start at the same point (10, 4), so they overlap if both
    // hold text in this layout. The group-purchase pass moves the project line down to y 28 to
    // make room for the heading.
    screen->titleLabel = AppStyle::label(titleView, QRectF(10, 4, 300, 20), OffersStyle::infoTitle());
    screen->buildingNameLabel = AppStyle::label(titleView, QRectF(10, 4, 280, 22), OffersStyle::infoProject());
    screen->roomLabel = AppStyle::label(titleView, QRectF(10, 28, 200, 20), OffersStyle::infoNote());
    screen->layoutLabel = AppStyle::label(titleView, QRectF(10, 50, 200, 20), OffersStyle::infoNote());
    screen->averagePriceLabel = AppStyle::label(titleView, QRectF(160, 28, 150, 20), OffersStyle::infoAveragePrice());
    AppStyle::label(titleView, QRectF(width - 25, 30, 10, 16), OffersStyle::chevron(), QStringLiteral("›"));
}

// The countdown (or the signing time instead) and the number signed up.
void buildInfoTime(PreferentialInfoViewController* screen, kit::View* content)
{
    // The title block ends at 178 + 75 = 253, so this row starts 10 points under it. The
    // group-purchase pass takes the button's place from this row, so moving it moves the button
    // too.
    const double timeTop = 263;
    screen->_timerLabel = AppStyle::label(content, QRectF(10, timeTop, 90, 24), OffersStyle::infoCaption());
    // The width is exactly three boxes of 30 and two colons of 10: boxes at 0, 40 and 80, colons
    // at 30 and 70.
    auto* time = new kit::View(QRectF(100, timeTop, 110, 24));
    content->addSubview(time);
    screen->timeBgview = time;
    screen->_hhLabel = infoCountLabel(time, 0);
    AppStyle::label(time, QRectF(30, 0, 10, 24), OffersStyle::infoCountColon(), QStringLiteral(":"));
    screen->_mmLabel = infoCountLabel(time, 40);
    AppStyle::label(time, QRectF(70, 0, 10, 24), OffersStyle::infoCountColon(), QStringLiteral(":"));
    screen->_ssLabel = infoCountLabel(time, 80);
    // This status line covers the same place as the caption and the digit boxes, so it starts
    // hidden. Show either it or the countdown, not both.
    screen->signingtimeLabels = AppStyle::label(content, QRectF(10, timeTop, 300, 24), OffersStyle::infoStatus());
    screen->signingtimeLabels->setHidden(true);
    screen->signingtimeLabel = AppStyle::label(content, QRectF(220, timeTop, 90, 24), OffersStyle::infoSignTime());
    screen->peopleNumberLabels = AppStyle::label(content, QRectF(220, timeTop + 26, 60, 20),
                                                 OffersStyle::infoPeopleCaption(), QStringLiteral("已报名:"));
    screen->peopleNumberLabel = AppStyle::label(content, QRectF(270, timeTop + 26, 50, 20), OffersStyle::infoPeople());
}

// The prices: the offer's, the struck-through old one, and the value.
void buildInfoPrices(PreferentialInfoViewController* screen, kit::View* content)
{
    auto* prices = new kit::View(QRectF(0, 300, content->frame().width(), 80));
    prices->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(prices);
    screen->inputNameView = prices;
    screen->nametitleLabel = AppStyle::label(prices, QRectF(10, 10, 60, 24), OffersStyle::infoCaption());
    screen->priceLabel = AppStyle::label(prices, QRectF(70, 10, 120, 24), OffersStyle::infoPrice());
    // Made by hand because AppStyle::label hands back a plain kit::Label, while this outlet needs
    // the struck-through type. Font, colour and alignment are therefore copied from the style one
    // by one.
    auto* old = new StrikeThroughLabel(QRectF(170, 10, 140, 24));
    old->setFont(OffersStyle::infoOldPrice().font);
    old->setTextColor(OffersStyle::infoOldPrice().colour);
    old->setTextAlignment(OffersStyle::infoOldPrice().alignment);
    prices->addSubview(old);
    screen->oldPriceLabel = old;
    screen->valueCaption = AppStyle::label(prices, QRectF(10, 44, 60, 24), OffersStyle::infoCaption());
    screen->valueLabel = AppStyle::label(prices, QRectF(70, 44, 200, 24), OffersStyle::infoPrice());
}

}  // namespace

void buildPreferentialInfoViewController(PreferentialInfoViewController* screen)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    const double width = scroll->frame().width();
    // The scrollable size and the content view below must keep the same height. The last part, the
    // web view, ends at 490 + 300 = 790, which leaves 30 points under it.
    scroll->setContentSize(QSizeF(width, 820));
    screen->mainScroll = scroll;
    auto* content = new kit::View(QRectF(0, 0, width, 820));
    content->setBackgroundColor(AppStyle::Colour::page);
    scroll->addSubview(content);
    screen->mainView = content;

    screen->img = new kit::ImageView(QRectF(0, 0, width, 168));
    screen->img->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    screen->img->setClipsToBounds(true);
    content->addSubview(screen->img);

    buildInfoTitle(screen, content);
    buildInfoTime(screen, content);
    buildInfoPrices(screen, content);

    auto* button = new kit::Button(QRectF(10, 390, width - 20, 40));
    AppStyle::buttonTitle(button, OffersStyle::mainButton().font, OffersStyle::mainButton().colour);
    button->setBackgroundColor(AppStyle::Colour::offerButton);
    content->addSubview(button);
    screen->_clickButton = button;
    screen->detailsBtn = infoLinkButton(content, QRectF(width - 110, 436, 100, 24), QStringLiteral("活动规则 ›"));
    screen->label_skillContentTitle = AppStyle::label(content, QRectF(10, 462, 200, 24), OffersStyle::contentHeading(),
                                                      QStringLiteral("活动内容说明"));
    screen->contentWebView = new kit::WebView(QRectF(0, 490, width, 300));
    content->addSubview(screen->contentWebView);

    // The cover goes on the root and not in the scroll view, so it stays put when the content
    // scrolls. It is added after the scroll view and is left showing here.
    auto* cover = new kit::View(AppStyle::Page::frame());
    cover->setBackgroundColor(AppStyle::Colour::offerCover);
    root->addSubview(cover);
    screen->cover = cover;
    // Handed over last, when the whole tree is built and the outlets are filled.
    screen->setView(root);
}

// Frames are worked out from widgets this function leaves in place (the title block and the timer
// caption) and from the button's x and height, which it keeps, so a second call gives the same
// result. The price block stays at 300 to 380, where the button now lands, so the two must not
// show together.
void layOutGroupPurchase(PreferentialInfoViewController* screen)
{
    // The block: the offer's heading, the project under it, the average price and the signing
    // date on the third line.
    const double width = screen->mainView->frame().width();
    // The project takes the second line (y 28) and the price and signing date the third (y 50).
    // The room and layout labels keep those same places, so they have to be blank or hidden for a
    // group purchase.
    screen->buildingNameLabel->setFrame(QRectF(10, 28, width - 20, 22));
    screen->averagePriceLabel->setFrame(QRectF(width - 160, 50, 150, 20));
    const QRectF block = screen->titleView->frame();
    // This label is a child of the content view, not of the title block, so the block's own y is
    // added: 178 + 50 = 228, level with the average price at y 50 inside the block.
    screen->signingtimeLabel->setFrame(QRectF(10, block.y() + 50, 140, 20));
    screen->signingtimeLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The number signed up beside the countdown, then the button under it, the content's
    // caption and its fixed-height page under that.
    const QRectF timer = screen->_timerLabel->frame();
    // With the timer caption at (10, 263) the number spans x 220 to 270 and is right-aligned, so
    // its digits end next to the unit text, which starts at 272 and runs to the page's right edge.
    screen->peopleNumberLabel->setFrame(QRectF(timer.x() + 210, timer.y() - 3, 50, 30));
    screen->peopleNumberLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    screen->peopleNumberLabels->setText(QStringLiteral("人报名"));
    screen->peopleNumberLabels->setFrame(QRectF(timer.x() + 262, timer.y() - 3, width - timer.x() - 262, 30));
    const double margin = screen->_clickButton->frame().x();
    // 263 + 40 = 303 for the button. The heading and the rules link follow at 343 and the web view
    // at 373, ending at 673.
    const double buttonTop = screen->_timerLabel->frame().y() + 40;
    screen->_clickButton->setFrame(
        QRectF(margin, buttonTop, width - 2 * margin, screen->_clickButton->frame().height()));
    screen->label_skillContentTitle->setText(QStringLiteral("团购内容说明"));
    screen->label_skillContentTitle->setFrame(QRectF(10, buttonTop + 40, 200, 24));
    screen->detailsBtn->setFrame(QRectF(width - 110, buttonTop + 40, 100, 24));
    screen->contentWebView->setFrame(QRectF(0, buttonTop + 70, width, 300));
    // The whole screen's height and 200 points more.
    const double height = AppStyle::Page::frame().bottom() + 200;
    // The content view and the scrollable size take the same height. The web view's end at 673
    // fits as long as the page frame's bottom is at 473 or lower down the screen.
    screen->mainView->setFrame(QRectF(0, 0, width, height));
    screen->mainScroll->setContentSize(QSizeF(screen->mainScroll->frame().width(), height));
}
