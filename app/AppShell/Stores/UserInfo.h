/*
 * Holds one user profile as plain texts and offers a factory that fills it from separate
 * arguments. UserInfoDao builds records from table rows with that factory and reads the members
 * back when it writes.
 */
#pragma once

#include <QString>

// A user profile as the user table of the city database keeps it: twenty texts.
struct UserInfo {
    // UserInfoDao finds the row to update or delete by this text.
    QString user_id;
    QString nickname;
    QString realname;
    QString sex;
    QString birthday;
    QString sign;
    QString driveryear;
    // A text like the counts and dates here, so convert it before comparing amounts: as texts, "9"
    // sorts after "10".
    QString money;
    QString score;
    QString head_photo;
    QString offline_msg_count;
    QString member_level;
    QString member_date;
    QString out_member_date;
    QString isSeller;
    QString user1;  // the phone number
    QString user2;  // the e-mail address
    QString user3;
    QString user4;
    QString user5;

    static UserInfo initUserInfoWhitUserId(const QString& userId, const QString& nickname, const QString& realname,
                                           const QString& sex, const QString& birthday, const QString& sign,
                                           const QString& driveryear, const QString& money, const QString& score,
                                           const QString& head_photo, const QString& offline_msg_count,
                                           const QString& member_level, const QString& member_date,
                                           const QString& out_member_date, const QString& isSeller,
                                           const QString& user1, const QString& user2, const QString& user3,
                                           const QString& user4, const QString& user5)
    {
        // The values meet the members by position alone. All are QString, so two swapped ones, say
        // nickname and realname, still compile and end up in each other's column. A new member
        // needs the same place in the members, the parameters and this list.
        return UserInfo{userId,
                        nickname,
                        realname,
                        sex,
                        birthday,
                        sign,
                        driveryear,
                        money,
                        score,
                        head_photo,
                        offline_msg_count,
                        member_level,
                        member_date,
                        out_member_date,
                        isSeller,
                        user1,
                        user2,
                        user3,
                        user4,
                        user5};
    }
};
