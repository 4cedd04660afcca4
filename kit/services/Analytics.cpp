#include "Analytics.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Paths.h"

#include <QFile>
#include <QMutex>

#include <deque>

namespace kit {

namespace {

struct AnalyticsState {
    QMutex mutex;
    std::deque<Analytics::Record> records;
    bool logEnabled = false;
};

AnalyticsState& analyticsState()
{
    static AnalyticsState s;
    return s;
}

void append(const QString& name, const QByteArray& line)
{
    QFile file(Paths::caches() + name);
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

void add(Analytics::Record record)
{
    record.time = Clock::now();
    AnalyticsState& s = analyticsState();
    const QByteArray line =
        Value::dictionary(
            {{"kind", record.kind}, {"name", record.name}, {"attributes", record.attributes}, {"time", record.time}})
            .toJson();
    bool log = false;
    {
        QMutexLocker lock(&s.mutex);
        s.records.push_back(record);
        while (s.records.size() > 5000)
            s.records.pop_front();
        log = s.logEnabled;
    }
    // Appending a short line; analytics is a diagnostic and may lose a line on a crash.
    append(QStringLiteral("/analytics.jsonl"), line);
    // The component's own log has a file of its own: a line per page view would drown the console.
    if (log)
        append(QStringLiteral("/analytics.log"), QByteArrayLiteral("Analytics: ") + line);
}

}  // namespace

void Analytics::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId)
{
    add({QStringLiteral("start"), appKey, Value::dictionary({{"reportPolicy", reportPolicy}, {"channel", channelId}}),
         0});
}

void Analytics::updateOnlineConfig() {}

void Analytics::setLogEnabled(bool enabled)
{
    QMutexLocker lock(&analyticsState().mutex);
    analyticsState().logEnabled = enabled;
}

void Analytics::beginLogPageView(const QString& pageName)
{
    add({QStringLiteral("pageBegin"), pageName, Value(), 0});
}

void Analytics::endLogPageView(const QString& pageName)
{
    add({QStringLiteral("pageEnd"), pageName, Value(), 0});
}

void Analytics::event(const QString& eventId, const Value& attributes)
{
    add({QStringLiteral("event"), eventId, attributes, 0});
}

std::vector<Analytics::Record> Analytics::records()
{
    QMutexLocker lock(&analyticsState().mutex);
    return {analyticsState().records.begin(), analyticsState().records.end()};
}

void Analytics::clearRecords()
{
    QMutexLocker lock(&analyticsState().mutex);
    analyticsState().records.clear();
}

std::vector<QString> Analytics::eventIds()
{
    std::vector<QString> out;
    for (const Record& r : records())
        if (r.kind == u"event")
            out.push_back(r.name);
    return out;
}

std::vector<QString> Analytics::pagesBegun()
{
    std::vector<QString> out;
    for (const Record& r : records())
        if (r.kind == u"pageBegin")
            out.push_back(r.name);
    return out;
}

}  // namespace kit
