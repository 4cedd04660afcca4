// What one caller can pile up through the endpoints that keep what they are sent, on a server of
// the tests' own whose clock they move: so many writes a day for an account, so many in a few
// minutes for an address, a repeat answered once, and later room again; so many codes a day for a
// phone number.
#include "ServerTestSupport.h"

#include "kit/net/FormEncoding.h"
#include "server/ServerTime.h"
#include "server/VerificationCodes.h"
#include "server/WriteLimits.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using kit::Value;
using namespace servertest;
using namespace servertest::route;

namespace {

class CallerWrites : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        data_ = std::make_unique<QTemporaryDir>();
        copySharedData(data_->path());
        server_ = std::make_unique<ServerProcess>(data_->path(), QStringList{QStringLiteral("--test-hooks")});
        // Two days on, the shared server's writes that came along with its data count for nobody:
        // its tests move its clock ahead of this one's by minutes, so its latest writes are
        // stamped after this server's now, and a single day would leave them counting.
        if (server_->isRunning())
            advance(2 * quvan::server::WriteLimits::kDaySeconds);
    }
    static void TearDownTestSuite()
    {
        server_.reset();
        data_.reset();
    }

    static double advance(double seconds)
    {
        return request("POST", QStringLiteral("__test__/clock"), kit::formEncode(params({{"advance", seconds}})),
                       kFormHeaders, server_->root())
            .json()["data"]["now"]
            .doubleValue();
    }
    static Value call(const QString& endpoint, const Value& parameters)
    {
        return api(endpoint, parameters, QString(), server_->root());
    }
    static qint64 keptRows(const QString& query)
    {
        return dump(QDir(data_->path()).filePath(QStringLiteral("quvan.db")), query.toUtf8().constData())
            .value(0)
            .toLongLong();
    }

    static std::unique_ptr<QTemporaryDir> data_;
    static std::unique_ptr<ServerProcess> server_;
};

std::unique_ptr<QTemporaryDir> CallerWrites::data_;
std::unique_ptr<ServerProcess> CallerWrites::server_;

// A pick-up time `days` from the server's now, in the form the booking takes.
QString pickUpDay(double now, int days)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(now) + days * 86400, QTimeZone(8 * 3600))
        .toString(QStringLiteral("yyyy-MM-dd 10:00"));
}

}  // namespace

TEST_F(CallerWrites, ACallerMakesSoManyWritesADayAndARepeatIsAnsweredWithTheFirst)
{
    ASSERT_TRUE(server_->isRunning());
    const double now = advance(0);
    struct Case {
        const char* endpoint;
        int most;
        QString refusal;
        std::function<Value(int)> write;  // the n-th write of its kind, each unlike the others
        QString count;  // the rows kept
    };
    const Case cases[] = {
        {"findhouse/submit", 10, QStringLiteral("今天提交的找房委托已达上限，请明天再试"),
         [](int n) {
             return as("buyer01", {{"tags", "学区房"}, {"otherneeds", QStringLiteral("需求%1").arg(n)}});
         },
         QStringLiteral("SELECT count(*) FROM hunt_delegations WHERE userid = 10002")},
        {"newhouse/comment/add", 20, QStringLiteral("今天的评论次数已达上限，请明天再试"),
         [](int n) {
             return as("buyer02", {{"hid", "1001"}, {"content", QStringLiteral("第%1次来看房").arg(n)}});
         },
         QStringLiteral("SELECT count(*) FROM project_comments WHERE userid = 10003")},
        {"newhouse/housebus/reservationcar", 10, QStringLiteral("今天的预约次数已达上限，请明天再试"),
         [now](int n) {
             return demo({{"tel", "13812345678"},
                          {"reservationperson", "张"},
                          {"sex", "false"},
                          {"reservationtime", pickUpDay(now, n + 1)},
                          {"buildingsname", "天府花园"},
                          {"address", "天府广场地铁站"}});
         },
         QStringLiteral("SELECT count(*) FROM car_bookings WHERE userid = 10001")},
        // Nobody signed in: the address is the caller, and many people may share one, so it is
        // held back for minutes only.
        {"feedback/add", 10, QStringLiteral("操作过于频繁，请10分钟后再试"),
         [](int n) {
             return params({{"contactway", "13800001111"}, {"content", QStringLiteral("第%1条建议").arg(n)}});
         },
         QStringLiteral("SELECT count(*) FROM feedback WHERE userid IS NULL AND content LIKE '第%条建议'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        const QString endpoint = QString::fromLatin1(c.endpoint);
        const qint64 before = keptRows(c.count);
        Value first;
        for (int n = 0; n < c.most; ++n) {
            const Value reply = call(endpoint, c.write(n));
            ASSERT_TRUE(reply["result"].boolValue()) << n << " " << reply.toJson().constData();
            if (n == 0)
                first = reply;
        }
        const Value over = call(endpoint, c.write(c.most));
        expectRefused(over, c.refusal);
        // The first write sent again is answered as the first was, and kept no second time.
        const Value again = call(endpoint, c.write(0));
        expectAccepted(again);
        EXPECT_EQ(again["data"].toJson(), first["data"].toJson());
        EXPECT_EQ(again["message"], first["message"]);
        EXPECT_EQ(keptRows(c.count), before + c.most);
    }
    // A day later each caller has room again.
    advance(quvan::server::WriteLimits::kDaySeconds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        expectAccepted(call(QString::fromLatin1(c.endpoint), c.write(c.most)));
    }
}

// Shares are reported as they are made; the same report again is the first, and a report names an
// activity that exists.
TEST_F(CallerWrites, AShareIsReportedOnceAndOnlyForAnActivityThatExists)
{
    ASSERT_TRUE(server_->isRunning());
    const struct {
        const char* endpoint;
        Value report;
        QString count;
    } reports[] = {
        {"redpackets/share", as("buyer02", {{"id", "1"}, {"type", "1"}}),
         QStringLiteral("SELECT count(*) FROM red_packet_shares WHERE userid = 10003")},
        {"user/myshare/sharerecord", as("buyer02", {{"sid", "1"}}),
         QStringLiteral("SELECT count(*) FROM offer_shares WHERE userid = 10003")},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.endpoint);
        const qint64 before = keptRows(r.count);
        for (int n = 0; n < 5; ++n)
            expectAccepted(call(QString::fromLatin1(r.endpoint), r.report));
        EXPECT_EQ(keptRows(r.count), before + 1);
    }
    for (const char* id : {"99999999", "9223372036854775807", "9223372036854775808", "0", "-1", "abc"}) {
        SCOPED_TRACE(id);
        expectRefused(call(QStringLiteral("redpackets/share"), as("buyer02", {{"id", id}, {"type", "1"}})),
                      QStringLiteral("红包活动不存在"));
        expectRefused(call(QStringLiteral("user/myshare/sharerecord"), as("buyer02", {{"sid", id}})),
                      QStringLiteral("分享活动不存在"));
    }
}

TEST_F(CallerWrites, ATripThatHasLeftTakesNoSignUps)
{
    ASSERT_TRUE(server_->isRunning());
    const Value trip = call(QStringLiteral("newhouse/housebus/show"), params({{"castid", "1"}}));
    ASSERT_TRUE(trip["result"].boolValue());
    const Value signUp = params({{"castid", "1"}, {"name", "王磊"}, {"tel", "13912340001"}, {"number", "1"}});
    // Its gathering time is on the server's clock: a moment before it the trip still takes people.
    const auto gathers = quvan::server::ServerTime::parse(trip["data"]["gathertime"].toString());
    ASSERT_TRUE(gathers.has_value());
    advance(static_cast<double>(*gathers) - advance(0) - 60);
    expectAccepted(call(QStringLiteral("newhouse/housebus/apply"), signUp));
    advance(120);
    expectRefused(call(QStringLiteral("newhouse/housebus/apply"),
                       params({{"castid", "1"}, {"name", "李娜"}, {"tel", "13912340002"}, {"number", "1"}})),
                  QStringLiteral("该看房团已出发，不能再报名"));
}

namespace {

QString codeTo(const QString& to, const QString& root)
{
    const Value sent = request("GET", QStringLiteral("__test__/codes?to=") + to, QByteArray(), Headers(), root).json();
    return sent.count() ? sent.at(sent.count() - 1)["code"].toString() : QString();
}

}  // namespace

// One caller without an account, sending a code to every number it can think of, is cut off after
// a few: the address it shares with others is held back for minutes, not the day, and then
// somebody else behind it registers.
TEST_F(CallerWrites, ABurstOfCodeRequestsHoldsAnAddressBackForMinutesNotTheDay)
{
    ASSERT_TRUE(server_->isRunning());
    const QString address = freshAddress();
    // The wait it names is counted down on the server's clock, which runs on while the burst lasts.
    static const QRegularExpression wait(QStringLiteral("^操作过于频繁，请([1-9]|10)分钟后再试$"));
    int sent = 0;
    for (int n = 0; n < 205; ++n) {
        const Value reply = apiFrom(address, QStringLiteral("user/verification"),
                                    params({{"tel", QStringLiteral("1360000%1").arg(n, 4, 10, QLatin1Char('0'))}}),
                                    QString(), server_->root());
        if (reply["result"].boolValue())
            ++sent;
        else
            EXPECT_TRUE(wait.match(reply["message"].toString()).hasMatch()) << n << " " << reply.toJson().constData();
    }
    EXPECT_EQ(sent, 30);

    advance(quvan::server::WriteLimits::kWindowSeconds);
    const QString tel = QStringLiteral("13600019999");
    expectAccepted(
        apiFrom(address, QStringLiteral("user/verification"), params({{"tel", tel}}), QString(), server_->root()));
    expectAccepted(apiFrom(address, QStringLiteral("user/register"),
                           params({{"username", tel},
                                   {"password", appPasswordHash(QStringLiteral("654321"))},
                                   {"verification", codeTo(tel, server_->root())}}),
                           QString(), server_->root()));
}

// A phone number gets its few codes a day, however many callers ask for them.
TEST_F(CallerWrites, APhoneNumberGetsSoManyCodesADay)
{
    ASSERT_TRUE(server_->isRunning());
    const QString tel = QStringLiteral("13600028888");
    const auto ask = [&] {
        return apiFrom(freshAddress(), QStringLiteral("user/verification"), params({{"tel", tel}}), QString(),
                       server_->root());
    };
    for (int n = 0; n < quvan::server::VerificationCodes::kMostPerDay; ++n) {
        expectAccepted(ask());
        advance(quvan::server::VerificationCodes::kResendSeconds);
    }
    expectRefused(ask(), QStringLiteral("该手机号今天获取验证码的次数已达上限，请明天再试"));
    advance(quvan::server::VerificationCodes::kDaySeconds);
    expectAccepted(ask());
}
