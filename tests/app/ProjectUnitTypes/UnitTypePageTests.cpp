// The unit-type page against the sample server: opened as the project page opens it, its sections
// for a rich and a sparse unit type, the choose-now row, the cards, the bottom bar and failures.
#include "UnitTypeTestSupport.h"

#include "House/ProjectUnitTypes/ApartmentPicCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectUnitTypes/RecommendHousesCell.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "Network/QVHttpClient.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "Tools/CallSaleViewController.h"
#include "Tools/FangDaiViewController.h"
#include "User/Account/LoginViewController.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Helpers/QVImageUtil.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ShareSheet.h"

using namespace unittypetest;
using Fault = kit::testing::SampleServer::Fault;
using Section = HouseModelDetailViewController::Section;

namespace {

// Opens real pages on the navigation stack and offers ways to reach their sections, cells and
// follow-up screens. A test normally calls open(), then loaded(), and only then looks at the
// table.
class UnitTypePage : public UnitTypeScreenTest {
protected:
    void SetUp() override
    {
        UnitTypeScreenTest::SetUp();
        // The outbox is shared by the whole process, so a share sent by an earlier test would
        // upset the count of one that the share test expects.
        kit::ShareSheet::clearOutbox();
    }
    void TearDown() override
    {
        // Sheets and alerts are tracked outside the page, so one left open by a failed test could
        // still be found by the next. Sheets are closed through their cancel button so that none
        // of their actions runs, and without animation so that nothing is still moving when the
        // base class tears down.
        for (kit::ActionSheet* sheet : kit::ActionSheet::visibleActionSheets())
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        UnitTypeScreenTest::TearDown();
    }

    // Opens the page as the project page does for one of its unit-type pictures.
    kit::Ref<HouseModelDetailViewController> open(const UnitType& t)
    {
        // The row comes from the project's own reply, as a tap on a picture there would supply it.
        // Its groups are searched for the entry whose aid matches.
        const Value detail = projectDetail(t);
        Value row;
        for (const Value& group : detail["housetype"].elements())
            for (const Value& entry : group["data"].elements())
                if (textOf(entry["aid"]) == t.aid)
                    row = entry;
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns the page. A missing row is therefore reported and the page still opens, with the
        // details failing later.
        EXPECT_TRUE(row.isDictionary()) << "unit type " << t.aid.toStdString() << " not on its project page";
        summary = Value::dictionary({{"hid", t.hid}, {"htype", t.htype}, {"name", detail["title"]}});
        auto page = std::make_shared<HouseModelDetailViewController>();
        // The page's hid is the unit type's aid, not the project's hid, which travels in summary
        // instead. All four values are set before the push, since the page's request takes its id
        // and htype from them.
        page->setHid(textOf(row["aid"]));
        page->setHtype(t.htype);
        page->setHouseDic(summary);
        page->setGetDic(row);
        push(page);
        return page;
    }

    // The steps run in order and stop at the first that times out: the table exists and is shown,
    // the overlay has gone, the pictures are in. mainTable is tested for null first because the
    // page may not have built its views yet.
    static bool loaded(HouseModelDetailViewController* page)
    {
        return kt::pumpUntil([&] { return page->mainTable && !page->mainTable->isHidden(); }) && overlayGone() &&
            kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); });
    }

    // Scrolls the section to the top and lays the table out before asking for its cell, so a row
    // that started below the screen can be found too. The result is null if the cell is of another
    // type, so callers check it before use. The table stays scrolled afterwards.
    template <class Cell>
    static Cell* cellIn(HouseModelDetailViewController* page, int section)
    {
        const auto path = kit::IndexPath::forRow(0, section);
        page->mainTable->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Top, false);
        page->mainTable->layoutIfNeeded();
        return dynamic_cast<Cell*>(page->mainTable->cellForRowAtIndexPath(path));
    }

    // Reads the kinds through the table's own section count, so a comparison covers both the
    // number of sections and their order.
    static std::vector<Section> sections(HouseModelDetailViewController* page)
    {
        std::vector<Section> kinds;
        kinds.reserve(page->mainTable->numberOfSections());
        for (int s = 0; s < page->mainTable->numberOfSections(); ++s)
            kinds.push_back(page->sectionKind(s));
        return kinds;
    }

    // The first label among the header's direct children is taken as its title. A missing header
    // gives an empty string, which then fails the comparison with a readable message.
    static QString titleOf(kit::View* header)
    {
        for (kit::View* view : header ? header->subviews() : std::vector<kit::View*>())
            if (auto* label = dynamic_cast<kit::Label*>(view))
                return label->text();
        return QString();
    }

    // Pushes wait for the slide; the screen on top once it is over.
    template <class Screen>
    Screen* pushedOnTop()
    {
        // Stays null if no screen of this type arrives in time. The wait ends as soon as the top
        // screen has the type, so a caller already on a screen of that type must also check that
        // it got a different one.
        Screen* screen = nullptr;
        kt::pumpUntil([&] { return (screen = dynamic_cast<Screen*>(navigation->topViewController())) != nullptr; });
        return screen;
    }

    // The project summary given to the page last opened, kept so tests can check that it is passed
    // on unchanged.
    Value summary;
};

TEST_F(UnitTypePage, OpenedFromTheProjectPageShowsEverySectionOfARichUnitType)
{
    const UnitType t = richUnitType();
    ASSERT_FALSE(t.aid.isEmpty());
    // Fetched before the page opens, so that the last housetype/show request the server has seen
    // is the page's own when its parameters are checked below.
    const Value reply = unitTypeDetail(t);
    auto page = open(t);
    ASSERT_TRUE(loaded(page.get()));

    const Value request = server().lastRequest(QStringLiteral("newhouse/housetype/show"))["params"];
    EXPECT_EQ(textOf(request["id"]), t.aid);
    EXPECT_EQ(request["htype"].intValue(), t.htype);
    EXPECT_EQ(page->title(), textOf(page->getDic()["name"]));
    EXPECT_EQ(page->houseDic(), summary);
    EXPECT_FALSE(page->view_bottom->isHidden());
    EXPECT_TRUE(page->btn_sallHouse->isEnabled());
    EXPECT_TRUE(page->headerImageAddress().endsWith(textOf(reply["timg"])));

    EXPECT_FALSE(page->headerImage()->isHidden());
    EXPECT_EQ(page->mainTable->tableHeaderView(), page->headerImage());
    // As the page opens, "立即选房" shows whole above the bottom bar.
    page->mainTable->layoutIfNeeded();
    // The choose row comes third when the unit type has a description and second when it has none.
    // The cell is asked for directly because cellIn() would scroll the table, and this check is
    // about the position on opening.
    auto* choose = dynamic_cast<NowChooseTableViewCell*>(
        page->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, page->description() ? 2 : 1)));
    ASSERT_NE(choose, nullptr);
    // The button's frame is relative to its cell, so it is converted to the page's coordinates
    // before being compared with the bar.
    const QRectF button = choose->instantSelect->convertRectToView(choose->instantSelect->bounds(), page->view());
    EXPECT_LE(button.bottom(), page->view_bottom->frame().top());
    kt::screenshot(window.get(), "unit_type_page_rich_top");

    // An ASSERT, because the fixed section numbers 0, 3 and 4 used below hold only for this exact
    // list.
    ASSERT_EQ(sections(page.get()),
              (std::vector<Section>{Section::Figures, Section::Analysis, Section::ChooseNow, Section::OtherTypes,
                                    Section::SameArea}));

    auto* figures = cellIn<ModeCell>(page.get(), 0);
    ASSERT_NE(figures, nullptr);
    // Follows the cell's rule of dividing by 10000 and keeping two decimals, so 1234567 would give
    // 123.46. This needs a rich unit type priced above 10000, since lower totals are shown
    // undivided.
    EXPECT_EQ(figures->label_total_price->text(),
              QString::asprintf("%.2f", static_cast<double>(reply["totalprice"].floatValue() / 10000.0F)));
    EXPECT_EQ(figures->label_unit->text(), figures->layoutUnitText);
    EXPECT_EQ(figures->label_sale_count->text(), "可售房源" + textOf(reply["salenum"]) + "套");
    EXPECT_EQ(figures->label_house_type->text(), "居室分布 " + textOf(reply["apartmenttype"]));
    EXPECT_EQ(figures->label_area->text(), "面积" + textOf(reply["buildarea"]) + "m²");

    auto* others = cellIn<ApartmentPicCell>(page.get(), 3);
    ASSERT_NE(others, nullptr);
    const Value otherRows = reply["ot_housetype"].at(0)["data"];
    EXPECT_EQ(titleOf(page->mainTable->headerViewForSection(3)), "同楼盘其他户型");
    // The cast makes the vector's unsigned size comparable with the signed count. One subview per
    // row is expected, so any decoration added to the strip itself would break the check.
    EXPECT_EQ(static_cast<qsizetype>(others->strip()->subviews().size()), otherRows.count());
    auto* sameArea = cellIn<RecommendHousesCell>(page.get(), 4);
    ASSERT_NE(sameArea, nullptr);
    EXPECT_EQ(titleOf(page->mainTable->headerViewForSection(4)), "同区域其他楼盘");
    EXPECT_EQ(static_cast<qsizetype>(sameArea->strip()->subviews().size()), reply["equalhouse"].count());
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); }));
    kt::screenshot(window.get(), "unit_type_page_rich_bottom");
}

// Without a description, other unit types or neighbouring projects, those sections are absent
// altogether and not shown empty, which moves the choose row up to section 1.
TEST_F(UnitTypePage, ASparseUnitTypeHasOnlyItsFiguresAndTheChooseRow)
{
    const UnitType t = sparseUnitType();
    ASSERT_FALSE(t.aid.isEmpty());
    auto page = open(t);
    ASSERT_TRUE(loaded(page.get()));

    EXPECT_EQ(sections(page.get()), (std::vector<Section>{Section::Figures, Section::ChooseNow}));
    EXPECT_FALSE(page->description().has_value());
    // No sales line: the call button is off and a tap places no call.
    EXPECT_FALSE(page->btn_sallHouse->isEnabled());
    // The tap's result is not checked because the button is disabled; what counts is that no
    // address was opened.
    kt::tap(page->btn_sallHouse);
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
    auto* choose = cellIn<NowChooseTableViewCell>(page.get(), 1);
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->instantSelect->layer().borderColor, AppStyle::Colour::action);
    kt::screenshot(window.get(), "unit_type_page_sparse");
}

TEST_F(UnitTypePage, ChooseNowAndTheCallCarryTheSalesLineWithItsExtension)
{
    const UnitType t = richUnitType();
    auto page = open(t);
    ASSERT_TRUE(loaded(page.get()));
    QString expected = textOf(page->houseTypeDetailDic()["phone"]);
    // Without an extension in the sample data the conversion below would go untested, so the test
    // stops here. As an example, "400 123 转 8" becomes "400123,8"; the comma is the usual dialling
    // sign for a pause before the extension.
    ASSERT_TRUE(expected.contains(QStringLiteral("转")));
    expected.replace(QStringLiteral("转"), QStringLiteral(",")).remove(QLatin1Char(' '));

    auto* choose = cellIn<NowChooseTableViewCell>(page.get(), 2);
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(kt::tap(choose->instantSelect));
    auto* grid = pushedOnTop<HouseRoomVC>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->htype(), t.htype);
    EXPECT_EQ(textOf(grid->phoneNum()), expected);
    // The grid gets the unit type's reply, which names the project and the unit type.
    EXPECT_EQ(textOf(grid->houseDic()["hid"]), t.hid);
    EXPECT_EQ(textOf(grid->houseDic()["id"]), t.aid);

    // The grid has to leave at once, without a slide, so that the call button is on the top screen
    // when it is tapped.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(kt::tap(page->btn_sallHouse));
    // Counted after both taps, so it also shows that choosing a room passed the number along
    // without placing a call.
    ASSERT_EQ(kit::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(kit::UrlOpener::opened().front().toString(), "telprompt:" + expected);
}

TEST_F(UnitTypePage, CardsOpenTheOtherUnitTypeAndTheNeighbouringProject)
{
    const UnitType t = richUnitType();
    auto page = open(t);
    ASSERT_TRUE(loaded(page.get()));

    auto* others = cellIn<ApartmentPicCell>(page.get(), 3);
    ASSERT_NE(others, nullptr);
    // Row 1 belongs to the button tagged kFirstCardTag + 1, since the tags follow the order of the
    // rows.
    const Value otherRow = others->housetypeData()["data"].at(1);
    auto* second = dynamic_cast<kit::Button*>(others->strip()->viewWithTag(ApartmentPicCell::kFirstCardTag + 1));
    ASSERT_NE(second, nullptr);
    // The second card starts at 206 and is about 198 wide, so it runs past a 320 wide screen. The
    // button's superview is the card, and bringing that into view puts the button within reach of
    // the tap.
    others->mScroll->scrollRectToVisible(second->superview()->frame(), false);
    ASSERT_TRUE(kt::tap(second));
    auto* next = pushedOnTop<HouseModelDetailViewController>();
    // The new screen has the same class as the one it was opened from, so its type alone would not
    // prove that anything was pushed.
    ASSERT_TRUE(next && next != page.get());
    EXPECT_EQ(next->hid(), textOf(otherRow["aid"]));
    EXPECT_EQ(next->htype(), 1);
    EXPECT_EQ(next->getDic(), otherRow);
    EXPECT_EQ(next->houseDic(), summary);
    // Brings the first page back on top, as the neighbouring project's card must be tapped there.
    navigation->popViewControllerAnimated(false);

    auto* sameArea = cellIn<RecommendHousesCell>(page.get(), 4);
    ASSERT_NE(sameArea, nullptr);
    const Value project = sameArea->equalhouse().at(0);
    ASSERT_TRUE(kt::tap(sameArea->strip()->viewWithTag(RecommendHousesCell::kFirstCardTag)));
    auto* projectPage = pushedOnTop<HouseDetailViewController>();
    ASSERT_NE(projectPage, nullptr);
    EXPECT_EQ(projectPage->hid(), textOf(project["hid"]));
    EXPECT_EQ(projectPage->htype(), project["htype"].intValue());
    EXPECT_EQ(projectPage->buildingDic(), project);
}

// Each screen is popped without animation before the next control is tapped, because the controls
// belong to the page below.
TEST_F(UnitTypePage, TheBottomBarAndTheCalculatorOpenTheirScreens)
{
    auto page = open(richUnitType());
    ASSERT_TRUE(loaded(page.get()));

    ASSERT_TRUE(kt::tap(page->btn_consult));
    auto* consultants = pushedOnTop<CallSaleViewController>();
    ASSERT_NE(consultants, nullptr);
    // The consultants screen gets the list the page already holds in its reply. The count is
    // checked as well, since two empty lists would also be equal.
    EXPECT_EQ(consultants->model().datas(), page->houseTypeDetailDic()["lineuse"]);
    EXPECT_GT(consultants->model().datas().count(), 0);
    navigation->popViewControllerAnimated(false);

    auto* figures = cellIn<ModeCell>(page.get(), 0);
    ASSERT_TRUE(kt::tap(figures->calculatorButton));
    ASSERT_NE(pushedOnTop<FangDaiViewController>(), nullptr);
    navigation->popViewControllerAnimated(false);

    // Called directly instead of through a tap; it has the same name and argument as the call the
    // consultants strip makes to its delegate.
    page->counselorsSelectPersonUsername(QStringLiteral("adviser1"));
    auto* chat = pushedOnTop<ChatViewController>();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->toUser(), "adviser1");
}

// The price is given in full 元 with two decimals, not in ten thousands as on the page. The summary
// is limited to 235 characters, and the link follows after a space, so a long name can shorten the
// text but not the link. With a null link neither link nor space is added.
TEST(UnitTypeShare, TheSummaryIsCutBeforeTheLinkIsAdded)
{
    const Value detail =
        Value::dictionary({{"hname", "锦城华府"}, {"tname", "A户型"}, {"areaname", "高新区"}, {"totalprice", 1234567}});
    EXPECT_EQ(HouseModelDetailViewController::shareTextFor(detail), "锦城华府A户型，位于高新区，总价为：1234567.00元");
    // A deep copy, so that the changes below leave detail as it was.
    Value linked = detail.mutableDeepCopy();
    linked.set("shareurl", "http://example.test/t/1");
    linked.set("hname", QString(300, QChar(u'房')));
    EXPECT_EQ(HouseModelDetailViewController::shareTextFor(linked),
              QString(235, QChar(u'房')) + " http://example.test/t/1");
    linked.set("shareurl", Value::null());
    linked.set("totalprice", Value::null());
    EXPECT_EQ(HouseModelDetailViewController::shareTextFor(linked), QString(235, QChar(u'房')));
}

TEST_F(UnitTypePage, TheHeaderOpensFullScreenAndTheShareSendsTheUnitType)
{
    auto page = open(richUnitType());
    ASSERT_TRUE(loaded(page.get()));

    ASSERT_TRUE(kt::tap(page->shareButton()));
    ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1u);
    kit::ActionSheet* sheet = kit::ActionSheet::visibleActionSheets().front();
    EXPECT_EQ(sheet->title(), "Quvan分享");
    // The button is looked up by its title because its place in the sheet is not fixed here; -1
    // means it was not found and stops the test before the tap.
    int weibo = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == QStringLiteral("新浪微博"))
            weibo = i;
    ASSERT_GE(weibo, 0);
    ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(weibo)));
    ASSERT_EQ(kit::ShareSheet::outbox().size(), 1u);
    const auto sent = kit::ShareSheet::outbox().front().content;
    EXPECT_EQ(sent.content, page->shareText());
    EXPECT_TRUE(sent.content.contains(textOf(page->houseTypeDetailDic()["hname"])));
    EXPECT_EQ(sent.title, "户型推荐");
    EXPECT_EQ(sent.image.toString(), page->headerImageAddress());
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "分享成功"));

    ASSERT_TRUE(kt::tap(page->headerImage()));
    auto browser = page->photoBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->photos().size(), 1u);
    // The browser does not reuse the header's address as it stands: the expected one is what
    // getActImageUrl makes of it.
    EXPECT_EQ(browser->photos().front()->url().toString(),
              QVImageUtil::getActImageUrl(page->headerImageAddress(), 12, 1));
}

// Runs the whole cycle on one page: a refused tap while signed out, then adding and removing after
// sign-in. The page is not reopened, so it has to notice the new sign-in by itself.
TEST_F(UnitTypePage, TheFavouriteAsksToSignInThenTogglesOnTheServer)
{
    const UnitType t = richUnitType();
    auto page = open(t);
    ASSERT_TRUE(loaded(page.get()));
    EXPECT_EQ(page->favouriteButton()->currentTitle(), "收藏");

    ASSERT_TRUE(kt::tap(page->favouriteButton()));
    ASSERT_NE(pushedOnTop<LoginViewController>(), nullptr);
    // Nothing may reach the server before sign-in, so the request must be absent and not merely
    // rejected.
    EXPECT_TRUE(server().lastRequest(QStringLiteral("collect/add")).isAbsent());
    navigation->popViewControllerAnimated(false);

    // Signed in as the sign-in screen leaves it.
    auto login = QVHttpClient::make();
    auto delegate = std::make_shared<RecordingDelegate>();
    login->setDelegate(delegate);
    // The same hash is used for the login request and for the stored sign-in, so the two must not
    // be worked out differently.
    const QString hash = DataTypeManipulation::myThreedMD5(QStringLiteral("123456"));
    login->postLoginWithUserName(QStringLiteral("demo"), hash, "", "");
    ASSERT_TRUE(kt::pumpUntil([&] { return !delegate->reports.empty(); }));
    ASSERT_TRUE(delegate->reports.front().result["result"].boolValue());
    storeSignedIn(QStringLiteral("demo"), hash, delegate->reports.front().result["data"]);

    // Cleared after the login, so that the last entry read below comes from the favourite tap.
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(kt::tap(page->favouriteButton()));
    // The flag is waited for because it changes only after the tap's request has been answered;
    // the title is read once that is done.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect(); }));
    EXPECT_EQ(page->favouriteButton()->currentTitle(), "已收藏");
    // Read from the overlay's history: on a slow machine its display time may already be over.
    const auto shown = kit::StatusHUD::history();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, kit::StatusHUD::Kind::Success);
    const Value added = server().lastRequest(QStringLiteral("collect/add"))["params"];
    EXPECT_EQ(textOf(added["id"]), t.aid);
    EXPECT_EQ(added["type"].intValue(), 2);
    kt::screenshot(window.get(), "unit_type_page_favourite");

    ASSERT_TRUE(kt::tap(page->favouriteButton()));
    // The second tap must take the favourite away again, which is seen by the flag going back to
    // false.
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->iscollect(); }));
    EXPECT_EQ(page->favouriteButton()->currentTitle(), "收藏");
}

// A broken or unreadable reply gives the general failure text, while a reply that reports a
// refusal shows the server's own message. In every case the page stays empty and its share button
// is off.
TEST_F(UnitTypePage, AFailedLoadShowsItsTextAndLeavesThePageEmpty)
{
    const struct {
        Fault fault;
        QString message;
        QString shown;
    } cases[] = {
        {Fault::CloseMidReply, QString(), QStringLiteral("加载失败")},
        {Fault::NotJson, QString(), QStringLiteral("加载失败")},
        {Fault::ResultFalse, QStringLiteral("户型已下架"), QStringLiteral("户型已下架")},
    };
    const UnitType t = richUnitType();
    for (const auto& c : cases) {
        // Two cases expect the same text, so the fault's number is added to tell them apart in a
        // failure report.
        SCOPED_TRACE(c.shown.toStdString() + " " + std::to_string(static_cast<int>(c.fault)));
        kit::StatusHUD::clearHistory();
        // Set before open(), because opening the page is what sends the request that has to fail.
        server().injectFault(QStringLiteral("app/v1/newhouse/housetype/show"), c.fault, 1, 12.0, c.message);
        auto page = open(t);
        ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        EXPECT_TRUE(page->mainTable->isHidden());
        EXPECT_TRUE(page->view_bottom->isHidden());
        EXPECT_EQ(page->mainTable->numberOfSections(), 0);
        EXPECT_FALSE(page->shareButton()->isEnabled());
        EXPECT_TRUE(overlayGone());
        if (c.fault == Fault::ResultFalse)
            kt::screenshot(window.get(), "unit_type_page_refused");
        // Page and message are both removed so the next case cannot mistake them for its own.
        navigation->popViewControllerAnimated(false);
        kit::StatusHUD::dismiss();
    }
}

TEST_F(UnitTypePage, ServerDownShowsTheFailureText)
{
    // Port 1 on the local machine normally has no listener, so the connection fails quickly. The
    // page is built by hand because open() first needs the project's detail from the server.
    setApiServerRoot(QStringLiteral("http://127.0.0.1:1/"));
    auto page = std::make_shared<HouseModelDetailViewController>();
    page->setHid(QStringLiteral("1"));
    page->setHtype(1);
    push(page);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "加载失败"));
    EXPECT_TRUE(page->mainTable->isHidden());
}

}  // namespace
