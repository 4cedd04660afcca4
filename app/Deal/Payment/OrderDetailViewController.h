#pragma once

#include "Deal/Payment/OrderDetailViewControllerModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace kit

// "订单详情": one order of my orders ("user/order/show"). An order waiting for payment has a pay
// button that opens the payment screen with the order's kind; a success page that returns here
// posts "UPDATE_PAY_STATE_NOTIFICATION", which hides it. The observer lives as long as the page.
class OrderDetailViewController : public kit::ViewController {
    Q_OBJECT

public:
    OrderDetailViewController();
    ~OrderDetailViewController() override;

    // The order's row of the list: `orderid` and `paytype` are read.
    void setOrderInfoDict(const kit::Value& value) { model_.setOrderInfo(value); }
    const kit::Value& orderInfoDict() const { return model_.orderInfo(); }

    void loadView() override;
    void viewDidLoad() override;

    void requestOrderDetail();
    void getOrderDetailWithStatus(bool status, const kit::Value& result);
    void initTestData(const kit::Value& data);
    void paymentTouch(kit::Button* sender);
    void updatePayState();
    void leftBarBtnAction(kit::Button* sender);

    // The kept detail and the kind the pay button hands on (None before the detail arrived).
    const kit::Value& detail() const { return model_.detail(); }
    PayOrderKind payKind() const { return model_.payKind(); }
    // The texts of the money rows (kit::Money to the cent): "¥1200.00" of the unit price, "¥ 1200.00"
    // of the total; "--" in place of what is no amount.
    static QString unitPriceText(const kit::Value& price)
    {
        return OrderDetailViewControllerModel::unitPriceText(price);
    }
    static QString totalPriceText(const kit::Value& total)
    {
        return OrderDetailViewControllerModel::totalPriceText(total);
    }

    kit::ScrollView* mainScorll = nullptr;
    kit::View* mainView = nullptr;
    kit::Label* builtNameLab = nullptr;
    kit::Label* goodsNameLab = nullptr;
    kit::Label* goodsNumLab = nullptr;
    kit::Label* goodsPriceLab = nullptr;
    kit::Label* totalPriceLab = nullptr;
    kit::Label* goodsPriceCaption = nullptr;
    kit::Label* totalPriceCaption = nullptr;
    kit::Label* payTimeLab = nullptr;
    kit::Label* payWayLab = nullptr;
    kit::Label* stateLab = nullptr;
    kit::Button* paymentBtn = nullptr;
    // The pay block (the button and its caption); hidden for an offline order.
    kit::View* payBtn = nullptr;

private:
    OrderDetailViewControllerModel model_;
};
