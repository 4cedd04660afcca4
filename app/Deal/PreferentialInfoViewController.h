#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "优惠详情". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class PreferentialInfoViewController : public kit::ViewController {
    Q_OBJECT

public:
    PreferentialInfoViewController();
    void viewDidLoad() override;

    void setType(int value) { type_ = value; }
    int type() const { return type_; }
    void setDetailsData(const kit::Value& value) { detailsData_ = value; }
    kit::Value detailsData() const { return detailsData_; }

private:
    int type_{};
    kit::Value detailsData_{};
};
