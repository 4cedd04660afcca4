#include "HouseListSQ.h"

#include "CellText.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <algorithm>

using kit::Value;
using kit::ValueArray;

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE HouseList (isContrast integer,name text,hid text,address text,openingtime text,features "
    "text,averageprice integer,imgurl text,yesmarket integer,tagtype integer,dcrc integer,video integer,htype "
    "integer,hasdwell integer,hasoffice integer,hasshop integer,state integer,coord text,areaname text,addtime "
    "text,business text,submittedtime text)");

// The columns after isContrast and hid, in table order, with where each value comes from.
struct Column {
    const char* name;
    bool integer;
    bool fromHtypes;  // read from the summary's nested "htypes" dictionary
};
constexpr Column kColumns[] = {
    {"name", false, false},     {"address", false, false},       {"openingtime", false, false},
    {"features", false, false}, {"averageprice", true, false},   {"imgurl", false, false},
    {"yesmarket", true, false}, {"tagtype", true, false},        {"dcrc", true, false},
    {"video", true, false},     {"htype", true, false},          {"hasdwell", true, true},
    {"hasoffice", true, true},  {"hasshop", true, true},         {"state", true, false},
    {"coord", false, false},    {"areaname", false, false},      {"addtime", false, false},
    {"business", false, false}, {"submittedtime", false, false},
};

// The table as this store writes it: made by the first save, so a file without it is fine, but a
// HouseList of another layout is not the store's and is set aside.
const std::vector<kit::SqliteTable>& schema()
{
    static const std::vector<kit::SqliteTable> tables = [] {
        QStringList columns{QStringLiteral("isContrast"), QStringLiteral("hid")};
        for (const Column& column : kColumns)
            columns << QString::fromLatin1(column.name);
        return std::vector<kit::SqliteTable>{{QStringLiteral("HouseList"), columns, {}, true}};
    }();
    return tables;
}

// The first save makes the table, so before it there is nothing to read (and nothing to warn of).
bool hasList(kit::Sqlite& db)
{
    return !db.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'HouseList'")).empty();
}

// The null-safe text rule of the store: the value's text, or the empty text.
QString safeText(const Value& value)
{
    return HouseListSQ::changeString(value, QStringLiteral(""), QStringLiteral(""));
}

}  // namespace

QString HouseListSQ::path() const
{
    return kit::Paths::documents() + QStringLiteral("/HouseList.db");
}

std::unique_ptr<kit::Sqlite> HouseListSQ::openDatabase() const
{
    kit::Sqlite::Options options;
    options.openFailure = kit::SqliteReport::Quiet;
    options.schema = schema();
    auto db = kit::Sqlite::open(path(), options);
    if (!db)
        kit::log(QStringLiteral("Could not open db."));
    return db;
}

QString HouseListSQ::changeString(const Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString HouseListSQ::changeString_AddPrdfix_AddSuffix(const Value& value, const QString& AddPrdfix,
                                                      const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

void HouseListSQ::saveHouseList(const Value& house, int Contrast)
{
    const Value summary = house.isDictionary() ? house : Value::dictionary();
    const Value htypes = summary["htypes"].isDictionary() ? summary["htypes"] : Value::dictionary();
    const QString hid = safeText(summary["hid"]);

    ValueArray values;  // the columns of kColumns, in order
    for (const Column& column : kColumns) {
        const QString name = QString::fromLatin1(column.name);
        QString text = name == QLatin1String("addtime") ? kit::Date::now().description()
                                                        : safeText((column.fromHtypes ? htypes : summary)[name]);
        if (column.integer)
            values.push_back(Value(Value(text).intValue()));
        else
            values.push_back(Value(text));
    }

    auto db = openDatabase();
    if (!db)
        return;
    if (db->exec(kCreate, kit::SqliteReport::Quiet))
        kit::log(QStringLiteral("创建数据库成功"));

    // The row of this project in this list; the other list's row of it is not touched.
    const ValueArray existing = db->query(QStringLiteral("SELECT name FROM HouseList WHERE hid = ? AND isContrast = ?"),
                                          {Value(hid), Value(Contrast)});
    if (db->hadError())
        return;
    QStringList names;
    for (const Column& column : kColumns)
        names << QString::fromLatin1(column.name);
    if (!existing.empty()) {
        kit::log(QStringLiteral("更新数据"));
        ValueArray arguments{Value(Contrast)};
        arguments.insert(arguments.end(), values.begin(), values.end());
        arguments.push_back(Value(hid));
        arguments.push_back(Value(Contrast));
        if (db->update(QStringLiteral("UPDATE HouseList SET isContrast = ?, ") + names.join(QStringLiteral(" = ?, ")) +
                           QStringLiteral(" = ? WHERE hid = ? AND isContrast = ?"),
                       arguments))
            kit::log(QStringLiteral("更新成功"));
        return;
    }
    ValueArray arguments{Value(Contrast), values[0], Value(hid)};
    arguments.insert(arguments.end(), values.begin() + 1, values.end());
    if (db->update(QStringLiteral("INSERT INTO HouseList (isContrast, name, hid, ") +
                       names.mid(1).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                       QStringLiteral(", ?").repeated(names.size() + 1) + QStringLiteral(")"),
                   arguments))
        kit::log(QStringLiteral("插入成功"));
}

kit::Value HouseListSQ::readHouseContrastList()
{
    auto db = openDatabase();
    if (!db)
        return Value();
    if (!hasList(*db))
        return Value::array();
    // Saves within one second share their time; the later row comes first among them.
    return Value::array(
        db->query(QStringLiteral("SELECT * FROM HouseList WHERE isContrast = 1 order by addtime desc, rowid desc")));
}

void HouseListSQ::deleteHistory(const QString& hid)
{
    if (auto db = openDatabase(); db && hasList(*db))
        db->update(QStringLiteral("DELETE FROM HouseList WHERE isContrast = 3 AND hid = ?"), {Value(hid)});
}

kit::Value HouseListSQ::readHouseHistoryList()
{
    auto db = openDatabase();
    if (!db)
        return Value();
    if (!hasList(*db))
        return Value::array();
    return Value::array(db->query(QStringLiteral("SELECT * FROM HouseList WHERE isContrast = 3 ORDER BY rowid DESC")));
}
