// The reply check without a screen: what it hands the presenter the screen layer installs (the
// overlay to take down, the one failure text) and what it hands a paged list, with recorders in
// place of both.
#include "Network/BlackGlobalRequest.h"
#include "Network/QVReplyCheck.h"
#include "Network/QVReplyPresenter.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>

using kit::Value;
using Verdict = QVReplyCheck::Verdict;

namespace {

const QString kFailed = QStringLiteral("加载失败");

// Stands for the screen layer: records what it is asked to show.
class RecordingPresenter final : public QVReplyPresenter {
public:
    // Both calls go into the same list, so a comparison also checks their order: the overlay comes
    // down before the failure is shown.
    QStringList calls;
    void takeDown(QVReplyOverlay overlay) override
    {
        // Whatever is not Loading is written as "down status", None included. A needless call for
        // a rule without an overlay therefore shows up as an extra entry.
        calls << (overlay == QVReplyOverlay::Loading ? QStringLiteral("down loading") : QStringLiteral("down status"));
    }
    void showFailure(const QString& text) override { calls << QStringLiteral("fail ") + text; }
};

// Stands for a paged list's binding: records the pages handed to it.
class RecordingSink final : public QVPageSink {
public:
    // The one ticket the sink waits for. An arrival or a failure does not clear it, so a test can
    // hand in the same ticket several times.
    quint64 pending = 0;
    QStringList calls;
    bool awaits(quint64 ticket) const override { return ticket == pending; }
    void pageArrived(quint64 ticket, const Value& rows) override
    {
        // Notes the number of rows and not their content: two rows for ticket 7 give "arrived 7
        // 2".
        calls << QStringLiteral("arrived %1 %2").arg(ticket).arg(rows.count());
    }
    void pageFailed(quint64 ticket) override { calls << QStringLiteral("failed %1").arg(ticket); }
};

// The message is left out when the QString is null, not when it is empty, so an empty text would
// still be sent as a message.
Value reply(const Value& result, const Value& data = Value(), const QString& message = QString())
{
    Value r = Value::dictionary({{"result", result}});
    if (!data.isAbsent())
        r.set("data", data);
    if (!message.isNull())
        r.set("message", message);
    return r;
}

class ReplyPresenter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed presenter is shared by the whole process, so it is kept here and put back
        // in TearDown.
        before = QVReplyPresenter::installed();
        QVReplyPresenter::install(presenter);
    }
    // The binary's own presenter comes back for the tests after.
    void TearDown() override { QVReplyPresenter::install(before); }

    std::shared_ptr<QVReplyPresenter> before;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
};

}  // namespace

// Each case compares the complete list of calls, so a call too many fails as surely as a missing
// one.
TEST_F(ReplyPresenter, TakesTheOverlayDownAndTellsOneFailure)
{
    struct Case {
        const char* what;
        bool status;
        Value reply;
        QVReplyRule rule;
        QStringList calls;
    };
    // The overlay and the text are settled apart from each other. A malformed reply under a rule
    // with overlay None gives the failure alone, while a quiet rule gives the take-down alone.
    const Case cases[] = {
        {"accepted: the overlay goes, nothing is told", true, reply(true), {}, {"down status"}},
        {"the loading overlay", true, reply(true), {.overlay = QVReplyOverlay::Loading}, {"down loading"}},
        {"no overlay of the screen's: none is taken down", true, reply(true), {.overlay = QVReplyOverlay::None}, {}},
        {"no answer: the screen's text", false, Value(), {.failureText = kFailed}, {"down status", "fail 加载失败"}},
        {"a refusal: the server's message",
         true,
         reply(false, Value(), QStringLiteral("已报名")),
         {.failureText = kFailed},
         {"down status", "fail 已报名"}},
        {"data of another shape",
         true,
         reply(true, Value::array()),
         {.data = QVReplyShape::dictionary(), .failureText = kFailed, .overlay = QVReplyOverlay::None},
         {"fail 加载失败"}},
        {"a quiet screen", false, Value(), {.tell = QVReplyTell::Nothing}, {"down status"}},
        {"a refusal the screen tells itself",
         true,
         reply(false, Value(), QStringLiteral("已报名")),
         {.tell = QVReplyTell::ExceptRefusal},
         {"down status"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One presenter serves the whole table, so the calls of the case before have to go.
        presenter->calls.clear();
        QVReplyCheck::take(c.status, c.reply, c.rule);
        EXPECT_EQ(presenter->calls, c.calls);
    }
}

// takePage first asks the sink whether it awaits the ticket. Only then does it judge the reply,
// have the overlay taken down and pass the rows or the failure on to the sink.
TEST_F(ReplyPresenter, HandsAPageOnOnlyToTheLoadUnderWay)
{
    RecordingSink sink;
    sink.pending = 7;
    const Value rows = Value::array({Value::dictionary({{"id", 1}}), Value::dictionary({{"id", 2}})});

    // The sink waits for 7, so ticket 6 is turned away although its reply is a good one with two
    // rows.
    EXPECT_EQ(QVReplyCheck::takePage(sink, 6, true, reply(true, Value::dictionary({{"list", rows}}))).verdict(),
              Verdict::Dropped);
    EXPECT_TRUE(sink.calls.isEmpty());
    EXPECT_TRUE(presenter->calls.isEmpty()) << "a dropped page leaves the newer load's overlay";

    // Filled by the function given to takePage, which receives the whole data of the accepted
    // page. That is how a screen gets at values beside the rows, here total with 9.
    Value heading;
    EXPECT_TRUE(QVReplyCheck::takePage(sink, 7, true, reply(true, Value::dictionary({{"list", rows}, {"total", 9}})),
                                       {}, QVReplyCheck::PageRows::DataList,
                                       [&](const Value& data) { heading = data["total"]; }));
    EXPECT_EQ(sink.calls, QStringList({"arrived 7 2"}));
    EXPECT_EQ(heading.intValue(), 9);

    sink.calls.clear();
    // The accepted page has left its "down status" here, which would spoil the exact comparison at
    // the end of the test.
    presenter->calls.clear();
    EXPECT_TRUE(QVReplyCheck::takePage(sink, 7, true, reply(true, rows), {}, QVReplyCheck::PageRows::Data));
    EXPECT_EQ(sink.calls, QStringList({"arrived 7 2"})) << "rows that are the data itself";

    sink.calls.clear();
    presenter->calls.clear();
    // Both sides must hear of a failure: the sink, so that its load ends, and the presenter, so
    // that the user sees the text.
    EXPECT_EQ(QVReplyCheck::takePage(sink, 7, false, Value(), {.failureText = kFailed}).verdict(), Verdict::NoAnswer);
    EXPECT_EQ(sink.calls, QStringList({"failed 7"}));
    EXPECT_EQ(presenter->calls, QStringList({"down status", "fail 加载失败"}));
}

// The id is absent, so the request is given up before anything goes out. The error arrives inside
// the call, which is why the test pumps no events before reading it.
TEST_F(ReplyPresenter, ARequestThatCannotBeBuiltIsToldAndNothingIsSent)
{
    std::optional<kit::Error> got;
    BlackGlobalRequest::postSelectAdviserId(Value(),
                                            [&](const Value&, const std::optional<kit::Error>& error) { got = error; });
    // An ASSERT, because reading through an empty optional on the next line would be undefined.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->code, BlackGlobalRequest::kErrorCode);
    // No "down status" comes first: the failure text is the one thing asked of the presenter.
    EXPECT_EQ(presenter->calls, QStringList({"fail 请求参数不完整"}));

    // With no presenter at all, the check still judges and nothing is shown.
    QVReplyPresenter::install(nullptr);
    EXPECT_EQ(QVReplyCheck::take(false, Value(), {.failureText = kFailed}).verdict(), Verdict::NoAnswer);
}
