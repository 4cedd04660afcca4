/*
 * Sorts an address by its scheme, records it and passes it on to a log line, a prompt or the
 * desktop's browser. open asks canOpen first, then copies what the setters left in the shared,
 * mutex-guarded state and decides from those copies. A setter called while open runs therefore
 * need not affect the address in hand.
 */
#include "UrlOpener.h"

#include "kit/foundation/Log.h"

#include <QDesktopServices>
#include <QMutex>

namespace kit {

namespace {

struct UrlOpenerState {
    QMutex mutex;
    std::vector<QUrl> opened;
    std::function<void(const QString&, std::function<void(bool)>)> prompt;
    bool launchesBrowser = true;
    bool browserMissing = false;
};

UrlOpenerState& urlOpenerState()
{
    static UrlOpenerState s;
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
    // A refused address, such as one with the scheme mailto, leaves here unrecorded.
    if (!canOpen(url))
        return false;
    bool launch = false;
    bool missing = false;
    std::function<void(const QString&, std::function<void(bool)>)> prompt;
    {
        // The lock covers only the copying: the mutex is not recursive, so a prompt calling back
        // into UrlOpener under it would deadlock.
        QMutexLocker lock(&urlOpenerState().mutex);
        urlOpenerState().opened.push_back(url);
        launch = urlOpenerState().launchesBrowser;
        missing = urlOpenerState().browserMissing;
        prompt = urlOpenerState().prompt;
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
        // True means the call was taken up, not that the person agreed; the browser settings play
        // no part in it.
        return true;
    }
    if (missing)
        return false;
    // With launching off the desktop is not asked and the answer is true, unless a missing browser
    // has already given false.
    return !launch || QDesktopServices::openUrl(url);
}

std::vector<QUrl> UrlOpener::opened()
{
    QMutexLocker lock(&urlOpenerState().mutex);
    return urlOpenerState().opened;
}

void UrlOpener::clearOpened()
{
    QMutexLocker lock(&urlOpenerState().mutex);
    urlOpenerState().opened.clear();
}

void UrlOpener::setCallPrompt(std::function<void(const QString&, std::function<void(bool)>)> prompt)
{
    QMutexLocker lock(&urlOpenerState().mutex);
    urlOpenerState().prompt = std::move(prompt);
}

void UrlOpener::setBrowserMissing(bool missing)
{
    QMutexLocker lock(&urlOpenerState().mutex);
    urlOpenerState().browserMissing = missing;
}

void UrlOpener::setLaunchesBrowser(bool launches)
{
    QMutexLocker lock(&urlOpenerState().mutex);
    urlOpenerState().launchesBrowser = launches;
}

}  // namespace kit
