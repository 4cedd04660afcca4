/*
 * Carries the add popup from creation to removal. Loading builds the layout, wires the four
 * buttons and records the popup as the one shown. Both menu entries log their event and tell the
 * delegate first, then leave through cancel, the way out that the veil and close button also take.
 */
#include "Assistant/Keeper/BuyHouseAddView.h"

#include "AppShell/Helpers/CustomTool.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

namespace {

QPointer<BuyHouseAddView>& shownPopup()
{
    static QPointer<BuyHouseAddView> popup;
    return popup;
}

}  // namespace

BuyHouseAddView* BuyHouseAddView::loadFromNib()
{
    auto* popup = new BuyHouseAddView();
    buildBuyHouseAddView(popup);
    kit::onTap(popup->btn_veil, popup, &BuyHouseAddView::cancel);
    kit::onTap(popup->btn_close, popup, &BuyHouseAddView::cancel);
    kit::onTap(popup->btn_delegation, popup, &BuyHouseAddView::searchHouseDelegation);
    kit::onTap(popup->btn_car, popup, &BuyHouseAddView::orderLookHouseCar);
    shownPopup() = popup;
    return popup;
}

BuyHouseAddView::BuyHouseAddView() = default;

BuyHouseAddView* BuyHouseAddView::shown()
{
    return shownPopup().data();
}

void BuyHouseAddView::cancel()
{
    removeFromSuperview();
    // Deletion waits for the event loop, because cancel runs inside a tap on one of the popup's
    // own buttons.
    deleteLater();
    // A newer popup may hold the slot by now; that entry must stay.
    if (shownPopup() == this)
        shownPopup() = nullptr;
    if (auto delegate = delegate_.lock())
        delegate->buyHouseAddViewDismissed(sendBtn_);
}

void BuyHouseAddView::searchHouseDelegation()
{
    CustomTool::analyticsEvent(QStringLiteral("housemanagent_add_weituo"));
    if (auto delegate = delegate_.lock())
        delegate->BuyHouseAddViewSearchHouseDelegation();
    cancel();
}

void BuyHouseAddView::orderLookHouseCar()
{
    CustomTool::analyticsEvent(QStringLiteral("housemanagent_add_car"));
    if (auto delegate = delegate_.lock())
        delegate->SkipFreeCar();
    cancel();
}
