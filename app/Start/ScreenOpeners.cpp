/*
 * Fills a table of callbacks through which other code can open screens without including their
 * classes. Five helpers each write their own group of entries into one Screens::Openers, and
 * install() adds the chat entry and hands the finished table to Screens::install. Most entries
 * build a new screen on each call, pass the arguments to its setters and return it, leaving it to
 * the caller to show it. A few do something else: two test a screen's class, one passes a sign-in
 * request on and one connects the chat.
 */
#include "Start/ScreenOpeners.h"

#include "AppShell/Shell/Screens.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/Booking/CreateOrderViewController.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "Deal/TheRulesViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/SearchVC.h"
#include "Start/AppDelegate.h"
#include "User/Account/LoginViewController.h"
#include "User/MyLists/MyShareViewController.h"
#include "Wallet/Referral/RuleViewController.h"

namespace ScreenOpeners {

namespace {

void installHouse(Screens::Openers& o)
{
    // The setters run before the page is returned, so the caller receives it with its house
    // already set. `htype` is an int here and for roomSubscription, but a QString for offers and
    // queueNumber.
    o.projectPage = [](const QString& hid, int htype, const kit::Value& building) {
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(hid);
        page->setHtype(htype);
        page->setBuildingDic(building);
        return page;
    };
    o.search = [] { return std::make_shared<SearchVC>(); };
}

void installOffers(Screens::Openers& o)
{
    o.offers = [](const QString& hid, const QString& htype) {
        auto list = std::make_shared<PreferentialViewController>();
        list->setHid(hid);
        list->setHtype(htype);
        return list;
    };
    o.offerInfo = [](Screens::OfferKind kind, const kit::Value& details) {
        auto page = std::make_shared<PreferentialInfoViewController>();
        // The page takes its type as a plain int, so the enumerator's number is what reaches it;
        // renumbering Screens::OfferKind changes what the page is told.
        page->setType(static_cast<int>(kind));
        page->setDetailsData(details);
        return page;
    };
    o.groupOffer = [](const kit::Value& details) {
        auto page = std::make_shared<GroupDetailViewController>();
        page->setDetailsData(details);
        return page;
    };
    o.couponOffer = [](const kit::Value& details) {
        auto page = std::make_shared<FavorableDetailViewController>();
        page->setDetailsData(details);
        return page;
    };
    o.dealRules = [](const QString& hid, const QString& url) {
        auto rules = std::make_shared<TheRulesViewController>();
        rules->setHid(hid);
        rules->setUrl(url);
        return rules;
    };
}

void installBooking(Screens::Openers& o)
{
    o.queueNumber = [](const QString& htype, const kit::Value& house) {
        auto form = std::make_shared<BayNumViewController>();
        form->setHtype(htype);
        form->setHouseInfoDic(house);
        return form;
    };
    o.roomSubscription = [](const QString& hid, int htype, const kit::Value& house) {
        auto choice = std::make_shared<HouseRoomsubscribeVC>();
        choice->setHid(hid);
        choice->setHtype(htype);
        choice->setHouseDic(house);
        return choice;
    };
    // Lets a caller recognise this screen without knowing its class. The cast also matches
    // subclasses, and a null screen gives false.
    o.isRoomSubscription = [](const kit::ViewController* screen) {
        return dynamic_cast<const HouseRoomsubscribeVC*>(screen) != nullptr;
    };
    o.roomSubscriptionEntry = [] { return std::make_shared<ChooseHouseSubscriptionViewController>(); };
    o.roomPurchase = [](const kit::Value& purchase, const kit::Value& room) {
        auto form = std::make_shared<ChooseRoompurchaseVC>();
        form->setPurchaseData(purchase);
        form->setRoomDetailData(room);
        return form;
    };
    o.createOrder = [] { return std::make_shared<CreateOrderViewController>(); };
}

void installWalletAndUser(Screens::Openers& o)
{
    o.referralRules = [](const QString& activityId) {
        auto rules = std::make_shared<RuleViewController>();
        rules->setActivityID(activityId);
        return rules;
    };
    // `delegate` is a weak pointer, so passing it here does not keep its object alive; whoever
    // wants the answer must be owned elsewhere.
    o.signIn = [](Screens::SignInThen then, const std::weak_ptr<loginViewDelegate>& delegate) {
        auto login = std::make_shared<LoginViewController>();
        login->setFromFlag(then);
        login->setDelegate(delegate);
        return login;
    };
    // Builds nothing itself: LoginViewController::signInFirst gets the opening screen and the
    // delegate, and its result goes back to the caller unchanged.
    o.signInFirst = [](kit::ViewController& opener, const std::weak_ptr<loginViewDelegate>& delegate) {
        return LoginViewController::signInFirst(opener, delegate);
    };
    o.myShares = [] { return std::make_shared<MyShareViewController>(); };
}

void installAssistant(Screens::Openers& o)
{
    o.assistantList = [](Screens::ThreadFrom from) {
        auto list = std::make_shared<BuyHouseAssistantListVC>();
        list->setFromFlag(from);
        return list;
    };
    o.questionList = [](Screens::ThreadFrom from) {
        auto list = std::make_shared<ConsultListVC>();
        list->setFromFlag(from);
        return list;
    };
    // `then` is stored as the form's from-flag, the same way signIn passes its own on, and the
    // delegate is again held weakly by the caller's pointer.
    o.delegationForm = [](Screens::DelegationThen then, const std::weak_ptr<commitSearchHouseDelegate>& delegate) {
        auto form = std::make_shared<CommitDelegationViewController>();
        form->setFromFlag(then);
        form->setDelegate(delegate);
        return form;
    };
    // The same kind of class test as isRoomSubscription, with false for null.
    o.isKeeperTab = [](const kit::ViewController* screen) {
        return dynamic_cast<const BuyHouseKeeperVC*>(screen) != nullptr;
    };
}

}  // namespace

void install()
{
    // The helpers write different entries, so their order does not matter, but all must run before
    // the table is moved away below.
    Screens::Openers o;
    installHouse(o);
    installOffers(o);
    installBooking(o);
    installWalletAndUser(o);
    installAssistant(o);
    // The delegate is looked up at each call, not captured now, so the table can be installed
    // before there is one; until then a call does nothing.
    o.connectChat = [] {
        if (AppDelegate* app = AppDelegate::shareAppDelegate())
            app->IMxmppConnect();
    };
    Screens::install(std::move(o));
}

}  // namespace ScreenOpeners
