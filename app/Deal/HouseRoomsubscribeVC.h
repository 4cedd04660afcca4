#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "户型选房". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class HouseRoomsubscribeVC : public kit::ViewController {
    Q_OBJECT

public:
    HouseRoomsubscribeVC();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setHouseDic(const kit::Value& value) { houseDic_ = value; }
    kit::Value houseDic() const { return houseDic_; }

private:
    QString hid_{};
    int htype_{};
    kit::Value houseDic_{};
};
