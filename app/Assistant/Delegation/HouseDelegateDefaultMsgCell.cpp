/*
 * Fills in the prompt card's time and sends a tap on either of its buttons up the responder chain,
 * so the cell needs no reference to the screen it sits in.
 */
#include "Assistant/Delegation/HouseDelegateDefaultMsgCell.h"

#include "AppShell/Widgets/MessageHead.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/ViewController.h"
#include "AppShell/Style/PageWidth.h"

HouseDelegateDefaultMsgCell::HouseDelegateDefaultMsgCell() : kit::TableViewCell(Style::Default, kReuseIdentifier)
{
    buildHouseDelegateDefaultMsgCell(this);
    // The layout has to run first, since it sets the outlets tested here; both buttons lead to the
    // same handler.
    if (btn_delegate)
        kit::onTap(btn_delegate, this, &HouseDelegateDefaultMsgCell::searchHouseDelegation);
    if (topBtn)
        kit::onTap(topBtn, this, &HouseDelegateDefaultMsgCell::searchHouseDelegation);
}

void HouseDelegateDefaultMsgCell::setModel(const kit::Value& message)
{
    if (timeLabel)
        MessageHead::showTime(timeLabel, message[QStringLiteral("datetime")], AppStyle::Page::width());
}

void HouseDelegateDefaultMsgCell::initCustomCell()
{
    if (view_searchHouseContent) {
        view_searchHouseContent->setCornerRadius(8);
        view_searchHouseContent->setBorder(0.5, AppStyle::Colour::toolbarLine);
    }
    if (label_houseDelegation)
        label_houseDelegation->setTextColor(AppStyle::Colour::orange);
}

void HouseDelegateDefaultMsgCell::searchHouseDelegation(kit::Button*)
{
    // The nearest screen up the chain opens the form.
    for (kit::Responder* next = nextResponder(); next; next = next->nextResponder()) {
        auto* screen = dynamic_cast<kit::ViewController*>(next);
        // Views and other responders between the cell and its screen are passed over.
        if (!screen)
            continue;
        if (kit::NavigationController* navigation = screen->navigationController()) {
            auto form = std::make_shared<CommitDelegationViewController>();
            form->hidesBottomBarWhenPushed = true;
            navigation->pushViewController(form, true);
        }
        // The search ends at the first screen even when that has no navigation controller, in
        // which case the tap does nothing.
        return;
    }
}
