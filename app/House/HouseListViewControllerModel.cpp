/*
 * Answers the list's questions from the stored type, the reply count and the rows. Recommendations
 * and paged projects are kept apart, and whether any recommendation exists decides which of the
 * two a section number means.
 */
#include "House/HouseListViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/ProjectSummary.h"

using kit::Value;

std::optional<QString> HouseListViewControllerModel::remainingUnits() const
{
    if (htype_ != 1 && htype_ != 2)
        return std::nullopt;
    return htype_ == 2 ? QStringLiteral("1") : QStringLiteral("0");
}

void HouseListViewControllerModel::addNews(const Value& rows)
{
    for (const Value& row : rows.elements())
        news_.append(row);
}

bool HouseListViewControllerModel::replyArrived()
{
    // The count stops at 2, so successive calls return false, true, true and so on, however many
    // pages load later.
    if (replies_ < 2)
        ++replies_;
    return replies_ == 2;
}

int HouseListViewControllerModel::rowsIn(int section) const
{
    if (isNewsSection(section))
        return static_cast<int>(news_.count());
    // Without recommendations section 0 lands here too, since the projects are then the sole
    // section.
    return static_cast<int>(pages_.rows().count());
}

QString HouseListViewControllerModel::badgeText(const Value& news)
{
    return news["type"].intValue() == 1 ? QStringLiteral("最新开盘") : QStringLiteral("本期团购");
}

QString HouseListViewControllerModel::titleText(const Value& news)
{
    return isBlankString(news["title"]) ? QString() : CellText::changeString(news["title"]);
}

int HouseListViewControllerModel::kindOf(const Value& project)
{
    return project["htype"].isNothing() ? ProjectKindResidential : project["htype"].intValue();
}

bool HouseListViewControllerModel::isBlankString(const Value& value)
{
    // Trimming first makes text of spaces alone count as blank.
    return value.isNothing() || CellText::changeString(value).trimmed().isEmpty();
}
