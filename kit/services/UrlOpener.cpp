#include "UrlOpener.h"

#include "kit/foundation/Log.h"

#include <QDesktopServices>
#include <QMutex>

namespace kit {

namespace {

struct State {
    QMutex mutex;
    std::vector<QUrl> opened;
    std::function<void(const QString&, std::function<void(bool)>)> prompt;
    bool launchesBrowser = true;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

bool UrlOpener::canOpen(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"tel" || scheme == u"telprompt";
}

bool UrlOpener::open(const QUrl& url)
{
    if (!canOpen(url))
        return false;
    bool launch = false;
    std::function<void(const QString&, std::function<void(bool)>)> prompt;
    {
        QMutexLocker lock(&state().mutex);
        state().opened.push_back(url);
        launch = state().launchesBrowser;
        prompt = state().prompt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"tel" || scheme == u"telprompt") {
        const QString number = url.toString(QUrl::RemoveScheme);
        if (scheme == u"telprompt" && prompt) {
            prompt(number, [number](bool call) {
                log(call ? QStringLiteral("UrlOpener: calling %1").arg(number)
                         : QStringLiteral("UrlOpener: call to %1 cancelled").arg(number));
            });
        } else {
            log(QStringLiteral("UrlOpener: calling %1").arg(number));
        }
        return true;
    }
    if (launch)
        QDesktopServices::openUrl(url);
    return true;
}

std::vector<QUrl> UrlOpener::opened()
{
    QMutexLocker lock(&state().mutex);
    return state().opened;
}

void UrlOpener::clearOpened()
{
    QMutexLocker lock(&state().mutex);
    state().opened.clear();
}

void UrlOpener::setCallPrompt(std::function<void(const QString&, std::function<void(bool)>)> prompt)
{
    QMutexLocker lock(&state().mutex);
    state().prompt = std::move(prompt);
}

void UrlOpener::setLaunchesBrowser(bool launches)
{
    QMutexLocker lock(&state().mutex);
    state().launchesBrowser = launches;
}

}  // namespace kit
