#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <deque>
#include <mutex>

namespace quvan::server {

// Where the sample server's text messages and e-mails go: it has no SMS gateway and no mail
// server, so a message is a line in the server log ("SMS to 13800000000: 123456", at the info
// level, which the server's log shows unless $QUVAN_LOG asks for less) and an entry in a short
// list that the test hooks read back.
class MessageOutbox {
public:
    enum class Channel { Sms, Mail };
    static constexpr std::size_t kKept = 200;

    static MessageOutbox& shared();

    // Sends a verification code for `purpose` to a phone number or an e-mail address.
    void sendCode(Channel channel, const QString& to, const QString& code, const QString& purpose);

    // The messages sent, oldest first, each {channel ("sms"/"mail"), to, code, purpose, time};
    // only those to `to` when it is not empty.
    kit::Value sent(const QString& to = QString()) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<kit::Value> messages_;
};

}  // namespace quvan::server
