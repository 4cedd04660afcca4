// The one reply check: the verdict on every kind of reply a server (or no server) gives, what
// the user is shown for it, the overlay it takes down, and its paged form on a real table.
#include "../AppTestSupport.h"
#include "AppShell/Paging/PagedListTable.h"
#include "Network/QVReplyCheck.h"
#include "kit/testing/Pump.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <memory>

using kit::Value;
using Verdict = QVReplyCheck::Verdict;
using Overlay = QVReplyOverlay;
namespace kt = kit::testing;

namespace {

// The screen's own failure text. It differs from each server message used below, so the text shown
// tells which of the two was chosen.
const QString kFailure = QStringLiteral("加载失败");

// An absent argument leaves its key out of the reply, while Value::null() puts the key in with a
// null. That lets a case tell missing data from null data: envelope(true) has no "data" key,
// envelope(true, Value::null()) has one.
Value envelope(const Value& result, const Value& data = Value(), const Value& message = Value())
{
    Value reply = Value::dictionary({{"i", 123456}, {"usercod", "abc"}});
    if (!result.isAbsent())
        reply.set("result", result);
    if (!data.isAbsent())
        reply.set("data", data);
    if (!message.isAbsent())
        reply.set("message", message);
    return reply;
}

// Reads the history and not the overlay now on screen, so a failure told twice comes back as two
// entries. Busy overlays put up by the tests are in the same history and are skipped by kind.
std::vector<kit::StatusHUD::Shown> errorsShown()
{
    std::vector<kit::StatusHUD::Shown> errors;
    for (const auto& shown : kit::StatusHUD::history()) {
        if (shown.kind == kit::StatusHUD::Kind::Error)
            errors.push_back(shown);
    }
    return errors;
}

}  // namespace

class ReplyCheck : public SettingsTest {};

// The verdict is reached in steps, and the table follows them. A false status, or an answer that
// is no dictionary, is NoAnswer; then "result" decides between Refused and going on; the shape of
// "data" is judged for accepting replies and gives Malformed or Accepted.
TEST_F(ReplyCheck, JudgesEveryKindOfReply)
{
    const Value user = Value::dictionary({{"userid", 10001}, {"nickname", "n"}});
    struct Case {
        const char* what;
        bool status;
        Value reply;
        QVReplyShape shape;
        Verdict verdict;
        // For an accepted reply the text is empty. A null and an empty QString compare equal, so
        // either would pass.
        QString shown;  // failureText(kFailure)
    };
    // A false status wins over the content: the third case holds result true and good data and is
    // still NoAnswer. For "result", the boolean true, the text "true" and the number 1 accept;
    // false, "false", 0, null and a missing key refuse. A refusal's message is used when it is a
    // text or a number, so 404 is shown as "404", while null, the word "<null>" and a list give
    // way to the screen's text.
    const Case cases[] = {
        {"no answer", false, Value(), QVReplyShape::anything(), Verdict::NoAnswer, kFailure},
        {"no answer, with the client's own text: the screen's text wins", false,
         Value::dictionary({{"message", QStringLiteral("请求超时")}}), QVReplyShape::anything(), Verdict::NoAnswer,
         kFailure},
        {"a reply to another request, even an accepting one", false, envelope(true, user), QVReplyShape::anything(),
         Verdict::NoAnswer, kFailure},
        {"an answer that is no dictionary", true, Value::array({envelope(true)}), QVReplyShape::anything(),
         Verdict::NoAnswer, kFailure},
        {"a refusal with its message", true, envelope(false, Value(), QStringLiteral("账号不存在")),
         QVReplyShape::anything(), Verdict::Refused, QStringLiteral("账号不存在")},
        {"a refusal without a message", true, envelope(false), QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"a refusal with a null message", true, envelope(false, Value(), Value::null()), QVReplyShape::anything(),
         Verdict::Refused, kFailure},
        {"a refusal whose message is the null word", true, envelope(false, Value(), "<null>"), QVReplyShape::anything(),
         Verdict::Refused, kFailure},
        {"a refusal whose message is a list", true, envelope(false, Value(), Value::array({"x"})),
         QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"a refusal whose message is a number", true, envelope(false, Value(), 404), QVReplyShape::anything(),
         Verdict::Refused, QStringLiteral("404")},
        {"result absent", true, envelope(Value(), user), QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"result false", true, envelope(false, user), QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"result \"false\"", true, envelope("false", user), QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"result 0", true, envelope(0, user), QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"result null", true, envelope(Value::null(), user), QVReplyShape::anything(), Verdict::Refused, kFailure},
        {"result true", true, envelope(true, user), QVReplyShape::dictionary(), Verdict::Accepted, QString()},
        {"result \"true\"", true, envelope("true", user), QVReplyShape::dictionary(), Verdict::Accepted, QString()},
        {"result 1", true, envelope(1, user), QVReplyShape::dictionary(), Verdict::Accepted, QString()},
        {"no data where anything will do", true, envelope(true), QVReplyShape::anything(), Verdict::Accepted,
         QString()},
        {"a list where a dictionary is expected", true, envelope(true, Value::array({user})),
         QVReplyShape::dictionary(), Verdict::Malformed, kFailure},
        {"null where a dictionary is expected", true, envelope(true, Value::null()), QVReplyShape::dictionary(),
         Verdict::Malformed, kFailure},
        {"no data where a dictionary is expected", true, envelope(true), QVReplyShape::dictionary(), Verdict::Malformed,
         kFailure},
        {"a dictionary where a list is expected", true, envelope(true, user), QVReplyShape::array(), Verdict::Malformed,
         kFailure},
        {"a list where a list is expected", true, envelope(true, Value::array()), QVReplyShape::array(),
         Verdict::Accepted, QString()},
        {"a text where a text is expected", true, envelope(true, "order=1"), QVReplyShape::text(), Verdict::Accepted,
         QString()},
        {"an empty text where a text is expected", true, envelope(true, ""), QVReplyShape::text(), Verdict::Malformed,
         kFailure},
        {"a number where a text is expected", true, envelope(true, 7), QVReplyShape::text(), Verdict::Malformed,
         kFailure},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as the checks below are the same lines for the
        // whole table.
        SCOPED_TRACE(c.what);
        const QVReplyCheck check = QVReplyCheck::judge(c.status, c.reply, c.shape);
        EXPECT_EQ(check.verdict(), c.verdict);
        EXPECT_EQ(static_cast<bool>(check), c.verdict == Verdict::Accepted);
        EXPECT_EQ(check.failureText(kFailure), c.shown);
        // The failed side includes replies that do carry data, such as result false with a user
        // record: that record must not reach a caller through data(). On the accepted side the
        // reply without data is compared with what its missing key yields.
        if (check)
            EXPECT_EQ(check.data(), c.reply["data"]) << "an accepted reply hands on its data";
        else
            EXPECT_TRUE(check.data().isAbsent()) << "a failed reply hands on no data";
        // Holds for failures too, so a caller that needs more than the verdict can still read a
        // refused or malformed reply, even one that is a list or absent.
        EXPECT_EQ(check.reply(), c.reply) << "the whole reply stays readable";
    }
    // Nothing in the loop clears the history, so this one check covers all the cases above.
    EXPECT_TRUE(kit::StatusHUD::history().empty()) << "judging alone shows nothing";
}

// An id holds when it is a whole number above zero or a text of digits with such a value. Each id
// is tried twice, on the shape alone and through judge, so the two cannot drift apart.
TEST_F(ReplyCheck, AUserRecordNeedsAUserIdOfTheRightType)
{
    const QVReplyShape user = QVReplyShape::dictionaryWithId(QStringLiteral("userid"));
    struct Case {
        const char* what;
        // Absent means that the record gets no "userid" key at all, which is a different case from
        // a null id.
        Value id;
        bool holds;
    };
    // The text must be digits from end to end: " 10001" is not trimmed. "000" is all digits but is
    // worth zero, so it fails as the number 0 does. The last text has 19 digits and would still
    // fit a signed 64-bit integer, so it is refused by a tighter limit than that.
    const Case cases[] = {
        {"a number", 10001, true},
        {"a text of digits", "10001", true},
        {"missing", Value(), false},
        {"null", Value::null(), false},
        {"a list", Value::array({1, 2}), false},
        {"a dictionary", Value::dictionary({{"id", 1}}), false},
        {"zero", 0, false},
        {"below zero", -3, false},
        {"a fraction", 1.5, false},
        {"a boolean", true, false},
        {"the empty text", "", false},
        {"a text with a blank", " 10001", false},
        {"a text of letters", "abc", false},
        {"a text of zeros", "000", false},
        {"a text too long for an id", "1234567890123456789", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so the id of one case cannot linger in the "missing" case.
        Value data = Value::dictionary({{"nickname", "n"}});
        if (!c.id.isAbsent())
            data.set("userid", c.id);
        EXPECT_EQ(user.holds(data), c.holds);
        // The result "true" accepts, which leaves the shape alone to decide the verdict.
        EXPECT_EQ(static_cast<bool>(QVReplyCheck::judge(true, envelope("true", data), user)), c.holds);
    }
    // The record has to be the data itself. A list holding a good record (userid 1) does not count
    // as one.
    EXPECT_FALSE(user.holds(Value::array({Value::dictionary({{"userid", 1}})})));
    EXPECT_FALSE(user.holds(Value::null()));
}

// take does what judge does and then acts on the rule: it takes the overlay down and shows a
// failure, unless the rule's tell setting keeps it quiet. Each case starts with a busy overlay up,
// so both effects can be seen.
TEST_F(ReplyCheck, TakesTheOverlayDownAndShowsOneText)
{
    struct Case {
        const char* what;
        bool status;
        Value reply;
        // An empty rule still acts: it takes the busy overlay down, asks nothing of the data and
        // tells failures. The designated initialisers below have to keep the order in which the
        // rule declares its fields, as C++20 demands.
        QVReplyRule rule;
        // Looked at just for cases with no error text, since an error takes the place of the busy
        // overlay anyway.
        bool overlayStays;  // the busy overlay the screen put up still shows
        QString shown;  // the error shown; empty: none
    };
    // The two ExceptRefusal cases belong together: a refusal stays unsaid because the screen tells
    // it, but no answer at all is still shown, since the screen has no message of its own for
    // that.
    const Case cases[] = {
        {"accepted: the overlay goes", true, envelope(true), {}, false, QString()},
        {"accepted, no overlay of the screen's: another stays",
         true,
         envelope(true),
         {.overlay = Overlay::None},
         true,
         QString()},
        {"no answer: the screen's failure text", false, Value(), {.failureText = kFailure}, false, kFailure},
        {"no answer on a screen without a text of its own", false, Value(), {}, false, QStringLiteral("请求超时")},
        {"a refusal: the server's message",
         true,
         envelope(false, Value(), QStringLiteral("已报名")),
         {.failureText = kFailure},
         false,
         QStringLiteral("已报名")},
        {"a refusal without a message", true, envelope(false), {.failureText = kFailure}, false, kFailure},
        {"data of the wrong shape",
         true,
         envelope(true, Value::array()),
         {.data = QVReplyShape::dictionary(), .failureText = kFailure},
         false,
         kFailure},
        {"quiet: the overlay goes and nothing is said",
         false,
         Value(),
         {.failureText = kFailure, .tell = QVReplyTell::Nothing},
         false,
         QString()},
        {"a refusal the screen tells itself",
         true,
         envelope(false, Value(), QStringLiteral("已报名")),
         {.tell = QVReplyTell::ExceptRefusal},
         false,
         QString()},
        {"no answer on a screen that tells its refusals itself",
         false,
         Value(),
         {.failureText = kFailure, .tell = QVReplyTell::ExceptRefusal},
         false,
         kFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case so that errorsShown counts this case's errors and not those of
        // the cases before it.
        kit::StatusHUD::clearHistory();
        kit::StatusHUD::showWithStatus(QStringLiteral("加载中..."));
        const QVReplyCheck check = QVReplyCheck::take(c.status, c.reply, c.rule);
        const auto errors = errorsShown();
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(errors.empty());
            // Compares two booleans, so it fails both when an overlay is left up and when one that
            // belongs to somebody else is taken down.
            EXPECT_EQ(kit::StatusHUD::kind() == kit::StatusHUD::Kind::Busy, c.overlayStays);
        } else {
            // Has to be an ASSERT: front() on an empty vector is undefined. A failure here ends
            // the test, and the cases after it do not run.
            ASSERT_EQ(errors.size(), 1u) << "one text, once";
            EXPECT_EQ(errors.front().text, c.shown);
            EXPECT_EQ(kit::StatusHUD::kind(), kit::StatusHUD::Kind::Error) << "the failure replaces the busy overlay";
        }
        // Takes the error of this case off the screen, so the next case starts from its own busy
        // overlay.
        kit::StatusHUD::dismiss();
    }
}

namespace {

// A paged list on a real table, with the requests it asks for.
class PagedReply : public SettingsTest {
protected:
    // The table is put into a visible window before the pager is attached, and settle lets the
    // resulting work finish, so a test starts from a table at rest.
    void SetUp() override
    {
        SettingsTest::SetUp();
        window = std::make_unique<kit::Window>();
        window->makeKeyAndVisible();
        table = new kit::TableView(QRectF(0, 0, 320, 480));
        window->addSubview(table);
        pager = std::make_unique<PagedListTable>(2);
        // Requests are only recorded and nothing answers them. A test plays the server by handing
        // takePage a recorded ticket with a reply of its choice.
        pager->attach(table, [this](const PagedList::Request& request) { fetched.push_back(request); });
        kt::settle();
    }

    void TearDown() override
    {
        // The pager is attached to the table, which sits in the window, so the pager has to go
        // first.
        pager.reset();
        window.reset();
    }

    // An accepting reply with its rows under data.list, where takePage looks unless told
    // otherwise. page({"a", "b"}) gives the data {"list": [{"name": "a"}, {"name": "b"}]}.
    static Value page(std::initializer_list<const char*> names)
    {
        Value list = Value::array();
        for (const char* name : names)
            list.append(Value::dictionary({{"name", name}}));
        return envelope(true, Value::dictionary({{"list", list}}));
    }

    std::unique_ptr<kit::Window> window;
    kit::TableView* table = nullptr;
    std::unique_ptr<PagedListTable> pager;
    // The newest request is at the back. Its ticket ties a reply to the load that asked for it.
    std::vector<PagedList::Request> fetched;
};

}  // namespace

// One pager goes through a chain of loads, and each step builds on the state the step before left:
// two rows loaded, page 2 refused, page 2 unanswered, a load replaced, then a reload that leaves
// one row.
TEST_F(PagedReply, KeepsThePagingRulesAndSaysWhyAPageFailed)
{
    pager->loadFirstPage();
    // The request is recorded inside the call, without pumping, and attaching the pager has asked
    // for nothing by itself.
    ASSERT_EQ(fetched.size(), 1u);
    kit::StatusHUD::showWithStatus(QStringLiteral("加载中..."));
    EXPECT_TRUE(QVReplyCheck::takePage(*pager, fetched.back().ticket, true, page({"a", "b"})));
    EXPECT_EQ(pager->count(), 2);
    EXPECT_FALSE(kit::StatusHUD::isVisible());

    // A refused page keeps the rows and the page: the next pull asks for page 2 again.
    pager->loadMore();
    const QVReplyCheck refused =
        QVReplyCheck::takePage(*pager, fetched.back().ticket, true,
                               envelope(false, Value(), QStringLiteral("稍后再试")), {.failureText = kFailure});
    EXPECT_EQ(refused.verdict(), Verdict::Refused);
    EXPECT_EQ(kit::StatusHUD::status(), QStringLiteral("稍后再试"));
    EXPECT_EQ(pager->count(), 2);
    pager->loadMore();
    // Had the refused page been counted as loaded, this would ask for page 3.
    EXPECT_EQ(fetched.back().page, 2);

    // No answer: the screen's text, the rows stay.
    const QVReplyCheck lost =
        QVReplyCheck::takePage(*pager, fetched.back().ticket, false, Value(), {.failureText = kFailure});
    EXPECT_EQ(lost.verdict(), Verdict::NoAnswer);
    EXPECT_EQ(kit::StatusHUD::status(), kFailure);
    EXPECT_EQ(pager->count(), 2);

    // A load replaced by a later one: its reply changes nothing, not even the newer load's overlay.
    pager->loadMore();
    // Kept before the reload, whose own request takes over the back of the list.
    const quint64 replaced = fetched.back().ticket;
    pager->reload();
    // Stands for the overlay of the newer load, which the late reply must leave alone.
    kit::StatusHUD::showWithStatus(QStringLiteral("加载中..."));
    // The reply itself is a good one with a row "z". The old ticket alone makes it Dropped, and
    // the count stays at 2.
    EXPECT_EQ(QVReplyCheck::takePage(*pager, replaced, true, page({"z"})).verdict(), Verdict::Dropped);
    EXPECT_EQ(kit::StatusHUD::kind(), kit::StatusHUD::Kind::Busy);
    EXPECT_EQ(pager->count(), 2);

    // Rows that are the data itself (the daily news).
    EXPECT_TRUE(QVReplyCheck::takePage(*pager, fetched.back().ticket, true,
                                       envelope(true, Value::array({Value::dictionary({{"name", "d"}})})), {},
                                       QVReplyCheck::PageRows::Data));
    // The reload asked for page 1, so its single row takes the place of the two old ones. Rows
    // added at the end would give 3.
    EXPECT_EQ(pager->count(), 1) << "page 1 replaces the rows";
    EXPECT_EQ(pager->rows().at(0)["name"].toString(), "d");
}
