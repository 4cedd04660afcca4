/*
 * Builds the offer list's widgets from the top down: a search box, a strip of three tabs and three
 * tables sharing one frame below it. The screen's outlets are filled as the widgets are made, and
 * the finished root becomes the screen's view at the end. Positions follow from the page frame and
 * the two heights set here.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "Deal/Offers/OffersStyle.h"

namespace {

constexpr double kSearchHeight = 44;
constexpr double kOfferTabHeight = 40;

}  // namespace

void buildPreferentialViewController(PreferentialViewController* screen)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    const double top = page.top();
    auto* searchGround = new kit::View(QRectF(0, top, page.width(), kSearchHeight));
    searchGround->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(searchGround);
    // A search box that opens the search page when touched; it never edits here.
    auto* search = new kit::Button(QRectF(10, 7, page.width() - 20, 30));
    AppStyle::buttonTitle(search, OffersStyle::searchBox().font);
    search->setBackgroundColor(AppStyle::Colour::page);
    search->setCornerRadius(15);
    search->setTitle(QStringLiteral("请输入楼盘名称或地址"));
    search->setTitleColor(OffersStyle::searchBox().colour);
    searchGround->addSubview(search);
    screen->searchField = search;

    // Coupons on the left, then group purchases and flash sales; the coupons are chosen first.
    auto* tabs = new TabStrip(QRectF(0, top + kSearchHeight, page.width(), kOfferTabHeight + 1),
                              PreferentialViewControllerModel::tabTitles(), OffersStyle::kindTabs());
    tabs->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(tabs);
    // The strip, the one table left visible below and the screen's starting tab all have to name
    // the coupons, or the marked tab and the rows would disagree.
    tabs->choose(PreferentialViewControllerModel::placeOf(PreferentialViewController::Coupons));
    screen->tabs = tabs;

    const double tabsBottom = top + kSearchHeight + kOfferTabHeight;

    // The strip is 1 taller than kOfferTabHeight, so the tables start 1 below tabsBottom. With top
    // at 64 the strip runs from 108 to 149, tabsBottom is 148 and the tables begin at 149; taking
    // the same 1 off the height keeps their lower edge at page.bottom().
    const QRectF tableFrame(0, tabsBottom + 1, page.width(), page.bottom() - tabsBottom - 1);
    for (int tab = PreferentialViewController::GroupPurchases; tab <= PreferentialViewController::Coupons; ++tab) {
        auto* table = new kit::TableView(tableFrame);
        table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
        table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
        table->setBackgroundColor(AppStyle::Colour::page);
        table->setDataSource(screen);
        table->setDelegate(screen);
        table->setHidden(tab != PreferentialViewController::Coupons);
        root->addSubview(table);
        screen->tables.at(tab) = table;
    }
    screen->setView(root);
}
