#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "淘优惠". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class PreferentialViewController : public kit::ViewController {
    Q_OBJECT

public:
    PreferentialViewController();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(const QString& value) { htype_ = value; }
    QString htype() const { return htype_; }

private:
    QString hid_{};
    QString htype_{};
};
