#pragma once

// What the room screens' tests share: a window with a navigation stack over an opener page, the
// sample server with its rooms showcase project, and the replies of the room endpoints as the
// screens get them.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/WebView.h"

#include <QImage>

#include <memory>

namespace roomtest {

namespace kt = kit::testing;
using kit::Value;

// The seeded project whose room choice shows every case (server/data/RoomShowcaseSeed.h).
inline const QString kShowcaseHid = QStringLiteral("1009");
inline const QString kPlannedBuilding = QStringLiteral("100909");
inline const QString kPlannedType = QStringLiteral("10099");

class RoomScreenTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        kit::UrlOpener::setLaunchesBrowser(false);
        kit::UrlOpener::clearOpened();
        showStack(std::make_shared<BlankPage>());
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        BlackHUDHelper::hideBlackHUD();
        kit::StatusHUD::dismiss();
        closeStack();
    }

    // An endpoint's reply as the server gives it to the app.
    static Value call(const QString& path, Value params) { return apptest::callAsApp(path, std::move(params)); }
    static Value buildings(const QString& hid)
    {
        return call(QStringLiteral("newhouse/dynamic/buildingdistributioncontrol"),
                    Value::dictionary({{"hid", hid}}))["data"];
    }
    static Value floors(const Value& buildingId, const Value& unitId)
    {
        return call(QStringLiteral("newhouse/dynamic/housesforsource"),
                    Value::dictionary({{"floorbuildingsid", buildingId}, {"floorunitid", unitId}}))["data"];
    }
    // The first floor of the showcase's first unit that holds a room in the state asked for,
    // with that room's index.
    static std::pair<Value, int> floorWithRoom(bool sold) { return apptest::showcaseFloorWithRoom(sold); }
    // The busy overlay fades out after its load, covering the screen meanwhile.
    static bool busyOverlayGone()
    {
        return kt::pumpUntil([] {
            kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
            return !hud || !hud->isVisible();
        });
    }
    // A web view's page has reached the screen: its picture holds more than its ground colour.
    static bool webPainted(kit::WebView* web)
    {
        return kt::pumpUntil([web] {
            const QImage image = web->grab().toImage();
            if (image.isNull())
                return false;
            const QRgb ground = image.pixel(0, 0);
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    if (image.pixel(x, y) != ground)
                        return true;
            return false;
        });
    }
    static QStringList opened()
    {
        QStringList list;
        for (const QUrl& url : kit::UrlOpener::opened())
            list << url.toString();
        return list;
    }
    static bool errorShown(const QString& text)
    {
        for (const auto& shown : kit::StatusHUD::history())
            if (shown.kind == kit::StatusHUD::Kind::Error && shown.text == text)
                return true;
        return false;
    }
};

}  // namespace roomtest
