#pragma once

#include "kit/foundation/Module.h"

#include "WebView.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class QWebEngineView;

namespace kit {

// The web engine behind WebView. QtWebEngine and the libraries under it (Chromium's, NSS, Qt Quick
// and QML) are the largest part of what a process loads and relocates before its first line runs,
// so they live in a module of their own, libkit_webengine.so beside libkit_shared.so, that the first
// web view (or shared cookie) loads: a start that shows no page does not wait for them.

// How a main-frame load went, as the engine says it.
struct WebEngineLoad {
    enum class Status { Started, Succeeded, Failed, Stopped };
    Status status = Status::Started;
    QUrl url;
    // Failed with an HTTP status: the server's page is shown all the same.
    bool httpStatus = false;
    int errorCode = 0;
    QString errorString;
};

// What a page tells its web view. The view may be destroyed in any of these calls; the page then
// outlives it until the call is over.
class WebEngineHost {
public:
    virtual bool decideNavigation(const QUrl& url, WebViewNavigationType type, bool isMainFrame) = 0;
    virtual void handleReport(const QString& message) = 0;
    virtual void handleLoading(const WebEngineLoad& load) = 0;
    virtual void handleRendererGone() = 0;

protected:
    ~WebEngineHost() = default;
};

// One web view's engine page and widget. Destroying it lets go of the page (which waits for a call
// it is in to end) and deletes the widget.
class WebEngineBridge {
public:
    enum class Action { Back, Forward, Reload, Stop };

    virtual ~WebEngineBridge() = default;
    virtual QWidget* widget() const = 0;
    virtual QWebEngineView* view() const = 0;
    virtual void load(const QUrl& url, bool bypassCache) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void trigger(Action action) = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double factor) = 0;
    // Where the page is scrolled to and how large its document is, in the page's own pixels, as
    // the engine last said.
    virtual QPointF scrollPosition() const = 0;
    virtual QSizeF contentsSize() const = 0;
    // In the page's own world or in one the page cannot see. `done` runs on the main thread while the
    // page is kept alive; never once the bridge has gone.
    virtual void runJavaScript(const QString& script, bool pageWorld, std::function<void(const QVariant&)> done) = 0;
};

// The module's one entry.
class WebEngineModule {
public:
    // A page reporting to `host`, its widget a child of `parent` with `filter` watching it and the
    // widgets the engine puts into it; `reportScript` runs first in every top document.
    virtual std::unique_ptr<WebEngineBridge> makeBridge(WebEngineHost& host, QWidget* parent, QObject* filter,
                                                        const QString& reportScript) = 0;
    virtual void setSharedCookie(const QString& name, const QString& value, const QUrl& origin,
                                 const QString& path) = 0;

protected:
    ~WebEngineModule() = default;
};

}  // namespace kit

// Exported by libkit_webengine.so: the module, with the link schemes registered (once, on the first call),
// writing what goes wrong to `log`.
extern "C" kit::WebEngineModule* kitWebEngineModule(const QStringList* schemes, kit::ModuleLog log);
