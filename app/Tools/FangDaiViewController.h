#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "房贷计算器". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class FangDaiViewController : public kit::ViewController {
    Q_OBJECT

public:
    FangDaiViewController();
    void viewDidLoad() override;
};
