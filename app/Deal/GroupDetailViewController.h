#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "团购详情". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class GroupDetailViewController : public kit::ViewController {
    Q_OBJECT

public:
    GroupDetailViewController();
    void viewDidLoad() override;

    void setDetailsData(const kit::Value& value) { detailsData_ = value; }
    kit::Value detailsData() const { return detailsData_; }

private:
    kit::Value detailsData_{};
};
