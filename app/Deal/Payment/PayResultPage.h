#pragma once

#include "Deal/Payment/PayOrderKind.h"
#include "Deal/Payment/PayResultPageModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

#include <vector>

namespace kit {
class Button;
class Label;
class View;
}  // namespace kit

// What the online and offline pay result pages share: the title "支付结果" with a back button of
// the page's own, the order's block (buyer, certificate number, goods, amount, and the sales
// office's address where the page has it) and the way back: the back buttons return to the
// lowest screen of the page's targets in the stack, else to the screen the order began on
// (PayOrder::backTarget), telling the screens that show a payment state when the page says so.
class PayResultPage : public kit::ViewController {
    Q_OBJECT

public:
    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    const kit::Value& dataDic() const { return dataDic_; }
    PayOrderKind kind() const { return kind_; }

    void leftBarBtnAction(kit::Button* sender);
    // The stack position the back button returns to (-1: none).
    int backTargetIndex() const;

    // Outlets of the layout; the address is null on a page without it.
    kit::Label* label_userName = nullptr;
    kit::Label* label_userID = nullptr;
    kit::Label* label_productName = nullptr;
    kit::Label* label_buyMoney = nullptr;
    kit::Label* label_address = nullptr;
    kit::Button* btn_back = nullptr;

protected:
    explicit PayResultPage(PayOrderKind kind);

    // The screens of the model's targets.
    static std::vector<PayOrder::TargetTest> screensOf(const std::vector<PayResultPageModel::ReturnTo>& targets);

    // Dresses the page and binds its back buttons, the bar's and the page's.
    void dressResultPage();
    // Fills the order's block from an order of "user/order/show"; `goodsKey` names its goods.
    void showOrder(const kit::Value& order, const QString& goodsKey);
    // The screens the page returns to, and whether returning posts "UPDATE_PAY_STATE_NOTIFICATION".
    virtual std::vector<PayOrder::TargetTest> targets() const = 0;
    virtual bool postsOnReturn() const = 0;

    kit::Value dataDic_;

private:
    PayOrderKind kind_;
};

// The order's block of a result page at `y` on `root`: the four figures, and the address under
// them when `withAddress`. Answers the block's height.
double buildPayResultOrder(PayResultPage* page, kit::View* root, double y, bool withAddress);
