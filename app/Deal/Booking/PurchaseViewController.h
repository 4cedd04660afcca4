#pragma once

#include "kit/ui/ViewController.h"

namespace kit {
class Button;
}

// "认购": the page a refused room subscription shows, with one way on: back to the room grid
// (or, without one in the stack, to the screen the order began on).
class PurchaseViewController : public kit::ViewController {
    Q_OBJECT

public:
    PurchaseViewController();
    void setMessage(const QString& message) { message_ = message; }
    QString message() const { return message_; }

    void loadView() override;
    void viewDidLoad() override;
    void chooseRoom(kit::Button* sender);

    kit::Button* btn_chooseRoom = nullptr;

private:
    QString message_;
};
