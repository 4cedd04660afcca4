// What a sign-in reply must hold to sign anyone in, played by the sample server through the sign-in
// screen: an accepting reply without a user record and its id leaves the user signed out with the
// screen's error, and the record that is kept has its texts capped before it reaches the settings
// file.
#include "AccountTestSupport.h"

#include "../SignInSupport.h"
#include "Network/BlackGlobalRequest.h"
#include "Network/QVReplyPath.h"
#include "User/MyPages/MyViewControllerModel.h"
#include "User/MyPages/SettingPersonalInfoModel.h"
#include "kit/foundation/SettingsFile.h"

#include <QFileInfo>

namespace accounttest {
namespace {

using SignInReply = AccountTest;

// The record the server keeps for the demo user, as its sign-in hands it out.
Value demoRecord()
{
    const Value reply = AppTest::server().call(
        "app/v1/user/login",
        Value::dictionary(
            {{"username", "demo"}, {"password", apptest::seededPasswordHash()}, {"i", 123456}, {"k", ClientKey()}}));
    EXPECT_TRUE(reply["data"].isDictionary()) << reply.toJson().constData();
    return reply["data"];
}

TEST_F(SignInReply, AnAcceptingReplyWithoutAUserSignsNobodyIn)
{
    Value withoutId = demoRecord().mutableDeepCopy();
    withoutId.remove("userid");
    Value listId = demoRecord().mutableDeepCopy();
    listId.set("userid", Value::array({1, 2}));
    Value wordId = demoRecord().mutableDeepCopy();
    wordId.set("userid", "abc");
    struct Case {
        const char* name;
        Value reply;
    };
    const Case cases[] = {
        {"data a list", Value::dictionary({{"result", "true"}, {"data", Value::array({demoRecord()})}})},
        {"data null", Value::dictionary({{"result", "true"}, {"data", Value::null()}})},
        {"an empty record", Value::dictionary({{"result", true}, {"data", Value::dictionary()}})},
        {"a record without a user id", Value::dictionary({{"result", "true"}, {"data", withoutId}})},
        {"a user id that is a list", Value::dictionary({{"result", true}, {"data", listId}})},
        {"a user id that is a word", Value::dictionary({{"result", 1}, {"data", wordId}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSettings();
        server().reset();
        server().injectReply("user/login", c.reply);
        LoginViewController* login = pushSignIn();
        signInOn(login, "demo", "123456");
        ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, LoginViewController::kFailureText));
        EXPECT_FALSE(signedIn());
        EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData).isAbsent());
        EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password).isAbsent());
        EXPECT_EQ(navigation->topViewController(), login) << "the screen stays for another try";
        EXPECT_EQ(requestCount("user/userinfoadd"), 0);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(SignInReply, AHugeNicknameIsCappedBeforeItIsStored)
{
    Value record = demoRecord().mutableDeepCopy();
    const Value userid = record["userid"];
    const QString huge(1'000'000, u'x');
    // A megabyte of nickname whose cut falls inside an emoji: half of it would be a broken text.
    record.set("nickname", QString(SettingPersonalInfoModel::kNicknameLimit - 1, u'x') + QString::fromUtf8("😀") + huge);
    record.set("address", QString(4'000, u'z'));
    record.set("realname", QString(SettingPersonalInfoModel::kNicknameLimit, u'y'));
    record.set("headimg", Value::dictionary({{"nested", QString(100, u'n')}}));
    server().injectReply("user/login", Value::dictionary({{"result", true}, {"data", record}}));
    LoginViewController* login = pushSignIn();
    signInOn(login, "demo", "123456");
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Success, LoginViewController::kSuccessText));
    EXPECT_TRUE(signedIn());

    const Value kept = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    EXPECT_EQ(kept["userid"], userid) << "the id as the server sent it";
    EXPECT_EQ(kept["nickname"].toString(), QString(SettingPersonalInfoModel::kNicknameLimit - 1, u'x'))
        << "capped where the profile caps it, never inside a character";
    EXPECT_EQ(kept["address"].toString().size(), AccountSession::kTextLimit);
    EXPECT_EQ(kept["realname"].toString(), QString(SettingPersonalInfoModel::kNicknameLimit, u'y'));
    EXPECT_FALSE(kept.contains("headimg")) << "nothing nested is kept";
    EXPECT_EQ(kept["tel"], record["tel"]) << "the other fields as they came";
    EXPECT_EQ(MyViewControllerModel::nicknameText(kept), kept["nickname"].toString()) << "what the my tab shows";

    ASSERT_TRUE(kit::SettingsFile::standard().synchronize());
    EXPECT_LT(QFileInfo(kit::SettingsFile::standard().filePath()).size(), 64 * 1024);
}

TEST_F(SignInReply, AFieldTooLongForWhatItHoldsIsNotKeptAndTheNextRequestStillWorks)
{
    const QString huge(100'000, u'7');
    struct Case {
        const char* field;
        bool inRecord;  // a field of the user record, else of the envelope
        bool signsIn;
        qsizetype kept;  // its length in the settings; -1: not there at all
    };
    const Case cases[] = {
        // A session code is a short token: one too long is refused, the code stored before stays.
        {"usercod", false, true, -1},
        // A user id of 100,000 digits is no user id: the reply is malformed.
        {"userid", true, false, -1},
        {"nickname", true, true, SettingPersonalInfoModel::kNicknameLimit},
        {"tel", true, true, AccountSession::kTextLimit},
        {"headimg", true, true, AccountSession::kPictureAddressLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        clearSettings();
        server().reset();
        UserDefaults::writeUserDefaultObjectValue(Value("before"), UserDefaultKey::usercod);
        Value reply = Value::dictionary({{"result", true}});
        Value record = demoRecord().mutableDeepCopy();
        (c.inRecord ? record : reply).set(c.field, huge);
        reply.set("data", record);
        server().injectReply("user/login", reply);
        LoginViewController* login = pushSignIn();
        signInOn(login, "demo", "123456");
        ASSERT_TRUE(hudShows(c.signsIn ? kit::StatusHUD::Kind::Success : kit::StatusHUD::Kind::Error,
                             c.signsIn ? LoginViewController::kSuccessText : LoginViewController::kFailureText));
        EXPECT_EQ(signedIn(), c.signsIn);
        const Value code = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
        EXPECT_LE(code.toString().size(), QVReplyPath::kSessionCodeLimit);
        EXPECT_LE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::RED_PACKET_USERCODE).toString().size(),
                  QVReplyPath::kSessionCodeLimit);
        const Value kept = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[c.field];
        if (c.kept < 0)
            EXPECT_NE(kept.toString(), huge);
        else
            EXPECT_EQ(kept.toString().size(), c.kept);
        ASSERT_TRUE(kit::SettingsFile::standard().synchronize());
        EXPECT_LT(QFileInfo(kit::SettingsFile::standard().filePath()).size(), 64 * 1024);

        // The next request goes out with what was kept, and is answered.
        std::optional<std::optional<kit::Error>> done;
        BlackGlobalRequest::postGetRecommendNewHouseCompleteBlock(
            [&done](const Value&, const std::optional<kit::Error>& error) { done = error; });
        ASSERT_TRUE(kt::pumpUntil([&] { return done.has_value(); }));
        EXPECT_FALSE(done->has_value()) << done->value().localizedDescription.toStdString();
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

}  // namespace
}  // namespace accounttest
