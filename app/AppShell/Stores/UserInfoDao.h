#pragma once

#include "UserInfo.h"
#include "kit/db/Sqlite.h"

#include <memory>
#include <optional>
#include <vector>

// User profiles in the user table of the city database. Each operation opens the file (copying
// the template when there is none) and closes it; writes answer whether their statement ran.
class UserInfoDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool insertUserInfo(const UserInfo& userInfo);
    bool deleteUserInfoAll();
    bool deleteUserInfo(const QString& userId);
    bool updateUserPhone(const QString& phone, const QString& UserID);
    bool updateUserEmail(const QString& email, const QString& UserID);
    bool updateUserMoney(const QString& money, const QString& UserID);
    // Every column of the row of the record's user id.
    bool updateUserInfo(const UserInfo& userInfo);
    // The profile fields a user edits: nickname, realname, sex, birthday, sign, driveryear,
    // head_photo, user1 and user2.
    bool updateUserInfoPart(const UserInfo& userInfo);

    std::vector<UserInfo> selectUserInfoAll();
    // The last stored profile, or nothing. The argument is not used.
    std::optional<UserInfo> selectUserInfo(const QString& userId);
};
