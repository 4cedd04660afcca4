#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "选房". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class HouseRoomVC : public kit::ViewController {
    Q_OBJECT

public:
    HouseRoomVC();
    void viewDidLoad() override;

    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setHouseDic(const kit::Value& value) { houseDic_ = value; }
    kit::Value houseDic() const { return houseDic_; }
    void setPhoneNum(const kit::Value& value) { phoneNum_ = value; }
    kit::Value phoneNum() const { return phoneNum_; }
    void setBid(const QString& value) { bid_ = value; }
    QString bid() const { return bid_; }

private:
    int htype_{};
    kit::Value houseDic_{};
    kit::Value phoneNum_{};
    QString bid_{};
};
