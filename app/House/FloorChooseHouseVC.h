#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "在线选房". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class FloorChooseHouseVC : public kit::ViewController {
    Q_OBJECT

public:
    FloorChooseHouseVC();
    void viewDidLoad() override;

    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    kit::Value dataDic() const { return dataDic_; }

private:
    kit::Value dataDic_{};
};
