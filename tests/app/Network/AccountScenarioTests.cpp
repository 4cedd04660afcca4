// The account, content and news operations of the client against the sample server, as the
// screens use them: sign-up with the code the server sent, sign-in, password and pay-password
// changes, e-mail binding, the profile, sign-out, feedback, the version check, the news tabs and
// the search terms.
#include "ScenarioSupport.h"
#include "kit/foundation/SettingsFile.h"

#include <QSet>
#include <QVersionNumber>

#include <functional>

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

namespace {

// The client calls take passwords already hashed. Registration, sign-in and the later changes have
// to go through this same function, or the server would compare unlike values.
QString hash(const QString& text)
{
    return DataTypeManipulation::myThreedMD5(text);
}

// Adds account handling to the scenario fixture. Its run helper makes one client call and hands
// back the delegate's report: which callback came, a status telling whether there was an answer,
// and the result. A refusal by the server is an answer too, so success is read from the "result"
// field inside the result and not from the status.
class AccountScenario : public ScenarioTest {
protected:
    // The newest verification code the server sent to a phone number or address.
    static QString codeSentTo(const QString& to)
    {
        const Value sent = server().call(QStringLiteral("__test__/codes"), Value::dictionary({{"to", to}}));
        // The list ends with the newest code. With no code sent, count() is 0 and at(count() - 1)
        // would ask for index -1, so an empty string is returned instead.
        return sent.count() ? sent.at(sent.count() - 1)["code"].toString() : QString();
    }

    static QString freshTel()
    {
        // Static, so tests in one process get different numbers: 17755500001, then 17755500002.
        // That keeps one test from registering a number another has taken. The value does not fit
        // in 32 bits, hence qint64.
        static qint64 next = 17755500001;
        return QString::number(next++);
    }

    // These three read the user defaults at the moment of the call. After a test stores a new
    // password, password() gives the new one without any further change.
    static Value name() { return stored(UserDefaultKey::username); }
    static Value password() { return stored(UserDefaultKey::password); }
    static Value login(const char* field) { return stored(UserDefaultKey::loginData)[QString::fromLatin1(field)]; }

    // Registers a new account through the client and signs it in, as the registration and
    // sign-in screens do.
    QString signUpAndSignIn(const QString& passwordHash)
    {
        // The order is fixed: ask for the code, read it, register with it, sign in, then store the
        // login. The stored data comes last because name(), password() and login() read it, and it
        // takes the server's answer to the sign-in. The checks are EXPECTs because the function
        // returns a value.
        QString tel = freshTel();
        const auto sent = run([&](QVHttpClient& c) { c.postEmailValitateWithUserName("", "", tel, "", ""); });
        EXPECT_EQ(sent.callback, Callback::getEmailValitateWithStatus);
        EXPECT_TRUE(sent.result["result"].boolValue()) << sent.result.toJson().constData();
        const QString smsCode = codeSentTo(tel);
        EXPECT_EQ(smsCode.size(), 6);
        // smsCode is what was sent to the phone; code() at the end is a separate value from the
        // base fixture, and the two must not be exchanged.
        const auto registered =
            run([&](QVHttpClient& c) { c.postRegistWithUserName(tel, passwordHash, smsCode, "", code()); });
        EXPECT_TRUE(registered.result["result"].boolValue()) << registered.result.toJson().constData();
        const auto signedIn = run([&](QVHttpClient& c) { c.postLoginWithUserName(tel, passwordHash, "", ""); });
        EXPECT_TRUE(signedIn.result["result"].boolValue()) << signedIn.result.toJson().constData();
        storeSignedIn(tel, passwordHash, signedIn.result["data"]);
        return tel;
    }
};

}  // namespace

TEST_F(AccountScenario, SignUpSignInAndLookAfterTheAccount)
{
    const QString tel = signUpAndSignIn(hash(QStringLiteral("abc12345")));
    EXPECT_EQ(login("tel").toString(), tel);

    // Password change, then signing in with the new password only.
    const QString changed = hash(QStringLiteral("newpass66"));
    const auto change = run([&](QVHttpClient& c) {
        c.postUpdatePsdWithUserName(name(), password(), changed, hash(QStringLiteral("abc12345")), code());
    });
    ASSERT_TRUE(change.result["result"].boolValue()) << change.result.toJson().constData();
    // The server knows the new password but the test has to store it itself. Without this line
    // password() would go on supplying the old hash, and the requests that follow would be
    // refused.
    UserDefaults::writeUserDefaultObjectValue(changed, UserDefaultKey::password);
    // Confirms that the old password stopped working; the new one succeeding would not show that
    // on its own.
    EXPECT_FALSE(run([&](QVHttpClient& c) { c.postLoginWithUserName(tel, hash("abc12345"), "", ""); })
                     .result["result"]
                     .boolValue());
    EXPECT_TRUE(
        run([&](QVHttpClient& c) { c.postLoginWithUserName(tel, changed, "", ""); }).result["result"].boolValue());

    // The pay password: a code to the bound phone, set, then checked.
    const QString pay = hash(QStringLiteral("135246"));
    ASSERT_TRUE(
        run([&](QVHttpClient& c) { c.postSafePasswordSendWithUserName(name(), password(), login("tel"), "", code()); })
            .result["result"]
            .boolValue());
    // By now two codes have gone to this number, one for the registration and one for the pay
    // password. codeSentTo takes the last, at index 1, and it can be read because the run above
    // has finished sending.
    const auto set = run([&](QVHttpClient& c) {
        c.postSettingSafePasswordBindingEmailWithUserName(name(), password(), pay, codeSentTo(tel), code());
    });
    ASSERT_TRUE(set.result["result"].boolValue()) << set.result.toJson().constData();
    EXPECT_TRUE(set.result["data"]["havesafepsd"].boolValue());
    const auto checked = run([&](QVHttpClient& c) { c.postSafePasswordWithUserName(name(), password(), pay, code()); });
    EXPECT_EQ(checked.callback, Callback::getSafePasswordWithStatus);
    EXPECT_TRUE(checked.result["result"].boolValue());
    // Shows the two levels of a report: the status stays true because the server replied, and the
    // message inside the result carries the refusal. A caller that looks at the status alone would
    // take the wrong pay password for a right one.
    const auto wrong =
        run([&](QVHttpClient& c) { c.postSafePasswordWithUserName(name(), password(), hash("000000"), code()); });
    EXPECT_TRUE(wrong.status) << "a refusal is an answer";
    EXPECT_EQ(wrong.result["message"].toString(), QStringLiteral("安全密码错误"));

    // E-mail binding: the code goes to the address, asked for with the phone as the user name.
    const QString email = QStringLiteral("u") + tel + QStringLiteral("@example.org");
    ASSERT_TRUE(run([&](QVHttpClient& c) { c.postSendeMailCodeWithUserName(login("tel"), password(), email, code()); })
                    .result["result"]
                    .boolValue());
    // The pay password checked before the binding goes with it: the address could reset it.
    const auto bound = run([&](QVHttpClient& c) {
        c.postBindingEmailWithUserName(name(), password(), email, codeSentTo(email), code(), pay);
    });
    // Looks at the request as the server received it, since an accepted binding would not by
    // itself show that the pay password was passed along.
    EXPECT_EQ(server().lastRequest("user/emailadd")["params"]["safepassword"].toString(), pay);
    ASSERT_TRUE(bound.result["result"].boolValue()) << bound.result.toJson().constData();
    EXPECT_EQ(bound.result["data"]["email"].toString(), email);

    // The profile; the switch's "0" goes out as 0.
    const auto saved = run([&](QVHttpClient& c) {
        c.postUpdateUserInfoWithUserName(name(), password(), QStringLiteral("安家小王"), QStringLiteral("王芳"), "0",
                                         login("tel"), "510107199003070022", QStringLiteral("成都市武侯区人民南路四段"),
                                         "", code());
    });
    ASSERT_TRUE(saved.result["result"].boolValue()) << saved.result.toJson().constData();
    // Checked on the request as well as on the reply, so a zero dropped as if it were an empty
    // field would be noticed on the way out.
    EXPECT_EQ(server().lastRequest("user/update")["params"]["sex"].toString(), QStringLiteral("0"));
    EXPECT_EQ(saved.result["data"]["sex"].integerValue(), 0);
    EXPECT_EQ(saved.result["data"]["nickname"].toString(), QStringLiteral("安家小王"));

    // The invitation code, with no session code stored: an empty code in both places.
    kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::usercod);
    const auto invited = run([&](QVHttpClient& c) { c.postInvitationCodeWithInviter(login("tel"), "10001"); });
    EXPECT_EQ(invited.callback, Callback::getUploadInvitationCodeWithStatus);
    EXPECT_TRUE(invited.result["result"].boolValue()) << invited.result.toJson().constData();
    const Value invitation = server().lastRequest("user/addinvitees");
    EXPECT_EQ(invitation["params"]["usercod"].toString(), QString());
    // The cookie is still sent with its name and nothing after the equals sign; a client that left
    // the header out would fail here.
    EXPECT_EQ(invitation["headers"]["cookie"].toString(), QStringLiteral("ASP.NET_SessionId="));

    // Sign-out names the account it ends.
    const auto out = run([&](QVHttpClient& c) { c.postLoginout(); });
    EXPECT_TRUE(out.result["result"].boolValue());
    // The login data is still stored after the client call, so the id that was sent can be
    // compared with it. Clearing it is left to the caller.
    EXPECT_EQ(server().lastRequest("user/loginout")["params"]["userid"].integerValue(), login("userid").integerValue());
}

TEST_F(AccountScenario, SignOutWithoutAUserIdSendsNothing)
{
    // The user name and password are stored but the login data is an empty dictionary, so the
    // missing user id is the one thing that can stop the request.
    storeSignedIn(QStringLiteral("demo"), hash(QStringLiteral("123456")), Value::dictionary());
    delegate_->reports.clear();
    // Called directly and not through run, because the report must already be there when the call
    // returns, before any event is processed.
    client_->postLoginout();
    ASSERT_EQ(delegate_->reports.size(), 1u) << "reported inside the call";
    EXPECT_FALSE(delegate_->reports.front().status);
    EXPECT_TRUE(delegate_->reports.front().result.isAbsent());
    // Gives a request that was queued by mistake time to arrive, so the count of zero below means
    // that nothing was sent.
    EXPECT_TRUE(kit::testing::settle());
    EXPECT_EQ(server().requests().count(), 0);
}

TEST_F(AccountScenario, FeedbackAndVersionCheck)
{
    signUpAndSignIn(hash(QStringLiteral("abc12345")));
    const auto sent = run([&](QVHttpClient& c) {
        c.postFeedbackWithUserName(name(), password(), login("userid"), QStringLiteral("希望能按地铁线路找房。"), "",
                                   code(), login("tel"));
    });
    EXPECT_EQ(sent.callback, Callback::getFeedbackWithStatus);
    EXPECT_TRUE(sent.result["result"].boolValue()) << sent.result.toJson().constData();
    const Value params = server().lastRequest("feedback/add")["params"];
    const QStringList keys = params.keys();
    // Compared as sets, so the order of the keys is free while a missing or an additional one
    // fails.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"contactway", "apptype", "usercode", "username", "password", "content", "websitecode", "i",
                             "k"}));
    // The parameter spelled "usercode" holds the numeric user id here, unlike "usercod", which
    // carries the session code in the invitation request.
    EXPECT_EQ(params["usercode"].integerValue(), login("userid").integerValue());
    EXPECT_EQ(params["apptype"].toString(), QStringLiteral("2"));

    // Empties the server's record of requests, so the zero checked below is about the next call
    // and not the feedback already sent.
    server().reset();
    delegate_->reports.clear();
    // The last argument, the phone number, is absent this time. The call reports failure at once
    // and sends nothing, although the text and the user id are given.
    client_->postFeedbackWithUserName(name(), password(), login("userid"), QStringLiteral("内容"), "", code(), Value());
    ASSERT_EQ(delegate_->reports.size(), 1u);
    EXPECT_FALSE(delegate_->reports.front().status);
    EXPECT_EQ(server().requests().count(), 0);

    // The version check asks for the iOS app whatever its type, and the server's is newer.
    const auto version = run([&](QVHttpClient& c) { c.postNewVersionWithType(7); });
    EXPECT_EQ(version.callback, Callback::getNewVersionWithStatus);
    EXPECT_EQ(server().lastRequest("app/version")["params"]["apptype"].toString(), QStringLiteral("2"));
    // Compared number by number and not as text, so that 1.10 counts as newer than 1.9.
    EXPECT_GT(QVersionNumber::fromString(version.result["data"]["version"].toString()),
              QVersionNumber::fromString(client_->getVersion()));
    EXPECT_FALSE(version.result["data"]["url"].toString().isEmpty());
}

TEST_F(AccountScenario, NewsTabsPageWithTheirOwnKeySpellings)
{
    // The daily tab: day groups, pages that follow on.
    QSet<qint64> seen;
    for (int pageNumber : {1, 2}) {
        const auto daily = run([&](QVHttpClient& c) { c.postReadTheDaily(10, pageNumber); });
        EXPECT_EQ(daily.callback, Callback::getReadTheDaily);
        const Value params = server().lastRequest("new/list")["params"];
        EXPECT_EQ(params["pageSize"].toString(), QStringLiteral("10"));
        EXPECT_EQ(params["currentPage"].toString(), QString::number(pageNumber));
        int rows = 0;
        // A page holds ten articles, however many days they fall on, so the rows are counted over
        // all day groups; counting the groups would give another number.
        for (const Value& day : daily.result["data"].elements()) {
            EXPECT_FALSE(day["timespan"].toString().isEmpty());
            for (const Value& row : day["list"].elements()) {
                ++rows;
                EXPECT_FALSE(seen.contains(row["id"].integerValue()));
                seen.insert(row["id"].integerValue());
                EXPECT_GE(row["type"].integerValue(), 1);
                EXPECT_LE(row["type"].integerValue(), 4);
                for (const char* key : {"title", "summary", "imgurl", "content"})
                    EXPECT_FALSE(row[key].toString().isEmpty()) << key;
            }
        }
        EXPECT_EQ(rows, 10);
    }
    EXPECT_EQ(seen.size(), 20) << "the second page does not repeat the first";

    // The other tabs: one kind each, the information tab with lower-case keys.
    struct Tab {
        std::function<void(QVHttpClient&, int)> call;
        const char* path;
        // Kept per tab because the spelling differs in case: "currentPage" for two of them and
        // "currentpage" for the information tab. Looking for the wrong spelling would find no page
        // number in the request.
        const char* pageKey;
        qint64 type;
    };
    const Tab tabs[] = {
        {[](QVHttpClient& c, int p) { c.postevaluation(10, p); }, "new/comment", "currentPage", 4},
        {[](QVHttpClient& c, int p) { c.postShoppers(10, p); }, "new/guide", "currentPage", 1},
        {[](QVHttpClient& c, int p) { c.postInformation(10, p); }, "new/info", "currentpage", 2},
    };
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.path);
        const auto first = run([&](QVHttpClient& c) { tab.call(c, 1); });
        // Run second, so the last recorded request is the one for page 2, which is what the check
        // below reads.
        const auto second = run([&](QVHttpClient& c) { tab.call(c, 2); });
        EXPECT_EQ(server().lastRequest(QString::fromLatin1(tab.path))["params"][tab.pageKey].toString(),
                  QStringLiteral("2"));
        const Value list = first.result["data"]["list"];
        EXPECT_GT(list.count(), 0);
        QSet<qint64> ids;
        for (const Value& rows : {list, second.result["data"]["list"]}) {
            for (const Value& row : rows.elements()) {
                EXPECT_EQ(row["type"].integerValue(), tab.type);
                ids.insert(row["id"].integerValue());
            }
        }
        // A set drops duplicates, so its size equals the sum of both pages just when no article
        // appears twice. Pages of 10 and 10 must give 20; one repeated article would leave 19.
        EXPECT_EQ(ids.size(), list.count() + second.result["data"]["list"].count());
    }

    // The hot terms of the search page, and a search counted.
    const auto hot = run([&](QVHttpClient& c) { c.postSearchTerm("3"); });
    // The "3" passed in is the number of terms wanted, and the list comes back with that many.
    ASSERT_EQ(hot.result["data"].count(), 3);
    EXPECT_FALSE(hot.result["data"].at(0)["keyword"].toString().isEmpty());
    const auto added = run([&](QVHttpClient& c) { c.postAddSearchTerm(hot.result["data"].at(0)["keyword"]); });
    EXPECT_TRUE(added.result["result"].boolValue());
    const Value search = server().lastRequest("search/add")["params"];
    // The test passes just the term; the address and the device description are added by the
    // client itself.
    EXPECT_FALSE(search["ip"].toString().isEmpty());
    EXPECT_FALSE(search["equipment"].toString().isEmpty());
}

TEST_F(AccountScenario, OfferDetailsReportRequestsThatCannotBeBuilt)
{
    // One request that lacks its offer id, with the state it starts from and the report it must
    // produce.
    struct Case {
        bool userNameStored;
        std::function<void(QVHttpClient&)> call;
        Callback callback;
        const char* message;
    };
    // The flash sale and the share check the user name before the id, so with none stored they ask
    // for a sign-in. With a name stored, the flash sale gets as far as the missing id and reports
    // the other message. The group purchase and the coupon give that message even with no name
    // stored, so they do not ask for one.
    const Case cases[] = {
        {false, [](QVHttpClient& c) { c.postSeckillDetails(Value()); }, Callback::getSeckillDetails, "请登录..."},
        {false, [](QVHttpClient& c) { c.postShareImmediately(Value()); }, Callback::getShareImmediately, "请登录..."},
        {true, [](QVHttpClient& c) { c.postSeckillDetails(Value()); }, Callback::getSeckillDetails, "请求超时"},
        {false, [](QVHttpClient& c) { c.postGrouppurchaseDetails(Value()); }, Callback::getGrouppurchaseDetails,
         "请求超时"},
        {false, [](QVHttpClient& c) { c.postCouponDetails(Value()); }, Callback::getCouponDetails, "请求超时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Removed first and written again when the case wants it, so a name left by the case
        // before cannot change the outcome.
        kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::username);
        if (c.userNameStored)
            UserDefaults::writeUserDefaultObjectValue(QStringLiteral("demo"), UserDefaultKey::username);
        delegate_->reports.clear();
        c.call(*client_);
        ASSERT_EQ(delegate_->reports.size(), 1u);
        EXPECT_EQ(delegate_->reports.front().callback, c.callback);
        EXPECT_FALSE(delegate_->reports.front().status);
        // Compares the whole dictionary, so the result may hold the message and nothing else.
        EXPECT_EQ(delegate_->reports.front().result, Value::dictionary({{"message", QString::fromUtf8(c.message)}}));
    }
    // One wait after the loop is enough for all the cases, as none of them may have sent anything.
    EXPECT_TRUE(kit::testing::settle());
    EXPECT_EQ(server().requests().count(), 0);

    // Signed out with credentials still stored: the coupon sends empty ones. With no session
    // code stored the cookie carries an empty code.
    UserDefaults::writeUserDefaultObjectValue(hash(QStringLiteral("123456")), UserDefaultKey::password);
    // The last case left no user name, so the client counts as signed out although a password is
    // stored. The id is a real number, so this time the request goes out, and the refusal comes
    // from the server because no such offer exists.
    const auto coupon = run([](QVHttpClient& c) { c.postCouponDetails(99999999); });
    EXPECT_EQ(coupon.result["message"].toString(), QStringLiteral("该优惠不存在"));
    const Value request = server().lastRequest("coupon/show");
    for (const char* key : {"username", "usercode", "password"})
        EXPECT_EQ(request["params"][key].toString(), QString()) << key;
    // Here the session code travels in the cookie alone, while the invitation request also carries
    // it as a parameter.
    EXPECT_FALSE(request["params"].contains("usercod"));
    EXPECT_EQ(request["headers"]["cookie"].toString(), QStringLiteral("ASP.NET_SessionId="));
}
