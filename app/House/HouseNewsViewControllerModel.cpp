/*
 * Hides the two row shapes from the table code: day groups on tab 1 and plain articles on the
 * others. merge builds up the rows, and the reading methods find sections and articles in them by
 * the same groupsByDay() test. The rows belong to the caller; the model itself holds only the tab
 * number, so the type must not change while rows of the other shape are in use.
 */
#include "House/HouseNewsViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"

using kit::Value;

void HouseNewsViewControllerModel::merge(Value& rows, const Value& page) const
{
    if (!groupsByDay()) {
        for (const Value& row : page.elements())
            rows.append(row);
        return;
    }
    for (const Value& day : page.elements()) {
        const Value items = day[QStringLiteral("list")];
        // Skipping an empty day here avoids a heading with no articles under it.
        if (!items.isArray() || items.count() == 0)
            continue;
        const qsizetype last = rows.count() - 1;
        // Only the last group is compared, as a day can continue only where the previous page
        // stopped. If the rows end with day A and the page brings A and B, A's articles join the
        // last group and B starts a new one. With no rows yet, last is -1 and the day is added.
        if (last >= 0 && rows.at(last)[QStringLiteral("timespan")] == day[QStringLiteral("timespan")]) {
            // The appends must reach the array inside rows, so this relies on `list` being handed
            // out shared and not as a copy.
            Value group = rows.at(last)[QStringLiteral("list")];
            for (const Value& item : items.elements())
                group.append(item);
        } else {
            // A deep copy gives the rows a group of their own, so later appends do not alter the
            // page's data.
            rows.append(day.mutableDeepCopy());
        }
    }
}

int HouseNewsViewControllerModel::sections(const Value& rows) const
{
    // A plain tab keeps its one section even with no rows; the daily tab then has none.
    return groupsByDay() ? static_cast<int>(rows.count()) : 1;
}

int HouseNewsViewControllerModel::rowsIn(const Value& rows, int section) const
{
    if (groupsByDay())
        return static_cast<int>(rows.at(section)[QStringLiteral("list")].count());
    return static_cast<int>(rows.count());
}

Value HouseNewsViewControllerModel::articleAt(const Value& rows, int section, int row) const
{
    if (groupsByDay())
        return rows.at(section)[QStringLiteral("list")].at(row);
    return rows.at(row);
}

QString HouseNewsViewControllerModel::dayHeading(const Value& rows, int section) const
{
    return groupsByDay() ? CellText::changeString(rows.at(section)[QStringLiteral("timespan")]) : QString();
}

QString HouseNewsViewControllerModel::pictureAddress(const QString& root, const Value& article)
{
    const QString picture = CellText::changeString(article[QStringLiteral("imgurl")]);
    // Without a picture the root alone would look like an address, so the result is empty and the
    // cell shows its placeholder.
    return picture.isEmpty() ? QString() : root + picture;
}

QString HouseNewsViewControllerModel::badgeName(const Value& kind)
{
    switch (kind.intValue()) {
    case 1: return QStringLiteral("news_daogou");
    case 2: return QStringLiteral("news_zixun");
    case 3: return QStringLiteral("news_dongtai");
    case 4: return QStringLiteral("news_ceping");
    default: return QString();
    }
}

Value HouseNewsViewControllerModel::detailsInfo(const Value& article) const
{
    Value info = Value::dictionary({{QStringLiteral("type"), QString::number(type_)}});
    // The article's entries are written last and win: on tab 1 an article with type 3 posts 3, not
    // 1.
    for (const QString& key : article.keys())
        info.set(key, article[key]);
    return info;
}
