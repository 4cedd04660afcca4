#pragma once

#include "kit/db/WriteQueue.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <future>

// Collects the console lines written while it lives.
class LogCapture {
public:
    LogCapture()
        : id_(kit::addLogSink([this](const QString& line) {
              QMutexLocker lock(&mutex_);
              lines_ << line;
          }))
    {
    }
    ~LogCapture() { kit::removeLogSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    bool contains(const QString& text) const { return count(text) > 0; }
    qsizetype count(const QString& text) const
    {
        qsizetype n = 0;
        for (const QString& line : lines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    void clear()
    {
        QMutexLocker lock(&mutex_);
        lines_.clear();
    }

private:
    mutable QMutex mutex_;
    QStringList lines_;
    int id_;
};

// Points the home folder somewhere else for one scope (and back afterwards).
class HomeOverride {
public:
    explicit HomeOverride(const QString& home) : previous_(kit::Paths::home()) { kit::Paths::setHome(home); }
    ~HomeOverride() { kit::Paths::setHome(previous_); }
    HomeOverride(const HomeOverride&) = delete;
    HomeOverride& operator=(const HomeOverride&) = delete;

private:
    QString previous_;
};

// Removes a database file with its journals and whatever was set aside beside it.
inline void removeDatabase(const QString& path)
{
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    for (const QString& name :
         dir.entryList({info.fileName() + QStringLiteral("*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString full = dir.filePath(name);
        if (QFileInfo(full).isDir())
            QDir(full).removeRecursively();
        else
            QFile::remove(full);
    }
}

inline QStringList setAsideCopies(const QString& path)
{
    const QFileInfo info(path);
    return info.absoluteDir().entryList({info.fileName() + QStringLiteral(".corrupt-*")},
                                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// The writer that the crash tests kill: this test binary run again with only the disabled
// helper test StoreCrashWriter.DISABLED_WritesUntilKilled (CityDatabaseTests.cpp), writing in a
// loop into `folder` the way `mode` says. It prints a line once its first write is on disk and
// one after each further write; the helper is killed with SIGKILL once `afterWrites` further
// writes were reported, so the kill lands in a later write, a different one for each count.
// False when it never got that far.
inline bool runWriterAndKillIt(const QString& mode, const QString& folder, int afterWrites)
{
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUVAN_WRITER_MODE"), mode);
    environment.insert(QStringLiteral("QUVAN_WRITER_FOLDER"), folder);
    writer.setProcessEnvironment(environment);
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=StoreCrashWriter.DISABLED_WritesUntilKilled"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!writer.waitForStarted(kit::testing::kHangGuardMs))
        return false;
    QByteArray output;
    const auto farEnough = [&] {
        return output.contains("WRITER-RUNNING") && output.count("WRITER-WROTE") >= afterWrites;
    };
    while (!farEnough() && writer.state() == QProcess::Running) {
        if (!writer.waitForReadyRead(kit::testing::kHangGuardMs))
            break;
        output += writer.readAllStandardOutput();
    }
    const bool running = farEnough();
    writer.kill();  // SIGKILL
    writer.waitForFinished(kit::testing::kHangGuardMs);
    return running && writer.exitStatus() == QProcess::CrashExit;
}

// Holds a store's queue until release(), so that what is asked for meanwhile waits behind it.
class QueueGate {
public:
    explicit QueueGate(kit::WriteQueue& queue)
    {
        std::shared_future<void> opened = gate_.get_future().share();
        queue.async([opened] {
            opened.wait();
            return true;
        });
    }
    ~QueueGate() { release(); }
    QueueGate(const QueueGate&) = delete;
    QueueGate& operator=(const QueueGate&) = delete;
    void release()
    {
        if (!released_)
            gate_.set_value();
        released_ = true;
    }

private:
    std::promise<void> gate_;
    bool released_ = false;
};
