#pragma once

#include "Format.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kit {

// How much a line matters. The console shows warnings and errors; $QUVAN_LOG ("error", "warning",
// "info" or "debug") asks for less or more. Sinks see every line whatever the level.
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// Diagnostics: plain lines on standard error when their level is shown. log() is for the developer's
// traces (what a screen received, which step ran): they reach the console only at the debug level.
void log(const QString& line);
inline void logDebug(const QString& line)
{
    log(line);
}
void logInfo(const QString& line);
void logWarning(const QString& line);
void logError(const QString& line);
void logAt(LogLevel level, const QString& line);
inline void logf(const QString& format, std::initializer_list<FormatArg> args)
{
    log(stringWithFormat(format, args));
}

// The level the console shows: $QUVAN_LOG when it names one, else warnings and errors.
LogLevel consoleLogLevel();
// Overrides $QUVAN_LOG for the process (tests; a program with its own setting); nothing goes back
// to reading $QUVAN_LOG, which is read again at the next line.
void setConsoleLogLevel(std::optional<LogLevel> level);
// Reads a level's name ("debug", "info", "warning" or "warn", "error"; any case); false for anything else.
bool parseLogLevel(const QString& name, LogLevel* level);

// Where console lines go (standard error unless replaced; tests read them here). Returns the previous one.
using ConsoleWriter = std::function<void(const QByteArray& utf8Line)>;
ConsoleWriter setConsoleWriter(ConsoleWriter writer);

// Routes Qt's own messages (qDebug ... qCritical, from Qt itself and its modules) through the levels above,
// so the console keeps its level for them too. Answers the handler it replaced.
QtMessageHandler installQtMessageHandler();

using LogSink = std::function<void(const QString&)>;
// Adds a sink that sees every line (from any thread); returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

}  // namespace kit
