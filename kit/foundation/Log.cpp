#include "Log.h"

#include <QMutex>

#include <cstdio>
#include <map>

namespace kit {

namespace {

struct Sinks {
    QMutex mutex;
    std::map<int, LogSink> sinks;
    int next = 1;
};

Sinks& sinks()
{
    static Sinks s;
    return s;
}

}  // namespace

void log(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    std::fprintf(stderr, "%s\n", utf8.constData());
    Sinks& s = sinks();
    std::map<int, LogSink> copy;
    {
        QMutexLocker lock(&s.mutex);
        copy = s.sinks;
    }
    for (const auto& [id, sink] : copy)
        sink(line);
}

int addLogSink(LogSink sink)
{
    Sinks& s = sinks();
    QMutexLocker lock(&s.mutex);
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
