#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <functional>

// The kind code `htype` of a project. Requests carry it as text ("1", "2", "3"); replies as a
// number or a text, read by its integer value.
enum ProjectKind : int {
    ProjectKindResidential = 1,  // 住宅
    ProjectKindShop = 2,  // 商铺
    ProjectKindOffice = 3,  // 写字楼
};

// One project of a list reply (`data.list`): a dictionary whose keys may be missing or null and
// whose numbers may come as texts. Lists show it in a HouseCell, hand it to the project page and
// store it in the compare list and the browsing history.
using ProjectSummary = kit::Value;

namespace ProjectSummaries {

// The browsing history keeps this many projects.
inline constexpr int kHistoryLimit = 20;

// Records a tapped project as the newest history entry: an earlier entry of it goes, and the
// history is cut to its newest kHistoryLimit entries after the save, however long it had grown.
// Returns at once: the store does it on its queue, in one transaction, and `done` (optional)
// hears the outcome on the main thread.
void recordInHistory(const ProjectSummary& row, std::function<void(bool ok)> done = {});
// Records the project only when the history does not hold it yet, and keeps the limit.
void recordInHistoryIfAbsent(const ProjectSummary& row, std::function<void(bool ok)> done = {});

}  // namespace ProjectSummaries
