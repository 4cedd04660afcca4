// libkit_webengine.so: the web engine behind kit::WebView, loaded by the first web view (see
// kit/ui/WebEngineBridge.h).
#include "kit/ui/WebEngineBridge.h"

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <utility>

namespace kit {

namespace {

// The registered schemes lead nowhere: a navigation the delegate lets through fails as an
// unsupported address, as it would on the phone.
class UnsupportedSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::UrlInvalid); }
};

WebViewNavigationType navigationTypeOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebViewNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebViewNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebViewNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebViewNavigationType::Reload;
    default: return WebViewNavigationType::Other;
    }
}

WebEngineLoad loadOf(const QWebEngineLoadingInfo& info)
{
    WebEngineLoad load;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus: load.status = WebEngineLoad::Status::Started; break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: load.status = WebEngineLoad::Status::Succeeded; break;
    case QWebEngineLoadingInfo::LoadFailedStatus: load.status = WebEngineLoad::Status::Failed; break;
    case QWebEngineLoadingInfo::LoadStoppedStatus: load.status = WebEngineLoad::Status::Stopped; break;
    }
    load.url = info.url();
    load.httpStatus = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    load.errorCode = info.errorCode();
    load.errorString = info.errorString();
    return load;
}

// The engine's page, reporting to its web view. The web view may be destroyed while the page
// is in one of these calls (a delegate closing its screen); the page then outlives it until the
// call is over.
class WebViewPage : public QWebEnginePage {
public:
    WebViewPage(QWebEngineProfile* profile, WebEngineHost* host) : QWebEnginePage(profile), host_(host) {}

    // Keeps the page alive while the engine is calling into it.
    class Busy {
    public:
        explicit Busy(WebViewPage* page) : page_(page) { ++page_->busy_; }
        ~Busy() { --page_->busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        WebViewPage* page_;
    };

    WebEngineHost* host() const { return host_; }

    void detach()
    {
        host_ = nullptr;
        disconnect();
        if (busy_ > 0)
            deleteLater();
        else
            delete this;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (!host_)
            return false;
        Busy busy(this);
        return host_->decideNavigation(url, navigationTypeOf(type), isMainFrame);
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (!host_)
            return;
        Busy busy(this);
        host_->handleReport(message);
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    WebEngineHost* host_;
    int busy_ = 0;
};

class Bridge final : public WebEngineBridge {
public:
    Bridge(QWebEngineProfile* profile, WebEngineHost& host, QWidget* parent, QObject* filter,
           const QString& reportScript)
        : page_(new WebViewPage(profile, &host))
    {
        page_->setBackgroundColor(Qt::white);
        QWebEngineSettings* settings = page_->settings();
        // A phone's scroll indicators take no room; the desktop's bars would narrow every page.
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

        QWebEngineScript script;
        script.setName(QStringLiteral("kit-navigation-report"));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(reportScript);
        page_->scripts().insert(script);

        WebViewPage* page = page_;
        QObject::connect(page, &QWebEnginePage::loadingChanged, page, [page](const QWebEngineLoadingInfo& info) {
            if (!page->host())
                return;
            const WebViewPage::Busy busy(page);
            page->host()->handleLoading(loadOf(info));
        });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page, [page] {
            if (!page->host())
                return;
            const WebViewPage::Busy busy(page);
            page->host()->handleRendererGone();
        });

        view_ = new QWebEngineView(parent);
        // Before the page: the engine adds the widget that takes the mouse when the page is set.
        view_->installEventFilter(filter);
        for (QWidget* child : view_->findChildren<QWidget*>())
            child->installEventFilter(filter);
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
    }

    ~Bridge() override
    {
        // The view first, so that it lets go of the page; the page may be in the middle of a call
        // that led here, and then goes when that call is over.
        delete std::exchange(view_, nullptr);
        page_->detach();
    }

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    QWidget* widget() const override { return view_; }
    QWebEngineView* view() const override { return view_; }

    void load(const QUrl& url, bool bypassCache) override
    {
        if (url.scheme() != u"http" && url.scheme() != u"https") {
            page_->load(url);
            return;
        }
        QWebEngineHttpRequest request(url);
        if (bypassCache) {
            // The engine's cache honours these request headers as a reload that bypasses it.
            request.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
            request.setHeader(QByteArrayLiteral("Pragma"), QByteArrayLiteral("no-cache"));
        }
        page_->load(request);
    }

    void setHtml(const QString& html, const QUrl& baseUrl) override { page_->setHtml(html, baseUrl); }

    void trigger(Action action) override
    {
        switch (action) {
        case Action::Back: page_->triggerAction(QWebEnginePage::Back); return;
        case Action::Forward: page_->triggerAction(QWebEnginePage::Forward); return;
        case Action::Reload: page_->triggerAction(QWebEnginePage::Reload); return;
        case Action::Stop: page_->triggerAction(QWebEnginePage::Stop); return;
        }
    }

    bool canGoBack() const override { return page_->history()->canGoBack(); }
    bool canGoForward() const override { return page_->history()->canGoForward(); }
    QUrl url() const override { return page_->url(); }
    double zoomFactor() const override { return page_->zoomFactor(); }
    QPointF scrollPosition() const override { return page_->scrollPosition(); }
    QSizeF contentsSize() const override { return page_->contentsSize(); }
    void setZoomFactor(double factor) override { page_->setZoomFactor(factor); }

    void runJavaScript(const QString& script, bool pageWorld, std::function<void(const QVariant&)> done) override
    {
        const quint32 world = pageWorld ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
        if (!done) {
            page_->runJavaScript(script, world);
            return;
        }
        // The page answers after the bridge has gone only while it waits for a call to end: the
        // answer then has nobody to go to.
        page_->runJavaScript(script, world,
                             [page = QPointer<WebViewPage>(page_), done = std::move(done)](const QVariant& result) {
                                 if (!page || !page->host())
                                     return;
                                 const WebViewPage::Busy busy(page);
                                 done(result);
                             });
    }

private:
    WebViewPage* page_;
    QWebEngineView* view_ = nullptr;
};

class Module final : public WebEngineModule {
public:
    Module(const QStringList& schemes, ModuleLog log) : schemes_(schemes), log_(log)
    {
        // Loaded after the application exists, the engine leaves these to us: its widgets draw
        // through Qt Quick on OpenGL, sharing the application's context
        // (WebView::registerSchemes asked for it before the application was made).
        const auto api = QQuickWindow::graphicsApi();
        if (api != QSGRendererInterface::OpenGLRhi)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
        for (const QString& name : schemes_) {
            // Path syntax: the engine keeps the text after the colon as it is, with no host to
            // tidy ("parameters:abc:def" has no port).
            QWebEngineUrlScheme scheme(name.toLatin1());
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            QWebEngineUrlScheme::registerScheme(scheme);
        }
    }

    std::unique_ptr<WebEngineBridge> makeBridge(WebEngineHost& host, QWidget* parent, QObject* filter,
                                                const QString& reportScript) override
    {
        return std::make_unique<Bridge>(profile(), host, parent, filter, reportScript);
    }

    void setSharedCookie(const QString& name, const QString& value, const QUrl& origin, const QString& path) override
    {
        QNetworkCookie cookie(name.toUtf8(), value.toUtf8());
        cookie.setPath(path);
        profile()->cookieStore()->setCookie(cookie, origin);
    }

private:
    QWebEngineProfile* profile()
    {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        if (!handlerInstalled_) {
            handlerInstalled_ = true;
            if (schemes_.isEmpty())
                log_(QStringLiteral(
                    "WebView: no link schemes registered; call WebView::registerSchemes() first in main"));
            auto* handler = new UnsupportedSchemeHandler(QCoreApplication::instance());
            for (const QString& scheme : schemes_)
                profile->installUrlSchemeHandler(scheme.toLatin1(), handler);
        }
        return profile;
    }

    const QStringList schemes_;
    const ModuleLog log_;
    bool handlerInstalled_ = false;
};

}  // namespace

}  // namespace kit

extern "C" Q_DECL_EXPORT kit::WebEngineModule* kitWebEngineModule(const QStringList* schemes, kit::ModuleLog log)
{
    static kit::Module module(schemes ? *schemes : QStringList(), log);
    return &module;
}
