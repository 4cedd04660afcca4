/*
 * Answers the buyer's housekeeper screens from the SQLite database: message counts, the house-hunt
 * delegation form and its history, the combined feed, followed projects and the buyer's analyst. A
 * submitted delegation is one row in hunt_delegations plus stage rows in hunt_messages; the
 * history list and the feed both read those stages through the same columns and joins and shape
 * them with huntMessage, so a stage looks alike in both. Followed projects are favourites rows of
 * type 1, which recommendedProject turns into the form sent out. Whom the buyer deals with is
 * decided in one place, analystOf, for the form, the list, the feed and the adviser page.
 */
#include "HousekeeperRoutes.h"

#include "AssistantRoutes.h"
#include "ProjectRows.h"
#include "RedPacketRoutes.h"
#include "server/Analyst.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerKeys.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>

#include <limits>

namespace quvan::server {

using kit::Value;

namespace {

// The most messages the feed takes from one table: five hunt stages and five red-packet messages,
// but four stored assistant messages, as the feed adds a block of its own to those.
constexpr int kFeedMessages = 5;

// Counts the messages newer than `time` for each of three types. Nothing is marked as read on the
// server, so the count falls only when the caller sends a later `time`. A message with no userid
// is meant for everybody and counts for every caller.
ApiOutcome unreadCounts(ApiCall& call)
{
    // Without a `time` the bound is the smallest qint64, so `created_at > ?2` lets the whole
    // history through.
    qint64 since = std::numeric_limits<qint64>::min();
    const QString time = call.request.text(QStringLiteral("time"));
    if (!time.isEmpty()) {
        const auto parsed = ServerTime::parse(time);
        if (!parsed)
            return ApiOutcome::refuse(QStringLiteral("时间格式不正确"));
        since = *parsed;
    }
    const std::optional<qint64> user = call.callerIfNamed();
    SQLite::Statement count(call.db,
                            "SELECT count(*) FROM housekeeper_messages WHERE type = ?1 AND created_at > ?2 "
                            "AND (userid IS NULL OR userid = ?3)");
    Value rows = Value::array();
    for (const int type : {1, 2, 5}) {
        count.bind(1, type);
        count.bind(2, static_cast<int64_t>(since));
        // With no user ?3 becomes NULL, and `userid = NULL` is true for no row in SQL, so just the
        // messages for everybody are counted.
        if (user)
            count.bind(3, static_cast<int64_t>(*user));
        else
            count.bind(3);
        // An aggregate without GROUP BY yields exactly one row, so a type with no messages is
        // still sent, with a count of 0.
        count.executeStep();
        rows.append(
            Value::dictionary({{QStringLiteral("type"), type},
                               {QStringLiteral("count"), static_cast<long long>(count.getColumn(0).getInt64())}}));
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // type needs this first.
        count.reset();
    }
    return ApiOutcome::ok(rows);
}

// The tag's text goes out under the key `tags`. The form must send back that text, not the id,
// because submitDelegation looks tags up by their text.
ApiOutcome delegationTags(ApiCall& call)
{
    SQLite::Statement rows(call.db, "SELECT id, tag FROM delegation_tags ORDER BY sortorder");
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("id"), QString::number(rows.getColumn(0).getInt64())},
                                       {QStringLiteral("tags"), Sql::text(rows.getColumn(1))}}));
    }
    return ApiOutcome::ok(list);
}

// Stores a delegation, its first stage and a notice to the buyer, then passes it to the analyst
// service. All the checks on the input come before the first insert, so a refused form leaves no
// rows behind.
ApiOutcome submitDelegation(ApiCall& call)
{
    const qint64 user = call.caller();
    QStringList chosen;
    SQLite::Statement known(call.db, "SELECT 1 FROM delegation_tags WHERE tag = ?");
    // The tags come as one comma-separated text. Empty parts are dropped, blanks around a tag are
    // trimmed and a repeated tag is kept once, in the order first named: with A and B known, "A,
    // B,,A" is stored as "A,B". One unknown tag refuses the whole form.
    for (const QString& part : call.request.text(QStringLiteral("tags")).split(u',', Qt::SkipEmptyParts)) {
        const QString tag = part.trimmed();
        Sql::bind(known, 1, tag);
        const bool exists = known.executeStep();
        // Reset before the possible return and before the next round binds again; the answer is
        // already kept in `exists`.
        known.reset();
        if (!exists)
            return ApiOutcome::refuse(QStringLiteral("找房标签不存在"));
        if (!chosen.contains(tag))
            chosen << tag;
    }
    if (chosen.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请选择找房需求"));
    const QString needs =
        call.storedText(QStringLiteral("otherneeds"), QStringLiteral("其他需求"), kit::TypedText::Lines::Many);
    // QString::size counts UTF-16 units, so an emoji outside the basic plane takes two of the
    // allowed characters.
    if (needs.size() > HousekeeperRoutes::kMaxOtherNeeds)
        return ApiOutcome::refuse(QStringLiteral("其他需求不能超过%1字").arg(HousekeeperRoutes::kMaxOtherNeeds));

    // Read once, so that the delegation and its first stage carry the same time.
    const qint64 now = ServerTime::now();
    // The delegation is arranged with the buyer's analyst; a buyer who has none yet gets the one
    // who answers the buyer's questions until they choose (the first), who is then theirs.
    SQLite::Statement delegation(call.db,
                                 "INSERT INTO hunt_delegations (userid, tags, otherneeds, adviserid, created_at) "
                                 "VALUES (?, ?, ?, ?, ?)");
    delegation.bind(1, static_cast<int64_t>(user));
    Sql::bind(delegation, 2, chosen.join(u','));
    Sql::bind(delegation, 3, needs);
    if (const auto analyst = HousekeeperRoutes::analystOf(call.db, user)) {
        delegation.bind(4, static_cast<int64_t>(*analyst));
    } else {
        // min(id) over an empty table still gives a row, holding NULL, so it is the isNull check
        // that notices there are no advisers. The delegation is then stored without one, and
        // analystOf passes over it.
        SQLite::Statement first(call.db, "SELECT min(id) FROM advisers");
        if (first.executeStep() && !first.getColumn(0).isNull())
            delegation.bind(4, static_cast<int64_t>(first.getColumn(0).getInt64()));
        else
            delegation.bind(4);
    }
    delegation.bind(5, static_cast<int64_t>(now));
    delegation.exec();
    // Must be read before the next insert, which replaces the connection's last row id with its
    // own.
    const qint64 id = call.db.getLastInsertRowid();
    // The history list and the feed start from hunt_messages, so a delegation without this first
    // stage would appear in neither.
    SQLite::Statement stage(call.db, "INSERT INTO hunt_messages (delegationid, type, created_at) VALUES (?, 1, ?)");
    stage.bind(1, static_cast<int64_t>(id));
    stage.bind(2, static_cast<int64_t>(now));
    stage.exec();
    // Type 2 is among the types unreadCounts reports, so the buyer's count goes up with this
    // notice.
    HousekeeperRoutes::notify(call.db, user, 2, QStringLiteral("委托找房已提交"),
                              QStringLiteral("我们正在为您安排购房顾问，请保持电话畅通。"));
    // Comes last, when the delegation and its first stage are already in the tables. Without an
    // analyst service the delegation simply stays at that stage.
    if (call.analyst)
        call.analyst->takeUp(user, id);
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(id)}}),
                          QStringLiteral("委托提交成功"));
}

// A delegation stage of one row of hunt_messages joined with its delegation and analyst.
const char* const kHuntColumns =
    "m.id, m.type, m.created_at, d.tags, d.otherneeds, ifnull(a.name, ''), ifnull(a.avatar, ''), m.pic";
// The analyst is joined with LEFT JOIN because adviserid may be NULL; an inner join would make
// such a delegation vanish from the list. The name and avatar then come out as empty texts through
// the ifnull in kHuntColumns.
const char* const kHuntJoins =
    "FROM hunt_messages m JOIN hunt_delegations d ON d.id = m.delegationid LEFT JOIN advisers a ON a.id = d.adviserid";

// The report picture goes out as a full address on this server, as the report cells load it.
QString pictureAddress(const ApiCall& call, const QString& path)
{
    // An empty path stays empty; with the site root in front it would look like the address of a
    // picture.
    return path.isEmpty() ? path : call.siteRoot() + path;
}

// Shapes one stage for the app. The row is read by position, so the indexes here must stay in step
// with the order of kHuntColumns. The viewer matters only for the `isattention` mark of a report's
// projects.
Value huntMessage(const ApiCall& call, SQLite::Statement& row, std::optional<qint64> viewer)
{
    SQLite::Database& db = call.db;
    const qint64 id = row.getColumn(0).getInt64();
    const int type = row.getColumn(1).getInt();
    Value message = Value::dictionary({
        {QStringLiteral("id"), QString::number(id)},
        {QStringLiteral("type"), type},
        {QStringLiteral("datetime"), ServerTime::format(row.getColumn(2).getInt64())},
        {QStringLiteral("tags"), Sql::text(row.getColumn(3))},
        {QStringLiteral("otherneeds"), Sql::text(row.getColumn(4))},
        {QStringLiteral("name"), Sql::text(row.getColumn(5))},
        {QStringLiteral("avatar"), Sql::text(row.getColumn(6))},
        {QStringLiteral("pic"),
         row.getColumn(7).isNull() ? Value::null() : Value(pictureAddress(call, Sql::text(row.getColumn(7))))},
    });
    // A stage of type 3 is a report, and it has no id of its own: the message id serves as the
    // report id, for the share code and for the rows of hunt_report_projects alike.
    if (type == 3) {
        message.set(QStringLiteral("reportid"), QString::number(id));
        message.set(QStringLiteral("attentionid"), QString::number(id));
        message.set(QStringLiteral("sharecode"), HousekeeperRoutes::reportShareCode(db, id));
        Value projects = Value::array();
        SQLite::Statement hids(db, "SELECT hid FROM hunt_report_projects WHERE messageid = ? ORDER BY sortorder");
        hids.bind(1, static_cast<int64_t>(id));
        while (hids.executeStep()) {
            // A listed project that can no longer be found is left out, so the collection may be
            // shorter than the report's rows.
            if (auto project = HousekeeperRoutes::recommendedProject(db, hids.getColumn(0).getInt64(), viewer)) {
                project->set(QStringLiteral("attentionid"), QString::number(id));
                projects.append(*project);
            }
        }
        message.set(QStringLiteral("findhousecollection"), projects);
    }
    return message;
}

// The running red-packet activity the delegation list advertises.
void addRedPacketBanner(SQLite::Database& db, Value& data)
{
    SQLite::Statement running(db,
                              "SELECT id, activetitle FROM red_packet_activities WHERE ends_at > ? ORDER BY "
                              "starts_at DESC, id LIMIT 1");
    running.bind(1, static_cast<int64_t>(ServerTime::now()));
    const bool any = running.executeStep();
    // All three keys are sent even when no activity is found, as false and two empty texts. The
    // columns are read only when there is a row, since SQLiteCpp throws on a column read without
    // one.
    data.set(QStringLiteral("isredpackets"), any);
    data.set(QStringLiteral("id"), any ? QString::number(running.getColumn(0).getInt64()) : QString());
    data.set(QStringLiteral("title"), any ? Sql::text(running.getColumn(1)) : QString());
}

// Pages through the stages of all the buyer's delegations together, newest first, so one page may
// mix stages of several delegations.
ApiOutcome delegationList(ApiCall& call)
{
    const qint64 user = call.caller();
    const Paging paging = Paging::from(call.request, 5);
    // A stage dated ahead of now stays hidden until its time comes. The count needs the same
    // condition as the rows below, or the total would promise stages that no page shows.
    SQLite::Statement total(call.db,
                            "SELECT count(*) FROM hunt_messages m JOIN hunt_delegations d ON d.id = "
                            "m.delegationid WHERE d.userid = ? AND m.created_at <= ?");
    total.bind(1, static_cast<int64_t>(user));
    total.bind(2, static_cast<int64_t>(ServerTime::now()));
    total.executeStep();
    // The id settles the order of stages from the same second; without it a stage could turn up on
    // two pages or on none.
    SQLite::Statement rows(call.db,
                           QStringLiteral("SELECT %1 %2 WHERE d.userid = ? AND m.created_at <= ? ORDER BY "
                                          "m.created_at DESC, m.id DESC LIMIT ? OFFSET ?")
                               .arg(QLatin1String(kHuntColumns), QLatin1String(kHuntJoins))
                               .toStdString());
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, static_cast<int64_t>(ServerTime::now()));
    rows.bind(3, paging.size);
    rows.bind(4, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(huntMessage(call, rows, user));
    Value data = paging.wrap(list, total.getColumn(0).getInt64());
    addRedPacketBanner(call.db, data);
    // True when analystOf finds somebody, whether chosen by the buyer or taken from a delegation.
    data.set(QStringLiteral("isshow"), HousekeeperRoutes::analystOf(call.db, user).has_value());
    return ApiOutcome::ok(data);
}

// The buyer's followed projects, the latest followed first. A favourite whose project cannot be
// found is skipped, so counts taken from this list are of projects really sent, not of favourites
// rows.
Value followedProjects(SQLite::Database& db, qint64 user)
{
    SQLite::Statement rows(db,
                           "SELECT targetid FROM favourites WHERE userid = ? AND type = 1 ORDER BY created_at DESC");
    rows.bind(1, static_cast<int64_t>(user));
    Value list = Value::array();
    while (rows.executeStep()) {
        if (auto project = HousekeeperRoutes::recommendedProject(db, rows.getColumn(0).getInt64(), user))
            list.append(*project);
    }
    return list;
}

// Wraps one block of the feed. The `listtype` says what the collection holds: 1 hunt stages, 3
// assistant messages, 5 red packets, 6 the analyst.
Value section(int listtype, const Value& collection)
{
    return Value::dictionary(
        {{QStringLiteral("listtype"), listtype}, {QStringLiteral("housekeepercollection"), collection}});
}

// The analyst as the buyer's adviser page shows them, with the buyer's followed projects counted
// against the most the followed list holds (as "attenion/myassistanthouselist" has them).
Value adviserInfo(SQLite::Database& db, qint64 adviser, qint64 buyer)
{
    SQLite::Statement s(db, "SELECT id, name, avatar, signature, explain, phone FROM advisers WHERE id = ?");
    s.bind(1, static_cast<int64_t>(adviser));
    if (!s.executeStep())
        return Value();
    return Value::dictionary({
        {QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
        {QStringLiteral("name"), Sql::text(s.getColumn(1))},
        {QStringLiteral("avatar"), Sql::text(s.getColumn(2))},
        {QStringLiteral("signature"), Sql::text(s.getColumn(3))},
        {QStringLiteral("explain"), Sql::text(s.getColumn(4))},
        {QStringLiteral("phone"), Sql::text(s.getColumn(5))},
        {QStringLiteral("maxcount"), HousekeeperRoutes::kMaxFollowed},
        {QStringLiteral("currentcount"), static_cast<long long>(followedProjects(db, buyer).count())},
    });
}

Value redPacketNotices(SQLite::Database& db, std::optional<qint64> user)
{
    // Runs before the query so that the messages are read in the state it leaves behind.
    if (user)
        RedPacketRoutes::expireLapsed(db, *user);
    // The newest messages, oldest first, in the form of the red-packet list (an activity block
    // with its activities, which the feed's cell shows).
    SQLite::Statement rows(db,
                           "SELECT * FROM (SELECT m.id, m.type, m.desc, m.created_at, ifnull(a.activetitle, ''), "
                           "ifnull(p.name, ''), ifnull(a.price, 0) FROM red_packet_messages m LEFT JOIN "
                           "red_packet_activities a ON a.id = m.activityid LEFT JOIN projects p ON p.hid = a.hid "
                           "WHERE m.userid IS NULL OR m.userid = ? ORDER BY m.created_at DESC, m.id DESC LIMIT ?) "
                           "ORDER BY 4, 1");
    // With NULL bound, `m.userid = ?` matches nothing and only the messages for everybody remain.
    if (user)
        rows.bind(1, static_cast<int64_t>(*user));
    else
        rows.bind(1);
    rows.bind(2, kFeedMessages);
    Value list = Value::array();
    while (rows.executeStep()) {
        const qint64 id = rows.getColumn(0).getInt64();
        const int type = rows.getColumn(1).getInt();
        // Activity and project are joined loosely, so a message without them still goes out, with
        // empty names and a price of 0. Only a message of type 1 carries a list of activities; the
        // others send an empty one.
        list.append(Value::dictionary({
            {QStringLiteral("id"), QString::number(id)},
            {QStringLiteral("type"), type},
            {QStringLiteral("desc"), Sql::text(rows.getColumn(2))},
            {QStringLiteral("datetime"), RedPacketRoutes::messageTime(rows.getColumn(3).getInt64(), id)},
            {QStringLiteral("activetitle"), Sql::text(rows.getColumn(4))},
            {QStringLiteral("housename"), Sql::text(rows.getColumn(5))},
            {QStringLiteral("price"), static_cast<long long>(rows.getColumn(6).getInt64())},
            {QStringLiteral("redpacketslist"),
             type == 1 ? RedPacketRoutes::blockActivities(db, id, user) : Value::array()},
            {QStringLiteral("attentionid"), QString()},
        }));
    }
    return list;
}

// Builds the four sections of the housekeeper page. It also answers a caller without a user, who
// gets a placeholder for the hunt, suggested projects, the red-packet messages meant for everybody
// and an empty adviser section.
ApiOutcome feed(ApiCall& call)
{
    const std::optional<qint64> user = call.callerIfNamed();

    Value hunt = Value::array();
    if (user) {
        // The inner query picks the newest stages and the outer one turns them oldest first: of
        // seven stages from days 1 to 7, days 3, 4, 5, 6 and 7 are sent in that order. The 3 and 1
        // in the outer ORDER BY are positions in kHuntColumns (created_at and id), so reordering
        // those columns changes the sorting.
        SQLite::Statement rows(call.db,
                               QStringLiteral("SELECT * FROM (SELECT %1 %2 WHERE d.userid = ? AND m.created_at "
                                              "<= ? ORDER BY m.created_at DESC, m.id DESC LIMIT ?) ORDER BY 3, 1")
                                   .arg(QLatin1String(kHuntColumns), QLatin1String(kHuntJoins))
                                   .toStdString());
        rows.bind(1, static_cast<int64_t>(*user));
        rows.bind(2, static_cast<int64_t>(ServerTime::now()));
        rows.bind(3, kFeedMessages);
        while (rows.executeStep())
            hunt.append(huntMessage(call, rows, user));
    }
    // The hunt section is never empty: without any stage it holds one block of type 4 with just
    // the current time, and no id, since no row stands behind it.
    if (hunt.count() == 0) {
        hunt.append(Value::dictionary(
            {{QStringLiteral("type"), 4}, {QStringLiteral("datetime"), ServerTime::format(ServerTime::now())}}));
    }

    Value assistant = Value::array();
    Value followed = user ? followedProjects(call.db, *user) : Value::array();
    if (followed.count() == 0) {
        // Nothing followed yet: the projects the assistant would suggest first.
        SQLite::Statement first(call.db,
                                "SELECT hid FROM projects WHERE htype = 1 AND state = 1 ORDER BY ranking, hid "
                                "LIMIT 3");
        while (first.executeStep()) {
            if (auto project = HousekeeperRoutes::recommendedProject(call.db, first.getColumn(0).getInt64(), user))
                followed.append(*project);
        }
    }
    if (user) {
        // The newest notes are chosen by id and put back in rising order. Notes dated ahead of now
        // are held back until their time.
        SQLite::Statement notes(call.db,
                                "SELECT * FROM (SELECT id, type, content, created_at, name, avatar FROM "
                                "assistant_messages WHERE userid = ? AND created_at <= ? ORDER BY id "
                                "DESC LIMIT ?) "
                                "ORDER BY id");
        notes.bind(1, static_cast<int64_t>(*user));
        notes.bind(2, static_cast<int64_t>(ServerTime::now()));
        // Four notes at most, which leaves the fifth place for the project block appended below.
        notes.bind(3, kFeedMessages - 1);
        while (notes.executeStep()) {
            assistant.append(AssistantRoutes::withKindFields(
                call.db,
                Value::dictionary({
                    {QStringLiteral("id"), QString::number(notes.getColumn(0).getInt64())},
                    {QStringLiteral("type"), notes.getColumn(1).getInt()},
                    {QStringLiteral("title"), Sql::text(notes.getColumn(2))},
                    {QStringLiteral("message"), Sql::text(notes.getColumn(2))},
                    {QStringLiteral("datetime"), ServerTime::format(notes.getColumn(3).getInt64())},
                    {QStringLiteral("name"), Sql::text(notes.getColumn(4))},
                    {QStringLiteral("avatar"), Sql::text(notes.getColumn(5))},
                }),
                user));
        }
    }
    // Added after the stored notes and dated now, so it stands last in a list that runs from
    // oldest to newest. It is sent to every caller, with the followed projects or else the
    // suggested ones.
    assistant.append(Value::dictionary({{QStringLiteral("type"), 1},
                                        {QStringLiteral("datetime"), ServerTime::format(ServerTime::now())},
                                        {QStringLiteral("houselist"), followed}}));

    // Stays an empty array when there is no user or no analyst; the section itself is sent all the
    // same.
    Value adviser = Value::array();
    if (user) {
        if (const auto analyst = HousekeeperRoutes::analystOf(call.db, *user))
            adviser.append(adviserInfo(call.db, *analyst, *user));
    }
    return ApiOutcome::ok(Value::array(
        {section(1, hunt), section(3, assistant), section(5, redPacketNotices(call.db, user)), section(6, adviser)}));
}

// Follows a project and answers with it as it now stands, so the app can redraw its cell without
// another request.
ApiOutcome follow(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 hid = ProjectRows::project(call);
    SQLite::Statement add(call.db,
                          "INSERT OR IGNORE INTO favourites (userid, type, targetid, hid, created_at) VALUES "
                          "(?, 1, ?, ?, ?)");
    // For a project the target and the hid are the same number, so both columns get it.
    add.bind(1, static_cast<int64_t>(user));
    add.bind(2, static_cast<int64_t>(hid));
    add.bind(3, static_cast<int64_t>(hid));
    // followedProjects sorts by this time alone, so two follows with an equal value would have no
    // fixed order between them.
    add.bind(4, ServerTime::nowPrecise());
    // INSERT OR IGNORE skips a row that breaks a uniqueness rule instead of failing, and exec
    // returns the number of rows changed, so 0 means the project was followed already.
    if (add.exec() == 0)
        return ApiOutcome::refuse(QStringLiteral("您已关注该楼盘"));
    // Dereferenced without a check, which relies on ProjectRows::project having given a hid that
    // summaryOf can find.
    return ApiOutcome::ok(*HousekeeperRoutes::recommendedProject(call.db, hid, user), QStringLiteral("关注成功"));
}

ApiOutcome unfollow(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 hid = ProjectRows::project(call);
    // The type belongs in the condition because a targetid alone does not tell what kind of thing
    // it names.
    SQLite::Statement remove(call.db, "DELETE FROM favourites WHERE userid = ? AND type = 1 AND targetid = ?");
    remove.bind(1, static_cast<int64_t>(user));
    remove.bind(2, static_cast<int64_t>(hid));
    // No row deleted means the buyer did not follow this project.
    if (remove.exec() == 0)
        return ApiOutcome::refuse(QStringLiteral("您还没有关注该楼盘"));
    // Built after the delete, so that `isattention` shows the new state.
    return ApiOutcome::ok(*HousekeeperRoutes::recommendedProject(call.db, hid, user), QStringLiteral("已取消关注"));
}

// The count is that of the list being sent, so the two agree even when a followed project has been
// skipped.
ApiOutcome followedList(ApiCall& call)
{
    const qint64 user = call.caller();
    const Value list = followedProjects(call.db, user);
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("list"), list},
                                             {QStringLiteral("count"), static_cast<long long>(list.count())},
                                             {QStringLiteral("maxcount"), HousekeeperRoutes::kMaxFollowed}}));
}

// Refuses when the buyer has no analyst, where the feed sends an empty section instead.
ApiOutcome myAdviser(ApiCall& call)
{
    const qint64 user = call.caller();
    const auto analyst = HousekeeperRoutes::analystOf(call.db, user);
    if (!analyst)
        return ApiOutcome::refuse(QStringLiteral("您还没有选择购房顾问"));
    return ApiOutcome::ok(adviserInfo(call.db, *analyst, user));
}

}  // namespace

// One project in the form the housekeeper's cells read, or nothing when the hid has no summary.
// The same id goes out as both `houseid` and `hid`, and the viewer affects only `isattention`.
std::optional<Value> HousekeeperRoutes::recommendedProject(SQLite::Database& db, qint64 hid,
                                                           std::optional<qint64> viewer)
{
    const auto summary = ProjectRows::summaryOf(db, hid);
    if (!summary)
        return std::nullopt;
    const Value& s = *summary;
    // The price leaves as text: 12000 becomes "12000元/㎡", and 0 or less, a price not yet fixed,
    // becomes "待定".
    const qint64 price = s[QStringLiteral("averageprice")].integerValue();
    return Value::dictionary({
        {QStringLiteral("houseid"), s[QStringLiteral("hid")]},
        {QStringLiteral("hid"), s[QStringLiteral("hid")]},
        {QStringLiteral("htype"), s[QStringLiteral("htype")]},
        {QStringLiteral("housename"), s[QStringLiteral("name")]},
        {QStringLiteral("area"), s[QStringLiteral("areaname")]},
        {QStringLiteral("price"), price > 0 ? QStringLiteral("%1元/㎡").arg(price) : QStringLiteral("待定")},
        {QStringLiteral("pic"), s[QStringLiteral("imgurl")]},
        {QStringLiteral("isattention"), ProjectRows::isFavourite(db, viewer, 1, hid)},
    });
}

// Derives the code from the report's id with the server's key, so it need not be stored: the same
// id gives the same code each time. It is the first 24 hex digits, which is 12 bytes of the
// digest. Changing the length, the purpose name or the key makes codes already handed out stop
// matching.
QString HousekeeperRoutes::reportShareCode(SQLite::Database& db, qint64 reportid)
{
    return QString::fromLatin1(
        ServerKeys::digest(db, QString::fromLatin1(ServerKeys::kReportShare), {QString::number(reportid)})
            .toHex()
            .left(24));
}

// The analyst the buyer chose comes first, whatever the delegations say; otherwise the one of the
// latest delegation that has any. With choice 3 and a delegation to 5 the result is 3, and without
// the choice it is 5. A newer delegation with no analyst does not hide an older one that has one.
std::optional<qint64> HousekeeperRoutes::analystOf(SQLite::Database& db, qint64 user)
{
    SQLite::Statement s(db,
                        "SELECT ifnull((SELECT adviserid FROM adviser_choices WHERE userid = ?1), (SELECT adviserid "
                        "FROM hunt_delegations WHERE userid = ?1 AND adviserid IS NOT NULL ORDER BY created_at "
                        "DESC, id DESC LIMIT 1))");
    // ?1 stands in both subqueries, and this one bind fills both.
    s.bind(1, static_cast<int64_t>(user));
    // A SELECT without FROM always gives a row, so it is the NULL in it that means the buyer has
    // no analyst.
    if (!s.executeStep() || s.getColumn(0).isNull())
        return std::nullopt;
    return s.getColumn(0).getInt64();
}

// Leaves a message for one user, dated now. Messages for everybody have a NULL userid and cannot
// be written through here. unreadCounts reports only types 1, 2 and 5, so a message of another
// type raises no count.
void HousekeeperRoutes::notify(SQLite::Database& db, qint64 userid, int type, const QString& title,
                               const QString& content)
{
    SQLite::Statement insert(db,
                             "INSERT INTO housekeeper_messages (userid, type, title, content, created_at) VALUES "
                             "(?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(userid));
    insert.bind(2, type);
    Sql::bind(insert, 3, title);
    Sql::bind(insert, 4, content);
    insert.bind(5, static_cast<int64_t>(ServerTime::now()));
    insert.exec();
}

// Binds each path to its handler. Only the delegation form goes through a write limit; the others
// are bound directly.
void HousekeeperRoutes::install(Router& router)
{
    router.add(QStringLiteral("housekeeper/statistics"), unreadCounts);
    router.add(QStringLiteral("findhouse/gettags"), delegationTags);
    // A buyer delegates a hunt now and then, when their wishes change; each delegation sets an
    // analyst to work, and ten in a day is far beyond anyone's.
    router.add(QStringLiteral("findhouse/submit"),
               WriteLimits::guard({.kind = QStringLiteral("delegation"),
                                   .perDay = 10,
                                   .refusal = QStringLiteral("今天提交的找房委托已达上限，请明天再试")},
                                  submitDelegation));
    router.add(QStringLiteral("housekeeper/findhouse_details"), delegationList);
    router.add(QStringLiteral("housekeeper/index"), feed);
    // The path is matched as spelled, so `attenion` has to stay this way for callers to reach
    // these handlers.
    router.add(QStringLiteral("attenion/add"), follow);
    router.add(QStringLiteral("attenion/cancel"), unfollow);
    router.add(QStringLiteral("attenion/myassistanthouselist"), followedList);
    router.add(QStringLiteral("buyingassistant/myassistant_info"), myAdviser);
}

}  // namespace quvan::server
