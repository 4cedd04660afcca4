/*
 * Keeps a message thread's rows and its adviser list in step with the replies of a PagedList. Page
 * 1 and the cached reply set both, while an older page touches the rows alone. A follow tap edits
 * the rows in place, without a request.
 */
#include "Assistant/Threads/AssistantThread.h"

#include "AppShell/Helpers/CellText.h"

using kit::Value;

AssistantThread::AssistantThread() : list_(kPageSize)
{
    // Older pages go above the rows held.
    list_.setMerge([](Value& rows, const Value& page) {
        // Starts from the arriving page and appends the held rows, so the newest message stays
        // last. A page that is not an array adds nothing.
        Value merged = page.isArray() ? page.mutableDeepCopy() : Value::array();
        for (const Value& row : rows.elements())
            merged.append(row);
        rows = merged;
    });
}

PagedList::Outcome AssistantThread::arrived(quint64 ticket, const Value& data)
{
    // Copied before the list is told of the arrival, and checked first so that a superseded reply
    // cannot change the advisers.
    const std::optional<PagedList::Request> pending = list_.pending();
    if (!pending || pending->ticket != ticket)
        return list_.arrived(ticket, Value());  // dropped
    if (pending->page == 1) {
        const Value advisers = data[QStringLiteral("myadviser")];
        advisers_ = advisers.isArray() ? advisers : Value::array();
        return list_.arrived(ticket, data[QStringLiteral("list")]);
    }
    // An older page while the thread already holds every message brings nothing new.
    if (rows().count() >= data[QStringLiteral("count")].integerValue() || !data[QStringLiteral("list")].isArray())
        return list_.failed(ticket);
    // With 10 rows held and a count of 14, page 2 is merged; at 14 rows the next pull ends in
    // failed() above.
    return list_.arrived(ticket, data[QStringLiteral("list")]);
}

void AssistantThread::showCached(const Value& data)
{
    if (list_.page() > 0)
        return;  // page 1 came first
    const Value advisers = data[QStringLiteral("myadviser")];
    advisers_ = advisers.isArray() ? advisers : Value::array();
    list_.setRows(data[QStringLiteral("list")].isArray() ? data[QStringLiteral("list")].mutableDeepCopy()
                                                         : Value::array());
}

// Ids are compared as text. The walk skips messages of other types and stops at the first of type
// 1, even if the project is not in it.
bool AssistantThread::flipFollow(const Value& project)
{
    const QString houseid = CellText::changeString(project[QStringLiteral("houseid")]);
    Value rows = list_.rows().mutableDeepCopy();
    for (qsizetype m = 0; m < rows.count(); ++m) {
        Value message = rows.at(m);
        if (message[QStringLiteral("type")].intValue() != 1)
            continue;
        Value houses =
            message[QStringLiteral("houselist")].isArray() ? message[QStringLiteral("houselist")] : Value::array();
        bool found = false;
        for (qsizetype h = 0; h < houses.count() && !found; ++h) {
            Value house = houses.at(h);
            if (CellText::changeString(house[QStringLiteral("houseid")]) != houseid)
                continue;
            house.set(QStringLiteral("isattention"), !house[QStringLiteral("isattention")].boolValue());
            houses.replace(h, house);
            found = true;
        }
        message.set(QStringLiteral("houselist"), houses);
        rows.replace(m, message);
        list_.setRows(rows);
        return found;  // the walk ends at the first such message
    }
    return false;
}
