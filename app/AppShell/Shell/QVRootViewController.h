#pragma once

#include "kit/ui/TabBarController.h"

// The root: three tabs (home, housekeeper, my pages). An orange dot on the housekeeper tab and
// the icon badge show the unread housekeeper messages.
class QVRootViewController : public kit::TabBarController {
    Q_OBJECT

public:
    static constexpr int kDotTag = 100;

    void viewDidLoad() override;
    void tabBarDidSelectItem(kit::TabBar* tabBar, kit::TabBarItem& item) override;
    // Badge = the sum of the three unread counters; the dot shows while it is not 0.
    void updateDotImage();
};
