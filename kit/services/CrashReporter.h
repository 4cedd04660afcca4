#pragma once

#include <QString>

namespace kit {

// Writes a report (signal and stack) under Caches/CrashReports when the process dies of a fatal
// signal, then lets whatever handled the signal before (a sanitizer, the default) go on.
class CrashReporter {
public:
    static void installWithAppId(const QString& appId);
    static void enableLog(bool enabled);
    static QString reportsDirectory();
};

}  // namespace kit
