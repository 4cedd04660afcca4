/*
 * Creates the feed's screens by class name, pushes them and refreshes those already open. The name
 * given to make is the same kind of name that classNameOf reads from a live screen, so a caller
 * can look for an open screen before making a new one. Missing input is tolerated throughout: it
 * gives null, an empty name, false or no push.
 */
#include "Assistant/Keeper/KeeperScreens.h"

#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Delegation/SearchHouseDelegationVC.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ScreenHouesViewController.h"
#include "Tools/FreeCarViewController.h"
#include "User/Account/LoginViewController.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Responder.h"

namespace KeeperScreens {

std::shared_ptr<kit::ViewController> make(const QString& className)
{
    // The match is exact and case-sensitive, so names must be spelled as they are here,
    // ScreenHouesViewController included. Each screen is default-constructed; whatever it should
    // show has to be set by the caller before the push.
    if (className == u"BuyHouseAssistantListVC")
        return std::make_shared<BuyHouseAssistantListVC>();
    if (className == u"ConsultListVC")
        return std::make_shared<ConsultListVC>();
    if (className == u"CommitDelegationViewController")
        return std::make_shared<CommitDelegationViewController>();
    if (className == u"SearchHouseDelegationVC")
        return std::make_shared<SearchHouseDelegationVC>();
    if (className == u"MyHuntAdviserTVC")
        return std::make_shared<MyHuntAdviserTVC>();
    if (className == u"HouseNewsDetailsVC")
        return std::make_shared<HouseNewsDetailsVC>();
    if (className == u"HouseDetailViewController")
        return std::make_shared<HouseDetailViewController>();
    if (className == u"ScreenHouesViewController")
        return std::make_shared<ScreenHouesViewController>();
    if (className == u"FreeCarViewController")
        return std::make_shared<FreeCarViewController>();
    if (className == u"LoginViewController")
        return std::make_shared<LoginViewController>();
    if (className == u"RedPacketMessageListVC")
        return std::make_shared<RedPacketMessageListVC>();
    // push ignores a null screen, so an unknown name can be handed straight on.
    return nullptr;
}

QString classNameOf(const kit::ViewController* screen)
{
    return screen ? screen->className() : QString();
}

bool refresh(kit::ViewController* screen)
{
    // The casts go by the object's real type, not its name, and the first match wins. A null
    // screen fails every cast and answers false.
    if (auto* list = dynamic_cast<SearchHouseDelegationVC*>(screen)) {
        list->notificationRefreshList();
        return true;
    }
    // A shared base, so one branch serves any thread screen derived from it.
    if (auto* thread = dynamic_cast<AssistantThreadScreen*>(screen)) {
        thread->notificationRefreshList();
        return true;
    }
    if (auto* adviser = dynamic_cast<MyHuntAdviserTVC*>(screen)) {
        adviser->refreshAdviser();
        return true;
    }
    if (auto* redPackets = dynamic_cast<RedPacketMessageListVC*>(screen)) {
        redPackets->refreshList();
        return true;
    }
    return false;
}

void push(kit::ViewController* from, const std::shared_ptr<kit::ViewController>& screen)
{
    kit::NavigationController* navigation = from ? from->navigationController() : nullptr;
    // Without a stack the screen is simply dropped, and freed if the caller holds no other
    // reference.
    if (!navigation || !screen)
        return;
    // Set before the push, so that the flag is in place when the stack takes the screen.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

kit::ViewController* nearestController(kit::Responder* start)
{
    // The search begins with `start` itself, so a controller passed in is its own answer; null
    // comes back when the chain ends without one.
    return nearest<kit::ViewController>(start);
}

}  // namespace KeeperScreens
