#include "House/ProjectRooms/HousingDetailsVC.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kPictureHeight = 170;
constexpr double kBottomBarHeight = 49;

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
    button->titleLabel()->setFont(kit::Font::system(14));
    button->setTitle(title);
    button->setTitleColor(colour);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildHousingDetailsVC(HousingDetailsVC* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);

    auto* scroll = new kit::ScrollView(QRectF(0, top, width, screen.height() - top - kBottomBarHeight));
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
    controller->imageButton = new kit::Button(QRectF(0, 0, width, kPictureHeight));
    scroll->addSubview(controller->imageButton);

    // Price, plans, layout and area.
    double y = kPictureHeight;
    auto* housing = panel(scroll, QRectF(0, y, width, 120));
    controller->housingView = housing;
    AppStyle::label(housing, QRectF(15, 10, 40, 30), {kit::Font::system(14), AppStyle::Colour::body},
                    QStringLiteral("总价"));
    controller->totalPriceLabel =
        AppStyle::label(housing, QRectF(55, 8, 110, 32), {kit::Font::boldSystem(24), AppStyle::Colour::price});
    controller->priceUnitLabel = AppStyle::label(
        housing, QRectF(165, 10, 20, 30), {kit::Font::system(14), AppStyle::Colour::price}, QStringLiteral("万"));
    auto* mark = textButton(housing, QRectF(width - 75, 10, 60, 26), QStringLiteral("收藏"), AppStyle::Colour::price);
    mark->setTitle(QStringLiteral("已收藏"), kit::Control::Selected);
    mark->setCornerRadius(3);
    mark->setBorder(1, AppStyle::Colour::price);
    controller->markBtn = mark;
    controller->preferentialLabel =
        AppStyle::label(housing, QRectF(15, 44, width - 30, 20), {kit::Font::system(13), AppStyle::Colour::orange});
    controller->apartmenttypeLabel =
        AppStyle::label(housing, QRectF(15, 68, width - 30, 20), {kit::Font::system(13), AppStyle::Colour::body});
    controller->buildareaLabel =
        AppStyle::label(housing, QRectF(15, 92, width - 30, 20), {kit::Font::system(13), AppStyle::Colour::body});
    y += 120 + 10;

    // The mortgage estimate.
    auto* loan = panel(scroll, QRectF(0, y, width, 150));
    AppStyle::label(loan, QRectF(15, 8, width - 30, 22), {AppStyle::Font::heading(), AppStyle::Colour::title},
                    QStringLiteral("房贷估算"));
    AppStyle::label(loan, QRectF(15, 30, width - 30, 18), {kit::Font::system(12), AppStyle::Colour::muted},
                    QStringLiteral("七成贷款 · 20年 · 年利率6.15%"));
    const double column = (width - 30) / 3;
    const QStringList captions{QStringLiteral("首付"), QStringLiteral("贷款"), QStringLiteral("月供")};
    for (int i = 0; i < 3; ++i)
        AppStyle::label(loan, QRectF(15 + i * column, 56, column, 18),
                        {kit::Font::system(12), AppStyle::Colour::detail}, captions[i])
            ->setTextAlignment(Qt::AlignCenter);
    auto figure = [&](int i) {
        auto* view = AppStyle::label(loan, QRectF(15 + i * column, 76, column, 22),
                                     {kit::Font::boldSystem(14), AppStyle::Colour::price});
        view->setTextAlignment(Qt::AlignCenter);
        return view;
    };
    controller->paymentLabel = figure(0);
    controller->totalpriceLabel = figure(1);
    controller->monthlypaymentsLabel = figure(2);
    auto* again =
        textButton(loan, QRectF(15, 108, width - 30, 32), QStringLiteral("重新计算"), AppStyle::Colour::white);
    again->setCornerRadius(4);
    controller->againCalculateBtn = again;
    y += 150 + 10;

    // The site plan with the room's building.
    auto* location = panel(scroll, QRectF(0, y, width, 250));
    controller->locationtitlelabel =
        AppStyle::label(location, QRectF(15, 0, width - 30, 30), {AppStyle::Font::heading(), AppStyle::Colour::title},
                        QStringLiteral("楼栋位置"));
    controller->locationView = new kit::View(QRectF(0, 30, width, 220));
    location->addSubview(controller->locationView);
    y += 250 + 10;

    // Rules and the service line.
    auto* links = panel(scroll, QRectF(0, y, width, 88));
    controller->SubscriptionBtn =
        textButton(links, QRectF(15, 0, width - 30, 44), QStringLiteral("认购须知"), AppStyle::Colour::body);
    controller->SubscriptionBtn->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
    controller->SubscriptionBtn->refresh();
    controller->throughTrainBtn =
        textButton(links, QRectF(15, 44, width - 30, 44), QStringLiteral("客服直通车 ") + AppConfig::kServiceHotline,
                   AppStyle::Colour::body);
    controller->throughTrainBtn->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
    controller->throughTrainBtn->refresh();

    // The bottom bar.
    const double barY = screen.height() - kBottomBarHeight;
    auto* bar = panel(root, QRectF(0, barY, width, kBottomBarHeight));
    controller->btn_sallHouse = textButton(bar, QRectF(0, 0, width / 2, kBottomBarHeight), QStringLiteral("售楼处电话"),
                                           AppStyle::Colour::price);
    controller->btn_sallHouse->setTitleColor(AppStyle::Colour::muted, kit::Control::Disabled);
    auto* subscribe = new kit::Button(QRectF(width / 2, 0, width / 2, kBottomBarHeight));
    bar->addSubview(subscribe);
    controller->immediatelySubscribeBtn = subscribe;
    auto* subscribeText = new kit::Label(QRectF(0, 0, width / 2, kBottomBarHeight));
    subscribeText->setText(QStringLiteral("立即认购"));
    subscribeText->setFont(kit::Font::boldSystem(16));
    subscribeText->setTextColor(AppStyle::Colour::white);
    subscribeText->setTextAlignment(Qt::AlignCenter);
    subscribe->addSubview(subscribeText);
    controller->labelImmediately = subscribeText;

    controller->setView(root);
}
