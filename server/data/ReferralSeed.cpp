/*
 * Creates and fills the tables for customer referral and for prize sharing. In seed() the projects
 * open to referral come first, as referrals draw their ids, and the share activities come before
 * the shares and rewards that point to them. Project names and pictures are read from the projects
 * table, so the projects have to be seeded earlier. Amounts, names and ages come from
 * context.random in call order, which makes the order of the draws part of the result. Times count
 * back from context.epoch, and timeColumns() lists where they are stored.
 */
#include "ReferralSeed.h"

#include "KeeperSeed.h"
#include "ProjectSeed.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

namespace {

// Built once on the first call and returned by reference. Two referrals may draw the same name,
// which is allowed since only the phone number takes part in a unique key.
const QStringList& customerNames()
{
    static const QStringList names = {QStringLiteral("刘洋"), QStringLiteral("赵敏"), QStringLiteral("孙浩"),
                                      QStringLiteral("周杰"), QStringLiteral("吴芳"), QStringLiteral("郑强"),
                                      QStringLiteral("何静"), QStringLiteral("马超")};
    return names;
}

// The chosen text is stored as the activity's award, quoted in its content, and later copied into
// the rewards.
const QStringList& awards()
{
    static const QStringList list = {QStringLiteral("50元话费"), QStringLiteral("100元购物卡"),
                                     QStringLiteral("电影票两张"), QStringLiteral("500元购房抵用券")};
    return list;
}

}  // namespace

// The list counts from 0 and states from 1, so state 3 is at index 2. The order and the six
// entries go with the CHECK on referrals.state.
const QStringList& ReferralSeed::stateNames()
{
    static const QStringList names = {QStringLiteral("推荐成功"), QStringLiteral("客户到访"),
                                      QStringLiteral("客户认筹"), QStringLiteral("客户认购"),
                                      QStringLiteral("客户签约"), QStringLiteral("佣金发放")};
    return names;
}

// The unique keys shape what seed() may insert: a project once per referral type, a phone number
// once per referral project, and one share per user and activity. Existing tables are left as they
// are, so a changed column needs a new database or a migration.
void ReferralSeed::createTables(SQLite::Database& db)
{
    static const char* const statements[] = {
        "CREATE TABLE IF NOT EXISTS referral_projects (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), type INTEGER NOT NULL CHECK (type IN (1, 2)), commission TEXT NOT NULL, sortorder INTEGER "
        "NOT NULL, UNIQUE (hid, type))",
        "CREATE TABLE IF NOT EXISTS referrals (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
        "REFERENCES users(userid), referralid INTEGER NOT NULL REFERENCES referral_projects(id), cname TEXT NOT NULL, "
        "ctel TEXT NOT NULL, area INTEGER NOT NULL, housetype INTEGER NOT NULL, adutel TEXT, state INTEGER NOT NULL "
        "CHECK (state BETWEEN 1 AND 6), created_at INTEGER NOT NULL, UNIQUE (referralid, ctel))",
        "CREATE TABLE IF NOT EXISTS share_activities (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), title TEXT NOT NULL, award TEXT NOT NULL, looknum INTEGER NOT NULL, imgrul TEXT NOT NULL, "
        "shareurl TEXT, content TEXT NOT NULL, created_at INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS shares (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL REFERENCES "
        "users(userid), activityid INTEGER NOT NULL REFERENCES share_activities(id), looknum INTEGER NOT NULL, "
        "created_at INTEGER NOT NULL, UNIQUE (userid, activityid))",
        "CREATE TABLE IF NOT EXISTS share_rewards (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
        "REFERENCES users(userid), type INTEGER NOT NULL CHECK (type IN (1, 2)), activityid INTEGER NOT NULL "
        "REFERENCES share_activities(id), award TEXT NOT NULL, awardnumber INTEGER NOT NULL, created_at INTEGER NOT "
        "NULL)",
    };
    for (const char* statement : statements)
        db.exec(statement);
}

void ReferralSeed::seed(SeedContext& context) const
{
    // The INSERT statements prepared below compile only once their tables exist.
    createTables(context.db);
    SQLite::Database& db = context.db;

    // Every fourth 成都 project of each kind is open to referral, of both kinds for every eighth.
    SQLite::Statement open(
        db, "INSERT INTO referral_projects (id, hid, type, commission, sortorder) VALUES (?, ?, ?, ?, ?)");
    // Treats the residential, shop and office projects as one run of hids starting at kFirstHid,
    // so that n can step across all three kinds.
    const int chengdu = ProjectSeed::kChengduResidential + ProjectSeed::kChengduShops + ProjectSeed::kChengduOffices;
    int id = 0;
    for (int n = 0; n < chengdu; n += 4) {
        // Offset 0 gives ids 1 (type 2) and 2 (type 1), offset 4 only id 3 (type 2), offset 8 ids
        // 4 and 5. Type 2 comes first, so it also sorts first within a project.
        for (const int type : {2, 1}) {
            if (type == 1 && n % 8 != 0)
                continue;
            // Ids are counted here and not derived from n, which keeps them free of gaps although
            // some types are skipped. The referrals below rely on that when they draw an id.
            open.bind(1, ++id);
            open.bind(2, ProjectSeed::kFirstHid + n);
            open.bind(3, type);
            // Stored as wording, not as a number: a draw of 3 becomes "成交奖励3000元".
            Sql::bind(open, 4, QStringLiteral("成交奖励%1元").arg(context.random.between(1, 10) * 1000));
            open.bind(5, id);
            open.exec();
            open.reset();
        }
    }
    // The last id is also the number of rows, and therefore the upper bound for drawing a referral
    // project.
    const int referralProjects = id;

    // Customers the buyers referred; the demo user's reach every state.
    SQLite::Statement referral(db,
                               "INSERT INTO referrals (userid, referralid, cname, ctel, area, housetype, adutel, "
                               "state, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // One referral to create: who made it and how far the customer got. The rest of the row is
    // drawn or computed in the loop.
    struct Plan {
        int userid;
        int state;
    };
    const Plan plans[] = {{KeeperSeed::kDemoUser, 1},
                          {KeeperSeed::kDemoUser, 2},
                          {KeeperSeed::kDemoUser, 3},
                          {KeeperSeed::kDemoUser, 4},
                          {KeeperSeed::kDemoUser, 5},
                          {KeeperSeed::kDemoUser, 6},
                          {10002, 2},
                          {10003, 1}};
    int serial = 0;
    for (const Plan& plan : plans) {
        referral.bind(1, plan.userid);
        referral.bind(2, static_cast<int>(context.random.between(1, referralProjects)));
        Sql::bind(referral, 3, context.random.pick(customerNames()));
        // The serial makes each number different, so UNIQUE (referralid, ctel) holds even when two
        // plans draw the same project. The first suffix is 28000000 + 7919 = 28007919, the eighth
        // 28063352, both eight digits long.
        Sql::bind(referral, 4, QStringLiteral("139%1").arg(28000000 + ++serial * 7919, 8, 10, QLatin1Char('0')));
        // The two draws stay within the list positions of the referral form, 0 to 7 for area and 0
        // to 3 for house type.
        referral.bind(5, static_cast<int>(context.random.between(0, 7)));
        referral.bind(6, static_cast<int>(context.random.between(0, 3)));
        // An analyst's phone exists from state 2 on. The explicit NULL matters because reset()
        // keeps bindings: the last plan, in state 1, would otherwise store the phone of the plan
        // before it.
        if (plan.state >= 2)
            Sql::bind(referral, 7, QStringLiteral("028-8%1").arg(context.random.between(1000000, 9999999)));
        else
            referral.bind(7);
        referral.bind(8, plan.state);
        referral.bind(9, static_cast<int64_t>(context.epoch - context.random.between(3 * kDay, 60 * kDay)));
        referral.exec();
        referral.reset();
    }

    // Prize-share activities of 成都 residential projects.
    SQLite::Statement activity(db,
                               "INSERT INTO share_activities (id, hid, title, award, looknum, imgrul, shareurl, "
                               "content, created_at) SELECT ?, hid, name || ?, ?, ?, imgurl, ?, ?, ? FROM projects "
                               "WHERE hid = ?");
    constexpr int kActivities = 8;
    for (int n = 1; n <= kActivities; ++n) {
        // Held in a variable because the award column and the content text must name the same
        // prize.
        const QString award = context.random.pick(awards());
        // Parameter 2 is a suffix appended to the project's name and parameter 8 selects the
        // project, whose hid and picture are copied along. A hid without a project would insert no
        // row and raise no error.
        activity.bind(1, n);
        Sql::bind(activity, 2, QStringLiteral("分享有礼"));
        Sql::bind(activity, 3, award);
        activity.bind(4, static_cast<int>(context.random.between(20, 3000)));
        // Activities 4 and 8 have no page, so their shareurl is NULL.
        if (n % 4 == 0)
            activity.bind(5);
        else
            Sql::bind(activity, 5, QStringLiteral("app/html/share.html?id=%1").arg(n));
        QString content = QStringLiteral("把楼盘分享给朋友，朋友浏览满十次即可获得%1。").arg(award);
        // Activities 3 and 6 get the long terms, so that both short and long contents occur.
        if (n % 3 == 0)
            content +=
                QStringLiteral("活动期间每位用户限领一次，奖品数量有限，先到先得；分享内容须为楼盘活动页面，"
                               "浏览次数以系统统计为准。如发现刷量等违规行为，主办方有权取消其获奖资格。奖品将在"
                               "活动结束后十五个工作日内发放，话费直接充入注册手机号，实物奖品需到售楼部凭身份证领"
                               "取。本活动最终解释权归主办方所有，如有疑问请致电售楼部咨询。感谢您对本楼盘的关注与"
                               "支持，祝您早日找到理想的家。活动咨询时间为每天上午九点至下午六点，节假日照常，"
                               "欢迎到售楼部实地参观样板间。");
        Sql::bind(activity, 6, content);
        // Activities lie two days apart, with higher ids older: 1 is two days before the epoch, 8
        // is sixteen.
        activity.bind(7, static_cast<int64_t>(context.epoch - n * 2 * kDay));
        // Several activities may draw the same project; the table has no unique key on hid.
        activity.bind(
            8, ProjectSeed::kFirstHid + static_cast<int>(context.random.below(ProjectSeed::kChengduResidential)));
        activity.exec();
        activity.reset();
    }

    // The demo user has shared three activities and earned rewards of both kinds.
    SQLite::Statement share(db, "INSERT INTO shares (userid, activityid, looknum, created_at) VALUES (?, ?, ?, ?)");
    // The award is copied from the activity row, so a reward names the prize its activity
    // promised.
    SQLite::Statement reward(db,
                             "INSERT INTO share_rewards (userid, type, activityid, award, awardnumber, created_at) "
                             "SELECT ?, ?, id, award, ?, ? FROM share_activities WHERE id = ?");
    // These ids must lie within 1 to kActivities, or the reward's SELECT finds nothing to insert.
    for (const int activityId : {1, 2, 3}) {
        const qint64 at = context.epoch - context.random.between(kDay, 10 * kDay);
        share.bind(1, KeeperSeed::kDemoUser);
        share.bind(2, activityId);
        share.bind(3, static_cast<int>(context.random.between(0, 40)));
        share.bind(4, static_cast<int64_t>(at));
        share.exec();
        share.reset();
        reward.bind(1, KeeperSeed::kDemoUser);
        // Activity 3 yields the drawn prize (type 2), 1 and 2 the rewards for sharing.
        reward.bind(2, activityId == 3 ? 2 : 1);
        reward.bind(3, static_cast<int>(context.random.between(1, 3)));
        // A share is at least one day old, so a reward one day later does not pass the epoch.
        reward.bind(4, static_cast<int64_t>(at + kDay));
        reward.bind(5, activityId);
        reward.exec();
        reward.reset();
    }
}

// Covers the four tables here that have a time column; referral_projects has none.
std::vector<TimeColumn> ReferralSeed::timeColumns() const
{
    return {
        {"referrals", "created_at", TimeForm::Seconds},
        {"shares", "created_at", TimeForm::Seconds},
        {"share_rewards", "created_at", TimeForm::Seconds},
        {"share_activities", "created_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
