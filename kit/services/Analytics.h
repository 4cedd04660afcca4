#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <vector>

namespace kit {

// The analytics component: started with an application key, a report policy and a channel;
// takes page views (begin / end by page name) and events (an id with attributes). Each record
// is kept in memory for tests at once, and appended as a JSON line to Caches/analytics.jsonl off
// the main thread: the caller only queues the line, and one writer (the write queue named
// kWriterQueue) appends the lines in the order they were recorded. With its log enabled the
// component also writes its trace to Caches/analytics.log, never to the console.
class Analytics {
public:
    struct Record {
        QString kind;  // "start", "pageBegin", "pageEnd", "event"
        QString name;  // page name or event id
        Value attributes;
        double time = 0;
    };

    static inline const QString kWriterQueue = QStringLiteral("analytics");

    static void startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId);
    static void updateOnlineConfig();
    static void setLogEnabled(bool enabled);
    static void beginLogPageView(const QString& pageName);
    static void endLogPageView(const QString& pageName);
    static void event(const QString& eventId, const Value& attributes = Value());

    // Returns once every line recorded before the call is in its file (quitting calls it).
    static void flush();

    static std::vector<Record> records();
    static void clearRecords();
    // The ids of the events recorded, oldest first; the names of the pages begun.
    static std::vector<QString> eventIds();
    static std::vector<QString> pagesBegun();
};

}  // namespace kit
