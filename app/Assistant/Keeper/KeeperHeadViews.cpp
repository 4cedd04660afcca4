/*
 * Builds the feed's section headers and passes their taps on. The base constructor lays out the
 * box first, so the derived constructors can rely on btn_whole and view_leftView when they add or
 * connect buttons. The delegation header reports to a weakly held delegate and the assistant
 * header to a callback, while the bus and house-test headers connect nothing.
 */
#include "Assistant/Keeper/KeeperHeadViews.h"

#include "kit/ui/Tap.h"

KeeperHeadView::KeeperHeadView(double height, const QString& mark, const QString& title, const QString& subtitle)
{
    buildKeeperHeadView(this, height, mark, title, subtitle);
}

SearchHouseDelegationHeadView::SearchHouseDelegationHeadView()
    : KeeperHeadView(kHeight, QStringLiteral("keeper_head_delegation"), QStringLiteral("委托找房"),
                     QStringLiteral("专属分析师为您找房"))
{
    btn_add = buildKeeperAddButton(this);
    kit::onTap(btn_add, this, &SearchHouseDelegationHeadView::addSearchHouseDelegation);
    kit::onTap(btn_whole, this, &SearchHouseDelegationHeadView::skipSearchHouseDelegation);
}

void SearchHouseDelegationHeadView::addSearchHouseDelegation(kit::Button* button)
{
    // The lock keeps the delegate alive during the call; once it is gone, or if none was set, the
    // tap does nothing.
    if (auto delegate = delegate_.lock())
        delegate->addSearchHouse(button);
}

void SearchHouseDelegationHeadView::skipSearchHouseDelegation()
{
    if (auto delegate = delegate_.lock())
        delegate->skipSearchHouse(this);
}

BuyHouseAssistantHeadView::BuyHouseAssistantHeadView()
    : KeeperHeadView(kHeight, QStringLiteral("keeper_head_assistant"), QStringLiteral("购房助手"),
                     QStringLiteral("楼盘动态、优惠与开盘提醒"))
{
    kit::onTap(btn_whole, this, &BuyHouseAssistantHeadView::houseAssistantTouched);
}

void BuyHouseAssistantHeadView::houseAssistantTouched()
{
    // Calling an empty std::function throws, so an unset callback has to be skipped.
    if (assistantTouchedBlock)
        assistantTouchedBlock();
}

LookHouseCarHeadView::LookHouseCarHeadView()
    : KeeperHeadView(kHeight, QStringLiteral("keeper_head_car"), QStringLiteral("看房直通车"),
                     QStringLiteral("免费专车接送看房"))
{
}

HouseTestHeadView::HouseTestHeadView()
    : KeeperHeadView(kHeight, QStringLiteral("keeper_head_test"), QStringLiteral("房屋测评"),
                     QStringLiteral("专业团队为新房把关"))
{
}
