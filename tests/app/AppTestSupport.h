#pragma once

#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientDlegate.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/ui/StatusHUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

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
            kit::SettingsFile::standard().removeObjectForKey(entry.key);
        kit::SettingsFile::standard().synchronize();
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

    // Whether the status overlay shows (or has shown, since the test began) `text` as `kind`.
    // Read from its history: on a busy machine its display time may be over before a test looks.
    static bool hudShows(kit::StatusHUD::Kind kind, const QString& text)
    {
        return !hudShown(kind, [&](const QString& shown) { return shown == text; }).isNull();
    }
    // The newest text the overlay showed as `kind` (since the test began) that `wanted` takes,
    // once there is one; a null text when none came.
    static QString hudShown(kit::StatusHUD::Kind kind, const std::function<bool(const QString&)>& wanted = {})
    {
        QString found;
        kit::testing::pumpUntil([&] {
            const auto history = kit::StatusHUD::history();
            const auto entry = std::find_if(history.crbegin(), history.crend(), [&](const auto& shown) {
                return shown.kind == kind && (!wanted || wanted(shown.text));
            });
            if (entry == history.crend())
                return false;
            found = entry->text.isNull() ? QStringLiteral("") : entry->text;
            return true;
        });
        return found;
    }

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
