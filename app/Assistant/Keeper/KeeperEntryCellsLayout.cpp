/*
 * Builds the view tree of each entry row: one function per cell type puts a white card into the
 * row, then stacks picture, words and buttons on it with the shared helpers. Heights and vertical
 * positions are fixed numbers, while widths follow the page. The views that the cell has a field
 * for are kept in QPointers, which watch a view without owning it. No tap is connected here, and
 * each build call adds another card, so a cell should be built once.
 */
#include "Assistant/Keeper/KeeperEntryCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Keeper/KeeperStyle.h"

namespace {

constexpr double kCardMargin = 10;
constexpr double kBannerHeight = 150;
constexpr double kTextInset = 12;

// A white card inside the row, `height` high, on the feed's ground.
kit::View* entryCard(kit::TableViewCell* cell, double rowHeight)
{
    // The page width is read once, at build time; nothing here lays the row out again if it
    // changes later.
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, rowHeight));
    cell->setBackgroundColor(AppStyle::Colour::keeperGround);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    // The margin is taken at the left, right and top only, so the card reaches the row's bottom
    // edge and the next row's own top margin makes the gap. A row 336 high on a page 375 wide gets
    // a card of 355 by 326.
    auto* card = new kit::View(QRectF(kCardMargin, kCardMargin, width - 2 * kCardMargin, rowHeight - kCardMargin));
    card->setBackgroundColor(AppStyle::Colour::white);
    cell->contentView()->addSubview(card);
    return card;
}

// The coloured band at a card's top with its picture and words.
void entryBanner(kit::View* card, const QColor& colour, const QString& picture, const QString& words)
{
    const double width = card->frame().width();
    auto* band = new kit::View(QRectF(0, 0, width, kBannerHeight));
    band->setBackgroundColor(colour);
    // The band is decoration and takes no touches itself; a card whose banner should react needs a
    // button laid over it or a gesture of its own.
    band->setUserInteractionEnabled(false);
    card->addSubview(band);
    auto* mark = new kit::ImageView(QRectF((width - 72) / 2, 24, 72, 72));
    mark->setImage(kit::Image::named(picture));
    band->addSubview(mark);
    AppStyle::label(band, QRectF(0, 104, width, 26), KeeperStyle::bannerWords(), words);
}

// The pill caption under a banner.
kit::Label* entryCaption(kit::View* card, const QString& text)
{
    // Ends at 150 + 12 + 22 = 184, which leaves 10 points before the text that the cards start at
    // kBannerHeight + 44 = 194.
    auto* caption =
        AppStyle::label(card, QRectF(kTextInset, kBannerHeight + 12, 84, 22), KeeperStyle::entryCaption(), text);
    caption->setBackgroundColor(AppStyle::Colour::page);
    return caption;
}

kit::Label* entryText(kit::View* card, double y, double height, const QString& text)
{
    auto* label = AppStyle::label(card, QRectF(kTextInset, y, card->frame().width() - 2 * kTextInset, height),
                                  KeeperStyle::entryText(), text);
    // Zero lifts the line limit so the words wrap; the height stays what the caller passed, so
    // longer text needs a larger `height` and a lower button or note beneath it.
    label->setNumberOfLines(0);
    label->setLineSpacing(3);
    return label;
}

kit::Button* entryButton(kit::View* card, double y, const QString& title)
{
    // `y` counts from the card's top, not the row's. The height is always 40, so a caller needs at
    // least y + 40 points of card, and a card is 10 lower than its row.
    auto* button = new kit::Button(QRectF(kTextInset, y, card->frame().width() - 2 * kTextInset, 40));
    button->setTitle(title);
    AppStyle::buttonTitle(button, AppStyle::Font::boldButton(), AppStyle::Colour::white);
    button->setBackgroundColor(AppStyle::Colour::action);
    button->setCornerRadius(4);
    card->addSubview(button);
    return button;
}

// One entry of the sign-in prompt: its picture over its caption, 75 points wide.
kit::View* loginEntry(kit::View* card, double x, const QString& picture, const QString& caption, kit::Label** label)
{
    // The caption goes back through `label`, which is written without a check and so must not be
    // null; the entry itself is the return value. Inside the 60 points of height the picture takes
    // 0 to 36 and the caption 40 to 58.
    auto* entry = new kit::View(QRectF(x, 86, BuyHouseLoginTableViewCell::kEntryWidth, 60));
    card->addSubview(entry);
    auto* mark = new kit::ImageView(QRectF((BuyHouseLoginTableViewCell::kEntryWidth - 36) / 2, 0, 36, 36));
    mark->setImage(kit::Image::named(picture));
    entry->addSubview(mark);
    *label = AppStyle::label(entry, QRectF(0, 40, BuyHouseLoginTableViewCell::kEntryWidth, 18),
                             KeeperStyle::serviceCaption(), caption);
    return entry;
}

kit::Button* entryTapArea(kit::View* entry)
{
    // Covers the whole entry in the entry's own coordinates, hence the origin of 0, 0. It must be
    // added after the picture and caption, as loginEntry has done by then, to lie on top of them.
    auto* button = new kit::Button(QRectF(QPointF(0, 0), entry->frame().size()));
    entry->addSubview(button);
    return button;
}

}  // namespace

void buildBuyHouseLoginTableViewCell(BuyHouseLoginTableViewCell* cell)
{
    // The card is 170 high: heading from 14 to 34, sign-in button from 42 to 72, entries from 86
    // to 146.
    kit::View* card = entryCard(cell, 180);
    cell->view_back = card;
    const double width = card->frame().width();
    cell->label_buyHouseService =
        AppStyle::label(card, QRectF(0, 14, width, 20),
                        AppStyle::TextStyle{AppStyle::Font::heading(), AppStyle::Colour::keeperCount, Qt::AlignCenter},
                        QStringLiteral("登录后享受一对一买房服务"));
    auto* login = new kit::Button(QRectF((width - 110) / 2, 42, 110, 30));
    login->setTitle(QStringLiteral("立即登录"));
    AppStyle::buttonTitle(login, KeeperStyle::signInButton().font);
    login->setBackgroundColor(AppStyle::Colour::white);
    card->addSubview(login);
    cell->btn_nowLogin = login;

    // A plain pointer for loginEntry to fill, because the address of a QPointer field cannot be
    // passed as a kit::Label**. It is reused for all four entries, so each caption has to be
    // copied to its field before the next call.
    kit::Label* label = nullptr;
    cell->view_searchHouseDelegation =
        loginEntry(card, 0, QStringLiteral("keeper_entry_delegation"), QStringLiteral("委托找房"), &label);
    cell->label_searchHouseDelegation = label;
    cell->btn_searchHouseDelegation = entryTapArea(cell->view_searchHouseDelegation);
    cell->view_lookHouseCar = loginEntry(card, BuyHouseLoginTableViewCell::kEntryWidth,
                                         QStringLiteral("keeper_entry_car"), QStringLiteral("看房直通车"), &label);
    cell->label_houseCar = label;
    cell->btn_lookHouseCar = entryTapArea(cell->view_lookHouseCar);
    // The first three entries stand edge to edge at 0, 75 and 150, which are starting positions;
    // entryGap gives the x for spreading the second and third.
    cell->view_buyHouseAssisant =
        loginEntry(card, 2 * BuyHouseLoginTableViewCell::kEntryWidth, QStringLiteral("keeper_entry_assistant"),
                   QStringLiteral("购房助手"), &label);
    cell->label_buyHouseAssistant = label;
    cell->btn_buyHouseAssisant = entryTapArea(cell->view_buyHouseAssisant);
    // Set against the card's right edge: on a page 375 wide the card is 355 and this entry starts
    // at 280. At 320 it starts at 225, just where the third one ends, so a narrower page would
    // make them overlap. It gets no tap area, and the cell has no button field for one.
    cell->view_houseTestComment = loginEntry(card, width - BuyHouseLoginTableViewCell::kEntryWidth,
                                             QStringLiteral("keeper_entry_test"), QStringLiteral("房屋测评"), &label);
    cell->label_measure = label;
}

void buildHouseDelegationTableViewCell(HouseDelegationTableViewCell* cell)
{
    kit::View* card = entryCard(cell, 336);
    cell->view_searchHouseContent = card;
    entryBanner(card, AppStyle::Colour::keeperDelegationBand, QStringLiteral("keeper_banner_delegation"),
                QStringLiteral("委托找房"));
    // Added after the banner and of the same size, so it lies over the band and makes the whole
    // picture tappable, apart from the button at the bottom.
    cell->topBtn = new kit::Button(QRectF(0, 0, card->frame().width(), kBannerHeight));
    card->addSubview(cell->topBtn);
    cell->label_houseDelegation = entryCaption(card, QStringLiteral("免费委托"));
    entryText(card, kBannerHeight + 44, 60,
              QStringLiteral("说出您的购房需求，专属分析师为您筛选楼盘、撰写找房报告，并推荐最合适的房源。"));
    // Runs from 266 to 306 in a card 326 high, leaving 20 points below; changing the row height in
    // entryCard means moving this too.
    cell->huntDeleBtn = entryButton(card, 266, QStringLiteral("立即委托"));
}

void buildBuyHouseCarTableViewCell(BuyHouseCarTableViewCell* cell)
{
    // This row is 14 higher than the delegation's and its button sits 14 lower, at 280, so the
    // space under the button is again 20 points.
    kit::View* card = entryCard(cell, 350);
    cell->view_searchHouseContent = card;
    entryBanner(card, AppStyle::Colour::keeperCarBand, QStringLiteral("keeper_banner_car"),
                QStringLiteral("看房直通车"));
    cell->label_houseDelegation = entryCaption(card, QStringLiteral("免费看房"));
    entryText(card, kBannerHeight + 44, 60,
              QStringLiteral("专车上门接送，置业顾问全程陪同讲解，一次看遍您心仪的楼盘。"));
    cell->carBtn = entryButton(card, 280, QStringLiteral("预约看房车"));
}

void buildHouseTestCommentCell(HouseTestCommentCell* cell)
{
    kit::View* card = entryCard(cell, 338);
    cell->view_searchHouseContent = card;
    entryBanner(card, AppStyle::Colour::keeperTestBand, QStringLiteral("keeper_banner_test"),
                QStringLiteral("房屋测评"));
    entryCaption(card, QStringLiteral("专业测评"));
    // Gets 80 points instead of the 60 on the other cards, ending at 274, so the note at 290 stays
    // clear of it. The note takes the place of a button.
    entryText(card, kBannerHeight + 44, 80,
              QStringLiteral("测评团队实地走访，从地段、配套、户型和建筑品质为新房打分，帮您避开买房陷阱。"));
    AppStyle::label(card, QRectF(kTextInset, 290, card->frame().width() - 2 * kTextInset, 20), KeeperStyle::entryNote(),
                    QStringLiteral("测评报告陆续上线，敬请期待"));
}

void buildBuyHouseAssisantDefaultCell(BuyHouseAssisantDefaultCell* cell)
{
    // Uses the constant from the class, so that code asking for the row height and this layout
    // cannot drift apart. The button's 266 is fitted to that 336 and does not follow it.
    kit::View* card = entryCard(cell, BuyHouseAssisantDefaultCell::kRowHeight);
    cell->view_searchHouseContent = card;
    entryBanner(card, AppStyle::Colour::keeperDelegationBand, QStringLiteral("keeper_banner_delegation"),
                QStringLiteral("购房助手"));
    cell->label_attention = entryCaption(card, QStringLiteral("关注楼盘"));
    entryText(card, kBannerHeight + 44, 60,
              QStringLiteral("关注您心仪的楼盘，购房助手为您送上价格变动、优惠活动和开盘消息。"));
    cell->attentionBtn = entryButton(card, 266, QStringLiteral("去关注"));
}
