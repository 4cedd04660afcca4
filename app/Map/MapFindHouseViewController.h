#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "地图找房". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class MapFindHouseViewController : public kit::ViewController {
    Q_OBJECT

public:
    MapFindHouseViewController();
    void viewDidLoad() override;

    void setIsNew(int value) { isNew_ = value; }
    int isNew() const { return isNew_; }

private:
    int isNew_{};
};
