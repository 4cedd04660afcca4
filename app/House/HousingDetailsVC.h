#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "房源详情". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class HousingDetailsVC : public kit::ViewController {
    Q_OBJECT

public:
    HousingDetailsVC();
    void viewDidLoad() override;

    void setRoomDic(const kit::Value& value) { roomDic_ = value; }
    kit::Value roomDic() const { return roomDic_; }
    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }

private:
    kit::Value roomDic_{};
    int flag_{};
};
