#pragma once

#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class ScrollView;
class View;
}  // namespace kit

// "选房认购", the two steps of an order wizard that a room-detail screen no screen opens would
// start: create the order, then choose the payment. They carry no data and make no order; the
// first step's "下一步" leads to the second, whose own leads nowhere yet.
class CreateOrderViewController : public kit::ViewController {
    Q_OBJECT

public:
    CreateOrderViewController();
    void loadView() override;
    void viewDidLoad() override;
    virtual void nextAction(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);

    kit::ScrollView* mainScroll = nullptr;
    kit::View* mainView = nullptr;
    kit::Button* btn_next = nullptr;

    // The step's caption in the page.
    virtual QString stepText() const;
};

class ChoosePaymentViewController final : public CreateOrderViewController {
    Q_OBJECT

public:
    void nextAction(kit::Button* sender) override;
    QString stepText() const override;
};
