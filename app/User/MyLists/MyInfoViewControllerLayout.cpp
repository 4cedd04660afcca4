/*
 * Builds the personal page's view tree in code and stores the widgets in the controller's outlets.
 * The coloured head, the grid of entries and the call button sit in one scroll view, while the
 * sign-in notice lies on the root and so stays put as the page scrolls. Vertical positions are
 * chained: the grid starts from the head's height, and the call button and extent marker follow
 * from the grid's foot. No taps are wired here, and the root becomes the controller's view only
 * after the outlets are filled.
 */
#include "User/MyLists/MyInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"
#include "User/MyLists/MyListsStyle.h"

namespace {

constexpr double kInfoHeadHeight = 150;
constexpr double kInfoEntryHeight = 90;
constexpr double kInfoGap = 6;

// Adds the button to `parent` itself, so the caller only has to store the result in its outlet.
kit::Button* infoTitledButton(kit::View* parent, const QRectF& frame, const QString& title, const QColor& ground)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, AppStyle::Font::barButton(), AppStyle::Colour::white);
    button->setTitle(title);
    button->setBackgroundColor(ground);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

// An entry of the grid: a coloured square whose title the screen adds.
kit::Button* infoEntry(kit::View* parent, const QRectF& frame, const QColor& ground)
{
    auto* button = new kit::Button(frame);
    button->setBackgroundColor(ground);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildMyInfoViewController(MyInfoViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();  // the notice is centred on the screen
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    controller->mainScrollerView = scroll;
    kit::View* content = scroll;

    // The head area: picture, name, and the account buttons of either state.
    auto* head = new kit::View(QRectF(0, 0, width, kInfoHeadHeight));
    head->setBackgroundColor(AppStyle::Colour::accent);
    content->addSubview(head);
    auto* picture = new kit::Button(QRectF(20, 30, 70, 70));
    head->addSubview(picture);
    // The picture rounds itself, with a smooth edge.
    auto* image = new kit::ImageView(QRectF(0, 0, 70, 70));
    image->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Half of the 70-point side, which turns the square into a circle. Clipping goes with it, so
    // that the image's corners are cut along that curve.
    image->setCornerRadius(35);
    image->setClipsToBounds(true);
    picture->addSubview(image);
    controller->headimgBtn = picture;
    controller->headImage = image;
    // Starting at 105 and 120 narrower than the page, the name ends 15 points short of the right
    // edge.
    controller->userName = AppStyle::label(head, QRectF(105, 40, width - 120, 24),
                                           AppStyle::TextStyle{AppStyle::Font::heading(), AppStyle::Colour::white});
    controller->btn_login =
        infoTitledButton(head, QRectF(105, 70, 80, 30), QStringLiteral("登录"), AppStyle::Colour::barButton);
    controller->btn_register =
        infoTitledButton(head, QRectF(195, 70, 80, 30), QStringLiteral("注册"), AppStyle::Colour::barButton);
    // Chat and the consultant take the very frames of sign-in and registration, so only one pair
    // may show at a time. The layout hides neither; that choice belongs to the login state.
    controller->btn_chat =
        infoTitledButton(head, QRectF(105, 70, 80, 30), QStringLiteral("我的消息"), AppStyle::Colour::barButton);
    controller->btn_online =
        infoTitledButton(head, QRectF(195, 70, 80, 30), QStringLiteral("在线顾问"), AppStyle::Colour::barButton);

    // The eight entries, four to a row.
    const QColor grounds[] = {AppStyle::Colour::tagOffer,   AppStyle::Colour::barButton,   AppStyle::Colour::tagRush,
                              AppStyle::Colour::offerGroup, AppStyle::Colour::queueIcon,   AppStyle::Colour::tagTest,
                              AppStyle::Colour::score,      AppStyle::Colour::compareBadge};
    // Paired with `grounds` by index, and the index also fixes the place in the grid. Moving an
    // entry means moving its colour in the other array too.
    QPointer<kit::Button>* outlets[] = {&controller->marketBtn,  &controller->orderBtn,  &controller->markBtn,
                                        &controller->carBtn,     &controller->moneyBtn,  &controller->calculatorBtn,
                                        &controller->commentBtn, &controller->historyBtn};
    // Four columns need five gaps, counting both margins: a 375-point page gives (375 - 30) / 4 =
    // 86.25 a side. Index 5 then falls in column 1, row 1, at x = 6 + 92.25 = 98.25 and y = 156 +
    // 96 = 252.
    const double side = (width - kInfoGap * 5) / 4;
    const double gridTop = kInfoHeadHeight + kInfoGap;
    for (int i = 0; i < 8; ++i) {
        const int column = i % 4;
        const int row = i / 4;
        const QRectF frame(kInfoGap + column * (side + kInfoGap), gridTop + row * (kInfoEntryHeight + kInfoGap), side,
                           kInfoEntryHeight);
        *outlets[i] = infoEntry(content, frame, grounds[i]);
    }
    // Includes the gap after the second row: 156 + 2 * 96 = 348, so the call button spans 358 to
    // 398.
    const double gridBottom = gridTop + 2 * (kInfoEntryHeight + kInfoGap);

    controller->btn_call = infoTitledButton(content, QRectF(kInfoGap, gridBottom + 10, width - 2 * kInfoGap, 40),
                                            QStringLiteral("客服电话"), AppStyle::Colour::action);

    // The notice over the grid, hidden at rest.
    auto* notice = AppStyle::label(root, QRectF((width - 160) / 2, screen.height() / 2 - 20, 160, 40),
                                   MyListsStyle::signInNotice(), QStringLiteral("请先登录"));
    notice->setBackgroundColor(AppStyle::Colour::captionGround);
    // Both hidden and transparent, so showing the notice takes undoing both.
    notice->setHidden(true);
    notice->setAlpha(0);
    controller->label_login = notice;

    // The scroll extent's marker: its origin gives the content's width and height.
    auto* marker = new kit::View(QRectF(width, gridBottom + 60, 0, 0));
    // Its y is 348 + 60 = 408, which leaves 10 points under the call button. With no size of its
    // own it draws nothing.
    content->addSubview(marker);
    controller->loginSucView = marker;
    controller->setView(root);
}
