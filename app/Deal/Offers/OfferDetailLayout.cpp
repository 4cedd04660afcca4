// The layouts of the coupon detail and the group-purchase detail, on the head they share.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Offers/OffersStyle.h"

namespace {

// Height of the scrollable content until the description has loaded. The group page's web view is
// sized to end exactly here, and the coupon page's last block ends at 640 + 40 = 680.
// OfferDetailScreen::webViewDidFinishLoad later replaces it with the measured height.
constexpr double kDetailContentHeight = 720;

kit::View* detailBlock(kit::ScrollView* scroll, double y, double height)
{
    auto* block = new kit::View(QRectF(0, y, scroll->frame().width(), height));
    block->setBackgroundColor(AppStyle::Colour::white);
    scroll->addSubview(block);
    return block;
}

// A figure of the block: its caption at (x, y) and the value label it answers, from `valueX`.
kit::Label* detailFigure(kit::View* block, double x, double y, const QString& caption, double valueX, double valueWidth,
                         const AppStyle::TextStyle& style)
{
    // The caption keeps a frame 70 wide even where the value starts sooner: with x 10 and valueX
    // 50 the two frames share 30 points. A new caption's text therefore has to fit into the space
    // before `valueX`.
    AppStyle::label(block, QRectF(x, y, 70, 22), OffersStyle::figureCaption(), caption);
    // Only the value label is answered, as the caption's text is set once and no outlet needs it.
    return AppStyle::label(block, QRectF(valueX, y, valueWidth, 22), style);
}

kit::Button* detailButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, OffersStyle::detailButton().font, OffersStyle::detailButton().colour);
    button->setTitle(title);
    button->setBackgroundColor(AppStyle::Colour::offerButton);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

}  // namespace

// Has to run before anything else of a page is built: it sets the screen's view and
// `mainScrollView`, which both builders read straight after. `blockHeight` must hold the page's
// lowest item: the coupon's button ends at 116 + 30 = 146 of 150, the group's at 138 + 28 = 166 of
// 170.
kit::View* buildOfferDetailHead(OfferDetailScreen* screen, double blockHeight)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    scroll->setContentSize(QSizeF(scroll->frame().width(), kDetailContentHeight));
    screen->setView(root);
    screen->mainScrollView = scroll;

    auto* picture = new kit::ImageView(QRectF(0, 0, scroll->frame().width(), 160));
    // Aspect fill scales the picture until it covers the frame, so one side can stick out. Without
    // the clipping below, that part would be drawn outside the picture's 160 points.
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    scroll->addSubview(picture);
    screen->imgView_top = picture;

    kit::View* block = detailBlock(scroll, 170, blockHeight);
    screen->label_title =
        AppStyle::label(block, QRectF(10, 8, 300, 24), {AppStyle::Font::heading(), AppStyle::Colour::title});
    return block;
}

void buildFavorableDetailViewController(FavorableDetailViewController* screen)
{
    kit::View* block = buildOfferDetailHead(screen, 150);
    kit::ScrollView* scroll = screen->mainScrollView;
    screen->label_buy_price = detailFigure(block, 10, 38, QStringLiteral("价格:"), 50, 100, OffersStyle::couponPrice());
    // Made without text and in the caption's style, so what stands before the favorable price is
    // left for the page to fill in.
    screen->label_show_price = AppStyle::label(block, QRectF(160, 38, 60, 22), OffersStyle::figureCaption());
    screen->label_favorable_price = AppStyle::label(block, QRectF(215, 38, 100, 22), OffersStyle::couponPrice());
    screen->label_time = detailFigure(block, 10, 64, QStringLiteral("有效期:"), 60, 250, OffersStyle::figure());
    screen->label_had_count =
        detailFigure(block, 10, 90, QStringLiteral("剩余数量:"), 75, 60, OffersStyle::couponsLeft());
    screen->label_buy_count = detailFigure(block, 160, 90, QStringLiteral("已售数量:"), 225, 60, OffersStyle::figure());
    screen->btn_now_apply = detailButton(block, QRectF(10, 116, 300, 30), QStringLiteral("立即购买"));
    // The figures end at 170 + 150 = 320, so this starts 10 below them. Its y lasts, while the
    // height of 300 is only a start that the loaded page replaces.
    screen->contentWebView = new kit::WebView(QRectF(0, 330, scroll->frame().width(), 300));
    scroll->addSubview(screen->contentWebView);
    kit::View* active = detailBlock(scroll, 640, 40);
    screen->view_active = active;
    // The button takes the block's whole bounds, so a tap anywhere on the row counts, not just one
    // on the words.
    auto* rules = new kit::Button(active->bounds());
    AppStyle::buttonTitle(rules, OffersStyle::couponRulesLink().font, OffersStyle::couponRulesLink().colour);
    rules->setTitle(QStringLiteral("优惠券使用规则 ›"));
    active->addSubview(rules);
    screen->btn_rules = rules;
}

void buildGroupDetailViewController(GroupDetailViewController* screen)
{
    kit::View* block = buildOfferDetailHead(screen, 170);
    kit::ScrollView* scroll = screen->mainScrollView;
    // Added before the name and the chevron, so that both are drawn over it. It has no title of
    // its own and serves as the tap area of the whole line, from 34 to 60.
    auto* house = new kit::Button(QRectF(0, 34, block->frame().width(), 26));
    block->addSubview(house);
    screen->btn_house = house;
    screen->label_name = AppStyle::label(block, QRectF(10, 36, 280, 22), OffersStyle::groupProject());
    AppStyle::label(block, QRectF(295, 36, 15, 22), OffersStyle::chevron(), QStringLiteral("›"));
    screen->label_price = detailFigure(block, 10, 62, QStringLiteral("均价:"), 50, 200, OffersStyle::groupFigure());
    screen->label_end_time = detailFigure(block, 10, 88, QStringLiteral("报名截止:"), 75, 200, OffersStyle::figure());
    screen->label_person_count =
        detailFigure(block, 10, 114, QStringLiteral("已报名:"), 60, 100, OffersStyle::groupFigure());
    screen->btn_now_apply = detailButton(block, QRectF(10, 138, 300, 28), QStringLiteral("我要报名"));
    // The block ends at 170 + 170 = 340, and 350 keeps the same gap of 10 as on the coupon page.
    screen->contentWebView = new kit::WebView(QRectF(0, 350, scroll->frame().width(), kDetailContentHeight - 350));
    scroll->addSubview(screen->contentWebView);
}
