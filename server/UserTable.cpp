/*
 * Looks accounts up in the `users` table, builds the dictionary the app receives for one account,
 * and rewrites passwords that are not hashed yet. Each method works on the connection it is handed
 * and keeps nothing between calls. `findByLogin` and `record` give an empty result when no row
 * matches, while a database error leaves as an exception. `upgradePasswords` is the one writer: it
 * reads the rows first, then changes them in a single transaction.
 */
#include "UserTable.h"

#include "PasswordHash.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <vector>

namespace quvan::server {

using kit::Value;

std::optional<UserAccount> UserTable::findByLogin(SQLite::Database& db, const QString& login)
{
    if (login.isEmpty() || login.size() > 64)
        return std::nullopt;
    // The one text is compared as a name, ignoring the case of ASCII letters, and as a phone
    // number. Only the first matching row is read.
    SQLite::Statement find(
        db, "SELECT userid, username, password FROM users WHERE username = ?1 COLLATE NOCASE OR tel = ?1");
    Sql::bind(find, 1, login);
    if (!find.executeStep())
        return std::nullopt;
    return UserAccount{find.getColumn(0).getInt64(), Sql::text(find.getColumn(1)), Sql::text(find.getColumn(2))};
}

bool UserTable::exists(SQLite::Database& db, qint64 userid)
{
    SQLite::Statement find(db, "SELECT 1 FROM users WHERE userid = ?");
    find.bind(1, static_cast<int64_t>(userid));
    return find.executeStep();
}

Value UserTable::record(SQLite::Database& db, qint64 userid)
{
    SQLite::Statement find(db,
                           "SELECT userid, username, tel, nickname, headimg, sex, email, address, realname, idnumber, "
                           "cashaccount, safepassword IS NOT NULL, isadviser, invitees FROM users WHERE userid = ?");
    find.bind(1, static_cast<int64_t>(userid));
    if (!find.executeStep())
        return Value();
    Value user = Value::dictionary();
    static const char* const names[] = {"userid",      "username",    "tel",       "nickname", "headimg",
                                        "sex",         "email",       "address",   "realname", "idnumber",
                                        "cashaccount", "havesafepsd", "isadviser", "invitees"};
    // `names` and the SELECT list pair up by position, so a column added to one needs its place in
    // the other, and the count 14 and the indexes 11 and 12 below must follow.
    for (int column = 0; column < 14; ++column)
        user.set(QString::fromLatin1(names[column]), Sql::value(find.getColumn(column)));
    // Flags are booleans on the wire; the app reads them with boolValue either way.
    user.set(QStringLiteral("havesafepsd"), find.getColumn(11).getInt() != 0);
    user.set(QStringLiteral("isadviser"), find.getColumn(12).getInt() != 0);
    return user;
}

int UserTable::upgradePasswords(SQLite::Database& db)
{
    struct Old {
        qint64 userid;
        QString password;
        std::optional<QString> payPassword;
    };
    // The rows are collected before anything is written, so the table does not change under the
    // running SELECT.
    std::vector<Old> old;
    SQLite::Statement find(db,
                           "SELECT userid, password, safepassword FROM users WHERE password NOT LIKE '$argon2id$%' "
                           "OR (safepassword IS NOT NULL AND safepassword NOT LIKE '$argon2id$%')");
    while (find.executeStep()) {
        Old row{find.getColumn(0).getInt64(), Sql::text(find.getColumn(1)), std::nullopt};
        if (!find.getColumn(2).isNull())
            row.payPassword = Sql::text(find.getColumn(2));
        old.push_back(row);
    }
    if (old.empty())
        return 0;
    // A value that is neither (not what the app sends) can never be sent right: it stays as it is.
    const auto upgraded = [](const QString& value) {
        // `isStored` is asked first, so a hashed string is never hashed again and the upgrade can
        // be repeated.
        return PasswordHash::isStored(value) || !PasswordHash::isAppForm(value) ? value : PasswordHash::store(value);
    };
    // Without the commit at the end, as when an update throws, the transaction rolls back and no
    // account is left half done.
    SQLite::Transaction transaction(db);
    SQLite::Statement update(db, "UPDATE users SET password = ?, safepassword = ? WHERE userid = ?");
    int changed = 0;
    for (const Old& row : old) {
        const QString password = upgraded(row.password);
        const std::optional<QString> pay = row.payPassword ? std::optional(upgraded(*row.payPassword)) : std::nullopt;
        // Rows whose values are in neither form are selected on each run; skipping them here keeps
        // them out of the count.
        if (password == row.password && pay == row.payPassword)
            continue;
        Sql::bind(update, 1, password);
        // `bind` without a value binds NULL, so an account without a pay password still has none.
        pay ? Sql::bind(update, 2, *pay) : update.bind(2);
        update.bind(3, static_cast<int64_t>(row.userid));
        update.exec();
        update.reset();
        ++changed;
    }
    transaction.commit();
    return changed;
}

}  // namespace quvan::server
