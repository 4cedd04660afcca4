#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <memory>

class BuyHouseAddView;

// What the add popup tells the housekeeper (held weakly).
class BuyHouseAddViewDelegate {
public:
    virtual ~BuyHouseAddViewDelegate() = default;
    virtual void BuyHouseAddViewSearchHouseDelegation() = 0;
    virtual void SkipFreeCar() = 0;
    // The popup has gone: the button that opened it may show again.
    virtual void buyHouseAddViewDismissed(kit::Button* /*sendBtn*/) {}
};

// The popup of the delegation header's add button, over the whole window: a veil and a small
// menu of two entries, the delegation form and the viewing-bus booking. A tap on the veil or the
// menu's close button takes it away; so does each entry, after telling the housekeeper.
class BuyHouseAddView : public kit::View {
    Q_OBJECT

public:
    static BuyHouseAddView* loadFromNib();
    BuyHouseAddView();

    // The button that opened the popup; kept until the popup has gone.
    void setSendBtn(kit::Button* button) { sendBtn_ = button; }
    kit::Button* sendBtn() const { return sendBtn_; }
    void setDelegate(const std::weak_ptr<BuyHouseAddViewDelegate>& delegate) { delegate_ = delegate; }

    void cancel();
    void searchHouseDelegation();
    void orderLookHouseCar();

    // The popup on a window, if one shows.
    static BuyHouseAddView* shown();

    QPointer<kit::View> view_menu;
    QPointer<kit::Button> btn_veil;
    QPointer<kit::Button> btn_close;
    QPointer<kit::Button> btn_delegation;
    QPointer<kit::Button> btn_car;

private:
    QPointer<kit::Button> sendBtn_;
    std::weak_ptr<BuyHouseAddViewDelegate> delegate_;
};

// The layout "BuyHouseAddView": the veil over the window and the menu under the header's button.
void buildBuyHouseAddView(BuyHouseAddView* popup);
