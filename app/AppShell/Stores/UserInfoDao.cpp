/*
 * Stores and reads user profiles with one short-lived connection per operation. Records become
 * bound values on the way in, in the order of one shared column list, and rows become records by
 * column name on the way out. A database that does not open makes a write answer false and a read
 * come back empty, so a reader cannot tell that case from an empty table.
 */
#include "UserInfoDao.h"

#include "CityDatabase.h"

using kit::Value;

namespace {

// Serves both the insert and the full update. Its order must match allValues(), because the values
// are bound by position, and the commas are what updateUserInfo() splits it at.
const QString kColumns = QStringLiteral(
    "user_id,nickname,realname,sex,birthday,sign,driveryear,money,score,head_photo,offline_msg_count,member_level,"
    "member_date,out_member_date,isSeller,user1,user2,user3,user4,user5");

kit::ValueArray allValues(const UserInfo& u)
{
    kit::ValueArray values;
    // Pointers to the members, so the list itself copies no strings; the order is that of
    // kColumns.
    for (const QString* field : {&u.user_id,
                                 &u.nickname,
                                 &u.realname,
                                 &u.sex,
                                 &u.birthday,
                                 &u.sign,
                                 &u.driveryear,
                                 &u.money,
                                 &u.score,
                                 &u.head_photo,
                                 &u.offline_msg_count,
                                 &u.member_level,
                                 &u.member_date,
                                 &u.out_member_date,
                                 &u.isSeller,
                                 &u.user1,
                                 &u.user2,
                                 &u.user3,
                                 &u.user4,
                                 &u.user5})
        values.push_back(CityDatabase::bound(*field));
    return values;
}

UserInfo userInfoOf(const Value& row)
{
    // Looks columns up by name, which keeps "select *" independent of the column order in the
    // table.
    auto t = [&row](const char* column) { return CityDatabase::text(row[column]); };
    return UserInfo::initUserInfoWhitUserId(
        t("user_id"), t("nickname"), t("realname"), t("sex"), t("birthday"), t("sign"), t("driveryear"), t("money"),
        t("score"), t("head_photo"), t("offline_msg_count"), t("member_level"), t("member_date"), t("out_member_date"),
        t("isSeller"), t("user1"), t("user2"), t("user3"), t("user4"), t("user5"));
}

}  // namespace

std::unique_ptr<kit::Sqlite> UserInfoDao::openDatabase()
{
    return CityDatabase::open();
}

bool UserInfoDao::insertUserInfo(const UserInfo& userInfo)
{
    auto db = openDatabase();
    // A null connection stops the && before it is dereferenced. The statement needs as many
    // placeholders as kColumns has names, so a new column also means another "?" here.
    return db &&
        CityDatabase::write(*db,
                            QStringLiteral("insert into user (") + kColumns +
                                QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            allValues(userInfo));
}

bool UserInfoDao::deleteUserInfoAll()
{
    auto db = openDatabase();
    return db && CityDatabase::write(*db, QStringLiteral("delete from user"));
}

bool UserInfoDao::deleteUserInfo(const QString& userId)
{
    auto db = openDatabase();
    return db &&
        CityDatabase::write(*db, QStringLiteral("delete from user where user_id=?"), {CityDatabase::bound(userId)});
}

// Placeholders fill from the left, so the new value comes first and the id second, here and in the
// two updates below. SQLite treats an update that matches no row as a success, so true does not
// prove that the user exists.
bool UserInfoDao::updateUserPhone(const QString& phone, const QString& UserID)
{
    auto db = openDatabase();
    return db &&
        CityDatabase::write(*db, QStringLiteral("update user set user1=? where user_id=?"),
                            {CityDatabase::bound(phone), CityDatabase::bound(UserID)});
}

bool UserInfoDao::updateUserEmail(const QString& email, const QString& UserID)
{
    auto db = openDatabase();
    return db &&
        CityDatabase::write(*db, QStringLiteral("update user set user2=? where user_id=?"),
                            {CityDatabase::bound(email), CityDatabase::bound(UserID)});
}

bool UserInfoDao::updateUserMoney(const QString& money, const QString& UserID)
{
    auto db = openDatabase();
    return db &&
        CityDatabase::write(*db, QStringLiteral("update user set money=? where user_id=?"),
                            {CityDatabase::bound(money), CityDatabase::bound(UserID)});
}

bool UserInfoDao::updateUserInfo(const UserInfo& userInfo)
{
    auto db = openDatabase();
    if (!db)
        return false;
    kit::ValueArray values = allValues(userInfo);
    // allValues() covers the twenty columns being set; this is the twenty-first value, for the
    // where clause. Both ids come from the same record, so this update cannot give a row a
    // different id.
    values.push_back(CityDatabase::bound(userInfo.user_id));
    // The join puts "=?," between the names and the last literal completes the final one: "a,b"
    // would become "a=?,b=? where user_id=?".
    return CityDatabase::write(*db,
                               QStringLiteral("update user set ") + kColumns.split(u',').join(QStringLiteral("=?,")) +
                                   QStringLiteral("=? where user_id=?"),
                               values);
}

bool UserInfoDao::updateUserInfoPart(const UserInfo& userInfo)
{
    auto db = openDatabase();
    // Nine fields, then the id. Columns left out, such as money, score and member_level, keep
    // their stored values, so the record may leave those members empty.
    return db &&
        CityDatabase::write(*db,
                            QStringLiteral("update user set nickname=?,realname=?,sex=?,birthday=?,sign=?,driveryear=?,"
                                           "head_photo=?,user1=?,user2=? where user_id=?"),
                            {CityDatabase::bound(userInfo.nickname), CityDatabase::bound(userInfo.realname),
                             CityDatabase::bound(userInfo.sex), CityDatabase::bound(userInfo.birthday),
                             CityDatabase::bound(userInfo.sign), CityDatabase::bound(userInfo.driveryear),
                             CityDatabase::bound(userInfo.head_photo), CityDatabase::bound(userInfo.user1),
                             CityDatabase::bound(userInfo.user2), CityDatabase::bound(userInfo.user_id)});
}

std::vector<UserInfo> UserInfoDao::selectUserInfoAll()
{
    std::vector<UserInfo> users;
    if (auto db = openDatabase()) {
        // Without an "order by" the rows come in whatever order SQLite yields them, and
        // selectUserInfo() takes its last row from that order.
        for (const Value& row : db->query(QStringLiteral("select * from user")))
            users.push_back(userInfoOf(row));
    }
    return users;
}

std::optional<UserInfo> UserInfoDao::selectUserInfo(const QString& userId)
{
    Q_UNUSED(userId);
    // Reads the whole table to take one record; nothing is also the answer when the database did
    // not open.
    const auto users = selectUserInfoAll();
    if (users.empty())
        return std::nullopt;
    return users.back();
}
