#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "楼盘详情". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class HouseDetailViewController : public kit::ViewController {
    Q_OBJECT

public:
    HouseDetailViewController();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setBuildingDic(const kit::Value& value) { buildingDic_ = value; }
    kit::Value buildingDic() const { return buildingDic_; }
    void setActivityID(const QString& value) { activityID_ = value; }
    QString activityID() const { return activityID_; }

private:
    QString hid_{};
    int htype_{};
    kit::Value buildingDic_{};
    QString activityID_{};
};
