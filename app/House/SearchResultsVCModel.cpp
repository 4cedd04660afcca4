/*
 * Turns the source flag, the keyword and the counts into a destination, the heading texts and the
 * footer's state.
 */
#include "House/SearchResultsVCModel.h"

#include "kit/foundation/HiddenText.h"

SearchResultsVCModel::Opens SearchResultsVCModel::opens(int sourceFlag)
{
    switch (sourceFlag) {
    case 1: return Opens::CompareList;
    case 2: return Opens::RoomChoice;
    default: return Opens::ProjectPage;
    }
}

QString SearchResultsVCModel::noMatchText() const
{
    return QStringLiteral("  无\"%1\"搜索结果，请重新搜索").arg(kit::HiddenText::visible(conditions_));
}

QString SearchResultsVCModel::matchText(qint64 count) const
{
    return QStringLiteral("  以下是\"%1\"搜索结果，共计%2个楼盘").arg(kit::HiddenText::visible(conditions_)).arg(count);
}

std::optional<bool> SearchResultsVCModel::footerHidden(qint64 shown, qint64 total)
{
    // Without this test, 0 of 0 would count as all shown. Otherwise 5 of 12 gives false and 12 of
    // 12 true.
    if (total == 0)
        return std::nullopt;
    return shown >= total;
}
