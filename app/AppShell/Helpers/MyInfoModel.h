#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <array>

// The personal page apart from its widgets: its eight entries, the name and picture it shows for
// the stored sign-in, and what the end of an entry's press animation does.
class MyInfoModel {
public:
    enum class Entry { Market, Order, Mark, Car, Money, Calculator, Comment, History };
    static constexpr std::array<Entry, 8> kEntries{Entry::Market, Entry::Order,      Entry::Mark,    Entry::Car,
                                                   Entry::Money,  Entry::Calculator, Entry::Comment, Entry::History};

    // "全民营销", "订单", "收藏", "直通车", "钱包", "计算器", "点评", "历史".
    static QString title(Entry entry);

    // Signed in: the stored `nickname`, else `tel`; signed out, or without sign-in data, nothing.
    static QString displayName(const kit::Value& loginData, bool signedIn);
    // The head picture's path (`headimg`; nothing for null, "<null>" or empty).
    static QString headPicturePath(const kit::Value& loginData);

    // A press of `entry` starts its animation: its number.
    quint64 press(Entry entry);
    // What the end of the animation `animation` does. Only the latest press acts, so two quick
    // presses open one screen (the second's); signed out it asks the user to sign in.
    enum class Outcome { Nothing, PleaseLogin, Open };
    struct Stop {
        Outcome outcome = Outcome::Nothing;
        Entry entry = Entry::Market;
    };
    Stop stopped(quint64 animation, bool signedIn) const;

private:
    quint64 latest_ = 0;
    Entry latestEntry_ = Entry::Market;
};
