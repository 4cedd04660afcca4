/*
 * Checks which observers a NotificationCenter calls. Observers register with an owner, a name and
 * sometimes a sender, and their lambdas count into the test's locals. The counts are read straight
 * after post() with no event loop run, so delivery has to happen inside post().
 */
#include "kit/foundation/NotificationCenter.h"

#include <QObject>

#include <gtest/gtest.h>

using kit::Notification;
using kit::NotificationCenter;
using kit::Value;

TEST(NotificationCenter, DeadObserversAreNeverCalled)
{
    NotificationCenter center;
    int qobjectCalls = 0;
    int sharedCalls = 0;
    auto owner = std::make_unique<QObject>();
    auto sharedOwner = std::make_shared<int>(0);
    center.addObserver(owner.get(), "N", [&](const Notification&) { ++qobjectCalls; });
    // The registration gets a weak_ptr, so it does not keep sharedOwner alive and the reset()
    // below really ends the owner.
    center.addObserver(std::weak_ptr<void>(sharedOwner), "N", [&](const Notification&) { ++sharedCalls; });
    center.post("N");
    owner.reset();
    sharedOwner.reset();
    center.post("N");
    EXPECT_EQ(qobjectCalls, 1);
    EXPECT_EQ(sharedCalls, 1);
}

TEST(NotificationCenter, NamesSendersObjectsAndUserInfo)
{
    NotificationCenter center;
    QObject owner;
    int a = 0, b = 0;
    std::vector<QString> all;
    Value seenObject, seenInfo;
    center.addObserver(&owner, "SEARCH_HOUSE_MESSAGE_NOTIFICATION", [&](const Notification& n) {
        seenObject = n.object;
        seenInfo = n.userInfo;
    });
    center.addObserver(
        &owner, "X", [&](const Notification&) { ++a; }, &a);
    center.addObserver(&owner, "X", [&](const Notification&) { ++b; });
    // A null name takes posts of any name, so the three posts below give three entries.
    center.addObserver(&owner, QString(), [&](const Notification& n) { all.push_back(n.name); });

    center.post("SEARCH_HOUSE_MESSAGE_NOTIFICATION", Value("obj"), Value::dictionary({{"FROM", 0}}));
    center.post("X", Value(), Value(), &b);
    center.post("X", Value(), Value(), &a);
    EXPECT_EQ(seenObject.toString(), "obj");
    EXPECT_EQ(seenInfo["FROM"].intValue(), 0);
    EXPECT_EQ(a, 1);  // only what its sender posts
    EXPECT_EQ(b, 2);  // from any sender
    EXPECT_EQ(all.size(), 3u);

    center.removeObserver(&owner, "X");
    center.post("X");
    EXPECT_EQ(b, 2);
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalled)
{
    NotificationCenter center;
    QObject owner;
    int second = 0;
    NotificationCenter::ObserverId secondId = 0;
    // secondId is read when the lambda runs, not when it is registered. The test relies on
    // observers being called in the order they were added.
    center.addObserver(&owner, "N", [&](const Notification&) { center.removeObserver(secondId); });
    secondId = center.addObserver(&owner, "N", [&](const Notification&) { ++second; });
    center.post("N");
    EXPECT_EQ(second, 0);
}
