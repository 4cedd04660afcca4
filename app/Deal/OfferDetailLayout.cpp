// The layouts of the coupon detail and the group-purchase detail.
#include "AppShell/AppStyle.h"
#include "Deal/FavorableDetailViewController.h"
#include "Deal/GroupDetailViewController.h"
#include "kit/ui/Font.h"
#include "kit/ui/Window.h"

namespace {

// Both pages share this fixed content height, whatever the screen's height. The coupon page's last
// block ends at 640 + 40 = 680, and the group page sizes its web view to end exactly at 720. A
// block placed lower needs a larger value here, or the user can't scroll to its end.
constexpr double kDetailContentHeight = 720;

// Installs the root as the screen's view and returns the scroll view inside it, which is where the
// builders add everything else. Because the scroll view starts at the navigation bar's lower edge,
// the y values the builders use count from there and not from the top of the screen.
kit::ScrollView* detailGround(kit::ViewController* screen)
{
    const QSizeF size = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(0, 0, size.width(), size.height()));
    root->setBackgroundColor(AppStyle::Colour::page);
    const double top = AppStyle::Metric::navigationBarBottom;
    // Taking `top` off the height puts the scroll view's lower edge on the screen's. At full
    // height its last `top` points would lie below the screen, and the end of the content with
    // them.
    auto* scroll = new kit::ScrollView(QRectF(0, top, size.width(), size.height() - top));
    scroll->setBackgroundColor(AppStyle::Colour::page);
    scroll->setContentSize(QSizeF(size.width(), kDetailContentHeight));
    root->addSubview(scroll);
    screen->setView(root);
    return scroll;
}

// The picture fills 0 to 160 of the content. Both builders place their first block at 170, so a
// 10-point strip of the page colour shows between the two.
kit::ImageView* detailPicture(kit::ScrollView* scroll)
{
    auto* picture = new kit::ImageView(QRectF(0, 0, scroll->frame().width(), 160));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Aspect fill enlarges the image until it covers the frame, so one side can stick out. Without
    // clipping, that part would be drawn outside the picture's frame.
    picture->setClipsToBounds(true);
    scroll->addSubview(picture);
    return picture;
}

// `y` counts within the scroll content, while what is put into the block counts from the block's
// own top: a label at 38 in a block at 170 appears at 208.
kit::View* detailBlock(kit::ScrollView* scroll, double y, double height)
{
    auto* block = new kit::View(QRectF(0, y, scroll->frame().width(), height));
    block->setBackgroundColor(AppStyle::Colour::white);
    scroll->addSubview(block);
    return block;
}

// The frame is 70 wide whatever the text. A caption at x 10 reaches to 80 although the price
// beside it starts at 50, so the text itself must be short enough to end before its value begins.
kit::Label* detailCaption(kit::View* parent, double x, double y, const QString& text)
{
    return AppStyle::label(parent, QRectF(x, y, 70, 22), AppStyle::text(13, AppStyle::Colour::muted), text);
}

// Sets only the look. The tap is connected by the screen once the button is in its outlet, as
// FavorableDetailViewController::viewDidLoad does.
kit::Button* detailButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    button->titleLabel()->setFont(kit::Font::boldSystem(16));
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::white);
    button->setBackgroundColor(AppStyle::Colour::offerButton);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

}  // namespace

// Runs from loadView and fills the outlets that viewDidLoad and showDetail use without a null
// check, so each of those has to be set here. Down the page: picture 0 to 160, figures 170 to 320,
// web view 330 to 630, rules row 640 to 680.
void buildFavorableDetailViewController(FavorableDetailViewController* screen)
{
    kit::ScrollView* scroll = detailGround(screen);
    screen->mainScrollView = scroll;
    screen->imgView_top = detailPicture(scroll);
    kit::View* block = detailBlock(scroll, 170, 150);
    screen->label_title =
        AppStyle::label(block, QRectF(10, 8, 300, 24), {AppStyle::Font::heading(), AppStyle::Colour::title});
    detailCaption(block, 10, 38, QStringLiteral("价格:"));
    screen->label_buy_price =
        AppStyle::label(block, QRectF(50, 38, 100, 22), AppStyle::text(15, AppStyle::Colour::price));
    // This label and the next are a pair: showDetail writes the caption of the coupon's value here
    // and the amount into label_favorable_price.
    screen->label_show_price =
        AppStyle::label(block, QRectF(160, 38, 60, 22), AppStyle::text(13, AppStyle::Colour::muted));
    screen->label_favorable_price =
        AppStyle::label(block, QRectF(215, 38, 100, 22), AppStyle::text(15, AppStyle::Colour::price));
    detailCaption(block, 10, 64, QStringLiteral("有效期:"));
    screen->label_time = AppStyle::label(block, QRectF(60, 64, 250, 22), AppStyle::text(13, AppStyle::Colour::body));
    detailCaption(block, 10, 90, QStringLiteral("剩余数量:"));
    screen->label_had_count =
        AppStyle::label(block, QRectF(75, 90, 60, 22), AppStyle::text(13, AppStyle::Colour::offerLeft));
    detailCaption(block, 160, 90, QStringLiteral("已售数量:"));
    screen->label_buy_count =
        AppStyle::label(block, QRectF(225, 90, 60, 22), AppStyle::text(13, AppStyle::Colour::body));
    screen->btn_now_apply = detailButton(block, QRectF(10, 116, 300, 30), QStringLiteral("立即购买"));
    screen->contentWebView = new kit::WebView(QRectF(0, 330, scroll->frame().width(), 300));
    scroll->addSubview(screen->contentWebView);
    kit::View* active = detailBlock(scroll, 640, 40);
    // The whole row is kept as an outlet besides its button, because belowContent() returns it as
    // the view that lies under the web view.
    screen->view_active = active;
    // Taking the block's bounds makes the full 40-point row the button, not just the words on it.
    auto* rules = new kit::Button(active->bounds());
    rules->titleLabel()->setFont(kit::Font::system(14));
    rules->setTitle(QStringLiteral("优惠券使用规则 ›"));
    rules->setTitleColor(AppStyle::Colour::body);
    active->addSubview(rules);
    screen->btn_rules = rules;
}

// Same plan as the coupon page, but the block is 20 points taller and no row follows the web view,
// which takes all the content that is left.
void buildGroupDetailViewController(GroupDetailViewController* screen)
{
    kit::ScrollView* scroll = detailGround(screen);
    screen->mainScrollView = scroll;
    screen->imgView_top = detailPicture(scroll);
    kit::View* block = detailBlock(scroll, 170, 170);
    screen->label_title =
        AppStyle::label(block, QRectF(10, 8, 300, 24), {AppStyle::Font::heading(), AppStyle::Colour::title});
    // The button has no title and goes in before the labels, so the name and the arrow are drawn
    // over it. It spans 34 to 60 and they span 36 to 58, which keeps the row's text inside the
    // button's area.
    auto* house = new kit::Button(QRectF(0, 34, block->frame().width(), 26));
    block->addSubview(house);
    screen->btn_house = house;
    screen->label_name = AppStyle::label(block, QRectF(10, 36, 280, 22), AppStyle::text(14, AppStyle::Colour::body));
    AppStyle::label(block, QRectF(295, 36, 15, 22), AppStyle::text(16, AppStyle::Colour::muted), QStringLiteral("›"));
    detailCaption(block, 10, 62, QStringLiteral("均价:"));
    screen->label_price = AppStyle::label(block, QRectF(50, 62, 200, 22), AppStyle::text(14, AppStyle::Colour::price));
    detailCaption(block, 10, 88, QStringLiteral("报名截止:"));
    screen->label_end_time =
        AppStyle::label(block, QRectF(75, 88, 200, 22), AppStyle::text(13, AppStyle::Colour::body));
    detailCaption(block, 10, 114, QStringLiteral("已报名:"));
    screen->label_person_count =
        AppStyle::label(block, QRectF(60, 114, 100, 22), AppStyle::text(14, AppStyle::Colour::price));
    screen->btn_now_apply = detailButton(block, QRectF(10, 138, 300, 28), QStringLiteral("我要报名"));
    // The height follows from the constant: 720 - 350 = 370. The top is a plain number that has to
    // stay below the block's end at 170 + 170 = 340.
    screen->contentWebView = new kit::WebView(QRectF(0, 350, scroll->frame().width(), kDetailContentHeight - 350));
    scroll->addSubview(screen->contentWebView);
}
