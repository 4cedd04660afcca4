// The housekeeper tab signed in and what it leads to: the assistant and question threads, the
// delegation form and list, a hunt report and the hunt adviser; then the tools: the calculator
// with its results, the viewing car, the viewing-bus trips and their route map.
#include "Tour.h"

#include "AppShell/Samples/MainViewController.h"
#include "AppShell/Shell/QVNotifications.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Delegation/ReportDetailWebVC.h"
#include "Assistant/Delegation/SearchHouseDelegationVC.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "Tools/CastingInfoViewController.h"
#include "Tools/FangDaiViewController.h"
#include "Tools/FangResultViewController.h"
#include "Tools/FreeCarViewController.h"
#include "Tools/MapCarViewController.h"
#include "Tools/MyCastingViewController.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/SegmentedControl.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

namespace kt = kit::testing;
using kit::Value;

namespace {

// Types into a field as a person does: a tap, then the keys.
void type(kit::TextField* field, const QString& text)
{
    // The tap comes first so that the field is the one being edited when the keys arrive. The
    // field is left in editing; callers end that themselves.
    kt::tap(field);
    kt::typeText(field, text);
}

}  // namespace

// Expects the buyer to be signed in already, since it only selects the tab. Each thread, form and
// list is opened afresh on the keeper tab, and its picture waits for that controller's own data.
void tourKeeper(Tour& tour)
{
    tour.tab(Tour::Keeper);
    // The cast gives null when another controller is on top. The condition below tests for that
    // first, so it then stays false instead of reading through a null pointer.
    auto* keeper = dynamic_cast<BuyHouseKeeperVC*>(tour.current().topViewController());
    tour.shoot(QStringLiteral("keeper_feed_signed_in"),
               [&] { return keeper && !keeper->isNeedRequest() && !keeper->model().itemArr().isEmpty(); });

    auto assistant = tour.open(Tour::Keeper, std::make_shared<BuyHouseAssistantListVC>());
    // The condition looks at the page number, not at the messages: a first page that has come in
    // is enough. The question thread and the delegation list are judged the same way.
    tour.shoot(QStringLiteral("assistant_thread"), [&] { return assistant->thread().currentPage() > 0; });
    auto questions = tour.open(Tour::Keeper, std::make_shared<ConsultListVC>());
    tour.shoot(QStringLiteral("question_thread"), [&] { return questions->thread().currentPage() > 0; });

    auto form = tour.open(Tour::Keeper, std::make_shared<CommitDelegationViewController>());
    tour.shoot(QStringLiteral("delegation_form"), [&] { return !form->tagButtons().empty(); });

    auto list = tour.open(Tour::Keeper, std::make_shared<SearchHouseDelegationVC>());
    tour.shoot(QStringLiteral("delegation_list"), [&] { return list->pager().page() > 0; });
    // A sent report among the list's messages opens its page, as its rows do.
    Value report;
    // The loop runs over all the messages but keeps only the first of type 3, because report stops
    // being absent once it is set. With types 1, 3, 2, 3 the second message is kept.
    for (const Value& message : list->pager().rows().elements())
        if (report.isAbsent() && message["type"].intValue() == 3)
            report = message;
    // Without a message of type 3 the report stays absent, and the report page and its picture are
    // left out.
    if (report.isDictionary()) {
        // The whole message travels under the model key, so the list's own handler opens the
        // report and the tour never builds that page itself.
        list->routerEventWithName(QVRouterEvent::PushToReportDetail,
                                  Value::dictionary({{QVRouterEvent::kMODELKEY, report}}));
        tour.top<ReportDetailWebVC>();
        tour.shoot(QStringLiteral("report_page"));
    }

    tour.show(Tour::Keeper, std::make_shared<MyHuntAdviserTVC>(), QStringLiteral("adviser_page"));
}

// Goes through the tools on the home tab, apart from the bookings, which belong to the my tab. The
// calculator is opened twice, once for each kind of sum.
void tourTools(Tour& tour)
{
    auto calculator = tour.open(Tour::Home, std::make_shared<FangDaiViewController>());
    tour.waitFor({});
    type(calculator->shangZong, QStringLiteral("100"));
    // Taken before editing ends, so the field is still active in this picture. The tax picture
    // further down is taken after editing has ended.
    tour.shoot(QStringLiteral("calculator_commercial"));
    kit::Keyboard::endEditing(nullptr, true);
    calculator->jiSuanAction(calculator->jiSuanButtons[0]);
    tour.top<FangResultViewController>();
    tour.shoot(QStringLiteral("calculator_result_commercial"));

    // A new calculator replaces the first, so the amount typed earlier does not carry over into
    // the tax sum.
    calculator = tour.open(Tour::Home, std::make_shared<FangDaiViewController>());
    tour.waitFor({});
    calculator->segment->setSelectedSegmentIndex(1);
    // The index was set from code, so the handler is called by hand to bring the page in line with
    // it before the tax fields are typed into.
    calculator->selectedChanged();
    type(calculator->shuiFei_DanJia, QStringLiteral("23456.78"));
    type(calculator->shuiFei_MianJi, QStringLiteral("123.45"));
    kit::Keyboard::endEditing(nullptr, true);
    tour.shoot(QStringLiteral("calculator_tax"));
    calculator->shuiFeiJiSuanAction(calculator->shuiFeiButton);
    tour.top<FangResultViewController>();
    tour.shoot(QStringLiteral("calculator_result_tax"));

    tour.show(Tour::Home, std::make_shared<FreeCarViewController>(), QStringLiteral("free_car_form"));

    auto trips = std::make_shared<MyCastingViewController>();
    // The type is set before opening. The bookings further down use the same class without setting
    // one.
    trips->setHousebusType(QStringLiteral("看房直通车"));
    tour.open(Tour::Home, trips);
    tour.shootUnopened(QStringLiteral("bus_trips"), [&] { return trips->pager().page() > 0; });
    // A page can have come in without any trips in it, so the row count is tested separately
    // before row 0 is chosen.
    if (trips->pager().count() > 0) {
        trips->didSelectRowAtIndexPath(*trips->tableView, kit::IndexPath::forRow(0, 0));
        auto* trip = tour.top<CastingInfoViewController>();
        tour.shoot(QStringLiteral("bus_trip_detail"));
        // The route map is opened from the trip's own page, so it is left out when that page did
        // not come up.
        if (trip) {
            trip->mapLineButtonPressed();
            tour.top<MapCarViewController>();
            tour.shoot(QStringLiteral("bus_route_map"));
        }
    }
    auto mine = tour.open(Tour::Mine, std::make_shared<MyCastingViewController>());
    tour.shoot(QStringLiteral("bus_my_bookings"), [&] { return mine->pager().page() > 0; });

    auto sample = tour.open(Tour::Home, std::make_shared<MainViewController>());
    // A real tap on the button opens the drop-down, and the picture waits until the page itself
    // reports it open.
    kt::tap(sample->openButton);
    tour.shootUnopened(QStringLiteral("decorative_drop_down_open"), [&] { return sample->isOpened(); });
}
