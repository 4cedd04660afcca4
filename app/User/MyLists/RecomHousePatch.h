#pragma once

#include "kit/foundation/Value.h"

// How a screen's data learns a project's new follow flag from a recommended-project row
// (RecomHouseCell), without widgets. The lists are changed in place (the screens share them with
// their tables), and a table is not reloaded: the rows show the new state when next filled.
namespace RecomHousePatch {

// The housekeeper feed (`itemArr`, its sections): in the first delegation section (`listtype` 1)
// the message the feed shows, its last, gets the project in place of the first project of its
// `findhousecollection` with the same `houseid`; the section's other messages stay. Answers
// whether a project was replaced.
bool patchFeed(kit::Value& itemArr, const kit::Value& project);

// The delegation list (`listMutArray`, its messages): every sent report (`type` 3) that
// recommends the project gets it in place of the first project with its `houseid`. Answers how
// many reports changed.
int patchDelegationList(kit::Value& listMutArray, const kit::Value& project);

// One message: the project in place of the first of its `findhousecollection` with the same
// `houseid`; nothing when the message does not recommend it.
bool patchMessage(kit::Value& message, const kit::Value& project);

}  // namespace RecomHousePatch
