/*
 * Holds the personal page's texts and decides what a finished press animation leads to. press()
 * hands out a rising number and remembers the entry; the caller gives that number back to
 * stopped(), which compares it with the latest one.
 */
#include "AppShell/Helpers/MyInfoModel.h"

#include "AppShell/Helpers/CellText.h"

QString MyInfoModel::title(Entry entry)
{
    switch (entry) {
    case Entry::Market: return QStringLiteral("全民营销");
    case Entry::Order: return QStringLiteral("订单");
    case Entry::Mark: return QStringLiteral("收藏");
    case Entry::Car: return QStringLiteral("直通车");
    case Entry::Money: return QStringLiteral("钱包");
    case Entry::Calculator: return QStringLiteral("计算器");
    case Entry::Comment: return QStringLiteral("点评");
    case Entry::History: return QStringLiteral("历史");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

QString MyInfoModel::displayName(const kit::Value& loginData, bool signedIn)
{
    if (!signedIn || !loginData.isDictionary())
        return QString();
    const QString nickname = CellText::changeString(loginData["nickname"]);
    return nickname.isEmpty() ? CellText::changeString(loginData["tel"]) : nickname;
}

QString MyInfoModel::headPicturePath(const kit::Value& loginData)
{
    return loginData.isDictionary() ? CellText::changeString(loginData["headimg"]) : QString();
}

quint64 MyInfoModel::press(Entry entry)
{
    latestEntry_ = entry;
    return ++latest_;
}

MyInfoModel::Stop MyInfoModel::stopped(quint64 animation, bool signedIn) const
{
    // Numbers start at 1, so 0 can stand for no animation. After presses 1 and 2, the end of 1
    // does nothing and the end of 2 acts. The number is not used up: asking again gives the same
    // answer.
    if (animation == 0 || animation != latest_)
        return {};
    if (!signedIn)
        return {Outcome::PleaseLogin, latestEntry_};
    return {Outcome::Open, latestEntry_};
}
