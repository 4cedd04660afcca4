#pragma once

// Signing a seeded user in against the sample server and keeping the account as the sign-in
// screen keeps it (name, password hash, login data, signed-in flag), and the one-call client
// that the tests talk to the server through when they want the app's own requests.
#include "AppTestSupport.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClient.h"
#include "User/Account/LoginViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"

#include <functional>
#include <memory>
#include <optional>

namespace apptest {

// The password of every seeded user, hashed as the sign-in screen sends it.
inline QString seededPasswordHash()
{
    return DataTypeManipulation::myThreedMD5(QStringLiteral("123456"));
}

// Calls one operation through a client of its own and waits for its one report; nothing, with
// a failure, when none came.
inline std::optional<RecordingDelegate::Report> callThroughClient(const std::function<void(QVHttpClient&)>& operation)
{
    auto client = QVHttpClient::make();
    auto delegate = std::make_shared<RecordingDelegate>();
    client->setDelegate(delegate);
    operation(*client);
    EXPECT_TRUE(kit::testing::pumpUntil([&] { return !delegate->reports.empty(); })) << "no report came";
    if (delegate->reports.empty())
        return std::nullopt;
    return delegate->reports.front();
}

// Keeps a sign-in the server accepted as the sign-in screen does; a refused one is a failure.
inline void keepSignIn(const QString& name, const kit::Value& reply)
{
    EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
    if (reply["result"].boolValue())
        AppTest::storeSignedIn(name, seededPasswordHash(), reply["data"]);
}

// Signs a seeded user in through the app's client; answers the server's reply (absent when
// none came).
inline kit::Value signInThroughClient(const QString& name)
{
    const auto report = callThroughClient([&](QVHttpClient& client) {
        client.postLoginWithUserName(name, seededPasswordHash(), QStringLiteral(""), QStringLiteral(""));
    });
    if (!report)
        return kit::Value();
    keepSignIn(name, report->result);
    return report->result;
}

// Signs a seeded user in with a direct call to the server's "user/login", keeping the session
// code too; answers the server's reply.
inline kit::Value signInOnServer(const QString& name)
{
    kit::Value reply = AppTest::server().call(
        QStringLiteral("app/v1/user/login"),
        kit::Value::dictionary(
            {{"username", name}, {"password", seededPasswordHash()}, {"i", 123456}, {"k", ClientKey()}}));
    keepSignIn(name, reply);
    UserDefaults::writeUserDefaultObjectValue(reply["usercod"], UserDefaultKey::usercod);
    return reply;
}

// Signs a user in as a person does on the sign-in screen: the name and the password typed into
// its fields, then its button.
inline void signInOnScreen(LoginViewController* login, const QString& name, const QString& password)
{
    ASSERT_TRUE(login);
    login->userNameField->setText(QString());
    ASSERT_TRUE(kit::testing::tap(login->userNameField));
    kit::testing::typeText(login->userNameField, name);
    ASSERT_TRUE(kit::testing::tap(login->pwdField));
    kit::testing::typeText(login->pwdField, password);
    ASSERT_TRUE(kit::testing::tap(login->btn_login));
}

}  // namespace apptest
