/*
 * Opens the app's local SQLite file, copying a bundled template into place when it is missing, and
 * helps with writing and reading its values. open gives kit::Sqlite the schema and the copying
 * callback, and write turns a failed statement into a log line and false. bound and text are
 * counterparts: one turns a null QString into a null argument, the other turns a column without a
 * value back into a null QString.
 */
#include "CityDatabase.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QFile>
#include <QSaveFile>

namespace CityDatabase {

QString path()
{
    return kit::Paths::documents() + kit::stringWithFormat(QStringLiteral("/%@"), {fileName});
}

QString templatePath()
{
    return kit::Paths::resources() + u'/' + fileName;
}

namespace {

// The copy lands under a temporary name and is renamed into place, so a crash mid-copy never
// leaves a truncated database for the next launch to open.
bool copyTemplate(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        *error = target.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    // The order of the checks matters: commit is reached only after a read without error and a
    // write that took every byte. A QSaveFile destroyed without commit leaves the destination as
    // it was, so each failure path can simply return.
    if (source.error() != QFileDevice::NoError || target.write(bytes) != bytes.size() || !target.commit()) {
        *error = source.error() != QFileDevice::NoError ? source.errorString() : target.errorString();
        return false;
    }
    return true;
}

}  // namespace

const std::vector<kit::SqliteTable>& schema()
{
    // Splits at each comma without trimming, so a space after a comma in the lists below would
    // become part of a column name.
    auto columns = [](const char* names) { return QString::fromLatin1(names).split(u','); };
    // Built once on the first call, which C++ keeps to one thread at a time, and then returned by
    // reference.
    static const std::vector<kit::SqliteTable> tables = {
        {QStringLiteral("b2c_websitemanagement"), columns("areaid,pid,cityname,citysort"), {}, false},
        {QStringLiteral("b2c_website"), columns("wid,name,areaid,websitecode,ishot"), {}, false},
        {QStringLiteral("b2c_websitevestin"), columns("aid,wid"), {}, false},
        {QStringLiteral("b2c_business"), columns("areaid,name"), {}, false},
        {QStringLiteral("user"),
         columns("user_id,nickname,realname,sex,birthday,sign,driveryear,money,score,head_photo,"
                 "offline_msg_count,member_level,member_date,out_member_date,isSeller,user1,user2,user3,user4,"
                 "user5"),
         {},
         false},
        // Made by their first write, not by the template.
        {QStringLiteral("b2c_area"), columns("ID,areaid,cityid,aname"), {}, true},
        {QStringLiteral("b2c_BusinessCircle"), columns("ID,areaid,sid,aname"), {}, true},
    };
    return tables;
}

// Gives null when the file cannot be opened, so callers have to check the result before using it.
std::unique_ptr<kit::Sqlite> open()
{
    kit::Sqlite::Options options;
    options.schema = schema();
    options.openFailure = kit::SqliteReport::Quiet;
    // A failed copy is only logged here; the caller learns of trouble from the result of the open
    // that follows.
    options.createMissing = [](const QString& target) {
        QString error;
        if (!copyTemplate(templatePath(), target, &error))
            kit::logf(QStringLiteral("拷贝数据库失败 '%@'."), {error});
    };
    auto db = kit::Sqlite::open(path(), options);
    if (!db)
        kit::log(QStringLiteral("Could not open db."));
    return db;
}

bool write(kit::Sqlite& db, const QString& sql, const kit::ValueArray& arguments)
{
    if (db.update(sql, arguments, kit::SqliteReport::Quiet))
        return true;
    // The error is read straight after the failed update, before another statement on the
    // connection can replace it.
    kit::logf(QStringLiteral("Err %d: %@"), {db.lastErrorCode(), db.lastErrorMessage()});
    return false;
}

kit::Value bound(const QString& text)
{
    // Qt tells null from empty: QString() is bound as null, while a text of length zero stays a
    // text.
    return text.isNull() ? kit::Value::null() : kit::Value(text);
}

QString text(const kit::Value& column)
{
    if (column.isString())
        return column.toString();
    // A null text rather than an empty one, so passing the result to bound gives null again. Other
    // values, such as numbers, fall through to their description.
    if (column.isNothing())
        return QString();
    return column.description();
}

}  // namespace CityDatabase
