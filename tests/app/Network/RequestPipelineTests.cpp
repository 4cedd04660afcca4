/*
 * Drives QVHttpClient against the test kit's sample server and checks both ends: the request the
 * server recorded and the report the delegate got. A test describes an operation as a QVEndpoint
 * row, sends it with its argument values, pumps the event loop until a report is there and
 * compares status and result. The row's variant bits decide what a failure looks like to the
 * delegate, and faults injected for a path bring the failures about. Requests that cannot be built
 * report inside the call, so those are checked without pumping. The stored user defaults and the
 * server's state are shared, so they are set before a send and, in loops over faults, reset for
 * each row.
 */
#include "../AppTestSupport.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/BlackGlobalRequest.h"
#include "Network/QVHttpClient.h"
#include "kit/testing/Pump.h"

#include <QTcpServer>

#include <algorithm>
#include <set>

using kit::Value;
using kit::testing::pumpUntil;
using Fault = kit::testing::SampleServer::Fault;
using Callback = QVHttpClientDlegate::Callback;

namespace {

// A row like the city-list operation's, with the variants a test asks for.
QVEndpoint cityList(unsigned variants, const QString& path = QStringLiteral("app/city/list"))
{
    // The stored session code feeds the cookie and an absent one counts as empty. Of the
    // parameters, apptype is fixed and username takes the first value handed to send. Their order
    // is the order in the body, which one test relies on when it looks for "&username=" at the
    // end.
    return QVEndpoint{QStringLiteral("postCityListWithUserName:"),
                      path,
                      Callback::getCityListWithStatus,
                      QVSource::storedOrEmpty(UserDefaultKey::usercod),
                      variants,
                      {{QStringLiteral("apptype"), QVSource::literal(QStringLiteral("2"))},
                       {QStringLiteral("username"), QVSource::arg(0)}}};
}

// The four things a delegate can be handed as a result: the server's own dictionary, an absent
// value, or a dictionary made by the client with one of two failure texts.
enum class Expect { Reply, Nothing, Timeout, Poor };

// A client with a delegate of its own. The scenario keeps its own hold on the delegate, so the
// reports stay readable however long the client keeps it.
struct Scenario {
    std::shared_ptr<QVHttpClient> client = QVHttpClient::make();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    Scenario() { client->setDelegate(delegate); }
};

// The two failure texts are compared as whole dictionaries, so one more key would fail. A server
// reply is only checked for its form and for the presence of "usercod", since its values change
// from reply to reply.
void expectResult(const RecordingDelegate::Report& report, Expect expect)
{
    switch (expect) {
    case Expect::Reply:
        EXPECT_TRUE(report.result.isDictionary());
        EXPECT_TRUE(report.result.contains("usercod"));
        break;
    case Expect::Nothing: EXPECT_TRUE(report.result.isAbsent()) << report.result.description().toStdString(); break;
    case Expect::Timeout:
        EXPECT_EQ(report.result, Value::dictionary({{"message", QString::fromUtf8("请求超时")}}));
        break;
    case Expect::Poor: EXPECT_EQ(report.result, Value::dictionary({{"message", QString::fromUtf8("网络不佳")}})); break;
    }
}

}  // namespace

class RequestPipeline : public AppTest {};

TEST_F(RequestPipeline, SendsTheFormWithCodeKeyAndCookieAndReportsOnce)
{
    // Has to be stored before the send, because the cookie is made from it.
    UserDefaults::writeUserDefaultObjectValue(Value("session-42"), UserDefaultKey::usercod);
    Scenario s;
    s.client->send(cityList(QVEndpoint::Usual), {Value("")});
    ASSERT_TRUE(pumpUntil([&] { return !s.delegate->reports.empty(); }));
    // The wait above ends at the first report. Going on until things are quiet gives a second,
    // unwanted report the time to turn up before the count is checked.
    EXPECT_TRUE(kit::testing::settle());
    ASSERT_EQ(s.delegate->reports.size(), 1u);
    const auto& report = s.delegate->reports[0];
    EXPECT_EQ(report.callback, Callback::getCityListWithStatus);
    EXPECT_TRUE(report.status);
    EXPECT_TRUE(report.result["result"].boolValue());

    const Value request = server().lastRequest("app/city/list");
    // The server root ends in /app/v1/ and the row's path is put behind it as it stands, hence
    // "app" twice.
    EXPECT_EQ(request["path"].toString(), "/app/v1/app/city/list");
    EXPECT_EQ(request["headers"]["cookie"].toString(), "ASP.NET_SessionId=session-42");
    const Value params = request["params"];
    EXPECT_EQ(params["k"].toString(), ClientKey());
    EXPECT_EQ(params["apptype"].toString(), "2");
    EXPECT_EQ(params["username"].toString(), "");  // an empty text is sent as "username="
    EXPECT_TRUE(request["body"].toString().endsWith("&username="));
    // The server sends back the code "i" it was given. This echo is how the client knows that a
    // reply belongs to its request.
    EXPECT_EQ(report.result["i"].intValue(), params["i"].intValue());
    EXPECT_GE(params["i"].intValue(), 100000);
    // The server rolls the session code with every reply.
    EXPECT_NE(report.result["usercod"].toString(), "");
    EXPECT_NE(report.result["usercod"].toString(), "session-42");
}

// Each row sends one request with a new client and expects exactly one report, whatever goes
// wrong. A reply with a wrong echo and a request that gets no usable answer are separate failures,
// and the variants treat them differently.
TEST_F(RequestPipeline, EveryVariantAgainstEveryFault)
{
    using V = QVEndpoint;
    struct Row {
        unsigned variants;
        Fault fault;
        bool status;
        Expect result;
    };
    // Marks a row without a fault. It is compared before injecting, so this made-up value does not
    // reach the server.
    const Fault none = static_cast<Fault>(-1);
    // The wrong echo shows the variants best: Usual gives false and nothing, NoEchoCheck gives
    // true and the reply, ReplyOnMismatch gives false but still the reply, and NetworkErrorReply
    // gives false and the timeout text. MessageOnFailure and OtherFailureMessage have a text for
    // status 500 but none for a wrong echo. ReportEveryReply is true even for a body that is not
    // JSON, with nothing as the result, yet false for status 500.
    const Row rows[] = {
        // The usual operation: status is "the echo matched", never the server's `result`.
        {V::Usual, none, true, Expect::Reply},
        {V::Usual, Fault::ResultFalse, true, Expect::Reply},
        {V::Usual, Fault::EchoMismatch, false, Expect::Nothing},
        {V::Usual, Fault::NotJson, false, Expect::Nothing},
        {V::Usual, Fault::JsonList, false, Expect::Nothing},
        {V::Usual, Fault::EmptyBody, false, Expect::Nothing},
        {V::Usual, Fault::Status500, false, Expect::Nothing},
        {V::Usual, Fault::CloseMidReply, false, Expect::Nothing},
        {V::NoEchoCheck, Fault::EchoMismatch, true, Expect::Reply},
        {V::NoEchoCheck, Fault::Status500, false, Expect::Nothing},
        {V::ReplyOnMismatch, none, true, Expect::Reply},
        {V::ReplyOnMismatch, Fault::EchoMismatch, false, Expect::Reply},
        {V::ReplyOnMismatch, Fault::NotJson, false, Expect::Nothing},
        {V::NetworkErrorReply, none, true, Expect::Reply},
        {V::NetworkErrorReply, Fault::EchoMismatch, false, Expect::Timeout},
        {V::NetworkErrorReply, Fault::Status500, false, Expect::Timeout},
        {V::NetworkErrorReply, Fault::CloseMidReply, false, Expect::Timeout},
        {V::MessageOnFailure, Fault::Status500, false, Expect::Timeout},
        {V::MessageOnFailure, Fault::EchoMismatch, false, Expect::Nothing},
        {V::OtherFailureMessage, Fault::Status500, false, Expect::Poor},
        {V::OtherFailureMessage, Fault::EchoMismatch, false, Expect::Nothing},
        {V::MessageOnException, Fault::Status500, false, Expect::Nothing},
        {V::ReportEveryReply, Fault::EchoMismatch, true, Expect::Reply},
        {V::ReportEveryReply, Fault::NotJson, true, Expect::Nothing},
        {V::ReportEveryReply, Fault::Status500, false, Expect::Nothing},
    };
    for (const Row& row : rows) {
        // The rows share the same checks, so the trace gives the variant bits and the fault number
        // needed to find the one that failed.
        SCOPED_TRACE(::testing::Message() << "variants " << row.variants << " fault " << static_cast<int>(row.fault));
        if (row.fault != none)
            server().injectFault("app/city/list", row.fault);
        Scenario s;
        s.client->send(cityList(row.variants), {Value("")});
        ASSERT_TRUE(pumpUntil([&] { return !s.delegate->reports.empty(); }));
        EXPECT_TRUE(kit::testing::settle());
        // An ASSERT, since the lines below read the first report. It ends the whole test, not just
        // this row.
        ASSERT_EQ(s.delegate->reports.size(), 1u);
        EXPECT_EQ(s.delegate->reports[0].status, row.status);
        expectResult(s.delegate->reports[0], row.result);
        // Done at the end of each row, so the fault of one row cannot reach the request of the
        // next.
        server().reset();
    }
}

// The session code the server hands out is stored by the client itself, whichever layer sent the
// request, and only from a reply that answers our request.
TEST_F(RequestPipeline, OnlyAnAnsweringReplyStoresItsSessionCode)
{
    const Fault none = static_cast<Fault>(-1);
    struct Row {
        // Chooses who sends: BlackGlobalRequest with a block, or QVHttpClient with a delegate.
        // Both must follow the same rule for storing the code.
        bool blockLayer;
        Fault fault;
        bool stored;
    };
    // A reply with result false still answers the request, so its code is stored. A wrong echo or
    // a body that is not JSON leaves the old code in place, on whichever layer it is tried.
    const Row rows[] = {
        {false, none, true},
        {false, Fault::ResultFalse, true},
        {false, Fault::EchoMismatch, false},
        {false, Fault::NotJson, false},
        {true, none, true},
        {true, Fault::ResultFalse, true},
        {true, Fault::EchoMismatch, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << (row.blockLayer ? "block layer" : "client") << " fault " << static_cast<int>(row.fault));
        server().reset();
        // A known value, written anew for each row because a row that stores replaces it. Finding
        // "before" afterwards proves that nothing was written.
        UserDefaults::writeUserDefaultObjectValue(Value("before"), UserDefaultKey::usercod);
        if (row.fault != none)
            server().injectFault("app/city/list", row.fault);
        Value reply;
        bool done = false;
        Scenario s;
        if (row.blockLayer) {
            Value params = BlackGlobalRequest::generatePublicParameters();
            // The block writes to reply and done by reference, so both are declared outside this
            // branch and outlive the wait below.
            BlackGlobalRequest::postRequestWithPath(ApiBaseUrl() + "app/city/list", params,
                                                    [&](const Value& r, const std::optional<kit::Error>&) {
                                                        reply = r;
                                                        done = true;
                                                    });
        } else {
            // With ReplyOnMismatch the delegate does get the reply with the wrong echo. That row
            // therefore shows that handing a reply on and storing its code are separate decisions.
            s.client->send(cityList(QVEndpoint::ReplyOnMismatch), {Value("")});
        }
        // One wait serves both layers: the block sets done, the client fills the reports, and the
        // layer not in use leaves its half false.
        ASSERT_TRUE(pumpUntil([&] { return done || !s.delegate->reports.empty(); }));
        if (!row.blockLayer)
            reply = s.delegate->reports[0].result;
        const QString stored = UserDefaults::readText(UserDefaultKey::usercod);
        if (row.stored) {
            // Checked first, because an empty code in the reply would equal an empty store and let
            // the next line pass without proof.
            EXPECT_FALSE(reply["usercod"].toString().isEmpty());
            EXPECT_EQ(stored, reply["usercod"].toString());
        } else {
            EXPECT_EQ(stored, "before");
        }
    }
    // Leaves no overlay from these requests on screen for the tests that follow.
    kit::StatusHUD::dismiss();
}

// A timeout counts as a failed request and not as a wrong echo, so the texts are the ones the
// fault table expects for status 500. ReplyOnMismatch gives nothing, as there is no reply to hand
// on.
TEST_F(RequestPipeline, ASlowServerTimesOutInEveryVariant)
{
    server().injectFault("app/city/list", Fault::Delay, 0, 600.0);
    using V = QVEndpoint;
    const std::pair<unsigned, Expect> rows[] = {{V::Usual, Expect::Nothing},
                                                {V::NetworkErrorReply, Expect::Timeout},
                                                {V::MessageOnFailure, Expect::Timeout},
                                                {V::OtherFailureMessage, Expect::Poor},
                                                {V::ReplyOnMismatch, Expect::Nothing}};
    // The sized vector builds each scenario separately, so each has its own client and delegate.
    // All requests then wait side by side, and the test takes about one timeout and not five.
    std::vector<Scenario> scenarios(std::size(rows));
    {
        // The short timeouts last as long as this object. The sends have to be inside the block,
        // and the pumping comes after it, so a request must take its timeout at the moment it is
        // sent.
        const kit::testing::ClientTimeouts timeouts(kit::testing::ClientTimeouts::Short);
        for (size_t n = 0; n < std::size(rows); ++n)
            scenarios[n].client->send(cityList(rows[n].first), {Value("")});
    }
    // True once each delegate has at least one report. The loop below then checks that it is
    // exactly one.
    ASSERT_TRUE(pumpUntil([&] {
        for (const Scenario& s : scenarios)
            if (s.delegate->reports.empty())
                return false;
        return true;
    }));
    for (size_t n = 0; n < std::size(rows); ++n) {
        ASSERT_EQ(scenarios[n].delegate->reports.size(), 1u);
        EXPECT_FALSE(scenarios[n].delegate->reports[0].status);
        expectResult(scenarios[n].delegate->reports[0], rows[n].second);
    }
}

// A refused connection must end like other failed requests: one report, status false, and the text
// that belongs to the variant.
TEST_F(RequestPipeline, AServerThatIsDownFailsEveryVariantOnce)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;  // nothing listens on a port just released
        // Without a port given, the system picks a free one. The number can only be read while the
        // probe listens, so it is kept before the block ends and closes the probe.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    setApiServerRoot(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    using V = QVEndpoint;
    // Just three variants have a text for this. ReportEveryReply is false here, since there was no
    // reply to report, and MessageOnException stays silent because a failed connection is not the
    // case it speaks for.
    const std::pair<unsigned, Expect> rows[] = {{V::Usual, Expect::Nothing},
                                                {V::NoEchoCheck, Expect::Nothing},
                                                {V::ReplyOnMismatch, Expect::Nothing},
                                                {V::NetworkErrorReply, Expect::Timeout},
                                                {V::MessageOnFailure, Expect::Timeout},
                                                {V::OtherFailureMessage, Expect::Poor},
                                                {V::MessageOnException, Expect::Nothing},
                                                {V::ReportEveryReply, Expect::Nothing},
                                                {V::CommonParameters, Expect::Nothing}};
    std::vector<Scenario> scenarios(std::size(rows));
    for (size_t n = 0; n < std::size(rows); ++n)
        scenarios[n].client->send(cityList(rows[n].first), {Value("")});
    // Looks for the first report from each client. The settle after it gives a second one the
    // chance to appear before the counts are checked.
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(scenarios.begin(), scenarios.end(),
                           [](const Scenario& s) { return !s.delegate->reports.empty(); });
    }));
    EXPECT_TRUE(kit::testing::settle());
    for (size_t n = 0; n < std::size(rows); ++n) {
        SCOPED_TRACE(::testing::Message() << "variants " << rows[n].first);
        ASSERT_EQ(scenarios[n].delegate->reports.size(), 1u);
        EXPECT_FALSE(scenarios[n].delegate->reports[0].status);
        expectResult(scenarios[n].delegate->reports[0], rows[n].second);
    }
}

// The absent value is what username is made from, so there is no form to send. An empty text is
// different: it is a value and goes out as "username=".
TEST_F(RequestPipeline, ARequestThatCannotBeBuiltReportsInsideTheCallAndSendsNothing)
{
    Scenario s;
    s.client->send(cityList(QVEndpoint::Usual), {Value()});
    ASSERT_EQ(s.delegate->reports.size(), 1u);  // before the call returned
    EXPECT_FALSE(s.delegate->reports[0].status);
    EXPECT_TRUE(s.delegate->reports[0].result.isAbsent());

    // With no values at all, arg(0) has nothing to read. This is the case in which
    // MessageOnException hands over the timeout text, while for status 500 it reports nothing.
    s.client->send(cityList(QVEndpoint::MessageOnException), {});
    ASSERT_EQ(s.delegate->reports.size(), 2u);
    expectResult(s.delegate->reports[1], Expect::Timeout);

    // A value that only feeds the cookie does not stop the request.
    QVEndpoint cookieOnly = cityList(QVEndpoint::Usual);
    // Now the cookie reads the second value, which is absent in the send below. The username is
    // there, so the request goes out with an empty session code in its cookie.
    cookieOnly.cookie = QVSource::arg(1);
    s.client->send(cookieOnly, {Value(""), Value()});
    ASSERT_TRUE(pumpUntil([&] { return s.delegate->reports.size() == 3; }));
    EXPECT_TRUE(s.delegate->reports[2].status);
    // Three sends and one recorded request: the first two reached the delegate without reaching
    // the server.
    EXPECT_EQ(server().requests().count(), 1);
    EXPECT_EQ(server().lastRequest("app/city/list")["headers"]["cookie"].toString(), "ASP.NET_SessionId=");
}

// The same stored account is used for both runs and only the login flag changes, so the difference
// in the request comes from the flag alone.
TEST_F(RequestPipeline, CommonParametersCarryCredentialsOnlyWhenSignedIn)
{
    storeSignedIn("demo", "c5314882a64fb85e6100ec55fa7289c5", Value::dictionary({{"userid", "1"}}));
    UserDefaults::writeUserDefaultObjectValue(Value("code-9"), UserDefaultKey::usercod);
    for (const bool signedIn : {true, false}) {
        // The password and the session code stay in the store when the flag is false. The empty
        // values expected then are left empty on purpose by the client and are not a sign of
        // missing data.
        UserDefaults::writeUserDefaultObjectValue(signedIn, UserDefaultKey::islogin);
        Scenario s;
        s.client->send(cityList(QVEndpoint::CommonParameters), {Value("override")});
        ASSERT_TRUE(pumpUntil([&] { return !s.delegate->reports.empty(); }));
        EXPECT_TRUE(s.delegate->reports[0].status);  // the echo is checked against the common `i`
        const Value params = server().lastRequest("app/city/list")["params"];
        EXPECT_EQ(params["password"].toString(), signedIn ? "c5314882a64fb85e6100ec55fa7289c5" : "");
        EXPECT_EQ(params["usercod"].toString(), signedIn ? "code-9" : "");
        // The stored name is "demo". The value handed to send replaces it in both runs, signed in
        // or not.
        EXPECT_EQ(params["username"].toString(), "override");  // the operation's own keys come after
        EXPECT_EQ(params["websitecode"].toString(), "");
        EXPECT_EQ(params["k"].toString(), ClientKey());
    }
}

// A request under way keeps its delegate alive until the answer is delivered and lets go of it
// afterwards. Without the first half the answer would be lost; without the second the screen would
// stay in memory.
TEST_F(RequestPipeline, AClosedScreenStillHearsItsAnswer)
{
    class Screen : public QVHttpClientDlegateOf<Screen> {
    public:
        // The count lives outside the screen, so it can still be read after the screen is gone.
        explicit Screen(std::shared_ptr<int> heard) : heard_(std::move(heard)) {}
        void getCityListWithStatus(bool, const Value&) override { ++*heard_; }

    private:
        std::shared_ptr<int> heard_;
    };
    auto heard = std::make_shared<int>(0);
    auto screen = std::make_shared<Screen>(heard);
    // A weak pointer sees whether the screen lives without being one of the things that keep it
    // alive.
    std::weak_ptr<Screen> watch = screen;
    auto client = QVHttpClient::make();
    client->setDelegate(screen);
    client->send(cityList(QVEndpoint::Usual), {Value("")});
    // The screen is closed: it lets go of its client, and nothing else holds the screen.
    client.reset();
    screen.reset();
    // Both pointers of the test are gone and no event has run yet, so it must be the pending
    // request that holds the screen.
    ASSERT_FALSE(watch.expired());
    ASSERT_TRUE(pumpUntil([&] { return *heard == 1; }));
    // Pumped and not checked at once, because the hold on the screen may end a little after its
    // callback has returned.
    EXPECT_TRUE(pumpUntil([&] { return watch.expired(); }));  // released once it has heard
    EXPECT_EQ(*heard, 1);
}

// A send does not depend on anybody listening. Three go out: one whose callback the delegate does
// not override, one it does, and one from a client without a delegate.
TEST_F(RequestPipeline, DelegatesThatDoNotListenStillSend)
{
    class Partial : public QVHttpClientDlegateOf<Partial> {
    public:
        int cityCalls = 0;
        void getCityListWithStatus(bool, const Value&) override { ++cityCalls; }
    };
    auto partial = std::make_shared<Partial>();
    auto client = QVHttpClient::make();
    client->setDelegate(partial);
    QVEndpoint other = cityList(QVEndpoint::Usual);
    // Partial does not override this callback, so the answer must pass without a crash and without
    // being counted as a city call.
    other.callback = Callback::getBusinessListWithStatus;
    client->send(other, {Value("")});
    client->send(cityList(QVEndpoint::Usual), {Value("")});
    auto silent = QVHttpClient::make();  // no delegate at all
    silent->send(cityList(QVEndpoint::Usual), {Value("")});
    ASSERT_TRUE(pumpUntil([&] { return server().requests().count() == 3 && partial->cityCalls == 1; }));
    // The count of 1 may be reached before the other answers are in. After settling it is checked
    // again, so an answer led to the wrong callback would show as 2.
    EXPECT_TRUE(kit::testing::settle());
    EXPECT_EQ(partial->cityCalls, 1);
}

// The root ends in a slash and this path begins with one. The two are joined without tidying, so
// the server sees "/app/v1//app/city/list" and still answers.
TEST_F(RequestPipeline, DoubleSlashPathsGoOutAsWritten)
{
    Scenario s;
    s.client->send(cityList(QVEndpoint::Usual, "/app/city/list"), {Value("")});
    ASSERT_TRUE(pumpUntil([&] { return !s.delegate->reports.empty(); }));
    EXPECT_TRUE(s.delegate->reports[0].status);
    EXPECT_EQ(server().lastRequest("app/city/list")["path"].toString(), "/app/v1//app/city/list");
}

TEST_F(RequestPipeline, RequestsInTheSameSecondCarryDifferentCodes)
{
    Scenario s;
    // Sent in one go without pumping in between, so the requests are close together in time and a
    // code made from the clock's seconds alone would repeat.
    for (int n = 0; n < 20; ++n)
        s.client->send(cityList(QVEndpoint::Usual), {Value("")});
    ASSERT_TRUE(pumpUntil([&] { return s.delegate->reports.size() == 20; }));
    // A set drops duplicates, so 20 entries for 20 requests means that no code came twice.
    std::set<int> codes;
    for (const Value& request : server().requests().elements())
        codes.insert(request["params"]["i"].intValue());
    EXPECT_EQ(codes.size(), 20u);
    // With 20 requests open at once, each reply has to be matched against the code of its own
    // request. A code shared between them would make some of these false.
    for (const auto& report : s.delegate->reports)
        EXPECT_TRUE(report.status);
}

// The operations that take their path or values straight from the caller and have no row. They run
// one after the other on one delegate, so the reports are read by position: 0, 1 and 2.
TEST_F(RequestPipeline, GenericOperations)
{
    Scenario s;
    Value params = Value::dictionary({{"apptype", "2"}});
    s.client->postNomalRequestWithSubUrl(Value("app/city/list"), params);
    EXPECT_TRUE(params.contains("i"));  // the caller's dictionary is extended
    EXPECT_EQ(params["k"].toString(), ClientKey());
    ASSERT_TRUE(pumpUntil([&] { return s.delegate->reports.size() == 1; }));
    EXPECT_EQ(s.delegate->reports[0].callback, Callback::getNomalRequestWithStatus);
    EXPECT_TRUE(s.delegate->reports[0].status);
    // A row with a cookie source sends the header even when the code is empty. Here the header is
    // missing altogether.
    EXPECT_FALSE(server().lastRequest("app/city/list")["headers"].contains("cookie"));

    // Absent parameters cannot be extended with the code and the key, so this fails before
    // sending, and the report is there without pumping.
    s.client->postNomalRequestWithSubUrl(Value("app/city/list"), Value());
    ASSERT_EQ(s.delegate->reports.size(), 2u);  // reported inside the call
    EXPECT_FALSE(s.delegate->reports[1].status);

    // The body of this operation is just "p=ping", with no code in it. There is nothing to compare
    // an echo with, so the mismatch does no harm and the status is true.
    server().injectFault("app/v1/test", Fault::EchoMismatch);
    // The first value becomes the body's "p", the second the session code in the cookie.
    s.client->postTest(Value("ping"), Value("code-1"));
    ASSERT_TRUE(pumpUntil([&] { return s.delegate->reports.size() == 3; }));
    EXPECT_EQ(s.delegate->reports[2].callback, Callback::getTestWithStatus);
    EXPECT_TRUE(s.delegate->reports[2].status);
    const Value test = server().lastRequest("app/v1/test");
    EXPECT_EQ(test["body"].toString(), "p=ping");
    EXPECT_EQ(test["headers"]["cookie"].toString(), "ASP.NET_SessionId=code-1");
}
