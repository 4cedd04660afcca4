#pragma once

#include "kit/ui/ViewController.h"

// The screen "楼盘动态". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class DynamicListViewController : public kit::ViewController {
    Q_OBJECT

public:
    DynamicListViewController();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setTitle1(const QString& value) { title1_ = value; }
    QString title1() const { return title1_; }
    void setPhone(const QString& value) { phone_ = value; }
    QString phone() const { return phone_; }

private:
    QString hid_{};
    QString title1_{};
    QString phone_{};
};
