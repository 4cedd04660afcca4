#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "楼盘对比". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class HousingContrastViewController : public kit::ViewController {
    Q_OBJECT

public:
    HousingContrastViewController();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }

private:
    QString hid_{};
    int htype_{};
    int flag_{};
};
