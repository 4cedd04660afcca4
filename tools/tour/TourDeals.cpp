// Offers, booking, orders and payment: the offer list and pages with their order forms, the
// queue and subscription forms, my orders down to the payment screen, the pages that end a
// payment (each kind, paid and not), and the pay password's screens.
#include "Tour.h"

#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/Booking/CreateOrderViewController.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "Deal/Booking/PurchaseViewController.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/ForgetSetSecurityCodeViewController.h"
#include "Deal/Payment/ForgetsecurityCodeViewController.h"
#include "Deal/Payment/ModifySecurityCodeViewController.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OlderPayPages.h"
#include "Deal/Payment/OnlinePayResultPages.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "Deal/Payment/PaySecurityViewController.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"
#include "Deal/TheRulesViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "AppShell/Shell/ApiConfig.h"
#include "SampleServerData.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"

#include <array>

using kit::Value;

namespace {

// The first offer of the list at `path` that `wanted` takes (the first one when none does).
Value offer(const QString& path, const std::function<bool(const Value&)>& wanted)
{
    // Asks for one page of up to 300 rows, so one call is enough; an offer past the 300th row is
    // not considered.
    const Value rows = Tour::data(path, Value::dictionary({{"currentpage", 1}, {"pagesize", 300}}))["list"];
    for (const Value& row : rows.elements())
        if (wanted(row))
            return row;
    // When no row fits, the first one keeps the caller's pages filled, so a caller cannot assume
    // the offer it gets satisfies `wanted`. An empty list gives an empty dictionary.
    return rows.count() > 0 ? rows.at(0) : Value::dictionary();
}

// A call for the signed-in buyer, with the account as the app sends it.
Value asBuyer(const QString& path, Value params)
{
    // The account is read from the user defaults at the time of the call, so a buyer has to be
    // signed in before this is used.
    params.set(QStringLiteral("username"), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username));
    params.set(QStringLiteral("password"), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password));
    // Hands back the whole answer, unlike Tour::data, which returns its "data" part. The online
    // result pages are given it whole; the older pages take "data" out themselves.
    return apptest::callAsApp(path, std::move(params));
}

// The project page of the first project with a room-number queue open now.
Value queueProject()
{
    // Ordering by id with a limit of one picks the same project on each run over the same seed.
    const kit::ValueArray rows =
        apptest::serverRows(QStringLiteral("SELECT hid FROM queue_offers ORDER BY id LIMIT 1"));
    // No queue gives a value that is not a dictionary; tourBooking tests for that and leaves the
    // queue form out.
    if (rows.empty())
        return Value();
    return Tour::data(QStringLiteral("newhouse/show"),
                      Value::dictionary({{"hid", rows.front()["hid"].description()}, {"htype", "1"}}));
}

// Each offer is fetched first and handed to its page before the page is opened. An order form is
// then pushed over its page with the same offer, so the open has to come before the push.
void tourOffers(Tour& tour)
{
    tour.show(Tour::Home, std::make_shared<PreferentialViewController>(), QStringLiteral("offer_list_coupons"));

    const Value coupon =
        offer(QStringLiteral("coupon/list"), [](const Value& c) { return c["valuetype"].intValue() == 1; });
    auto couponPage = std::make_shared<FavorableDetailViewController>();
    couponPage->setDetailsData(coupon);
    tour.open(Tour::Home, couponPage);
    // Besides the usual wait for requests and pictures, the page must have its details. If they
    // never come, the picture is still taken once the load budget is spent, with a note in the
    // printed list.
    tour.shoot(QStringLiteral("offer_coupon_detail"), [&] { return couponPage->datadetails().count() > 0; });
    auto couponForm = std::make_shared<CouponsToBuyController>();
    couponForm->setDetailsData(coupon);
    // Pushed rather than opened: open() would pop the tab back to its first screen and take the
    // coupon page from under the form.
    tour.push(couponForm);
    tour.shoot(QStringLiteral("offer_coupon_form"));

    const Value group = offer(QStringLiteral("grouppurchase/list"), [](const Value&) { return true; });
    auto groupPage = std::make_shared<GroupDetailViewController>();
    groupPage->setDetailsData(group);
    tour.open(Tour::Home, groupPage);
    tour.shoot(QStringLiteral("offer_group_detail"), [&] { return groupPage->datadetails().count() > 0; });

    // With rows of stype 1, stype 2 sold and stype 2 unsold, the third is taken. With just the
    // first two, none fits and offer() falls back to the first.
    const Value sale = offer(QStringLiteral("seckill/list"),
                             [](const Value& s) { return s["stype"].intValue() == 2 && !s["issold"].boolValue(); });
    auto salePage = std::make_shared<PreferentialInfoViewController>();
    salePage->setType(2);
    salePage->setDetailsData(sale);
    tour.open(Tour::Home, salePage);
    tour.shoot(QStringLiteral("offer_detail_flash_sale_running"), [&] { return salePage->datadetails().count() > 0; });
    auto saleForm = std::make_shared<SecondKillDetailViewController>();
    saleForm->setDetailsData(sale);
    tour.push(saleForm);
    tour.shoot(QStringLiteral("offer_flash_sale_form"), [&] { return saleForm->getDetails().count() > 0; });

    auto rules = std::make_shared<TheRulesViewController>();
    // The path is appended without a slash of its own, so ApiServerRoot() has to end in one.
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/favour-rule.html"));
    tour.open(Tour::Home, rules);
    tour.shoot(QStringLiteral("offer_rules_page"));
}

// Each open() empties the Home stack, so the steps do not build on one another's screens. The
// queue and room forms depend on seeded rows and are left out when there are none.
void tourBooking(Tour& tour)
{
    const Value project = queueProject();
    if (project.isDictionary()) {
        auto queue = std::make_shared<BayNumViewController>();
        queue->setHtype(QStringLiteral("1"));
        queue->setHouseInfoDic(project);
        tour.open(Tour::Home, queue);
        tour.shoot(QStringLiteral("booking_queue_form"));
    }

    // The subscription form, as the room page's "立即认购" opens it.
    const kit::ValueArray rooms = apptest::serverRows(QStringLiteral(
        "SELECT r.hid AS hid, r.buildingid AS building, r.unitid AS unit FROM rooms r JOIN projects p ON p.hid = r.hid "
        "WHERE r.sold = 0 AND p.state = 1 AND p.htype = 1 AND r.totalprice_cents > 0 ORDER BY r.id LIMIT 1"));
    // The query serves to find a building and unit with an unsold, priced room. The room itself is
    // looked up again in the server's answer, because the room page wants that answer's floor and
    // an index into it.
    if (!rooms.empty()) {
        const Value floors = Tour::data(QStringLiteral("newhouse/dynamic/housesforsource"),
                                        Value::dictionary({{"floorbuildingsid", rooms.front()["building"]},
                                                           {"floorunitid", rooms.front()["unit"]}}));
        for (const Value& floor : floors.elements()) {
            const Value inFloor = floor["RoomsList"];
            // Steps over the taken rooms at the start of the floor, leaving the index of the first
            // free one. RentalStatus true, true, false gives 2; true, true also gives 2, which
            // equals the count and means the floor is full. An empty floor gives 0 of 0 and is
            // passed over the same way.
            qsizetype free = 0;
            while (free < inFloor.count() && inFloor.at(free)["RentalStatus"].boolValue())
                ++free;
            if (free == inFloor.count())
                continue;
            auto room = std::make_shared<HousingDetailsVC>();
            // The page gets the whole floor, and the index counts within that floor's RoomsList,
            // so the two must come from the same `floor`.
            room->setRoomDic(floor);
            room->setRoomIndex(static_cast<int>(free));
            room->setRoomLocationDic(Value::dictionary({{"BuildingName", "1"}, {"UnitName", "1"}}));
            tour.open(Tour::Home, room);
            // The action below is called directly instead of through a tap, so the page is first
            // given time to show its content. The result is not checked: after the budget the
            // action is called anyway.
            tour.waitFor([&] { return !room->mainScrollView->isHidden(); });
            room->ChooseRoompurchase(nullptr);
            // Called for its wait, not its result: it returns once the form is on top and its
            // slide has ended. Without it the picture could still show the room page.
            tour.top<ChooseRoompurchaseVC>();
            tour.shoot(QStringLiteral("booking_room_form"));
            // One form is enough, so the remaining floors are not tried.
            break;
        }
    }
    auto refused = std::make_shared<PurchaseViewController>();
    // The sample server's words for a room sold meanwhile.
    refused->setMessage(QStringLiteral("该房源已售出"));
    tour.open(Tour::Home, refused);
    tour.shoot(QStringLiteral("subscription_refused"));

    tour.show(Tour::Home, std::make_shared<ChooseHouseSubscriptionViewController>(),
              QStringLiteral("subscription_entry"));
    auto page = std::make_shared<HouseDetailViewController>();
    page->setHid(QStringLiteral("1001"));
    page->setHtype(1);
    tour.open(Tour::Home, page);
    // The project's details have to be in before selectHouse is called on the page.
    tour.waitFor([&] { return page->houseDetail().isDictionary(); });
    // Passed to selectHouse as its sender and never put in the window; the tag must be set before
    // the call.
    kit::Button unitTypes;
    unitTypes.setTag(-101);
    page->selectHouse(&unitTypes);
    tour.top<HouseRoomsubscribeVC>();
    tour.shoot(QStringLiteral("subscription_unit_types"));

    auto wizard = tour.open(Tour::Home, std::make_shared<CreateOrderViewController>());
    tour.shoot(QStringLiteral("order_wizard_create"), {},
               QStringLiteral("opened only from a room page no screen opens"));
    // Moves the same wizard on to its payment step, so the picture of the first step has to be
    // taken before this.
    wizard->nextAction(nullptr);
    tour.top<ChoosePaymentViewController>();
    tour.shoot(QStringLiteral("order_wizard_payment"));
}

// The full order list is read first, and the result pages further down draw their orders from it.
// The stops after the list each start from an emptied Mine stack, except the order detail and
// payment screens, which are reached from the list itself.
void tourOrders(Tour& tour)
{
    auto orders = tour.open(Tour::Mine, std::make_shared<MyOrdersViewController>());
    tour.shoot(QStringLiteral("my_orders_all"), [&] { return orders->currentOrders().count() > 0; });
    const Value all = orders->currentOrders();
    // The first order of each kind, by its `type` (1 subscription, 2 coupon, 3 queue, 4 flash sale).
    std::array<Value, 5> ofType;
    // The type is used directly as the index, so slot 0 stays absent. Types 2, 1, 2, 4 fill slot 2
    // with the first row, slot 1 with the second and slot 4 with the fourth; slot 3 stays absent.
    // The range test comes before the lookup and keeps other types from indexing outside the
    // array.
    for (const Value& row : all.elements()) {
        const int type = row["type"].intValue();
        if (type >= 1 && type <= 4 && ofType[static_cast<std::size_t>(type)].isAbsent())
            ofType[static_cast<std::size_t>(type)] = row;
    }
    // For a kind the buyer has no order of, the first order of the list is used, whatever its
    // kind. With no orders at all the answer is an absent value.
    const auto orderOf = [&](int type) {
        const Value& row = ofType[static_cast<std::size_t>(type)];
        return row.isAbsent() && all.count() > 0 ? all.at(0) : row;
    };

    orders->noPayOrdersAction(nullptr);
    tour.shoot(QStringLiteral("my_orders_unpaid"), [&] { return orders->currentOrders().count() > 0; });
    // Without an unpaid order there is no row to select, and both the detail and the payment
    // pictures are left out.
    if (orders->currentOrders().count() > 0) {
        orders->didSelectRowAtIndexPath(*orders->mainTable, kit::IndexPath::forRow(0, 0));
        auto* detail = tour.top<OrderDetailViewController>();
        // `detail` is null when the screen never came. The condition then stays false, and the
        // picture is taken of whatever is shown once the budget runs out.
        tour.shoot(QStringLiteral("order_detail_waiting"), [&] { return detail && detail->detail().isDictionary(); });
        if (detail) {
            detail->paymentTouch(nullptr);
            tour.top<FavorablePayViewController>();
            tour.shoot(QStringLiteral("payment_screen"));
        }
    }

    // The pages that end a payment, each with an order of its kind as the payment screen keeps it.
    const struct {
        // `kind` picks the result page and `type` the order from the list. They are separate
        // numberings, so a new row needs both.
        PayOrderKind kind;
        int type;
        const char* name;
    } kinds[] = {{PayOrderKind::Coupon, 2, "coupon"},
                 {PayOrderKind::FlashSale, 4, "flash_sale"},
                 {PayOrderKind::RoomNumber, 3, "queue"},
                 {PayOrderKind::RoomSubscription, 1, "room"}};
    for (const auto& k : kinds) {
        const Value order = orderOf(k.type);
        // Fetched once per kind and shared by the paid and the unpaid page, giving names such as
        // result_coupon_paid and result_coupon_not_paid.
        const Value shown =
            asBuyer(QStringLiteral("user/order/show"), Value::dictionary({{"orderid", order["orderid"]}}));
        for (const bool paid : {true, false}) {
            auto page = OnlinePayResultVC::make(k.kind, paid);
            page->setDataDic(shown);
            tour.open(Tour::Mine, page);
            tour.shoot(
                QStringLiteral("result_%1_%2")
                    .arg(QString::fromLatin1(k.name), paid ? QStringLiteral("paid") : QStringLiteral("not_paid")));
        }
    }
    const struct {
        std::shared_ptr<OfflinePayResultVC> page;
        int type;
        const char* name;
    } offline[] = {{std::make_shared<BayNumOfflinePayVC>(), 3, "offline_queue"},
                   {std::make_shared<RoomOfflinePayVC>(), 1, "offline_room"},
                   {std::make_shared<SecondSkillOfflinePayVC>(), 4, "offline_flash_sale"}};
    for (const auto& o : offline) {
        // Here "data" is the order's id itself, not a dictionary as in the answer of
        // user/order/show. The number in "message" is the same one given to setLockingTime below.
        o.page->setDataDic(Value::dictionary({{"data", orderOf(o.type)["orderid"]}, {"message", 1800}}));
        o.page->setLockingTime(1800);
        tour.open(Tour::Mine, o.page);
        tour.shoot(QString::fromLatin1(o.name));
    }

    // The older pages that nothing opens, with an order of the server's.
    const Value room =
        asBuyer(QStringLiteral("user/order/show"), Value::dictionary({{"orderid", orderOf(1)["orderid"]}}))["data"];
    // These pages are given other key names than the server's: cardnumber goes in as idnumber, and
    // price as totalPrice.
    const Value older = Value::dictionary({{"name", room["username"]},
                                           {"idnumber", room["cardnumber"]},
                                           {"goodsName", room["name"]},
                                           {"totalPrice", room["price"]}});
    auto online = std::make_shared<ErronlineVC>();
    online->setData(older);
    tour.open(Tour::Mine, online);
    tour.shootUnopened(QStringLiteral("older_online_subscription"));
    auto offlinePage = std::make_shared<OfflineVC>();
    offlinePage->setData(older);
    offlinePage->setBuildingDetailDic(Value::dictionary({{"address", room["saleaddress"]}}));
    tour.open(Tour::Mine, offlinePage);
    tour.shootUnopened(QStringLiteral("older_offline_subscription"));
    // Kept apart from the table of offline pages because it is listed as a screen nothing opens
    // and gets no setLockingTime call.
    auto couponPage = std::make_shared<PreferentialOfflinePayVC>();
    couponPage->setDataDic(Value::dictionary({{"data", orderOf(2)["orderid"]}, {"message", 1800}}));
    tour.open(Tour::Mine, couponPage);
    tour.shootUnopened(QStringLiteral("older_offline_coupon"));

    // The pay password.
    tour.show(Tour::Mine, std::make_shared<PaySecurityViewController>(), QStringLiteral("pay_security_menu"));
    tour.show(Tour::Mine, std::make_shared<SetSecurityCodeViewController>(), QStringLiteral("pay_password_set"));
    tour.show(Tour::Mine, std::make_shared<ModifySecurityCodeViewController>(), QStringLiteral("pay_password_change"));
    tour.show(Tour::Mine, std::make_shared<ForgetsecurityCodeViewController>(), QStringLiteral("pay_password_recover"));
    tour.show(Tour::Mine, std::make_shared<ForgetSetSecurityCodeViewController>(),
              QStringLiteral("pay_password_reset"));
}

}  // namespace

// Needs a signed-in buyer, since tourOrders asks for orders with the stored account. The three
// parts pass nothing to one another; their order is the order of the printed list.
void tourDeals(Tour& tour)
{
    tourOffers(tour);
    tourBooking(tour);
    tourOrders(tour);
}
