// Every request that reads or changes a user's data comes from that user: the session signed in as
// them or their credentials. A `userid` only selects among what the caller may see.
#include "ServerTestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using namespace servertest::route;

namespace {

const QString kNotSignedIn = QStringLiteral("请先登录");
const QString kNotTheCaller = QStringLiteral("用户信息不符，请重新登录");
constexpr qint64 kDemo = 10001;

// A signed-in session as the app keeps it: each reply's code is the one sent next.
class CallerSession {
public:
    explicit CallerSession(const QString& username) : code_(signedIn(username)) {}

    Value api(const QString& endpoint, const Value& params)
    {
        Value reply = servertest::api(endpoint, params, code_);
        if (reply["usercod"].isString())
            code_ = reply["usercod"].toString();
        return reply;
    }

private:
    QString code_;
};

Value naming(qint64 userid, Items items)
{
    Value named = params(items);
    named.set(QStringLiteral("userid"), QString::number(userid));
    return named;
}

bool refusedAsCaller(const Value& reply)
{
    const QString message = reply["message"].toString();
    return !reply["result"].boolValue() &&
        (message == kNotSignedIn || message == kNotTheCaller || message == QStringLiteral("登录已失效，请重新登录") ||
         message == QStringLiteral("无权查看该用户的信息"));
}

}  // namespace

// Each endpoint that takes `userid`, asked for the demo user (10001): with no session, with another
// user's session or credentials, and with the demo user's own session. The parameters of the last
// either answer the user's data or stop at a check after the caller's, so the demo user's data stays
// as seeded.
TEST(Callers, EveryEndpointThatTakesAUserIdAnswersOnlyThatUser)
{
    struct Case {
        const char* endpoint;
        Value params;
        bool answers;  // the demo user's own request is accepted (else refused for another reason)
        const char* otherUser = "用户信息不符，请重新登录";
    };
    const QString password = appPasswordHash(QStringLiteral("123456"));
    const Case cases[] = {
        {"user/updatepsd", params({{"oldpassword", password}, {"newpassword", "short"}}), false},
        {"user/sendemailcode", params({{"email", "not an address"}}), false},
        {"user/emailadd", params({{"email", "not an address"}}), false},
        {"user/setcashaccount", params({{"cashaccount", "x"}}), false},
        {"user/userinfo", params({}), true, "无权查看该用户的信息"},
        {"user/update", params({{"sex", "9"}}), false},
        {"user/userinfoadd", params({{"pushcode", ""}}), false, "登录已失效，请重新登录"},
        {"user/addinvitees", params({{"inviter", "13900000000"}}), false},
        {"user/safepassword/verifysafepsd", params({{"safepassword", ""}}), false},
        {"user/safepassword/safepsdverification", params({{"tel", "1"}}), false},
        {"user/safepassword/sendesafepsdmailcode", params({{"email", "not an address"}}), false},
        {"user/safepassword/update", params({{"safepassword", "short"}}), false},
        {"user/safepassword/emailupdate", params({{"safepassword", "short"}}), false},
        {"user/updatesafepsd",
         params({{"oldsafepsd", appPasswordHash(QStringLiteral("666666"))}, {"newsafepsd", "short"}}), false},
        {"buyingassistant/messagelist", params({}), true},
        {"buyingassistant/sendmessagelist", params({}), true},
        {"buyingassistant/messagelistfirst", params({}), true},
        {"buyingassistant/sendmessage", params({{"content", ""}}), false},
        {"buyingassistant/select", params({{"id", "999"}}), false},
        {"buyingassistant/recommendnewhouse", params({}), true},
        {"buyingassistant/myassistant_info", params({}), true},
        {"collect/add", params({{"type", "9"}, {"id", "1001"}}), false},
        {"collect/cancel", params({{"type", "9"}, {"id", "1001"}}), false},
        {"newhouse/room/collect", params({{"id", "0"}}), false},
        {"user/favorable/count", params({}), true},
        {"newhouse/comment/add", params({{"hid", "1001"}, {"content", ""}}), false},
        {"newhouse/housetype/add", params({{"tid", "0"}, {"content", "好"}}), false},
        {"newhouse/mark", params({{"hid", "1001"}}), false},
        {"new/collect", params({}), false},
        {"housekeeper/statistics", params({{"time", ""}}), true},
        {"housekeeper/index", params({}), true},
        {"housekeeper/findhouse_details", params({}), true},
        {"findhouse/submit", params({{"tags", "不存在的标签"}}), false},
        {"attenion/add", params({{"hid", "abc"}}), false},
        {"attenion/cancel", params({{"hid", "abc"}}), false},
        {"attenion/myassistanthouselist", params({}), true},
        {"favorablelist/add", params({{"id", "0"}}), false},
        {"newhouse/grouppurchase/enroll", params({{"id", "0"}}), false},
        {"user/mycoupon/availablefavs", params({{"hid", "1001"}}), true},
        {"user/mycoupon/group", params({{"hid", "1001"}}), true},
        {"user/myshare/sharerecord", params({{"sid", ""}}), false},
        {"user/mycoupon/favour", params({}), false},
        {"user/coupon/add", params({}), false},
        {"user/mycoupon/skill", params({}), false},
        {"user/mycoupon/number", params({}), false},
        {"user/mycoupon/house", params({}), false},
        {"user/payhouse/add", params({}), false},
        {"user/payhouse/payadd", params({}), false},
        {"user/order/list", params({}), true},
        {"user/order/show", params({}), false},
        {"alipay/pay", params({}), false},
        {"alipay/update", params({}), false},
        {"radar/add", params({{"address", ""}}), false},
        {"redpackets/messagelist", params({}), true},
        {"redpackets/applying", params({}), false},
        {"redpackets/myredpackets", params({}), true},
        {"redpackets/exchange", params({{"id", "0"}}), false},
        {"redpackets/share", params({{"id", "0"}}), false},
        {"user/myrecommend/add", params({}), false},
        {"user/myrecommend/list", params({}), true},
        {"user/myrecommend/show", params({{"id", "0"}}), false},
        {"user/myshare/list", params({}), true},
        {"user/myshare/bill", params({{"type", "1"}}), true},
        {"user/mycollection/newhouse", params({}), true},
        {"user/mycollection/typehouse", params({}), true},
        {"user/mycollection/room", params({}), true},
        {"user/mycollection/new", params({}), true},
        {"user/mycollection/activity", params({}), true},
        {"user/mycollection/favorable", params({}), true},
        {"user/coment/list", params({{"type", "1"}}), true},
        {"user/coment/list", params({{"type", "2"}}), true},
        {"user/housebus/list", params({}), true},
        {"user/bill/list", params({}), true},
        {"user/bill/record", params({}), true},
        {"user/bill/apply", params({}), false},
        {"user/mywallet", params({}), true},
        {"user/inandout", params({}), true},
    };
    CallerSession demo(QStringLiteral("demo"));
    CallerSession other(QStringLiteral("buyer01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        const QString endpoint = QString::fromLatin1(c.endpoint);
        Value named = c.params.mutableDeepCopy();
        named.set(QStringLiteral("userid"), QString::number(kDemo));

        const Value alone = api(endpoint, named);
        EXPECT_FALSE(alone["result"].boolValue()) << alone.toJson().constData();
        EXPECT_EQ(alone["message"].toString(), kNotSignedIn);
        EXPECT_TRUE(alone["data"].isAbsent() || alone["data"].count() == 0) << alone.toJson().constData();

        const Value bySession = other.api(endpoint, named);
        EXPECT_FALSE(bySession["result"].boolValue()) << bySession.toJson().constData();
        EXPECT_EQ(bySession["message"].toString(), QString::fromUtf8(c.otherUser));

        Value withCredentials = as("buyer01");
        for (const QString& key : named.keys())
            withCredentials.set(key, named[key]);
        const Value byCredentials = api(endpoint, withCredentials);
        EXPECT_FALSE(byCredentials["result"].boolValue()) << byCredentials.toJson().constData();
        EXPECT_EQ(byCredentials["message"].toString(), QString::fromUtf8(c.otherUser));

        const Value own = demo.api(endpoint, named);
        if (c.answers)
            EXPECT_TRUE(own["result"].boolValue()) << own.toJson().left(300).constData();
        else
            EXPECT_FALSE(refusedAsCaller(own)) << own.toJson().left(300).constData();
    }
}

// The changes the probes made for another user: spending a red packet, writing into a
// thread, choosing an adviser. Each is refused, and the user's data is as it was.
TEST(Callers, NobodyChangesAnotherUsersData)
{
    CallerSession demo(QStringLiteral("demo"));
    CallerSession other(QStringLiteral("buyer01"));

    const auto usablePacket = [&]() -> QString {
        const Value list = demo.api(QStringLiteral("redpackets/myredpackets"), params({{"pageSize", 50}}));
        for (const Value& packet : list["data"]["list"].elements()) {
            if (packet["type"].intValue() == 1 && packet["usestatus"].intValue() == 6)
                return QString::number(packet["id"].integerValue());
        }
        return QString();
    };
    const QString packet = usablePacket();
    ASSERT_FALSE(packet.isEmpty());
    const auto questions = [&] {
        return demo.api(QStringLiteral("buyingassistant/sendmessagelist"), params({}))["data"]["count"].integerValue();
    };
    const qint64 asked = questions();
    const auto adviser = [&] {
        return demo.api(QStringLiteral("buyingassistant/myassistant_info"), params({}))["data"]["id"].toString();
    };
    const QString chosen = adviser();
    ASSERT_FALSE(chosen.isEmpty());
    const QString otherAdviser = chosen == u"1" ? QStringLiteral("2") : QStringLiteral("1");

    const struct {
        const char* endpoint;
        Value params;
    } changes[] = {
        {"redpackets/exchange", naming(kDemo, {{"id", packet}})},
        {"buyingassistant/sendmessage", naming(kDemo, {{"content", "首付要准备多少？"}})},
        {"buyingassistant/select", naming(kDemo, {{"id", otherAdviser}})},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.endpoint);
        expectRefused(api(QString::fromLatin1(change.endpoint), change.params), kNotSignedIn);
        expectRefused(other.api(QString::fromLatin1(change.endpoint), change.params), kNotTheCaller);
    }
    EXPECT_EQ(usablePacket(), packet);
    EXPECT_EQ(questions(), asked);
    EXPECT_EQ(adviser(), chosen);
}

// Anybody may report a launch, sign up for a bus trip or book a car; the report or booking is kept
// with a user only when the request comes from that user, never for a `userid` alone.
TEST(Callers, ARecordNamesItsUserOnlyWhenTheUserSentIt)
{
    const QString device = QStringLiteral("caller-test-%1").arg(sharedServerNow());
    const QString alone = device + QStringLiteral("-alone");
    const QString mine = device + QStringLiteral("-mine");
    expectAccepted(api(QStringLiteral("user/statistics"), naming(kDemo, {{"deviceid", alone}})));
    expectAccepted(api(QStringLiteral("user/statistics"), route::demo({{"deviceid", mine}, {"userid", "10001"}})));
    CallerSession other(QStringLiteral("buyer01"));
    expectAccepted(other.api(QStringLiteral("user/statistics"), naming(kDemo, {{"deviceid", device}})));

    SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement row(db, "SELECT ifnull(userid, 0) FROM activations WHERE deviceid = ?");
    const auto recordedUser = [&](const QString& id) {
        row.reset();
        row.bind(1, id.toStdString());
        return row.executeStep() ? row.getColumn(0).getInt64() : -1;
    };
    EXPECT_EQ(recordedUser(alone), 0);
    EXPECT_EQ(recordedUser(device), 0);
    EXPECT_EQ(recordedUser(mine), kDemo);
}

// A user name alone, as the app sends it after a sign-out (it keeps the name for its sign-in
// screen, with an empty password), names nobody: the lists anybody may read answer as to anybody,
// and what needs an account still asks for a sign-in. Credentials that do not match are still
// refused.
TEST(Callers, AUserNameWithoutItsPasswordNamesNobody)
{
    const Value signedOut = params({{"username", "demo"}, {"password", ""}});
    for (const char* endpoint : {"housekeeper/index", "redpackets/messagelist", "housekeeper/statistics"}) {
        SCOPED_TRACE(endpoint);
        const Value anybody = api(QString::fromLatin1(endpoint), params({}));
        const Value named = api(QString::fromLatin1(endpoint), signedOut);
        ASSERT_TRUE(named["result"].boolValue()) << named.toJson().constData();
        // The same answer but for the clock it was made at.
        const auto timeless = [](const Value& data) {
            return QString::fromUtf8(data.toJson())
                .remove(QRegularExpression(QStringLiteral("\"datetime\":\"[^\"]*\"")));
        };
        EXPECT_EQ(timeless(named["data"]), timeless(anybody["data"]));
        // (A name nobody has, so that the wrong passwords count against no seeded account.)
        const Value wrong =
            api(QString::fromLatin1(endpoint), params({{"username", "caller-test-nobody"}, {"password", "0"}}));
        EXPECT_TRUE(refusedAsCaller(wrong)) << wrong.toJson().constData();
    }
    const Value bill = api(QStringLiteral("user/bill/list"), signedOut);
    EXPECT_EQ(bill["message"].toString(), kNotSignedIn);
}
