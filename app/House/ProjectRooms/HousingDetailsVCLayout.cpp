/*
 * Builds the views of the room page and hands them to the controller's outlets. The picture,
 * price, mortgage estimate, site plan and links are stacked downwards in a scroll view, while the
 * bar with the sales call and the subscribe button sits on the root and stays put as the content
 * scrolls. The panel builders take the y at which they start, and the first two return their
 * height so that the next start can be reckoned. Labels for the room's own figures start without
 * text and are filled by the controller's fillPage. Taps are bound by the controller, not here.
 */
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectRooms/ProjectRoomsStyle.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace {

constexpr double kPictureHeight = 170;
// Used for the bar and for the space the scroll view leaves above it, so the two keep fitting when
// the height changes.
constexpr double kPhoneBarHeight = 49;

kit::View* panel(kit::View* parent, const QRectF& frame)
{
    auto* view = new kit::View(frame);
    view->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(view);
    return view;
}

kit::Button* textButton(kit::View* parent, const QRectF& frame, const QString& title, const QColor& colour)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, ProjectRoomsStyle::pageButton().font, colour);
    button->setTitle(title);
    parent->addSubview(button);
    return button;
}

// Price, plans, layout and area, with the favourite mark. Returns the panel's height.
double buildPricePanel(HousingDetailsVC* controller, kit::View* scroll, double y, double width)
{
    auto* housing = panel(scroll, QRectF(0, y, width, 120));
    controller->housingView = housing;
    AppStyle::label(housing, QRectF(15, 10, 40, 30), ProjectRoomsStyle::totalCaption(), QStringLiteral("总价"));
    controller->totalPriceLabel = AppStyle::label(housing, QRectF(55, 8, 110, 32), ProjectRoomsStyle::total());
    // Starts at the right edge of the price label, 55 + 110 = 165, until fillPage moves it next to
    // the text.
    controller->priceUnitLabel =
        AppStyle::label(housing, QRectF(165, 10, 20, 30), ProjectRoomsStyle::totalUnit(), QStringLiteral("万"));
    auto* mark = textButton(housing, QRectF(width - 75, 10, 60, 26), QStringLiteral("收藏"), AppStyle::Colour::price);
    // Both titles are set once; buildTitle switches between them through the selected state alone.
    mark->setTitle(QStringLiteral("已收藏"), kit::Control::Selected);
    mark->setCornerRadius(3);
    mark->setBorder(1, AppStyle::Colour::price);
    controller->markBtn = mark;
    controller->preferentialLabel =
        AppStyle::label(housing, QRectF(15, 44, width - 30, 20), ProjectRoomsStyle::offer());
    controller->apartmenttypeLabel =
        AppStyle::label(housing, QRectF(15, 68, width - 30, 20), ProjectRoomsStyle::fact());
    controller->buildareaLabel = AppStyle::label(housing, QRectF(15, 92, width - 30, 20), ProjectRoomsStyle::fact());
    // Has to equal the height given to the panel above: the caller adds it to y, and a difference
    // would open a gap or make panels overlap.
    return 120;
}

// The mortgage estimate: down payment, loan and month, and the calculator. Returns its height.
double buildEstimatePanel(HousingDetailsVC* controller, kit::View* scroll, double y, double width)
{
    auto* loan = panel(scroll, QRectF(0, y, width, 150));
    AppStyle::label(loan, QRectF(15, 8, width - 30, 22), {AppStyle::Font::heading(), AppStyle::Colour::title},
                    QStringLiteral("房贷估算"));
    AppStyle::label(loan, QRectF(15, 30, width - 30, 18), {AppStyle::Font::caption(), AppStyle::Colour::muted},
                    QStringLiteral("七成贷款 · 20年 · 年利率6.15%"));
    // Three equal columns between margins of 15. At a width of 320 each is 290 / 3, about 96.7, so
    // they start at 15, 111.7 and 208.3.
    const double column = (width - 30) / 3;
    const QStringList captions{QStringLiteral("首付"), QStringLiteral("贷款"), QStringLiteral("月供")};
    for (int i = 0; i < 3; ++i)
        AppStyle::label(loan, QRectF(15 + i * column, 56, column, 18),
                        {AppStyle::Font::caption(), AppStyle::Colour::detail, Qt::AlignCenter}, captions[i]);
    // Captions end at 56 + 18 = 74, and the figures start at 76 in the same columns. The index
    // therefore has to follow the order of the captions.
    auto figure = [&](int i) {
        return AppStyle::label(loan, QRectF(15 + i * column, 76, column, 22), ProjectRoomsStyle::estimateFigure());
    };
    controller->paymentLabel = figure(0);
    // The middle column is the loan, in spite of the outlet's name.
    controller->totalpriceLabel = figure(1);
    controller->monthlypaymentsLabel = figure(2);
    auto* again =
        textButton(loan, QRectF(15, 108, width - 30, 32), QStringLiteral("重新计算"), AppStyle::Colour::white);
    again->setBackgroundColor(AppStyle::Colour::action);
    again->setCornerRadius(4);
    controller->againCalculateBtn = again;
    return 150;
}

// The site plan with the room's building, then the rules and the service line.
void buildPlanAndLinks(HousingDetailsVC* controller, kit::View* scroll, double y, double width)
{
    auto* location = panel(scroll, QRectF(0, y, width, 250));
    controller->locationtitlelabel =
        AppStyle::label(location, QRectF(15, 0, width - 30, 30), {AppStyle::Font::heading(), AppStyle::Colour::title},
                        QStringLiteral("楼栋位置"));
    // Fills the panel under its title, 30 + 220 = 250. It stays empty here; fillPicture puts the
    // web view into it, sized to this height.
    controller->locationView = new kit::View(QRectF(0, 30, width, 220));
    location->addSubview(controller->locationView);
    // Changes the local copy of y only; nothing follows the links, so no height is returned.
    y += 250 + 10;

    auto* links = panel(scroll, QRectF(0, y, width, 88));
    const auto link = [&](double top, const QString& title) {
        auto* button = textButton(links, QRectF(15, top, width - 30, 44), title, AppStyle::Colour::body);
        // The alignment is set as a plain field, and refresh comes after it so that the button
        // takes it up.
        button->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
        button->refresh();
        return button;
    };
    controller->SubscriptionBtn = link(0, QStringLiteral("认购须知"));
    // The second row starts at 44, and the two rows fill the panel's 88.
    controller->throughTrainBtn = link(44, QStringLiteral("客服直通车 ") + AppConfig::kServiceHotline);
}

// The bottom bar: the sales call and the subscribe button.
void buildBottomBar(HousingDetailsVC* controller, kit::View* root, double width)
{
    // Measured from the root's own height, so the bar ends at its lower edge.
    const double barY = root->frame().height() - kPhoneBarHeight;
    auto* bar = panel(root, QRectF(0, barY, width, kPhoneBarHeight));
    controller->btn_sallHouse = textButton(bar, QRectF(0, 0, width / 2, kPhoneBarHeight), QStringLiteral("售楼处电话"),
                                           AppStyle::Colour::price);
    // Shows when fillPage disables the button for want of a sales number.
    controller->btn_sallHouse->setTitleColor(AppStyle::Colour::muted, kit::Control::Disabled);
    auto* subscribe = new kit::Button(QRectF(width / 2, 0, width / 2, kPhoneBarHeight));
    bar->addSubview(subscribe);
    controller->immediatelySubscribeBtn = subscribe;
    // The text is a label inside the button and not its title, which is why showSubscribeState
    // colours it separately from the button.
    controller->labelImmediately = AppStyle::label(subscribe, QRectF(0, 0, width / 2, kPhoneBarHeight),
                                                   ProjectRoomsStyle::subscribe(), QStringLiteral("立即认购"));
}

}  // namespace

void buildHousingDetailsVC(HousingDetailsVC* controller)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // Hidden until the room has arrived.
    auto* scroll = new kit::ScrollView(AppStyle::Page::frameAbove(kPhoneBarHeight));
    scroll->setBackgroundColor(AppStyle::Colour::page);
    scroll->setContentSize(QSizeF(width, HousingDetailsVC::kContentHeight));
    scroll->setHidden(true);
    root->addSubview(scroll);
    controller->mainScrollView = scroll;
    // Where the content would be, after a failed load: a tap loads the room again.
    controller->reloadBtn = textButton(root, scroll->frame(), HousingDetailsVC::kReloadTitle, AppStyle::Colour::body);
    controller->reloadBtn->setHidden(true);

    // The picture, which opens full screen.
    auto* picture = new kit::ImageView(QRectF(0, 0, width, kPictureHeight));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    scroll->addSubview(picture);
    controller->ImageView = picture;
    // Added after the picture with the same frame, so it lies on top and takes the tap.
    controller->imageButton = new kit::Button(QRectF(0, 0, width, kPictureHeight));
    scroll->addSubview(controller->imageButton);

    // Running top of the next panel: 170, then 170 + 120 + 10 = 300, then 300 + 150 + 10 = 460.
    // The plan takes 260 with its gap and the links 88, which ends at 808, just inside
    // kContentHeight (810). A taller panel needs that constant raised, or the end can't be
    // scrolled to.
    double y = kPictureHeight;
    y += buildPricePanel(controller, scroll, y, width) + 10;
    y += buildEstimatePanel(controller, scroll, y, width) + 10;
    buildPlanAndLinks(controller, scroll, y, width);
    buildBottomBar(controller, root, width);

    // Handed over last, when the tree is complete and the outlets are set.
    controller->setView(root);
}
