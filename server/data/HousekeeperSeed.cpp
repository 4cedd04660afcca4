/*
 * Writes housekeeper messages of each kind: a few recent ones and a few older ones without a user,
 * then one for the demo user. Counts, ages and texts are all drawn from context.random, so the
 * order of the calls is part of the result. The age is drawn as an argument, before add() draws
 * the text.
 */
#include "HousekeeperSeed.h"

#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>

namespace quvan::server {

namespace {

// Title and content are paired by index, so both lists need the same length: one index, drawn from
// the size of titles, is used for both.
struct MessageKind {
    int type;
    QStringList titles;
    QStringList contents;
};

QList<MessageKind> kinds()
{
    return {
        {1,
         {QStringLiteral("您关注的楼盘有新的价格动态"), QStringLiteral("您关注的楼盘即将开盘"),
          QStringLiteral("购房助手为您推荐了新楼盘")},
         {QStringLiteral("楼盘均价较上月有所调整，点击查看详情。"),
          QStringLiteral("开盘时间已确定，提前了解认筹与优惠信息。"),
          QStringLiteral("根据您的关注为您挑选了几个同板块的新盘。")}},
        {2,
         {QStringLiteral("您的委托找房有了新的推荐"), QStringLiteral("找房报告已生成"),
          QStringLiteral("置业顾问已接受您的委托")},
         {QStringLiteral("顾问根据您的需求推荐了符合条件的楼盘。"),
          QStringLiteral("您委托的找房需求已整理成报告，请查看。"),
          QStringLiteral("顾问将在24小时内与您联系，请保持电话畅通。")}},
        {5,
         {QStringLiteral("新的购房红包活动开始啦"), QStringLiteral("您有一个红包即将过期"),
          QStringLiteral("分享楼盘赢红包")},
         {QStringLiteral("参与活动即可领取购房红包，数量有限。"), QStringLiteral("红包将于三天后过期，请尽快使用。"),
          QStringLiteral("分享您喜欢的楼盘给好友，即有机会获得红包奖励。")}},
    };
}

}  // namespace

void HousekeeperSeed::seed(SeedContext& context) const
{
    constexpr qint64 hour = 3600;
    constexpr qint64 day = 24 * hour;
    constexpr int demoUser = 10001;
    SQLite::Statement insert(context.db,
                             "INSERT INTO housekeeper_messages (userid, type, title, content, created_at) "
                             "VALUES (?, ?, ?, ?, ?)");
    // Without a userid the column is set to NULL explicitly. reset() keeps bound values, so the
    // first message of type 2 would otherwise go to user 10001, left over from the last of type 1.
    auto add = [&](const MessageKind& kind, std::optional<int> userid, qint64 age) {
        if (userid)
            insert.bind(1, *userid);
        else
            insert.bind(1);
        insert.bind(2, kind.type);
        const auto index = static_cast<qsizetype>(context.random.below(static_cast<std::uint64_t>(kind.titles.size())));
        Sql::bind(insert, 3, kind.titles[index]);
        Sql::bind(insert, 4, kind.contents[index]);
        insert.bind(5, static_cast<int64_t>(context.epoch - age));
        insert.exec();
        insert.reset();
    };
    for (const MessageKind& kind : kinds()) {
        const int recent = static_cast<int>(context.random.between(1, 3));
        for (int n = 0; n < recent; ++n)
            add(kind, std::nullopt, context.random.between(1 * hour, 40 * hour));
        const int older = static_cast<int>(context.random.between(2, 4));
        // Ages run from 1 to 40 hours or from 3 to 30 days. Nothing falls in between, so a begin
        // time two days back separates the two groups cleanly.
        for (int n = 0; n < older; ++n)
            add(kind, std::nullopt, context.random.between(3 * day, 30 * day));
        add(kind, demoUser, context.random.between(1 * hour, 40 * hour));
    }
}

std::vector<TimeColumn> HousekeeperSeed::timeColumns() const
{
    return {
        {"housekeeper_messages", "created_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
