#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace kit {

class ActionSheet;
class View;

// The sharing component's sheet: the services to share to, under the sheet's title, and
// "取消". A chosen service gets the content in the local outbox (Caches/share-outbox.jsonl, one
// JSON object a line: the service and the content) and the completion hears success; a
// cancelled sheet answers Cancel. Tests script a failure of the next share with failNext().
class ShareSheet {
public:
    // The component's service codes.
    enum class Service { SinaWeibo = 1, TencentWeibo = 2, QZone = 6, WeChatSession = 22, WeChatTimeline = 23 };
    enum class State { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

    struct Content {
        QString content;
        QString defaultContent;
        QUrl image;
        QString title;
        QUrl url;
        QString description;
        int mediaType = 0;
    };
    struct Options {
        QString title;
        bool qqButtonHidden = false;
        bool weChatSessionButtonHidden = false;
        bool weChatTimelineButtonHidden = false;
        bool autoShowKeyboard = true;
        bool statusBarTips = false;
    };
    using Completion =
        std::function<void(Service service, State state, int errorCode, const QString& errorDescription)>;

    // Shows the sheet over `container`'s window at once and returns.
    static ActionSheet* show(View* container, const Content& content, const std::vector<Service>& services,
                             const Options& options, Completion completion);
    static QString nameOf(Service service);

    struct Record {
        Service service;
        Content content;
    };
    // What was shared in this run, oldest first.
    static std::vector<Record> outbox();
    static void clearOutbox();
    static void failNext(int errorCode, const QString& errorDescription);
};

}  // namespace kit
