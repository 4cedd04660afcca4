/*
 * Answers the signed-in user's own lists: favourites of several kinds, group-purchase sign-ups,
 * comments and bus bookings. Each handler supplies a column list, a FROM and WHERE text, an
 * ordering and a function that turns one row into a Value; recordPage runs them and wraps the
 * page. The row functions read columns by position, so a handler's column list and its row
 * function must change together. The handlers hold no state of their own and reach the router
 * through install.
 */
#include "RecordsRoutes.h"

#include "HousebusRoutes.h"
#include "OrderRows.h"
#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>

namespace quvan::server {

using kit::Value;

namespace {

// One page of a user's rows: `from` holds the FROM and WHERE clauses with the user as ?1.
ApiOutcome recordPage(ApiCall& call, const QString& columns, const QString& from, const QString& order,
                      const std::function<Value(SQLite::Statement&)>& row)
{
    // The SQL pieces are pasted into the statement as text, so they must stay fixed strings; the
    // user, page size and offset are bound as values.
    const qint64 user = call.caller();
    const Paging paging = Paging::from(call.request);
    // The count uses the same FROM and WHERE as the page, so a row that the joins drop, such as a
    // favourite whose target no longer exists, is missing from both the total and the list.
    SQLite::Statement count(call.db, (QStringLiteral("SELECT count(*) ") + from).toStdString());
    count.bind(1, static_cast<int64_t>(user));
    count.executeStep();
    // The three texts go in with one arg call, which replaces all markers in a single pass, so a
    // percent marker inside a piece is not filled by a later one. The numbers 8 and 9 leave ?2 to
    // ?7 free for a handler's own clauses.
    SQLite::Statement rows(
        call.db, QStringLiteral("SELECT %1 %2 ORDER BY %3 LIMIT ?8 OFFSET ?9").arg(columns, from, order).toStdString());
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(8, paging.size);
    rows.bind(9, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    // The row function sees the statement at its current row and must build its Value before
    // returning, as the next step overwrites the columns.
    while (rows.executeStep())
        list.append(row(rows));
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

ApiOutcome favouriteProjects(ApiCall& call)
{
    // Type 1 in favourites marks a project, 2 a unit type and 3 a room. targetid points into a
    // different table for each, so without the type test equal ids would mix the kinds. The
    // summary columns start at column 0 here.
    return recordPage(
        call, QString::fromLatin1(ProjectRows::summaryColumns()),
        QStringLiteral("FROM favourites f JOIN projects p ON p.hid = f.targetid %1 WHERE f.userid = ?1 AND f.type = 1")
            .arg(QString::fromLatin1(ProjectRows::summaryJoins())),
        QStringLiteral("f.created_at DESC"), [](SQLite::Statement& s) { return ProjectRows::summary(s, 0); });
}

// A kept unit type or room, as the favourites screen draws it.
Value kept(SQLite::Statement& s, const QString& idKey)
{
    // Both callers must select the same thirteen columns in this order: own id, project id,
    // project name, htype, title, area, price in cents, room type, image, then the four payment
    // and offer columns of the project.
    const double area = s.getColumn(5).getDouble();
    // The caller picks the name of the id key, tid for a unit type and rid for a room; the other
    // keys are the same for both.
    return Value::dictionary({
        {idKey, QString::number(s.getColumn(0).getInt64())},
        {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
        {QStringLiteral("hname"), Sql::text(s.getColumn(2))},
        {QStringLiteral("htype"), s.getColumn(3).getInt()},
        {QStringLiteral("title"), Sql::text(s.getColumn(4))},
        {QStringLiteral("buildarea"), area},
        {QStringLiteral("area"), ProjectRows::innerArea(area)},
        {QStringLiteral("tprice"), Sql::money(s.getColumn(6)).toValue()},
        {QStringLiteral("roomtype"), Sql::text(s.getColumn(7))},
        {QStringLiteral("imgurl"), Sql::text(s.getColumn(8))},
        {QStringLiteral("allfund"), ProjectRows::numberOrEmpty(s, 9)},
        {QStringLiteral("mortgage"), ProjectRows::numberOrEmpty(s, 10)},
        {QStringLiteral("staging"), ProjectRows::numberOrEmpty(s, 11)},
        {QStringLiteral("favorable"), Sql::value(s.getColumn(12))},
    });
}

ApiOutcome favouriteUnitTypes(ApiCall& call)
{
    // Dividing by 100.0 keeps the sum in floating point, and the final times 100 turns whole yuan
    // back into cents for Sql::money. A total of 100000000 cents over 90 m² is 11111.11 yuan per
    // m², rounded to 11111 and passed on as 1111100. An area of zero or null gives 0 instead of a
    // division.
    return recordPage(
        call,
        // A unit type's row shows its price per square metre ("元/m²") in whole yuan, in cents as
        // kept; a room's its total.
        QStringLiteral("t.id, p.hid, p.name, p.htype, t.name, t.area, CASE WHEN t.area > 0 THEN "
                       "CAST(round(t.totalprice_cents / 100.0 / t.area) AS INTEGER) * 100 ELSE 0 END, "
                       "t.apartmenttype, t.img, "
                       "p.allfund, p.mortgage, p.staging, p.favorable"),
        QStringLiteral("FROM favourites f JOIN unit_types t ON t.id = f.targetid JOIN projects p ON p.hid = t.hid "
                       "WHERE f.userid = ?1 AND f.type = 2"),
        QStringLiteral("f.created_at DESC"), [](SQLite::Statement& s) { return kept(s, QStringLiteral("tid")); });
}

ApiOutcome favouriteRooms(ApiCall& call)
{
    // The title is put together in SQL: building 3, unit 2 and number 1201 read "3栋2单元1201". If
    // any of the parts were null the whole title would be null, as SQLite's || works that way.
    // Room type and image come from the room's unit type, so a room needs its building, unit and
    // unit type rows to be listed.
    return recordPage(
        call,
        QStringLiteral("r.id, p.hid, p.name, p.htype, b.name || '栋' || u.name || '单元' || r.number, r.area, "
                       "r.totalprice_cents, t.apartmenttype, t.img, p.allfund, p.mortgage, p.staging, p.favorable"),
        QStringLiteral("FROM favourites f JOIN rooms r ON r.id = f.targetid JOIN projects p ON p.hid = r.hid JOIN "
                       "buildings b ON b.id = r.buildingid JOIN building_units u ON u.id = r.unitid JOIN "
                       "unit_types t ON t.id = r.unittypeid WHERE f.userid = ?1 AND f.type = 3"),
        QStringLiteral("f.created_at DESC"), [](SQLite::Statement& s) { return kept(s, QStringLiteral("rid")); });
}

ApiOutcome keptNews(ApiCall& call)
{
    // News has its own favourites table, so no type test is needed as with projects, unit types
    // and rooms.
    return recordPage(call, QStringLiteral("n.id, n.title, n.summary, n.imgurl, n.publishtime, n.type"),
                      QStringLiteral("FROM news_favourites f JOIN news n ON n.id = f.newsid WHERE f.userid = ?1"),
                      QStringLiteral("f.created_at DESC"), [](SQLite::Statement& s) {
                          return Value::dictionary(
                              {{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                               {QStringLiteral("title"), Sql::text(s.getColumn(1))},
                               {QStringLiteral("summary"), Sql::text(s.getColumn(2))},
                               {QStringLiteral("imgurl"), Sql::text(s.getColumn(3))},
                               {QStringLiteral("publishtime"), ServerTime::format(s.getColumn(4).getInt64())},
                               {QStringLiteral("type"), s.getColumn(5).getInt()}});
                      });
}

ApiOutcome activities(ApiCall& call)
{
    // The list runs by when the user signed up, newest first, not by when the group purchase
    // starts or ends.
    return recordPage(
        call, QStringLiteral("g.id, g.hid, p.name, g.title, g.imgurl, g.starts_at, g.ends_at, x.created_at"),
        QStringLiteral("FROM group_signups x JOIN group_purchases g ON g.id = x.groupid JOIN projects p ON p.hid = "
                       "g.hid WHERE x.userid = ?1"),
        QStringLiteral("x.created_at DESC"), [](SQLite::Statement& s) {
            // Columns 5 and 6 are the purchase's own period, while column 7 is the user's sign-up
            // time. That one is read as a real number and cut to whole units before formatting.
            return Value::dictionary(
                {{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                 {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
                 {QStringLiteral("buildingname"), Sql::text(s.getColumn(2))},
                 {QStringLiteral("title"), Sql::text(s.getColumn(3))},
                 {QStringLiteral("imgurl"), Sql::text(s.getColumn(4))},
                 {QStringLiteral("starttime"), ServerTime::format(s.getColumn(5).getInt64())},
                 {QStringLiteral("endtime"), ServerTime::format(s.getColumn(6).getInt64())},
                 {QStringLiteral("signtime"), ServerTime::format(static_cast<qint64>(s.getColumn(7).getDouble()))}});
        });
}

ApiOutcome keptCoupons(ApiCall& call)
{
    return recordPage(
        call, QStringLiteral("c.id, c.hid, p.name, c.title, c.imgurl, c.price_cents, c.privilegeinfo, c.ends_at"),
        QStringLiteral("FROM offer_favourites f JOIN coupons c ON c.id = f.couponid JOIN projects p ON p.hid = "
                       "c.hid WHERE f.userid = ?1"),
        QStringLiteral("f.created_at DESC"), [](SQLite::Statement& s) {
            // Both id and fid carry the coupon's id from column 0. The price is kept in cents and
            // goes through Sql::money.
            return Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                                      {QStringLiteral("fid"), QString::number(s.getColumn(0).getInt64())},
                                      {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
                                      {QStringLiteral("buildingname"), Sql::text(s.getColumn(2))},
                                      {QStringLiteral("title"), Sql::text(s.getColumn(3))},
                                      {QStringLiteral("imgurl"), Sql::text(s.getColumn(4))},
                                      {QStringLiteral("price"), Sql::money(s.getColumn(5)).toValue()},
                                      {QStringLiteral("privilegeinfo"), Sql::text(s.getColumn(6))},
                                      {QStringLiteral("endtime"), ServerTime::format(s.getColumn(7).getInt64())}});
        });
}

ApiOutcome myComments(ApiCall& call)
{
    // The type is optional in the request object, so a missing one is refused along with anything
    // other than 1 or 2, before any query runs.
    const auto type = call.request.integer(QStringLiteral("type"));
    if (!type || (*type != 1 && *type != 2))
        return ApiOutcome::refuse(QStringLiteral("评论类型不正确"));
    if (*type == 1) {
        // Type 1 lists comments on a project as a whole. The null test on unittypeid keeps out
        // comments on one of its unit types, which carry a project id too and would otherwise show
        // up here. The %1 in the columns and in the joins must be filled from the matching
        // ProjectRows pair.
        return recordPage(
            call,
            QStringLiteral("c.username, c.content, c.publishtime, %1")
                .arg(QString::fromLatin1(ProjectRows::summaryColumns())),
            QStringLiteral("FROM project_comments c JOIN projects p ON p.hid = c.hid %1 WHERE c.userid = ?1 AND "
                           "c.unittypeid IS NULL")
                .arg(QString::fromLatin1(ProjectRows::summaryJoins())),
            QStringLiteral("c.publishtime DESC, c.id DESC"), [](SQLite::Statement& s) {
                // Three comment columns come first, so the project summary is read from column 3
                // on; adding a comment column means moving that offset.
                return Value::dictionary(
                    {{QStringLiteral("username"), Sql::text(s.getColumn(0))},
                     {QStringLiteral("content"), Sql::text(s.getColumn(1))},
                     {QStringLiteral("publishtime"), ServerTime::format(s.getColumn(2).getInt64())},
                     {QStringLiteral("house"), ProjectRows::summary(s, 3)}});
            });
    }
    // No null test is needed here: a comment without a unit type matches no row in the inner join
    // and drops out. The id in the ordering settles comments with the same publish time, so their
    // order holds from page to page.
    return recordPage(
        call,
        QStringLiteral("c.username, c.content, c.publishtime, t.id, t.img, t.name, t.apartmenttype, t.area, "
                       "p.averageprice_cents, p.allfund, p.mortgage, t.hid"),
        QStringLiteral("FROM project_comments c JOIN unit_types t ON t.id = c.unittypeid JOIN projects p ON p.hid = "
                       "t.hid WHERE c.userid = ?1"),
        QStringLiteral("c.publishtime DESC, c.id DESC"), [](SQLite::Statement& s) {
            const double area = s.getColumn(7).getDouble();
            // The average price is the project's, not one worked out from this unit type, and hid
            // is read from the unit type's row.
            const Value apartment = Value::dictionary({
                {QStringLiteral("id"), QString::number(s.getColumn(3).getInt64())},
                {QStringLiteral("iamge"), Sql::text(s.getColumn(4))},
                {QStringLiteral("name"), Sql::text(s.getColumn(5))},
                {QStringLiteral("apartmenttype"), Sql::text(s.getColumn(6))},
                {QStringLiteral("buildingarea"), area},
                {QStringLiteral("area"), ProjectRows::innerArea(area)},
                {QStringLiteral("avgprice"), Sql::money(s.getColumn(8)).toValue()},
                {QStringLiteral("allfund"), ProjectRows::numberOrEmpty(s, 9)},
                {QStringLiteral("mortgage"), ProjectRows::numberOrEmpty(s, 10)},
                {QStringLiteral("hid"), QString::number(s.getColumn(11).getInt64())},
            });
            return Value::dictionary({{QStringLiteral("username"), Sql::text(s.getColumn(0))},
                                      {QStringLiteral("content"), Sql::text(s.getColumn(1))},
                                      {QStringLiteral("publishtime"), ServerTime::format(s.getColumn(2).getInt64())},
                                      {QStringLiteral("apartment"), apartment}});
        });
}

ApiOutcome myBusBookings(ApiCall& call)
{
    // Each sign-up as its trip, with what was signed up: `name`, `phone`, `applynumber` and its
    // `time`; the trip's own `number` is the people signed up to it in all.
    return recordPage(
        call, QStringLiteral("x.id, x.castid, x.name, x.tel, x.number, x.created_at"),
        QStringLiteral("FROM housebus_signups x JOIN housebus_trips t ON t.castid = x.castid WHERE x.userid = ?1"),
        QStringLiteral("t.gathertime DESC, x.id DESC"), [&call](SQLite::Statement& s) {
            // Every booking on the page runs a further trip lookup on the same database. A trip
            // without a record starts from an empty dictionary, so the booking is still listed.
            // Capturing call by reference is fine because recordPage uses the function only before
            // it returns.
            Value trip = HousebusRoutes::tripRecord(call.db, s.getColumn(1).getInt64()).value_or(Value::dictionary());
            // This replaces the trip's id with the sign-up's, so two bookings on one trip stay
            // distinct. The values below are set after the trip is loaded because they must win
            // over keys of the same name.
            trip.set(QStringLiteral("id"), QString::number(s.getColumn(0).getInt64()));
            trip.set(QStringLiteral("name"), Sql::text(s.getColumn(2)));
            trip.set(QStringLiteral("phone"), Sql::text(s.getColumn(3)));
            trip.set(QStringLiteral("tel"), Sql::text(s.getColumn(3)));
            trip.set(QStringLiteral("applynumber"), s.getColumn(4).getInt());
            // The time here is the trip's gathering time; when the user signed up goes into
            // applytime.
            trip.set(QStringLiteral("time"), trip[QStringLiteral("gathertime")]);
            trip.set(QStringLiteral("applytime"), ServerTime::format(static_cast<qint64>(s.getColumn(5).getDouble())));
            return trip;
        });
}

}  // namespace

// The last path segments do not match the handler names everywhere: newhouse lists projects, new
// lists news, activity lists group-purchase sign-ups and favorable lists coupons. Paths are
// matched as text, so renaming a handler is free but changing a path changes the interface.
void RecordsRoutes::install(Router& router)
{
    router.add(QStringLiteral("user/mycollection/newhouse"), favouriteProjects);
    router.add(QStringLiteral("user/mycollection/typehouse"), favouriteUnitTypes);
    router.add(QStringLiteral("user/mycollection/room"), favouriteRooms);
    router.add(QStringLiteral("user/mycollection/new"), keptNews);
    router.add(QStringLiteral("user/mycollection/activity"), activities);
    router.add(QStringLiteral("user/mycollection/favorable"), keptCoupons);
    router.add(QStringLiteral("user/coment/list"), myComments);
    router.add(QStringLiteral("user/housebus/list"), myBusBookings);
}

}  // namespace quvan::server
