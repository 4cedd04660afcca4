/*
 * Sends each log line to the console, if its level passes the console's threshold, and to every
 * registered sink whatever its level. The named log functions and Qt's own messages all end in
 * logAt. The sinks and the console writer share one mutex, while the threshold is an atomic that
 * is filled from the environment when first needed.
 */
#include "Log.h"

#include <QMutex>

#include <atomic>
#include <cstdio>
#include <map>

namespace kit {

namespace {

struct Sinks {
    QMutex mutex;
    std::map<int, LogSink> sinks;
    int next = 1;
    ConsoleWriter writer;
};

// Built on the first call, which C++ makes thread-safe, so logging works even during the start-up
// of other static objects.
Sinks& sinks()
{
    static Sinks s;
    return s;
}

constexpr int kUnset = -1;
std::atomic<int> currentLevel{kUnset};  // read from $QUVAN_LOG on first use

LogLevel levelFromEnvironment()
{
    LogLevel level = LogLevel::Warning;
    const QString setting = qEnvironmentVariable("QUVAN_LOG").trimmed();
    if (!setting.isEmpty() && !parseLogLevel(setting, &level)) {
        level = LogLevel::Warning;
        // Goes straight to stderr: logAt would ask for the level again while it is still unset.
        std::fprintf(stderr, "QUVAN_LOG \"%s\" is not a level (error, warning, info, debug); showing warnings\n",
                     setting.toUtf8().constData());
    }
    return level;
}

QByteArray prefixed(LogLevel level, const QString& line)
{
    // Traces go out as written; what is wrong says so, so it stands out among them at the debug level.
    switch (level) {
    case LogLevel::Error: return QByteArrayLiteral("error: ") + line.toUtf8();
    case LogLevel::Warning: return QByteArrayLiteral("warning: ") + line.toUtf8();
    case LogLevel::Info:
    case LogLevel::Debug: break;
    }
    return line.toUtf8();
}

}  // namespace

bool parseLogLevel(const QString& name, LogLevel* level)
{
    const QString n = name.trimmed().toLower();
    // `level` is written only for a known name, so a refused one leaves the caller's value alone.
    LogLevel parsed;
    if (n == u"debug")
        parsed = LogLevel::Debug;
    else if (n == u"info")
        parsed = LogLevel::Info;
    else if (n == u"warning" || n == u"warn")
        parsed = LogLevel::Warning;
    else if (n == u"error")
        parsed = LogLevel::Error;
    else
        return false;
    if (level)
        *level = parsed;
    return true;
}

LogLevel consoleLogLevel()
{
    int level = currentLevel.load();
    if (level == kUnset) {
        int expected = kUnset;
        // Stores the environment's level only if none is set yet, so one set meanwhile by another
        // thread is kept.
        currentLevel.compare_exchange_strong(expected, static_cast<int>(levelFromEnvironment()));
        level = currentLevel.load();
    }
    return static_cast<LogLevel>(level);
}

void setConsoleLogLevel(std::optional<LogLevel> level)
{
    // Without a level the threshold is unset again, and the next query rereads the environment.
    currentLevel = level ? static_cast<int>(*level) : kUnset;
}

ConsoleWriter setConsoleWriter(ConsoleWriter writer)
{
    Sinks& s = sinks();
    QMutexLocker lock(&s.mutex);
    // After the swap `writer` holds the previous one, which the caller can put back later.
    std::swap(s.writer, writer);
    return writer;
}

void logAt(LogLevel level, const QString& line)
{
    Sinks& s = sinks();
    std::map<int, LogSink> copy;
    ConsoleWriter writer;
    {
        // Copied under the lock and called outside it, so a sink may log or remove itself without
        // a deadlock. A sink removed meanwhile can still get this one line.
        QMutexLocker lock(&s.mutex);
        copy = s.sinks;
        writer = s.writer;
    }
    if (static_cast<int>(level) <= static_cast<int>(consoleLogLevel())) {
        const QByteArray utf8 = prefixed(level, line);
        if (writer)
            writer(utf8);
        else
            std::fprintf(stderr, "%s\n", utf8.constData());
    }
    // Sinks get the bare line, without the "error: " or "warning: " of the console.
    for (const auto& [id, sink] : copy)
        sink(line);
}

void log(const QString& line)
{
    logAt(LogLevel::Debug, line);
}

void logInfo(const QString& line)
{
    logAt(LogLevel::Info, line);
}

void logWarning(const QString& line)
{
    logAt(LogLevel::Warning, line);
}

void logError(const QString& line)
{
    logAt(LogLevel::Error, line);
}

QtMessageHandler installQtMessageHandler()
{
    return qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        LogLevel level = LogLevel::Debug;
        switch (type) {
        case QtDebugMsg: level = LogLevel::Debug; break;
        case QtInfoMsg: level = LogLevel::Info; break;
        case QtWarningMsg: level = LogLevel::Warning; break;
        case QtCriticalMsg:
        case QtFatalMsg: level = LogLevel::Error; break;
        }
        // Qt names the category of plain qDebug() calls "default", which would say nothing.
        const QString category = context.category && qstrcmp(context.category, "default") != 0
            ? QString::fromLatin1(context.category) + QStringLiteral(": ")
            : QString();
        logAt(level, category + message);
        // Qt's own handler would end the program on a fatal message, so this one does too, once
        // the line is out.
        if (type == QtFatalMsg)
            std::abort();
    });
}

int addLogSink(LogSink sink)
{
    Sinks& s = sinks();
    QMutexLocker lock(&s.mutex);
    // Numbers only go up, so a removed sink's id is not given to a later one.
    const int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id)
{
    Sinks& s = sinks();
    QMutexLocker lock(&s.mutex);
    s.sinks.erase(id);
}

}  // namespace kit
