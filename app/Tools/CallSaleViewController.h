#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "置业顾问列表". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class CallSaleViewController : public kit::ViewController {
    Q_OBJECT

public:
    CallSaleViewController();
    void viewDidLoad() override;

    void setDatas(const kit::Value& value) { datas_ = value; }
    kit::Value datas() const { return datas_; }

private:
    kit::Value datas_{};
};
