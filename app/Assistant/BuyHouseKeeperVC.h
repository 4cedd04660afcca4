#pragma once

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/ViewController.h"

// The housekeeper tab: the buying assistant's feed with its unread counters.
class BuyHouseKeeperVC : public kit::ViewController {
    Q_OBJECT

public:
    BuyHouseKeeperVC();

    // "SEARCH_HOUSE_MESSAGE_NOTIFICATION": counters or data changed (FROM 0), a push the user
    // wants to see (FROM 1, the payload under USERINFO), a sign-in or out (FROM 5).
    void updateNoticationMessage(const kit::Notification& notification);
    bool needsReload() const { return needsReload_; }
    // The screen a push of this kind opens (1 or 8 assistant, 2 delegation, 5 red packets,
    // 6 adviser, 7 news item); screens that do not exist yet are named for the log.
    QString screenForMessageType(int messageType) const;

private:
    void redrawCounts();
    bool needsReload_ = true;
};
