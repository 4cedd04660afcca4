#include "SettingsFile.h"

#include "Log.h"
#include "Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace kit {

namespace {

std::shared_ptr<SettingsFile>& standardSlot()
{
    static std::shared_ptr<SettingsFile> slot;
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

Value unarchiveValue(const QByteArray& data)
{
    const Value wrapper = Value::fromJson(data);
    if (!wrapper.isArray() || wrapper.count() != 1)
        return Value();
    return wrapper.at(0);
}

SettingsFile& SettingsFile::standard()
{
    QMutexLocker lock(&standardMutex());
    auto& slot = standardSlot();
    if (!slot)
        slot = open(Paths::preferences() + QStringLiteral("/quvan.defaults.json"));
    return *slot;
}

void SettingsFile::resetStandard()
{
    QMutexLocker lock(&standardMutex());
    auto& slot = standardSlot();
    if (slot)
        slot->synchronize();
    slot.reset();
}

bool SettingsFile::synchronizeStandard()
{
    std::shared_ptr<SettingsFile> domain;
    {
        QMutexLocker lock(&standardMutex());
        domain = standardSlot();
    }
    return !domain || domain->synchronize();
}

std::shared_ptr<SettingsFile> SettingsFile::open(const QString& filePath)
{
    return std::make_shared<SettingsFile>(filePath);
}

SettingsFile::SettingsFile(QString filePath) : path_(std::move(filePath))
{
    load();
    writer_ = std::thread([this] { writerLoop(); });
}

SettingsFile::~SettingsFile()
{
    {
        QMutexLocker lock(&mutex_);
        stopping_ = true;
        changed_.wakeAll();
    }
    writer_.join();  // the writer saves what is pending before it ends
}

void SettingsFile::load()
{
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink())
        return;
    // Whatever stands in the file's place and cannot be taken whole (a folder, a file that cannot
    // be opened or read as settings) is moved out of the way once, so that the values written from
    // now on are kept, and it is not lost.
    QString reason = QStringLiteral("cannot be read as settings");
    if (info.isDir()) {
        reason = QStringLiteral("is a folder, not settings");
    } else {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            reason = QStringLiteral("cannot be opened (%1)").arg(file.errorString());
        } else {
            const QByteArray bytes = file.readAll();
            file.close();
            if (readEntries(bytes))
                return;
        }
    }
    entries_.clear();
    const QString aside = path_ + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const bool moved = info.isDir() ? QDir().rename(path_, aside) : QFile::rename(path_, aside);
    if (moved)
        logWarning(QStringLiteral("SettingsFile: %1 %2; set aside as %3 and starting empty").arg(path_, reason, aside));
    else
        logError(QStringLiteral("SettingsFile: %1 %2 nor can it be set aside; starting empty").arg(path_, reason));
}

// The file as this class writes it: {"version": 1, "plain": {...}, "archived": {key: archive
// text}}. Anything else (another program's JSON, a hand edit, a file of a later version) is not
// taken in part: reading half of it would sign the user out as surely as reading none, and
// the next write would overwrite the rest.
bool SettingsFile::readEntries(const QByteArray& bytes)
{
    const Value root = Value::fromJson(bytes);
    if (!root.isDictionary() || !root[QStringLiteral("version")].isInteger() ||
        root[QStringLiteral("version")].integerValue() != 1)
        return false;
    const Value plain = root[QStringLiteral("plain")];
    const Value archived = root[QStringLiteral("archived")];
    if (!plain.isDictionary() || !archived.isDictionary())
        return false;
    for (const auto& [key, value] : archived.entries()) {
        if (!value.isString() || unarchiveValue(value.toString().toUtf8()).isAbsent())
            return false;
    }
    for (const auto& [key, value] : plain.entries())
        entries_[key] = Entry{Kind::Plain, value, {}};
    for (const auto& [key, value] : archived.entries())
        entries_[key] = Entry{Kind::Archived, Value(), value.toString().toUtf8()};
    return true;
}

Value SettingsFile::objectForKey(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Kind::Plain)
        return Value();
    // Hand out a copy, so that a caller changing a container does not change the store.
    return it->second.value.mutableDeepCopy();
}

void SettingsFile::setObject(const Value& value, const QString& key)
{
    if (value.isAbsent() || key.isEmpty())
        return;
    Value copy = value.mutableDeepCopy();
    QMutexLocker lock(&mutex_);
    entries_[key] = Entry{Kind::Plain, std::move(copy), {}};
    changedLocked();
}

Value SettingsFile::archivedObjectForKey(const QString& key) const
{
    QByteArray data;
    {
        QMutexLocker lock(&mutex_);
        const auto it = entries_.find(key);
        if (it == entries_.end() || it->second.kind != Kind::Archived)
            return Value();
        data = it->second.data;
    }
    return unarchiveValue(data);
}

void SettingsFile::setArchivedObject(const Value& value, const QString& key)
{
    if (value.isAbsent() || key.isEmpty())
        return;
    QByteArray data = archiveValue(value);
    QMutexLocker lock(&mutex_);
    const auto it = entries_.find(key);
    if (it != entries_.end() && it->second.kind == Kind::Archived && it->second.data == data)
        return;  // the same session code after every reply: nothing to save
    entries_[key] = Entry{Kind::Archived, Value(), std::move(data)};
    changedLocked();
}

void SettingsFile::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&mutex_);
    if (entries_.erase(key) == 0)
        return;
    changedLocked();
}

bool SettingsFile::hasKey(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return entries_.count(key) > 0;
}

QByteArray SettingsFile::serialize(const std::map<QString, Entry>& entries)
{
    Value plain = Value::dictionary();
    Value archived = Value::dictionary();
    for (const auto& [key, e] : entries) {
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

void SettingsFile::changedLocked()
{
    ++generation_;
    changed_.wakeOne();
}

void SettingsFile::writerLoop()
{
    QMutexLocker lock(&mutex_);
    for (;;) {
        while (!stopping_ && attemptedGeneration_ == generation_)
            changed_.wait(&mutex_);
        if (attemptedGeneration_ == generation_)
            return;  // stopping with nothing left to save
        const quint64 generation = generation_;
        // A copy is cheap (stored values are never changed in place, only replaced), and the
        // text is made without the lock, so writers on other threads do not wait for it.
        const std::map<QString, Entry> snapshot = entries_;
        lock.unlock();
        const QByteArray bytes = serialize(snapshot);
        QSaveFile file(path_);
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        const QString error = ok ? QString() : file.errorString();
        lock.relock();
        attemptedGeneration_ = generation;
        if (ok) {
            writtenGeneration_ = generation;
            if (writeFailing_)
                logInfo(QStringLiteral("SettingsFile: %1 written again").arg(path_));
            writeFailing_ = false;
        } else if (!writeFailing_) {
            // Once per spell: a folder that cannot be written would otherwise log every change.
            writeFailing_ = true;
            logError(
                QStringLiteral("SettingsFile: cannot write %1: %2; the settings are kept in memory").arg(path_, error));
        }
        saved_.wakeAll();
    }
}

bool SettingsFile::synchronize()
{
    QMutexLocker lock(&mutex_);
    if (writtenGeneration_ < attemptedGeneration_ && attemptedGeneration_ == generation_)
        ++generation_;  // the last save failed and nothing changed since: try it again
    const quint64 target = generation_;
    changed_.wakeOne();
    while (attemptedGeneration_ < target)
        saved_.wait(&mutex_);
    return writtenGeneration_ >= target;
}

}  // namespace kit
