#include "Reconnect.h"

#include <QTimer>

#include <algorithm>

namespace kit::xmpp {

Reconnect::Reconnect(Client& client, QObject* parent) : QObject(parent), client_(client), timer_(new QTimer(this))
{
    wasOnline_ = client_.isOnline();
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!active_ || !client_.isDisconnected())
            return;
        ++attempts_;
        if (!client_.connectToServer())
            schedule();
    });
    connect(&client_, &Client::sessionStarted, this, [this] {
        wasOnline_ = true;
        authRefused_ = false;
        delay_ = 0;
    });
    connect(&client_, &Client::notAuthenticated, this, [this] { authRefused_ = true; });
    connect(&client_, &Client::disconnected, this, [this](const QString& error) {
        if (error.isEmpty()) {
            // Asked for: stay down until the owner connects again.
            wasOnline_ = false;
            timer_->stop();
            return;
        }
        // A stream another session of the account took over is not taken back: that would end the
        // other one, which would do the same, and the two would take turns for good.
        if (active_ && wasOnline_ && !authRefused_ && !client_.lastErrorWasConflict() && !client_.lastErrorWasTrust())
            schedule();
    });
}

void Reconnect::setActive(bool active)
{
    active_ = active;
    if (!active)
        timer_->stop();
}

void Reconnect::schedule()
{
    delay_ = delay_ <= 0 ? initialDelay : std::min(delay_ * 2, maximumDelay);
    Q_EMIT willReconnect(delay_);
    timer_->start(static_cast<int>(delay_ * 1000));
}

}  // namespace kit::xmpp
