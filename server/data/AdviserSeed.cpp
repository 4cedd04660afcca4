/*
 * Inserts three advisers whose names and texts are written out here, while the phone number and
 * maxcount are drawn from the context's generator.
 */
#include "AdviserSeed.h"
#include "PictureSeed.h"

#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

void AdviserSeed::seed(SeedContext& context) const
{
    struct Adviser {
        int id;
        const char* givenName;
        const char* signature;
        const char* explain;
    };
    static const Adviser advisers[] = {
        {1, "婷", "用心帮您找到合适的家", "八年成都新房置业经验，熟悉城南、城西板块。"},
        {2, "磊", "买房不踩坑，专业有保障", "擅长首套刚需与改善型住房的选房和贷款方案。"},
        {3, "静", "您的私人购房管家", "长期跟踪天府新区、高新区楼盘动态与价格走势。"},
    };
    SQLite::Statement insert(context.db,
                             "INSERT INTO advisers (id, name, avatar, phone, signature, explain, maxcount) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Adviser& a : advisers) {
        // The surname is the one drawn on the adviser's picture.
        const QString avatar = PictureSeed::pathFor(PictureKind::Avatar, a.id);
        // Picture numbers start at 1, so the id is shifted to 0 before the modulo and back after
        // it: with 12 pictures, id 12 gives 12 and id 13 wraps to 1. The result must match the
        // picture pathFor() picks, or name and picture would show different surnames.
        const int avatarNumber = static_cast<int>((a.id - 1) % PictureSeed::count(PictureKind::Avatar)) + 1;
        insert.bind(1, a.id);
        Sql::bind(insert, 2, PictureSeed::avatarSurname(avatarNumber) + QString::fromUtf8(a.givenName));
        Sql::bind(insert, 3, avatar);
        // The drawn number is padded with zeros to seven digits, so the part after the dash has
        // eight: 1234 gives 028-80001234.
        Sql::bind(insert, 4,
                  QStringLiteral("028-8%1").arg(static_cast<qulonglong>(context.random.below(10000000)), 7, 10,
                                                QLatin1Char('0')));
        insert.bind(5, a.signature);
        insert.bind(6, a.explain);
        insert.bind(7, static_cast<int>(context.random.between(30, 80)));
        insert.exec();
        insert.reset();
    }
}

std::vector<TimeColumn> AdviserSeed::timeColumns() const
{
    return {};
}

}  // namespace quvan::server
