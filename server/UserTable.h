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
    QString passwordHash;
};

// Reading accounts.
class UserTable {
public:
    // By user name or by phone number.
    static std::optional<UserAccount> findByLogin(SQLite::Database& db, const QString& login);
    static bool exists(SQLite::Database& db, qint64 userid);
    // The record the app keeps as its sign-in data: `userid`, `username`, `tel`, `nickname`,
    // `headimg`, `sex`, `email`, `address`, `realname`, `idnumber`, `cashaccount`,
    // `havesafepsd`, `isadviser`, `invitees` (texts that were never set are JSON null).
    static kit::Value record(SQLite::Database& db, qint64 userid);
};

}  // namespace quvan::server
