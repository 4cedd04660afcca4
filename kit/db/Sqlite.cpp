#include "Sqlite.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <exception>

namespace kit {

namespace {

// The files this process has found sound; each is checked at its first opening only, since a
// full check on every opening would cost more than most of the calls that open it.
struct CheckedFiles {
    // Recursive: a template maker (Options::createMissing) may open a database itself.
    QRecursiveMutex mutex;
    QSet<QString> sound;
    // Made anew and still not what their store expects (or not movable): left as they are.
    QSet<QString> unfixable;
};

CheckedFiles& checkedFiles()
{
    static CheckedFiles files;
    return files;
}

QString canonical(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool isDamageCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why the file at `path` cannot serve as a database, or an empty text when it can (or when it
// cannot be judged now, e.g. while another connection holds it locked: then it is not marked
// sound either). `judged` tells the two apart.
QString damageOf(const QString& path, int busyTimeoutMs, bool* judged)
{
    *judged = true;
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("a folder stands in its place");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *judged = false;
        return QString();
    }
    if (file.size() == 0)
        return QString();  // SQLite treats an empty file as an empty database
    static const QByteArray magic("SQLite format 3\0", 16);
    if (file.read(16) != magic)
        return QStringLiteral("not a database");
    file.close();
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE, busyTimeoutMs);
        SQLite::Statement check(db, "PRAGMA quick_check");
        QStringList problems;
        while (check.executeStep()) {
            const QString line = QString::fromUtf8(check.getColumn(0).getText());
            if (line != QLatin1String("ok"))
                problems << line;
            if (problems.size() >= 3)
                break;
        }
        if (!problems.isEmpty())
            return QStringLiteral("quick_check: ") + problems.join(QStringLiteral("; "));
    } catch (const SQLite::Exception& e) {
        if (isDamageCode(e.getErrorCode()))
            return QString::fromUtf8(e.what());
        *judged = false;
    } catch (const std::exception&) {
        *judged = false;
    }
    return QString();
}

// Moves the file and its journals aside under one timestamped name; false when it cannot.
bool moveAside(const QString& path, QString* aside)
{
    *aside = path + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (QFileInfo(path).isDir()) {
        if (!QDir().rename(path, *aside))
            return false;
    } else if (!QFile::rename(path, *aside)) {
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        if (QFile::exists(side) && !QFile::rename(side, *aside + QLatin1String(suffix)))
            QFile::remove(side);  // a journal left beside a new file would be replayed into it
    }
    return true;
}

// A statement as failure lines quote it.
QString shortened(const QString& sql)
{
    QString text = sql.simplified();
    if (text.size() > 120)
        text = text.left(117) + QStringLiteral("...");
    return u'"' + text + u'"';
}

}  // namespace

namespace {

// Brings the file at `path` to a state worth opening: a damaged file is set aside, a missing one
// made. Runs under the checked files' lock. False when a damaged file cannot be moved away.
bool prepareFile(const QString& path, const Sqlite::Options& options, CheckedFiles& files)
{
    bool markSound = false;
    if (QFileInfo::exists(path)) {
        // Even a file already checked is looked at again when it no longer starts like a
        // database (replaced behind our back); the header costs one small read.
        bool judged = false;
        QString damage;
        if (files.sound.contains(path)) {
            QFile file(path);
            if (QFileInfo(path).isDir())
                damage = QStringLiteral("a folder stands in its place");
            else if (file.open(QIODevice::ReadOnly) && file.size() > 0 &&
                     file.read(16) != QByteArray("SQLite format 3\0", 16))
                damage = QStringLiteral("not a database");
        } else {
            damage = damageOf(path, options.busyTimeoutMs, &judged);
            markSound = judged && damage.isEmpty();
        }
        if (!damage.isEmpty()) {
            files.sound.remove(path);
            QString aside;
            if (!moveAside(path, &aside)) {
                logError(QStringLiteral("Sqlite: %1 is damaged (%2) and cannot be set aside").arg(path, damage));
                return false;
            }
            logWarning(
                QStringLiteral("Sqlite: %1 is damaged (%2); set aside as %3 and rebuilt").arg(path, damage, aside));
        }
    }
    if (!QFileInfo::exists(path)) {
        if (options.createMissing)
            options.createMissing(path);
        markSound = true;
    }
    if (markSound)
        files.sound.insert(path);
    return true;
}

std::unique_ptr<SQLite::Database> connect(const QString& path, const Sqlite::Options& options)
{
    const int flags = options.readOnly ? SQLite::OPEN_READONLY : (SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    try {
        return std::make_unique<SQLite::Database>(path.toStdString(), flags, options.busyTimeoutMs);
    } catch (const std::exception& e) {
        if (options.openFailure == SqliteReport::Log)
            logError(QStringLiteral("Sqlite: cannot open %1: %2").arg(path, QString::fromUtf8(e.what())));
        return nullptr;
    }
}

// What the file lacks of `schema` ("no table t", "table t has no column c"), or an empty text.
// `hasTables` tells whether it holds any table at all; `create` gets the statements of the
// missing tables that the store makes itself. A file that cannot be read now (locked past the
// time-out) passes: its own statements will say what is wrong.
QString schemaProblem(SQLite::Database& db, const std::vector<SqliteTable>& schema, bool* hasTables,
                      QStringList* create)
{
    *hasTables = false;
    create->clear();
    QHash<QString, QSet<QString>> tables;  // lower-cased, as SQLite compares names
    QHash<QString, QString> others;  // the names of views, indexes and triggers, with their kind
    try {
        // The tables with their columns, then every other object by name (its column is NULL).
        SQLite::Statement query(db,
                                "SELECT m.type, m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                "WHERE m.type = 'table' "
                                "UNION ALL SELECT type, name, NULL FROM sqlite_master WHERE type <> 'table'");
        while (query.executeStep()) {
            const QString name = QString::fromUtf8(query.getColumn(1).getText()).toLower();
            if (query.getColumn(2).isNull())
                others.insert(name, QString::fromUtf8(query.getColumn(0).getText()));
            else
                tables[name].insert(QString::fromUtf8(query.getColumn(2).getText()).toLower());
        }
    } catch (const SQLite::Exception& e) {
        if (isDamageCode(e.getErrorCode())) {
            *hasTables = true;
            return QString::fromUtf8(e.what());
        }
        return QString();
    } catch (const std::exception&) {
        return QString();
    }
    *hasTables = !tables.isEmpty();
    QStringList problems;
    for (const SqliteTable& table : schema) {
        const auto found = tables.constFind(table.name.toLower());
        if (found == tables.constEnd()) {
            // Neither the opening nor a first write could make the table under a taken name.
            if (const auto other = others.constFind(table.name.toLower()); other != others.constEnd())
                problems << QStringLiteral("%1 is %2 %3, not a table")
                                .arg(table.name,
                                     *other == QLatin1String("index") ? QStringLiteral("an") : QStringLiteral("a"),
                                     *other);
            else if (!table.create.isEmpty())
                *create << table.create;
            else if (!table.optional)
                problems << QStringLiteral("no table %1").arg(table.name);
            continue;
        }
        QStringList missing;
        for (const QString& column : table.columns) {
            if (!found->contains(column.toLower()))
                missing << column;
        }
        if (!missing.isEmpty()) {
            problems << QStringLiteral("table %1 has no column%2 %3")
                            .arg(table.name, missing.size() > 1 ? QStringLiteral("s") : QString(),
                                 missing.join(QStringLiteral(", ")));
        }
    }
    return problems.join(QStringLiteral("; "));
}

void removeWithJournals(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

bool copyDatabaseTemplate(const QString& from, const QString& to, QString* error)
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
    // In pieces: a template may be large, and only the piece in hand is held in memory.
    constexpr qint64 kPiece = 256 * 1024;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kPiece);
        if (piece.isEmpty() || source.error() != QFileDevice::NoError) {
            *error = source.errorString();
            target.cancelWriting();
            return false;
        }
        if (target.write(piece) != piece.size()) {
            *error = target.errorString();
            target.cancelWriting();
            return false;
        }
    }
    if (!target.commit()) {
        *error = target.errorString();
        return false;
    }
    return true;
}

bool sqliteLayoutFailure(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH;
}

namespace {

// Sets aside (or, when it holds no table, removes) a file that fails its store's check, and
// makes it anew. Runs under the checked files' lock, so that two threads that both found the
// file wanting rebuild it once: the file is judged again here first. Answers the connection to
// the file as it is afterwards, and in `create` the tables the opening still has to make.
std::unique_ptr<SQLite::Database> rebuild(const QString& path, const Sqlite::Options& options, CheckedFiles& files,
                                          QStringList* create)
{
    std::unique_ptr<SQLite::Database> db = connect(path, options);
    if (!db)
        return nullptr;
    bool hasTables = false;
    const QString problem = schemaProblem(*db, options.schema, &hasTables, create);
    if (problem.isEmpty() || files.unfixable.contains(path))
        return db;
    db.reset();
    files.sound.remove(path);
    QString aside;
    bool moved = false;
    if (!hasTables) {
        // Nothing in it to keep (an empty file, say): a copy aside would only pile up.
        removeWithJournals(path);
        moved = !QFileInfo::exists(path);
        if (moved)
            logWarning(QStringLiteral("Sqlite: %1 is damaged (%2); rebuilt").arg(path, problem));
    } else if ((moved = moveAside(path, &aside))) {
        logWarning(QStringLiteral("Sqlite: %1 is damaged (%2); set aside as %3 and rebuilt").arg(path, problem, aside));
    }
    if (moved) {
        if (options.createMissing)
            options.createMissing(path);
        files.sound.insert(path);
    } else {
        files.unfixable.insert(path);
        logError(QStringLiteral("Sqlite: %1 is damaged (%2) and cannot be set aside").arg(path, problem));
    }
    db = connect(path, options);
    if (!db)
        return nullptr;
    const QString still = schemaProblem(*db, options.schema, &hasTables, create);
    if (moved && !still.isEmpty()) {
        files.unfixable.insert(path);
        logError(QStringLiteral("Sqlite: %1 made anew still fails its check (%2); left as it is").arg(path, still));
    }
    return db;
}

}  // namespace

std::unique_ptr<Sqlite> Sqlite::open(const QString& rawPath, const Options& options)
{
    const QString path = canonical(rawPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    CheckedFiles& files = checkedFiles();
    {
        QMutexLocker lock(&files.mutex);
        if (!prepareFile(path, options, files))
            return nullptr;
    }
    std::unique_ptr<SQLite::Database> db = connect(path, options);
    if (!db)
        return nullptr;
    if (options.readOnly || options.schema.empty())
        return std::unique_ptr<Sqlite>(new Sqlite(path, std::move(db)));

    // The check runs on this connection without the lock (it may wait for another writer);
    // only a file that fails it takes the lock to be rebuilt.
    bool hasTables = false;
    QStringList create;
    if (!schemaProblem(*db, options.schema, &hasTables, &create).isEmpty()) {
        db.reset();
        QMutexLocker lock(&files.mutex);
        db = rebuild(path, options, files, &create);
        if (!db)
            return nullptr;
    }
    for (const QString& statement : create) {
        try {
            db->exec(statement.toStdString());
        } catch (const std::exception& e) {
            if (options.openFailure == SqliteReport::Log)
                logWarning(QStringLiteral("Sqlite: %1 failed in %2: %3")
                               .arg(shortened(statement), path, QString::fromUtf8(e.what())));
        }
    }
    return std::unique_ptr<Sqlite>(new Sqlite(path, std::move(db)));
}

bool Sqlite::setAside(const QString& rawPath, const QString& reason)
{
    const QString path = canonical(rawPath);
    CheckedFiles& files = checkedFiles();
    QMutexLocker lock(&files.mutex);
    files.sound.remove(path);
    files.unfixable.remove(path);
    QString aside;
    if (!moveAside(path, &aside)) {
        logError(QStringLiteral("Sqlite: %1 is damaged (%2) and cannot be set aside").arg(path, reason));
        return false;
    }
    logWarning(QStringLiteral("Sqlite: %1 is damaged (%2); set aside as %3").arg(path, reason, aside));
    return true;
}

void Sqlite::forgetCheckedFiles()
{
    CheckedFiles& files = checkedFiles();
    QMutexLocker lock(&files.mutex);
    files.sound.clear();
    files.unfixable.clear();
}

Sqlite::Sqlite(QString path, std::unique_ptr<SQLite::Database> db) : path_(std::move(path)), db_(std::move(db)) {}

Sqlite::~Sqlite()
{
    // An unfinished transaction is undone, as closing the connection would do anyway.
    if (db_ && inTransaction())
        rollback();
}

void Sqlite::succeeded()
{
    lastErrorCode_ = 0;
    lastErrorMessage_ = QStringLiteral("not an error");
}

void Sqlite::failed(int code, const QString& message, const QString& what, SqliteReport report)
{
    lastErrorCode_ = code != 0 ? code : SQLITE_ERROR;
    lastErrorMessage_ = message;
    if (isDamageCode(code)) {
        CheckedFiles& files = checkedFiles();
        QMutexLocker lock(&files.mutex);
        files.sound.remove(path_);
    }
    if (report == SqliteReport::Log)
        logWarning(QStringLiteral("Sqlite: %1 failed in %2: %3 (%4)").arg(what, path_, message).arg(lastErrorCode_));
}

bool Sqlite::exec(const QString& sql, SqliteReport report)
{
    try {
        db_->exec(sql.toStdString());
        succeeded();
        return true;
    } catch (const SQLite::Exception& e) {
        failed(e.getErrorCode(), QString::fromUtf8(e.what()), shortened(sql), report);
    } catch (const std::exception& e) {
        failed(SQLITE_ERROR, QString::fromUtf8(e.what()), shortened(sql), report);
    }
    return false;
}

std::unique_ptr<SqliteStatement> Sqlite::prepare(const QString& sql, SqliteReport report)
{
    try {
        auto statement = std::make_unique<SQLite::Statement>(*db_, sql.toStdString());
        succeeded();
        return std::unique_ptr<SqliteStatement>(new SqliteStatement(*this, std::move(statement), report));
    } catch (const SQLite::Exception& e) {
        failed(e.getErrorCode(), QString::fromUtf8(e.what()), shortened(sql), report);
    } catch (const std::exception& e) {
        failed(SQLITE_ERROR, QString::fromUtf8(e.what()), shortened(sql), report);
    }
    return nullptr;
}

bool Sqlite::update(const QString& sql, const ValueArray& arguments, SqliteReport report)
{
    auto statement = prepare(sql, report);
    return statement && statement->bind(arguments) && statement->execute();
}

ValueArray Sqlite::query(const QString& sql, const ValueArray& arguments, SqliteReport report)
{
    ValueArray rows;
    auto statement = prepare(sql, report);
    if (!statement || !statement->bind(arguments))
        return rows;
    while (statement->step())
        rows.push_back(statement->row());
    if (statement->failed())
        rows.clear();
    return rows;
}

qint64 Sqlite::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_->getHandle());
}

int Sqlite::changes() const
{
    return sqlite3_changes(db_->getHandle());
}

bool Sqlite::beginTransaction()
{
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Sqlite::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

bool Sqlite::rollback()
{
    if (!inTransaction())
        return true;
    return exec(QStringLiteral("ROLLBACK"));
}

bool Sqlite::inTransaction() const
{
    return sqlite3_get_autocommit(db_->getHandle()) == 0;
}

QStringList Sqlite::columnsOfTable(const QString& table)
{
    QStringList names;
    for (const Value& row : query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Value(table)}))
        names << row[QStringLiteral("name")].toString();
    return names;
}

// ---------------------------------------------------------------------------------------------

SqliteStatement::SqliteStatement(Sqlite& db, std::unique_ptr<SQLite::Statement> statement, SqliteReport report)
    : db_(db), statement_(std::move(statement)), report_(report)
{
}

SqliteStatement::~SqliteStatement() = default;

namespace {

void bindValue(SQLite::Statement& statement, int index, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Absent:
    case Value::Type::Null: statement.bind(index); return;
    case Value::Type::Bool: statement.bind(index, static_cast<int32_t>(value.boolValue() ? 1 : 0)); return;
    case Value::Type::Integer: statement.bind(index, static_cast<int64_t>(value.integerValue())); return;
    case Value::Type::Double: statement.bind(index, value.doubleValue()); return;
    case Value::Type::String: statement.bind(index, value.toString().toStdString()); return;
    case Value::Type::Array:
    case Value::Type::Dictionary: statement.bind(index, value.toJson().toStdString()); return;
    }
}

}  // namespace

bool SqliteStatement::bind(const ValueArray& arguments)
{
    hasRow_ = false;
    failed_ = false;
    try {
        statement_->reset();
        statement_->clearBindings();
        const int count = statement_->getBindParameterCount();
        if (count != static_cast<int>(arguments.size())) {
            failed_ = true;
            db_.failed(SQLITE_RANGE,
                       QStringLiteral("%1 values given for %2 parameters").arg(arguments.size()).arg(count),
                       described(), report_);
            return false;
        }
        for (int i = 0; i < count; ++i)
            bindValue(*statement_, i + 1, arguments[static_cast<size_t>(i)]);
        db_.succeeded();
        return true;
    } catch (const std::exception& e) {
        failedWith(e);
    }
    return false;
}

QString SqliteStatement::described() const
{
    return shortened(QString::fromStdString(statement_->getQuery()));
}

void SqliteStatement::failedWith(const std::exception& e)
{
    failed_ = true;
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&e);
    db_.failed(sqlite ? sqlite->getErrorCode() : SQLITE_ERROR, QString::fromUtf8(e.what()), described(), report_);
}

bool SqliteStatement::step()
{
    hasRow_ = false;
    if (failed_)
        return false;
    try {
        hasRow_ = statement_->executeStep();
        db_.succeeded();
        return hasRow_;
    } catch (const std::exception& e) {
        failedWith(e);
    }
    return false;
}

bool SqliteStatement::execute()
{
    while (step()) {}
    return !failed_;
}

void SqliteStatement::reset()
{
    hasRow_ = false;
    failed_ = false;
    statement_->tryReset();
}

int SqliteStatement::parameterCount() const
{
    return statement_->getBindParameterCount();
}

namespace {

// `text` as QString::toUtf8() gives it, into `out` (reusing its room): ASCII, which ids and codes
// are, a unit at a time; anything else through Qt's converter, so every text, a malformed one
// too, is stored with the bytes the Value path stores.
void utf8Into(std::string& out, const QString& text)
{
    const qsizetype size = text.size();
    const QChar* units = text.constData();
    out.resize(static_cast<size_t>(size));
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i].unicode() >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            out.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
            return;
        }
        out[static_cast<size_t>(i)] = static_cast<char>(units[i].unicode());
    }
}

}  // namespace

bool SqliteStatement::bindText(int index, const QString& text)
{
    const int count = statement_->getBindParameterCount();
    if (index < 0 || index >= count) {
        failed_ = true;
        db_.failed(SQLITE_RANGE, QStringLiteral("no parameter %1 of %2").arg(index).arg(count), described(), report_);
        return false;
    }
    try {
        // Sized once, before any text is bound in place: a short text lives inside its string.
        if (texts_.size() < static_cast<size_t>(count))
            texts_.resize(static_cast<size_t>(count));
        if (text.isNull()) {
            statement_->bind(index + 1);
            return true;
        }
        std::string& utf8 = texts_[static_cast<size_t>(index)];
        utf8Into(utf8, text);
        statement_->bindNoCopy(index + 1, utf8);
        return true;
    } catch (const std::exception& e) {
        failedWith(e);
    }
    return false;
}

int SqliteStatement::columnCount() const
{
    return statement_->getColumnCount();
}

bool SqliteStatement::validColumn(int index) const
{
    return hasRow_ && index >= 0 && index < statement_->getColumnCount();
}

QString SqliteStatement::columnName(int index) const
{
    if (index < 0 || index >= statement_->getColumnCount())
        return QString();
    try {
        return QString::fromUtf8(statement_->getColumnName(index));
    } catch (const std::exception&) {
        return QString();
    }
}

Value SqliteStatement::column(int index) const
{
    if (!validColumn(index))
        return Value();
    try {
        const SQLite::Column c = statement_->getColumn(index);
        switch (c.getType()) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(c.getInt64()));
        case SQLITE_FLOAT: return Value(c.getDouble());
        case SQLITE_NULL: return Value::null();
        default: {
            const char* text = c.getText();
            return Value(QString::fromUtf8(text, c.getBytes()));
        }
        }
    } catch (const std::exception&) {
        return Value();
    }
}

QString SqliteStatement::text(int index) const
{
    if (!validColumn(index))
        return QString();
    try {
        const SQLite::Column c = statement_->getColumn(index);
        if (c.isNull())
            return QString();
        const char* text = c.getText();
        QString result = QString::fromUtf8(text, c.getBytes());
        if (result.isNull())
            result = QStringLiteral("");
        return result;
    } catch (const std::exception&) {
        return QString();
    }
}

qint64 SqliteStatement::integer(int index) const
{
    if (!validColumn(index))
        return 0;
    try {
        return statement_->getColumn(index).getInt64();
    } catch (const std::exception&) {
        return 0;
    }
}

bool SqliteStatement::isNull(int index) const
{
    if (!validColumn(index))
        return true;
    try {
        return statement_->isColumnNull(index);
    } catch (const std::exception&) {
        return true;
    }
}

Value SqliteStatement::row() const
{
    ValueDictionary entries;
    const int count = columnCount();
    for (int i = 0; i < count; ++i)
        entries[columnName(i)] = column(i);
    return Value::dictionary(std::move(entries));
}

}  // namespace kit
