// Keyword search against the sample server: the hot terms, the stored history, the results
// with their count heading and paging, and what each source flag does with a tapped result.
#include "../House/ProjectRowTestSupport.h"
#include "House/ProjectCompare/BuildingListViewController.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/SearchResultsVC.h"
#include "House/HouseStyle.h"
#include "House/SearchVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/TextMeasurer.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using kit::Value;
using Fault = kit::testing::SampleServer::Fault;
using namespace listtest;

namespace {

// Takes the search page and its results page through typing, tapping, paging and failing, and
// compares what they show with what the server and the settings hold. openSearch() starts at the
// search page, where submit() sends a keyword; openResults() goes straight to the results when the
// way there doesn't matter. record() reads the stored history and matches() asks the server for a
// total, so expected values don't come from the pages under test. Replies arrive later than
// requests, so tests wait for a title, a heading or rows before they check them.
class Search : public ListScreenTest {
protected:
    // The kind and the flag are set before the push, so the page has them when its view loads. The
    // wait is for the request, not for its titles, so callers that need the hot terms wait for
    // those themselves.
    std::shared_ptr<SearchVC> openSearch(int htype = 0, int sourceFlag = 0)
    {
        auto page = std::make_shared<SearchVC>();
        page->setHtype(htype);
        page->setSourceFlag(sourceFlag);
        push(page);
        waitForRequest("search/list");
        return page;
    }

    // Puts a keyword in the box (as the input method does) and presses the return key.
    void submit(SearchVC* page, const QString& keyword)
    {
        // Set as a whole, because typed blanks are dropped one by one and a keyword with blanks
        // would arrive changed.
        page->searchField()->setText(keyword);
        kt::typeText(page->searchField(), QString());
        // The key goes to whichever widget has the focus, so the box must have it by now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        kt::settle();
    }

    // Keeps the stored order, which the tests rely on to check that the newest comes first.
    static QStringList record()
    {
        QStringList names;
        for (const Value& entry : kit::SettingsFile::standard().objectForKey("record").elements())
            names << entry["name"].toString();
        return names;
    }

    // The heading text stays unset until a first answer has been dealt with, so its presence marks
    // the end of loading. These checks are EXPECT because ASSERT returns without a value and can't
    // be used in a function that returns a page.
    std::shared_ptr<SearchResultsVC> openResults(const QString& keyword, int sourceFlag = 0)
    {
        auto results = std::make_shared<SearchResultsVC>();
        results->setConditions(keyword);
        results->setHtype(1);
        results->setSourceFlag(sourceFlag);
        push(results);
        EXPECT_TRUE(kt::pumpUntil([&] { return results->headStr().has_value(); }));
        EXPECT_TRUE(busyOverlayGone());
        return results;
    }

    // Reads the total for the keyword, not the length of the returned list, which stops at five.
    // The kind is the same as in openResults(), so the two can be compared.
    static qint64 matches(const QString& keyword)
    {
        return server()
            .call("app/v1/subhouse/seach",
                  Value::dictionary({{"searchkey", keyword},
                                     {"htype", "1"},
                                     {"currentpage", 1},
                                     {"pagesize", 5},
                                     {"i", 123456},
                                     {"k", ClientKey()}}))["data"]["count"]
            .integerValue();
    }
};

}  // namespace

// The server is asked for the same three terms, so the test holds no fixed wording and follows the
// sample data.
TEST_F(Search, HotTermsTitleTheThreeButtons)
{
    auto page = openSearch();
    const Value reply =
        server().call("app/v1/search/list", Value::dictionary({{"number", 3}, {"i", 1}, {"k", ClientKey()}}));
    ASSERT_GE(reply["data"].count(), 3);
    EXPECT_EQ(server().lastRequest("search/list")["params"]["number"].toString(), "3");
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->hotButton(0)->titleForState(kit::Control::Normal).isEmpty(); }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page->hotButton(i)->titleForState(kit::Control::Normal), reply["data"].at(i)["keyword"].toString());
        EXPECT_FALSE(page->hotButton(i)->isHidden());
    }

    // A hot term is a search like a typed one: recorded, and the results open for it.
    ASSERT_TRUE(kt::tap(page->hotButton(1)));
    kt::settle();
    auto* results = top<SearchResultsVC>(navigation);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->conditions(), reply["data"].at(1)["keyword"].toString());
    EXPECT_EQ(results->htype(), 1) << "no kind set means residential";
    EXPECT_EQ(record(), QStringList{reply["data"].at(1)["keyword"].toString()});
}

TEST_F(Search, HotTermsThatFailLeaveBlankButtons)
{
    // Set before the page opens, since the page asks for its terms as soon as it is pushed.
    server().injectFault("search/list", Fault::ResultFalse, 2, 0, "热词暂不可用");
    auto page = openSearch();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "热词暂不可用"));
    // A failure leaves the buttons in place with empty titles; they are not hidden.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page->hotButton(i)->titleForState(kit::Control::Normal), "");
        EXPECT_FALSE(page->hotButton(i)->isHidden());
    }
}

// A hot term's title stays clear of its chip's edges: one that fits keeps the style's size, a
// longer one is drawn smaller and shown whole.
TEST_F(Search, HotTermsStayClearOfTheirChipsEdges)
{
    // Two, five and six characters: the first fits at the style's size, and the second is already
    // long enough to need a smaller font.
    const QStringList terms{QStringLiteral("悦府"), QStringLiteral("和府未来城"), QStringLiteral("南湖国际社区")};
    Value list = Value::array();
    for (const QString& term : terms)
        list.append(Value::dictionary({{"keyword", term}}));
    server().injectReply("search/list", Value::dictionary({{"result", true}, {"data", list}}), 2);
    auto page = openSearch();
    // Waits for the last of the three titles, so all of them can be measured.
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->hotButton(2)->titleForState(kit::Control::Normal).isEmpty(); }));
    kt::settle();
    for (int i = 0; i < 3; ++i) {
        kit::Button* chip = page->hotButton(i);
        kit::Label* title = chip->titleLabel();
        ASSERT_EQ(title->text(), terms.at(i));
        // Measured with the font the title really has, after any shrinking, not with the style's
        // font.
        const double textWidth = kit::TextMeasurer::width(title->text(), title->font());
        EXPECT_LE(textWidth + 2 * SearchVCModel::kHotTermPadding, chip->frame().width()) << terms.at(i).toStdString();
        // The width check alone would pass for a narrow title placed against one edge, so both
        // sides are checked for position as well.
        EXPECT_GE(title->frame().left(), SearchVCModel::kHotTermPadding) << terms.at(i).toStdString();
        EXPECT_LE(title->frame().right(), chip->frame().width() - SearchVCModel::kHotTermPadding)
            << terms.at(i).toStdString();
        // A label narrower than its text would cut it, even when the label itself lies inside the
        // padding.
        EXPECT_GE(title->frame().width(), textWidth) << terms.at(i).toStdString() << " is cut";
    }
    EXPECT_EQ(page->hotButton(0)->titleLabel()->font().pixelSize(), HouseStyle::hotTerm().font.pixelSize());
    EXPECT_LT(page->hotButton(1)->titleLabel()->font().pixelSize(), HouseStyle::hotTerm().font.pixelSize());
    kt::screenshot(window.get(), "search_page_long_terms");
}

TEST_F(Search, HistoryKeepsEachKeywordOnceNewestFirst)
{
    auto page = openSearch();
    // The third keyword repeats the first. After two searches the record is 花园, 锦城; the repeat
    // moves 锦城 to the front instead of adding a third entry.
    for (const QString& keyword : {QStringLiteral("锦城"), QStringLiteral("花园"), QStringLiteral("锦城")}) {
        submit(page.get(), keyword);
        auto* results = top<SearchResultsVC>(navigation);
        ASSERT_TRUE(results) << keyword.toStdString();
        EXPECT_EQ(results->conditions(), keyword);
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
    EXPECT_EQ(record(), (QStringList{"锦城", "花园"}));

    // Coming back rebuilt the page: the history shows, with the clearing row last.
    ASSERT_TRUE(page->tabelview());
    // Two keywords and the clearing row make three. The table is asked for afresh each time
    // because the page replaces it when it rebuilds, and a kept pointer could be out of date.
    EXPECT_EQ(page->tabelview()->numberOfRowsInSection(0), 3);
    // The rebuilt page asks for its hot terms again; the picture shows them as a buyer sees them.
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->hotButton(0)->titleForState(kit::Control::Normal).isEmpty(); }));
    kt::screenshot(window.get(), "search_page");

    // A history row searches without moving in the history.
    ASSERT_TRUE(tapRow(page->tabelview(), 1));
    kt::settle();
    ASSERT_TRUE(top<SearchResultsVC>(navigation));
    // Row 1 is the older keyword. Had it been treated like a typed one, it would have moved to the
    // front, which the check of the record below would show.
    EXPECT_EQ(top<SearchResultsVC>(navigation)->conditions(), "花园");
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_EQ(record(), (QStringList{"锦城", "花园"}));

    // The last row clears it.
    ASSERT_TRUE(tapRow(page->tabelview(), 2));
    // The stored entry is removed altogether, not left behind as an empty list.
    EXPECT_TRUE(kit::SettingsFile::standard().objectForKey("record").isAbsent());
    // Either outcome will do: no table at all, or a table without rows.
    EXPECT_FALSE(page->tabelview() && page->tabelview()->numberOfRowsInSection(0) > 0);
}

TEST_F(Search, ASingleBlankIsRefusedButBlanksInsideAKeywordStay)
{
    auto page = openSearch();
    // The blank is the whole replacement here, which is the case the box turns down.
    kt::typeText(page->searchField(), " ");
    EXPECT_EQ(page->searchField()->text(), "");
    // Typing sends a, the blank and b one after another, so the blank is refused by itself and ab
    // remains.
    kt::typeText(page->searchField(), "a b");
    EXPECT_EQ(page->searchField()->text(), "ab") << "each typed blank is a replacement of its own";
    page->searchField()->setText("锦城 花园");
    EXPECT_EQ(page->searchField()->text(), "锦城 花园") << "a pasted keyword keeps its blanks";
}

// A right-to-left override typed into the box would reverse the text around it, in the box, the
// results' heading and the history: it shows written out everywhere, as in a reply.
TEST_F(Search, AHiddenCharacterTypedShowsWrittenOutInTheBoxTheResultsAndTheHistory)
{
    auto page = openSearch();
    // Typed through the desktop's input method, a piece at a time.
    page->searchField()->becomeFirstResponder();
    // The override is a piece of its own, so it reaches the box as a separate change between two
    // ordinary ones.
    for (const QString& piece : {QStringLiteral("蓉辉"), QStringLiteral("\u202E"), QStringLiteral("熙园")}) {
        QInputMethodEvent commit;
        commit.setCommitString(piece);
        // Delivered at once to the focused widget, which is why the box was made first responder
        // beforehand.
        QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
    }
    // The one invisible character becomes eight visible ones, brackets included.
    const QString shown = QStringLiteral("蓉辉[U+202E]熙园");
    EXPECT_EQ(page->searchField()->text(), shown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    kt::settle();
    auto* results = top<SearchResultsVC>(navigation);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->conditions(), shown);
    ASSERT_TRUE(kt::pumpUntil([&] { return results->headStr().has_value(); }));
    EXPECT_TRUE(results->headStr()->contains(shown)) << results->headStr()->toStdString();
    // The server receives the written-out form too, so the box, the request and the history all
    // hold the same text.
    EXPECT_EQ(server().lastRequest("subhouse/seach")["params"]["searchkey"].toString(), shown);
    EXPECT_EQ(record(), QStringList{shown});
    ASSERT_TRUE(busyOverlayGone());
    kt::screenshot(window.get(), "search_results_hidden_character");

    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(page->tabelview());
    const auto labels = page->tabelview()->findChildren<kit::Label*>();
    // Looks through all the labels under the table, so the check doesn't depend on how a history
    // row is built.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](kit::Label* l) { return l->text() == shown; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->hotButton(0)->titleForState(kit::Control::Normal).isEmpty(); }));
    kt::screenshot(window.get(), "search_page_hidden_character");
}

TEST_F(Search, ResultsCountHeadingAndPagesOfFive)
{
    QString keyword;
    qint64 count = 0;
    // Tries common characters until one suits the sample data, so that no keyword with a fixed
    // count has to be kept up to date.
    for (const char* candidate :
         {"城", "园", "中心", "国际", "华", "府", "苑", "天", "湾", "江", "悦", "景", "云", "湖", "里"}) {
        count = matches(candidate);
        // More than five gives at least a second page, and fifteen at most keeps it to three.
        // Twelve matches, for example, would show 5, then 10, then 12 rows.
        if (count > 5 && count <= 15) {
            keyword = candidate;
            break;
        }
    }
    ASSERT_FALSE(keyword.isEmpty()) << "a keyword with a few pages of matches";

    auto results = openResults(keyword);
    // The heading starts with two blanks, which belong to the expected text, and gives the
    // server's total, not the five rows loaded so far.
    EXPECT_EQ(*results->headStr(), QStringLiteral("  以下是\"%1\"搜索结果，共计%2个楼盘").arg(keyword).arg(count));
    EXPECT_EQ(results->mainTable->numberOfRowsInSection(0), 5);
    const Value params = server().lastRequest("subhouse/seach")["params"];
    EXPECT_EQ(params["searchkey"].toString(), keyword);
    EXPECT_EQ(params["pagesize"].toString(), "5");
    EXPECT_EQ(params["currentpage"].toString(), "1");
    EXPECT_EQ(params["htype"].toString(), "1");
    // With more than one page of matches, the footer that loads the next has to be there.
    EXPECT_FALSE(kit::RefreshFooter::of(results->mainTable)->isHidden());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "search_results");

    // Every pull must add rows before the next one. If one adds none, the assertion ends the test,
    // so the loop can't run for ever.
    while (results->custData().count() < count) {
        const qsizetype before = results->custData().count();
        pullUp(results->mainTable);
        ASSERT_TRUE(kt::pumpUntil([&] { return results->custData().count() > before; }));
    }
    EXPECT_EQ(results->mainTable->numberOfRowsInSection(0), count);
    EXPECT_TRUE(kit::RefreshFooter::of(results->mainTable)->isHidden()) << "every match is shown";
}

// Results shorter than the screen end at their last row: nothing is drawn under it.
TEST_F(Search, AShortListOfResultsEndsAtItsLastRow)
{
    QString keyword;
    // Asks for more terms than the page shows, to have a better chance of one with few matches.
    const Value terms =
        server().call("app/v1/search/list", Value::dictionary({{"number", 20}, {"i", 1}, {"k", ClientKey()}}))["data"];
    for (const Value& term : terms.elements()) {
        const qint64 count = matches(term["keyword"].toString());
        // At least one, so that there is a last row, and few enough to leave room under it.
        if (count >= 1 && count <= 3) {
            keyword = term["keyword"].toString();
            break;
        }
    }
    ASSERT_FALSE(keyword.isEmpty()) << "a hot term that finds a few projects";
    auto results = openResults(keyword);
    ASSERT_GE(results->mainTable->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "search_results_short");
    // Makes sure the next check means something: with content as tall as the table there would be
    // nothing below it to look at.
    EXPECT_LT(results->mainTable->contentSize().height(), results->mainTable->frame().height());
    EXPECT_TRUE(kt::blankBelow(results->mainTable, results->mainTable->contentSize().height()));
}

TEST_F(Search, NoMatchSaysSoAndShowsNoRows)
{
    auto results = openResults("没有这样的楼盘");
    EXPECT_EQ(*results->headStr(), "  无\"没有这样的楼盘\"搜索结果，请重新搜索");
    EXPECT_EQ(results->mainTable->numberOfRowsInSection(0), 0);
    // Said in the heading every paged list says it with, at the top of the list.
    kit::Label* notice = results->pager().emptyNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), *results->headStr());
    EXPECT_TRUE(notice->isVisible());
    // Mapped to the window's coordinates, so the check is on where the notice really appears, not
    // on its place in its parent.
    EXPECT_EQ(notice->mapTo(window.get(), QPoint(0, 0)).y(), 64);
    // The heading's text is already in the notice, so the section header takes no height and the
    // sentence isn't shown twice.
    EXPECT_DOUBLE_EQ(results->mainTable->rectForHeaderInSection(0).height(), 0) << "said once";
    EXPECT_TRUE(kt::blankBelow(results->mainTable, notice->frame().bottom())) << "no empty rows' separators";
    kt::screenshot(window.get(), "search_results_none");
}

TEST_F(Search, FailedResultsShowTheirTextAndKeepTheRows)
{
    auto results = openResults("城");
    // A copy taken while the rows are good, to compare with after each failure.
    const Value rows = results->custData().copy();
    ASSERT_FALSE(rows.isEmpty());
    struct Case {
        Fault fault;
        QString text;
    };
    // Only a reply that itself reports failure shows the server's text. A server error, a reply
    // that doesn't match its request and a late one all show the general network message.
    for (const Case& c : {Case{Fault::ResultFalse, "搜索繁忙"}, Case{Fault::Status500, "网络错误"},
                          Case{Fault::EchoMismatch, "网络错误"}, Case{Fault::Delay, "网络错误"}}) {
        // Three of the cases expect the same text, so a message left over from the case before
        // would satisfy the check.
        kit::StatusHUD::clearHistory();
        server().injectFault("/subhouse/seach", c.fault, 1, 600.0, "搜索繁忙");
        {
            // Held back past the time-out, which is short for this request.
            std::optional<kt::ClientTimeouts> timeouts;
            // The optional limits the short time-outs to the delay case, and the end of the block
            // puts an end to them before the next case.
            if (c.fault == Fault::Delay)
                timeouts.emplace(kt::ClientTimeouts::Short);
            // Counted before the pull, so the wait ends with this pull's request and not an
            // earlier one.
            const int sent = requestCount("subhouse/seach");
            pullUp(results->mainTable);
            waitForRequest("subhouse/seach", sent + 1);
        }
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text)) << c.text.toStdString();
        EXPECT_EQ(results->custData(), rows);
    }
    // Four pulls for page 2 have failed by now. If each failure had moved the page number on, this
    // one would ask for page 6.
    const int before = requestCount("subhouse/seach");
    pullUp(results->mainTable);
    waitForRequest("subhouse/seach", before + 1);
    EXPECT_EQ(server().lastRequest("subhouse/seach")["params"]["currentpage"].toString(), "2")
        << "a page that failed is asked for again";
}

TEST_F(Search, EachSourceFlagDoesItsOwnThingWithATappedResult)
{
    // 1: into the compare list, announced, and back to the compare list that opened the search.
    auto compare = std::make_shared<BuildingListViewController>();
    // Pushed first, so it lies under the search page and there is a compare list to return to.
    push(compare);
    Value announced;
    QObject observer;
    kit::NotificationCenter::defaultCenter().addObserver(&observer, SearchResultsVC::kUpdateDataSourceNotification,
                                                         [&](const kit::Notification& n) { announced = n.userInfo; });
    // Goes through the search page rather than openResults(), so the test also covers the flag
    // being handed on to the results.
    auto page = openSearch(0, 1);
    submit(page.get(), "城");
    auto* results = top<SearchResultsVC>(navigation);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->sourceFlag(), 1);
    ASSERT_TRUE(kt::pumpUntil([&] { return results->custData().count() > 0; }));
    // The overlay has to be gone before the tap, as it would lie between the tap and the row.
    ASSERT_TRUE(busyOverlayGone());
    // Taken before the tap, because the results page is popped as a consequence of it.
    const Value row = results->custData().at(0);
    ASSERT_TRUE(tapRow(results->mainTable, 0));
    kt::settle();
    // One tap leaves both the results and the search page behind.
    EXPECT_EQ(navigation->topViewController(), compare.get());
    EXPECT_EQ(announced, row);
    // The compare list read again after the announcement shows the addition.
    ASSERT_TRUE(kt::pumpUntil([&] { return compare->dataSource().count() == 1; }));
    EXPECT_EQ(compare->dataSource().at(0)["hid"].toString(), row["hid"].toString());
    const Value contrast = houselist::contrastList();
    ASSERT_EQ(contrast.count(), 1);
    EXPECT_EQ(contrast.at(0)["hid"].toString(), row["hid"].toString());

    // 2: the room choice of that project.
    auto choose = openResults("城", 2);
    // The second row this time, so a page that always passed on the first project would be found
    // out.
    ASSERT_TRUE(tapRow(choose->mainTable, 1));
    kt::settle();
    ASSERT_TRUE(top<FloorChooseHouseVC>(navigation));
    EXPECT_EQ(top<FloorChooseHouseVC>(navigation)->dataDic(), choose->custData().at(1));

    // Anything else: the project page, and the browsing history stays as it was.
    auto plain = openResults("城");
    ASSERT_TRUE(tapRow(plain->mainTable, 0));
    kt::settle();
    auto* detail = top<HouseDetailViewController>(navigation);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hid(), plain->custData().at(0)["hid"].toString());
    EXPECT_EQ(detail->htype(), 1);
    EXPECT_TRUE(historyHids().isEmpty());
}

// The page's box takes the keyboard once the page is in, as a person who tapped a search box to
// open it expects. A search sent while the page is still sliding in leaves it: no keyboard stays
// over the results, where it would cover the rows, nor comes up on the way back.
TEST_F(Search, TheBoxTakesTheKeyboardOnceInUnlessASearchLeftThePageFirst)
{
    // Set up before the push, so the slide runs on this clock and stays unfinished until the test
    // moves it on.
    kt::VirtualClock clock;
    auto page = std::make_shared<SearchVC>();
    navigation->pushViewController(page, true);
    kt::settle();
    ASSERT_TRUE(isTop(page.get()));
    // Sent in mid-slide: the clock hasn't moved since the animated push.
    submit(page.get(), QStringLiteral("城"));
    ASSERT_TRUE(top<SearchResultsVC>(navigation));
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_FALSE(page->searchField()->isFirstResponder());
    // Carries time past the end of the slide, the moment at which the page would otherwise have
    // given its box the keyboard.
    clock.advance(1);
    kt::settle();
    EXPECT_FALSE(kit::Keyboard::isVisible());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(isTop(page.get()));
    EXPECT_FALSE(kit::Keyboard::isVisible());

    // Removes the first page, so the second half starts from the same stack as the first.
    navigation->popViewControllerAnimated(false);
    auto again = std::make_shared<SearchVC>();
    navigation->pushViewController(again, true);
    kt::settle();
    // Settling handles waiting events but doesn't move the clock, so the slide is still under way
    // here.
    EXPECT_FALSE(again->searchField()->isFirstResponder()) << "still sliding in";
    clock.advance(1);
    kt::settle();
    EXPECT_TRUE(again->searchField()->isFirstResponder());
    EXPECT_TRUE(kit::Keyboard::isVisible());
    // Puts the keyboard away, so that it isn't still up when the test ends.
    ASSERT_TRUE(kit::Keyboard::endEditing(nullptr, true));
}
