#include "WebView.h"

#include "ScrollView.h"
#include "WebEngineBridge.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Module.h"
#include "kit/net/HttpClient.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kit {

namespace {

QStringList& schemeList()
{
    static QStringList schemes;
    return schemes;
}

bool isValidSchemeName(const QString& name)
{
    static const QStringList kBuiltIn = {
        QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("file"),       QStringLiteral("data"),
        QStringLiteral("about"), QStringLiteral("blob"),  QStringLiteral("javascript"), QStringLiteral("qrc"),
        QStringLiteral("ws"),    QStringLiteral("wss"),   QStringLiteral("ftp"),        QStringLiteral("chrome"),
    };
    if (name.isEmpty() || !name[0].isLetter() || name[0].unicode() > 127 || kBuiltIn.contains(name))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
    });
}

// The web engine's module, loaded the first time it is wanted, from the folder this library is in.
// Nothing when it cannot be loaded (said once in the log): the web views then stay blank and
// their loads fail.
WebEngineModule* engineModule()
{
    static WebEngineModule* const module = []() -> WebEngineModule* {
        static const char anchor = 0;
        void* entry = moduleEntry(&anchor, QStringLiteral("libkit_webengine.so"), "kitWebEngineModule",
                                  QStringLiteral("WebView: no web engine"));
        if (!entry)
            return nullptr;
        using Entry = decltype(&kitWebEngineModule);
        const QStringList schemes = schemeList();
        return reinterpret_cast<Entry>(entry)(&schemes, &logWarning);
    }();
    return module;
}

// Runs in every top document, in a world of its own that the page cannot see into, before the
// page's scripts. The engine asks the app about cross-document navigations itself, but jumps
// within the document never reach it, and it hands over custom-scheme addresses reparsed (so
// "objc://doFunc1:/param" would lose its colon). This script stops both kinds as the page
// starts them, reports the address as the page asked for it, and lets the app redo the
// navigation through the proceed function when the delegate allows it.
constexpr char kReportScript[] = R"JS(
(function () {
  'use strict';
  var token = '@TOKEN@';
  var schemes = @SCHEMES@;
  if (window !== window.top || typeof navigation === 'undefined')
    return;
  var clicked = null;
  var pass = null;
  function anchorOf(event) {
    var path = event.composedPath();
    for (var i = 0; i < path.length; ++i) {
      var node = path[i];
      if (node && (node.localName === 'a' || node.localName === 'area') && typeof node.href === 'string')
        return node;
    }
    return null;
  }
  window.addEventListener('click', function (event) {
    var anchor = anchorOf(event);
    clicked = anchor ? anchor.href : null;
    if (clicked !== null)
      setTimeout(function () { clicked = null; }, 0);
  }, true);
  window[token] = function (url) {
    pass = url;
    location.href = url;
  };
  navigation.addEventListener('navigate', function (event) {
    var url = event.destination.url;
    if (pass !== null) {
      var allowed = pass === url;
      pass = null;
      if (allowed)
        return;
    }
    if (!event.cancelable || event.navigationType === 'traverse' || event.navigationType === 'reload')
      return;
    var colon = url.indexOf(':');
    var custom = colon > 0 && schemes.indexOf(url.slice(0, colon).toLowerCase()) >= 0;
    if (!custom && !event.hashChange)
      return;
    event.preventDefault();
    var kind = event.formData ? 'form' : (url === clicked ? 'link' : 'other');
    console.info(token + JSON.stringify({url: url, kind: kind, sameDocument: !custom}));
  });
})();
)JS";

Value valueOf(const QVariant& variant)
{
    switch (variant.typeId()) {
    case QMetaType::Bool: return Value(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return Value(variant.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Value(variant.toDouble());
    case QMetaType::QString: return Value(variant.toString());
    case QMetaType::QVariantList: {
        Value list = Value::array();
        for (const QVariant& item : variant.toList())
            list.append(valueOf(item));
        return list;
    }
    case QMetaType::QVariantMap: {
        Value dictionary = Value::dictionary();
        const QVariantMap map = variant.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            dictionary.set(it.key(), valueOf(it.value()));
        return dictionary;
    }
    default: return Value::null();
    }
}

// The engine's network error codes (net/base/net_error_list.h) as the platform names them; no
// description: the engine's own.
std::pair<int, const char*> platformErrorOf(int engineCode)
{
    switch (engineCode) {
    case -3: return {WebView::Cancelled, "cancelled"};
    case -7:
    case -118: return {WebView::TimedOut, "The request timed out."};
    case -105:
    case -137: return {WebView::CannotFindHost, "A server with the specified hostname could not be found."};
    case -102:
    case -104:
    case -108:
    case -109:
    case -312: return {WebView::CannotConnectToHost, "Could not connect to the server."};
    case -100:
    case -101:
    case -103:
    case -324:
    case -355: return {WebView::NetworkConnectionLost, "The network connection was lost."};
    case -106: return {WebView::NotConnectedToInternet, "The Internet connection appears to be offline."};
    case -300:
    case -301:
    case -302: return {WebView::UnsupportedURL, "unsupported URL"};
    default: break;
    }
    if (engineCode <= -200 && engineCode > -300)
        return {WebView::SecureConnectionFailed, "An SSL error has occurred."};
    if (engineCode <= -300 && engineCode > -400)
        return {WebView::BadServerResponse, "The server returned a bad response."};
    return {WebView::Unknown, nullptr};
}

// `text` as a JavaScript string literal.
QString javaScriptString(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

Error makeError(int code, const QString& description, const QString& url)
{
    Error error;
    error.domain = HttpClient::kErrorDomain;
    error.code = code;
    error.localizedDescription = description;
    error.userInfo = Value::dictionary({{QStringLiteral("NSErrorFailingURLStringKey"), url}});
    return error;
}

// What a failed or stopped load reports.
Error errorOf(const WebEngineLoad& load)
{
    const QString url = load.url.toString(QUrl::FullyEncoded);
    const int engineCode = load.status == WebEngineLoad::Status::Stopped ? -3 : load.errorCode;
    const auto [code, description] = platformErrorOf(engineCode);
    Error error = makeError(code, description ? QString::fromLatin1(description) : load.errorString, url);
    error.userInfo.set(QStringLiteral("engineErrorCode"), load.errorCode);
    return error;
}

}  // namespace

// What the engine's page tells the web view.
class WebViewHost final : public WebEngineHost {
public:
    explicit WebViewHost(WebView* view) : view_(view) {}
    bool decideNavigation(const QUrl& url, WebViewNavigationType type, bool isMainFrame) override
    {
        return view_->decideNavigation(url, type, isMainFrame);
    }
    void handleReport(const QString& message) override { view_->handleReport(message); }
    void handleLoading(const WebEngineLoad& load) override { view_->handleLoading(load); }
    void handleRendererGone() override { view_->handleRendererGone(); }

private:
    WebView* view_;
};

void WebView::setSharedCookie(const QString& name, const QString& value, const QString& address, const QString& path)
{
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return;
    // Without a domain the cookie is the host's alone, as the store makes it for the origin.
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    if (WebEngineModule* module = engineModule())
        module->setSharedCookie(name, value, origin, path);
}

void WebView::registerSchemes(const QStringList& more)
{
    if (QCoreApplication::instance()) {
        logWarning(QStringLiteral("WebView::registerSchemes: called after the application was created; ignored"));
        return;
    }
    // The engine's widgets share one GL context with the application; it must be said first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QStringList wanted = {QStringLiteral("testapp"), QStringLiteral("objc"), QStringLiteral("parameters"),
                          QStringLiteral("hid")};
    wanted += more;
    for (const QString& given : wanted) {
        const QString name = given.trimmed().toLower();
        if (!isValidSchemeName(name)) {
            logWarning(
                QStringLiteral("WebView::registerSchemes: \"%1\" is not a scheme that can be registered").arg(given));
            continue;
        }
        if (!schemeList().contains(name))
            schemeList() << name;
    }
}

WebView::WebView(const QRectF& frame) : View(frame), host_(std::make_unique<WebViewHost>(this))
{
    setBackgroundColor(Qt::white);
    reportToken_ = QStringLiteral("kitwv") + QUuid::createUuid().toString(QUuid::Id128);
    QString source = QString::fromUtf8(kReportScript);
    source.replace(QStringLiteral("@TOKEN@"), reportToken_);
    const QJsonDocument schemes(QJsonArray::fromStringList(schemeList()));
    source.replace(QStringLiteral("@SCHEMES@"), QString::fromUtf8(schemes.toJson(QJsonDocument::Compact)));
    if (WebEngineModule* module = engineModule()) {
        engine_ = module->makeBridge(*host_, this, this, source);
        engine_->widget()->setGeometry(rect());
    }

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, &WebView::timeOut);
}

WebView::~WebView()
{
    delegate_.reset();  // going, it calls nothing: the page may still report as it goes
    engine_.reset();  // its widgets go unwatched
}

QWebEngineView* WebView::engineView() const
{
    return engine_ ? engine_->view() : nullptr;
}

void WebView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    if (engine_)
        engine_->widget()->setGeometry(rect());
    if (scalesPageToFit_)
        fitPageWidth();
}

bool WebView::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* engine = engine_ ? engine_->widget() : nullptr;
    if (engine && watched == engine) {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
        }
        return View::eventFilter(watched, event);
    }
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && engine && engine->isAncestorOf(target)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: return handleEngineMouse(target, static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            // A turn the page cannot follow (it does not scroll, or not that way, or is at its
            // end) is kept from it: the engine would swallow it.
            if (!scrollEnabled_ || !pageTakesWheel(*static_cast<QWheelEvent*>(event))) {
                handWheelOn(*static_cast<QWheelEvent*>(event));
                return true;
            }
            break;
        default: break;
        }
    }
    return View::eventFilter(watched, event);
}

QPointF WebView::pageScrollPosition() const
{
    return engine_ ? engine_->scrollPosition() : QPointF();
}

bool WebView::pageTakesWheel(const QWheelEvent& wheel) const
{
    if (!engine_ || (wheel.modifiers() & Qt::ControlModifier))
        return true;
    QPointF turn = wheel.pixelDelta().isNull() ? QPointF(wheel.angleDelta()) : QPointF(wheel.pixelDelta());
    if (wheel.modifiers() & Qt::ShiftModifier)
        turn = QPointF(turn.y(), turn.x());
    // The engine tells where its page is and how large in the screen's pixels.
    const QPointF at = engine_->scrollPosition();
    const QSizeF room = engine_->contentsSize() - QSizeF(width(), height()) * devicePixelRatioF();
    // A turn up or left moves towards the start, down or right towards the end; a pixel is no room.
    auto moves = [](double towardsStart, double position, double furthest) {
        return towardsStart > 0 ? position >= 1 : towardsStart < 0 && position <= furthest - 1;
    };
    return moves(turn.x(), at.x(), room.width()) || moves(turn.y(), at.y(), room.height());
}

void WebView::handWheelOn(const QWheelEvent& wheel)
{
    // To the scroll views this view sits in, innermost first, until one moves.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (!dynamic_cast<ScrollView*>(up))
            continue;
        QWheelEvent handed(up->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                           wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                           wheel.source());
        QCoreApplication::sendEvent(up, &handed);
        if (handed.isAccepted())
            break;
    }
}

bool WebView::handleEngineMouse(QWidget* target, QMouseEvent* event)
{
    if (replaying_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
            return false;
        // Held back: only its release tells a click from a drag.
        heldPress_.reset(static_cast<QMouseEvent*>(event->clone()));
        lastDragPoint_ = event->position();
        dragging_ = false;
        return true;
    case QEvent::MouseMove: {
        if (!heldPress_ || !(event->buttons() & Qt::LeftButton))
            return false;
        if (!dragging_) {
            const QPointF moved = event->position() - heldPress_->position();
            if (std::hypot(moved.x(), moved.y()) < kDragDistance)
                return true;
            dragging_ = true;
            lastDragPoint_ = heldPress_->position();
        }
        // The content follows the pointer: dragging up shows what is further down.
        scrollPageBy(event->position(), lastDragPoint_ - event->position());
        lastDragPoint_ = event->position();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton || !heldPress_)
            return false;
        std::unique_ptr<QMouseEvent> press = std::move(heldPress_);
        if (std::exchange(dragging_, false))
            return true;
        // A click: the page gets its press now, then this release.
        replaying_ = true;
        const QPointer<QWidget> alive(target);
        QCoreApplication::sendEvent(target, press.get());
        replaying_ = false;
        return !alive;
    }
    default: return false;
    }
}

void WebView::scrollPageBy(const QPointF& at, const QPointF& delta)
{
    if (!engine_ || delta.isNull())
        return;
    const double zoom = engine_->zoomFactor() > 0 ? engine_->zoomFactor() : 1.0;
    // The innermost element under the pointer that can scroll that way moves, else the document, as
    // a finger's pan would.
    static const QString script = QStringLiteral(R"JS((function (x, y, dx, dy) {
  for (var el = document.elementFromPoint(x, y); el && el !== document.body && el !== document.documentElement;
       el = el.parentElement) {
    var style = getComputedStyle(el);
    var scrollsY = /(auto|scroll)/.test(style.overflowY) && el.scrollHeight > el.clientHeight;
    var scrollsX = /(auto|scroll)/.test(style.overflowX) && el.scrollWidth > el.clientWidth;
    if ((dy && scrollsY) || (dx && scrollsX)) { el.scrollBy({left: dx, top: dy, behavior: 'instant'}); return; }
  }
  window.scrollBy({left: dx, top: dy, behavior: 'instant'});
})(%1, %2, %3, %4))JS");
    engine_->runJavaScript(script.arg(at.x() / zoom).arg(at.y() / zoom).arg(delta.x() / zoom).arg(delta.y() / zoom),
                           false, {});
}

void WebView::loadRequest(const QString& url, CachePolicy cachePolicy, double timeoutSeconds)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.isRelative() || !engine_) {
        const Error error = engine_ ? makeError(BadURL, QStringLiteral("unsupported URL"), url)
                                    : makeError(Unknown, QStringLiteral("No web engine."), url);
        QTimer::singleShot(0, this, [this, error] {
            if (const auto delegate = delegate_.lock())
                delegate->didFailLoadWithError(*this, error);
        });
        return;
    }
    htmlLoadPending_ = false;
    timedLoadPending_ = true;
    timeoutSeconds_ = std::max(0.0, timeoutSeconds);
    sinceRequest_.start();
    engine_->load(address, cachePolicy == CachePolicy::ReloadIgnoringLocalCacheData);
}

void WebView::loadHTMLString(const QString& html, const QString& baseURL)
{
    const QUrl base(baseURL.trimmed());
    if (!engine_)
        return;
    timedLoadPending_ = false;
    htmlLoadPending_ = true;
    pendingHtmlAddress_ = base.isEmpty() ? QStringLiteral("about:blank") : base.toString(QUrl::FullyEncoded);
    engine_->setHtml(html, base);
}

void WebView::goBack()
{
    if (engine_)
        engine_->trigger(WebEngineBridge::Action::Back);
}

void WebView::goForward()
{
    if (engine_)
        engine_->trigger(WebEngineBridge::Action::Forward);
}

void WebView::reload()
{
    if (engine_)
        engine_->trigger(WebEngineBridge::Action::Reload);
}

void WebView::stopLoading()
{
    timedLoadPending_ = false;
    if (!loading_)
        return;
    const Error error = makeError(Cancelled, QStringLiteral("cancelled"), loadingURL_);
    loading_ = false;  // the engine's own report of the stop is not a second end
    timeout_->stop();
    engine_->trigger(WebEngineBridge::Action::Stop);
    if (const auto delegate = delegate_.lock())
        delegate->didFailLoadWithError(*this, error);
}

bool WebView::canGoBack() const
{
    return engine_ && engine_->canGoBack();
}

bool WebView::canGoForward() const
{
    return engine_ && engine_->canGoForward();
}

QString WebView::requestURL() const
{
    const QUrl url = engine_ ? engine_->url() : QUrl();
    return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
}

void WebView::setScalesPageToFit(bool scales)
{
    if (scalesPageToFit_ == scales)
        return;
    scalesPageToFit_ = scales;
    if (scales)
        fitPageWidth();
    else if (engine_)
        engine_->setZoomFactor(1.0);
}

void WebView::fitPageWidth()
{
    // The document's width in CSS pixels does not depend on the zoom for a page of fixed width,
    // and follows the view for one that flows: the zoom that fits the first leaves the second
    // at its width.
    if (!engine_)
        return;
    const QPointer<WebView> self(this);
    engine_->runJavaScript(QStringLiteral("document.documentElement ? document.documentElement.scrollWidth : 0"), false,
                           [self](const QVariant& result) {
                               if (!self || !self->scalesPageToFit_)
                                   return;
                               const double documentWidth = result.toDouble();
                               const double zoom = self->engine_->zoomFactor();
                               if (documentWidth <= 0)
                                   return;
                               const double wanted =
                                   std::clamp(self->width() / (documentWidth * zoom) * zoom, 0.25, 1.0);
                               if (std::abs(wanted - zoom) > 0.005)
                                   self->engine_->setZoomFactor(wanted);
                           });
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const Value&)> done)
{
    if (!engine_)
        return;
    const QPointer<WebView> self(this);
    engine_->runJavaScript(script, true, [self, done = std::move(done)](const QVariant& result) {
        if (!self || !done)
            return;
        done(valueOf(result));
    });
}

bool WebView::askDelegate(const QString& url, WebViewNavigationType type)
{
    const auto delegate = delegate_.lock();
    return !delegate || delegate->shouldStartLoadWithRequest(*this, url, type);
}

bool WebView::decideNavigation(const QUrl& url, WebViewNavigationType type, bool isMainFrame)
{
    if (isMainFrame && !allowedOnce_.isEmpty() && url == allowedOnce_) {
        allowedOnce_.clear();
        return true;
    }
    QString address = url.toString(QUrl::FullyEncoded);
    if (isMainFrame && htmlLoadPending_ && url.scheme() == u"data") {
        htmlLoadPending_ = false;
        address = pendingHtmlAddress_;
    }
    const QPointer<WebView> self(this);
    const bool allowed = askDelegate(address, type);
    if (!self)
        return false;
    if (allowed && isMainFrame) {
        // A refused navigation replaced before the engine reported it leaves its address behind;
        // the events of this address now belong to the load just allowed.
        refused_.erase(std::remove(refused_.begin(), refused_.end(), url), refused_.end());
    }
    if (!allowed && isMainFrame) {
        // The engine normally reports a refused navigation's end at once; should it not, an old
        // entry must not hide a later load of the same address for long.
        if (refused_.size() >= 8)
            refused_.erase(refused_.begin());
        refused_.push_back(url);
        timedLoadPending_ = false;
    }
    return allowed;
}

void WebView::handleReport(const QString& message)
{
    if (!message.startsWith(reportToken_))
        return;
    const Value report = Value::fromJson(QStringView(message).mid(reportToken_.size()).toUtf8());
    const QString url = report[QStringLiteral("url")].toString();
    if (url.isEmpty())
        return;
    const QString kind = report[QStringLiteral("kind")].toString();
    const WebViewNavigationType type = kind == u"link" ? WebViewNavigationType::LinkClicked
        : kind == u"form"                              ? WebViewNavigationType::FormSubmitted
                                                       : WebViewNavigationType::Other;
    const QPointer<WebView> self(this);
    const bool allowed = askDelegate(url, type);
    if (!self || !allowed)
        return;
    if (report[QStringLiteral("sameDocument")].boolValue()) {
        engine_->runJavaScript(QStringLiteral("window.%1(%2);").arg(reportToken_, javaScriptString(url)), false, {});
    } else {
        allowedOnce_ = QUrl(url);
        engine_->load(allowedOnce_, false);
    }
}

void WebView::handleLoading(const WebEngineLoad& load)
{
    const auto refused = std::find(refused_.begin(), refused_.end(), load.url);
    if (refused != refused_.end()) {
        if (load.status != WebEngineLoad::Status::Started)
            refused_.erase(refused);
        return;
    }
    switch (load.status) {
    case WebEngineLoad::Status::Started:
        if (loading_) {
            const Error replaced = makeError(Cancelled, QStringLiteral("cancelled"), loadingURL_);
            endLoad(&replaced);
        }
        loadingURL_ = load.url.toString(QUrl::FullyEncoded);
        beginLoad();
        return;
    case WebEngineLoad::Status::Succeeded:
        if (loading_)
            endLoad(nullptr);
        return;
    case WebEngineLoad::Status::Failed:
        // An answer with an error status is still the server's page, shown as it came: the load
        // finished.
        if (loading_ && load.httpStatus) {
            endLoad(nullptr);
            return;
        }
        [[fallthrough]];
    case WebEngineLoad::Status::Stopped:
        if (loading_) {
            const Error error = errorOf(load);
            endLoad(&error);
        }
        return;
    }
}

void WebView::handleRendererGone()
{
    logWarning(QStringLiteral("WebView: the page's renderer went away (%1)").arg(requestURL()));
    if (loading_) {
        const Error error = makeError(Unknown, QStringLiteral("The page stopped working."), loadingURL_);
        endLoad(&error);
    }
}

void WebView::beginLoad()
{
    loading_ = true;
    if (timedLoadPending_) {
        timedLoadPending_ = false;
        const qint64 left = static_cast<qint64>(std::llround(timeoutSeconds_ * 1000.0)) - sinceRequest_.elapsed();
        timeout_->start(static_cast<int>(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max())));
    }
    if (const auto delegate = delegate_.lock())
        delegate->webViewDidStartLoad(*this);
}

void WebView::endLoad(const Error* error)
{
    loading_ = false;
    timeout_->stop();
    const QPointer<WebView> self(this);
    if (const auto delegate = delegate_.lock()) {
        if (error)
            delegate->didFailLoadWithError(*this, *error);
        else
            delegate->webViewDidFinishLoad(*this);
    }
    if (self && !error && scalesPageToFit_)
        fitPageWidth();
}

void WebView::timeOut()
{
    if (!loading_)
        return;
    const Error error = makeError(TimedOut, QStringLiteral("The request timed out."), loadingURL_);
    loading_ = false;  // the engine's own report of the stop is not a second end
    engine_->trigger(WebEngineBridge::Action::Stop);
    if (const auto delegate = delegate_.lock())
        delegate->didFailLoadWithError(*this, error);
}

}  // namespace kit
