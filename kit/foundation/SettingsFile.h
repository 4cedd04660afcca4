#pragma once

#include "Value.h"

#include <QMutex>
#include <QWaitCondition>
#include <QString>

#include <map>
#include <memory>
#include <thread>

namespace kit {

// The persistent settings domain of the application, one file under Library/Preferences.
// Every key holds either a plain value or an archived one; the two are kept apart: a key is
// read the way it was written, and reading it the other way gives nothing. A write changes the
// values in memory at once (a read that follows sees it) and leaves the file to the domain's
// own writer thread, which replaces it atomically with the latest values; writes that come while
// it is busy are saved together by its next turn. So a crash may lose the last moment's writes
// but never leaves half a file; synchronize() (and the destructor) wait until what was written
// is on disk. A write of nothing (an absent value) changes nothing. Safe to use from any thread.
//
// A file that cannot be read as settings (not JSON, JSON of another shape, a file that cannot be
// opened, a folder in its place) is renamed aside ("<file>.corrupt-<ms>") with a log line, and the
// domain starts empty and is written normally from then on.
class SettingsFile : public std::enable_shared_from_this<SettingsFile> {
public:
    static SettingsFile& standard();
    // Re-reads the standard domain from disk (tests that change the home folder use it).
    static void resetStandard();
    // Puts the standard domain's changes on disk, if it is in use (at quit).
    static bool synchronizeStandard();

    // A separate domain in its own file (tests). Always owned by a shared pointer.
    static std::shared_ptr<SettingsFile> open(const QString& filePath);
    explicit SettingsFile(QString filePath);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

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

    // Waits until every change made before the call is on disk; false when the file could not
    // be written.
    bool synchronize();
    QString filePath() const { return path_; }

private:
    enum class Kind { Plain, Archived };
    struct Entry {
        Kind kind;
        Value value;  // plain value
        QByteArray data;  // archive bytes
    };
    void load();
    bool readEntries(const QByteArray& bytes);
    void changedLocked();
    void writerLoop();
    static QByteArray serialize(const std::map<QString, Entry>& entries);

    QString path_;
    mutable QMutex mutex_;
    std::map<QString, Entry> entries_;
    // Each change counts up `generation_`; the writer saves the newest generation it finds.
    quint64 generation_ = 0;
    quint64 attemptedGeneration_ = 0;
    quint64 writtenGeneration_ = 0;
    bool writeFailing_ = false;
    bool stopping_ = false;
    QWaitCondition changed_;
    QWaitCondition saved_;
    std::thread writer_;
};

// The archive format of archived values: a typed JSON text that reads back as the same value.
QByteArray archiveValue(const Value& value);
Value unarchiveValue(const QByteArray& data);

}  // namespace kit
