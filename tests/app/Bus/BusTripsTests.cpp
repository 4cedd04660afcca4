// The viewing-bus trips: the listing, the inline sign-up (kept by the server, refused when the
// trip is full), the user's own sign-ups, the application for a bus, and a trip's detail with its
// sign-up and its route on the map.
#include "BusTestSupport.h"

#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Widgets/HouseCell.h"
#include "Map/MapPointAnnotion.h"
#include "Tools/CastingInfoViewController.h"
#include "Tools/MapCarViewController.h"
#include "Tools/MyCastingViewController.h"
#include "Tools/ViewingBusSignUp.h"
#include "Tools/ViewingBusTrip.h"
#include "kit/ui/StatusHUD.h"

#include <QFile>

using namespace bustest;

namespace {

// Given to the screen as its type, this opens the public trips and becomes the title. An empty
// value opens the user's own sign-ups instead.
const QString kTripsType = QStringLiteral("看房直通车");

// The helpers build on one another: signUpRow finds the row, cellAt brings it into view, and
// fillForm and submitForm work its controls by tag. signUpsOf then asks the server's database, so
// a test can compare what the screen says with what was really kept.
class BusTrips : public BusScreenTest {
protected:
    // Returns once the first page is in. GoogleTest's ASSERT macros need a void function, so the
    // wait uses EXPECT and the list is returned even if no page came.
    std::shared_ptr<MyCastingViewController> openList(const Value& type)
    {
        auto list = std::make_shared<MyCastingViewController>();
        // The type is set before the push, so that the screen already knows which list it is for
        // when it appears.
        list->setHousebusType(type);
        push(list);
        EXPECT_TRUE(kt::pumpUntil([&] { return list->pager().page() == 1; }));
        list->tableView->layoutIfNeeded();
        // Puts away whatever notice the load left, so that it neither covers the screen nor is
        // taken for the answer to a later step.
        kit::StatusHUD::dismiss();
        return list;
    }

    // The cell of a row of a trip, scrolled into view.
    static kit::TableViewCell* cellAt(MyCastingViewController* list, int row, int section)
    {
        const auto path = kit::IndexPath::forRow(row, section);
        // The scroll is not animated and the layout is forced straight after it, so that the cell
        // is looked up with the row already in its final place.
        list->tableView->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Top, false);
        list->tableView->layoutIfNeeded();
        return list->tableView->cellForRowAtIndexPath(path);
    }

    // Three rows come before the projects and the sign-up row follows them. With two projects,
    // rows 3 and 4 are the projects and row 5 is the sign-up.
    static int signUpRow(MyCastingViewController* list, int section)
    {
        return 3 + ViewingBusTrip::projectCount(list->trips().at(section));
    }

    // Opens the inline form of a trip and types into it.
    static void fillForm(MyCastingViewController* list, int section, const QString& name, const QString& tel,
                         const QString& number)
    {
        kit::TableViewCell* cell = cellAt(list, signUpRow(list, section), section);
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // that test may simply follow from this one.
        ASSERT_NE(cell, nullptr);
        // A form still open after a refusal is typed into again.
        if (list->openApplyViewSection() != section) {
            // The button's tag is a base plus the section, so the number of the trip has to be
            // added to find it.
            auto* button =
                qobject_cast<kit::Button*>(cell->viewWithTag(MyCastingViewController::kSignUpButtonTag + section));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(kt::tap(button));
            kt::settle();
            ASSERT_EQ(list->openApplyViewSection(), section);
            // The cell is fetched again because opening the form changes the row, and the pointer
            // taken before the tap may no longer be the cell on screen.
            cell = cellAt(list, signUpRow(list, section), section);
        }
        const std::pair<int, QString> typed[] = {{MyCastingViewController::kNameTag, name},
                                                 {MyCastingViewController::kPhoneTag, tel},
                                                 {MyCastingViewController::kNumberTag, number}};
        for (const auto& [tag, text] : typed) {
            auto* field = qobject_cast<kit::TextField*>(cell->viewWithTag(tag));
            ASSERT_NE(field, nullptr);
            // Clears what a refused attempt left behind; otherwise the new text would be added to
            // the old, and 0 followed by 2 would read as 02.
            field->setText(QString());
            // The tap has to come before the text. Chinese is committed to whichever widget has
            // the focus, so without it the name could land in the field used before.
            ASSERT_TRUE(kt::tap(field));
            enterText(field, text);
        }
    }

    static void submitForm(MyCastingViewController* list, int section)
    {
        // Typing may have moved the table, so the row is brought into view and looked up afresh
        // before its button is tapped.
        kit::TableViewCell* cell = cellAt(list, signUpRow(list, section), section);
        auto* submit = qobject_cast<kit::Button*>(cell->viewWithTag(MyCastingViewController::kSubmitTag));
        ASSERT_NE(submit, nullptr);
        ASSERT_TRUE(kt::tap(submit));
    }

    // Counts people, not entries: sign-ups for 2 and for 3 give 5. SQL's sum over no rows is NULL,
    // which ifnull turns into 0 for a trip without sign-ups.
    static qint64 signUpsOf(const QString& castid)
    {
        return apptest::serverRows(QStringLiteral("SELECT ifnull(sum(number), 0) AS n FROM housebus_signups WHERE "
                                                  "castid = %1")
                                       .arg(castid.toLongLong()))[0]["n"]
            .integerValue();
    }
};

}  // namespace

TEST_F(BusTrips, ListsTheTripsWithTheirProjectsAndASignUpButtonEach)
{
    const Value seeded = seededTrips();
    // At least two trips are needed because the sign-up test works on the second one.
    ASSERT_GE(seeded.count(), 2);
    auto list = openList(kTripsType);
    EXPECT_EQ(list->title(), kTripsType);
    // The screen loads five trips at a time while the helper asked for up to twenty. Seven seeded
    // trips would therefore show as five sections, and three as three.
    ASSERT_EQ(list->tableView->numberOfSections(), std::min<int>(5, static_cast<int>(seeded.count())));
    const Value first = list->trips().at(0);
    const int projects = ViewingBusTrip::projectCount(first);
    ASSERT_GE(projects, 1);
    // Three rows before the projects and the sign-up row after them make four, to which the
    // projects are added.
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 4 + projects);
    EXPECT_FALSE(list->applyExpress->isHidden());
    auto* project = cellAt(list.get(), 3, 0);
    EXPECT_EQ(project->textLabel()->text(), ViewingBusTrip::text(ViewingBusTrip::projects(first).at(0)["title"]));
    EXPECT_TRUE(project->detailTextLabel()->text().endsWith(QStringLiteral("元/平")));
    EXPECT_FALSE(ViewingBusTrip::tripTime(first, true).isEmpty());
    // Looking up the project row scrolled the table, so it goes back to the top for the picture.
    list->tableView->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "bus_trips");
    // The trip's picture is kept in the module it is read from, so it shows again off Wi-Fi.
    const QString picture = ViewingBusTrip::pictureAddress(first);
    // Without an address the check for the saved file would prove nothing.
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_TRUE(
        kt::pumpUntil([&] { return QFile::exists(ImageSaveManager::filePath(picture, SAVE_IMAGE_MODULE_CASTING)); }));
    // The last request is the screen's own; the one for twenty trips was made by the helper before
    // the screen opened.
    EXPECT_EQ(requestsTo(QStringLiteral("newhouse/housebus/list")).back()["params"]["pagesize"].intValue(), 5);
}

TEST_F(BusTrips, ASignUpIsKeptAndAFullTripIsRefused)
{
    auto list = openList(kTripsType);
    const Value trip = list->trips().at(1);
    const QString castid = ViewingBusTrip::text(trip["castid"]);
    // The seed may already hold sign-ups for this trip, so the test compares differences instead
    // of totals.
    const qint64 before = signUpsOf(castid);

    // Nobody is refused before anything is sent; too many people for the places left, in an alert.
    fillForm(list.get(), 1, QStringLiteral("王磊"), QStringLiteral("13912345678"), QStringLiteral("0"));
    submitForm(list.get(), 1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, ViewingBusSignUp::kNoHeadCountText));
    // The sign-up for two further down needs at least that many places, hence the demand for more
    // than one. With 5 left, 6 is tried here and the alert must name 5.
    const int left = ViewingBusTrip::remainingPlaces(trip);
    ASSERT_GT(left, 1);
    fillForm(list.get(), 1, QStringLiteral("王磊"), QStringLiteral("13912345678"), QString::number(left + 1));
    submitForm(list.get(), 1);
    kit::Alert* alert = alertShown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), ViewingBusSignUp::kFullTitle);
    EXPECT_EQ(alert->message(), QStringLiteral("最大报名人数为%1").arg(left));
    // The alert has to go before the form can be tapped again.
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    // Checked after both refusals: the head count of zero and the one past the limit were stopped
    // in the app without asking the server.
    EXPECT_EQ(requestCount(QStringLiteral("newhouse/housebus/apply")), 0);

    fillForm(list.get(), 1, QStringLiteral("王磊"), QStringLiteral("13912345678"), QStringLiteral("2"));
    kit::StatusHUD::dismiss();
    kt::screenshot(window.get(), "bus_trips_sign_up_form");
    submitForm(list.get(), 1);
    const Value sent = waitForRequest(QStringLiteral("newhouse/housebus/apply"));
    EXPECT_EQ(sent["castid"].toString(), castid);
    EXPECT_EQ(sent["number"].intValue(), 2);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("报名成功！")));
    // -1 means that no trip has its form open, so a successful sign-up closes the form.
    EXPECT_EQ(list->openApplyViewSection(), -1);
    EXPECT_EQ(signUpsOf(castid), before + 2);

    // Others fill the trip meanwhile, a phone each and ten seats a caller at most (an account, or
    // the address of those not signed in): the list still shows room, the server says no.
    qint64 room = trip["maxnumber"].integerValue() - signUpsOf(castid);
    // Numbers the phones so that no two attempts share one: the seven digits 1370000 and a
    // four-digit counter make eleven, starting at 13700000001.
    int phone = 0;
    // With ten seats a caller at most, several callers are needed to fill the trip. The empty name
    // stands for someone not signed in.
    for (const char* user : {"buyer01", "buyer02", "曾雯", "demo", ""}) {
        // Asks for as many seats as the caller may take and comes down by one on each refusal.
        // With 25 places and fresh callers, the first gets 10 and is refused from then on, the
        // second gets 10, and the third the last 5.
        for (qint64 people = std::min<qint64>(room, 10); room > 0 && people > 0;) {
            Value others =
                Value::dictionary({{"castid", castid},
                                   {"name", QStringLiteral("赵六")},
                                   {"tel", QStringLiteral("1370000%1").arg(++phone, 4, 10, QLatin1Char('0'))},
                                   {"number", people}});
            if (*user) {
                others.set("username", user);
                others.set("password", apptest::seededPasswordHash());
            }
            if (apptest::callAsApp(QStringLiteral("newhouse/housebus/apply"), others)["result"].boolValue()) {
                room -= people;
                // Keeps the next request within what is left; asking for 10 with 5 free would be
                // refused for the trip's sake and not the caller's.
                people = std::min(people, room);
            } else {
                // Stepping down finds the seats a caller can still have when some are already
                // taken, and ends the loop at zero when there are none.
                --people;
            }
        }
    }
    // The refusal below means something only if the trip is really full, so the test stops if
    // places remain.
    ASSERT_EQ(room, 0);
    fillForm(list.get(), 1, QStringLiteral("王磊"), QStringLiteral("13912345678"), QStringLiteral("1"));
    submitForm(list.get(), 1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("报名人数已超过剩余名额")));
    // The total equals the limit exactly, so the refused sign-up left nothing in the database.
    EXPECT_EQ(signUpsOf(castid), trip["maxnumber"].integerValue());
}

TEST_F(BusTrips, ASignedInSignUpShowsInMyBookings)
{
    // Signing in comes first, so that the sign-up is sent with the account and can be found among
    // its own bookings.
    apptest::signInThroughClient(QStringLiteral("demo"));
    auto list = openList(kTripsType);
    const Value trip = list->trips().at(0);
    fillForm(list.get(), 0, QStringLiteral("小趣"), QStringLiteral("13512345678"), QStringLiteral("1"));
    submitForm(list.get(), 0);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("报名成功！")));

    auto mine = openList(Value());
    EXPECT_EQ(mine->title(), MyCastingViewController::kMineTitle);
    // The list of one's own sign-ups has no application button at all, whereas the public list has
    // one that is merely hidden when there is nothing to show.
    EXPECT_TRUE(mine->applyExpress.isNull());
    // The account may have other bookings, so the new one is found by its phone and not by its
    // place. If several match, the last one counts.
    int found = -1;
    for (int s = 0; s < mine->trips().count(); ++s) {
        if (mine->trips().at(s)["phone"].toString() == u"13512345678")
            found = s;
    }
    ASSERT_GE(found, 0) << "the new sign-up is listed";
    const Value booking = mine->trips().at(found);
    EXPECT_EQ(booking["castid"].toString(), trip["castid"].toString());
    const int rows = mine->tableView->numberOfRowsInSection(found);
    // A booking has one row more than a public trip: five besides the projects, the last of which
    // holds the number of people.
    EXPECT_EQ(rows, 5 + ViewingBusTrip::projectCount(booking));
    kit::TableViewCell* details = cellAt(mine.get(), rows - 1, found);
    EXPECT_EQ(details->detailTextLabel()->text(), QStringLiteral("1人"));
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "bus_my_bookings");
    // A row of one's own sign-ups opens nothing.
    ASSERT_TRUE(tapRow(mine->tableView, 0, found));
    // Gives a screen that was wrongly opened time to arrive; without the wait the list would still
    // be on top and the check would pass regardless.
    kt::settle();
    EXPECT_TRUE(isTop(mine.get()));
}

TEST_F(BusTrips, ABusIsAppliedForWithANameThatIsMoreThanBlanks)
{
    auto list = openList(kTripsType);
    ASSERT_TRUE(kt::tap(list->applyExpress));
    kt::settle();
    ASSERT_NE(list->applyView(), nullptr);
    auto* name = qobject_cast<kit::TextField*>(list->applyView()->viewWithTag(MyCastingViewController::kApplyNameTag));
    auto* tel = qobject_cast<kit::TextField*>(list->applyView()->viewWithTag(MyCastingViewController::kApplyPhoneTag));
    ASSERT_TRUE(name && tel);
    // The blanks count as Latin text and are typed as key presses, so the field really contains
    // them and the check has to see through them.
    enterText(name, QStringLiteral("   "));
    ASSERT_TRUE(kt::tap(tel));
    enterText(tel, QStringLiteral("18812345678"));
    // The submit button is picked by type from the pop-up's direct children, and the last button
    // found wins. Another button added after it would be tapped instead.
    kit::Button* submit = nullptr;
    for (kit::View* v : list->applyView()->subviews())
        if (auto* b = qobject_cast<kit::Button*>(v))
            submit = b;
    ASSERT_NE(submit, nullptr);
    ASSERT_TRUE(kt::tap(submit));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, ViewingBusSignUp::kNoNameText));
    EXPECT_EQ(requestCount(QStringLiteral("newhouse/housebus/apply")), 0);

    // A name that is no person's name is told in the server's words; the pop-up keeps it.
    ASSERT_TRUE(kt::tap(name));
    name->setText(QString());
    // A single Chinese character sends the whole text through the input method, so the digit is
    // committed along with it.
    enterText(name, QStringLiteral("邓伟2"));
    kit::StatusHUD::dismiss();
    ASSERT_TRUE(kt::tap(submit));
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("姓名只能包含文字、空格和间隔号")));
    kt::screenshot(window.get(), "bus_application_name_refused");
    EXPECT_EQ(requestCount(QStringLiteral("newhouse/housebus/apply")), 0);
    // A refusal must leave the pop-up and its text in place, so that the name can be corrected
    // without typing everything again.
    ASSERT_NE(list->applyView(), nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("邓伟2"));

    ASSERT_TRUE(kt::tap(name));
    name->setText(QString());
    enterText(name, QStringLiteral("周一"));
    kit::StatusHUD::dismiss();
    kt::screenshot(window.get(), "bus_application");
    ASSERT_TRUE(kt::tap(submit));
    const Value sent = waitForRequest(QStringLiteral("newhouse/housebus/apply"));
    EXPECT_EQ(sent["name"].toString(), QStringLiteral("周一"));
    // Both kinds of sign-up go to the same address. The missing castid is what marks this one as
    // an application for a bus, and it is stored with a NULL there.
    EXPECT_FALSE(sent.contains("castid"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("申请成功！")));
    // Waits for the pop-up to disappear, which need not happen at the moment the success notice
    // shows.
    EXPECT_TRUE(kt::pumpUntil([&] { return list->applyView() == nullptr; }));
    // The newest row without a trip is the application just made, whatever the seed already holds.
    const auto kept = apptest::serverRows(
        QStringLiteral("SELECT name, tel FROM housebus_signups WHERE castid IS NULL ORDER BY id DESC LIMIT 1"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["name"].toString(), QStringLiteral("周一"));
}

TEST_F(BusTrips, ATripOpensItsDetailItsSignUpAndItsRouteMap)
{
    auto list = openList(kTripsType);
    const Value trip = list->trips().at(0);
    ASSERT_TRUE(tapRow(list->tableView, 0, 0));
    auto* detail = waitForTop<CastingInfoViewController>();
    ASSERT_NE(detail, nullptr);
    // The detail fetches its own data after it opens, and the checks below read that data.
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->infoDatas().isDictionary(); }));
    kt::settle();
    EXPECT_EQ(detail->title(), ViewingBusTrip::text(trip["title"]));
    EXPECT_EQ(detail->feature_->text(), ViewingBusTrip::text(trip["feature"]));
    EXPECT_EQ(detail->setTime_->text(), ViewingBusTrip::gatherDay(trip));
    const int projects = ViewingBusTrip::projectCount(detail->infoDatas());
    // One row for each project and one more.
    ASSERT_EQ(detail->tableView_->numberOfRowsInSection(0), projects + 1);
    detail->tableView_->layoutIfNeeded();
    EXPECT_NE(qobject_cast<HouseCell*>(detail->tableView_->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))),
              nullptr);
    ASSERT_TRUE(picturesShown());
    kit::StatusHUD::dismiss();
    kt::screenshot(window.get(), "bus_trip_detail");

    // The sign-up: refused past the places left, kept within them.
    ASSERT_TRUE(kt::tap(detail->signUpButton_));
    kt::settle();
    ASSERT_TRUE(detail->signingUp());
    EXPECT_EQ(detail->feature2_->text(), detail->feature_->text());
    // The places are taken from the detail's own data, since that is what its check goes by. More
    // than one must be left for the sign-up for two.
    const int left = ViewingBusTrip::remainingPlaces(detail->infoDatas());
    ASSERT_GT(left, 1);
    // The texts are set directly instead of being typed; typing into fields is covered by the
    // list's form.
    detail->signUpUserTextfild_->setText(QStringLiteral("王磊"));
    detail->userTelTextfild_->setText(QStringLiteral("13612345678"));
    detail->signUpNumberTextfild_->setText(QString::number(left + 1));
    ASSERT_TRUE(kt::tap(detail->submit_));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("报名人数限制在%1人").arg(left)));
    EXPECT_EQ(requestCount(QStringLiteral("newhouse/housebus/apply")), 0);
    // Just the number changes, so the second attempt also shows that the refusal left the form
    // open and usable.
    detail->signUpNumberTextfild_->setText(QStringLiteral("2"));
    kit::StatusHUD::dismiss();
    kt::screenshot(window.get(), "bus_trip_sign_up");
    // Read right before the sign-up is sent, so the difference of two belongs to this tap.
    const qint64 before = signUpsOf(ViewingBusTrip::text(trip["castid"]));
    ASSERT_TRUE(kt::tap(detail->submit_));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("报名成功！")));
    EXPECT_TRUE(kt::pumpUntil([&] { return !detail->signingUp(); }));
    EXPECT_EQ(signUpsOf(ViewingBusTrip::text(trip["castid"])), before + 2);
    // The label shows all the people signed up, and it is waited for because it may change after
    // the form has closed.
    EXPECT_TRUE(kt::pumpUntil([&] { return detail->personNumber_->text() == QString::number(before + 2); }));

    // The route map: a pin for every project of the trip, with its price.
    ASSERT_TRUE(kt::tap(detail->mapLine_));
    auto* map = waitForTop<MapCarViewController>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->carDic()["castid"].toString(), trip["castid"].toString());
    const auto& pins = map->mainMapView->annotations();
    // Stops on a wrong count, which also keeps front() below from being called on an empty list,
    // since a seeded trip has at least one project.
    ASSERT_EQ(static_cast<int>(pins.size()), ViewingBusTrip::projectCount(trip));
    // The map holds its pins by their base type, so the cast is needed and yields null for another
    // kind of pin.
    const auto pin = std::dynamic_pointer_cast<MapPointAnnotion>(pins.front());
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->title(), ViewingBusTrip::text(ViewingBusTrip::projects(trip).at(0)["title"]));
    EXPECT_TRUE(pin->subtitle().endsWith(QStringLiteral("元/平")));
    EXPECT_EQ(map->mainMapView->zoomLevel(), MapCarViewController::kZoomLevel);
    // The device's first real position moves the map there (here: beside the first project); a
    // position at latitude 0 does not.
    map->locationManager()->deliver(kit::Location{0, 0, 65, 0});
    kt::settle();
    // A position at latitude 0 does not count as found, so the map keeps listening and its centre
    // stays at the default.
    EXPECT_TRUE(map->locationManager()->isUpdating());
    EXPECT_NEAR(map->mainMapView->centerCoordinate().latitude, MapCarViewController::kDefaultCentre.latitude, 1e-6);
    // Copied before the map moves, as it serves both for the position delivered next and for the
    // check after it.
    const kit::Coordinate near = pin->coordinate();
    map->locationManager()->deliver(kit::Location{near.latitude - 0.01, near.longitude, 65, 0});
    kt::settle();
    // One real position is enough: updates stop, so later ones do not pull the map away from where
    // the user has moved it.
    EXPECT_FALSE(map->locationManager()->isUpdating());
    // The position lies 0.01 degrees from the project, ten times the tolerance, so a map centred
    // on the pin itself would fail.
    EXPECT_NEAR(map->mainMapView->centerCoordinate().latitude, near.latitude - 0.01, 1e-3);
    map->mainMapView->selectAnnotation(pin);
    kt::settle();
    auto* shown = map->mainMapView->viewForAnnotation(pin);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frame().size(), QSizeF(15, 23));
    EXPECT_TRUE(shown->canShowCallout());
    // The tiles arrive after the map is shown, and the picture would otherwise have gaps.
    ASSERT_TRUE(kt::pumpUntil([&] { return map->mainMapView->tilesLoaded(); }));
    kt::screenshot(window.get(), "bus_route_map");
}

TEST_F(BusTrips, AFailedLoadSaysSoAndAnEmptyListHidesTheApplication)
{
    // The fault has to be in place before the screen is pushed, or the load could succeed first.
    // The screen is built by hand because openList expects a loaded page and puts away the very
    // notice this test reads.
    server().injectFault(QStringLiteral("newhouse/housebus/list"), kt::SampleServer::Fault::Status500);
    auto list = std::make_shared<MyCastingViewController>();
    list->setHousebusType(kTripsType);
    push(list);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("加载失败")));
    EXPECT_EQ(list->tableView->numberOfSections(), 0);
    // The button exists here but stays hidden, since a failed load leaves no trips beside it.
    EXPECT_TRUE(list->applyExpress->isHidden());
    // Nobody signed in: no own sign-ups, and nothing to tap.
    auto mine = std::make_shared<MyCastingViewController>();
    // Without a type set, the screen shows the user's own sign-ups, which need an account. With
    // nobody signed in it asks for a sign-in and keeps the table empty.
    push(mine);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请先登录")));
    EXPECT_EQ(mine->tableView->numberOfSections(), 0);
    kt::screenshot(window.get(), "bus_my_bookings_signed_out");
}
