#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "雷达找房". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class RadarFindHousesViewController : public kit::ViewController {
    Q_OBJECT

public:
    RadarFindHousesViewController();
    void viewDidLoad() override;
};
