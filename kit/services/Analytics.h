#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <vector>

namespace kit {

// The analytics component: started with an application key, a report policy and a channel;
// takes page views (begin / end by page name) and events (an id with attributes). Each record
// is appended as a JSON line to Caches/analytics.jsonl and kept in memory for tests. With its log
// enabled the component also writes its trace to Caches/analytics.log, never to the console.
class Analytics {
public:
    struct Record {
        QString kind;  // "start", "pageBegin", "pageEnd", "event"
        QString name;  // page name or event id
        Value attributes;
        double time = 0;
    };

    static void startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId);
    static void updateOnlineConfig();
    static void setLogEnabled(bool enabled);
    static void beginLogPageView(const QString& pageName);
    static void endLogPageView(const QString& pageName);
    static void event(const QString& eventId, const Value& attributes = Value());

    static std::vector<Record> records();
    static void clearRecords();
    // The ids of the events recorded, oldest first; the names of the pages begun.
    static std::vector<QString> eventIds();
    static std::vector<QString> pagesBegun();
};

}  // namespace kit
