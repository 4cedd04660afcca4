#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace quvan::server {

// Passwords. The app sends a password (and a pay password) as its own hash text: MD5 as 32
// lower-case hex digits, three passes, each over the previous pass's text (`of`). That text is
// what signs in, so the server never keeps it: it stores libsodium's Argon2id string of it
// (`store`: salted per value, slow by design, the limits and salt written into the string), and
// checks what a client sends against that (`verify`).
//
// Checking is slow on purpose, and the app sends its credentials with most requests, so a pair
// (stored string, sent text) found right is remembered for the life of the process as a keyed
// digest (the key is random and lives only in memory; the sent text itself is never kept).
class PasswordHash {
public:
    // Argon2id's limits: two passes over 19 MiB (the least that current advice allows), some tens
    // of milliseconds a check on one core; an attacker pays the same for every guess.
    static constexpr unsigned long long kPasses = 2;
    static constexpr std::size_t kMemoryBytes = std::size_t{19} << 20;

    // How hard store() works. Full is the default and the only strength for accounts people use;
    // Least (libsodium's least limits, one pass over 8 KiB) is for test servers
    // (--test-password-hashing) and tests that seed many accounts, so that seeding takes
    // milliseconds. A stored string names its own limits, so strings of either strength are
    // checked alike.
    enum class Strength { Full, Least };
    static void setStrength(Strength strength);
    static Strength strength();

    static QString md5Hex(const QString& text);
    // The app's form of a password.
    static QString of(const QString& password);
    // Whether a text has the app's form: 32 hexadecimal digits.
    static bool isAppForm(const QString& text);

    // The string to keep for a text in the app's form (hex case ignored); a new salt every time.
    // Throws when the memory for it cannot be had.
    static QString store(const QString& sent);
    // Whether a value is a stored string (rather than a sent text kept by an older server).
    static bool isStored(const QString& value);
    // Whether `sent` is the text that `stored` was made from. False for a sent text not in the
    // app's form and for anything but a stored string.
    static bool verify(const QString& sent, const QString& stored);
    // Whether verify() found this pair right earlier in this process (no slow check).
    static bool remembered(const QString& sent, const QString& stored);

    // A digest of the texts under the process's random key, for remembering what was sent
    // without keeping it.
    static QByteArray keyedDigest(std::initializer_list<QString> parts);
};

}  // namespace quvan::server
