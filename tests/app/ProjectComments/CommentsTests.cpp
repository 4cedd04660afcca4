// The comments screen against the sample server: the list grows by five with each pull-up up to
// the end of the server's list and keeps its size on a pull-down, a slow pull-up overtaken by a
// pull-down is dropped, a comment is added and the opener's block runs once after the
// server accepted it, a refused or failed comment keeps its text in the bar with the screen's or
// the server's text, the 300-character cut never splits a character, and the bar rides on the
// keyboard. And the comment row's texts.
#include "CommentsTestSupport.h"
#include "House/ProjectComments/CommentaryCell.h"
#include "House/ProjectComments/FFReplayTextView.h"
#include "House/ProjectComments/MyCommentaryController.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/QuvanExtention.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

#include <gtest/gtest.h>

using kit::Value;
using namespace commentstest;

namespace {

// The project the seed gives more comments than three pages hold, guests and emoji among them.
const QString kProject = QStringLiteral("1002");
const QString kListPath = QStringLiteral("newhouse/comment/list");
const QString kAddPath = QStringLiteral("newhouse/comment/add");

class CommentsScreen : public ScreenTest {
protected:
    std::shared_ptr<MyCommentaryController> open(const QString& hid = kProject)
    {
        auto screen = std::make_shared<MyCommentaryController>();
        screen->setCommitNewCommentSuccess([this, raw = screen.get()] {
            ++blockRuns;
            ranBeforeLeaving = isTop(raw);
        });
        screen->setHid(hid);
        screen->setHtype(1);
        screen->setTitleStr(QStringLiteral("测试楼盘"));
        screen->setUrlstring(kListPath);
        screen->setUrlCommit(kAddPath);
        push(screen);
        return screen;
    }

    static Value serverList(int size)
    {
        return server().call(
            QStringLiteral("app/v1/") + kListPath,
            Value::dictionary(
                {{"hid", kProject}, {"currentpage", 1}, {"pagesize", size}, {"i", 1}, {"k", ClientKey()}}))["data"];
    }

    static bool rowsArrive(MyCommentaryController& screen, int rows)
    {
        return kt::pumpUntil([&] { return screen.mianTable->numberOfRowsInSection(0) == rows; });
    }

    static CommentaryCell* row(MyCommentaryController& screen, int index)
    {
        return qobject_cast<CommentaryCell*>(screen.mianTable->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    }

    // Types into the bar's text view as a person pastes: one edit with the whole text.
    static void paste(FFReplayTextView& bar, const QString& text)
    {
        ASSERT_TRUE(kt::tap(bar.textView));
        QApplication::clipboard()->setText(text);
        QTest::keyClick(bar.textView->editor(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    int blockRuns = 0;
    bool ranBeforeLeaving = false;  // the block ran while the screen was still on top
};

}  // namespace

// A comment's full time and a long name stay whole beside each other.
TEST(CommentRow, TheFullTimeIsNeverCut)
{
    std::unique_ptr<CommentaryCell> cell(CommentaryCell::loadFromNib());
    cell->loadDatas(Value::dictionary(
        {{"username", "一位名字很长很长的购房者"}, {"publishtime", "2015-06-12 02:31:45"}, {"content", "不错"}}));
    const QRectF time = cell->publishtime->frame();
    EXPECT_LE(cell->publishtime->sizeThatFits(QSizeF(320, time.height())).width(), time.width());
    EXPECT_LE(cell->username->frame().right(), time.left());
    EXPECT_LE(time.right(), 320);
}

TEST_F(CommentsScreen, PagesGrowByFiveAndAPullDownKeepsTheSize)
{
    auto screen = open();
    ASSERT_TRUE(rowsArrive(*screen, 5));
    const Value p = server().lastRequest(kListPath)["params"];
    const Value all = serverList(100);
    const int count = all["count"].intValue();
    ASSERT_GE(count, 16);
    EXPECT_EQ(p["hid"].toString(), kProject);
    EXPECT_EQ(p["currentpage"].toString(), "1");
    EXPECT_EQ(p["pagesize"].toString(), "5");
    EXPECT_EQ(screen->headerTitleLabel->text(), "测试楼盘");
    EXPECT_EQ(screen->headerCountLabel->text(), QStringLiteral("%1条评论").arg(count));

    // The rows show the server's comments in its order: a guest has a name, a missing picture
    // the placeholder, and the newest time its short form.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        CommentaryCell* cell = row(*screen, n);
        ASSERT_TRUE(cell);
        const Value comment = all["list"].at(n);
        EXPECT_EQ(cell->content->text(), comment["content"].toString());
        const QString name = comment["username"].toString();
        EXPECT_EQ(cell->username->text(), name.isEmpty() ? CommentaryCell::kGuestName : name);
        EXPECT_EQ(cell->publishtime->text(), CommentaryCell::shortTime(comment["publishtime"].toString()));
        EXPECT_EQ(kit::imageURL(cell->headimg).isEmpty(), comment["userphoto"].toString().isEmpty());
    }
    EXPECT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    EXPECT_TRUE(kt::statusOverlayGone());
    kt::screenshot(window.get(), "comments_screen");

    pullUp(screen->mianTable);
    ASSERT_TRUE(rowsArrive(*screen, 10));
    EXPECT_EQ(server().lastRequest(kListPath)["params"]["pagesize"].toString(), "10");
    EXPECT_EQ(server().lastRequest(kListPath)["params"]["currentpage"].toString(), "1");
    pullUp(screen->mianTable);
    ASSERT_TRUE(rowsArrive(*screen, 15));

    const int before = requestCount(kListPath);
    pullDown(screen->mianTable);
    EXPECT_EQ(waitForRequest(kListPath, before + 1)["pagesize"].toString(), "15");
    kt::settle();
    EXPECT_EQ(screen->mianTable->numberOfRowsInSection(0), 15);
    EXPECT_EQ(screen->pagesize(), 15);

    // Pulled up to the end of the list, the rows are the server's comments in its order, each
    // once, and the list stays down where it was read; there the footer goes.
    int size = 15;
    while (!kit::RefreshFooter::of(screen->mianTable)->isHidden()) {
        size += MyCommentaryController::kPageSizeStep;
        SCOPED_TRACE(size);
        const int asked = requestCount(kListPath);
        pullUp(screen->mianTable);
        const Value params = waitForRequest(kListPath, asked + 1);
        EXPECT_EQ(params["currentpage"].toString(), "1");
        EXPECT_EQ(params["pagesize"].toString(), QString::number(size));
        ASSERT_TRUE(kt::pumpUntil([&] { return screen->pagesize() == size; }));
        kt::settle();
        const int shown = std::min(size, count);
        ASSERT_EQ(screen->mianTable->numberOfRowsInSection(0), shown);
        for (int n = 0; n < shown; ++n)
            EXPECT_EQ(screen->datas().at(n)["content"], all["list"].at(n)["content"]) << n;
        EXPECT_GT(screen->mianTable->contentOffset().y(), 0);
        EXPECT_FALSE(kit::RefreshFooter::of(screen->mianTable)->isRefreshing());
    }
    EXPECT_GT(size, count);
    EXPECT_LE(size, count + MyCommentaryController::kPageSizeStep);
    const int asked = requestCount(kListPath);
    pullUp(screen->mianTable);
    kt::settle();
    EXPECT_EQ(requestCount(kListPath), asked) << "a pull past the end asks nothing";
}

// A pull-up overtaken by a pull-down: the pull-down's list shows, both the footer and the header
// stop, and the slow longer list is dropped when it comes at last.
TEST_F(CommentsScreen, APullUpOvertakenByAPullDownIsDropped)
{
    auto screen = open();
    ASSERT_TRUE(rowsArrive(*screen, 5));
    server().injectFault(kListPath, Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    const int asked = requestCount(kListPath);
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        pullUp(screen->mianTable);
        EXPECT_EQ(waitForRequest(kListPath, asked + 1)["pagesize"].toString(), "10");
    }
    pullDown(screen->mianTable);
    EXPECT_EQ(waitForRequest(kListPath, asked + 2)["pagesize"].toString(), "5");
    EXPECT_TRUE(kt::pumpUntil([&] { return !kit::RefreshHeader::of(screen->mianTable)->isRefreshing(); }));
    EXPECT_FALSE(kit::RefreshFooter::of(screen->mianTable)->isRefreshing());

    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::settleRequests());
    kt::settle();
    EXPECT_EQ(screen->mianTable->numberOfRowsInSection(0), 5);
    EXPECT_EQ(screen->pagesize(), 5);
    EXPECT_FALSE(kit::RefreshHeader::of(screen->mianTable)->isRefreshing());
    EXPECT_FALSE(kit::RefreshFooter::of(screen->mianTable)->isRefreshing());
    EXPECT_TRUE(kt::statusOverlayGone());

    // The next pull-up grows from the size that arrived.
    pullUp(screen->mianTable);
    EXPECT_EQ(waitForRequest(kListPath, asked + 3)["pagesize"].toString(), "10");
    EXPECT_TRUE(rowsArrive(*screen, 10));
}

TEST_F(CommentsScreen, ListFailuresKeepTheRowsAndSayWhy)
{
    auto screen = open();
    ASSERT_TRUE(rowsArrive(*screen, 5));
    const QString header = screen->headerCountLabel->text();
    struct Case {
        const char* name;
        Fault fault;
        QString text;
    };
    for (const Case& c : {Case{"refused", Fault::ResultFalse, QStringLiteral("评论暂时关闭")},
                          Case{"not JSON", Fault::NotJson, MyCommentaryController::kLoadFailedText},
                          Case{"HTTP 500", Fault::Status500, MyCommentaryController::kLoadFailedText}}) {
        SCOPED_TRACE(c.name);
        kit::StatusHUD::clearHistory();
        server().injectFault(kListPath, c.fault, 1, 0, QStringLiteral("评论暂时关闭"));
        pullDown(screen->mianTable);
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text));
        EXPECT_EQ(screen->mianTable->numberOfRowsInSection(0), 5);
        EXPECT_EQ(screen->headerCountLabel->text(), header);
    }

    // A project without comments.
    auto empty = open(QStringLiteral("1151"));
    kt::pumpUntil([&] { return requestCount(kListPath) >= 5; });
    EXPECT_TRUE(
        kt::pumpUntil([&] { return empty->headerCountLabel->text() == MyCommentaryController::kNoCommentsText; }));
}

// A comment served with a right-to-left override (an older server kept one) shows it written
// out: it cannot reorder its row or the rows around it.
TEST_F(CommentsScreen, AHiddenCharacterInAServedCommentShowsWrittenOut)
{
    const Value data = serverList(5);
    ASSERT_EQ(data["list"].count(), 5);
    const QString raw = QStringLiteral("户型方正，\u202E请加微信gpj.exe");
    Value second = data["list"].at(1).copy();
    second.set(QStringLiteral("content"), raw);
    data["list"].replace(1, second);
    server().injectReply(kListPath, Value::dictionary({{"result", true}, {"data", data}}));
    auto screen = open();
    ASSERT_TRUE(rowsArrive(*screen, 5));
    CommentaryCell* cell = row(*screen, 1);
    ASSERT_TRUE(cell && cell->content);
    EXPECT_EQ(cell->content->text(), QStringLiteral("户型方正，[U+202E]请加微信gpj.exe"));
    // The screenshot fails on any hidden character a label shows.
    kt::screenshot(window.get(), "comments_hidden_written_out");
}

TEST_F(CommentsScreen, AnAcceptedCommentIsListedAndTheBlockRunsOnce)
{
    signIn();
    auto screen = open();
    ASSERT_TRUE(rowsArrive(*screen, 5));
    FFReplayTextView* bar = screen->replayView;
    ASSERT_TRUE(bar);

    // Nothing, or blanks only, is not sent.
    ASSERT_TRUE(kt::tap(bar->sendButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyCommentaryController::kEmptyCommentText));
    kt::typeText(bar->textView, QStringLiteral("   "));
    ASSERT_TRUE(kt::tap(bar->sendButton));
    kt::settle();
    EXPECT_EQ(requestCount(kAddPath), 0);

    const QString text = QStringLiteral("样板间不错👍，Cafe\u0301 也近");
    bar->textView->setText(QString());
    paste(*bar, text);
    EXPECT_EQ(bar->textView->text(), text);
    EXPECT_TRUE(bar->placeLable->text().isEmpty());
    kt::screenshot(window.get(), "comments_typing");

    // The answer waits on the server's clock: a second tap meanwhile sends nothing more.
    server().injectFault(kAddPath, Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        ASSERT_TRUE(kt::tap(bar->sendButton));
    }
    EXPECT_EQ(waitForRequest(kAddPath, 1)["content"].toString(), text);
    EXPECT_FALSE(kit::Keyboard::isVisible()) << "sending ends editing";
    ASSERT_TRUE(kt::tap(bar->sendButton));
    EXPECT_EQ(blockRuns, 0);
    EXPECT_EQ(bar->textView->text(), text) << "the text stays until the server has answered";
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, MyCommentaryController::kSentText));
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
    kt::settle();
    EXPECT_EQ(blockRuns, 1);
    EXPECT_TRUE(ranBeforeLeaving);
    EXPECT_EQ(requestCount(kAddPath), 1);

    const Value newest = serverList(1)["list"].at(0);
    EXPECT_EQ(newest["content"].toString(), text);
    EXPECT_EQ(newest["username"].toString(), "小趣");
}

TEST_F(CommentsScreen, ARefusedOrFailedCommentKeepsItsText)
{
    auto screen = open();
    ASSERT_TRUE(rowsArrive(*screen, 5));
    FFReplayTextView* bar = screen->replayView;
    const QString text = QStringLiteral("交通方便🚇，配套齐全。");
    paste(*bar, text);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text;
        bool heldBack = false;  // the answer comes after the request's (short) time-out
    };
    const Case cases[] = {
        {"signed out: the server's refusal", [] {}, QStringLiteral("请先登录")},
        {"refused with a message",
         [&] { server().injectFault(kAddPath, Fault::ResultFalse, 1, 0, QStringLiteral("评论需审核")); },
         QStringLiteral("评论需审核")},
        {"HTTP 500", [&] { server().injectFault(kAddPath, Fault::Status500); },
         MyCommentaryController::kSendFailedText},
        {"not JSON", [&] { server().injectFault(kAddPath, Fault::NotJson); }, MyCommentaryController::kSendFailedText},
        {"server down", [] { serverDown(); }, MyCommentaryController::kSendFailedText},
        {"slower than the time-out", [&] { server().injectFault(kAddPath, Fault::Delay, 1, 600.0); },
         MyCommentaryController::kSendFailedText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::StatusHUD::clearHistory();
        c.arrange();
        {
            std::optional<kt::ClientTimeouts> timeouts;
            if (c.heldBack)
                timeouts.emplace(kt::ClientTimeouts::Short);
            ASSERT_TRUE(kt::tap(bar->sendButton));
        }
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text));
        EXPECT_FALSE(screen->isSending());
        EXPECT_EQ(bar->textView->text(), text);
        EXPECT_TRUE(isTop(screen.get()));
        EXPECT_EQ(blockRuns, 0);
        setApiServerRoot(server().root());
        server().reset();
    }
    kt::screenshot(window.get(), "comments_refused");

    // Signed in, the kept text goes as it was.
    signIn();
    ASSERT_TRUE(kt::tap(bar->sendButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(server().lastRequest(kAddPath)["params"]["content"].toString(), text);
}

TEST_F(CommentsScreen, TheBarRidesOnTheKeyboardAndReturnNeverSends)
{
    auto screen = open();
    FFReplayTextView* bar = screen->replayView;
    ASSERT_TRUE(bar);
    const double rest = screen->view()->frame().height() - MyCommentaryController::kBarHeight;
    EXPECT_DOUBLE_EQ(bar->frame().y(), rest);
    EXPECT_EQ(bar->placeLable->text(), FFReplayTextView::kPlaceholder);

    ASSERT_TRUE(kt::tap(bar->textView));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    EXPECT_DOUBLE_EQ(bar->frame().y(), rest - kit::Keyboard::kHeight);
    EXPECT_DOUBLE_EQ(bar->frame().bottom(), kit::Keyboard::frame().top());
    EXPECT_TRUE(bar->placeLable->text().isEmpty());
    kt::typeText(bar->textView, QStringLiteral("abc"));
    kt::settle();
    kt::screenshot(window.get(), "comments_keyboard");

    // A keyboard that changes height while shown moves the bar by the difference.
    const QRectF taller(0, kit::Keyboard::frame().bottom() - 260, kit::Keyboard::frame().width(), 260);
    kit::NotificationCenter::defaultCenter().post(
        kit::Keyboard::WillShowNotification, Value(),
        Value::dictionary({{kit::Keyboard::FrameEndUserInfoKey, kit::Keyboard::valueWithRect(taller)},
                           {kit::Keyboard::AnimationDurationUserInfoKey, 0.25}}));
    EXPECT_DOUBLE_EQ(bar->frame().y(), rest - 260);
    kit::NotificationCenter::defaultCenter().post(
        kit::Keyboard::WillShowNotification, Value(),
        Value::dictionary({{kit::Keyboard::FrameEndUserInfoKey, kit::Keyboard::valueWithRect(kit::Keyboard::frame())},
                           {kit::Keyboard::AnimationDurationUserInfoKey, 0.25}}));
    EXPECT_DOUBLE_EQ(bar->frame().y(), rest - kit::Keyboard::kHeight);

    // Return closes the keyboard, adds no line and sends nothing.
    QTest::keyClick(bar->textView->editor(), Qt::Key_Return);
    kt::settle();
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(bar->textView->text(), "abc");
    EXPECT_DOUBLE_EQ(bar->frame().y(), rest);
    EXPECT_TRUE(bar->placeLable->text().isEmpty()) << "the placeholder shows only over an empty text";
    EXPECT_EQ(requestCount(kAddPath), 0);

    // A tap beside the text closes the keyboard too.
    ASSERT_TRUE(kt::tap(bar->textView));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(kt::tapAt(bar, QPointF(3, 3)));
    kt::settle();
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_DOUBLE_EQ(bar->frame().y(), rest);
}

TEST_F(CommentsScreen, APastedTextIsCutAtThreeHundredWholeCharacters)
{
    auto screen = open();
    FFReplayTextView* bar = screen->replayView;
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    paste(*bar, QString(299, u'好') + family + QStringLiteral("后面的字"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, FFReplayTextView::kTooLongText));
    EXPECT_EQ(bar->textView->text(), QString(299, u'好') + family);
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(requestCount(kAddPath), 0);
}

TEST(CommentCut, NeverSplitsACharacter)
{
    const QString a299(299, u'a');
    struct Case {
        const char* name;
        QString text;
        QString kept;
    };
    const QString smile = QStringLiteral("😀");
    const QString flag = QStringLiteral("🇨🇳");
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    const QString accented = QStringLiteral("e\u0301\u0323");  // e with two combining marks
    const QString hangul = QStringLiteral("\u1100\u1161\u11A8");  // one syllable of three jamo
    const Case cases[] = {
        {"plain, 350 long", QString(350, u'好'), QString(300, u'好')},
        {"exactly 300", QString(300, u'a'), QString(300, u'a')},
        {"300 emoji", QString(smile).repeated(300), QString(smile).repeated(300)},
        {"an emoji across the last place", a299 + smile + smile, a299 + smile},
        {"a flag across the last place", a299 + flag + QStringLiteral("x"), a299 + flag},
        {"a joined family across the last place", a299 + family + QStringLiteral("x"), a299 + family},
        {"combining marks across the last place", a299 + accented + QStringLiteral("x"), a299 + accented},
        {"a syllable of jamo across the last place", a299 + hangul + QStringLiteral("x"), a299 + hangul},
        {"301 emoji", QString(smile).repeated(301), QString(smile).repeated(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = CellText::cutToCharacters(c.text, FFReplayTextView::kMaxCharacters);
        EXPECT_EQ(cut, c.kept);
        EXPECT_EQ(CellText::characterCount(cut), std::min(300, CellText::characterCount(c.text)));
        EXPECT_FALSE(cut.isEmpty() || cut.back().isHighSurrogate());
    }
}

TEST(CommentRow, TimePictureAndNameFallbacks)
{
    std::unique_ptr<CommentaryCell> cell(CommentaryCell::loadFromNib());
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    const Value comment = Value::dictionary({{"headimg", "upload/avatar/3.png"},
                                             {"username", ""},
                                             {"content", "学区不错，准备入手一套三居。"},
                                             {"publishtime", today + "T09:05:00"}});

    // On the comments screen the time is short; elsewhere it is the server's text.
    cell->setFatherVCType(1);
    cell->loadDatas(comment);
    EXPECT_EQ(cell->publishtime->text(), "09:05");
    EXPECT_EQ(cell->username->text(), CommentaryCell::kGuestName);
    EXPECT_EQ(kit::imageURL(cell->headimg).toString(), ApiServerRoot() + "upload/avatar/3.png")
        << "a path without a leading slash gets one";
    kt::screenshot(cell.get(), "comment_row");

    cell->setFatherVCType(0);
    cell->loadDatas(comment);
    EXPECT_EQ(cell->publishtime->text(), today + "T09:05:00");

    struct Case {
        const char* name;
        Value publishtime;
        QString shown;
    };
    cell->setFatherVCType(1);
    for (const Case& c : {Case{"short", "2024-01-02", "2024-01-02"}, Case{"not a date", "昨天", "昨天"},
                          Case{"another year", "2019-03-04 05:06:07.0", "2019-03-04 05:06"}}) {
        SCOPED_TRACE(c.name);
        cell->loadDatas(Value::dictionary({{"publishtime", c.publishtime}}));
        EXPECT_EQ(cell->publishtime->text(), c.shown);
    }

    // Null, "<null>" and empty pictures show the placeholder and load nothing.
    for (const Value& picture : {Value::null(), Value("<null>"), Value("")}) {
        cell->loadDatas(Value::dictionary({{"headimg", picture}, {"username", "看房达人"}}));
        EXPECT_TRUE(kit::imageURL(cell->headimg).isEmpty());
        EXPECT_EQ(cell->username->text(), "看房达人");
    }
}
