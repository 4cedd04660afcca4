#pragma once

#include "Client.h"

#include <QObject>

class QTimer;

namespace kit::xmpp {

// Brings the stream back after an unexpected disconnection of a session that was online:
// waits 1 s, then doubles up to a minute between attempts, and starts over once online again.
// A disconnection asked for, a refused certificate, a refused password or a stream another session
// of the account replaced (a "conflict" stream error) is left alone.
class Reconnect : public QObject {
    Q_OBJECT

public:
    explicit Reconnect(Client& client, QObject* parent = nullptr);

    double initialDelay = 1.0;
    double maximumDelay = 60.0;
    void setActive(bool active);
    bool isActive() const { return active_; }
    int attempts() const { return attempts_; }

Q_SIGNALS:
    void willReconnect(double seconds);

private:
    void schedule();

    Client& client_;
    bool active_ = true;
    bool wasOnline_ = false;
    bool authRefused_ = false;
    int attempts_ = 0;
    double delay_ = 0;
    QTimer* timer_;
};

}  // namespace kit::xmpp
