// The offer, order, payment, wallet and records operations of the client against the sample
// server, as the screens use them: a coupon ordered, paid through the payment order and shown
// paid; a withdrawal applied for and found in the records; and what each operation puts on the
// wire.
#include "ScenarioSupport.h"

#include <QDateTime>

#include <functional>

using kit::Value;
using kit::testing::pumpUntil;
using Callback = QVHttpClientDlegate::Callback;

namespace {

// The tests use two ways to send: run gives a report whatever the outcome, for checks on refusals
// and callbacks, and accepted gives the whole reply, from which they pick data or other keys
// themselves.
class DealScenario : public ScenarioTest {};

}  // namespace

TEST_F(DealScenario, ACouponIsOrderedPaidAndShownPaid)
{
    signIn();
    // The first coupon on sale that the buyer does not hold yet, page by page as the offer tab asks.
    QString fid;
    // At most 20 pages of 5, so 100 coupons, are searched. The inner break leaves just the row
    // loop; the filled fid is what ends the paging.
    for (int page = 1; fid.isEmpty() && page <= 20; ++page) {
        const Value list = accepted([&](QVHttpClient& c) {
            c.postCouponListWithUserName("", "", page, 5, "", code(), Value(), Value());
        })["data"]["list"];
        // An empty page means the list has ended, and asking for later pages would bring nothing.
        if (list.count() == 0)
            break;
        for (const Value& row : list.elements()) {
            // The list row supplies the number left, but whether the buyer holds the coupon and
            // when it starts are read from the detail, hence one more request per row.
            const Value detail = accepted(
                [&](QVHttpClient& c) { c.postCouponDetailWithUserName("", "", row["fid"], "", code()); })["data"];
            const auto start =
                QDateTime::fromString(detail["starttime"].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Three conditions make a coupon orderable here: some are left, the buyer has not
            // enrolled, and the start time, read as local time, has passed.
            if (row["maxnumber"].integerValue() > 0 && !detail["isenroll"].boolValue() &&
                start <= QDateTime::currentDateTime()) {
                fid = row["fid"].toString();
                break;
            }
        }
    }
    // Without a coupon to order the remaining steps mean nothing, so the test stops here.
    ASSERT_FALSE(fid.isEmpty());

    const auto order = run([&](QVHttpClient& c) {
        c.postFavoriteOrderWithBayId(fid, "273", "张伟", "13812345678", 1, "11010519491231002X", Value(), "",
                                     "iPhone 6");
    });
    ASSERT_EQ(order.callback, Callback::getFavoriteOrderWithStatus);
    // The two flags say different things: status belongs to the client's report, result to the
    // server's own answer, and the order needs both.
    ASSERT_TRUE(order.status && order.result["result"].boolValue()) << order.result.toJson().constData();
    // The data of this reply is the order id itself, not a dictionary; the later steps all refer
    // to the order by it.
    const QString orderid = order.result["data"].toString();
    EXPECT_EQ(order.result["message"].intValue(), 1800);  // the lock the pay screen counts down

    // The order is read three ways as it moves: state 1 before payment, 3 in the answer to the
    // payment report, and 3 again in the detail read afterwards.
    const Value waiting = accepted([&](QVHttpClient& c) { c.postOrderDetaileWithData(orderid); })["data"];
    EXPECT_EQ(waiting["state"].intValue(), 1);
    EXPECT_EQ(waiting["username"].toString(), "张伟");
    EXPECT_EQ(waiting["type"].intValue(), 2);

    const QString trade = accepted([&](QVHttpClient& c) { c.postAlipayOrderWithData(orderid); })["data"].toString();
    // The payment text must name this very order in out_trade_no, since that text is all the
    // gateway call below is given.
    ASSERT_TRUE(trade.contains(QStringLiteral("out_trade_no=\"%1\"").arg(orderid))) << trade.toStdString();
    // The provider settles the order and signs its result; the pay screen then reports what the
    // payment component answered, in its own format, and the server answers the order's state.
    const Value settled = server().call(QStringLiteral("gateway/pay"), Value::dictionary({{"order", trade}}));
    // The signed result is used in the next step, so a payment that was not settled has to stop
    // the test here.
    ASSERT_EQ(settled["resultStatus"].toString(), QStringLiteral("9000")) << settled.toJson().constData();
    const Value reported = accepted([&](QVHttpClient& c) {
        c.postUpdateOrderState(
            QStringLiteral("resultStatus={9000};memo={};result={%1}").arg(settled["result"].toString()));
    });
    EXPECT_EQ(reported["data"]["state"].intValue(), 3);

    // A fresh detail request shows that the payment was stored, and not merely echoed in the reply
    // to the report.
    const Value paid = accepted([&](QVHttpClient& c) { c.postOrderDetaileWithData(orderid); })["data"];
    EXPECT_EQ(paid["state"].intValue(), 3);
    EXPECT_FALSE(paid["paytime"].toString().isEmpty());
    // The paid tab of my orders ("1") shows it first; the unpaid tab ("2") no longer does.
    const Value paidTab = accepted([&](QVHttpClient& c) {
        c.postMyOdersWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password), "", 1, 10, "",
                                  code(), "1");
    })["data"]["list"];
    ASSERT_GT(paidTab.count(), 0);
    // The order just paid is expected in the first row, which also pins the tab's order.
    EXPECT_EQ(paidTab.at(0)["orderid"].toString(), orderid);
    const Value unpaidTab = accepted([&](QVHttpClient& c) {
        c.postMyOdersWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password), "", 1, 10, "",
                                  code(), "2");
    })["data"]["list"];
    // One page of ten is looked at, and an empty unpaid tab passes as well.
    for (const Value& row : unpaidTab.elements())
        EXPECT_NE(row["orderid"].toString(), orderid);
}

TEST_F(DealScenario, AWithdrawalIsAppliedForAndFoundInTheRecords)
{
    signIn();
    // The last argument asks for withdrawable items alone; it goes out as cashtype "1", while 0
    // leaves that parameter out. The balance in this reply is the starting point for the final
    // check.
    const Value bill = accepted([](QVHttpClient& c) { c.postBillApplyWithCurrentpage(1, 10, 1); })["data"];
    // The key is spelled this way in the reply, so the lookup has to match it letter for letter.
    const Value items = bill["detial"];
    ASSERT_GE(items.count(), 1);
    const QString id = items.at(0)["id"].toString();
    // The amount is taken before applying, so that the answer, the record and the new balance are
    // all measured against the same number.
    const double amount = items.at(0)["incomemoney"].doubleValue();

    // The session alone applies for nothing: the application carries the pay password.
    const auto refused = run([&](QVHttpClient& c) {
        // A refusal is the expected outcome, so the plain report is read for its message.
        c.postApplyForAsingle(Value::dictionary({{QStringLiteral("id"), id}}));
    });
    EXPECT_EQ(refused.result["message"].toString(), QStringLiteral("请输入安全密码"));
    const Value applied = accepted([&](QVHttpClient& c) {
        // The pay password travels as the digest from myThreedMD5 and not as typed.
        c.postApplyForAsingle(Value::dictionary(
            {{QStringLiteral("id"), id},
             {QStringLiteral("safepassword"), DataTypeManipulation::myThreedMD5(QStringLiteral("666666"))}}));
    });
    EXPECT_DOUBLE_EQ(applied["data"]["incomemoney"].doubleValue(), amount);

    const Value records = accepted([](QVHttpClient& c) { c.postBillRecordWithCurrentpage(1, 20); })["data"]["list"];
    // The new application is expected as the first record, so an empty list must stop the test
    // before it is indexed.
    ASSERT_GT(records.count(), 0);
    EXPECT_DOUBLE_EQ(records.at(0)["incomemoney"].doubleValue(), amount);
    EXPECT_EQ(records.at(0)["state"].intValue(), 2);  // "申请中"
    const Value after = accepted([](QVHttpClient& c) { c.postMyBillListWithCurrentpage(1, 10); })["data"];
    // The balance falls by the amount once, which also shows that the refused attempt above took
    // nothing.
    EXPECT_DOUBLE_EQ(after["balance"].doubleValue(), bill["balance"].doubleValue() - amount);
}

TEST_F(DealScenario, OperationsPutTheirRulesOnTheWire)
{
    signIn();
    const QString session = code().toString();
    ASSERT_FALSE(session.isEmpty());
    // A case names a client call, the exact path it must reach and the parameters that matter.
    // Other parameters may be sent without failing the case.
    struct Case {
        const char* what;
        std::function<void(QVHttpClient&)> call;
        const char* path;
        Value expected;  // parameters that must be sent as given; an absent value: must not be sent
    };
    // The order tabs and the wire number their types differently: tab "0" goes as an empty type,
    // "1" as "2" and "2" as "1". The coupon list picks its path by the project id: with an empty
    // one it asks for the city's coupons, with "1001" for that project's.
    const Case cases[] = {
        {"city coupons", [](QVHttpClient& c) { c.postCouponListWithUserName("", "", 1, 5, "", "", Value(), Value()); },
         "/app/v1/coupon/list", Value::dictionary({{"hid", ""}, {"htype", ""}})},
        {"a project's coupons keep their doubled slash",
         [](QVHttpClient& c) { c.postCouponListWithUserName("", "", 1, 5, "", "", "1001", "1"); },
         "/app/v1//newhouse/coupon/list", Value::dictionary({{"hid", "1001"}, {"htype", "1"}})},
        {"an empty hid still lists one project's flash sales",
         [](QVHttpClient& c) { c.postSeckillListWithUserName("", "", 1, 5, "", "", "", Value()); },
         "/app/v1/newhouse/seckill/list", Value::dictionary({{"hid", ""}})},
        {"all orders", [](QVHttpClient& c) { c.postMyOdersWithUserName("demo", "x", "999", 1, 10, "", "", "0"); },
         "/app/v1/user/order/list", Value::dictionary({{"type", ""}})},
        {"paid orders", [](QVHttpClient& c) { c.postMyOdersWithUserName("demo", "x", "999", 1, 10, "", "", "1"); },
         "/app/v1/user/order/list", Value::dictionary({{"type", "2"}})},
        {"unpaid orders", [](QVHttpClient& c) { c.postMyOdersWithUserName("demo", "x", "999", 1, 10, "", "", "2"); },
         "/app/v1/user/order/list", Value::dictionary({{"type", "1"}})},
        {"withdrawable items", [](QVHttpClient& c) { c.postBillApplyWithCurrentpage(1, 10, 1); },
         "/app/v1/user/bill/list", Value::dictionary({{"cashtype", "1"}})},
        {"all bill items", [](QVHttpClient& c) { c.postBillApplyWithCurrentpage(1, 10, 0); }, "/app/v1/user/bill/list",
         Value::dictionary({{"cashtype", Value()}})},
        {"the coupon order asks no sex",
         [](QVHttpClient& c) { c.postFavoriteOrderWithBayId("1", "273", "张伟", "13812345678", 1, "x", "1", "", ""); },
         "/app/v1/user/mycoupon/favour", Value::dictionary({{"sex", ""}, {"websitecode", ""}})},
        {"the booking form replaces the standard keys",
         [](QVHttpClient& c) {
             // The form's apptype "9" must win over the standard value, but its i of "1" must not;
             // the check on i after the parameter loop covers that.
             c.postBayNumOrderWithBayId(Value::dictionary({{"apptype", "9"}, {"i", "1"}, {"id", "3"}}));
         },
         "/app/v1/user/mycoupon/number", Value::dictionary({{"apptype", "9"}, {"id", "3"}})},
        {"the payment order names only the order", [](QVHttpClient& c) { c.postAlipayOrderWithData("7"); },
         "/app/v1/alipay/pay", Value::dictionary({{"orderid", "7"}, {"username", Value()}, {"userid", Value()}})},
    };
    // Taken as text, since the parameter it is compared with is read as text too.
    const QString userid = stored(UserDefaultKey::loginData)["userid"].description();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the server's record lets the count below prove that the call sent exactly one
        // request.
        server().reset();
        run(c.call);
        const Value requests = server().requests();
        ASSERT_EQ(requests.count(), 1);
        const Value request = requests.at(0);
        EXPECT_EQ(request["path"].toString(), QString::fromLatin1(c.path));
        const Value sent = request["params"];
        for (const auto& [key, value] : c.expected.entries()) {
            if (value.isAbsent()) {
                EXPECT_FALSE(sent.contains(key)) << key.toStdString();
            } else {
                // Both sides are compared by their description, so the table can write plain text
                // for values of other types.
                EXPECT_EQ(sent[key].description(), value.description()) << key.toStdString();
            }
        }
        EXPECT_NE(sent["i"].description(), "1");
        // The order list names the signed-in user, whatever user id the caller hands over.
        if (QString::fromLatin1(c.path) == u"/app/v1/user/order/list") {
            // The order cases hand over "999" as the user id, which must not appear here.
            EXPECT_EQ(sent["userid"].description(), userid);
        }
    }
}

TEST_F(DealScenario, TheShareRecordCarriesTheSessionNotTheUserName)
{
    signIn();
    // Read before sending, because a reply can store another session code and the comparison needs
    // the one that was sent.
    const QString session = code().toString();
    // Drops the requests made by signing in, so that the first one recorded is the share record.
    server().reset();
    run([](QVHttpClient& c) { c.postShareSuccessWithUserName("demo", "1", "10001"); });
    const Value request = server().requests().at(0);
    EXPECT_EQ(request["params"]["usercode"].toString(), session);
    EXPECT_EQ(request["headers"]["cookie"].toString(), "ASP.NET_SessionId=" + session);
}

TEST_F(DealScenario, RequestsThatCannotBeBuiltReportAtOnce)
{
    // Without a stored sign-in the order detail cannot name its buyer; the payment order still goes.
    struct Case {
        // The sent flag splits the cases: an unsent call must report a failure with exactly the
        // given result, while for a sent one the callback and the cookie are checked and the
        // result is not compared.
        const char* what;
        std::function<void(QVHttpClient&)> call;
        Callback callback;
        Value result;
        bool sent;
    };
    // Most calls refused on the spot report an absent result. The group purchase list differs: it
    // reports a dictionary with the time-out message, although nothing was sent.
    const Case cases[] = {
        {"order detail", [](QVHttpClient& c) { c.postOrderDetaileWithData("1"); }, Callback::getOrderDetailWithStatus,
         Value(), false},
        {"group purchases without a user name",
         [](QVHttpClient& c) { c.postGrouppurchaseListWithUserName(Value(), "", 1, 5, "", "", Value(), Value()); },
         Callback::getGrouppurchaseListWithStatus, Value::dictionary({{"message", "请求超时"}}), false},
        {"share record without an activity",
         [](QVHttpClient& c) { c.postShareSuccessWithUserName("demo", Value(), "1"); },
         Callback::getShareSuccessWithStatus, Value(), false},
        {"favourite projects", [](QVHttpClient& c) { c.postMyMarkHouseWithCurrentpage(1, 10, ""); },
         Callback::getMyMarkHouseWithStatus, Value(), false},
        {"bill list signed out", [](QVHttpClient& c) { c.postMyBillListWithCurrentpage(1, 10); },
         Callback::getBillListWithStatus, Value(), true},
        {"payment order", [](QVHttpClient& c) { c.postAlipayOrderWithData("1"); },
         Callback::getAlipayOrderInfoWithStatus, Value(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().reset();
        // Each case starts signed out with no session code (an earlier case's reply stores one).
        kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::usercod);
        // Reports pile up in the delegate, so they are cleared for front() to belong to this case.
        delegate_->reports.clear();
        // Called directly on the client, so that the test itself decides whether to pump: an
        // unsent request must have reported by the next line.
        c.call(*client_);
        if (!c.sent) {
            // Told inside the call, before it returns.
            ASSERT_EQ(delegate_->reports.size(), 1u);
            EXPECT_EQ(delegate_->reports.front().callback, c.callback);
            EXPECT_FALSE(delegate_->reports.front().status);
            // Comparing the JSON text covers an absent result and a dictionary alike.
            EXPECT_EQ(delegate_->reports.front().result.toJson(), c.result.toJson());
            EXPECT_EQ(server().requests().count(), 0);
        } else {
            // A request that goes out reports later, so the event loop has to run before the
            // report can be read.
            ASSERT_TRUE(pumpUntil([&] { return !delegate_->reports.empty(); }));
            EXPECT_EQ(delegate_->reports.front().callback, c.callback);
            const Value request = server().requests().at(0);
            // Signed out, the session cookie goes with an empty code.
            EXPECT_EQ(request["headers"]["cookie"].toString(), "ASP.NET_SessionId=");
        }
    }
}
