#pragma once

#include "Deal/Booking/PurchaseViewControllerModel.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// "认购": the page a refused room subscription shows, with one way on: back to the room grid
// (or, without one in the stack, to the screen the order began on).
class PurchaseViewController : public kit::ViewController {
    Q_OBJECT

public:
    PurchaseViewController();
    void setMessage(const QString& message) { model_.setMessage(message); }
    QString message() const { return model_.message(); }

    void loadView() override;
    void viewDidLoad() override;
    void chooseRoom(kit::Button* sender);

    kit::Label* label_reason = nullptr;
    kit::Button* btn_chooseRoom = nullptr;

private:
    PurchaseViewControllerModel model_;
};
