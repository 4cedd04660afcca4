#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

struct UserAccount {
    qint64 userid = 0;
    QString username;
    QString passwordHash;  // the stored string (PasswordHash::store)
};

// Reading accounts, and bringing their passwords to the stored form.
class UserTable {
public:
    // By user name or by phone number.
    static std::optional<UserAccount> findByLogin(SQLite::Database& db, const QString& login);
    static bool exists(SQLite::Database& db, qint64 userid);
    // The record the app keeps as its sign-in data: `userid`, `username`, `tel`, `nickname`,
    // `headimg`, `sex`, `email`, `address`, `realname`, `idnumber`, `cashaccount`,
    // `havesafepsd`, `isadviser`, `invitees` (texts that were never set are JSON null).
    static kit::Value record(SQLite::Database& db, qint64 userid);

    // Passwords and pay passwords kept as the app sends them (by a server before they were
    // stored hashed) are replaced with their stored strings, so those accounts sign in as before.
    // Answers how many accounts changed.
    static int upgradePasswords(SQLite::Database& db);
};

}  // namespace quvan::server
