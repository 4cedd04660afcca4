/*
 * Reads a red-packet message, a loosely typed Value, and answers with sizes, names and flags. The
 * message's type picks both the cell class and the height formula, so the two switches must keep
 * the same cases and the same default. A block's height adds up its shown activities, and whether
 * it is expanded is read from the message itself. No state is kept here: expand() and
 * fillAttentionIds() write into the message passed in, which must therefore be mutable.
 */
#include "Wallet/RedPacket/RedPacketFeedModel.h"

#include "AppShell/Shell/QVNotifications.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/TextMeasurer.h"
#include "Wallet/RedPacket/RedPacketStyle.h"

#include <algorithm>

using kit::Value;
namespace R = RedPacketRecords;

namespace RedPacketFeedModel {

QFont captionFont()
{
    return AppStyle::Font::title();
}

QFont contentFont()
{
    return AppStyle::Font::body();
}

QFont titleFont()
{
    return RedPacketStyle::feedTitle().font;
}

double rowWidth()
{
    return AppStyle::Page::width();
}

double cardWidth()
{
    return rowWidth() - 2 * kCardInset;
}

double contentWidth()
{
    // The 40 points are the card's inset of 10 and the text's inset of 10, on both sides. A row of
    // 375 gives a card of 355, a content width of 335 and a notice title width of 315.
    return rowWidth() - 40;
}

double noticeTitleWidth()
{
    return rowWidth() - 60;
}

double activityTitleWidth()
{
    // The title starts 12 points in, so 68 points stay free on its right for the 64-point button.
    return cardWidth() - 80;
}

QString cellClassForType(int type)
{
    switch (type) {
    case R::ActivityBlock: return QStringLiteral("HKRedPacketCell");
    case R::UsageNotice: return QStringLiteral("RedPacketTypeOneCell");
    default: return QStringLiteral("RedPacketTypeTwoCell");
    }
}

Value activities(const Value& message)
{
    const Value list = message[R::kRedpacketslist];
    // A missing or malformed list becomes an empty array, so callers can count and loop without
    // checks of their own.
    return list.isArray() ? list : Value::array();
}

void fillAttentionIds(const Value& message)
{
    const Value block = message[R::kAttentionid];
    const Value attention = block.isNothing() ? Value(QString()) : block;
    for (Value activity : activities(message).elements()) {
        if (activity.isDictionary())
            activity.set(R::kAttentionid, attention);
    }
}

bool isExpanded(const Value& message)
{
    // Exactly three activities count as expanded without any flag; a fourth makes the block
    // collapse.
    return R::isTrue(message[R::kExpended]) || activities(message).count() <= kCollapsedActivities;
}

int shownActivityCount(const Value& message)
{
    const auto all = static_cast<int>(activities(message).count());
    return isExpanded(message) ? all : std::min(all, kCollapsedActivities);
}

void expand(const Value& message)
{
    Value(message).set(R::kExpended, true);
}

bool hidesTime(const Value& message)
{
    // The key's presence alone decides; its value is not read.
    return message.contains(R::kHiddenTimeLabel);
}

double cardTop(const Value& message)
{
    return hidesTime(message) ? kCardTopWithoutTime : kCardTopWithTime;
}

QString eventForActivity(const Value& activity)
{
    switch (activity[R::kType].intValue()) {
    case R::Cash: return QVRouterEvent::GrabBtnTouched_RP;
    case R::House: return QVRouterEvent::ApplyBtnTouched_RP;
    default: return QString();
    }
}

double wrappedHeight(const QString& text, const QFont& font, double width)
{
    // Empty text takes no height at all, so a caller that needs at least one line adds that
    // minimum itself.
    if (text.isEmpty())
        return 0;
    return kit::TextMeasurer::boundingSize(text, font, width).height();
}

namespace {

QString feedModelText(const Value& value)
{
    return value.isString() ? value.toString() : (value.isNumber() ? value.description() : QString());
}

}  // namespace

double activityHeight(const Value& activity)
{
    // An empty title still takes one line. With a title of height h, a cash row comes to h + 48
    // and a house row to h + 72; an unknown kind gets 0 and takes no space.
    const double title =
        std::max(wrappedHeight(feedModelText(activity[R::kActivetitle]), titleFont(), activityTitleWidth()),
                 kit::TextMeasurer::lineHeight(titleFont()));
    switch (activity[R::kType].intValue()) {
    case R::Cash: return kPadding + title + 6 + kLineHeight + kPadding;
    case R::House: return kPadding + title + 6 + kLineHeight + 4 + kPriceHeight + kPadding;
    default: return 0;
    }
}

double blockHeight(const Value& message)
{
    double rows = 0;
    const Value list = activities(message);
    for (int i = 0; i < shownActivityCount(message); ++i)
        rows += activityHeight(list.at(i));
    // With the time shown, a collapsed block is its rows plus 154 (50 + 44 + 50 + 10) and an
    // expanded one its rows plus 104.
    const double more = isExpanded(message) ? 0 : kMoreButtonHeight;
    return cardTop(message) + kBlockHeadHeight + rows + more + kRowBottom;
}

double usageNoticeHeight(const Value& message)
{
    const double content = wrappedHeight(feedModelText(message[R::kDesc]), contentFont(), contentWidth());
    // The fixed parts add up to 154, so the row is the text's height plus 154.
    return kCardTopWithTime + kPadding + kCaptionHeight + 8 + content + kPadding + kDetailsBarHeight + kRowBottom;
}

double noticeHeight(const Value& message)
{
    const double content = wrappedHeight(feedModelText(message[R::kDesc]), contentFont(), contentWidth());
    const double title =
        std::max(wrappedHeight(feedModelText(message[R::kActivetitle]), titleFont(), noticeTitleWidth()),
                 kit::TextMeasurer::lineHeight(titleFont()));
    // The fixed parts add up to 212, to which the text and the title are added.
    return kCardTopWithTime + kPadding + kCaptionHeight + 8 + content + 10 + title + 6 + kLineHeight + 4 +
        kPriceHeight + kPadding + kDetailsBarHeight + kRowBottom;
}

double noActivityHeight()
{
    return kTimeTop + kNoActivityCardHeight + kRowBottom;
}

double messageHeight(const Value& message)
{
    switch (message[R::kType].intValue()) {
    case R::ActivityBlock: return blockHeight(message);
    case R::UsageNotice: return usageNoticeHeight(message);
    default: return noticeHeight(message);
    }
}

}  // namespace RedPacketFeedModel
