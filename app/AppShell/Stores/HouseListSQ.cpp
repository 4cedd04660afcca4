#include "HouseListSQ.h"

#include "AppShell/Helpers/CellText.h"

#include "kit/db/Sqlite.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <optional>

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

std::unique_ptr<kit::Sqlite> openAt(const QString& path)
{
    kit::Sqlite::Options options;
    options.openFailure = kit::SqliteReport::Quiet;
    options.schema = schema();
    auto db = kit::Sqlite::open(path, options);
    if (!db)
        kit::log(QStringLiteral("Could not open db."));
    return db;
}

// A summary as one row of the store: its project id and the values of kColumns, in order. Made
// when a write is asked for, on the caller's thread, so the job holds only texts and numbers.
struct Row {
    QString hid;
    ValueArray values;
};

Row rowOf(const Value& house)
{
    const Value summary = house.isDictionary() ? house : Value::dictionary();
    const Value htypes = summary["htypes"].isDictionary() ? summary["htypes"] : Value::dictionary();
    Row row{safeText(summary["hid"]), {}};
    for (const Column& column : kColumns) {
        const QString name = QString::fromLatin1(column.name);
        QString text = name == QLatin1String("addtime") ? kit::Date::now().description()
                                                        : safeText((column.fromHtypes ? htypes : summary)[name]);
        if (column.integer)
            row.values.push_back(Value(Value(text).intValue()));
        else
            row.values.push_back(Value(text));
    }
    return row;
}

QStringList columnNames()
{
    QStringList names;
    for (const Column& column : kColumns)
        names << QString::fromLatin1(column.name);
    return names;
}

// Makes the list when the file has none yet (the first save).
void makeList(kit::Sqlite& db)
{
    if (db.exec(kCreate, kit::SqliteReport::Quiet))
        kit::log(QStringLiteral("创建数据库成功"));
}

bool insert(kit::Sqlite& db, const Row& row, int list)
{
    const QStringList names = columnNames();
    ValueArray arguments{Value(list), row.values[0], Value(row.hid)};
    arguments.insert(arguments.end(), row.values.begin() + 1, row.values.end());
    if (!db.update(QStringLiteral("INSERT INTO HouseList (isContrast, name, hid, ") +
                       names.mid(1).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                       QStringLiteral(", ?").repeated(names.size() + 1) + QStringLiteral(")"),
                   arguments))
        return false;
    kit::log(QStringLiteral("插入成功"));
    return true;
}

// Updates the project's row in the list, or inserts one.
bool save(kit::Sqlite& db, const Row& row, int list)
{
    // The row of this project in this list; the other list's row of it is not touched.
    const ValueArray existing = db.query(QStringLiteral("SELECT name FROM HouseList WHERE hid = ? AND isContrast = ?"),
                                         {Value(row.hid), Value(list)});
    if (db.hadError())
        return false;
    if (existing.empty())
        return insert(db, row, list);
    kit::log(QStringLiteral("更新数据"));
    ValueArray arguments{Value(list)};
    arguments.insert(arguments.end(), row.values.begin(), row.values.end());
    arguments.push_back(Value(row.hid));
    arguments.push_back(Value(list));
    if (!db.update(QStringLiteral("UPDATE HouseList SET isContrast = ?, ") +
                       columnNames().join(QStringLiteral(" = ?, ")) +
                       QStringLiteral(" = ? WHERE hid = ? AND isContrast = ?"),
                   arguments))
        return false;
    kit::log(QStringLiteral("更新成功"));
    return true;
}

bool listed(kit::Sqlite& db, const QString& hid, int list)
{
    return !db.query(QStringLiteral("SELECT 1 FROM HouseList WHERE isContrast = ? AND hid = ?"),
                     {Value(list), Value(hid)})
                .empty();
}

// Nothing when the file cannot be opened, an empty list before the first save.
Value readList(const QString& path, const QString& sql)
{
    auto db = openAt(path);
    if (!db)
        return Value();
    if (!hasList(*db))
        return Value::array();
    return Value::array(db->query(sql));
}

}  // namespace

QString HouseListSQ::path() const
{
    return kit::Paths::documents() + QStringLiteral("/HouseList.db");
}

kit::WriteQueue& HouseListSQ::queue()
{
    return kit::WriteQueue::named(QStringLiteral("HouseList.db"));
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

void HouseListSQ::saveHouseList(const Value& house, int Contrast, Done done)
{
    queue().async(
        [path = path(), row = rowOf(house), Contrast] {
            auto db = openAt(path);
            if (!db)
                return false;
            makeList(*db);
            return save(*db, row, Contrast);
        },
        std::move(done));
}

void HouseListSQ::readHouseContrastList(Rows done)
{
    // Saves within one second share their time; the later row comes first among them.
    queue().read(
        [path = path()] {
            return readList(
                path, QStringLiteral("SELECT * FROM HouseList WHERE isContrast = 1 order by addtime desc, rowid desc"));
        },
        std::move(done));
}

void HouseListSQ::deleteHistory(const QString& hid, Done done)
{
    queue().async(
        [path = path(), hid] {
            auto db = openAt(path);
            if (!db)
                return false;
            return !hasList(*db) ||
                db->update(QStringLiteral("DELETE FROM HouseList WHERE isContrast = 3 AND hid = ?"), {Value(hid)});
        },
        std::move(done));
}

void HouseListSQ::readHouseHistoryList(Rows done)
{
    queue().read(
        [path = path()] {
            return readList(path, QStringLiteral("SELECT * FROM HouseList WHERE isContrast = 3 ORDER BY rowid DESC"));
        },
        std::move(done));
}

void HouseListSQ::recordInHistory(const Value& house, EarlierEntry earlier, int keep, Done done)
{
    queue().async(
        [path = path(), row = rowOf(house), earlier, keep] {
            auto db = openAt(path);
            if (!db)
                return false;
            makeList(*db);
            kit::SqliteTransaction transaction(*db);
            if (!transaction.isActive())
                return false;
            bool ok = true;
            if (earlier == EarlierEntry::MovesToFront) {
                ok = db->update(QStringLiteral("DELETE FROM HouseList WHERE isContrast = 3 AND hid = ?"),
                                {Value(row.hid)}) &&
                    insert(*db, row, HistoryList);
            } else if (!listed(*db, row.hid, HistoryList)) {
                ok = !db->hadError() && insert(*db, row, HistoryList);
            }
            // The newest entries are the last inserted: everything older than the newest `keep`
            // goes in one statement, however many rows a long-grown history holds.
            ok = ok &&
                db->update(QStringLiteral("DELETE FROM HouseList WHERE isContrast = 3 AND rowid NOT IN "
                                          "(SELECT rowid FROM HouseList WHERE isContrast = 3 ORDER BY rowid DESC "
                                          "LIMIT ?)"),
                           {Value(keep)});
            return ok && transaction.commit();
        },
        std::move(done));
}

void HouseListSQ::addToContrastList(const QString& hid, const Value& house,
                                    std::function<void(const ContrastAddition& outcome)> done)
{
    std::optional<Row> row;
    if (house.isDictionary())
        row = rowOf(house);
    queue().read(
        [path = path(), hid, row] {
            ContrastAddition outcome;
            auto db = openAt(path);
            if (!db)
                return outcome;
            outcome.listedBefore = hasList(*db) && listed(*db, hid, ContrastList);
            if (!outcome.listedBefore && row) {
                makeList(*db);
                outcome.added = save(*db, *row, ContrastList);
            }
            if (hasList(*db)) {
                const ValueArray counted =
                    db->query(QStringLiteral("SELECT COUNT(*) AS n FROM HouseList WHERE isContrast = 1"));
                outcome.count = counted.empty() ? 0 : static_cast<qsizetype>(counted.front()["n"].integerValue());
            }
            return outcome;
        },
        std::move(done));
}
