/*
 * Turns a message into the text it shows and the height its row needs, keeping no state. The text
 * functions pick a field of the message, the measuring functions wrap that text to the card's
 * inner width, and the row heights add the results to fixed gaps. Cells must place their parts
 * with the same gaps and fonts, or text is cut off or space is left over.
 */
#include "Assistant/Cells/AssistantMessageModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Assistant/Cells/AssistantMeasures.h"
#include "kit/ui/TextMeasurer.h"
#include "Assistant/Cells/CellsStyle.h"

namespace AssistantMessageModel {

namespace {
QString textOf(const kit::Value& value)
{
    return CellText::isEmpty(value) ? QString() : CellText::textOf(value);
}
}  // namespace

double cardWidth(double screenWidth)
{
    return screenWidth - 70;
}

QFont cardTextFont()
{
    return CellsStyle::cardText().font;
}

QString detailText(const kit::Value& message)
{
    // An empty field still leaves its label, so types 2 to 5 never give an empty text; an empty
    // title or an unlisted type does.
    switch (message["type"].intValue()) {
    case PriceDynamic: return QStringLiteral("价格动态：%1").arg(textOf(message["dynamic"]));
    case Offer: return QStringLiteral("优惠信息：%1").arg(textOf(message["favourable"]));
    case Evaluation: return QStringLiteral("楼盘测评：%1").arg(textOf(message["assessment"]));
    case Opening: return QStringLiteral("最新开盘：%1").arg(textOf(message["lastopening"]));
    case Title: return textOf(message["title"]);
    default: return QString();
    }
}

bool detailOpensProject(const kit::Value& message)
{
    const int type = message["type"].intValue();
    return type == PriceDynamic || type == Offer || type == Opening;
}

// Gives an empty value when the chain is not an array or has no items, so the index count - 1
// can't fall below zero.
kit::Value lastChainItem(const kit::Value& message)
{
    const kit::Value chain = message["chainmessagelist"];
    if (!chain.isArray() || chain.count() == 0)
        return kit::Value();
    return chain.at(chain.count() - 1);
}

QString note(const kit::Value& message)
{
    return textOf(message["leaveamessagecontent"]);
}

QString questionOrAnswer(const kit::Value& message)
{
    return textOf(message["message"]);
}

double detailTextHeight(const kit::Value& message, double screenWidth)
{
    // On a screen 375 wide the card is 305 and the text wraps at 285.
    return kit::TextMeasurer::boundingSize(detailText(message), cardTextFont(), cardWidth(screenWidth) - 2 * kInset)
        .height();
}

double noteBubbleHeight(const QString& text, double screenWidth)
{
    return AssistantMeasures::adviserBubbleHeight(text, cardWidth(screenWidth) - 2 * kInset);
}

double picturedNewsHeight(double screenWidth)
{
    return (cardWidth(screenWidth) - 2 * kInset) / 2;
}

double newsTitleHeight(const kit::Value& message, double screenWidth)
{
    const QString title = textOf(lastChainItem(message)["title"]);
    if (title.isEmpty())
        return 0;
    return kit::TextMeasurer::boundingSize(title, cardTextFont(), cardWidth(screenWidth) - 2 * kInset).height();
}

kit::Value followedRows(const kit::Value& message)
{
    // An empty `houselist` is still an array and gives no rows; the message becomes its own row
    // only when the field isn't an array.
    kit::Value list = message["houselist"];
    if (list.isArray())
        return list;
    return kit::Value::array({message});
}

bool hidesTime(const kit::Value& message)
{
    return message["hideTimeLabel"].boolValue();
}

double typeOneHeight(const kit::Value& message, double screenWidth)
{
    // The last inset is the gap under the card; the project row ends flush with the card's bottom.
    // The fixed parts come to 193, so a text 40 high makes a row of 233.
    return kCardTop + kInset + detailTextHeight(message, screenWidth) + kDetailButton + kProjectRow + kInset;
}

double typeTwoHeight(const kit::Value& message, double screenWidth)
{
    const kit::Value chain = message["chainmessagelist"];
    const double rows = kNewsRow * static_cast<double>(chain.isArray() ? chain.count() : 0);
    return kCardTop + kInset + noteBubbleHeight(note(message), screenWidth) + kInset + rows + kInset;
}

double typeThreeHeight(const kit::Value& message, double screenWidth)
{
    // The picture's space is counted even without a news item: 285 / 2 = 142.5 on a 375 screen. Of
    // the two closing insets, one is inside the card and one below it.
    return kCardTop + kInset + noteBubbleHeight(note(message), screenWidth) + kInset + picturedNewsHeight(screenWidth) +
        5 + newsTitleHeight(message, screenWidth) + kInset + kInset;
}

double sendReceiveHeight(const kit::Value& message, double screenWidth)
{
    return kCardTop + kInset + noteBubbleHeight(questionOrAnswer(message), screenWidth) + kInset + kInset;
}

double threadBubbleHeight(const kit::Value& message, double screenWidth)
{
    return 40 + AssistantMeasures::bubbleSize(questionOrAnswer(message), screenWidth - 108).height() + kInset;
}

double focusBuildingHeight(const kit::Value& message)
{
    // Two projects give 50 + 40 + 196 + 10 = 296 with the time and 261 without it.
    const double top = hidesTime(message) ? 15 : 50;
    // Every row shown is counted, the message standing for its own project included.
    return top + kFollowHead + kFollowRow * static_cast<double>(followedRows(message).count()) + kInset;
}

}  // namespace AssistantMessageModel
