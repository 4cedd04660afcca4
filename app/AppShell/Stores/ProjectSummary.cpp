/*
 * Files projects in the browsing history through a temporary HouseListSQ; both functions cut at
 * kHistoryLimit and differ only in what an earlier entry does.
 */
#include "AppShell/Stores/ProjectSummary.h"

#include "AppShell/Stores/HouseListSQ.h"

namespace ProjectSummaries {

void recordInHistory(const ProjectSummary& row, std::function<void(bool ok)> done)
{
    HouseListSQ().recordInHistory(row, HouseListSQ::EarlierEntry::MovesToFront, kHistoryLimit, std::move(done));
}

void recordInHistoryIfAbsent(const ProjectSummary& row, std::function<void(bool ok)> done)
{
    HouseListSQ().recordInHistory(row, HouseListSQ::EarlierEntry::Stays, kHistoryLimit, std::move(done));
}

}  // namespace ProjectSummaries
