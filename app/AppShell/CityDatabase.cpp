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
    if (source.error() != QFileDevice::NoError || target.write(bytes) != bytes.size() || !target.commit()) {
        *error = source.error() != QFileDevice::NoError ? source.errorString() : target.errorString();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<kit::Sqlite> open()
{
    kit::Sqlite::Options options;
    options.openFailure = kit::SqliteReport::Quiet;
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
    kit::logf(QStringLiteral("Err %d: %@"), {db.lastErrorCode(), db.lastErrorMessage()});
    return false;
}

kit::Value bound(const QString& text)
{
    return text.isNull() ? kit::Value::null() : kit::Value(text);
}

QString text(const kit::Value& column)
{
    if (column.isString())
        return column.toString();
    if (column.isNothing())
        return QString();
    return column.description();
}

}  // namespace CityDatabase
