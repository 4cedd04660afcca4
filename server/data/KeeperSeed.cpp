/*
 * Seeds the house-hunting side of the assistant: the tags, several delegations with their progress
 * messages and report projects, the demo user's chosen analyst, and two assistant threads. seed()
 * creates its own tables first, then inserts parents before children, passing each new row id on
 * to the rows that refer to it. Assistant messages copy names and pictures out of advisers and
 * users, so those rows must exist beforehand. Everything random comes from context.random in a
 * fixed order, and an added or dropped draw changes all that follow.
 */
#include "KeeperSeed.h"

#include "PictureSeed.h"
#include "ProjectSeed.h"
#include "server/Analyst.h"
#include "server/Sql.h"
#include "server/routes/AssistantRoutes.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

namespace {

// The position gives a tag its id and sort order, both from 1. Delegations store the texts joined
// by commas, so a tag must not contain one.
const QStringList& tags()
{
    static const QStringList list = {
        QStringLiteral("地铁沿线"), QStringLiteral("学区房"), QStringLiteral("小户型"), QStringLiteral("三居室"),
        QStringLiteral("精装修"),   QStringLiteral("低总价"), QStringLiteral("现房"),   QStringLiteral("品牌开发商"),
        QStringLiteral("公园旁"),   QStringLiteral("改善型"), QStringLiteral("投资"),   QStringLiteral("近商圈"),
    };
    return list;
}

const QStringList& needs()
{
    static const QStringList list = {
        QStringLiteral("预算150万以内，希望离公司近一些。"),
        QStringLiteral("家里有老人，想要低楼层带电梯的。"),
        QStringLiteral("孩子明年上小学，优先考虑对口学校。"),
        QStringLiteral(""),
    };
    return list;
}

// The type is stored as it stands with each message; the question and the answer at the end of
// seed() use 8 and 9.
struct Note {
    int type;
    const char* text;
};

// The assistant's own thread: price moves, offers, evaluations, openings, plain notes and reading tips.
const Note kAssistantNotes[] = {
    {10, "欢迎使用购房助手，关注楼盘后我们会第一时间把动态告诉您。"},
    {2, "您关注的板块本月新房均价小幅回落，部分楼盘推出特价房源。"},
    {3, "本周末多个楼盘推出团购优惠，报名即可享受额外折扣。"},
    {4, "分析师对城南三个在售楼盘做了对比测评，交通与配套各有优势。"},
    {5, "近期将有两个楼盘开盘，认筹需携带身份证与银行卡。"},
    {6, "本周楼市要闻，分析师为您挑选了几篇值得一读的文章。"},
    {7, "买房前先看懂这张图，少走弯路。"},
};

}  // namespace

// Can run on a database that already has the tables. Each table comes after those of this list it
// refers to, and the CHECK on hunt_messages limits type to the three stages seed() writes.
void KeeperSeed::createTables(SQLite::Database& db)
{
    static const char* const statements[] = {
        "CREATE TABLE IF NOT EXISTS delegation_tags (id INTEGER PRIMARY KEY, tag TEXT NOT NULL UNIQUE, "
        "sortorder INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS hunt_delegations (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
        "REFERENCES users(userid), tags TEXT NOT NULL, otherneeds TEXT NOT NULL, adviserid INTEGER REFERENCES "
        "advisers(id), created_at INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS hunt_delegations_user ON hunt_delegations(userid)",
        "CREATE TABLE IF NOT EXISTS hunt_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, delegationid INTEGER NOT "
        "NULL REFERENCES hunt_delegations(id), type INTEGER NOT NULL CHECK (type = 1 OR type = 2 OR type = 3), pic "
        "TEXT, "
        "created_at INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS hunt_report_projects (messageid INTEGER NOT NULL REFERENCES hunt_messages(id), "
        "hid INTEGER NOT NULL REFERENCES projects(hid), sortorder INTEGER NOT NULL, PRIMARY KEY (messageid, hid))",
    };
    for (const char* statement : statements)
        db.exec(statement);
}

void KeeperSeed::seed(SeedContext& context) const
{
    createTables(context.db);
    SQLite::Database& db = context.db;

    // A plain INSERT with fixed ids: delegation_tags has to be empty, or id 1 collides.
    SQLite::Statement tag(db, "INSERT INTO delegation_tags (id, tag, sortorder) VALUES (?, ?, ?)");
    for (int n = 0; n < tags().size(); ++n) {
        tag.bind(1, n + 1);
        Sql::bind(tag, 2, tags()[n]);
        tag.bind(3, n + 1);
        tag.exec();
        tag.reset();
    }

    SQLite::Statement delegation(db,
                                 "INSERT INTO hunt_delegations (userid, tags, otherneeds, adviserid, created_at) "
                                 "VALUES (?, ?, ?, ?, ?)");
    SQLite::Statement stage(db, "INSERT INTO hunt_messages (delegationid, type, pic, created_at) VALUES (?, ?, ?, ?)");
    SQLite::Statement project(db, "INSERT INTO hunt_report_projects (messageid, hid, sortorder) VALUES (?, ?, ?)");
    // Each buyer's delegations, oldest first; the demo user's reach each stage once.
    struct Plan {
        int userid;
        // The number of messages written, with types 1 up to this value; only a plan with 3 gets a
        // report.
        int stages;
    };
    const Plan plans[] = {{kDemoUser, 3}, {kDemoUser, 2}, {kDemoUser, 1}, {10002, 3}, {10003, 1}};
    qint64 age = 20 * kDay;
    for (const Plan& plan : plans) {
        // The age shrinks with every plan, so each delegation is newer than the one before.
        age -= context.random.between(1 * kDay, 5 * kDay);
        const qint64 made = context.epoch - age;
        delegation.bind(1, plan.userid);
        // The count is drawn first, then the tags. The list is kept for the report below, which
        // needs the separate tags and not the joined text.
        const QStringList wanted = context.random.sample(tags(), static_cast<int>(context.random.between(2, 4)));
        Sql::bind(delegation, 2, wanted.join(','));
        Sql::bind(delegation, 3, context.random.pick(needs()));
        // A buyer's reports come from the analyst the buyer chose (the demo user's, below); one
        // who chose none has them from the house assistant. The draw that once picked an analyst
        // here stays, so that every later draw of the seed stays as it was.
        context.random.between(1, 3);
        // The NULL has to be bound, because the statement keeps its values over reset(): buyer
        // 10002 would otherwise inherit the analyst of the demo user's plan before.
        plan.userid == kDemoUser ? delegation.bind(4, kDemoAnalyst) : delegation.bind(4);
        delegation.bind(5, static_cast<int64_t>(made));
        delegation.exec();
        delegation.reset();
        // Read before the stage inserts, which would replace it with the id of a message.
        const qint64 delegationId = db.getLastInsertRowid();
        for (int type = 1; type <= plan.stages; ++type) {
            stage.bind(1, static_cast<int64_t>(delegationId));
            stage.bind(2, type);
            // Only the report has a picture, numbered from its delegation: id 1 takes banner 41.
            // The other stages clear what an earlier report left bound.
            if (type == 3)
                Sql::bind(stage, 3, PictureSeed::pathFor(PictureKind::Banner, 40 + delegationId));
            else
                stage.bind(3);
            // Stages are half a day apart: the first at the time of the delegation, the second
            // half a day later, the third after a full day.
            stage.bind(4, static_cast<int64_t>(made + (type - 1) * kDay / 2));
            stage.exec();
            stage.reset();
            if (type != 3)
                continue;
            // Taken before the project inserts below move the last row id on.
            const qint64 report = db.getLastInsertRowid();
            // The report recommends what the analyst would for these needs. The draw that once
            // picked its projects stays, so that every later draw of the seed stays as it was.
            context.random.between(0, ProjectSeed::kChengduResidential - 4);
            int order = 0;
            // The order of the returned ids becomes the sort order, from 1. An id may appear only
            // once in a report, as message and project together are the primary key.
            for (const qint64 hid : AssistantRoutes::projectsForTags(db, wanted, Analyst::kReportProjects)) {
                project.bind(1, static_cast<int64_t>(report));
                project.bind(2, static_cast<int64_t>(hid));
                project.bind(3, ++order);
                project.exec();
                project.reset();
            }
        }
    }

    // The demo user chose an analyst before the first delegation; the other buyers have chosen none.
    SQLite::Statement choice(db, "INSERT INTO adviser_choices (userid, adviserid, chosen_at) VALUES (?, ?, ?)");
    choice.bind(1, kDemoUser);
    choice.bind(2, kDemoAnalyst);
    // The first delegation is 15 to 19 days old after its draw, so a choice made 20 days back
    // comes before it.
    choice.bind(3, static_cast<double>(context.epoch - 20 * kDay));
    choice.exec();

    // The demo user's assistant thread, and one answered question.
    SQLite::Statement note(db,
                           "INSERT INTO assistant_messages (userid, thread, type, content, name, avatar, "
                           "created_at) SELECT ?, ?, ?, ?, a.name, a.avatar, ? FROM advisers a WHERE a.id = ?");
    // Name and avatar are read from the adviser's row at the moment of the insert. If no adviser
    // has that id, the SELECT yields no row and nothing is stored, without an error.
    auto addNote = [&](int userid, int thread, int type, const QString& text, qint64 at, int adviser) {
        note.bind(1, userid);
        note.bind(2, thread);
        note.bind(3, type);
        Sql::bind(note, 4, text);
        note.bind(5, static_cast<int64_t>(at));
        note.bind(6, adviser);
        note.exec();
        note.reset();
    };
    qint64 at = context.epoch - 10 * kDay;
    for (const Note& n : kAssistantNotes) {
        // Adds up from note to note, so the thread keeps the order of the array.
        at += context.random.between(kHour, 2 * kDay);
        addNote(kDemoUser, 0, n.type, QString::fromUtf8(n.text), at, kDemoAnalyst);
    }
    // The question carries the user's own name: the nickname, or the username where that is NULL.
    // A missing headimg becomes empty text. As with the notes, an unknown userid inserts nothing.
    SQLite::Statement question(db,
                               "INSERT INTO assistant_messages (userid, thread, type, content, name, avatar, "
                               "created_at) SELECT userid, 1, 8, ?, ifnull(nickname, username), "
                               "ifnull(headimg, ''), ? FROM users WHERE userid = ?");
    Sql::bind(question, 1, QStringLiteral("请问首付三成的话月供大概多少？"));
    question.bind(2, static_cast<int64_t>(context.epoch - 2 * kDay));
    question.bind(3, kDemoUser);
    question.exec();
    // Placed two hours after the question and in the same thread, 1, so that it reads as the
    // reply; the notes above are in thread 0.
    addNote(kDemoUser, 1, 9, QStringLiteral("以总价120万、贷款30年计算，月供约4500元，具体以银行审批为准。"),
            context.epoch - 2 * kDay + 2 * kHour, kDemoAnalyst);
}

// Covers the four tables seed() writes times to; delegation_tags and hunt_report_projects have
// none.
std::vector<TimeColumn> KeeperSeed::timeColumns() const
{
    return {
        {"adviser_choices", "chosen_at", TimeForm::Seconds},
        {"assistant_messages", "created_at", TimeForm::Seconds},
        {"hunt_delegations", "created_at", TimeForm::Seconds},
        {"hunt_messages", "created_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
