// The pages and cells no screen opens: the basic facts from the server, the static room page with
// its buy step, the project information row, the picture strip and the web test page's bridge.
#include "RoomsTestSupport.h"

#include "AppShell/Helpers/CellText.h"
#include "Deal/Booking/CreateOrderViewController.h"
#include "House/ProjectPage/HouseBasicInfoViewController.h"
#include "House/ProjectPage/HouseInfoCell.h"
#include "House/ProjectPage/ModePhotosCell.h"
#include "House/ProjectRooms/RoomDetailViewController.h"
#include "House/ProjectRooms/RoomInfoCell.h"
#include "House/ProjectPage/WebTestViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

#include <gtest/gtest.h>

using namespace roomtest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// The fixture adds nothing to RoomScreenTest; it only gives these screen tests their own suite
// name.
class RoomPages : public RoomScreenTest {};

}  // namespace

TEST_F(RoomPages, BasicFactsComeFromTheServer)
{
    // The same record is asked for directly, with the hid and htype the page gets below, so the
    // expected texts follow the server's data instead of being copied here.
    const Value facts = call("newhouse/baseinfo", Value::dictionary({{"hid", "1001"}, {"htype", 1}}))["data"];
    auto page = std::make_shared<HouseBasicInfoViewController>();
    page->setHid("1001");
    page->setHtype(1);
    page->setTitle1("锦城湖岸");
    push(page);
    EXPECT_EQ(page->mainTable->numberOfRowsInSection(0), 14) << "the rows stand before the reply";
    // The rows are there at once but their texts come with the reply, so the test waits, and stops
    // here if they don't come, before indexing up to 13.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->datas().size() == 14; }));
    EXPECT_EQ(page->title(), "锦城湖岸基本信息");
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(page->datas()[row], CellText::changeString(facts[HouseBasicInfoViewController::keys()[row]])) << row;
    EXPECT_FALSE(page->datas()[0].isEmpty());
    // The loop above takes its order from keys() on both sides, so it would pass with the rows
    // swapped; naming the developers for row 10 pins a position.
    EXPECT_EQ(page->datas()[10], facts["developers"].toString());
    EXPECT_DOUBLE_EQ(page->mainTable->rectForRowAtIndexPath({0, 13}).height(), 150);
    EXPECT_DOUBLE_EQ(page->mainTable->rectForRowAtIndexPath({0, 2}).height(), 30);
    // The pre-sale licence is its scan from the server's root and the reply's path.
    const QString licence = facts["prelicense"].toString();
    EXPECT_TRUE(licence.startsWith("/upload/licence/")) << licence.toStdString();
    kit::ImageView* scan = nullptr;
    // forRow takes the row first, while the brace form used above puts the section first: {0, 13}
    // is the same row. Without a cell, scan stays null and the assertion below ends the test.
    if (kit::TableViewCell* row = page->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(13, 0))) {
        for (kit::View* view : row->contentView()->subviews()) {
            if (auto* picture = dynamic_cast<kit::ImageView*>(view))
                scan = picture;
        }
    }
    ASSERT_TRUE(scan);
    QString root = ApiServerRoot();
    // The path begins with its own slash, so the root gives up its last character before the two
    // are joined.
    root.chop(1);
    EXPECT_EQ(kit::imageURL(scan).toString(), root + licence);
    kt::settle();
    // The sizes are compared only after loading ends, since the placeholder may still be showing
    // before that.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); }));
    EXPECT_NE(scan->image().size(), kit::Image::named(QStringLiteral("default_img_220x180")).size())
        << "the licence's picture, not the placeholder";
    kt::screenshot(window.get(), "basic_info");

    // Earlier messages are dropped and the fault is set before the second page is pushed, so the
    // error waited for belongs to that page's own request.
    kit::StatusHUD::clearHistory();
    server().injectFault("newhouse/baseinfo", Fault::NotJson, 1);
    auto failed = std::make_shared<HouseBasicInfoViewController>();
    failed->setHid("1001");
    push(failed);
    ASSERT_TRUE(kt::pumpUntil([] { return errorShown("加载失败"); }));
    EXPECT_TRUE(failed->datas().isEmpty());
}

TEST_F(RoomPages, TheRoomPageLeadsToTheOrder)
{
    auto page = push(std::make_shared<RoomDetailViewController>());
    ASSERT_EQ(page->mainTable->numberOfSections(), 5);
    EXPECT_DOUBLE_EQ(page->mainTable->rectForHeaderInSection(0).height(), 208);
    EXPECT_DOUBLE_EQ(page->mainTable->rectForRowAtIndexPath({0, 0}).height(), 130);
    EXPECT_DOUBLE_EQ(page->mainTable->rectForRowAtIndexPath({1, 0}).height(), 110);
    EXPECT_EQ(page->title(), "房间详情");
    kt::settle();
    kt::screenshot(window.get(), "room_page");
    // The cast gives null for a missing cell or one of another class, and the assertion catches
    // both before the strip is used.
    auto* photos = dynamic_cast<ModePhotosCell*>(page->mainTable->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(photos);
    // The scrollable area is exactly the strip's size, so every picture can be reached and no
    // blank space follows.
    EXPECT_EQ(photos->mScroll->contentSize(), photos->mView->frame().size());
    auto* info = dynamic_cast<RoomInfoCell*>(page->mainTable->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(info);
    ASSERT_TRUE(kt::tap(info->buyButton));
    EXPECT_TRUE(top<CreateOrderViewController>());
}

TEST_F(RoomPages, TheInformationRowSaysWhenThePriceIsNotFixed)
{
    struct Case {
        Value price;
        QString shown;
        bool unit;
    };
    for (const Case& c :
         {Case{Value(12800), "12800", true}, Case{Value("0"), "待定", false}, Case{Value::null(), "待定", false}}) {
        // Each case gets a new cell, so a unit label hidden for one price can't carry over to the
        // next.
        std::unique_ptr<HouseInfoCell> cell(HouseInfoCell::loadFromNib());
        const Value project = Value::dictionary({{"title", "锦城湖岸"},
                                                 {"averageprive", c.price},
                                                 {"traffic", "<null>"},
                                                 {"address", "天府大道"},
                                                 {"allfund", "95"}});
        cell->loadDatas(project);
        EXPECT_EQ(cell->averagepriveLab->text(), c.shown);
        EXPECT_EQ(!cell->yuanLab->isHidden(), c.unit);
        EXPECT_EQ(cell->title->text(), "锦城湖岸");
        EXPECT_EQ(cell->trafficLab->text(), "");
        // Loading a cell also stores the whole project, not just its name, in the user defaults
        // under "title".
        EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey("title"), project);
    }
    std::unique_ptr<HouseInfoCell> cell(HouseInfoCell::loadFromNib());
    cell->loadDatas(Value::null());
    EXPECT_EQ(cell->title->text(), "");
}

TEST(WebTestBridge, OnlyObjcLinksAreTheApps)
{
    struct Case {
        const char* url;
        bool bridge;
        QString line;
    };
    // Escapes are decoded and the slash after the colon is dropped: "doFunc1%3A%2F3" becomes
    // "doFunc1:/3", then "doFunc1:3". An unknown command still counts as a bridge link but leaves
    // the line empty, so callers must check both results.
    const Case cases[] = {
        {"objc://doFunc1", true, "doFunc1"},          {"objc://doFunc1:/parameter", true, "doFunc1:parameter"},
        {"objc://doFunc1%3A%2F3", true, "doFunc1:3"}, {"objc://other", true, ""},
        {"http://127.0.0.1/a.html", false, ""},       {"file:///tmp/housetype.html", false, ""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that an expected empty line can't be hidden by the previous
        // case's text.
        QString line;
        EXPECT_EQ(WebTestViewController::isBridgeLink(QString::fromUtf8(c.url), &line), c.bridge) << c.url;
        EXPECT_EQ(line, c.line) << c.url;
    }
}

TEST_F(RoomPages, TheWebTestPageNamesItselfAndItsBuilding)
{
    auto page = push(std::make_shared<WebTestViewController>());
    ASSERT_TRUE(kt::pumpUntil([&] { return page->mTitle() == "户型选楼"; }));
    EXPECT_EQ(page->title(), "户型选楼");
    ASSERT_TRUE(kt::statusOverlayGone());
    ASSERT_TRUE(webPainted(page->mainWebView));
    kt::screenshot(window.get(), "web_test");
    ASSERT_TRUE(kt::tap(page->chooseButton));
    // The alert doesn't have to be up when the tap returns, so it is polled for; front() below
    // needs a list that isn't empty.
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "选中的楼栋:1号楼");
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->title(), "户型选楼");
}
