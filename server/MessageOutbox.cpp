/*
 * Takes the place of SMS and mail delivery: a code is written to the log and kept in a bounded
 * in-memory queue, which sent reads back. shared gives the whole process one instance, and the
 * mutex guards its messages against calls from several threads.
 */
#include "MessageOutbox.h"

#include "ServerTime.h"

#include "kit/foundation/Log.h"

namespace quvan::server {

using kit::Value;

MessageOutbox& MessageOutbox::shared()
{
    static MessageOutbox outbox;
    return outbox;
}

void MessageOutbox::sendCode(Channel channel, const QString& to, const QString& code, const QString& purpose)
{
    const bool sms = channel == Channel::Sms;
    // At the level the server's log shows by default: a newcomer reads the code there.
    kit::logInfo(QStringLiteral("%1 to %2: %3").arg(sms ? QStringLiteral("SMS") : QStringLiteral("Mail"), to, code));
    // Taken only after logging, so that writing the log does not hold up other threads.
    const std::lock_guard lock(mutex_);
    messages_.push_back(
        Value::dictionary({{QStringLiteral("channel"), sms ? QStringLiteral("sms") : QStringLiteral("mail")},
                           {QStringLiteral("to"), to},
                           {QStringLiteral("code"), code},
                           {QStringLiteral("purpose"), purpose},
                           {QStringLiteral("time"), ServerTime::nowPrecise()}}));
    // The oldest go first, so a code can no longer be read back once kKept newer messages have
    // followed it.
    while (messages_.size() > kKept)
        messages_.pop_front();
}

Value MessageOutbox::sent(const QString& to) const
{
    const std::lock_guard lock(mutex_);
    Value list = Value::array();
    for (const Value& message : messages_) {
        // An empty `to` matches every kept message. Copies go into the list, so the caller does
        // not work on the stored values after the lock is released.
        if (to.isEmpty() || message[QStringLiteral("to")].toString() == to)
            list.append(message.copy());
    }
    return list;
}

void MessageOutbox::clear()
{
    const std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace quvan::server
