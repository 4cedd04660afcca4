#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The followed projects as their screen shows them: the items of the answered list, the most a
// user may follow, and the header that states both. Only rows the user unfollows leave it.
class MyAttentionModel {
public:
    // An accepted reply: its `data.list` is added to the items and its `data.maxcount` kept (0
    // without one).
    void takeReply(const kit::Value& reply);
    // Removes the first item of the project `hid`; false when none was listed.
    bool remove(const QString& hid);

    const kit::Value& itemArr() const { return items_; }
    int count() const { return static_cast<int>(items_.count()); }
    qint64 maxcount() const { return maxcount_; }
    // " 您最多可以关注%ld个楼盘，当前已关注%lu个楼盘".
    QString headerText() const;

private:
    kit::Value items_ = kit::Value::array();
    qint64 maxcount_ = 0;
};
