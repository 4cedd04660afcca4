#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "认购". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class ChooseRoompurchaseVC : public kit::ViewController {
    Q_OBJECT

public:
    ChooseRoompurchaseVC();
    void viewDidLoad() override;

    void setPurchaseData(const kit::Value& value) { purchaseData_ = value; }
    kit::Value purchaseData() const { return purchaseData_; }
    void setRoomDetailData(const kit::Value& value) { roomDetailData_ = value; }
    kit::Value roomDetailData() const { return roomDetailData_; }

private:
    kit::Value purchaseData_{};
    kit::Value roomDetailData_{};
};
