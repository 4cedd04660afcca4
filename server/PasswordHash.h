#pragma once

#include <QString>

namespace quvan::server {

// The password text the app stores and sends: MD5 as 32 lower-case hex digits, three passes,
// each over the previous pass's text. The server keeps passwords in this same form and compares
// texts.
class PasswordHash {
public:
    static QString md5Hex(const QString& text);
    static QString of(const QString& password);
    // Whether a hash sent by a client matches the stored one (hex case ignored).
    static bool matches(const QString& sent, const QString& stored);
};

}  // namespace quvan::server
