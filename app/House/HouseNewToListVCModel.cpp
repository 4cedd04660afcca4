/*
 * Converts between three numberings: tabs from 1, pages from 0 and the switch view's title tags
 * from 100. Tags 100 to 102 map one by one, and other tags fall back to the last tab.
 */
#include "House/HouseNewToListVCModel.h"

namespace HouseNewToListVCModel {

namespace {

constexpr int kFirstTitleTag = 100;

bool inFirstThree(int tag)
{
    return tag >= kFirstTitleTag && tag <= kFirstTitleTag + 2;
}

}  // namespace

QStringList titles()
{
    return {QStringLiteral("每日看点"), QStringLiteral("测评"), QStringLiteral("导购"), QStringLiteral("资讯")};
}

std::optional<int> openingTab(int informationType)
{
    if (informationType < 1 || informationType > kTabCount)
        return std::nullopt;
    return informationType;
}

int pageOfTab(int tab)
{
    return tab >= 1 && tab <= 3 ? tab - 1 : 3;
}

int tabOfSwipe(int tag)
{
    return inFirstThree(tag) ? tag - kFirstTitleTag + 1 : kTabCount;
}

QString swipeObject(int tag)
{
    // Tag 101 gives "2" and 103 gives "4"; 104 gives "5", although tabOfSwipe stops at 4.
    return QString::number(inFirstThree(tag) ? tabOfSwipe(tag) : tag - kFirstTitleTag + 1);
}

}  // namespace HouseNewToListVCModel
