#pragma once

#include "AppShell/Stores/UserDefaults.h"
#include "Network/ApiConfig.h"
#include "Network/QVHttpClientDlegate.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/StatusHUD.h"

#include <gtest/gtest.h>

#include <vector>

// How long a test waits for a map's tiles: the sample server draws a tile when first asked, and on
// a busy machine a screenful of them can take a while. The wait ends as soon as they are in.
inline constexpr int kTileWaitMs = 60000;

// How many times the sample server was asked for `path` (below its root) with a GET since its
// last reset.
inline qsizetype getsOf(const QString& path)
{
    const kit::Value log = kit::testing::SampleServer::shared().requests();
    qsizetype n = 0;
    for (qsizetype i = 0; i < log.count(); ++i)
        n += log.at(i)["method"].toString() == u"GET" && log.at(i)["path"].toString() == u'/' + path;
    return n;
}

// A test that starts from empty settings and a hidden status overlay.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { clearSettings(); }

    // Also for a test that starts over within itself, one case after another.
    static void clearSettings()
    {
        for (const auto& entry : UserDefaultKey::catalogue())
            kit::UserDefaults::standard().removeObjectForKey(entry.key);
        kit::UserDefaults::standard().synchronize();
        kit::StatusHUD::dismiss();
        kit::StatusHUD::clearHistory();
    }
};

// The same, with the API client pointed at the sample server (faults and request log cleared).
// Its helpers are public for the shared sign-in and server helpers beside it.
class AppTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        setApiServerRoot(server().root());
        server().reset();
    }

public:
    static kit::testing::SampleServer& server() { return kit::testing::SampleServer::shared(); }

    static void storeSignedIn(const QString& name, const QString& passwordHash, const kit::Value& loginData)
    {
        UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::islogin);
        UserDefaults::writeUserDefaultObjectValue(name, UserDefaultKey::username);
        UserDefaults::writeUserDefaultObjectValue(passwordHash, UserDefaultKey::password);
        UserDefaults::writeUserDefaultObjectValue(loginData, UserDefaultKey::loginData);
    }
};

// A delegate that implements every callback and records each report.
class RecordingDelegate : public QVHttpClientDlegate {
public:
    struct Report {
        Callback callback;
        bool status;
        kit::Value result;
        qint64 type;
    };
    std::vector<Report> reports;

    bool implements(Callback) const override { return true; }

protected:
    void unhandled(Callback callback, bool status, const kit::Value& result, qint64 type) override
    {
        reports.push_back({callback, status, result, type});
    }
};
