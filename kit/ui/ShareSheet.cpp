/*
 * Offers a list of services in an action sheet and stands in for a real share by appending the
 * content to a local outbox file. show() builds the buttons and returns at once; the outcome
 * arrives later through the completion, from the sheet's click handler. That handler first uses up
 * a scripted failure, then writes the line, and only then adds the share to the in-memory list
 * that outbox() copies. The list and the failure slot are shared by the whole process.
 */
#include "ShareSheet.h"

#include "ActionSheet.h"
#include "View.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <optional>

namespace kit {

namespace {

struct ScriptedFailure {
    int code;
    QString description;
};

std::vector<ShareSheet::Record>& records()
{
    static std::vector<ShareSheet::Record> list;
    return list;
}

// Holds one failure at most: a second failNext() before a share replaces the first.
std::optional<ScriptedFailure>& nextFailure()
{
    static std::optional<ScriptedFailure> failure;
    return failure;
}

// Appends one line; a line is written whole or the share reports a failure.
bool writeToOutbox(ShareSheet::Service service, const ShareSheet::Content& c)
{
    const QString folder = Paths::caches();
    // Opening for append creates a missing file but not a missing folder.
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/share-outbox.jsonl"));
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) {
        logWarning(QStringLiteral("ShareSheet: cannot write the outbox: %1").arg(file.errorString()));
        return false;
    }
    // defaultContent is left out of the line, while the in-memory record keeps the whole Content.
    const Value line = Value::dictionary({{QStringLiteral("service"), static_cast<int>(service)},
                                          {QStringLiteral("title"), c.title},
                                          {QStringLiteral("content"), c.content},
                                          {QStringLiteral("description"), c.description},
                                          {QStringLiteral("image"), c.image.toString()},
                                          {QStringLiteral("url"), c.url.toString()},
                                          {QStringLiteral("mediaType"), c.mediaType}});
    const QByteArray bytes = line.toJson() + '\n';
    // write() may only fill the file's buffer, so a full disk can first show up in flush(); both
    // have to succeed.
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

QString ShareSheet::nameOf(Service service)
{
    switch (service) {
    case Service::SinaWeibo: return QStringLiteral("新浪微博");
    case Service::TencentWeibo: return QStringLiteral("腾讯微博");
    case Service::QZone: return QStringLiteral("QQ空间");
    case Service::WeChatSession: return QStringLiteral("微信好友");
    case Service::WeChatTimeline: return QStringLiteral("微信朋友圈");
    }
    // Reached only by a number cast to Service that matches no enumerator.
    return QString();
}

ActionSheet* ShareSheet::show(View* container, const Content& content, const std::vector<Service>& services,
                              const Options& options, Completion completion)
{
    std::vector<Service> shown;
    QStringList titles;
    for (Service s : services) {
        if ((s == Service::WeChatSession && options.weChatSessionButtonHidden) ||
            (s == Service::WeChatTimeline && options.weChatTimelineButtonHidden))
            continue;
        shown.push_back(s);
        titles << nameOf(s);
    }
    auto* sheet = new ActionSheet(options.title, nullptr, QStringLiteral("取消"), QString(), titles);
    auto done = std::make_shared<Completion>(std::move(completion));
    // Buttons are matched by title, not by index, so the sheet's own numbering does not matter,
    // but nameOf() must stay distinct for each service.
    sheet->onClickedButton = [shown, content, done](ActionSheet& s, int index) {
        const QString chosen = s.buttonTitleAtIndex(index);
        for (Service service : shown) {
            if (nameOf(service) != chosen)
                continue;
            // The slot is emptied before the completion runs, so a failure hits one share only and
            // the completion may script the next. Nothing is written or recorded for it.
            if (std::optional<ScriptedFailure> failure = std::exchange(nextFailure(), std::nullopt)) {
                if (*done)
                    (*done)(service, State::Fail, failure->code, failure->description);
                return;
            }
            if (!writeToOutbox(service, content)) {
                if (*done)
                    (*done)(service, State::Fail, -1, QStringLiteral("无法保存分享内容"));
                return;
            }
            records().push_back({service, content});
            if (*done)
                (*done)(service, State::Success, 0, QString());
            return;
        }
        // No service bears the tapped title, as with "取消". The completion still needs a service,
        // so it gets the first one shown: with QZone and a hidden WeChatSession it hears QZone,
        // Cancel, 0.
        if (*done)
            (*done)(shown.empty() ? Service::SinaWeibo : shown.front(), State::Cancel, 0, QString());
    };
    sheet->showInView(container);
    return sheet;
}

std::vector<ShareSheet::Record> ShareSheet::outbox()
{
    return records();
}

void ShareSheet::clearOutbox()
{
    // The lines already in the outbox file stay.
    records().clear();
}

void ShareSheet::failNext(int errorCode, const QString& errorDescription)
{
    nextFailure() = ScriptedFailure{errorCode, errorDescription};
}

}  // namespace kit
