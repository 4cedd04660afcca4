#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "对比列表". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class BuildingListViewController : public kit::ViewController {
    Q_OBJECT

public:
    BuildingListViewController();
    void viewDidLoad() override;
};
