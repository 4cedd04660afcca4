#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "老带新", a bare page with the bar button "我的推荐", which only notes the tap. No screen opens it.
class OldAndNewViewController : public kit::ViewController {
    Q_OBJECT

public:
    OldAndNewViewController();

    void viewDidLoad() override;
    void rightButtonPressed(kit::Button* sender);

    QPointer<kit::Button> myRecommendBtn;
};
