/*
 * Keeps the browsing history free of repeated projects and within kHistoryLimit. Both entry points
 * compare rows by hid, save the new row and then trim; they differ in whether a known project is
 * saved afresh or left alone.
 */
#include "ProjectSummary.h"

#include "AppShell/HouseListSQ.h"

namespace ProjectSummaries {

namespace {

QString hidOf(const kit::Value& row)
{
    const kit::Value hid = row["hid"];
    return hid.isString() ? hid.toString() : (hid.isNothing() ? QString() : hid.description());
}

// Drops the oldest entries past the limit. The history is read newest first.
void trim(HouseListSQ& store)
{
    const kit::Value history = store.readHouseHistoryList();
    // Walks from the oldest end of a list read beforehand, stopping at index kHistoryLimit, so the
    // newest kHistoryLimit entries stay.
    for (qsizetype i = history.count() - 1; i >= kHistoryLimit; --i)
        store.deleteHistory(hidOf(history.at(i)));
}

}  // namespace

void recordInHistory(const ProjectSummary& row)
{
    HouseListSQ store;
    const QString hid = hidOf(row);
    for (const kit::Value& entry : store.readHouseHistoryList().elements()) {
        // The earlier entry goes first, so the project is stored once, as the latest visit.
        if (hidOf(entry) == hid)
            store.deleteHistory(hid);
    }
    store.saveHouseList(row, HouseListSQ::HistoryList);
    trim(store);
}

void recordInHistoryIfAbsent(const ProjectSummary& row)
{
    HouseListSQ store;
    const QString hid = hidOf(row);
    for (const kit::Value& entry : store.readHouseHistoryList().elements()) {
        if (hidOf(entry) == hid)
            return;
    }
    store.saveHouseList(row, HouseListSQ::HistoryList);
    trim(store);
}

}  // namespace ProjectSummaries
