#pragma once

// The compare list and the browsing history as a test checks them: through the store's queue,
// waiting for each completion on the main loop, so a read sees every change a screen asked for
// before it.
#include "AppShell/Stores/HouseListSQ.h"
#include "kit/testing/Pump.h"

#include <QStringList>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace houselist {

// The list as read (nothing when the file cannot be opened); nothing, with a failure, when the
// read never completes.
inline kit::Value read(int list)
{
    // Shared with the completion, which may still come after a read that timed out.
    auto heard = std::make_shared<std::optional<kit::Value>>();
    auto keep = [heard](const kit::Value& rows) { *heard = rows; };
    if (list == HouseListSQ::ContrastList)
        HouseListSQ().readHouseContrastList(keep);
    else
        HouseListSQ().readHouseHistoryList(keep);
    EXPECT_TRUE(kit::testing::pumpUntil([&] { return heard->has_value(); })) << "the read never completed";
    return heard->value_or(kit::Value());
}

inline kit::Value contrastList()
{
    return read(HouseListSQ::ContrastList);
}

inline kit::Value history()
{
    return read(HouseListSQ::HistoryList);
}

inline QStringList hidsOf(const kit::Value& rows)
{
    QStringList hids;
    for (const kit::Value& row : rows.elements())
        hids << row["hid"].toString();
    return hids;
}

// Saves and waits for the save: whether the row was written.
inline bool save(const kit::Value& house, int list)
{
    auto written = std::make_shared<std::optional<bool>>();
    HouseListSQ().saveHouseList(house, list, [written](bool ok) { *written = ok; });
    EXPECT_TRUE(kit::testing::pumpUntil([&] { return written->has_value(); })) << "the save never completed";
    return written->value_or(false);
}

// Lets the store's queued work finish, so that the file can be removed or replaced under it.
inline void settle()
{
    HouseListSQ::queue().waitForWrites();
    kit::testing::settle();
}

}  // namespace houselist
