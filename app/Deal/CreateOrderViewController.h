#pragma once

#include "kit/ui/ViewController.h"

// The screen "订单". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class CreateOrderViewController : public kit::ViewController {
    Q_OBJECT

public:
    CreateOrderViewController();
    void viewDidLoad() override;
};
