#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "排号". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class BayNumViewController : public kit::ViewController {
    Q_OBJECT

public:
    BayNumViewController();
    void viewDidLoad() override;

    void setHtype(const QString& value) { htype_ = value; }
    QString htype() const { return htype_; }
    void setHouseInfoDic(const kit::Value& value) { houseInfoDic_ = value; }
    kit::Value houseInfoDic() const { return houseInfoDic_; }

private:
    QString htype_{};
    kit::Value houseInfoDic_{};
};
