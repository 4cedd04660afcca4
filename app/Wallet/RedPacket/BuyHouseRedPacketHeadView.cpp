/*
 * Forwards taps on the header's two buttons to the blocks its owner has set. The blocks are read
 * at tap time, so they may be set after loading; an unset one makes the tap do nothing.
 */
#include "Wallet/RedPacket/BuyHouseRedPacketHeadView.h"

#include "kit/ui/Tap.h"

BuyHouseRedPacketHeadView* BuyHouseRedPacketHeadView::loadFromNib(double width)
{
    auto* view = new BuyHouseRedPacketHeadView(QRectF(0, 0, width, kHeight));
    buildBuyHouseRedPacketHeadView(view);
    // The button outlets are null until the layout has run.
    kit::onTap(view->leftButton, view, &BuyHouseRedPacketHeadView::houseRedPacketTouched);
    kit::onTap(view->menuButton, view, &BuyHouseRedPacketHeadView::showMenu);
    return view;
}

BuyHouseRedPacketHeadView::BuyHouseRedPacketHeadView(const QRectF& frame) : kit::View(frame) {}

void BuyHouseRedPacketHeadView::houseRedPacketTouched(kit::Button*)
{
    if (redPacketTouchedBlock_)
        redPacketTouchedBlock_();
}

void BuyHouseRedPacketHeadView::showMenu(kit::Button* sender)
{
    if (redPacketRightTouchBlock_)
        redPacketRightTouchBlock_(sender);
}
