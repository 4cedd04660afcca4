#pragma once

#include "Format.h"

#include <QString>

#include <functional>

namespace kit {

// Console diagnostics: plain lines on standard error. Tests may add a sink to read them.
void log(const QString& line);
inline void logf(const QString& format, std::initializer_list<FormatArg> args)
{
    log(stringWithFormat(format, args));
}

using LogSink = std::function<void(const QString&)>;
// Adds a sink that sees every line (from any thread); returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

}  // namespace kit
