/*
 * Holds the two comment lists and decides which replies may replace them. A request takes a ticket
 * from begin(), and arrived() accepts a list only while that ticket is the newest of its tab.
 */
#include "User/MyLists/MyCommentsModel.h"

#include "AppShell/Helpers/CellText.h"

quint64 MyCommentsModel::begin(Type type)
{
    // One counter serves both tabs: after projects 1, unit types 2 and projects 3, ticket 1 is
    // stale while 2 still counts.
    const quint64 ticket = ++lastTicket_;
    (type == Projects ? newestProjects_ : newestUnitTypes_) = ticket;
    return ticket;
}

bool MyCommentsModel::isNewest(quint64 ticket, Type type) const
{
    // Zero is the fields' value before a first request, so it must not match.
    return ticket != 0 && ticket == (type == Projects ? newestProjects_ : newestUnitTypes_);
}

bool MyCommentsModel::arrived(quint64 ticket, Type type, const kit::Value& list)
{
    if (!isNewest(ticket, type))
        return false;
    kit::Value rows = kit::Value::array();
    for (const kit::Value& entry : list.elements()) {
        // Other entries are dropped, so section numbers count the kept ones only.
        if (entry.isDictionary())
            rows.append(entry);
    }
    (type == Projects ? houseArray_ : houseTypeArray_) = rows;
    return true;
}

kit::Value MyCommentsModel::commentOf(const kit::Value& entry)
{
    kit::Value comment = kit::Value::dictionary();
    for (const char* key : {"username", "publishtime", "content"})
        comment.set(QString::fromLatin1(key), entry[key]);
    comment.set(QStringLiteral("headimg"), QStringLiteral(""));
    return comment;
}

MyCommentsModel::Destination MyCommentsModel::destination(int section) const
{
    if (section < 0 || section >= count())
        return {};
    const kit::Value entry = shown().at(section);
    if (type_ == Projects) {
        const kit::Value house = entry["house"];
        return {CellText::changeString(house["hid"]), 1, house};
    }
    const kit::Value apartment = entry["apartment"];
    return {CellText::changeString(apartment["id"]), 1, apartment};
}
