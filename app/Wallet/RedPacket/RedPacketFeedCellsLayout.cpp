// The layouts of the red-packet feed cells and the section header. Frames that depend on the
// texts are set again by each cell's layoutSubviews, from the same measures as its height.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Wallet/RedPacket/BuyHouseRedPacketHeadView.h"
#include "Wallet/RedPacket/RedPacketFeedCells.h"
#include "Wallet/RedPacket/RedPacketFeedModel.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"
#include "Wallet/RedPacket/RedPacketStyle.h"

namespace Feed = RedPacketFeedModel;
namespace C = AppStyle::Colour;

namespace {

// The caller gives only top and height; width and side inset come from the feed model, so each
// card in this file is as wide as the measured heights assume. The card carries kCardTag, which
// QVBaseTableViewCell declares, and belongs to the parent once added.
kit::View* feedCard(kit::View* parent, double top, double height)
{
    auto* card = new kit::View(QRectF(Feed::kCardInset, top, Feed::cardWidth(), height));
    card->setBackgroundColor(C::white);
    card->setTag(QVBaseTableViewCell::kCardTag);
    parent->addSubview(card);
    return card;
}

kit::Label* feedWrappingLabel(kit::View* parent, const QRectF& frame, const AppStyle::TextStyle& style)
{
    kit::Label* label = AppStyle::label(parent, frame, style);
    // Zero lines means no limit: the text wraps within the frame's width, and the frame's height
    // is only a starting value until the text has been measured.
    label->setNumberOfLines(0);
    return label;
}

// The bar at a notice's foot that says the card opens more, and the button over the whole card.
kit::Button* feedDetailsBar(kit::View* card)
{
    // The bar is placed from the card's current height, so the card must already have its size. A
    // 100-point card puts the 40-point bar at 60; the flexible top margin then keeps it at the
    // foot when the card grows or shrinks.
    const double width = card->frame().width();
    auto* bar =
        new kit::View(QRectF(0, card->frame().height() - Feed::kDetailsBarHeight, width, Feed::kDetailsBarHeight));
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    auto* line = new kit::View(QRectF(Feed::kCardInset, 0, width - 2 * Feed::kCardInset, AppStyle::Metric::hairline));
    line->setBackgroundColor(C::border);
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    bar->addSubview(line);
    AppStyle::label(bar, QRectF(Feed::kCardInset, 0, 120, Feed::kDetailsBarHeight), RedPacketStyle::detailsBar(),
                    QStringLiteral("查看详情"));
    // The arrow is centred in the 40-point bar, 13 above, 14 of picture and 13 below, and its
    // flexible left margin holds it to the right edge.
    auto* arrow = new kit::ImageView(QRectF(width - Feed::kCardInset - 8, 13, 8, 14));
    arrow->setImage(kit::Image::named(QStringLiteral("more_acc")));
    arrow->setAutoresizingMask(kit::View::FlexibleLeftMargin);
    bar->addSubview(arrow);
    card->addSubview(bar);
    // Added after the bar, the button lies over it and over whatever the card already holds, so a
    // tap anywhere on the card reaches it. It takes the card's size at this moment and is given no
    // resizing mask here, so a change of the card's height has to be passed on to it.
    auto* button = new kit::Button(card->bounds());
    card->addSubview(button);
    return button;
}

kit::Button* feedActivityButton(kit::View* parent, const QString& title)
{
    // Only the size counts here. The origin is a placeholder, because the button's place depends
    // on the row's height, which is known once the title is measured.
    auto* button = new kit::Button(QRectF(0, 0, Feed::kActivityButtonWidth, 30));
    AppStyle::buttonTitle(button, RedPacketStyle::activityButton().font, RedPacketStyle::activityButton().colour);
    button->setTitle(title);
    // The title stays white when the button is disabled; otherwise it would depend on the
    // control's own disabled colour against the changed background.
    button->setTitleColor(C::white, kit::Control::Disabled);
    button->setBackgroundColor(C::redPacket);
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    parent->addSubview(button);
    return button;
}

void feedRowFootLine(kit::TableViewCell* cell)
{
    // The line is placed from the cell's frame, so the cell must be given its frame before this is
    // called. The flexible top margin keeps the line at the foot when the row takes its measured
    // height.
    auto* line = new kit::View(QRectF(Feed::kPadding, cell->frame().height() - AppStyle::Metric::hairline,
                                      cell->frame().width() - 2 * Feed::kPadding, AppStyle::Metric::hairline));
    line->setBackgroundColor(C::border);
    line->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    cell->contentView()->addSubview(line);
}

// A notice's time, card, caption and text; the cell adds what it shows under the text.
void buildFeedNoticeCard(RedPacketNoticeCell* cell, double rowHeight)
{
    // The row height passed in is provisional, but the card is derived from it: 50 points above
    // for the time and 10 below, so a row of 160 gives a card of 100. The outlets set here must
    // exist before the details bar is added, since that needs the card.
    cell->setFrame(QRectF(0, 0, Feed::rowWidth(), rowHeight));
    kit::View* c = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(c, Feed::kTimeTop);
    kit::View* card = feedCard(c, Feed::kCardTopWithTime, rowHeight - Feed::kCardTopWithTime - Feed::kRowBottom);
    cell->card = card;
    cell->descriptionLabel = AppStyle::label(card, QRectF(Feed::kCardInset, Feed::kPadding, 260, Feed::kCaptionHeight),
                                             AppStyle::TextStyle{Feed::captionFont(), C::title});
    // The top of 42 is the padding of 12, the caption's 22 and a gap of 8, the same sum the notice
    // heights in the feed model use. Changing one without the other would cut off the text or
    // leave a gap.
    cell->contentLabel = feedWrappingLabel(card, QRectF(Feed::kCardInset, 42, Feed::contentWidth(), 20),
                                           AppStyle::TextStyle{Feed::contentFont(), C::detail});
}

}  // namespace

// Builds the block from top to bottom: heading strip, inner table, more button. The frames are
// starting values, since the number of rows shown, the hidden time and the hidden button all
// change them later. The table gets no data source or delegate here.
void buildHKRedPacketCell(HKRedPacketCell* cell)
{
    cell->setFrame(QRectF(0, 0, Feed::rowWidth(), 200));
    kit::View* c = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(c, Feed::kTimeTop);
    kit::View* card = feedCard(c, Feed::kCardTopWithTime, 140);
    cell->card = card;
    auto* head = new kit::View(QRectF(0, 0, Feed::cardWidth(), Feed::kBlockHeadHeight));
    head->setBackgroundColor(C::redPacket);
    head->setAutoresizingMask(kit::View::FlexibleWidth);
    // A 20-point mark at 12 is centred in the 44-point strip; the heading then starts at 40, which
    // is 8 points past the mark's right edge.
    auto* mark = new kit::ImageView(QRectF(Feed::kPadding, 12, 20, 20));
    mark->setImage(kit::Image::named(QStringLiteral("redpacket_mark")));
    head->addSubview(mark);
    AppStyle::label(head, QRectF(Feed::kPadding + 28, 0, 200, Feed::kBlockHeadHeight),
                    AppStyle::TextStyle{AppStyle::Font::heading(), C::white}, QStringLiteral("红包来啦，先到先得"));
    card->addSubview(head);
    auto* table =
        new kit::TableView(QRectF(0, Feed::kBlockHeadHeight, Feed::cardWidth(), 60), kit::TableView::Style::Plain);
    table->setBackgroundColor(C::white);
    card->addSubview(table);
    cell->myTableView = table;
    auto* more = new kit::Button(QRectF(0, Feed::kBlockHeadHeight + 60, Feed::cardWidth(), Feed::kMoreButtonHeight));
    AppStyle::buttonTitle(more, RedPacketStyle::moreButton().font, RedPacketStyle::moreButton().colour);
    more->setTitle(QStringLiteral("查看更多红包"));
    more->setTitleColor(C::barButtonPressed, kit::Control::Highlighted);
    // The dividing line is a child of the button, not of the card, so it disappears together with
    // the button when the block shows all its activities.
    auto* line = new kit::View(QRectF(0, 0, Feed::cardWidth(), AppStyle::Metric::hairline));
    line->setBackgroundColor(C::border);
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    more->addSubview(line);
    card->addSubview(more);
    cell->moreBtn = more;
}

// With a row of 160 the card is 100 high and the details bar starts at 60, under the text. The bar
// comes last so that its button covers the caption and text too.
void buildRedPacketTypeOneCell(RedPacketTypeOneCell* cell)
{
    buildFeedNoticeCard(cell, 160);
    cell->bgBtn = feedDetailsBar(cell->card);
}

void buildRedPacketTypeTwoCell(RedPacketTypeTwoCell* cell)
{
    buildFeedNoticeCard(cell, 240);
    // The box is inset by 10 on each side of the card, and its labels by 10 more on each side,
    // which gives the row width less 60 that noticeTitleWidth() returns. The title is measured
    // with that width, so these insets and that function must change together.
    auto* box = new kit::View(QRectF(Feed::kCardInset, 70, Feed::cardWidth() - 20, 70));
    box->setBackgroundColor(C::redPacketBox);
    box->setCornerRadius(4);
    cell->card->addSubview(box);
    cell->activityBox = box;
    cell->titleLabel = feedWrappingLabel(box, QRectF(10, 4, Feed::noticeTitleWidth(), 20),
                                         AppStyle::TextStyle{Feed::titleFont(), C::title});
    // The tops follow from the gaps noticeHeight() counts: 30 is the title's 4 + 20 and a gap of
    // 6, and 52 is 30 plus the 18-point line and a gap of 4.
    cell->houseNameLabel =
        AppStyle::label(box, QRectF(10, 30, Feed::noticeTitleWidth(), Feed::kLineHeight), RedPacketStyle::feedNote());
    cell->priceLabel = AppStyle::label(box, QRectF(10, 52, Feed::noticeTitleWidth(), Feed::kPriceHeight),
                                       AppStyle::TextStyle{AppStyle::Font::boldPrice(), C::price});
    // Added after the box, so the button covers it and a tap on the activity opens the same screen
    // as a tap elsewhere on the card. In a 180-point card the bar starts at 140, just where the
    // box ends (70 + 70).
    cell->bgBtn = feedDetailsBar(cell->card);
}

// Nothing here depends on a message, so no outlets are kept. Having no time pill, the card starts
// at 15, where the pill would be, and the row comes to 15 + 120 + 10 = 145 points.
void buildRedPacketNoActivityCell(RedPacketNoActivityCell* cell)
{
    cell->setFrame(QRectF(0, 0, Feed::rowWidth(), Feed::noActivityHeight()));
    kit::View* card = feedCard(cell->contentView(), Feed::kTimeTop, Feed::kNoActivityCardHeight);
    auto* picture = new kit::ImageView(QRectF((Feed::cardWidth() - 48) / 2, 18, 48, 48));
    picture->setImage(kit::Image::named(QStringLiteral("redpacket_empty")));
    card->addSubview(picture);
    AppStyle::label(card, QRectF(0, 76, Feed::cardWidth(), 20), RedPacketStyle::emptyNote(),
                    QStringLiteral("暂无红包活动，敬请期待"));
}

void buildRedPacketChildOneCell(RedPacketChildOneCell* cell)
{
    cell->setFrame(QRectF(0, 0, Feed::cardWidth(), 84));
    // The row still receives taps, but the table draws no selection colour over it; the cell
    // handles the pressed look itself.
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* c = cell->contentView();
    cell->titleLabel = feedWrappingLabel(c, QRectF(Feed::kPadding, Feed::kPadding, Feed::activityTitleWidth(), 20),
                                         AppStyle::TextStyle{Feed::titleFont(), C::title});
    // 38 is the padding of 12, a title of 20 and a gap of 6; the price follows at 60, after an
    // 18-point line and a gap of 4. A title of two lines pushes both down, and activityHeight()
    // counts the same gaps.
    cell->houseNameLabel = AppStyle::label(c, QRectF(Feed::kPadding, 38, Feed::activityTitleWidth(), Feed::kLineHeight),
                                           RedPacketStyle::feedNote());
    cell->priceLabel = AppStyle::label(c, QRectF(Feed::kPadding, 60, Feed::activityTitleWidth(), Feed::kPriceHeight),
                                       AppStyle::TextStyle{AppStyle::Font::boldPrice(), C::price});
    cell->operationBtn = feedActivityButton(c, QStringLiteral("申请"));
    feedRowFootLine(cell);
}

// Differs from the house row in having a fixed note instead of the project name and no price line,
// which is why activityHeight() gives a cash row 24 points less.
void buildRedPacketChildTwoCell(RedPacketChildTwoCell* cell)
{
    cell->setFrame(QRectF(0, 0, Feed::cardWidth(), 62));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* c = cell->contentView();
    cell->titleLabel = feedWrappingLabel(c, QRectF(Feed::kPadding, Feed::kPadding, Feed::activityTitleWidth(), 20),
                                         AppStyle::TextStyle{Feed::titleFont(), C::title});
    cell->noteLabel = AppStyle::label(c, QRectF(Feed::kPadding, 38, Feed::activityTitleWidth(), Feed::kLineHeight),
                                      RedPacketStyle::feedNote(), QStringLiteral("现金红包，抢到可兑换话费"));
    kit::Button* grab = feedActivityButton(c, QStringLiteral("抢红包"));
    // The second wording belongs to the disabled state, so switching the button off is enough to
    // change its title.
    grab->setTitle(QStringLiteral("已抢到"), kit::Control::Disabled);
    cell->operationBtn = grab;
    feedRowFootLine(cell);
}

void buildBuyHouseRedPacketHeadView(BuyHouseRedPacketHeadView* view)
{
    // The width is read once from the view's frame, so the view must have its frame before it is
    // built.
    const double width = view->frame().width();
    view->setBackgroundColor(C::white);
    auto* left = new kit::View(QRectF(0, 0, width - 60, BuyHouseRedPacketHeadView::kHeight));
    auto* mark = new kit::ImageView(QRectF(15, 18, 22, 22));
    mark->setImage(kit::Image::named(QStringLiteral("redpacket_mark_red")));
    left->addSubview(mark);
    AppStyle::label(left, QRectF(45, 0, 80, BuyHouseRedPacketHeadView::kHeight), RedPacketStyle::blockHeading(),
                    QStringLiteral("买房红包"));
    kit::Label* count = AppStyle::label(left, QRectF(122, 11, 18, 18), RedPacketStyle::countBadge());
    count->setBackgroundColor(C::red);
    // A radius of 9 on an 18-point square makes the badge a circle.
    count->setCornerRadius(9);
    count->setClipsToBounds(true);
    view->label_count = count;
    // Added last, the button covers the mark, the heading and the badge, so a tap on any of them
    // counts as one on the left part. That part ends 60 points before the right edge, while the
    // menu button starts 52 before it, so their touch areas do not overlap.
    auto* leftButton = new kit::Button(left->bounds());
    left->addSubview(leftButton);
    view->leftButton = leftButton;
    view->addSubview(left);
    view->view_leftView = left;
    auto* menu = new kit::Button(QRectF(width - 52, 7, 44, 44));
    menu->setImage(kit::Image::named(QStringLiteral("redpacket_menu")));
    menu->setAutoresizingMask(kit::View::FlexibleLeftMargin);
    view->addSubview(menu);
    view->menuButton = menu;
    auto* line = new kit::View(
        QRectF(0, BuyHouseRedPacketHeadView::kHeight - AppStyle::Metric::hairline, width, AppStyle::Metric::hairline));
    line->setBackgroundColor(C::hairline);
    line->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    view->addSubview(line);
}
