#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

class Sqlite;

// A small persistent object store: entities whose attributes are optional texts, kept in one
// SQLite file (the stand-in for the platform's managed object context and its store).
//
// insert() and update() change objects in memory; save() writes every pending change in one
// transaction. Fetches see pending changes, so a store whose file cannot be written (or opened)
// still answers from memory, and a save that fails keeps its changes for the next save. The file
// is opened for each fetch and save; one that is damaged is set aside and a new one started.
// Safe to use from any thread.
class ObjectStore {
public:
    struct Entity {
        QString name;
        QStringList attributes;
        // Attributes that are looked up together; they get an index.
        QStringList lookup;
    };
    // An attribute's text, or nothing for a missing attribute. An attribute not named in a map
    // is missing as well.
    using Attributes = std::map<QString, std::optional<QString>>;

    struct Object {
        QString entity;
        qint64 objectId = 0;
        Attributes attributes;
        std::optional<QString> value(const QString& attribute) const;
    };

    struct Error {
        int code = 0;
        QString message;
    };

    // Entity and attribute names must be plain identifiers (letters, digits, "_"); a model that
    // breaks the rule leaves the store answering from memory only, with a log line.
    ObjectStore(QString filePath, std::vector<Entity> model);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    const QString& filePath() const { return path_; }
    const std::vector<Entity>& model() const { return model_; }

    // The objects of the entity whose attributes equal the given ones, oldest first. A missing
    // value matches only objects where that attribute is missing (never an empty text).
    std::vector<Object> fetch(const QString& entity, const Attributes& equalTo);
    // A new object, saved by the next save(). Nothing (objectId 0) for an unknown entity.
    Object insert(const QString& entity, const Attributes& attributes);
    // Changes the named attributes of an object fetched or inserted before; false for an
    // object this store does not know.
    bool update(const Object& object, const Attributes& changes);

    bool hasChanges() const;
    // Writes the pending changes; false (keeping them pending) when the file cannot take them.
    bool save();
    Error lastError() const;

private:
    struct Pending {
        QString entity;
        Attributes attributes;  // all of them for an insert, the changed ones for an update
        bool inserted = false;
        qint64 order = 0;
    };

    const Entity* entityNamed(const QString& name) const;
    std::unique_ptr<Sqlite> openStore();
    bool prepareSchema(Sqlite& db);
    qint64 resolve(qint64 objectId) const;
    static bool matches(const Attributes& attributes, const Attributes& equalTo);
    // The stored objects of `entity` that may match (as stored, or changed since), by id; the lock
    // is held.
    std::map<qint64, Object> storedCandidates(const Entity& entity, const Attributes& equalTo);
    // The objects inserted and not saved yet that match, in the order they were inserted; the lock
    // is held.
    void appendUnsaved(const Entity& entity, const Attributes& equalTo, std::vector<Object>& found) const;

    QString path_;
    std::vector<Entity> model_;
    bool modelValid_ = true;
    bool unavailableLogged_ = false;
    std::map<qint64, Pending> pending_;
    std::map<qint64, qint64> saved_;  // temporary id -> row id after a save
    qint64 nextTemporary_ = -1;
    qint64 nextOrder_ = 1;
    Error lastError_;
    mutable QMutex mutex_;
};

}  // namespace kit
