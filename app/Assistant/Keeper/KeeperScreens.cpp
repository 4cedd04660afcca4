#include "Assistant/Keeper/KeeperScreens.h"

#include "AppShell/Style/AppStyle.h"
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
#include "kit/ui/NavigationController.h"
#include "kit/ui/Responder.h"

namespace {

// The feed's screens that are still to be built elsewhere, with the titles their pages show.
struct Pending {
    const char* className;
    const char* title;
};
constexpr Pending kPending[] = {
    {"RedPacketMessageListVC", "红包消息"},
    {"RedPacketDetailVC", "红包详情"},
};

}  // namespace

namespace KeeperScreens {

std::shared_ptr<kit::ViewController> make(const QString& className)
{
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
    for (const Pending& pending : kPending) {
        if (className == QLatin1String(pending.className))
            return std::make_shared<KeeperPendingScreen>(className, QString::fromUtf8(pending.title));
    }
    return nullptr;
}

QString classNameOf(const kit::ViewController* screen)
{
    if (!screen)
        return QString();
    if (const auto* pending = dynamic_cast<const KeeperPendingScreen*>(screen))
        return pending->pendingClassName();
    return screen->className();
}

bool refresh(kit::ViewController* screen)
{
    if (auto* list = dynamic_cast<SearchHouseDelegationVC*>(screen)) {
        list->notificationRefreshList();
        return true;
    }
    if (auto* thread = dynamic_cast<AssistantThreadScreen*>(screen)) {
        thread->notificationRefreshList();
        return true;
    }
    if (auto* adviser = dynamic_cast<MyHuntAdviserTVC*>(screen)) {
        adviser->refreshAdviser();
        return true;
    }
    // The red-packet messages are a pending page until their area lands: nothing to ask for.
    return false;
}

void push(kit::ViewController* from, const std::shared_ptr<kit::ViewController>& screen)
{
    kit::NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation || !screen)
        return;
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

kit::ViewController* nearestController(kit::Responder* start)
{
    return nearest<kit::ViewController>(start);
}

}  // namespace KeeperScreens

KeeperPendingScreen::KeeperPendingScreen(const QString& className, const QString& title)
    : className_(className), title_(title)
{
}

void KeeperPendingScreen::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, title_);
}
