// The feedback form against the sample server: a problem with the form is an alert and sends
// nothing; a valid form is sent and kept by the server; a failed or refused one keeps the
// texts. And the contact checks.
#include "MyPagesTestSupport.h"
#include "User/MyPages/UserFeedbackModel.h"
#include "User/MyPages/UserFeedbackViewController.h"
#include "kit/foundation/Clock.h"

#include <QDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

using kit::Value;
using namespace mypagestest;

namespace {

// Fills in and submits the feedback form, then follows the text to the request the sample server
// received and to the row in its database. The open and fill helpers prepare the screen, and each
// test then taps the submit button and looks for an alert, a HUD or the return to the previous
// tab. Faults and clocks under the test's control produce refusals, a slow reply and the
// keyboard's timing. The contact rules are also checked on their own, with no screen.
class Feedback : public ScreenTest {
protected:
    std::shared_ptr<UserFeedbackViewController> open()
    {
        auto screen = std::make_shared<UserFeedbackViewController>();
        screen->setViewTitile(QStringLiteral("建议反馈"));
        return push(screen);
    }

    // Types as a person does; once the text is typed into, the page has moved up over its
    // keyboard, as a person would see before tapping on.
    static void fill(UserFeedbackViewController& screen, const QString& contact, const QString& content)
    {
        if (!contact.isEmpty())
            kt::typeText(screen.enailTextfild, contact);
        // With no text typed the page does not move, and the wait below would run out.
        if (content.isEmpty())
            return;
        kt::typeText(screen.contentView, content);
        // The page moves a little after the keyboard opens, so a tap made before that could land
        // where the submit button no longer is.
        EXPECT_TRUE(kt::pumpUntil([&] { return screen.view()->frame().y() < 0; }));
    }

    // The feedback rows the server keeps with this content.
    static int storedFeedback(const QString& content)
    {
        // The server's own file is opened read-only, so that the check cannot alter the rows it
        // counts.
        SQLite::Database db(QDir(server().dataDirectory()).filePath(QStringLiteral("quvan.db")).toStdString(),
                            SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT COUNT(*) FROM feedback WHERE content = ?");
        query.bind(1, content.toStdString());
        // COUNT gives one row even when nothing matches, so 0 means no such feedback, while -1
        // means the query gave no row at all.
        return query.executeStep() ? query.getColumn(0).getInt() : -1;
    }
};

}  // namespace

TEST_F(Feedback, SentFeedbackIsKeptByTheServer)
{
    // The default account is "demo", the username expected in the request below.
    signIn();
    auto screen = open();
    kt::screenshot(window.get(), "feedback_empty");
    const QString content = QStringLiteral("Map pins overlap near Tianfu Square");
    fill(*screen, QStringLiteral("13800138000"), content);
    EXPECT_TRUE(screen->placeholderLable->isHidden());
    kt::screenshot(window.get(), "feedback_filled");
    ASSERT_TRUE(kt::tap(screen->commitButton));
    const Value sent = waitForRequest(QStringLiteral("feedback/add"));
    EXPECT_EQ(sent["contactway"].toString(), "13800138000");
    EXPECT_EQ(sent["content"].toString(), content);
    EXPECT_EQ(sent["apptype"].toString(), "2");
    EXPECT_EQ(sent["username"].toString(), "demo");
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, UserFeedbackViewController::kSentText));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    // The screen leaves only after the reply, so the row is already written when it is counted.
    // Exactly one is expected, which also rules out a double submission.
    EXPECT_EQ(storedFeedback(content), 1);
}

TEST_F(Feedback, FormProblemsAreAlertsAndSendNothing)
{
    auto screen = open();
    struct Case {
        QString contact;
        QString content;
        const char* title;
    };
    // Each case breaks one rule and leaves the other field valid, so the title tells which check
    // answered. The last contact has ten digits, one short of a mobile number.
    const Case cases[] = {
        {QString(), QStringLiteral("text"), "联系方式不能为空"},
        {QStringLiteral("13800138000"), QString(), "请输入反馈信息"},
        {QStringLiteral("1540000000"), QStringLiteral("text"), "联系方式输入格式不正确"},
    };
    for (const Case& c : cases) {
        // The texts are set and not typed, which replaces those of the case before and leaves the
        // page where it is.
        screen->enailTextfild->setText(c.contact);
        screen->contentView->setText(c.content);
        ASSERT_TRUE(kt::tap(screen->commitButton));
        kit::Alert* alert = alertShown();
        ASSERT_TRUE(alert) << c.title;
        EXPECT_EQ(alert->title(), c.title);
        // The alert has to be closed, or the next round's tap would not reach the form.
        ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
        kt::settle();
    }
    EXPECT_EQ(requestCount(QStringLiteral("feedback/add")), 0);
}

TEST_F(Feedback, FailedOrRefusedSubmissionKeepsTheTexts)
{
    auto screen = open();
    fill(*screen, QStringLiteral("someone@example.com"), QStringLiteral("Please add a metro filter"));
    server().injectFault(QStringLiteral("feedback/add"), Fault::Status500);
    ASSERT_TRUE(kt::tap(screen->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, UserFeedbackViewController::kFailureText));
    server().injectFault(QStringLiteral("feedback/add"), Fault::ResultFalse, 1, 0, QStringLiteral("请稍后再试"));
    // Nothing is typed again before the second try, so it also shows that the button works after a
    // failure. This time the server's own message is shown in place of the form's general one.
    ASSERT_TRUE(kt::tap(screen->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请稍后再试"));
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_EQ(screen->enailTextfild->text(), "someone@example.com");
    EXPECT_EQ(screen->contentView->text(), "Please add a metro filter");
}

TEST_F(Feedback, ASecondTapWhileSendingSendsNothing)
{
    auto screen = open();
    const QString content = QStringLiteral("Tapped twice on a slow line");
    fill(*screen, QStringLiteral("13800138000"), content);
    // The reply to one request is held back, which keeps the first submission under way during
    // both taps.
    server().injectFault(QStringLiteral("feedback/add"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // The client's time limits are held as well, so that the waiting request does not fail by
        // itself before the second tap.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        ASSERT_TRUE(kt::tap(screen->commitButton));
        // The second tap has to come after the server has the first request, otherwise it would
        // not test a submission already under way.
        waitForRequest(QStringLiteral("feedback/add"));
        ASSERT_TRUE(kt::tap(screen->commitButton));
        kt::settle();
    }
    // Moving the server's clock on by the held time releases the reply, and the screen can then
    // leave as after any success.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    EXPECT_EQ(requestCount(QStringLiteral("feedback/add")), 1);
    EXPECT_EQ(storedFeedback(content), 1);
}

TEST_F(Feedback, TheTextsKeyboardHasADoneBarAndThePageMovesUpOverIt)
{
    auto screen = open();
    // The clock is taken over before the tap, so the delayed shift happens when the test advances
    // it and not at some real moment.
    kt::VirtualClock clock(kit::Clock::now());
    const double rest = screen->view()->frame().y();
    ASSERT_TRUE(kt::tap(screen->contentView));
    ASSERT_TRUE(screen->contentView->isFirstResponder());
    clock.advance(UserFeedbackViewController::kShiftDelay);
    kt::settle();
    EXPECT_EQ(screen->view()->frame().y(), rest - UserFeedbackViewController::kShift);
    const QRectF keyboard = kit::Keyboard::frame();
    EXPECT_EQ(keyboard.height(), kit::Keyboard::kHeight + 35) << "the keys and the bar";
    ASSERT_TRUE(screen->doneButton && screen->doneButton->isVisible());
    EXPECT_EQ(screen->doneButton->currentTitle(), QStringLiteral("完成"));
    EXPECT_GE(kt::drawnContrast(screen->doneButton, screen->doneButton->superview()->backgroundColor()), 4.5)
        << "完成 reads on its bar";
    // Converting to no particular view gives window coordinates, the ones the keyboard's frame is
    // compared in.
    const QRectF submit = screen->commitButton->convertRectToView(screen->commitButton->bounds(), nullptr);
    EXPECT_LE(submit.bottom(), keyboard.top()) << "the submit button shows above the keyboard";
    clock.advance(kit::Keyboard::kAnimationDuration);
    kt::screenshot(window.get(), "feedback_typing");

    // "完成" ends the editing; the page goes back.
    ASSERT_TRUE(kt::tap(screen->doneButton));
    EXPECT_FALSE(screen->contentView->isFirstResponder());
    // The way back waits for the same delay as the way up, so the clock has to be advanced again
    // before the position is read.
    clock.advance(UserFeedbackViewController::kShiftDelay);
    kt::settle();
    EXPECT_EQ(screen->view()->frame().y(), rest);
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_FALSE(screen->placeholderLable->isHidden()) << "nothing was typed";
}

TEST(FeedbackContact, EmailAndMobileChecks)
{
    struct Case {
        const char* contact;
        bool valid;
    };
    // For addresses the ending decides: "info" passes, while the single "c" and the longer
    // "museum" do not. A mobile number needs eleven digits and an accepted prefix, so 139, 150 and
    // 180 pass but 154 and 170 fail. A blank before or after is not trimmed and makes the contact
    // invalid.
    const Case cases[] = {
        {"a.b@example.com", true}, {"a@example.c", false}, {"a@example.museum", false}, {"a@example.info", true},
        {" a@example.com", false}, {"13912345678", true},  {"15012345678", true},       {"15412345678", false},
        {"18012345678", true},     {"17012345678", false}, {"1391234567", false},       {"13912345678 ", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.contact);
        // One of the two forms is enough, so a refused contact has to fail both checks.
        EXPECT_EQ(UserFeedbackModel::isValidateEmail(text) || UserFeedbackModel::isValidateMobile(text), c.valid)
            << c.contact;
    }
    EXPECT_EQ(UserFeedbackModel::check(QStringLiteral("13912345678"), QStringLiteral("   ")),
              UserFeedbackModel::Problem::None)
        << "blanks count as text";
}
