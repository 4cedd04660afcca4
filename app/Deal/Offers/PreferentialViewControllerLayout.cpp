#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "Deal/Offers/OffersStyle.h"

namespace {

constexpr double kSearchHeight = 44;
constexpr double kOfferTabHeight = 40;

kit::Button* offerTabButton(kit::View* parent, double x, double width, const QString& title)
{
    auto* button =
        new kit::Button(QRectF(x, AppStyle::Metric::navigationBarBottom + kSearchHeight, width, kOfferTabHeight));
    AppStyle::buttonTitle(button, AppStyle::Font::filterTab(), AppStyle::Colour::body);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::price, kit::Control::Selected);
    button->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(button);
    return button;
}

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

    const double width = page.width() / 3;
    screen->preferentialButton = offerTabButton(root, 0, width, QStringLiteral("优惠券"));
    screen->groupbuyingButton = offerTabButton(root, width, width, QStringLiteral("团购"));
    screen->seckillButton = offerTabButton(root, 2 * width, width, QStringLiteral("秒杀"));
    screen->preferentialButton->setSelected(true);

    const double tabsBottom = top + kSearchHeight + kOfferTabHeight;
    screen->label_back = AppStyle::label(root, QRectF(0, tabsBottom, page.width(), 1), OffersStyle::tabLine());
    screen->label_back->setBackgroundColor(AppStyle::Colour::hairline);
    screen->label_show = AppStyle::label(root, QRectF(0, tabsBottom, width, 1), OffersStyle::tabLine());
    screen->label_show->setBackgroundColor(AppStyle::Colour::price);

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
