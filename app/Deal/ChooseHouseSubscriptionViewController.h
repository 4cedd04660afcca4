#pragma once

#include "kit/ui/ViewController.h"

// The screen "选房认购": the projects open for room subscription. Callers create it and push it;
// its content is filled by its own subsystem.
class ChooseHouseSubscriptionViewController : public kit::ViewController {
    Q_OBJECT

public:
    ChooseHouseSubscriptionViewController();
    void viewDidLoad() override;
};
