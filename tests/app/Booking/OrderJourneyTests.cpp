// The two order kinds this area places, the room-number queue and the room subscription, each
// taken through its form, the order, the cashier and its result, back to where it began and on to
// my orders, against the sample server (which also plays the payment provider).
#include "../Payment/DealTestSupport.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OnlinePayResultPages.h"
#include "Deal/Booking/PurchaseViewController.h"
#include "Deal/DealLayout.h"
#include "House/ProjectPage/HouseDetailSectionModel.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/UIHouseDetailCells.h"
#include "House/ProjectRooms/HouseRoomTableViewCell.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "House/ProjectUnitTypes/NowChooseTableViewCell.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/TextView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace dealtest;

namespace {

const QString kIdCard = QStringLiteral("11010519491231002X");

// How the cashier's payment goes.
enum class Ending { Paid, Cancelled, ProviderDown, ReportFails };

struct Journey {
    const char* name;
    PayOrderKind kind;
    Ending ending;
};

class OrderJourney : public DealJourneyTest {
protected:
    // A room of an open project nobody holds, as the room page hands it to the form.
    std::pair<Value, Value> freeRoom()
    {
        const kit::ValueArray rows = serverRows(
            QStringLiteral("SELECT r.id AS rid, r.hid AS hid, r.number AS number, b.name AS building, u.name AS unit "
                           "FROM rooms r JOIN projects p ON p.hid = r.hid JOIN buildings b ON b.id = r.buildingid "
                           "JOIN building_units u ON u.id = r.unitid WHERE r.sold = 0 AND p.state = 1 AND p.htype = 1 "
                           "AND r.totalprice_cents > 0 ORDER BY r.id LIMIT 1"));
        if (rows.empty())
            return {};
        const Value& row = rows.front();
        const Value room = call(QStringLiteral("user/payhouse/payadd"),
                                Value::dictionary({{"rid", row["rid"].description()}}))["data"];
        Value purchase = Value::dictionary();
        purchase.set("HouseName", room["title"]);
        purchase.set("BuildingName", row["building"].description() + QStringLiteral("栋"));
        purchase.set("UnitName", row["unit"].description() + QStringLiteral("单元"));
        purchase.set("FloorName", QStringLiteral("3层"));
        purchase.set("RoomNumber", row["number"].description() + QStringLiteral("号"));
        purchase.set("rid", row["rid"].description());
        purchase.set("hid", row["hid"].description());
        purchase.set("htype", 1);
        for (const char* key : {"allfund", "mortgage", "buildarea", "totalprice"})
            purchase.set(QString::fromLatin1(key), room[key]);
        purchase.set("area", room["buildarea"]);
        return {purchase, room};
    }

    // The index of the character at the left edge of a field's line, as it is drawn.
    static int firstShownCharacter(kit::TextField* field)
    {
        QLineEdit* editor = field->editor();
        editor->grab();  // drawing is what scrolls the line to its caret
        return editor->cursorPositionAt(QPoint(editor->contentsRect().left() + 3, editor->height() / 2));
    }

    void fillBuyer(kit::TextField* name, kit::TextField* number, kit::TextField* phone, kit::TextView* address)
    {
        typeInto(name, QStringLiteral("张伟"));
        typeInto(number, kIdCard);
        typeInto(phone, QStringLiteral("13800138000"));
        address->setText(QStringLiteral("成都市武侯区天府大道北段1700号"));
    }

    // Every buyer field shows its text from the first character, and the address wraps to show
    // all of it, inside the form's margins.
    static void expectBuyerShownWhole(const BuyerInfoForm& form)
    {
        for (kit::TextField* field : {form.nameField, form.numberField, form.phoneField})
            EXPECT_EQ(firstShownCharacter(field), 0) << field->text().toStdString();
        kit::TextView* address = form.addressField;
        EXPECT_LE(address->contentSize().height(), address->frame().height()) << "the whole address shows";
        EXPECT_EQ(address->contentOffset().y(), 0);
        EXPECT_LE(address->frame().right(), address->superview()->frame().width() - DealLayout::kMargin);
    }

    // Fills the room-number form as a buyer does, paying online or at the sales office.
    void fillQueueForm(BayNumViewController* form, bool online)
    {
        fillBuyer(form->nameField, form->numberField, form->phoneField, form->addressField);
        typeInto(form->txt_priceLow, QStringLiteral("500"));
        typeInto(form->txt_priceHeight, QStringLiteral("300"));
        if (online)
            tapOn(form->btn_onlinePay);
    }

    // The subscription form of a free room, pushed and filled in as a buyer does; null without a room.
    std::shared_ptr<ChooseRoompurchaseVC> filledRoomForm()
    {
        const auto [purchase, room] = freeRoom();
        if (!purchase.isDictionary())
            return nullptr;
        auto form = std::make_shared<ChooseRoompurchaseVC>();
        form->setPurchaseData(purchase);
        form->setRoomDetailData(room);
        push(form);
        fillBuyer(form->nameField, form->numberField, form->phoneField, form->addressField);
        return form;
    }

    // Fills the form of `kind` and sends it; the order's form is left on the stack.
    void sendOrder(PayOrderKind kind, bool online, const QString& shotName = QString())
    {
        if (kind == PayOrderKind::RoomNumber) {
            const Value project = openQueueProject(0);
            ASSERT_TRUE(project.isDictionary()) << "no open queue";
            auto form = std::make_shared<BayNumViewController>();
            form->setHtype(QStringLiteral("1"));
            form->setHouseInfoDic(project);
            push(form);
            fillQueueForm(form.get(), online);
            if (!shotName.isEmpty()) {
                kit::Keyboard::endEditing(nullptr, true);
                form->itemScrollView->setContentOffset(QPointF(0, 0));
                kt::settle();
                kt::screenshot(window.get(), shotName);
                expectBuyerShownWhole(*form);
            }
            tapOn(form->btn_next);
        } else {
            auto form = filledRoomForm();
            ASSERT_NE(form, nullptr) << "no free room";
            if (!online)
                tapOn(form->btn_offline);
            if (!shotName.isEmpty()) {
                kit::Keyboard::endEditing(nullptr, true);
                kt::settle();
                kt::screenshot(window.get(), shotName);
                expectBuyerShownWhole(*form);
            }
            tapOn(form->submitBtn);
        }
    }

    // The real project page of `hid`, pushed and loaded, its busy overlay gone.
    std::shared_ptr<HouseDetailViewController> openProjectPage(const QString& hid)
    {
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(hid);
        page->setHtype(1);
        push(page);
        const bool loaded =
            kt::pumpUntil([&] { return page->houseDetail().isDictionary() && page->houseBase().isDictionary(); });
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(busyOverlayGone());
        return loaded ? page : nullptr;
    }

    static bool busyOverlayGone()
    {
        return kt::pumpUntil([] {
            kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
            return !hud || !hud->isVisible();
        });
    }

    // The payment screen once it shows the order.
    FavorablePayViewController* payScreen()
    {
        if (!topBecomes<FavorablePayViewController>()) {
            QStringList shown;
            for (const auto& h : kit::StatusHUD::history())
                shown << h.text;
            ADD_FAILURE() << "overlay: " << shown.join(u'|').toStdString() << " top: "
                          << (navigation->topViewController()
                                  ? navigation->topViewController()->metaObject()->className()
                                  : "none");
            return nullptr;
        }
        auto* pay = top<FavorablePayViewController>();
        kt::pumpUntil([pay] { return pay->getOrderDetail(); });
        return pay->getOrderDetail() ? pay : nullptr;
    }

    // My orders' row of an order in the tab shown, once listed.
    Value listedOrder(MyOrdersViewController* orders, const QString& orderid)
    {
        Value found;
        kt::pumpUntil([&] {
            for (const Value& row : orders->currentOrders().elements())
                if (row["orderid"].description() == orderid)
                    found = row;
            return found.isDictionary();
        });
        return found;
    }
};

TEST_F(OrderJourney, FormOrderCashierResultBackAndMyOrders)
{
    const Journey journeys[] = {
        {"queue_paid", PayOrderKind::RoomNumber, Ending::Paid},
        {"queue_cancelled", PayOrderKind::RoomNumber, Ending::Cancelled},
        {"queue_provider_down", PayOrderKind::RoomNumber, Ending::ProviderDown},
        {"queue_report_fails", PayOrderKind::RoomNumber, Ending::ReportFails},
        {"room_paid", PayOrderKind::RoomSubscription, Ending::Paid},
        {"room_cancelled", PayOrderKind::RoomSubscription, Ending::Cancelled},
        {"room_provider_down", PayOrderKind::RoomSubscription, Ending::ProviderDown},
        {"room_report_fails", PayOrderKind::RoomSubscription, Ending::ReportFails},
    };
    signIn(QStringLiteral("demo"));
    int slot = 0;
    for (const Journey& j : journeys) {
        SCOPED_TRACE(j.name);
        server().reset();
        payments.clear();
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        const bool first = slot++ % 4 == 0;
        sendOrder(
            j.kind, true,
            first ? QString::fromLatin1(j.kind == PayOrderKind::RoomNumber ? "booking_queue_form" : "booking_room_form")
                  : QString());
        FavorablePayViewController* pay = payScreen();
        ASSERT_NE(pay, nullptr);
        EXPECT_EQ(pay->flag(), static_cast<qint64>(j.kind));
        const QString orderid = pay->dataDic()["data"].description();
        EXPECT_EQ(serverOrder(orderid)["state"].intValue(), 1);
        EXPECT_FALSE(pay->label_goods->text().isEmpty());
        if (first)
            kt::screenshot(window.get(), QStringLiteral("payment_screen_%1").arg(slot));

        if (j.ending == Ending::ProviderDown)
            server().injectFault(QStringLiteral("gateway/pay"), kt::SampleServer::Fault::Status500);
        if (j.ending == Ending::ReportFails)
            server().injectFault(QStringLiteral("alipay/update"), kt::SampleServer::Fault::Status500);
        tapOn(pay->btn_commitPay);
        kit::CashierSheet* sheet = cashier();
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(pay->btn_commitPay->isEnabled());
        EXPECT_FALSE(sheet->amount().isEmpty());
        if (first) {
            overlayGone();
            kt::screenshot(window.get(), QStringLiteral("cashier_%1").arg(slot));
        }
        tapOn(j.ending == Ending::Cancelled ? sheet->cancelButton() : sheet->payButton());

        const bool paid = j.ending == Ending::Paid || j.ending == Ending::ReportFails;
        ASSERT_TRUE(kt::pumpUntil([this] { return top<OnlinePayResultVC>() != nullptr; }));
        auto* page = top<OnlinePayResultVC>();
        EXPECT_EQ(page->isSuccess(), paid);
        EXPECT_EQ(page->kind(), j.kind);
        EXPECT_FALSE(page->label_productName->text().isEmpty());
        kt::screenshot(window.get(), QStringLiteral("result_%1").arg(QString::fromLatin1(j.name)));
        if (paid) {
            // The page follows the server's word: the report's answer, or, when the report
            // failed, the order's state asked for after it.
            EXPECT_EQ(requestCount(QStringLiteral("alipay/update")), 1);
            const Value report = server().lastRequest(QStringLiteral("alipay/update"));
            EXPECT_TRUE(
                report["params"]["keyword"].toString().startsWith(QStringLiteral("resultStatus={9000};memo={};")));
            EXPECT_TRUE(report["params"]["keyword"].toString().contains(QStringLiteral("result_sign=")));
            kt::settleRequests();
            EXPECT_EQ(top<OnlinePayResultVC>(), page);
        } else {
            kt::settleRequests();
            EXPECT_EQ(requestCount(QStringLiteral("alipay/update")), 0);
        }
        EXPECT_EQ(serverOrder(orderid)["state"].intValue(), paid ? 3 : 1);
        // Paid, the order is paid for good: the pay button stays off.
        EXPECT_EQ(pay->btn_commitPay->isEnabled(), !paid);
        EXPECT_EQ(pay->isSettled(), paid);

        if (!paid) {
            // Pay again shows the payment screen as it was left.
            tapOn(page->btn_payAgain);
            ASSERT_TRUE(topBecomes<FavorablePayViewController>());
            EXPECT_TRUE(top<FavorablePayViewController>()->btn_payType->isSelected());
            navigation->pushViewController(OnlinePayResultVC::make(j.kind, false), false);
            kt::settle();
            page = top<OnlinePayResultVC>();
        }
        // Without the project or room page below, back returns to where the order began.
        int notices = 0;
        kit::NotificationCenter::defaultCenter().addObserver(window.get(),
                                                             QStringLiteral("UPDATE_PAY_STATE_NOTIFICATION"),
                                                             [&notices](const kit::Notification&) { ++notices; });
        tapOn(page->btn_back);
        ASSERT_TRUE(topBecomes<OpenerPage>());
        EXPECT_EQ(notices, paid ? 1 : 0);
        kit::NotificationCenter::defaultCenter().removeObserver(window.get());

        auto orders = push(std::make_shared<MyOrdersViewController>());
        const Value row = listedOrder(orders.get(), orderid);
        ASSERT_TRUE(row.isDictionary());
        EXPECT_EQ(row["state"].intValue(), paid ? 3 : 1);
        if (paid && j.kind == PayOrderKind::RoomNumber) {
            kt::screenshot(window.get(), QStringLiteral("my_orders_all"));
            tapOn(orders->tabs->tab(2));
            EXPECT_TRUE(listedOrder(orders.get(), orderid).isDictionary());
            kt::screenshot(window.get(), QStringLiteral("my_orders_paid"));
        }
    }
}

// The whole way a buyer books a queue place: the project page's queue row ("立即抢号"), the form,
// the cashier paid through the server's provider, the success page, and its way back, which lands
// on that same project page with the order paid on the server.
TEST_F(OrderJourney, QueueBookedFromTheProjectPageReturnsToThatPage)
{
    signIn(QStringLiteral("demo"));
    const Value project = openQueueProject(0);
    ASSERT_TRUE(project.isDictionary()) << "no open queue";
    const QString hid = project["hid"].description();
    ASSERT_EQ(project["rownumber"]["rtype"].intValue(), 1) << "a queue that takes bookings now";

    auto page = openProjectPage(hid);
    ASSERT_TRUE(page);

    // The queue row, brought into view as a buyer scrolls to it.
    kit::TableView* table = page->detailTable();
    const int queueSection = HouseDetailSectionModel::index(HouseDetailSection::Queue);
    const auto queueRow = kit::IndexPath::forRow(0, queueSection);
    table->scrollToRowAtIndexPath(queueRow, kit::TableView::ScrollPosition::Middle, false);
    table->layoutIfNeeded();
    auto* queue = qobject_cast<UIHouseDetailArrangeCell*>(table->cellForRowAtIndexPath(queueRow));
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->startLabel->text(), QStringLiteral("人已排号  立即抢号"));
    EXPECT_EQ(queue->titleLabel->text(), project["rownumber"]["title"].toString());
    const qint64 queued = queue->numberLabel->text().toLongLong();
    EXPECT_EQ(queued, project["rownumber"]["number"].integerValue());
    kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); });
    kt::screenshot(window.get(), QStringLiteral("booking_from_project_page"));
    ASSERT_TRUE(kt::tap(queue));

    ASSERT_TRUE(topBecomes<BayNumViewController>());
    auto* form = top<BayNumViewController>();
    EXPECT_EQ(form->houseInfoDic()["hid"].description(), hid);
    fillQueueForm(form, true);
    tapOn(form->btn_next);
    FavorablePayViewController* pay = payScreen();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->flag(), static_cast<qint64>(PayOrderKind::RoomNumber));
    const QString orderid = pay->dataDic()["data"].description();
    EXPECT_EQ(serverOrder(orderid)["state"].intValue(), 1);

    tapOn(pay->btn_commitPay);
    kit::CashierSheet* sheet = cashier();
    ASSERT_NE(sheet, nullptr);
    tapOn(sheet->payButton());
    ASSERT_TRUE(kt::pumpUntil([this] { return top<BayNumOnlinePayVC>() != nullptr; }));
    auto* result = top<BayNumOnlinePayVC>();
    EXPECT_TRUE(result->isSuccess());
    ASSERT_TRUE(kt::pumpUntil([] { return requestCount(QStringLiteral("alipay/update")) == 1; }));
    kt::settleRequests();

    int notices = 0;
    kit::NotificationCenter::defaultCenter().addObserver(window.get(), QStringLiteral("UPDATE_PAY_STATE_NOTIFICATION"),
                                                         [&notices](const kit::Notification&) { ++notices; });
    tapOn(result->btn_back);
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == page.get(); }));
    kit::NotificationCenter::defaultCenter().removeObserver(window.get());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the order's screens are gone";
    EXPECT_EQ(page->hid(), hid);

    const Value order = serverOrder(orderid);
    EXPECT_EQ(order["state"].intValue(), 3) << "paid";
    EXPECT_EQ(order["type"].intValue(), 3) << "a room-number booking";
    EXPECT_EQ(order["hid"].toString(), hid);

    // The page asks for its detail again and counts the place just booked in its queue row.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->houseDetail()["rownumber"]["number"].integerValue() == queued + 1; }));
    overlayGone();
    table->layoutIfNeeded();
    queue = qobject_cast<UIHouseDetailArrangeCell*>(table->cellForRowAtIndexPath(queueRow));
    ASSERT_NE(queue, nullptr) << "the page shows where the buyer left it";
    EXPECT_EQ(queue->numberLabel->text(), QString::number(queued + 1));
    EXPECT_EQ(queue->startLabel->text(), QStringLiteral("人已排号  立即抢号"));
    kt::screenshot(window.get(), QStringLiteral("booking_back_on_project_page"));
}

// The subscription from the project page's "户型选房": a unit type, its room choice, a room for
// sale, its subscription form, the cashier and the success page, whose way back lands on the room
// page the buyer subscribed from, with the order paid on the server.
TEST_F(OrderJourney, RoomSubscribedFromTheProjectPageReturnsToTheRoomPage)
{
    signIn(QStringLiteral("demo"));
    const kit::ValueArray projects = serverRows(QStringLiteral(
        "SELECT p.hid AS hid FROM projects p WHERE p.htype = 1 AND p.state = 1 AND EXISTS (SELECT 1 "
        "FROM rooms r WHERE r.hid = p.hid AND r.sold = 0 AND r.totalprice_cents > 0) ORDER BY p.hid LIMIT 1"));
    ASSERT_FALSE(projects.empty()) << "no project with rooms for sale";
    const QString hid = projects.front()["hid"].description();
    auto project = openProjectPage(hid);
    ASSERT_TRUE(project);

    // "户型选房" in the unit types' header.
    kit::TableView* table = project->detailTable();
    const int unitTypes = HouseDetailSectionModel::index(HouseDetailSection::UnitTypes);
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, unitTypes), kit::TableView::ScrollPosition::Middle, false);
    table->layoutIfNeeded();
    kit::Button* choose = nullptr;
    if (kit::View* header = table->headerViewForSection(unitTypes))
        for (kit::Button* button : header->findChildren<kit::Button*>())
            if (button->currentTitle() == QStringLiteral("户型选房"))
                choose = button;
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(kt::tap(choose));

    // A unit type, then its page's "choose a room" row.
    ASSERT_TRUE(topBecomes<HouseRoomsubscribeVC>());
    auto* types = top<HouseRoomsubscribeVC>();
    ASSERT_TRUE(kt::pumpUntil([&] { return !types->pictures().empty(); }));
    tapOn(types->pictures().front());
    ASSERT_TRUE(topBecomes<HouseModelDetailViewController>());
    auto* unitType = top<HouseModelDetailViewController>();
    ASSERT_TRUE(kt::pumpUntil([&] { return unitType->mainTable && !unitType->mainTable->isHidden(); }));
    ASSERT_TRUE(busyOverlayGone());
    NowChooseTableViewCell* nowChoose = nullptr;
    for (int section = 0; section < unitType->mainTable->numberOfSections() && !nowChoose; ++section)
        if (unitType->sectionKind(section) == HouseModelDetailViewController::Section::ChooseNow) {
            const auto path = kit::IndexPath::forRow(0, section);
            unitType->mainTable->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
            unitType->mainTable->layoutIfNeeded();
            nowChoose = qobject_cast<NowChooseTableViewCell*>(unitType->mainTable->cellForRowAtIndexPath(path));
        }
    ASSERT_NE(nowChoose, nullptr);
    tapOn(nowChoose->instantSelect);

    // The grid: the first room for sale on screen.
    ASSERT_TRUE(topBecomes<HouseRoomVC>());
    auto* grid = top<HouseRoomVC>();
    ASSERT_TRUE(kt::pumpUntil([&] { return grid->model().houseFloorArr().count() > 0; }));
    kt::settle();
    kit::Button* room = nullptr;
    for (const kit::IndexPath& path : grid->itemTableView->indexPathsForVisibleRows()) {
        auto* cell = dynamic_cast<HouseRoomTableViewCell*>(grid->itemTableView->cellForRowAtIndexPath(path));
        const Value rooms = grid->model().houseFloorArr().at(path.row)["RoomsList"];
        for (qsizetype i = 0; cell && i < rooms.count() && !room; ++i)
            if (!rooms.at(i)["RentalStatus"].boolValue() &&
                grid->itemTableView->bounds().contains(
                    cell->roomButtons()[static_cast<size_t>(i)]->mapTo(grid->itemTableView, QPoint(20, 20))))
                room = cell->roomButtons()[static_cast<size_t>(i)];
        if (room)
            break;
    }
    ASSERT_NE(room, nullptr) << "no room for sale on the grid";
    ASSERT_TRUE(kt::tap(room));

    // The room page's "立即认购" and the form.
    ASSERT_TRUE(topBecomes<HousingDetailsVC>());
    const std::shared_ptr<HousingDetailsVC> roomPage =
        std::dynamic_pointer_cast<HousingDetailsVC>(navigation->viewControllers().back());
    ASSERT_TRUE(kt::pumpUntil([&] { return roomPage->immediatelySubscribeBtn->isEnabled(); }));
    ASSERT_TRUE(busyOverlayGone());
    const QString rid = roomPage->roomId().description();
    tapOn(roomPage->immediatelySubscribeBtn);
    ASSERT_TRUE(topBecomes<ChooseRoompurchaseVC>());
    auto* form = top<ChooseRoompurchaseVC>();
    fillBuyer(form->nameField, form->numberField, form->phoneField, form->addressField);
    tapOn(form->submitBtn);

    FavorablePayViewController* pay = payScreen();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->flag(), static_cast<qint64>(PayOrderKind::RoomSubscription));
    const QString orderid = pay->dataDic()["data"].description();
    tapOn(pay->btn_commitPay);
    kit::CashierSheet* sheet = cashier();
    ASSERT_NE(sheet, nullptr);
    tapOn(sheet->payButton());
    ASSERT_TRUE(kt::pumpUntil([this] { return top<RoomOnlinePayVC>() != nullptr; }));
    auto* result = top<RoomOnlinePayVC>();
    EXPECT_TRUE(result->isSuccess());
    ASSERT_TRUE(kt::pumpUntil([] { return requestCount(QStringLiteral("alipay/update")) == 1; }));
    kt::settleRequests();

    tapOn(result->btn_back);
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == roomPage.get(); }));
    const Value order = serverOrder(orderid);
    EXPECT_EQ(order["state"].intValue(), 3) << "paid";
    EXPECT_EQ(order["type"].intValue(), 1) << "the server's kind of a room subscription";
    EXPECT_EQ(order["hid"].toString(), hid);
    const kit::ValueArray held =
        serverRows(QStringLiteral("SELECT sold FROM rooms WHERE id = %1").arg(rid.toLongLong()));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.front()["sold"].intValue(), 1) << "the room is the buyer's";
    EXPECT_EQ(roomPage->roomId().description(), rid);
    EXPECT_EQ(roomPage->totalPriceLabel->text(), HousingDetailsVCModel::priceText(roomPage->data()));
    // The page asks for the room again and no longer offers it.
    ASSERT_TRUE(kt::pumpUntil([&] { return roomPage->data()["sold"].boolValue(); }));
    EXPECT_TRUE(roomPage->roomSold());
    EXPECT_FALSE(roomPage->immediatelySubscribeBtn->isEnabled());
    ASSERT_TRUE(busyOverlayGone());
    EXPECT_EQ(dynamic_cast<HouseDetailViewController*>(navigation->viewControllers().at(1).get()), project.get())
        << "the project page stays below";
    overlayGone();
    kt::pumpUntil([&] { return kt::picturesLoaded(roomPage->view()); });
    kt::screenshot(window.get(), QStringLiteral("subscription_back_on_room_page"));

    // The order's detail says what its one figure is: the deposit, not the room's price.
    auto detail = std::make_shared<OrderDetailViewController>();
    detail->setOrderInfoDict(Value::dictionary({{"orderid", orderid}, {"paytype", 1}}));
    push(detail);
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->detail().isDictionary(); }));
    EXPECT_EQ(detail->goodsPriceCaption->text(), QStringLiteral("定金"));
    EXPECT_EQ(detail->totalPriceCaption->text(), QStringLiteral("合计"));
    EXPECT_EQ(detail->goodsPriceLab->text(), QStringLiteral("¥50000.00"));
    EXPECT_EQ(detail->totalPriceLab->text(), QStringLiteral("¥50000.00")) << "written as the row above it";
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("order_detail_room"));
}

// What the server would refuse of the buyer is told on the form before anything is sent, and the
// form keeps what was typed; the longest name and address it allows, an emoji in the name, go
// through to the payment.
TEST_F(OrderJourney, TheRoomFormTellsWhatTheServerWouldRefuseAndKeepsTheText)
{
    signIn(QStringLiteral("demo"));
    auto form = filledRoomForm();
    ASSERT_NE(form, nullptr) << "no free room";
    const QString name = QStringLiteral("张\u200F伟");
    form->nameField->setText(name);
    tapOn(form->submitBtn);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("姓名含有无效字符")));
    EXPECT_EQ(form->nameField->text(), name);
    EXPECT_EQ(navigation->topViewController(), form.get());

    // A name that is no person's name, in the words the server would refuse it with.
    const QString emoji = QStringLiteral("邓伟\U0001F600");
    form->nameField->setText(emoji);
    kt::statusOverlayGone();
    tapOn(form->submitBtn);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("姓名只能包含文字、空格和间隔号")));
    reveal(form->nameField);
    kt::screenshot(window.get(), QStringLiteral("booking_room_form_name_refused"));
    EXPECT_EQ(form->nameField->text(), emoji);
    EXPECT_EQ(navigation->topViewController(), form.get());

    const QString address = QString(101, u'路');
    form->nameField->setText(QStringLiteral("张伟"));
    form->addressField->setText(address);
    kt::statusOverlayGone();
    tapOn(form->submitBtn);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("联系地址不能超过100个字")));
    EXPECT_EQ(form->addressField->text(), address);
    EXPECT_EQ(requestCount(QStringLiteral("user/mycoupon/house")), 0);

    form->nameField->setText(QStringLiteral("张伟\U00020BB7") + QString(16, u'张'));
    form->addressField->setText(QString(100, u'路'));
    kt::statusOverlayGone();
    tapOn(form->submitBtn);
    ASSERT_NE(payScreen(), nullptr);
}

// The return key walks from the phone to the address, whose own return key, as the last field's,
// puts the keyboard away and breaks no line.
TEST_F(OrderJourney, TheAddressIsTheLastFieldAndKeepsToOneLine)
{
    signIn(QStringLiteral("demo"));
    auto form = filledRoomForm();
    ASSERT_NE(form, nullptr) << "no free room";
    ASSERT_TRUE(form->phoneField->becomeFirstResponder());
    form->textFieldShouldReturn(*form->phoneField);
    ASSERT_TRUE(form->addressField->isFirstResponder());
    const QString address = form->addressField->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    kt::settle();
    EXPECT_FALSE(form->addressField->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(form->addressField->text(), address);
}

// A double tap on pay asks for one order text and opens one cashier.
// A buyer's way to the form of a seeded room (启航香颂, building 1, room 801): the form shows the price
// after the served full-payment discount as its contract total, the room's usable area and the
// deposit the cashier will charge, all from the room page's reply.
TEST_F(OrderJourney, TheRoomFormShowsTheDiscountedTotalAndTheDeposit)
{
    signIn(QStringLiteral("demo"));
    const kit::ValueArray rows = serverRows(QStringLiteral(
        "SELECT r.id AS rid FROM rooms r JOIN projects p ON p.hid = r.hid JOIN buildings b ON b.id = r.buildingid "
        "WHERE p.name = '启航香颂' AND b.name = '1' AND r.number = '801' ORDER BY r.id LIMIT 1"));
    ASSERT_EQ(rows.size(), 1u);
    auto roomPage = std::make_shared<HousingDetailsVC>();
    roomPage->setFlag(1);
    roomPage->setRoomDic(Value::dictionary({{"rid", rows.front()["rid"].description()}}));
    push(roomPage);
    ASSERT_TRUE(kt::pumpUntil([&] { return roomPage->immediatelySubscribeBtn->isEnabled(); }));
    ASSERT_TRUE(busyOverlayGone());
    const Value room = roomPage->data();
    tapOn(roomPage->immediatelySubscribeBtn);
    ASSERT_TRUE(topBecomes<ChooseRoompurchaseVC>());
    auto* form = top<ChooseRoompurchaseVC>();
    kit::Keyboard::endEditing(nullptr, true);
    ASSERT_TRUE(kt::statusOverlayGone());
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("booking_room_form_801"));

    // The served discount, per cent off: the contract total is the total less it, to the cent.
    const qint64 total = room["totalprice"].integerValue();
    const qint64 off = room["allfund"].integerValue();
    ASSERT_EQ(total, 593400);
    ASSERT_GT(off, 0);
    ASSERT_LT(off, 50) << "a discount, not the share paid";
    const qint64 contractCents = total * (100 - off);  // total × (1 − off ÷ 100), in cents
    const qint64 hundredthsOfWan = (contractCents + 5000) / 10000;
    const QString contract =
        QStringLiteral("%1.%2 万").arg(hundredthsOfWan / 100).arg(hundredthsOfWan % 100, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(form->label_contractTotal->text(), contract);
    EXPECT_EQ(form->label_totalPrice->text(), QStringLiteral("￥593400.00"));
    // The unit price's caption is as wide as its column; its value keeps a gap after it.
    kit::Label* unitCaption = nullptr;
    for (kit::Label* label : form->label_unitPrice->parentWidget()->findChildren<kit::Label*>())
        if (label->text() == QStringLiteral("单价（元/㎡）"))
            unitCaption = label;
    ASSERT_TRUE(unitCaption);
    EXPECT_GE(form->label_unitPrice->frame().left(),
              unitCaption->frame().left() + kit::TextMeasurer::width(unitCaption->text(), unitCaption->font()) + 8);
    EXPECT_EQ(form->label_unitPrice->text(), QStringLiteral("8184.83"));
    EXPECT_EQ(form->label_allfund->text(), QStringLiteral("全款%1％").arg(off));
    // The project offers every plan the form offers, and the room's reply says at what rate.
    const qint64 mortgage = room["mortgage"].integerValue();
    const qint64 instalment = room["staging"].integerValue();
    ASSERT_GT(mortgage, 0);
    ASSERT_GT(instalment, 0);
    EXPECT_EQ(form->label_mortgage->text(), QStringLiteral("按揭%1％").arg(mortgage));
    EXPECT_EQ(form->label_staging->text(), QStringLiteral("分期%1％").arg(instalment));
    // The contract total follows the plan ticked: a mortgage takes its own discount off.
    tapOn(form->btn_mortgage);
    EXPECT_TRUE(form->btn_mortgage->isSelected());
    const qint64 mortgageWan = (total * (100 - mortgage) + 5000) / 10000;
    EXPECT_EQ(form->label_contractTotal->text(),
              QStringLiteral("%1.%2 万").arg(mortgageWan / 100).arg(mortgageWan % 100, 2, 10, QLatin1Char('0')));
    tapOn(form->btn_full);
    EXPECT_EQ(form->label_contractTotal->text(), contract);
    EXPECT_EQ(form->label_buyMoney->text(), QStringLiteral("￥50000"));
    EXPECT_EQ(form->label_indoorarea->text(), room["area"].description() + QStringLiteral("㎡"));
    // Each area has its caption on its own row.
    for (const auto& [area, caption] :
         {std::pair{form->label_buildarea, "建筑面积"}, std::pair{form->label_indoorarea, "使用面积"}}) {
        QStringList besides;
        for (kit::Label* label : area->parentWidget()->findChildren<kit::Label*>(Qt::FindDirectChildrenOnly))
            if (label != area && label->frame().y() == area->frame().y())
                besides << label->text();
        EXPECT_EQ(besides, QStringList{QString::fromUtf8(caption)}) << area->text().toStdString();
    }
    EXPECT_EQ(form->label_buildarea->text(), room["buildarea"].description() + QStringLiteral("㎡"));
    form->scrollView->setContentOffset(
        QPointF(0, std::max(0.0, form->label_buyMoney->mapTo(form->scrollView, QPoint(0, 0)).y() - 200.0)));
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("booking_room_form_801_deposit"));

    // The cashier charges the deposit the form showed.
    fillBuyer(form->nameField, form->numberField, form->phoneField, form->addressField);
    tapOn(form->submitBtn);
    FavorablePayViewController* pay = payScreen();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->label_total->text(), QStringLiteral("50000"));
    EXPECT_EQ(pay->label_goods->text(), room["title"].toString() + QStringLiteral(" 1栋1单元801"));
    ASSERT_TRUE(kt::pumpUntil([&] { return !kit::StatusHUD::isVisible() && !pay->mm->text().isEmpty(); }));
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("payment_screen_room_801"));
}

// The contract total a buyer reads on the form is the figure the server records for the order, for
// each purchase mode and with or without a coupon: 启航香颂 2栋704 (1005500 in all; the project takes
// 8 per cent off for full payment, 5 for a mortgage, 1 for instalments). demo holds no coupon of
// the project; buyer01 holds its paid 9.8折 coupon, which the form takes at once.
TEST_F(OrderJourney, TheContractTotalIsWhatTheOrderRecords)
{
    const kit::ValueArray rooms = serverRows(QStringLiteral(
        "SELECT r.id AS rid FROM rooms r JOIN projects p ON p.hid = r.hid JOIN buildings b ON b.id = r.buildingid "
        "WHERE p.name = '启航香颂' AND b.name = '2' AND r.number = '704' ORDER BY r.id LIMIT 1"));
    ASSERT_EQ(rooms.size(), 1u);
    const QString rid = rooms.front()["rid"].description();
    struct Case {
        const char* buyer;
        kit::Button* ChooseRoompurchaseVC::*mode;
        int otype;
        const char* shown;
    };
    const Case cases[] = {
        {"demo", &ChooseRoompurchaseVC::btn_full, 1, "92.51 万"},
        {"demo", &ChooseRoompurchaseVC::btn_mortgage, 2, "95.52 万"},
        {"demo", &ChooseRoompurchaseVC::btn_staging, 3, "99.54 万"},
        {"buyer01", &ChooseRoompurchaseVC::btn_full, 1, "￥906558.80"},
        {"buyer01", &ChooseRoompurchaseVC::btn_mortgage, 2, "￥936120.50"},
        {"buyer01", &ChooseRoompurchaseVC::btn_staging, 3, "￥975536.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buyer) + " " + c.shown);
        signIn(QString::fromLatin1(c.buyer));
        const bool withCoupon = QString::fromLatin1(c.buyer) == u"buyer01";
        auto roomPage = std::make_shared<HousingDetailsVC>();
        roomPage->setFlag(1);
        roomPage->setRoomDic(Value::dictionary({{"rid", rid}}));
        push(roomPage);
        ASSERT_TRUE(kt::pumpUntil([&] { return roomPage->immediatelySubscribeBtn->isEnabled(); }));
        ASSERT_TRUE(busyOverlayGone());
        ASSERT_EQ(roomPage->data()["totalprice"].integerValue(), 1005500);
        tapOn(roomPage->immediatelySubscribeBtn);
        ASSERT_TRUE(topBecomes<ChooseRoompurchaseVC>());
        auto* form = top<ChooseRoompurchaseVC>();
        ASSERT_TRUE(kt::statusOverlayGone());
        if (withCoupon) {
            ASSERT_TRUE(kt::pumpUntil([&] { return !form->fid().isEmpty(); }));
        }
        EXPECT_EQ(form->preferentialData().count(), withCoupon ? 1 : 0);
        tapOn(form->*c.mode);
        ASSERT_TRUE((form->*c.mode)->isSelected());
        const QString shown = form->label_contractTotal->text();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        if (c.otype == 3 && withCoupon) {
            kit::Keyboard::endEditing(nullptr, true);
            const double at = form->label_contractTotal->mapTo(form->scrollView, QPoint(0, 0)).y() +
                form->scrollView->contentOffset().y();
            form->scrollView->setContentOffset(QPointF(0, std::max(0.0, at - 60.0)));
            kt::settle();
            kt::screenshot(window.get(), QStringLiteral("booking_room_form_704_instalment_coupon"));
        }

        fillBuyer(form->nameField, form->numberField, form->phoneField, form->addressField);
        tapOn(form->submitBtn);
        FavorablePayViewController* pay = payScreen();
        ASSERT_NE(pay, nullptr);
        const QString orderid = pay->dataDic()["data"].description();
        const kit::ValueArray recorded = serverRows(
            QStringLiteral(
                "SELECT json_extract(form, '$.totalprice') AS total, json_extract(form, '$.otype') AS otype, "
                "json_extract(form, '$.fid') AS fid FROM orders WHERE orderid = %1")
                .arg(orderid.toLongLong()));
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded.front()["otype"].intValue(), c.otype);
        EXPECT_EQ(recorded.front()["fid"].toString().isEmpty(), !withCoupon);
        const std::optional<kit::Money> total = kit::Money::fromValue(recorded.front()["total"]);
        ASSERT_TRUE(total);
        EXPECT_EQ(form->contractTotal(), total) << "the form's figure to the cent";
        EXPECT_EQ(shown,
                  withCoupon ? QStringLiteral("￥") + total->fixed(2) : total->tenThousands(2) + QStringLiteral(" 万"));

        // The order lapses unpaid, which frees the room for the next case.
        ASSERT_TRUE(apptest::serverUpdate(QStringLiteral("UPDATE orders SET lock_until = 0 WHERE orderid = ?"),
                                          {Value(orderid.toLongLong())}));
        EXPECT_EQ(serverOrder(orderid)["state"].intValue(), 6);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(OrderJourney, DoubleTapOnPayMakesOnePayment)
{
    signIn(QStringLiteral("demo"));
    sendOrder(PayOrderKind::RoomNumber, true);
    FavorablePayViewController* pay = payScreen();
    ASSERT_NE(pay, nullptr);
    server().reset();
    reveal(pay->btn_commitPay);
    ASSERT_TRUE(kt::doubleTap(pay->btn_commitPay));
    kit::CashierSheet* sheet = cashier();
    ASSERT_NE(sheet, nullptr);
    kt::settleRequests();
    EXPECT_EQ(requestCount(QStringLiteral("alipay/pay")), 1);
    ASSERT_EQ(payments.records().size(), 1u);
    EXPECT_EQ(payments.records().front().scheme, FavorablePayViewController::kScheme);
    tapOn(sheet->payButton());
    ASSERT_TRUE(kt::pumpUntil([this] { return top<BayNumOnlinePayVC>() != nullptr; }));
}

// Only the server's word makes an order paid. The cashier's success without the provider's
// signature is reported, refused, and the order asked for: it waits, so the failure page shows.
// An unknown result (8000) asks for the order before anything is said, and shows what the server
// says: paid when the provider settled it before its answer got lost, waiting when it did not.
TEST_F(OrderJourney, OnlyTheServersWordMakesAnOrderPaid)
{
    enum class Provider { UnsignedSuccess, SettledAnswerLost, UnknownNotSettled };
    const struct {
        const char* name;
        Provider provider;
        bool paid;
        int reports;
    } cases[] = {
        {"unsigned_success", Provider::UnsignedSuccess, false, 1},
        {"unknown_settled", Provider::SettledAnswerLost, true, 0},
        {"unknown_waiting", Provider::UnknownNotSettled, false, 0},
    };
    signIn(QStringLiteral("demo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        sendOrder(PayOrderKind::RoomNumber, true);
        FavorablePayViewController* pay = payScreen();
        ASSERT_NE(pay, nullptr);
        const QString orderid = pay->dataDic()["data"].description();
        server().reset();
        switch (c.provider) {
        case Provider::UnsignedSuccess:
            // What a forged or tampered component would answer: success, with no provider behind it.
            server().injectReply(
                QStringLiteral("gateway/pay"),
                Value::dictionary({{"resultStatus", "9000"},
                                   {"memo", ""},
                                   {"result", QStringLiteral("out_trade_no=\"%1\"&success=\"true\"").arg(orderid)}}));
            break;
        case Provider::SettledAnswerLost:
            // The provider settles, and its answer comes back unreadable.
            server().injectFault(QStringLiteral("gateway/pay"), kt::SampleServer::Fault::EchoMismatch);
            break;
        case Provider::UnknownNotSettled:
            server().injectReply(QStringLiteral("gateway/pay"), Value::dictionary({{"resultStatus", "8000"}}));
            break;
        }
        tapOn(pay->btn_commitPay);
        tapOn(cashier()->payButton());
        ASSERT_TRUE(kt::pumpUntil([this] { return top<OnlinePayResultVC>() != nullptr; }));
        auto* page = top<OnlinePayResultVC>();
        EXPECT_EQ(page->isSuccess(), c.paid);
        EXPECT_EQ(requestCount(QStringLiteral("alipay/update")), c.reports);
        // The page came after the server was asked for the order.
        EXPECT_EQ(requestCount(QStringLiteral("user/order/show")), 1);
        const Value order = serverOrder(orderid);
        EXPECT_EQ(order["state"].intValue(), c.paid ? 3 : 1);
        EXPECT_EQ(pay->btn_commitPay->isEnabled(), !c.paid);
        EXPECT_FALSE(page->label_buyMoney->text().isEmpty());
        EXPECT_EQ(page->label_buyMoney->text(), PayOrder::paidAmount(order["price"]));
        overlayGone();
        kt::screenshot(window.get(), QStringLiteral("result_%1").arg(QString::fromLatin1(c.name)));
    }
}

// After the server said paid, the pay button stays off, whatever the choice; an order of a kind
// without result pages stays on the payment screen.
TEST_F(OrderJourney, APaidOrderCannotBePaidAgain)
{
    signIn(QStringLiteral("demo"));
    sendOrder(PayOrderKind::RoomNumber, true);
    FavorablePayViewController* first = payScreen();
    ASSERT_NE(first, nullptr);
    const Value orderid = first->dataDic()["data"];
    navigation->popToRootViewControllerAnimated(false);
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(Value::dictionary({{"data", orderid}}));
    pay->setFlag(0);
    push(pay);
    ASSERT_TRUE(kt::pumpUntil([&] { return pay->getOrderDetail(); }));
    tapOn(pay->btn_commitPay);
    tapOn(cashier()->payButton());
    ASSERT_TRUE(kt::pumpUntil([&] { return pay->isSettled(); }));
    kt::settleRequests();
    EXPECT_EQ(top<FavorablePayViewController>(), pay.get());
    EXPECT_EQ(serverOrder(orderid)["state"].intValue(), 3);
    EXPECT_FALSE(pay->btn_commitPay->isEnabled());
    for (int i = 0; i < 2; ++i) {
        tapOn(pay->btn_payType);
        EXPECT_FALSE(pay->btn_commitPay->isEnabled());
    }
}

// The answer to an order form lost on the way: the form sent again gets the same waiting order,
// not a refusal, and goes on to pay it.
TEST_F(OrderJourney, AFormSentAgainAfterALostAnswerPaysTheSameOrder)
{
    signIn(QStringLiteral("demo"));
    auto form = filledRoomForm();
    ASSERT_NE(form, nullptr) << "no free room";
    const Value purchase = form->purchaseData();
    server().injectFault(QStringLiteral("user/mycoupon/house"), kt::SampleServer::Fault::CloseMidReply);
    tapOn(form->submitBtn);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("网络出错")));
    EXPECT_EQ(top<ChooseRoompurchaseVC>(), form.get());
    const QString rooms = QStringLiteral("SELECT orderid FROM orders WHERE type = 1 AND roomid = %1 AND state = 1")
                              .arg(purchase["rid"].description());
    const kit::ValueArray held = serverRows(rooms);
    ASSERT_EQ(held.size(), 1u) << "the server made the order before the answer was lost";

    tapOn(form->submitBtn);
    FavorablePayViewController* pay = payScreen();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->dataDic()["data"].description(), held.front()["orderid"].description());
    EXPECT_GT(pay->lockingTime(), 0);
    tapOn(pay->btn_commitPay);
    tapOn(cashier()->payButton());
    ASSERT_TRUE(kt::pumpUntil([this] { return top<RoomOnlinePayVC>() != nullptr; }));
    EXPECT_EQ(serverOrder(held.front()["orderid"])["state"].intValue(), 3);
    EXPECT_TRUE(serverRows(rooms).empty());
}

// Offline orders go to their offline page, whose countdown starts from the order's lock and whose
// back returns to where the order began.
TEST_F(OrderJourney, OfflineOrdersShowTheirLockAndReturn)
{
    kt::VirtualClock clock;
    signIn(QStringLiteral("demo"));
    for (const PayOrderKind kind : {PayOrderKind::RoomNumber, PayOrderKind::RoomSubscription}) {
        SCOPED_TRACE(static_cast<int>(kind));
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        sendOrder(kind, false);
        ASSERT_TRUE(kt::pumpUntil([this] { return top<OfflinePayResultVC>() != nullptr; }));
        auto* page = top<OfflinePayResultVC>();
        EXPECT_EQ(page->kind(), kind);
        EXPECT_EQ(page->lockingTime(), 259200);
        ASSERT_TRUE(kt::pumpUntil([page] { return !page->label_userName->text().isEmpty(); }));
        clock.advance(1);
        EXPECT_EQ(page->label_hh->text() + u':' + page->label_mm->text() + u':' + page->label_ss->text(),
                  QStringLiteral("71:59:59"));
        EXPECT_TRUE(page->label_address->text().startsWith(QStringLiteral("售楼处地址：")));
        kt::screenshot(window.get(), kind == PayOrderKind::RoomNumber ? "offline_queue" : "offline_room");
        tapOn(page->btn_back);
        ASSERT_TRUE(topBecomes<OpenerPage>());
    }
}

}  // namespace
