#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QString>

// One of the three filter tabs of a project list: a button a third of `bar` wide with its title
// and its arrow inside it (so a touch on either reaches the button). The title and the arrow
// sit together in the middle of the tab.
kit::Button* makeFilterTab(kit::View* bar, int index, const QString& title, kit::Label** label, kit::ImageView** arrow);
// Gives a tab made by makeFilterTab a new title and centres title and arrow again.
void setFilterTabTitle(kit::Label* label, const QString& title);
// The hairlines between the three tabs, over them.
void addFilterTabDividers(kit::View* bar);
// What a project list under the tabs says when nothing matches the filters chosen.
inline const QString kNoFilterMatchText = QStringLiteral("  无符合条件的楼盘，请重新筛选");
