#include "Analytics.h"

#include "kit/db/WriteQueue.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Paths.h"

#include <QFile>
#include <QMutex>

#include <deque>
#include <utility>

namespace kit {

namespace {

// A line for the writer, and whether it belongs to the component's log rather than its records.
struct UnwrittenLine {
    QByteArray line;
    bool toLog = false;
};

struct AnalyticsState {
    QMutex mutex;
    std::deque<Analytics::Record> records;
    bool logEnabled = false;
    // Lines recorded and not yet taken by the writer, oldest first.
    std::vector<UnwrittenLine> unwritten;
};

AnalyticsState& analyticsState()
{
    static AnalyticsState s;
    return s;
}

// On the writer: appends every line waiting, in order, opening each file once for a run of its
// lines. Analytics is a diagnostic: a line that cannot be written is dropped.
bool writeUnwrittenLines()
{
    std::vector<UnwrittenLine> lines;
    {
        AnalyticsState& s = analyticsState();
        QMutexLocker lock(&s.mutex);
        lines.swap(s.unwritten);
    }
    const QString folder = Paths::caches();
    QFile file;
    for (const UnwrittenLine& l : lines) {
        const QString path = folder + (l.toLog ? QStringLiteral("/analytics.log") : QStringLiteral("/analytics.jsonl"));
        if (file.fileName() != path || !file.isOpen()) {
            file.close();
            file.setFileName(path);
            if (!file.open(QIODevice::Append))
                continue;
        }
        file.write(l.line + '\n');
    }
    return true;
}

void keepRecord(Analytics::Record record)
{
    record.time = Clock::now();
    AnalyticsState& s = analyticsState();
    const QByteArray line =
        Value::dictionary(
            {{"kind", record.kind}, {"name", record.name}, {"attributes", record.attributes}, {"time", record.time}})
            .toJson();
    bool startWriter = false;
    {
        QMutexLocker lock(&s.mutex);
        s.records.push_back(std::move(record));
        while (s.records.size() > 5000)
            s.records.pop_front();
        // A writer is on its way whenever lines are waiting: it takes them all.
        startWriter = s.unwritten.empty();
        s.unwritten.push_back({line, false});
        // The component's own log has a file of its own: a line per page view would drown the console.
        if (s.logEnabled)
            s.unwritten.push_back({QByteArrayLiteral("Analytics: ") + line, true});
    }
    if (startWriter)
        WriteQueue::named(Analytics::kWriterQueue).async(writeUnwrittenLines);
}

}  // namespace

void Analytics::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId)
{
    keepRecord({QStringLiteral("start"), appKey,
                Value::dictionary({{"reportPolicy", reportPolicy}, {"channel", channelId}}), 0});
}

void Analytics::updateOnlineConfig() {}

void Analytics::setLogEnabled(bool enabled)
{
    QMutexLocker lock(&analyticsState().mutex);
    analyticsState().logEnabled = enabled;
}

void Analytics::beginLogPageView(const QString& pageName)
{
    keepRecord({QStringLiteral("pageBegin"), pageName, Value(), 0});
}

void Analytics::endLogPageView(const QString& pageName)
{
    keepRecord({QStringLiteral("pageEnd"), pageName, Value(), 0});
}

void Analytics::event(const QString& eventId, const Value& attributes)
{
    keepRecord({QStringLiteral("event"), eventId, attributes, 0});
}

void Analytics::flush()
{
    WriteQueue::named(kWriterQueue).waitForWrites();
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
