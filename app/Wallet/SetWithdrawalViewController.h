#pragma once

#include "kit/ui/ViewController.h"

// The screen "提现账户". Callers create it and push it; its content is filled by its own subsystem.
class SetWithdrawalViewController : public kit::ViewController {
    Q_OBJECT

public:
    SetWithdrawalViewController();
    void viewDidLoad() override;
};
