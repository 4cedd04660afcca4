/*
 * Answers the red-packet requests from SQLite: the message feed, the grant of a packet from an
 * activity, the user's own packets, the exchange of a cash one and the share record. A grant
 * writes a `red_packets` row whose `usestatus` carries its state from request to request: cash
 * starts at 6 and moves to 7, a house packet starts at 2. Expiry is settled on demand, so the
 * feed, the owned list and the exchange call expireLapsed before they read; lapsed rows are then
 * at 4 and their notices exist.
 */
#include "RedPacketRoutes.h"

#include "HousekeeperRoutes.h"
#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace quvan::server {

using kit::Value;

namespace {

// The two kinds, as stored in `type` of activities and packets and as the client sends them.
constexpr int kCash = 1;
constexpr int kHouse = 2;
// These are values of `red_packets.usestatus`, except kExpiredNotice, which is a `type` of
// `red_packet_messages`. The numbers are stored and also sent to the client, so changing one
// alters the meaning of existing rows and of the answers.
constexpr int kApproved = 1;
constexpr int kProcessing = 2;
constexpr int kExpired = 4;
constexpr int kUsable = 6;
constexpr int kExpiredNotice = 5;
constexpr int kExchanging = 7;

// Binds SQL NULL when there is no user. `userid = NULL` is not true for any row, so the message
// queries keep just the messages to everybody, and the EXISTS in blockActivities gives 0.
void bindUser(SQLite::Statement& s, int index, std::optional<qint64> user)
{
    if (user)
        s.bind(index, static_cast<int64_t>(*user));
    else
        s.bind(index);
}

// Expiry runs ahead of both queries because it can add messages: run later, a fresh notice would
// be missing from this answer's count and rows.
ApiOutcome messageList(ApiCall& call)
{
    const std::optional<qint64> user = call.callerIfNamed();
    if (user)
        RedPacketRoutes::expireLapsed(call.db, *user);
    const Paging paging = Paging::from(call.request);
    // The condition is the same as in the page query below; the two must change together, or the
    // total no longer fits the pages. The statement stays on its row until the number is read at
    // the end.
    SQLite::Statement total(call.db, "SELECT count(*) FROM red_packet_messages WHERE userid IS NULL OR userid = ?");
    bindUser(total, 1, user);
    total.executeStep();
    // The joins are LEFT so that a message without an activity, or whose activity has no project,
    // is still listed, with empty titles and price 0. The id breaks ties between equal times and
    // gives the pages a fixed order.
    SQLite::Statement rows(call.db,
                           "SELECT m.id, m.type, m.desc, m.created_at, ifnull(a.activetitle, ''), "
                           "ifnull(p.name, ''), ifnull(a.price, 0) FROM red_packet_messages m LEFT JOIN "
                           "red_packet_activities a ON a.id = m.activityid LEFT JOIN projects p ON p.hid = a.hid "
                           "WHERE m.userid IS NULL OR m.userid = ? ORDER BY m.created_at DESC, m.id DESC "
                           "LIMIT ? OFFSET ?");
    bindUser(rows, 1, user);
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        const qint64 id = rows.getColumn(0).getInt64();
        const int type = rows.getColumn(1).getInt();
        Value message = Value::dictionary({
            {QStringLiteral("id"), QString::number(id)},
            {QStringLiteral("type"), type},
            {QStringLiteral("desc"), Sql::text(rows.getColumn(2))},
            {QStringLiteral("datetime"), RedPacketRoutes::messageTime(rows.getColumn(3).getInt64(), id)},
            {QStringLiteral("activetitle"), Sql::text(rows.getColumn(4))},
            {QStringLiteral("housename"), Sql::text(rows.getColumn(5))},
            {QStringLiteral("price"), static_cast<long long>(rows.getColumn(6).getInt64())},
            {QStringLiteral("attentionid"), QString()},
        });
        // Type 1 is a block message and costs one more query for its activities. For other types
        // the key is left out altogether, not sent as an empty list.
        if (type == 1)
            message.set(QStringLiteral("redpacketslist"), RedPacketRoutes::blockActivities(call.db, id, user));
        list.append(message);
    }
    return ApiOutcome::ok(paging.wrap(list, total.getColumn(0).getInt64()));
}

// The activity must exist, be of the kind sent, be running and have places left; only then does
// the insert find out whether the user already holds a packet. A holder who applies again to a
// full activity is therefore told that it is full.
ApiOutcome applyForPacket(ApiCall& call)
{
    const qint64 user = call.caller();
    const auto id = call.id(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("缺少红包编号"));
    SQLite::Statement activity(call.db,
                               "SELECT type, price, total, ends_at, validity_days, activetitle, (SELECT "
                               "count(*) FROM red_packets r WHERE r.activityid = a.id) FROM "
                               "red_packet_activities a WHERE id = ?");
    activity.bind(1, static_cast<int64_t>(*id));
    if (!activity.executeStep())
        return ApiOutcome::refuse(QStringLiteral("红包不存在"));
    const int type = activity.getColumn(0).getInt();
    // An absent `type` is an empty optional, which is unequal to any number, so it is refused here
    // as well.
    if (call.request.integer(QStringLiteral("type")) != type)
        return ApiOutcome::refuse(QStringLiteral("红包类型不符"));
    const qint64 now = ServerTime::now();
    // The end second itself counts as over: with `ends_at` 1000, a request at 999 passes and one
    // at 1000 is refused.
    if (activity.getColumn(3).getInt64() <= now)
        return ApiOutcome::refuse(QStringLiteral("活动已结束"));
    // Places taken are the rows granted so far, whatever their state, so an expired packet still
    // fills one. With `total` 100, a request passes at a count of 99 and is refused at 100.
    if (activity.getColumn(6).getInt64() >= activity.getColumn(2).getInt64())
        return ApiOutcome::refuse(type == kCash ? QStringLiteral("红包已抢完") : QStringLiteral("红包名额已满"));

    const int usestatus = type == kCash ? kUsable : kProcessing;
    // OR IGNORE skips a row that breaks a uniqueness rule of the table; exec then returns 0
    // changed rows, which is answered below as already held. Kind and price are copied into the
    // row, so a later change to the activity does not reach packets already granted.
    SQLite::Statement grant(call.db,
                            "INSERT OR IGNORE INTO red_packets (userid, activityid, type, price, usestatus, "
                            "desc, deadline, expires_at, created_at) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?)");
    grant.bind(1, static_cast<int64_t>(user));
    grant.bind(2, static_cast<int64_t>(*id));
    grant.bind(3, type);
    grant.bind(4, static_cast<int64_t>(activity.getColumn(1).getInt64()));
    grant.bind(5, usestatus);
    // The validity runs from the grant, not from the end of the activity: 7 days add 604800
    // seconds. The `deadline` text is what the user sees, while expireLapsed compares
    // `expires_at`, so both are made from this one value.
    const qint64 expires = now + activity.getColumn(4).getInt64() * 24 * 3600;
    Sql::bind(grant, 6, ProjectRows::dateText(now) + QStringLiteral(" 至 ") + ProjectRows::dateText(expires));
    grant.bind(7, static_cast<int64_t>(expires));
    grant.bind(8, static_cast<int64_t>(now));
    if (grant.exec() == 0)
        return ApiOutcome::refuse(type == kCash ? QStringLiteral("您已抢过这个红包")
                                                : QStringLiteral("您已申请过这个红包"));
    // Read before notify, because the value belongs to the connection's latest insert and another
    // insert would replace it.
    const qint64 packet = call.db.getLastInsertRowid();
    const QString title = Sql::text(activity.getColumn(5));
    HousekeeperRoutes::notify(call.db, user, 5, title,
                              type == kCash ? QStringLiteral("恭喜您抢到红包，可在我的红包中兑换话费。")
                                            : QStringLiteral("您的红包申请已提交，请等待审核。"));
    return ApiOutcome::ok(
        Value::dictionary({{QStringLiteral("id"), static_cast<long long>(packet)},
                           {QStringLiteral("usestatus"), usestatus},
                           {QStringLiteral("price"), static_cast<long long>(activity.getColumn(1).getInt64())}}),
        type == kCash ? QStringLiteral("抢红包成功") : QStringLiteral("申请已提交"));
}

ApiOutcome mine(ApiCall& call)
{
    const qint64 user = call.caller();
    RedPacketRoutes::expireLapsed(call.db, user);
    const Paging paging = Paging::from(call.request);
    SQLite::Statement total(call.db, "SELECT count(*) FROM red_packets WHERE userid = ?");
    total.bind(1, static_cast<int64_t>(user));
    total.executeStep();
    // Price and deadline come from the packet's own row, as fixed at the grant; the titles come
    // from the activity and project as they are now.
    SQLite::Statement rows(call.db,
                           "SELECT r.id, r.type, r.usestatus, a.activetitle, ifnull(p.name, ''), r.price, "
                           "r.deadline, r.created_at, r.desc FROM red_packets r JOIN red_packet_activities a ON "
                           "a.id = r.activityid LEFT JOIN projects p ON p.hid = a.hid WHERE r.userid = ? ORDER BY "
                           "r.created_at DESC, r.id DESC LIMIT ? OFFSET ?");
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({
            {QStringLiteral("id"), static_cast<long long>(rows.getColumn(0).getInt64())},
            {QStringLiteral("type"), rows.getColumn(1).getInt()},
            {QStringLiteral("usestatus"), rows.getColumn(2).getInt()},
            {QStringLiteral("activetitle"), Sql::text(rows.getColumn(3))},
            {QStringLiteral("housename"), Sql::text(rows.getColumn(4))},
            {QStringLiteral("price"), static_cast<long long>(rows.getColumn(5).getInt64())},
            {QStringLiteral("deadline"), Sql::text(rows.getColumn(6))},
            {QStringLiteral("datetime"), ServerTime::format(rows.getColumn(7).getInt64())},
            {QStringLiteral("desc"), Sql::text(rows.getColumn(8))},
        }));
    }
    const qint64 count = total.getColumn(0).getInt64();
    ApiOutcome outcome = ApiOutcome::ok(paging.wrap(list, count));
    // The owned packets' screen reads the count beside `result`.
    outcome.beside.set(QStringLiteral("count"), static_cast<long long>(count));
    return outcome;
}

// Expiry runs first, so a packet whose time ran out since the last request already reads 4 here
// and gets the refusal that names the reason.
ApiOutcome exchange(ApiCall& call)
{
    const qint64 user = call.caller();
    RedPacketRoutes::expireLapsed(call.db, user);
    SQLite::Statement packet(call.db, "SELECT type, usestatus FROM red_packets WHERE id = ? AND userid = ?");
    // Parameter 1 is left for call.load, which gets the name of the request's `id`, so the packet
    // id must stay the first placeholder. With the user in the condition, somebody else's packet
    // is answered as not existing.
    packet.bind(2, static_cast<int64_t>(user));
    const qint64 id = call.load(packet, QStringLiteral("id"), QStringLiteral("红包不存在"));
    // Tested ahead of the general check, which would refuse state 4 too, but with the less exact
    // message.
    if (packet.getColumn(1).getInt() == kExpired)
        return ApiOutcome::refuse(QStringLiteral("该红包已过期，不能兑换"));
    if (packet.getColumn(0).getInt() != kCash || packet.getColumn(1).getInt() != kUsable)
        return ApiOutcome::refuse(QStringLiteral("该红包当前不能兑换"));
    // The condition names the usable state again, so a row that has left 6 since it was read is
    // not moved to 7.
    SQLite::Statement update(call.db, "UPDATE red_packets SET usestatus = ? WHERE id = ? AND usestatus = ?");
    update.bind(1, kExchanging);
    update.bind(2, static_cast<int64_t>(id));
    update.bind(3, kUsable);
    update.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), static_cast<long long>(id)},
                                             {QStringLiteral("usestatus"), kExchanging}}),
                          QStringLiteral("兑换申请已提交，话费将在24小时内到账"));
}

ApiOutcome share(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement exists(call.db, "SELECT 1 FROM red_packet_activities WHERE id = ?");
    const qint64 id = call.load(exists, QStringLiteral("id"), QStringLiteral("红包活动不存在"));
    // A missing `type` differs from both kinds and is refused, so the dereference below finds 1 or
    // 2.
    const auto type = call.request.integer(QStringLiteral("type"));
    // NOLINTNEXTLINE(misc-redundant-expression): the check takes optional's two comparisons for one
    if (type != kCash && type != kHouse)
        return ApiOutcome::refuse(QStringLiteral("分享类型不正确"));
    SQLite::Statement record(call.db,
                             "INSERT INTO red_packet_shares (userid, activityid, type, created_at) VALUES "
                             "(?, ?, ?, ?)");
    record.bind(1, static_cast<int64_t>(user));
    record.bind(2, static_cast<int64_t>(id));
    record.bind(3, static_cast<int>(*type));
    record.bind(4, static_cast<int64_t>(ServerTime::now()));
    record.exec();
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("分享成功"));
}

}  // namespace

// Repeated calls add nothing: a packet set to 4 no longer matches the query, so it gets a single
// notice. House packets still in process (2) and cash ones under exchange (7) do not match either
// and keep their state past `expires_at`.
void RedPacketRoutes::expireLapsed(SQLite::Database& db, qint64 user)
{
    // A packet still to be used when its validity ends has expired: a cash one not exchanged, a
    // house one approved but not used at signing. The buyer is told, at the moment it lapsed.
    SQLite::Statement lapsed(db,
                             "SELECT id, activityid, expires_at FROM red_packets WHERE userid = ? AND ((type = ? "
                             "AND usestatus = ?) OR (type = ? AND usestatus = ?)) AND expires_at <= ? ORDER BY id");
    lapsed.bind(1, static_cast<int64_t>(user));
    lapsed.bind(2, kCash);
    lapsed.bind(3, kUsable);
    lapsed.bind(4, kHouse);
    lapsed.bind(5, kApproved);
    lapsed.bind(6, static_cast<int64_t>(ServerTime::now()));
    struct Lapsed {
        qint64 id;
        qint64 activity;
        qint64 at;
    };
    // The matches are collected before the first update, because the updates change `usestatus`,
    // which the open query filters on.
    std::vector<Lapsed> found;
    while (lapsed.executeStep())
        found.push_back(
            {lapsed.getColumn(0).getInt64(), lapsed.getColumn(1).getInt64(), lapsed.getColumn(2).getInt64()});
    SQLite::Statement expire(db, "UPDATE red_packets SET usestatus = ? WHERE id = ?");
    SQLite::Statement notice(db,
                             "INSERT INTO red_packet_messages (userid, type, desc, activityid, created_at) "
                             "VALUES (?, ?, ?, ?, ?)");
    for (const Lapsed& l : found) {
        expire.bind(1, kExpired);
        expire.bind(2, static_cast<int64_t>(l.id));
        expire.exec();
        // SQLite takes new bindings only after a statement that has run is reset. The reset keeps
        // the old values, so each round binds every parameter again.
        expire.reset();
        notice.bind(1, static_cast<int64_t>(user));
        notice.bind(2, kExpiredNotice);
        Sql::bind(notice, 3, QStringLiteral("您的红包已过期。"));
        notice.bind(4, static_cast<int64_t>(l.activity));
        // Uses the end of the validity, not the current time: a packet that ended at 1000 and is
        // found at 5000 gives a message dated 1000, which can sort below newer ones.
        notice.bind(5, static_cast<int64_t>(l.at));
        notice.exec();
        notice.reset();
    }
}

QString RedPacketRoutes::messageTime(qint64 seconds, qint64 messageId)
{
    QString text = ServerTime::format(seconds);
    if (messageId % 3 == 0)
        return text;
    // Position 10 is the blank between date and time in "yyyy-MM-dd HH:mm:ss"; a change of that
    // format would put the "T" in the wrong place.
    text[10] = u'T';
    // The stored time has whole seconds, so the milliseconds are derived from the id and stay the
    // same on every read. Id 1 gives .250, id 2 gives .500, and id 4 gives 1000 % 1000 = 0, padded
    // to .000.
    return text + QStringLiteral(".%1").arg(messageId * 250 % 1000, 3, 10, QLatin1Char('0'));
}

// Any packet of the user for the activity sets `status`, an expired one included. Without a user
// it is false throughout.
Value RedPacketRoutes::blockActivities(SQLite::Database& db, qint64 messageId, std::optional<qint64> user)
{
    SQLite::Statement rows(db,
                           "SELECT a.id, a.type, a.activetitle, ifnull(p.name, ''), a.price, EXISTS (SELECT 1 FROM "
                           "red_packets r WHERE r.activityid = a.id AND r.userid = ?) FROM red_packet_blocks b JOIN "
                           "red_packet_activities a ON a.id = b.activityid LEFT JOIN projects p ON p.hid = a.hid "
                           "WHERE b.messageid = ? ORDER BY b.sortorder");
    bindUser(rows, 1, user);
    rows.bind(2, static_cast<int64_t>(messageId));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({
            {QStringLiteral("id"), QString::number(rows.getColumn(0).getInt64())},
            {QStringLiteral("type"), rows.getColumn(1).getInt()},
            {QStringLiteral("activetitle"), Sql::text(rows.getColumn(2))},
            {QStringLiteral("housename"), Sql::text(rows.getColumn(3))},
            {QStringLiteral("price"), static_cast<long long>(rows.getColumn(4).getInt64())},
            {QStringLiteral("status"), rows.getColumn(5).getInt() != 0},
            {QStringLiteral("attentionid"), QString()},
        }));
    }
    return list;
}

void RedPacketRoutes::install(Router& router)
{
    // Repeated grants and exchanges are turned away by the handlers themselves, through the
    // ignored insert and the `usestatus` check; sharing has no such check and is registered with a
    // daily limit.
    router.add(QStringLiteral("redpackets/messagelist"), messageList);
    router.add(QStringLiteral("redpackets/applying"), applyForPacket);
    router.add(QStringLiteral("redpackets/myredpackets"), mine);
    router.add(QStringLiteral("redpackets/exchange"), exchange);
    // A share report follows a share the buyer made by hand: a hundred in a day is far beyond
    // anyone's, and the same activity shared again is reported once.
    router.add(QStringLiteral("redpackets/share"),
               WriteLimits::guard({.kind = QStringLiteral("redpacket-share"),
                                   .perDay = 100,
                                   .refusal = QStringLiteral("今天的分享次数已达上限，请明天再试")},
                                  share));
}

}  // namespace quvan::server
