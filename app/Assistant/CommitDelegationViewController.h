#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "委托找房". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class CommitDelegationViewController : public kit::ViewController {
    Q_OBJECT

public:
    CommitDelegationViewController();
    void viewDidLoad() override;

    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }

private:
    int flag_{};
};
