// The surroundings of a project: every category's places as pins and as a list, the marked
// category searched again when the screen comes back, and a map service that finds nothing,
// fails or is slow.
#include "MapPlacesTestSupport.h"

#include "AppShell/Style/AppStyle.h"
#include "Map/SurroundViewController.h"

using namespace mapplaces;

namespace {

class Surroundings : public MapScreenTest {
protected:
    std::shared_ptr<SurroundViewController> open(double latitude, double longitude, const QString& name)
    {
        auto screen = std::make_shared<SurroundViewController>();
        screen->setTitle(name);
        screen->setX(latitude);
        screen->setY(longitude);
        return push(screen);
    }

    // A finger scrolls the bar to the category's button, then taps it.
    static bool tapCategory(SurroundViewController* screen, int index)
    {
        kit::Button* button = screen->categoryButtons[static_cast<std::size_t>(index)];
        const double right = button->frame().right() - screen->scrollView->frame().width();
        screen->scrollView->setContentOffset(QPointF(std::max(0.0, right), 0));
        return kt::tap(button);
    }

    static bool answered(SurroundViewController* screen)
    {
        return kt::pumpUntil([screen] { return !screen->model().isSearching(); });
    }

    // Pins and rows show the same places, in the answer's order, with the project's pin beside them.
    static void expectPinsAndRowsAgree(SurroundViewController* screen)
    {
        const auto& markers = screen->placeMarkers();
        ASSERT_EQ(markers.size(), screen->model().places().size());
        EXPECT_EQ(screen->placeTable->numberOfRowsInSection(0), static_cast<int>(markers.size()));
        for (std::size_t i = 0; i < markers.size(); ++i) {
            EXPECT_EQ(markers[i]->title(), screen->model().places()[i].name);
            EXPECT_EQ(markers[i]->tag, 1);
        }
        const auto& shown = screen->mapView->annotations();
        EXPECT_EQ(shown.size(), markers.size() + 1);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), screen->projectMarker()), 1);
    }
};

}  // namespace

TEST_F(Surroundings, EveryCategoryShowsItsPlacesAsPinsAndAsAList)
{
    const Project project = seededProject();
    ASSERT_FALSE(project.name.isEmpty());
    auto screen = open(project.latitude, project.longitude, project.name);
    EXPECT_EQ(screen->projectName(), project.name);
    EXPECT_EQ(screen->navigationItem().title, project.name + QStringLiteral("位置及周边"));

    // First display: the marked first category, "交通", is what is searched.
    ASSERT_TRUE(answered(screen.get()));
    EXPECT_EQ(lastKeyword(), QStringLiteral("交通"));
    EXPECT_EQ(screen->model().selectedIndex(), 0);

    // What the server's own search of each category finds near the project.
    const QStringList categories = SurroundViewControllerModel::categories();
    for (int i = 0; i < categories.size(); ++i) {
        ASSERT_TRUE(tapCategory(screen.get(), i)) << i;
        ASSERT_TRUE(answered(screen.get())) << i;
        EXPECT_EQ(lastKeyword(), categories[i]);
        const Value direct = server().call("map/nearby",
                                           Value::dictionary({{"lat", project.latitude},
                                                              {"lng", project.longitude},
                                                              {"keyword", categories[i]},
                                                              {"page", 1},
                                                              {"pagesize", 10}}));
        const Value expected = direct["results"];
        ASSERT_GT(expected.count(), 0) << categories[i].toStdString();
        ASSERT_EQ(static_cast<int>(screen->model().places().size()), expected.count());
        for (int k = 0; k < expected.count(); ++k)
            EXPECT_EQ(screen->model().places()[static_cast<std::size_t>(k)].name, expected.at(k)["name"].toString());
        expectPinsAndRowsAgree(screen.get());
        // The bar marks the tapped category alone, its underline under it.
        for (kit::Button* button : screen->categoryButtons)
            EXPECT_EQ(button->titleColorForState(kit::Control::Normal),
                      button == screen->categoryButtons[static_cast<std::size_t>(i)] ? AppStyle::Colour::price
                                                                                     : AppStyle::Colour::body);
        EXPECT_DOUBLE_EQ(screen->selectLabel->frame().x(), i * SurroundViewController::kButtonWidth);
        // Every pin in sight once the map has widened to them.
        for (const auto& marker : screen->placeMarkers()) {
            const QPointF at = screen->mapView->convertCoordinate(marker->coordinate());
            EXPECT_TRUE(screen->mapView->bounds().contains(at)) << categories[i].toStdString();
        }
        if (categories[i] == QStringLiteral("医院")) {
            // A row shows its place on the map, its callout open.
            ASSERT_TRUE(tapRow(screen->placeTable, 1));
            EXPECT_EQ(screen->mapView->selectedAnnotations().size(), 1u);
            EXPECT_EQ(screen->mapView->selectedAnnotations()[0], screen->placeMarkers()[1]);
            ASSERT_TRUE(mapDrawn(screen->mapView));
            kt::screenshot(window.get(), "map_surroundings_hospitals");
        }
    }
    // The bar's eight buttons are wider than the screen: it scrolls, the underline with it.
    EXPECT_GT(screen->scrollView->contentSize().width(), screen->scrollView->frame().width());
}

TEST_F(Surroundings, ComingBackSearchesTheMarkedCategoryAgain)
{
    const Project project = seededProject();
    auto screen = open(project.latitude, project.longitude, project.name);
    ASSERT_TRUE(answered(screen.get()));
    ASSERT_TRUE(tapCategory(screen.get(), 3));  // 银行
    ASSERT_TRUE(answered(screen.get()));
    const std::vector<QString> before = [&] {
        std::vector<QString> names;
        for (const auto& place : screen->model().places())
            names.push_back(place.name);
        return names;
    }();

    push(std::make_shared<OpenerPage>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(answered(screen.get()));
    // The bank list again, under the bank button, and the project's pin once.
    EXPECT_EQ(lastKeyword(), QStringLiteral("银行"));
    EXPECT_EQ(screen->model().selectedIndex(), 3);
    ASSERT_EQ(screen->model().places().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(screen->model().places()[i].name, before[i]);
    expectPinsAndRowsAgree(screen.get());
}

TEST_F(Surroundings, NothingNearAFailingServiceAndALateAnswer)
{
    // Out at sea nothing is near: the overlay says so and only the project's pin stays.
    auto sea = open(10.0, 150.0, QStringLiteral("海上"));
    ASSERT_TRUE(answered(sea.get()));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("未找到周边信息")));
    EXPECT_TRUE(sea->placeMarkers().empty());
    EXPECT_EQ(sea->mapView->annotations().size(), 1u);
    EXPECT_EQ(sea->emptyLabel->text(), QStringLiteral("未找到周边信息"));
    navigation->popViewControllerAnimated(false);
    kt::settle();
    kit::StatusHUD::dismiss();

    const Project project = seededProject();
    auto screen = open(project.latitude, project.longitude, project.name);
    ASSERT_TRUE(answered(screen.get()));
    ASSERT_FALSE(screen->placeMarkers().empty());

    // A service that fails: the old places go, nothing else happens.
    for (const Fault fault : {Fault::Status500, Fault::NotJson, Fault::CloseMidReply}) {
        server().injectFault(QStringLiteral("map/nearby"), fault);
        ASSERT_TRUE(tapCategory(screen.get(), 1));
        ASSERT_TRUE(answered(screen.get()));
        EXPECT_TRUE(screen->placeMarkers().empty());
        EXPECT_EQ(screen->mapView->annotations().size(), 1u);
        EXPECT_EQ(screen->placeTable->numberOfRowsInSection(0), 0);
    }

    // A slow answer: the list says it is looking; a tap on another category replaces the search,
    // and the late answer of the first, when it comes, changes nothing.
    server().injectFault(QStringLiteral("map/nearby"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(tapCategory(screen.get(), 2));  // 学校, held back
    EXPECT_EQ(screen->emptyLabel->text(), QStringLiteral("正在查找周边..."));
    ASSERT_TRUE(waitForRequest(QStringLiteral("map/nearby"), 1).isDictionary());
    ASSERT_TRUE(tapCategory(screen.get(), 6));  // 公园, answered at once
    ASSERT_TRUE(answered(screen.get()));
    ASSERT_FALSE(screen->placeMarkers().empty());
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::settleRequests());
    kt::settle();
    EXPECT_EQ(screen->model().selectedIndex(), 6);
    const Value parks = server().call(
        "map/nearby", Value::dictionary({{"lat", project.latitude}, {"lng", project.longitude}, {"keyword", "公园"}}));
    ASSERT_EQ(static_cast<int>(screen->model().places().size()), parks["results"].count());
    EXPECT_EQ(screen->model().places()[0].name, parks["results"].at(0)["name"].toString());
}
