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
        replaced_ = false;
        delay_ = 0;
    });
    connect(&client_, &Client::notAuthenticated, this, [this] { authRefused_ = true; });
    // Another session of the account took this resource. Taking it back would end that one, which
    // would do the same: the two would take turns for good.
    connect(&client_, &Client::streamError, this,
            [this](const Element& error) { replaced_ = error.findChild(QStringLiteral("conflict")) != nullptr; });
    connect(&client_, &Client::disconnected, this, [this](const QString& error) {
        if (error.isEmpty()) {
            // Asked for: stay down until the owner connects again.
            wasOnline_ = false;
            timer_->stop();
            return;
        }
        if (active_ && wasOnline_ && !authRefused_ && !replaced_ && !client_.lastErrorWasTrust())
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
