#pragma once

// The sample server's own answers for a test to compare a screen with: an endpoint's reply as
// the server gives it to the app, and rows of the server's database, read beside it (or, for a
// case the seed lacks, written).
#include "AppTestSupport.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/db/Sqlite.h"

#include <QDir>

#include <utility>

namespace apptest {

// A form POST to an endpoint under "app/v1/" as the app sends it (echo code and client key
// added to `params`).
inline kit::Value callAsApp(const QString& path, kit::Value params)
{
    params.set(QStringLiteral("i"), 123456);
    params.set(QStringLiteral("k"), ClientKey());
    return AppTest::server().call(QStringLiteral("app/v1/") + path, params);
}

// The first floor of the rooms showcase project (server/data/RoomShowcaseSeed.h) that holds a
// room sold or not as asked, with that room's index; nothing and -1 when there is none.
inline std::pair<kit::Value, int> showcaseFloorWithRoom(bool sold)
{
    const kit::Value types =
        callAsApp(QStringLiteral("newhouse/dynamic/buildingdistributioncontrol"),
                  kit::Value::dictionary({{QStringLiteral("hid"), QStringLiteral("1009")}}))[QStringLiteral("data")];
    for (const kit::Value& type : types.elements())
        for (const kit::Value& building : type[QStringLiteral("BuildingsList")].elements())
            for (const kit::Value& unit : building[QStringLiteral("UnitsList")].elements()) {
                const kit::Value floors = callAsApp(
                    QStringLiteral("newhouse/dynamic/housesforsource"),
                    kit::Value::dictionary(
                        {{QStringLiteral("floorbuildingsid"), building[QStringLiteral("BuildingsId")]},
                         {QStringLiteral("floorunitid"), unit[QStringLiteral("UnitId")]}}))[QStringLiteral("data")];
                for (const kit::Value& floor : floors.elements()) {
                    const kit::Value rooms = floor[QStringLiteral("RoomsList")];
                    for (qsizetype i = 0; i < rooms.count(); ++i)
                        if (rooms.at(i)[QStringLiteral("RentalStatus")].boolValue() == sold)
                            return {floor, static_cast<int>(i)};
                }
            }
    return {kit::Value(), -1};
}

// The rows a query reads from the server's database (none when it cannot be opened).
inline kit::ValueArray serverRows(const QString& sql)
{
    kit::Sqlite::Options options;
    options.readOnly = true;
    const auto db =
        kit::Sqlite::open(QDir(AppTest::server().dataDirectory()).filePath(QStringLiteral("quvan.db")), options);
    return db ? db->query(sql) : kit::ValueArray();
}

// Changes the server's data under it, for a case the seed does not hold (`sql` with its values
// bound); true when the statement ran.
inline bool serverUpdate(const QString& sql, const kit::ValueArray& arguments = {})
{
    const auto db = kit::Sqlite::open(QDir(AppTest::server().dataDirectory()).filePath(QStringLiteral("quvan.db")));
    return db && db->update(sql, arguments);
}

}  // namespace apptest
