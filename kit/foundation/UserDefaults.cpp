/*
 * Keeps settings in a map in memory and mirrors them to one JSON file. Reads and changes work on
 * the map under mutex_; a change counts up generation_, and synchronize() saves a snapshot when
 * that count differs from writtenGeneration_. Plain changes and removals queue the save through
 * scheduleSave(), while an archived write runs it before returning. File writes take turns on
 * writeMutex_, which is locked before mutex_ and not while mutex_ is held; keep that order, or two
 * threads can deadlock.
 */
#include "UserDefaults.h"

#include "Dispatch.h"
#include "Log.h"
#include "Paths.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <memory>

namespace kit {

namespace {

// Guarded by standardMutex(): hold that lock while reading or replacing the slot.
std::shared_ptr<UserDefaults>& standardSlot()
{
    static std::shared_ptr<UserDefaults> slot;
    return slot;
}

QMutex& standardMutex()
{
    static QMutex m;
    return m;
}

}  // namespace

QByteArray archiveValue(const Value& value)
{
    // One-element array, so that any value (text, number, null) is a valid JSON document.
    return Value::array({value}).toJson();
}

// Undoes archiveValue(). Anything but an array of exactly one element is not an archive and gives
// nothing.
Value unarchiveValue(const QByteArray& data)
{
    const Value wrapper = Value::fromJson(data);
    if (!wrapper.isArray() || wrapper.count() != 1)
        return Value();
    return wrapper.at(0);
}

UserDefaults& UserDefaults::standard()
{
    QMutexLocker lock(&standardMutex());
    auto& slot = standardSlot();
    if (!slot)
        slot = open(Paths::preferences() + QStringLiteral("/quvan.defaults.json"));
    return *slot;
}

// Saves and drops the domain; the next standard() opens it again from the path that holds then.
// The slot may be the last owner, so a reference from standard() must not be kept across this
// call.
void UserDefaults::resetStandard()
{
    QMutexLocker lock(&standardMutex());
    auto& slot = standardSlot();
    if (slot)
        slot->synchronize();
    slot.reset();
}

std::shared_ptr<UserDefaults> UserDefaults::open(const QString& filePath)
{
    return std::make_shared<UserDefaults>(filePath);
}

UserDefaults::UserDefaults(QString filePath) : path_(std::move(filePath))
{
    load();
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

void UserDefaults::load()
{
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("UserDefaults: cannot read %1").arg(path_));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const Value root = Value::fromJson(bytes);
    // Valid JSON of another shape, such as an array at the top, is treated like text that does not
    // parse. The time in the name keeps copies set aside earlier from being in the way.
    if (!root.isDictionary()) {
        const QString aside = path_ + QStringLiteral(".corrupt-")
                              + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::rename(path_, aside);
        log(QStringLiteral("UserDefaults: %1 is unreadable; set aside as %2 and starting empty").arg(path_, aside));
        return;
    }
    for (const auto& [key, value] : root[QStringLiteral("plain")].entries())
        entries_[key] = Entry{Kind::Plain, value, {}};
    // Read after the plain section, so a key found in both ends up archived.
    for (const auto& [key, value] : root[QStringLiteral("archived")].entries()) {
        if (value.isString())
            entries_[key] = Entry{Kind::Archived, Value(), value.toString().toUtf8()};
    }
}

Value UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Kind::Plain)
        return Value();
    // Hand out a copy, so that a caller changing a container does not change the store.
    return it->second.value.mutableDeepCopy();
}

void UserDefaults::setObject(const Value& value, const QString& key)
{
    if (value.isAbsent() || key.isEmpty())
        return;
    {
        QMutexLocker lock(&mutex_);
        // The deep copy cuts the tie to the caller's containers, which could otherwise change the
        // stored value without the lock or a new generation.
        entries_[key] = Entry{Kind::Plain, value.mutableDeepCopy(), {}};
        ++generation_;
    }
    scheduleSave();
}

Value UserDefaults::archivedObjectForKey(const QString& key) const
{
    QByteArray data;
    {
        QMutexLocker lock(&mutex_);
        const auto it = entries_.find(key);
        if (it == entries_.end() || it->second.kind != Kind::Archived)
            return Value();
        // Take the bytes under the lock and parse them after it, so that a large archive does not
        // hold up other threads.
        data = it->second.data;
    }
    return unarchiveValue(data);
}

void UserDefaults::setArchivedObject(const Value& value, const QString& key)
{
    if (value.isAbsent() || key.isEmpty())
        return;
    const QByteArray data = archiveValue(value);
    {
        QMutexLocker lock(&mutex_);
        entries_[key] = Entry{Kind::Archived, Value(), data};
        ++generation_;
    }
    synchronize();
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    {
        QMutexLocker lock(&mutex_);
        // Removing a key that is not there leaves the generation alone and causes no save.
        if (entries_.erase(key) == 0)
            return;
        ++generation_;
    }
    scheduleSave();
}

bool UserDefaults::hasKey(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return entries_.count(key) > 0;
}

// Needs mutex_ held by the caller. An archive goes in as a string, JSON text inside JSON, which
// load() turns back into bytes.
QByteArray UserDefaults::serializeLocked() const
{
    Value plain = Value::dictionary();
    Value archived = Value::dictionary();
    for (const auto& [key, e] : entries_) {
        if (e.kind == Kind::Plain)
            plain.set(key, e.value);
        else
            archived.set(key, Value(QString::fromUtf8(e.data)));
    }
    return Value::dictionary({{QStringLiteral("version"), 1},
                              {QStringLiteral("plain"), plain},
                              {QStringLiteral("archived"), archived}})
        .toJson();
}

bool UserDefaults::synchronize()
{
    QByteArray bytes;
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex_);
        // Cleared together with taking the snapshot: a change made after this block finds the flag
        // down and queues a save of its own.
        saveScheduled_ = false;
        generation = generation_;
        if (generation == writtenGeneration_)
            return true;
        bytes = serializeLocked();
    }
    QMutexLocker writeLock(&writeMutex_);
    {
        // Snapshots can reach this point out of order. If one thread took generation 5 and another
        // took 6 and wrote first, the older bytes must not replace the newer file.
        QMutexLocker lock(&mutex_);
        if (generation <= writtenGeneration_)
            return true;  // a newer snapshot is already on disk
    }
    QSaveFile file(path_);
    // The old file stays in place until commit() succeeds. On failure writtenGeneration_ does not
    // move, so the next synchronize() tries again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        log(QStringLiteral("UserDefaults: cannot write %1: %2").arg(path_, file.errorString()));
        return false;
    }
    QMutexLocker lock(&mutex_);
    if (generation > writtenGeneration_)
        writtenGeneration_ = generation;
    return true;
}

void UserDefaults::scheduleSave()
{
    {
        QMutexLocker lock(&mutex_);
        // A save already queued will pick up this change too, so a burst of writes shares one job.
        if (saveScheduled_)
            return;
        saveScheduled_ = true;
    }
    // The weak pointer lets the domain die while the job waits; the job then does nothing, because
    // the destructor has done the saving.
    dispatch::background([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->synchronize();
    });
}

}  // namespace kit
