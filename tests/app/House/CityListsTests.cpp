// A city chosen on the city page reaches the project lists: the residential list, its filter
// choices, the commercial list, the search results and the hot terms ask for the chosen city's
// projects, and the sample server answers with them.
#include "ProjectRowTestSupport.h"

#include "AppShell/Stores/ChosenCity.h"
#include "House/CommercialHouse.h"
#include "House/QVPickerViewController.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchResultsVC.h"
#include "House/SearchVC.h"
#include "House/WebCityViewController.h"
#include "kit/foundation/NotificationCenter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using kit::Value;
using namespace listtest;

namespace {

class CityLists : public ListScreenTest {
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        qputenv("QUVAN_LOCATION", "none");
    }
    void TearDown() override
    {
        qunsetenv("QUVAN_LOCATION");
        ListScreenTest::TearDown();
    }

    // Chooses the city through the city page's search, as a user does, and waits until its
    // districts and business circles are stored.
    void choose(const QString& city)
    {
        auto page = push(std::make_shared<WebCityViewController>());
        ASSERT_TRUE(kt::pumpUntil([&] { return page->hasLoadedCities(); }));
        kit::TextField* field = page->searchField();
        ASSERT_TRUE(field);
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QInputMethodEvent event;
        event.setCommitString(city);
        QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : field, &event);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_TRUE(page->qryView());
        kit::Button* result = nullptr;
        for (kit::View* v : page->qryView()->subviews())
            if (auto* b = dynamic_cast<kit::Button*>(v); b && b->titleForState(kit::Control::Normal) == city)
                result = b;
        ASSERT_TRUE(result);
        ASSERT_TRUE(kt::tap(result));
        std::weak_ptr<WebCityViewController> weak = page;
        page.reset();
        navigation->finishTransition();
        ASSERT_TRUE(kt::pumpUntil([&] {
            auto p = weak.lock();
            return !p || !p->isBinding();
        }));
    }

    // The district ids the filter panel offers: those the city page stored.
    static QSet<QString> offeredDistricts()
    {
        QSet<QString> ids;
        for (const Websitemanagement& d : WebsitemanagementDao().selectRegion())
            ids << d.areaid;
        return ids;
    }

    static void expectRowsIn(const Value& rows, const QSet<QString>& districts, const char* where)
    {
        for (const Value& row : rows.elements())
            EXPECT_TRUE(districts.contains(row["areaid"].toString()))
                << where << ": " << row["name"].toString().toStdString() << " in "
                << row["areaname"].toString().toStdString();
    }
};

}  // namespace

TEST_F(CityLists, TheListsSearchAndHotTermsFollowTheChosenCity)
{
    choose(QStringLiteral("绵阳"));
    EXPECT_EQ(ChosenCity::siteCode(), QStringLiteral("my"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region_id), QStringLiteral("510700"));
    const QSet<QString> districts = offeredDistricts();
    ASSERT_FALSE(districts.isEmpty());

    // The residential list: 绵阳's projects, a full first page of them.
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(1);
    push(list);
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    ASSERT_TRUE(busyOverlayGone());
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["websitecode"].toString(), "my");
    expectRowsIn(list->houseArrays(), districts, "residential list");
    kt::screenshot(window.get(), "chosen_city_list");

    // A business circle the panel offers for a district of the list finds that circle's projects.
    const Value first = list->houseArrays().at(0);
    bool offered = false;
    for (const Value& circle : WebsitemanagementDao().selectBusinessCircle(first["areaid"]).elements())
        offered = offered || circle["name"].toString() == first["business"].toString();
    ASSERT_TRUE(offered) << first["business"].toString().toStdString();
    server().reset();
    kit::NotificationCenter::defaultCenter().post(
        QVPickerViewController::kAreaChoiceNotification,
        Value(first["businessid"].toString() + u'-' + first["business"].toString()));
    const QString circle = first["business"].toString();
    ASSERT_TRUE(kt::pumpUntil([&] {
        const Value rows = list->houseArrays();
        if (rows.isEmpty() || list->mainTable->numberOfRowsInSection(0) != rows.count())
            return false;
        for (const Value& row : rows.elements())
            if (row["business"].toString() != circle)
                return false;
        return true;
    }));
    ASSERT_TRUE(busyOverlayGone());
    const Value filtered = server().lastRequest("newhouse/list")["params"];
    EXPECT_EQ(filtered["websitecode"].toString(), "my");
    EXPECT_EQ(filtered["areakey"].toString(), first["businessid"].toString());
    navigation->popToRootViewControllerAnimated(false);

    // The commercial list.
    server().reset();
    auto commercial = push(std::make_shared<CommercialHouse>());
    ASSERT_TRUE(rowsAtLeast(commercial->mainTable, 1));
    ASSERT_TRUE(busyOverlayGone());
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["websitecode"].toString(), "my");
    expectRowsIn(commercial->houseArray(), districts, "commercial list");
    navigation->popToRootViewControllerAnimated(false);

    // The hot terms are 绵阳's, and the first of them finds 绵阳's projects on the results page.
    server().reset();
    auto search = push(std::make_shared<SearchVC>());
    ASSERT_TRUE(kt::pumpUntil([&] { return !server().lastRequest("search/list").isAbsent(); }));
    EXPECT_EQ(server().lastRequest("search/list")["params"]["websitecode"].toString(), "my");
    const Value terms =
        server().call("app/v1/search/list",
                      Value::dictionary({{"number", 3}, {"websitecode", "my"}, {"i", 1}, {"k", ClientKey()}}))["data"];
    ASSERT_EQ(terms.count(), 3);
    auto results = std::make_shared<SearchResultsVC>();
    results->setConditions(terms.at(0)["keyword"].toString());
    results->setHtype(1);
    push(results);
    ASSERT_TRUE(kt::pumpUntil([&] { return results->headStr().has_value(); }));
    ASSERT_TRUE(busyOverlayGone());
    EXPECT_EQ(server().lastRequest("subhouse/seach")["params"]["websitecode"].toString(), "my");
    ASSERT_GE(results->mainTable->numberOfRowsInSection(0), 1);
    expectRowsIn(results->custData(), districts, "search results");
}

TEST_F(CityLists, NoCityChosenAsksForTheServersDefaultCity)
{
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(1);
    push(list);
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["websitecode"].toString(), "");
    // The districts of the default city, as the test support stores them.
    expectRowsIn(list->houseArrays(), offeredDistricts(), "residential list");
}
