#pragma once

#include "kit/ui/ViewController.h"

// The screen "活动详情". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class RuleViewController : public kit::ViewController {
    Q_OBJECT

public:
    RuleViewController();
    void viewDidLoad() override;

    void setActivityID(const QString& value) { activityID_ = value; }
    QString activityID() const { return activityID_; }

private:
    QString activityID_{};
};
