#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the market news screen decides without its widgets: its four tabs, which tab a tag or a
// settled swipe stands for, and which page each shows. Tabs are counted from 1, as the news
// lists' types are.
namespace HouseNewToListVCModel {

inline constexpr int kTabCount = 4;

// "每日看点", "测评", "导购", "资讯".
QStringList titles();
// The tab the screen opens on for a news type; none for a type outside the tabs.
std::optional<int> openingTab(int informationType);
// The page a tapped tab scrolls to (0 to 3); a tag outside the first three counts as the last.
int pageOfTab(int tab);
// The tab a swipe settled on, by the switch view's title tag (100 for the first page); a tag past
// the first three pages counts as the last tab.
int tabOfSwipe(int tag);
// The object the swipe's notification carries: the tab's number, or for a tag past the third
// page the tag's own place from 1.
QString swipeObject(int tag);

}  // namespace HouseNewToListVCModel
