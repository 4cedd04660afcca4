#pragma once

#include "View.h"
#include "WeakDelegate.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/net/HttpTransport.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;
class QWheelEvent;
class QTimer;
class QWebEngineView;

namespace kit {

class WebEngineBridge;
struct WebEngineLoad;
class WebView;
class WebViewHost;

// How a navigation came about.
enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// What a web view tells its delegate. Every method is optional, and any of them may destroy the
// web view.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation: the first load, links, form submissions, script-driven
    // location changes, jumps within the page ("#..."), back, forward and reload. `url` is the
    // absolute address as the page asked for it, percent escapes kept ("testapp:12",
    // "objc://doFunc1:/param", "http://host/news.html#p1|p2#p2iosapp"). Answering false keeps
    // the page where it is, and is not a failure.
    virtual bool shouldStartLoadWithRequest(WebView&, const QString& /*url*/, WebViewNavigationType) { return true; }
    // A main-frame load began; exactly one of the two below ends it.
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    // Domain "NSURLErrorDomain" with the codes of WebView::ErrorCode; the address that failed
    // is under "NSErrorFailingURLStringKey" in the user information.
    virtual void didFailLoadWithError(WebView&, const Error&) {}
};

// A view showing web pages, on QtWebEngine, which the first web view loads (WebEngineBridge.h).
//
// Links in the pages talk to the app by navigating to addresses it refuses: custom schemes
// ("testapp:12", "objc://share/...", "parameters:a:b") and jumps within the page
// ("#...iosapp"). Both reach shouldStartLoadWithRequest with the address the page asked for. The
// custom schemes must be registered with registerSchemes() before the application object
// exists; an allowed navigation to one of them fails as an unsupported address.
//
// Loads report a start, then exactly one finish or failure. stopLoading() ends a load with
// Cancelled, its time-out with TimedOut. A load that a navigation of the page replaces ends
// with Cancelled; one that loadRequest() replaces runs on into the new one (one start, one
// end). An answer with an error status is still the server's page: that load finishes.
class WebView : public View {
    Q_OBJECT

public:
    enum class CachePolicy { UseProtocolCachePolicy, ReloadIgnoringLocalCacheData };
    // The platform's codes (kit::urlerror), named here as the page's callers know them.
    enum ErrorCode {
        Unknown = urlerror::Unknown,
        Cancelled = urlerror::Cancelled,
        BadURL = urlerror::BadURL,
        TimedOut = urlerror::TimedOut,
        UnsupportedURL = urlerror::UnsupportedURL,
        CannotFindHost = urlerror::CannotFindHost,
        CannotConnectToHost = urlerror::CannotConnectToHost,
        NetworkConnectionLost = urlerror::NetworkConnectionLost,
        NotConnectedToInternet = urlerror::NotConnectedToInternet,
        BadServerResponse = urlerror::BadServerResponse,
        SecureConnectionFailed = urlerror::SecureConnectionFailed,
    };
    static constexpr double kDefaultTimeoutSeconds = 60.0;

    // Call before the application object exists (in main, first thing): registers "testapp",
    // "objc", "parameters", "hid" (the house red-packet page's project links) and `more` as schemes whose navigations
    // reach the delegate (the web engine takes them when the first web view loads it), and prepares the application
    // for the engine. Calling it again adds schemes; a call after the application exists is ignored with a line in
    // the log.
    static void registerSchemes(const QStringList& more = {});

    // Puts a cookie into the store every web view shares (the platform's shared cookie store),
    // for the host of `address` and `path`, so the pages loaded after it send it. A cookie of the
    // same name, host and path is replaced.
    static void setSharedCookie(const QString& name, const QString& value, const QString& address,
                                const QString& path = QStringLiteral("/"));

    explicit WebView(const QRectF& frame = QRectF());
    ~WebView() override;

    // Held weakly (see WeakDelegate): a delegate that has gone is not called.
    WebViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loads an absolute address. The time-out covers the whole main-frame load, in real seconds.
    // Text that is not an absolute address (no scheme, a space, a bad escape) fails at once
    // with BadURL.
    void loadRequest(const QString& url, CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy,
                     double timeoutSeconds = kDefaultTimeoutSeconds);
    // Shows `html`; relative addresses in it resolve against `baseURL` (none: "about:blank",
    // which is also the address the delegate is asked about).
    void loadHTMLString(const QString& html, const QString& baseURL = QString());
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const { return loading_; }
    // The address of the page shown, or the empty text before anything was shown.
    QString requestURL() const;

    // When off, the page keeps still under the wheel, which scrolls the view it sits in instead
    // (a chart in a scrolling page). Drags and clicks still reach the page. On by default.
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Where the page is scrolled to, in the screen's pixels, as the engine last said (it says so a
    // moment after the page moved).
    QPointF pageScrollPosition() const;

    // When on, a page wider than the view is zoomed out to fit its width (never zoomed in).
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales);

    // Runs `script` in the page and calls `done` on the main thread with its value: a text, a
    // number (integer or double), a boolean, an array or a dictionary; JSON null for null,
    // undefined, a thrown exception or a value without such a form. When the web view goes
    // away first, `done` is never called.
    void evaluateJavaScript(const QString& script, std::function<void(const Value&)> done = {});

    // The engine's own view, for tests and for what this class does not offer; none when the web
    // engine could not be loaded.
    QWebEngineView* engineView() const;

    // A press that moves this far (in points) before its release is a drag, which scrolls the page
    // as a finger would; a shorter one is a click.
    static constexpr double kDragDistance = 6;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WebViewHost;

    // Whether the page can move the way the wheel turns; the turns it cannot go to the scroll
    // views around (handWheelOn).
    bool pageTakesWheel(const QWheelEvent& wheel) const;
    void handWheelOn(const QWheelEvent& wheel);
    // Mouse drags on the engine's widgets scroll the page (a desktop's mouse would select text).
    bool handleEngineMouse(QWidget* target, QMouseEvent* event);
    void scrollPageBy(const QPointF& at, const QPointF& delta);

    // From the page.
    bool decideNavigation(const QUrl& url, WebViewNavigationType type, bool isMainFrame);
    void handleReport(const QString& message);
    void handleLoading(const WebEngineLoad& load);
    void handleRendererGone();

    bool askDelegate(const QString& url, WebViewNavigationType type);
    void beginLoad();
    void endLoad(const Error* error);
    void timeOut();
    void fitPageWidth();

    WeakDelegate<WebViewDelegate> delegate_;
    std::unique_ptr<WebViewHost> host_;
    std::unique_ptr<WebEngineBridge> engine_;
    QTimer* timeout_ = nullptr;
    QString reportToken_;

    bool loading_ = false;
    QString loadingURL_;
    bool scalesPageToFit_ = false;
    bool scrollEnabled_ = true;
    // A loadRequest waiting for its load to start, and how long that load may take.
    bool timedLoadPending_ = false;
    double timeoutSeconds_ = 0;
    QElapsedTimer sinceRequest_;
    // The "about:blank" or base address the next HTML load is presented under.
    QString pendingHtmlAddress_;
    bool htmlLoadPending_ = false;
    // Addresses the delegate refused: the engine announces their start and end all the same.
    std::vector<QUrl> refused_;
    // A navigation the delegate already allowed, which the engine is about to ask about again.
    QUrl allowedOnce_;
    // The press held back until it is known to be a click or a drag.
    std::unique_ptr<QMouseEvent> heldPress_;
    QPointF lastDragPoint_;
    bool dragging_ = false;
    bool replaying_ = false;
};

}  // namespace kit
