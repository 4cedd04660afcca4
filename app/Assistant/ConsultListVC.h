#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "问趣小梵". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class ConsultListVC : public kit::ViewController {
    Q_OBJECT

public:
    ConsultListVC();
    void viewDidLoad() override;

    void setFromFlag(int value) { fromFlag_ = value; }
    int fromFlag() const { return fromFlag_; }

private:
    int fromFlag_{};
};
