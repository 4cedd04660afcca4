/*
 * Builds the prompt cell's views by fixed offsets from the page width and the cell's height, and
 * hands the ones the cell needs later to its outlets.
 */
#include "Assistant/Delegation/HouseDelegateDefaultMsgCell.h"

#include "AppShell/Widgets/MessageHead.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/UIImageExtensions.h"
#include "kit/ui/ImageView.h"
#include "Assistant/Delegation/DelegationStyle.h"
#include "AppShell/Style/PageWidth.h"

void buildHouseDelegateDefaultMsgCell(HouseDelegateDefaultMsgCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(AppStyle::Colour::clear);
    kit::View* content = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(content, 12);

    // The card starts 44 below the cell's top, leaving room for the time pill, and is 56 shorter
    // than the cell: at a height of 379 it is 323 high and ends at 367, with 12 left beneath.
    auto* card = new kit::View(QRectF(10, 44, width - 20, HouseDelegateDefaultMsgCell::kHeight - 56));
    card->setBackgroundColor(AppStyle::Colour::white);
    card->setBorder(1, AppStyle::Colour::cellBorder);
    card->setCornerRadius(4);
    // Keeps the top button's square highlight image inside the card's rounded corners.
    card->setClipsToBounds(true);
    content->addSubview(card);
    cell->view_searchHouseContent = card;

    auto* top = new kit::Button(QRectF(0, 0, card->frame().width(), 44));
    AppStyle::buttonTitle(top, AppStyle::Font::heading(), AppStyle::Colour::title);
    top->setTitle(QStringLiteral("找房委托"));
    top->setBackgroundImage(QuvanExtention::createImageWithColor(AppStyle::Colour::timeline),
                            kit::Control::Highlighted);
    card->addSubview(top);
    cell->topBtn = top;
    auto* line = new kit::View(QRectF(0, 44, card->frame().width(), AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::border);
    card->addSubview(line);

    // Centred by halving what the picture leaves free: on a card 355 wide, (355 - 64) / 2 puts it
    // at 145.5.
    auto* picture = new kit::ImageView(QRectF((card->frame().width() - 64) / 2, 72, 64, 64));
    picture->setImage(kit::Image::named(QStringLiteral("search_house_delegation_person_n")));
    card->addSubview(picture);
    auto* prompt = AppStyle::label(card, QRectF(20, 152, card->frame().width() - 40, 90), DelegationStyle::promptText(),
                                   QStringLiteral("告诉我们您的购房需求，楼盘分析师将为您筛选楼盘，"
                                                  "并送上一份专属的找房报告。"));
    prompt->setNumberOfLines(0);
    prompt->setLineSpacing(6);
    cell->label_houseDelegation = prompt;

    // Measured from the card's bottom: on a 323-high card the button runs from 253 to 295, 11
    // below the prompt's box, which ends at 242. A shorter cell would push it into the text.
    auto* delegate = new kit::Button(QRectF(20, card->frame().height() - 70, card->frame().width() - 40, 42));
    AppStyle::buttonTitle(delegate, DelegationStyle::promptButton().font, DelegationStyle::promptButton().colour);
    delegate->setTitle(QStringLiteral("立即委托找房"));
    delegate->setBackgroundColor(AppStyle::Colour::action);
    delegate->setCornerRadius(4);
    card->addSubview(delegate);
    cell->btn_delegate = delegate;
}
