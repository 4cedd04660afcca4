#pragma once

// The fixture of the client's scenario tests: one client against the sample server, a delegate
// that records every report, and the way the screens call an operation and keep its session code.
#include "../AppTestSupport.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/QVHttpClient.h"
#include "kit/testing/Pump.h"

#include <functional>
#include <memory>

inline kit::Value stored(const QString& key)
{
    return UserDefaults::readUserDefaultObjectValueForKey(key);
}

class ScenarioTest : public AppTest {
protected:
    using Operation = std::function<void(QVHttpClient&)>;

    void SetUp() override
    {
        AppTest::SetUp();
        client_->setDelegate(delegate_);
    }

    // Calls one operation and waits for its one report; keeps the session code of a reply, as
    // the screens do (only from a reply that is a dictionary when `codeOnlyFromDictionaries_`).
    RecordingDelegate::Report run(const Operation& operation)
    {
        delegate_->reports.clear();
        operation(*client_);
        EXPECT_TRUE(kit::testing::pumpUntil([&] { return !delegate_->reports.empty(); }));
        if (delegate_->reports.empty())
            return {QVHttpClientDlegate::Callback::Count, false, kit::Value(), 0};
        RecordingDelegate::Report report = delegate_->reports.front();
        if (report.status && (!codeOnlyFromDictionaries_ || report.result.isDictionary()))
            UserDefaults::writeUserDefaultObjectValue(report.result["usercod"], UserDefaultKey::usercod);
        return report;
    }

    // The whole reply of an answer the server accepted.
    kit::Value accepted(const Operation& operation)
    {
        const auto report = run(operation);
        EXPECT_TRUE(report.status);
        EXPECT_TRUE(report.result["result"].boolValue()) << report.result.toJson().constData();
        return report.result;
    }

    // The `data` of an answer the server accepted.
    kit::Value data(const Operation& operation) { return accepted(operation)["data"]; }

    // Signs in through the client and stores the account as the sign-in screen does.
    void signIn(const QString& name = QStringLiteral("demo"))
    {
        const QString hash = DataTypeManipulation::myThreedMD5(QStringLiteral("123456"));
        const auto reply = run([&](QVHttpClient& c) { c.postLoginWithUserName(name, hash, "", ""); });
        ASSERT_TRUE(reply.result["result"].boolValue()) << reply.result.toJson().constData();
        storeSignedIn(name, hash, reply.result["data"]);
        userId_ = reply.result["data"]["userid"];
    }

    static kit::Value code() { return stored(UserDefaultKey::usercod); }

    std::shared_ptr<QVHttpClient> client_ = QVHttpClient::make();
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    kit::Value userId_;
    bool codeOnlyFromDictionaries_ = false;
};
