#include "UserSeed.h"
#include "PictureSeed.h"

#include "server/PasswordHash.h"
#include "server/Sql.h"

#include "kit/foundation/IdentityCard.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDate>
#include <QSet>

namespace quvan::server {

namespace {

struct DemoUser {
    int userid;
    const char* username;
    const char* nickname;
    const char* realname;
    int sex;  // 1 male, 0 female
    const char* email;
    const char* address;
    const char* areaCode;  // of the identity number
    const char* safePassword;
    const char* cashaccount;
    bool adviser;
    const char* invitees;
};

// Each person is one name and one picture: the real name's surname is the one drawn on the
// picture (PictureSeed::avatarSurname of the user's avatar), and a consultant, whom buyers know
// by the user name (the consultant lists and the chat show it), is that name throughout.
const DemoUser kUsers[] = {
    {10001, "demo", "小趣", "邓伟", 1, "demo@example.com", "成都市武侯区天府大道北段1700号", "510107", "666666",
     "demo@example.com", false, nullptr},
    {10002, "buyer01", "看房达人", "梁娜", 0, nullptr, "成都市锦江区红星路三段1号", "510104", nullptr, nullptr, false,
     nullptr},
    {10003, "buyer02", "成都小萧", "萧磊", 1, "buyer02@example.com", "成都市成华区建设路55号", "510108", nullptr,
     nullptr, false, "10001"},
    {10004, UserSeed::kConsultant, UserSeed::kConsultant, UserSeed::kConsultant, 0, "adviser01@example.com",
     "成都市青羊区人民中路一段16号", "510105", "666666", "adviser01@example.com", true, nullptr},
};

}  // namespace

QList<qint64> UserSeed::userIds()
{
    QList<qint64> ids;
    for (const DemoUser& u : kUsers)
        ids.append(u.userid);
    return ids;
}

QChar UserSeed::identityCheckDigit(const QString& first17)
{
    return kit::IdentityCard::checkDigit(first17);
}

void UserSeed::seed(SeedContext& context) const
{
    static const QStringList prefixes = {QStringLiteral("138"), QStringLiteral("139"), QStringLiteral("186"),
                                         QStringLiteral("158"), QStringLiteral("189"), QStringLiteral("137")};
    SQLite::Statement insert(
        context.db,
        "INSERT INTO users (userid, username, tel, password, safepassword, nickname, headimg, sex, "
        "email, address, realname, idnumber, cashaccount, isadviser, invitees, email_proved) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString password = PasswordHash::of(QString::fromLatin1(kDemoPassword));
    // Each account's stored string has a salt of its own, even for the same password.
    QSet<QString> tels;
    for (const DemoUser& u : kUsers) {
        QString tel;
        do {
            tel = context.random.pick(prefixes) +
                QStringLiteral("%1").arg(static_cast<qulonglong>(context.random.below(100000000)), 8, 10,
                                         QLatin1Char('0'));
        } while (tels.contains(tel));
        tels.insert(tel);

        const QDate birthday = QDate(1975, 1, 1).addDays(context.random.between(0, 20 * 365));
        // The sequence number's last digit is odd for men and even for women.
        const qint64 sequence = context.random.between(0, 49) * 2 + 10 + (u.sex == 1 ? 1 : 0);
        const QString first17 = QString::fromLatin1(u.areaCode) + birthday.toString(QStringLiteral("yyyyMMdd")) +
            QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));

        int i = 1;
        insert.bind(i++, u.userid);
        insert.bind(i++, u.username);
        Sql::bind(insert, i++, tel);
        Sql::bind(insert, i++, PasswordHash::store(password));
        if (u.safePassword)
            Sql::bind(insert, i++, PasswordHash::store(PasswordHash::of(QString::fromLatin1(u.safePassword))));
        else
            insert.bind(i++);
        insert.bind(i++, u.nickname);
        Sql::bind(insert, i++, PictureSeed::pathFor(PictureKind::Avatar, u.userid));
        insert.bind(i++, u.sex);
        u.email ? insert.bind(i++, u.email) : insert.bind(i++);
        insert.bind(i++, u.address);
        insert.bind(i++, u.realname);
        Sql::bind(insert, i++, first17 + identityCheckDigit(first17));
        u.cashaccount ? insert.bind(i++, u.cashaccount) : insert.bind(i++);
        insert.bind(i++, u.adviser ? 1 : 0);
        u.invitees ? insert.bind(i++, u.invitees) : insert.bind(i++);
        // A mailbox counts as bound with the pay password where the account has one.
        insert.bind(i++, u.email && u.safePassword ? 1 : 0);
        insert.exec();
        insert.reset();
    }
}

std::vector<TimeColumn> UserSeed::timeColumns() const
{
    return {};
}

}  // namespace quvan::server
