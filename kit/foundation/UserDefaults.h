#pragma once

#include "Value.h"

#include <QMutex>
#include <QString>

#include <map>
#include <memory>

namespace kit {

// The persistent settings domain of the application, one file under Library/Preferences.
// Every key holds either a plain value or an archived one; the two are kept apart: a key is
// read the way it was written, and reading it the other way gives nothing. Archived writes are
// on disk when they return; plain writes are saved soon after, off the caller's thread.
// Writes replace the file atomically, so a crash leaves the old or the new file, never half of
// one. A write of nothing (an absent value) changes nothing. Safe to use from any thread.
class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
public:
    static UserDefaults& standard();
    // Re-reads the standard domain from disk (tests that change the home folder use it).
    static void resetStandard();

    // A separate domain in its own file (tests). Always owned by a shared pointer.
    static std::shared_ptr<UserDefaults> open(const QString& filePath);
    explicit UserDefaults(QString filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Plain values.
    Value objectForKey(const QString& key) const;
    void setObject(const Value& value, const QString& key);
    bool boolForKey(const QString& key) const { return objectForKey(key).boolValue(); }
    void setBool(bool value, const QString& key) { setObject(Value(value), key); }

    // Archived values.
    Value archivedObjectForKey(const QString& key) const;
    void setArchivedObject(const Value& value, const QString& key);

    // Removes the key, whichever way it was written.
    void removeObjectForKey(const QString& key);
    bool hasKey(const QString& key) const;

    // Writes pending changes now; answers false when the file could not be written.
    bool synchronize();
    QString filePath() const { return path_; }

private:
    enum class Kind { Plain, Archived };
    struct Entry {
        Kind kind;
        Value value;       // plain value
        QByteArray data;   // archive bytes
    };
    void load();
    void scheduleSave();
    QByteArray serializeLocked() const;

    QString path_;
    mutable QMutex mutex_;
    QMutex writeMutex_;
    std::map<QString, Entry> entries_;
    quint64 generation_ = 0;
    quint64 writtenGeneration_ = 0;
    bool saveScheduled_ = false;
};

// The archive format of archived values: a typed JSON text that reads back as the same value.
QByteArray archiveValue(const Value& value);
Value unarchiveValue(const QByteArray& data);

}  // namespace kit
