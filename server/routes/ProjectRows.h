#pragma once

#include "server/CityLookup.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace quvan::server {

struct ApiCall;

// Reading the project tables (server/data/ProjectSeed.h) into the rows the app reads, and the
// request checks the project endpoints share. Every family that shows a project in a list
// (offers, orders, the housekeeper) can use summary() for its rows.
class ProjectRows {
public:
    // The columns of a `ProjectSummary`, to select FROM projects p with summaryJoins(), read back
    // by summary(statement, first column).
    static const char* summaryColumns();
    static const char* summaryJoins();
    // hid (text), htype, name, address, areaname, area, business, openingtime, submittedtime,
    // features, averageprice, imgurl, ce, hui, qiang, yesmarket, tagtype, dcrc, video, state,
    // htypes {hasdwell, hasshop, hasoffice}, coord ("lng,lat"), ispoop, areaid (the district) and
    // businessid (the business circle; empty when none), the last two texts.
    static kit::Value summary(SQLite::Statement& statement, int first);
    static constexpr int kSummaryColumnCount = 27;
    // The summary of one project; nothing when there is no such project.
    static std::optional<kit::Value> summaryOf(SQLite::Database& db, qint64 hid);

    // The city of the request's `websitecode`, the default city without one; the route ends with
    // "未找到该城市" for a code that names no city.
    static Place siteCity(const ApiCall& call);
    // The kind of a project, nothing when it does not exist.
    static std::optional<int> kindOf(SQLite::Database& db, qint64 hid);
    // A project named by `key` (default "hid") that exists; the route ends with "楼盘不存在"
    // otherwise.
    static qint64 project(const ApiCall& call, const QString& key = "hid");
    static bool isFavourite(SQLite::Database& db, std::optional<qint64> user, int type, qint64 target);

    // Rating summary {total, housetype, mating, traffic, environment, number}, averages with one
    // decimal; JSON null when nobody has rated the project.
    static kit::Value grade(SQLite::Database& db, qint64 hid);
    // Unit types grouped by `tname`, in the project's order: [{tname, data: [{aid, name,
    // apartmenttype, area, img, ...}]}].
    static kit::Value unitTypeGroups(SQLite::Database& db, qint64 hid);
    // Other projects of the same district and kind: [{hid, htype, title, price, address, img}].
    static kit::Value equalHouses(SQLite::Database& db, qint64 hid, int limit = 4);
    // The consultants online: [{username, nickname, headimg, tel}].
    static kit::Value consultants(SQLite::Database& db);

    // The floor area a buyer gets inside the walls, from the built area.
    static double innerArea(double buildArea);

    // "yyyy-MM-dd HH:mm:ss" (Beijing time) of seconds since 1970.
    static QString timeText(qint64 seconds);
    // "yyyy-MM-dd" (Beijing time) of seconds since 1970.
    static QString dateText(qint64 seconds);
    // An average price per m² (kept in cents) as a number the app puts its unit after, or "待定"
    // while it is not fixed.
    static kit::Value averagePriceOrPending(SQLite::Statement& statement, int column);
    // A nullable integer column as its number, or the empty text.
    static kit::Value numberOrEmpty(SQLite::Statement& statement, int column);
};

// The project conditions of the list, search and map endpoints, kept apart from their values,
// which are bound.
class ProjectFilter {
public:
    using Bound = std::variant<qint64, QString>;

    void add(const QString& clause, std::vector<Bound> values = {});
    QString where() const;  // "WHERE ..." or the empty text
    void bind(SQLite::Statement& statement, int first = 1) const;
    int count() const { return static_cast<int>(values_.size()); }

    // The request's filters: kind (`htype`, or `kindKey`), `ispoop`, `areakey` (0 or empty for the
    // whole city, a district or a business circle), `pricekey` ("low-high"), `featurekey` (a tag);
    // the city from `websitecode` or `cityid` when the area key names none. Values that make no
    // sense end the route with a refusal.
    static ProjectFilter fromRequest(const ApiCall& call, const QString& kindKey = QStringLiteral("htype"));
    // A project kind text: 1, 2 or 3; empty gives `fallback`.
    static std::optional<int> kind(const QString& text, int fallback = 1);
    // A price band key "low-high" in whole yuan per m², with 0 <= low < high.
    static std::optional<std::pair<kit::Money, kit::Money>> band(const QString& text);
    // A LIKE pattern that matches `text` literally anywhere (with ESCAPE '\').
    static QString containsPattern(const QString& text);
    // Projects a keyword finds: it appears in the name, the address, or the name of the district
    // or business circle the project lies in (people search "高新区" or "春熙路" as often as a
    // project's name). Nothing is added for an empty keyword.
    void addKeyword(const QString& keyword);

private:
    QStringList clauses_;
    std::vector<Bound> values_;
};

}  // namespace quvan::server
