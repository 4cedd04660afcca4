/*
 * Builds the chat's views in code: the conversation, a hidden strip over its top, and under it the
 * bar with the face button, the field and the send button. Each part that the controller works
 * with later is stored in one of its outlets, and the finished tree is handed over last;
 * viewDidLoad then attaches the behaviour.
 */
#include "IMChat/ChatScreen/ChatViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "IMChat/ChatScreen/ChatScreenStyle.h"

void buildChatViewController(ChatViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double barHeight = ChatViewController::kBarHeight;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::chatGround);

    // Between the navigation bar and the talk bar, so no bubble sits under either.
    const double top = page.top();
    // On a page from 64 to 568 the table is 568 - 64 - 50 = 454 high and the bar starts at 518,
    // right under it.
    auto* table = new kit::TableView(QRectF(0, top, page.width(), page.bottom() - top - barHeight));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::chatGround);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setAllowsSelection(false);
    root->addSubview(table);
    controller->mainTable = table;

    // Shown over the conversation's top (which then starts under it) once a message did not go.
    kit::Label* reason = AppStyle::label(root, QRectF(0, top, page.width(), ChatViewController::kNotSentStripHeight),
                                         ChatScreenStyle::notSentReason());
    reason->setBackgroundColor(AppStyle::Colour::notSentGround);
    reason->setAutoresizingMask(kit::View::FlexibleWidth);
    // Has to start hidden, because the table starts at the same top and only showNotSentReason
    // moves it down.
    reason->setHidden(true);
    controller->notSentReasonLab = reason;

    auto* bar = new kit::View(QRectF(0, page.bottom() - barHeight, page.width(), barHeight));
    bar->setBackgroundColor(AppStyle::Colour::toolbar);
    // The bar keeps its height and sticks to the bottom when the page grows, while the table's
    // flexible height takes up the difference.
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    auto* line = new kit::View(QRectF(0, 0, page.width(), AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::toolbarLine);
    bar->addSubview(line);
    root->addSubview(bar);
    controller->talkBarView = bar;

    auto* face = new kit::Button(QRectF(6, 8, 34, 34));
    face->setBackgroundImage(kit::Image::named(QStringLiteral("chat_bar_emjo")));
    bar->addSubview(face);
    controller->faceBtn = face;

    constexpr double kSendWidth = 52;
    // On a page 320 wide the field is 320 - 46 - 52 - 14 = 208 wide and ends at 254, which leaves
    // 8 before the send button at 262.
    auto* field = new kit::TextField(QRectF(46, 8, page.width() - 46 - kSendWidth - 14, 34));
    field->setBackgroundColor(AppStyle::Colour::white);
    field->setBorder(1, AppStyle::Colour::inputBorder());
    field->setCornerRadius(5);
    bar->addSubview(field);
    controller->txtField = field;

    auto* send = new kit::Button(QRectF(page.width() - kSendWidth - 6, 8, kSendWidth, 34));
    send->setTitle(ChatViewController::kSendTitle);
    send->setTitleColor(AppStyle::Colour::white);
    AppStyle::buttonTitle(send, AppStyle::Font::button());
    send->setBackgroundColor(AppStyle::Colour::send);
    send->setCornerRadius(4);
    bar->addSubview(send);
    controller->sendBtn = send;

    controller->setView(root);
}
