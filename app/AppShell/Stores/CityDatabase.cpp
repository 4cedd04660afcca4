/*
 * Locates, opens and writes the city database for the data-access classes. Opening first waits for
 * the queued writes, then hands the expected layout and a template-copying callback to
 * kit::Sqlite. bound() and text() are the two directions of one conversion, so a null text is
 * stored as NULL and read back as null.
 */
#include "CityDatabase.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

namespace CityDatabase {

QString path()
{
    return kit::Paths::documents() + kit::stringWithFormat(QStringLiteral("/%@"), {fileName});
}

QString templatePath()
{
    return kit::Paths::resources() + u'/' + fileName;
}

kit::WriteQueue& queue()
{
    return kit::WriteQueue::named(fileName);
}

const std::vector<kit::SqliteTable>& schema()
{
    // Splits at commas alone: a space after a comma would become part of the column name.
    auto columns = [](const char* names) { return QString::fromLatin1(names).split(u','); };
    // The last field is true for a table the file may lack, so its absence does not get the file
    // set aside.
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

std::unique_ptr<kit::Sqlite> open()
{
    kit::Sqlite::Options options;
    options.schema = schema();
    options.openFailure = kit::SqliteReport::Quiet;
    // A failed copy is only logged here; whether open() fails is decided by the pointer
    // kit::Sqlite::open returns.
    options.createMissing = [](const QString& target) {
        QString error;
        if (!kit::copyDatabaseTemplate(templatePath(), target, &error))
            kit::logf(QStringLiteral("拷贝数据库失败 '%@'."), {error});
    };
    queue().waitForWrites();
    auto db = kit::Sqlite::open(path(), options);
    if (!db)
        kit::log(QStringLiteral("Could not open db."));
    return db;
}

bool write(kit::Sqlite& db, const QString& sql, const kit::ValueArray& arguments)
{
    if (db.update(sql, arguments, kit::SqliteReport::Quiet))
        return true;
    // The code and message are read at once, before another statement on this connection can
    // replace them.
    kit::logf(QStringLiteral("Err %d: %@"), {db.lastErrorCode(), db.lastErrorMessage()});
    return false;
}

kit::Value bound(const QString& text)
{
    return text.isNull() ? kit::Value::null() : kit::Value(text);
}

// The string test comes first so that texts pass unchanged; an integer 12 falls through to
// description() and becomes "12".
QString text(const kit::Value& column)
{
    if (column.isString())
        return column.toString();
    if (column.isNothing())
        return QString();
    return column.description();
}

}  // namespace CityDatabase
