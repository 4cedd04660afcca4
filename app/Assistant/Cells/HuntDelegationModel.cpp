/*
 * Works out the texts and row heights of delegation messages from their values alone, without
 * creating a view. heightForModel adds the measured parts, such as tags, needs, greeting or
 * projects, to a constant for each type that stands for the fixed parts of the layout. The cells
 * take their greeting from the same function that is measured here, so the bubble's height fits
 * the text it shows.
 */
#include "Assistant/Cells/HuntDelegationModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "Assistant/Cells/AssistantMeasures.h"

namespace HuntDelegationModel {

qint64 stepFor(int type)
{
    // Types 1 to 3 map to the zero-based steps 0 to 2.
    return type >= Delegated && type <= Sent ? type - 1 : 0;
}

QString greeting(int type, const kit::Value& displayName)
{
    QString text;
    if (type == Writing) {
        text = QStringLiteral(
            "嗨，我是您的楼盘分析师小梵梵，您的找房建议报告将由我为您定制完成，有任何问题可以随时跟我沟通。");
    } else if (type == Sent) {
        if (displayName.isNothing() || CellText::textOf(displayName).isEmpty())
            return QString();
        text = QStringLiteral("嗨，我是您的楼盘分析师小梵梵，您的找房建议报告已完成");
    }
    // Takes the name out of either sentence and leaves the rest as it is. For other types the text
    // is empty and stays so.
    text.remove(QStringLiteral("小梵梵"));
    return text;
}

QStringList tags(const kit::Value& message)
{
    return AssistantMeasures::tagsOf(message[QStringLiteral("tags")]);
}

int recommendCount(const kit::Value& message)
{
    const kit::Value list = message[QStringLiteral("findhousecollection")];
    return list.isArray() ? static_cast<int>(list.count()) : 0;
}

double gridHeight(const kit::Value& message, double screenWidth)
{
    return AssistantMeasures::placeTags(tags(message), screenWidth - 20, 10, screenWidth).height;
}

double needsHeight(const kit::Value& message, double screenWidth)
{
    const kit::Value needs = message[QStringLiteral("otherneeds")];
    if (CellText::isEmpty(needs))
        return 0;
    return AssistantMeasures::tagBoxSize(CellText::textOf(needs), screenWidth).box.height();
}

double greetingHeight(int type, const kit::Value& message, double screenWidth)
{
    const QString name = CustomTool::getAdviserName(message[QStringLiteral("name")]);
    return AssistantMeasures::adviserBubbleHeight(greeting(type, kit::Value(name)), screenWidth - 40);
}

double heightForRecommendNum(int count)
{
    // The 190 is the 220 without the 30-point heading row, which HundReportSendView collapses when
    // there are no projects.
    return count > 0 ? 98.0 * count + 220 : 190;
}

double heightForModel(const kit::Value& message, double screenWidth)
{
    const int type = message[QStringLiteral("type")].intValue();
    switch (type) {
    case Delegated: {
        const double needs = needsHeight(message, screenWidth);
        const double grid = gridHeight(message, screenWidth);
        // Other needs cost 5 points more than their own height: a grid of 60 with needs of 40
        // gives 326, the grid alone 281.
        return needs > 0 ? grid + needs + 226 : grid + 221;
    }
    case Writing:
        return gridHeight(message, screenWidth) + needsHeight(message, screenWidth) +
            greetingHeight(type, message, screenWidth) + 216;
    // Of the 204, 106 lie above the report (40 to the card, 55 to the bubble, 10 and 1 for the
    // separator) and 88 below it (line, bar and two margins of 10), which leaves 10 free.
    case Sent: return greetingHeight(type, message, screenWidth) + heightForRecommendNum(recommendCount(message)) + 204;
    default: return 0;
    }
}

double rowHeight(const kit::Value& message, double screenWidth)
{
    // The prompt is picked out first because heightForModel answers 0 for its type.
    return message[QStringLiteral("type")].intValue() == Prompt ? kPromptHeight : heightForModel(message, screenWidth);
}

}  // namespace HuntDelegationModel
