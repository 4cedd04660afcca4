#include "HousebusRoutes.h"

#include "ProjectRows.h"
#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/AttemptLimits.h"
#include "server/CityLookup.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRegularExpression>

namespace quvan::server {

using kit::Value;

namespace {

const char* const kTripColumns =
    "t.castid, t.title, t.gathertime, t.maxnumber, t.feature, t.favorable, t.phone, d.aname, "
    "(SELECT ifnull(sum(number), 0) FROM housebus_signups s WHERE s.castid = t.castid)";

Value trip(SQLite::Database& db, SQLite::Statement& s)
{
    const qint64 castid = s.getColumn(0).getInt64();
    SQLite::Statement stops(
        db,
        QStringLiteral("SELECT %1 FROM housebus_trip_projects x JOIN projects p ON p.hid = x.hid %2 "
                       "WHERE x.castid = ? ORDER BY x.sortorder")
            .arg(QString::fromLatin1(ProjectRows::summaryColumns()), QString::fromLatin1(ProjectRows::summaryJoins()))
            .toStdString());
    stops.bind(1, static_cast<int64_t>(castid));
    Value house = Value::array();
    qint64 priceSum = 0;
    int priced = 0;
    while (stops.executeStep()) {
        Value project = ProjectRows::summary(stops, 0);
        project.set(QStringLiteral("title"), project[QStringLiteral("name")]);
        project.set(QStringLiteral("price"), project[QStringLiteral("averageprice")]);
        project.set(QStringLiteral("img"), project[QStringLiteral("imgurl")]);
        if (const qint64 price = project[QStringLiteral("averageprice")].integerValue(); price > 0) {
            priceSum += price;
            ++priced;
        }
        house.append(project);
    }
    return Value::dictionary({
        {QStringLiteral("castid"), QString::number(castid)},
        {QStringLiteral("title"), Sql::text(s.getColumn(1))},
        // The gathering time in the form the app reads it in, "2026-12-20T09:00:00".
        {QStringLiteral("gathertime"), Sql::text(s.getColumn(2)).replace(u' ', u'T')},
        {QStringLiteral("maxnumber"), s.getColumn(3).getInt()},
        {QStringLiteral("feature"), Sql::text(s.getColumn(4))},
        {QStringLiteral("favorable"), Sql::text(s.getColumn(5))},
        {QStringLiteral("phone"), Sql::text(s.getColumn(6))},
        {QStringLiteral("area"), Sql::text(s.getColumn(7))},
        {QStringLiteral("number"), static_cast<long long>(s.getColumn(8).getInt64())},
        {QStringLiteral("average"), QString::number(priced ? priceSum / priced : 0)},
        {QStringLiteral("house"), house},
    });
}

ApiOutcome tripList(ApiCall& call)
{
    const QString key = call.request.text(QStringLiteral("websitecode"));
    const auto city = key.isEmpty() ? CityLookup::defaultPlace(call.db) : CityLookup::find(call.db, key);
    if (!city)
        return ApiOutcome::refuse(QStringLiteral("未找到该城市"));
    const Paging paging = Paging::from(call.request);
    SQLite::Statement count(call.db, "SELECT count(*) FROM housebus_trips WHERE cityid = ?");
    count.bind(1, static_cast<int64_t>(city->cityId));
    count.executeStep();
    SQLite::Statement rows(call.db,
                           QStringLiteral("SELECT %1 FROM housebus_trips t JOIN districts d ON d.areaid = "
                                          "t.areaid WHERE t.cityid = ? ORDER BY t.gathertime, t.castid "
                                          "LIMIT ? OFFSET ?")
                               .arg(QString::fromLatin1(kTripColumns))
                               .toStdString());
    rows.bind(1, static_cast<int64_t>(city->cityId));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value trips = Value::array();
    while (rows.executeStep())
        trips.append(trip(call.db, rows));
    return ApiOutcome::ok(paging.wrap(trips, count.getColumn(0).getInt64()));
}

ApiOutcome show(ApiCall& call)
{
    SQLite::Statement s(call.db,
                        QStringLiteral("SELECT %1 FROM housebus_trips t JOIN districts d ON d.areaid = t.areaid "
                                       "WHERE t.castid = ?")
                            .arg(QString::fromLatin1(kTripColumns))
                            .toStdString());
    call.load(s, QStringLiteral("castid"), QStringLiteral("看房团不存在"));
    return ApiOutcome::ok(trip(call.db, s));
}

// The most people one sign-up takes, and the most seats one account holds on one trip: a family
// or a few friends come together, and nobody fills a trip of 30 to 50 places for others.
constexpr qint64 kMostPeople = 10;
// Callers not signed in are told apart by their phone numbers, each of which signs up once for
// kMostPeople at most; together they hold twice that from one address, so that one of them
// leaves room for a neighbour behind the same address and none fills the trip.
constexpr qint64 kMostPeopleFromAddress = 2 * kMostPeople;

// How far ahead a viewing car may be booked: buyers book a visit days or weeks ahead.
constexpr qint64 kBookingHorizonSeconds = 365LL * 24 * 3600;

ApiOutcome signedUp(qint64 id, bool toTrip)
{
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(id)}}),
                          toTrip ? QStringLiteral("报名成功") : QStringLiteral("申请成功"));
}

// Where a sign-up comes from, for the seats its callers may hold on a trip: the account, else the
// address (AttemptLimits::addressOf).
struct SignUpCaller {
    std::optional<qint64> user;
    QString address;
};

// The seats a caller already holds on a trip.
qint64 seatsHeld(SQLite::Database& db, qint64 castid, const SignUpCaller& caller)
{
    SQLite::Statement held(db,
                           "SELECT ifnull(sum(number), 0) FROM housebus_signups WHERE castid = ?1 AND (userid = ?2 OR "
                           "(?2 IS NULL AND userid IS NULL AND address = ?3))");
    held.bind(1, static_cast<int64_t>(castid));
    if (caller.user)
        held.bind(2, static_cast<int64_t>(*caller.user));
    else
        held.bind(2);
    Sql::bind(held, 3, caller.address);
    held.executeStep();
    return held.getColumn(0).getInt64();
}

ApiOutcome signUp(ApiCall& call)
{
    const QString name = call.storedText(QStringLiteral("name"), QStringLiteral("姓名"));
    const QString tel = call.request.text(QStringLiteral("tel"));
    if (name.isEmpty() || name.size() > 20)
        return ApiOutcome::refuse(QStringLiteral("请输入你的姓名！"));
    ApiCall::needPersonName(name);
    static const QRegularExpression mobile(QStringLiteral("^1[3-9]\\d{9}$"));
    if (!mobile.match(tel).hasMatch())
        return ApiOutcome::refuse(QStringLiteral("请输入正确的联系方式！"));
    // Anybody may sign up; a signed-in caller's sign-up is kept with the account.
    const SignUpCaller caller{call.provenCaller(), AttemptLimits::addressOf(call.request)};

    std::optional<qint64> castid;
    qint64 people = 1;
    if (call.request.hasText(QStringLiteral("castid"))) {
        castid = call.id(QStringLiteral("castid"));
        SQLite::Statement trip(call.db,
                               "SELECT t.maxnumber - (SELECT ifnull(sum(number), 0) FROM housebus_signups s WHERE "
                               "s.castid = t.castid), t.gathertime FROM housebus_trips t WHERE t.castid = ?");
        trip.bind(1, static_cast<int64_t>(castid.value_or(0)));
        if (!castid || !trip.executeStep())
            return ApiOutcome::refuse(QStringLiteral("看房团不存在"));
        const auto gathers = ServerTime::parse(Sql::text(trip.getColumn(1)));
        if (!gathers || *gathers <= ServerTime::now())
            return ApiOutcome::refuse(QStringLiteral("该看房团已出发，不能再报名"));
        const auto number = call.request.integer(QStringLiteral("number"));
        if (!number || *number < 1 || *number > kMostPeople)
            return ApiOutcome::refuse(QStringLiteral("请输入1到%1的报名人数").arg(kMostPeople));
        people = *number;
        // One phone signs up for a trip once. The same sign-up sent again is the first one.
        SQLite::Statement booked(call.db,
                                 "SELECT id, name, number FROM housebus_signups WHERE castid = ? AND tel = ? "
                                 "ORDER BY id LIMIT 1");
        booked.bind(1, static_cast<int64_t>(*castid));
        Sql::bind(booked, 2, tel);
        const bool phoneBooked = booked.executeStep();
        if (phoneBooked && Sql::text(booked.getColumn(1)) == name && booked.getColumn(2).getInt64() == people)
            return signedUp(booked.getColumn(0).getInt64(), true);
        if (people > trip.getColumn(0).getInt64())
            return ApiOutcome::refuse(QStringLiteral("报名人数已超过剩余名额"));
        if (phoneBooked)
            return ApiOutcome::refuse(QStringLiteral("该手机号已报名这个看房团"));
        const qint64 held = seatsHeld(call.db, *castid, caller);
        if (caller.user && held + people > kMostPeople)
            return ApiOutcome::refuse(QStringLiteral("每人最多为一个看房团报名%1人").arg(kMostPeople));
        if (!caller.user && held + people > kMostPeopleFromAddress)
            return ApiOutcome::refuse(QStringLiteral("当前网络报名人数已达上限，请登录后报名"));
    }
    SQLite::Statement insert(call.db,
                             "INSERT INTO housebus_signups (castid, userid, name, tel, number, address, created_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (castid)
        insert.bind(1, static_cast<int64_t>(*castid));
    else
        insert.bind(1);
    if (caller.user)
        insert.bind(2, static_cast<int64_t>(*caller.user));
    else
        insert.bind(2);
    Sql::bind(insert, 3, name);
    Sql::bind(insert, 4, tel);
    insert.bind(5, static_cast<int64_t>(people));
    Sql::bind(insert, 6, caller.address);
    insert.bind(7, static_cast<int64_t>(ServerTime::now()));
    insert.exec();
    return signedUp(call.db.getLastInsertRowid(), castid.has_value());
}

ApiOutcome carBooked(qint64 id)
{
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(id)}}),
                          QStringLiteral("预约成功，工作人员会尽快与您联系"));
}

// A coordinate of the pick-up point: nothing when not given, a refusal when not a number in range.
bool pickUpCoordinate(const ApiCall& call, const QString& key, double limit, std::optional<double>* value)
{
    const QString text = call.request.text(key);
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !(number >= -limit && number <= limit))
        return false;
    *value = number;
    return true;
}

// A pick-up time as the form sends it, "yyyy-MM-dd HH:mm" in Beijing time: a real moment ahead
// of now on the server's clock and within the booking horizon; the refusal otherwise.
std::optional<QString> pickUpTimeProblem(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}$"));
    const auto at = form.match(text).hasMatch() ? ServerTime::parse(text + QStringLiteral(":00")) : std::nullopt;
    if (!at)
        return QStringLiteral("请选择看房时间");
    if (*at <= ServerTime::now())
        return QStringLiteral("看房时间已过，请重新选择");
    if (*at > ServerTime::now() + kBookingHorizonSeconds)
        return QStringLiteral("只能预约一年内的看房时间");
    return std::nullopt;
}

ApiOutcome bookCar(ApiCall& call)
{
    const QString tel = call.request.text(QStringLiteral("tel"));
    const QString person = call.storedText(QStringLiteral("reservationperson"), QStringLiteral("姓氏"));
    const QString sex = call.request.text(QStringLiteral("sex"));
    const QString time = call.request.text(QStringLiteral("reservationtime"));
    const QString project = call.storedText(QStringLiteral("buildingsname"), QStringLiteral("楼盘名称"));
    const QString address = call.storedText(QStringLiteral("address"), QStringLiteral("上车地点"));
    if (!AccountAccess::isMobile(tel))
        return ApiOutcome::refuse(QStringLiteral("请输入正确的手机号码"));
    if (person.isEmpty() || person.size() > 20)
        return ApiOutcome::refuse(QStringLiteral("请输入您的姓氏"));
    if (sex != u"true" && sex != u"false")
        return ApiOutcome::refuse(QStringLiteral("请选择称谓"));
    if (const auto problem = pickUpTimeProblem(time))
        return ApiOutcome::refuse(*problem);
    if (project.isEmpty() || project.size() > 50)
        return ApiOutcome::refuse(QStringLiteral("请输入要看的楼盘"));
    if (address.isEmpty() || address.size() > 100)
        return ApiOutcome::refuse(QStringLiteral("请输入上车地点"));
    std::optional<double> x;
    std::optional<double> y;
    // The form sends the fix as it has it: the latitude first, then the longitude.
    if (!pickUpCoordinate(call, QStringLiteral("pointx"), 90, &x) ||
        !pickUpCoordinate(call, QStringLiteral("pointy"), 180, &y))
        return ApiOutcome::refuse(QStringLiteral("上车地点的位置不正确"));
    // One car a phone at a time: the same booking sent again is the first one.
    SQLite::Statement booked(call.db,
                             "SELECT id, reservationperson, sex, buildingsname, address FROM car_bookings WHERE tel = "
                             "? AND reservationtime = ? ORDER BY id LIMIT 1");
    Sql::bind(booked, 1, tel);
    Sql::bind(booked, 2, time);
    if (booked.executeStep()) {
        if (Sql::text(booked.getColumn(1)) != person || Sql::text(booked.getColumn(2)) != sex ||
            Sql::text(booked.getColumn(3)) != project || Sql::text(booked.getColumn(4)) != address)
            return ApiOutcome::refuse(QStringLiteral("该手机号在这个时间已有预约"));
        return carBooked(booked.getColumn(0).getInt64());
    }
    // Booking needs no account; a signed-in caller's booking is kept with the account.
    const auto user = call.provenCaller();
    SQLite::Statement insert(call.db,
                             "INSERT INTO car_bookings (userid, tel, reservationperson, sex, reservationtime, "
                             "buildingsname, address, pointx, pointy, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?)");
    if (user)
        insert.bind(1, static_cast<int64_t>(*user));
    else
        insert.bind(1);
    Sql::bind(insert, 2, tel);
    Sql::bind(insert, 3, person);
    Sql::bind(insert, 4, sex);
    Sql::bind(insert, 5, time);
    Sql::bind(insert, 6, project);
    Sql::bind(insert, 7, address);
    if (x)
        insert.bind(8, *x);
    else
        insert.bind(8);
    if (y)
        insert.bind(9, *y);
    else
        insert.bind(9);
    insert.bind(10, static_cast<int64_t>(ServerTime::now()));
    insert.exec();
    return carBooked(call.db.getLastInsertRowid());
}

}  // namespace

std::optional<Value> HousebusRoutes::tripRecord(SQLite::Database& db, qint64 castid)
{
    SQLite::Statement s(db,
                        QStringLiteral("SELECT %1 FROM housebus_trips t JOIN districts d ON d.areaid = t.areaid "
                                       "WHERE t.castid = ?")
                            .arg(QString::fromLatin1(kTripColumns))
                            .toStdString());
    s.bind(1, static_cast<int64_t>(castid));
    if (!s.executeStep())
        return std::nullopt;
    return trip(db, s);
}

void HousebusRoutes::install(Router& router)
{
    router.add(QStringLiteral("newhouse/housebus/list"), tripList);
    router.add(QStringLiteral("newhouse/housebus/show"), show);
    // A buyer signs up for a trip or two, or asks for a bus, and books a car for a visit or two:
    // ten of either in a day is far beyond that, and so are ten in ten minutes from one address,
    // whose people share its count.
    router.add(QStringLiteral("newhouse/housebus/apply"),
               WriteLimits::guard({.kind = QStringLiteral("housebus-apply"),
                                   .perDay = 10,
                                   .perAddressWindow = 10,
                                   .refusal = QStringLiteral("今天的报名次数已达上限，请明天再试")},
                                  signUp));
    router.add(QStringLiteral("newhouse/housebus/reservationcar"),
               WriteLimits::guard({.kind = QStringLiteral("car-booking"),
                                   .perDay = 10,
                                   .perAddressWindow = 10,
                                   .refusal = QStringLiteral("今天的预约次数已达上限，请明天再试")},
                                  bookCar));
}

}  // namespace quvan::server
