/*
 * Sets up the housekeeper's tab and answers the search-house notification. Each notification marks
 * the data for reloading; an opened push or changed counters also lead to redrawCounts, which
 * announces the dot change and updates the app's badge from the stored counters.
 */
#include "BuyHouseKeeperVC.h"

#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Log.h"
#include "kit/services/Push.h"

BuyHouseKeeperVC::BuyHouseKeeperVC()
{
    kit::TabBarItem item;
    item.title = QStringLiteral("买房管家");
    // The pictures are used crosswise: the "press" picture shows while the tab is not selected.
    item.image = kit::Image::named(QStringLiteral("buy_house_keeper_press"));
    item.selectedImage = kit::Image::named(QStringLiteral("buy_house_keeper_normal"));
    setTabBarItem(item);
    // Observing starts in the constructor, so messages count even before the tab's view is first
    // loaded.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
        [this](const kit::Notification& n) { updateNoticationMessage(n); });
}

QString BuyHouseKeeperVC::screenForMessageType(int messageType) const
{
    // Types outside the list give an empty name, which the caller takes as no screen to log.
    switch (messageType) {
    case 1:
    case 8: return QStringLiteral("BuyHouseAssistantListVC");
    case 2: return QStringLiteral("SearchHouseDelegationVC");
    case 5: return QStringLiteral("RedPacketMessageListVC");
    case 6: return QStringLiteral("MyHuntAdviserTVC");
    case 7: return QStringLiteral("HouseNewsDetailsVC");
    default: return QString();
    }
}

void BuyHouseKeeperVC::updateNoticationMessage(const kit::Notification& notification)
{
    // Set before FROM is examined, so a sign-in or out also asks for a reload although it redraws
    // no counts.
    needsReload_ = true;
    const int from = notification.userInfo[QVNotification::FROM].intValue();
    if (from == QVNotification::FromPushOpened) {
        // The type lies one level down, inside the payload under USERINFO.
        const int type = notification.userInfo[QVNotification::USERINFO][QStringLiteral("MessageType")].intValue();
        const QString screen = screenForMessageType(type);
        if (!screen.isEmpty())
            kit::log(QStringLiteral("housekeeper: a push of type %1 opens %2").arg(type).arg(screen));
        redrawCounts();
    } else if (from == QVNotification::FromCountersChanged) {
        redrawCounts();
    }
}

void BuyHouseKeeperVC::redrawCounts()
{
    kit::NotificationCenter::defaultCenter().post(QVNotification::BOTTOM_DOTIMAGE_NOTIFICATION);
    const qint64 sum = UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY) +
        UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY) +
        UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    // Counters of 2, 3 and 1 give a badge of 6. The clamp turns a negative sum into 0 and keeps a
    // huge one within int before the cast.
    kit::Push::setBadge(static_cast<int>(std::clamp<qint64>(sum, 0, 1'000'000)));
}
