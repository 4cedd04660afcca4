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
        const char* name;
        const char* signature;
        const char* explain;
    };
    static const Adviser advisers[] = {
        {1, "李婷", "用心帮您找到合适的家", "八年成都新房置业经验，熟悉城南、城西板块。"},
        {2, "王磊", "买房不踩坑，专业有保障", "擅长首套刚需与改善型住房的选房和贷款方案。"},
        {3, "陈静", "您的私人购房管家", "长期跟踪天府新区、高新区楼盘动态与价格走势。"},
    };
    SQLite::Statement insert(context.db,
                             "INSERT INTO advisers (id, name, avatar, phone, signature, explain, maxcount) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Adviser& a : advisers) {
        insert.bind(1, a.id);
        insert.bind(2, a.name);
        Sql::bind(insert, 3, PictureSeed::pathFor(PictureKind::Avatar, a.id));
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
