#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "购房助手". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class BuyHouseAssistantListVC : public kit::ViewController {
    Q_OBJECT

public:
    BuyHouseAssistantListVC();
    void viewDidLoad() override;

    void setFromFlag(int value) { fromFlag_ = value; }
    int fromFlag() const { return fromFlag_; }

private:
    int fromFlag_{};
};
