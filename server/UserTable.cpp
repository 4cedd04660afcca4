#include "UserTable.h"

#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

std::optional<UserAccount> UserTable::findByLogin(SQLite::Database& db, const QString& login)
{
    if (login.isEmpty() || login.size() > 64)
        return std::nullopt;
    SQLite::Statement find(db, "SELECT userid, password FROM users WHERE username = ?1 COLLATE NOCASE OR tel = ?1");
    Sql::bind(find, 1, login);
    if (!find.executeStep())
        return std::nullopt;
    return UserAccount{find.getColumn(0).getInt64(), Sql::text(find.getColumn(1))};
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
    for (int column = 0; column < 14; ++column)
        user.set(QString::fromLatin1(names[column]), Sql::value(find.getColumn(column)));
    // Flags are booleans on the wire; the app reads them with boolValue either way.
    user.set(QStringLiteral("havesafepsd"), find.getColumn(11).getInt() != 0);
    user.set(QStringLiteral("isadviser"), find.getColumn(12).getInt() != 0);
    return user;
}

}  // namespace quvan::server
