/*
 * Merges changes held in memory with rows read from SQLite, so that a fetch shows both. insert()
 * and update() only touch the pending map, where a negative id marks an object that has no row
 * yet. save() replays the map inside one transaction, empties it after the commit and remembers
 * which row each temporary id became. The public calls that touch this state take the mutex, which
 * is not recursive, so the private helpers rely on their caller holding it and must not call back
 * into those methods.
 */
#include "ObjectStore.h"

#include "Sqlite.h"

#include "kit/foundation/Log.h"

#include <QRegularExpression>

#include <algorithm>

namespace kit {

namespace {

// The first character class needs one character, so an empty name fails, as does "2nd"; "_a2"
// passes.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// Names are checked identifiers, so quoting them is enough to keep them apart from keywords.
QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

// A missing text becomes SQL NULL while an empty one stays a text, which keeps the two apart in
// the file.
Value bound(const std::optional<QString>& text)
{
    return text ? Value(*text) : Value::null();
}

}  // namespace

// An attribute absent from the map and one present without a text give the same answer.
std::optional<QString> ObjectStore::Object::value(const QString& attribute) const
{
    const auto it = attributes.find(attribute);
    return it == attributes.end() ? std::nullopt : it->second;
}

ObjectStore::ObjectStore(QString filePath, std::vector<Entity> model)
    : path_(std::move(filePath)), model_(std::move(model))
{
    // One bad name disables the file for the whole model, not just for its entity: openStore()
    // then answers null every time. "id" is refused because the key column has that name, and
    // lookup attributes must be declared ones because the index is built on their columns.
    for (const Entity& entity : model_) {
        bool ok = isIdentifier(entity.name);
        for (const QString& attribute : entity.attributes)
            ok = ok && isIdentifier(attribute) && attribute != QLatin1String("id");
        for (const QString& attribute : entity.lookup)
            ok = ok && entity.attributes.contains(attribute);
        if (!ok) {
            modelValid_ = false;
            logWarning(QStringLiteral("ObjectStore: entity \"%1\" of %2 has names that cannot be stored; "
                                      "the store keeps its objects in memory only")
                           .arg(entity.name, path_));
        }
    }
}

// Changes still pending here are dropped; whoever owns the store calls save() first to keep them.
ObjectStore::~ObjectStore() = default;

// The pointer leads into model_, which nothing alters after construction, so it stays valid as
// long as the store.
const ObjectStore::Entity* ObjectStore::entityNamed(const QString& name) const
{
    for (const Entity& entity : model_) {
        if (entity.name == name)
            return &entity;
    }
    return nullptr;
}

// Runs at every opening, so each step must do nothing when its work is already done. Rows that
// predate an added column read NULL there, which is a missing attribute.
bool ObjectStore::prepareSchema(Sqlite& db)
{
    for (const Entity& entity : model_) {
        // The opening made a missing table; a file written by an older model lacks the
        // attributes added since.
        const QStringList present = db.columnsOfTable(entity.name);
        // SQLite compares column names without regard to case: with "Title" in the file and
        // "title" in the model, an ALTER would fail as a duplicate.
        for (const QString& attribute : entity.attributes) {
            if (!present.contains(attribute, Qt::CaseInsensitive) &&
                !db.exec(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(quoted(entity.name), quoted(attribute))))
                return false;
        }
        // Comes after the loop above, since the index may name a column that was only just added.
        if (!entity.lookup.isEmpty()) {
            QStringList keys;
            for (const QString& attribute : entity.lookup)
                keys << quoted(attribute);
            if (!db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                             .arg(quoted(entity.name + QStringLiteral("_lookup")), quoted(entity.name),
                                  keys.join(QStringLiteral(", ")))))
                return false;
        }
    }
    return true;
}

std::unique_ptr<Sqlite> ObjectStore::openStore()
{
    if (!modelValid_)
        return nullptr;
    Sqlite::Options options;
    // An opening is tried at every fetch and save, so a failure to open is logged once per outage
    // below instead of each time.
    options.openFailure = SqliteReport::Quiet;
    // A table without the key column is not one of ours: the file is set aside at opening. Its
    // attributes are not required, as older files gain them below.
    for (const Entity& entity : model_) {
        // AUTOINCREMENT hands out positive ids and does not give a deleted row's id to a later
        // one, so row ids cannot meet the negative temporary ones.
        QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
        for (const QString& attribute : entity.attributes)
            columns << quoted(attribute) + QStringLiteral(" TEXT");
        // An entity Note with the attributes title and body yields CREATE TABLE IF NOT EXISTS
        // "Note" (id INTEGER PRIMARY KEY AUTOINCREMENT, "title" TEXT, "body" TEXT).
        options.schema.push_back({entity.name,
                                  {QStringLiteral("id")},
                                  QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                                      .arg(quoted(entity.name), columns.join(QStringLiteral(", "))),
                                  false});
    }
    auto db = Sqlite::open(path_, options);
    if (db && prepareSchema(*db)) {
        // Lets the next outage be logged again.
        unavailableLogged_ = false;
        return db;
    }
    // Without a connection there is nothing to ask for an error, so a fixed code and text stand
    // in.
    lastError_ = db ? Error{db->lastErrorCode(), db->lastErrorMessage()}
                    : Error{14, QStringLiteral("unable to open database file")};
    if (!unavailableLogged_) {
        unavailableLogged_ = true;
        logWarning(QStringLiteral("ObjectStore: cannot use %1 (%2); changes stay in memory until it can")
                       .arg(path_, lastError_.message));
    }
    return nullptr;
}

// If the object inserted as -1 was saved as row 7, resolve(-1) gives 7. Ids without an entry, row
// ids among them, come back unchanged.
qint64 ObjectStore::resolve(qint64 objectId) const
{
    const auto it = saved_.find(objectId);
    return it == saved_.end() ? objectId : it->second;
}

// An empty equalTo matches every object. A missing text equals only another missing one, not "".
bool ObjectStore::matches(const Attributes& attributes, const Attributes& equalTo)
{
    for (const auto& [name, wanted] : equalTo) {
        const auto it = attributes.find(name);
        const std::optional<QString> have = it == attributes.end() ? std::nullopt : it->second;
        if (have != wanted)
            return false;
    }
    return true;
}

std::vector<ObjectStore::Object> ObjectStore::fetch(const QString& entityName, const Attributes& equalTo)
{
    QMutexLocker lock(&mutex_);
    std::vector<Object> found;
    const Entity* entity = entityNamed(entityName);
    if (!entity)
        return found;
    for (const auto& [name, value] : equalTo) {
        if (!entity->attributes.contains(name)) {
            logWarning(QStringLiteral("ObjectStore: %1 has no attribute \"%2\"").arg(entityName, name));
            return found;
        }
    }
    for (auto& [id, object] : storedCandidates(*entity, equalTo)) {
        const auto change = pending_.find(id);
        if (change != pending_.end()) {
            for (const auto& [name, value] : change->second.attributes)
                object.attributes[name] = value;
        }
        // The query chose rows by their stored state, so they are tested again with the changes
        // applied: a row stored as "open" but changed to "done" drops out of a fetch for "open".
        if (matches(object.attributes, equalTo))
            found.push_back(object);
    }
    appendUnsaved(*entity, equalTo, found);
    return found;
}

std::map<qint64, ObjectStore::Object> ObjectStore::storedCandidates(const Entity& entity, const Attributes& equalTo)
{
    QStringList columns{QStringLiteral("id")};
    for (const QString& attribute : entity.attributes)
        columns << quoted(attribute);
    const QString select =
        QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(entity.name));
    auto objectOf = [&](const Value& row) {
        Object object{entity.name, row[QStringLiteral("id")].integerValue(), {}};
        for (const QString& attribute : entity.attributes) {
            const Value v = row[attribute];
            object.attributes[attribute] = v.isString() ? std::optional<QString>(v.toString())
                : v.isNothing()                         ? std::nullopt
                                                        : std::optional<QString>(v.description());
        }
        return object;
    };

    std::map<qint64, Object> stored;
    // Without the file the result is empty, and fetch() can then return only objects not saved
    // yet.
    auto db = openStore();
    if (!db)
        return stored;
    QStringList conditions;
    ValueArray arguments;
    // IS is used because "= NULL" is never true in SQL, while IS finds NULL and otherwise compares
    // like "=". Conditions and arguments grow together, so each placeholder meets its own value.
    for (const auto& [name, value] : equalTo) {
        conditions << quoted(name) + QStringLiteral(" IS ?");
        arguments.push_back(bound(value));
    }
    const QString sql = select +
        (conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))) +
        QStringLiteral(" ORDER BY id");
    for (const Value& row : db->query(sql, arguments)) {
        Object object = objectOf(row);
        stored.emplace(object.objectId, std::move(object));
    }
    // Objects changed in memory may match now although their stored state does not.
    for (const auto& [id, change] : pending_) {
        // Unsaved inserts have negative ids and no row to read. A row 7 stored as "open" and
        // changed to "done" is missed by the query above in a fetch for "done", and is read here
        // by its id.
        if (id > 0 && change.entity == entity.name && !stored.count(id)) {
            for (const Value& row : db->query(select + QStringLiteral(" WHERE id = ?"), {Value(id)})) {
                Object object = objectOf(row);
                stored.emplace(object.objectId, std::move(object));
            }
        }
    }
    return stored;
}

void ObjectStore::appendUnsaved(const Entity& entity, const Attributes& equalTo, std::vector<Object>& found) const
{
    std::vector<const std::pair<const qint64, Pending>*> inserted;
    for (const auto& entry : pending_) {
        if (entry.second.inserted && entry.second.entity == entity.name)
            inserted.push_back(&entry);
    }
    // The map runs from the lowest id up, so -2, the newer object, comes before -1; sorting by
    // order puts -1 first again.
    std::sort(inserted.begin(), inserted.end(),
              [](const auto* a, const auto* b) { return a->second.order < b->second.order; });
    for (const auto* entry : inserted) {
        Object object{entity.name, entry->first, {}};
        for (const QString& attribute : entity.attributes)
            object.attributes[attribute] = std::nullopt;
        for (const auto& [name, value] : entry->second.attributes)
            object.attributes[name] = value;
        if (matches(object.attributes, equalTo))
            found.push_back(std::move(object));
    }
}

// Attributes the entity does not declare are left out without notice, whereas update() refuses
// them. The file is not touched.
ObjectStore::Object ObjectStore::insert(const QString& entityName, const Attributes& attributes)
{
    QMutexLocker lock(&mutex_);
    const Entity* entity = entityNamed(entityName);
    if (!entity)
        return Object{entityName, 0, {}};
    // Counts down from -1, so the sign alone tells an unsaved object from a stored one.
    Object object{entity->name, nextTemporary_--, {}};
    for (const QString& attribute : entity->attributes) {
        const auto it = attributes.find(attribute);
        object.attributes[attribute] = it == attributes.end() ? std::nullopt : it->second;
    }
    pending_[object.objectId] = Pending{entity->name, object.attributes, true, nextOrder_++};
    return object;
}

bool ObjectStore::update(const Object& object, const Attributes& changes)
{
    QMutexLocker lock(&mutex_);
    const Entity* entity = entityNamed(object.entity);
    const qint64 id = resolve(object.objectId);
    // An id still negative after resolve() belongs to an unsaved insert and must be pending; 0 is
    // what insert() gives for an unknown entity.
    if (!entity || id == 0 || (id < 0 && !pending_.count(id)))
        return false;
    // Every name is checked before anything is written, so a refused call leaves no part of its
    // changes behind.
    for (const auto& [name, value] : changes) {
        if (!entity->attributes.contains(name))
            return false;
    }
    auto it = pending_.find(id);
    if (it == pending_.end())
        it = pending_.emplace(id, Pending{entity->name, {}, false, nextOrder_++}).first;
    // Changes to an unsaved object go into its insert entry: inserted with "a" and updated to "b",
    // it is saved by one INSERT holding "b".
    for (const auto& [name, value] : changes)
        it->second.attributes[name] = value;
    return true;
}

bool ObjectStore::hasChanges() const
{
    QMutexLocker lock(&mutex_);
    return !pending_.empty();
}

bool ObjectStore::save()
{
    QMutexLocker lock(&mutex_);
    if (pending_.empty())
        return true;
    auto db = openStore();
    if (!db)
        return false;

    // The pointers lead into pending_, which must stay unaltered until the writing is done.
    // Writing in order gives new rows ascending ids in the sequence of their insertion, so fetches
    // keep that sequence after the save.
    std::vector<std::pair<qint64, const Pending*>> ordered;
    for (const auto& [id, change] : pending_)
        ordered.emplace_back(id, &change);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });

    // Kept apart from saved_ until the commit succeeds; otherwise a rollback would leave temporary
    // ids pointing at rows that do not exist.
    std::map<qint64, qint64> newIds;
    bool ok = true;
    {
        SqliteTransaction transaction(*db);
        ok = transaction.isActive();
        for (const auto& [id, change] : ordered) {
            if (!ok)
                break;
            QStringList names;
            ValueArray arguments;
            for (const auto& [name, value] : change->attributes) {
                names << quoted(name);
                arguments.push_back(bound(value));
            }
            if (change->inserted) {
                QStringList marks;
                for (qsizetype i = 0; i < names.size(); ++i)
                    marks << QStringLiteral("?");
                // SQL accepts no empty column list, so an entity without attributes needs DEFAULT
                // VALUES. With two attributes the other form ends in VALUES (?, ?).
                const QString sql = names.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(change->entity))
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(change->entity), names.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", ")));
                ok = db->update(sql, arguments);
                // Read at once, since the next INSERT on this connection replaces the value.
                if (ok)
                    newIds[id] = db->lastInsertRowId();
            } else if (!names.isEmpty()) {
                // The id goes last because its placeholder ends the statement.
                arguments.push_back(Value(id));
                // The join supplies " = ?" after every name but the last, and the template adds
                // that one: "a" and "b" give SET "a" = ?, "b" = ? WHERE id = ?.
                ok = db->update(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?")
                                    .arg(quoted(change->entity), names.join(QStringLiteral(" = ?, "))),
                                arguments);
            }
        }
        if (ok)
            ok = transaction.commit();
        if (!ok) {
            // Taken before the transaction goes out of scope, because a ROLLBACK that succeeds
            // resets the connection's error. pending_ is untouched, so the next save() tries the
            // same changes again.
            lastError_ = Error{db->lastErrorCode(), db->lastErrorMessage()};
            return false;  // the transaction rolls back as it goes
        }
    }
    // Callers keep the objects insert() gave them; their temporary ids lead to the rows.
    for (const auto& [temporary, rowId] : newIds)
        saved_[temporary] = rowId;
    // Only after the commit, and after the last use of the pointers in ordered, which dangle from
    // here on.
    pending_.clear();
    lastError_ = Error{};
    return true;
}

// Answers a copy made under the lock. A failed opening during fetch() sets the error as well, and
// it stays until a save() has written changes.
ObjectStore::Error ObjectStore::lastError() const
{
    QMutexLocker lock(&mutex_);
    return lastError_;
}

}  // namespace kit
