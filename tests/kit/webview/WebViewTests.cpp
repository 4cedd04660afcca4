// The web view on the real web engine, showing the sample server's pages: loads and their
// events, the links pages use to talk to the app, scripts, time-outs.
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QCoreApplication>
#include <QWheelEvent>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;
using Fault = kt::SampleServer::Fault;
using NavigationType = WebViewNavigationType;

namespace {

const QString kCheckPage = QStringLiteral("kit-webview-check.html");
const QString kNextPage = QStringLiteral("kit-webview-next.html");

QString pageUrl(const QString& name)
{
    return kt::SampleServer::shared().root() + QStringLiteral("app/html/") + name;
}

struct Asked {
    QString url;
    NavigationType type;
};

class Recorder : public WebViewDelegate {
public:
    std::function<bool(const QString&)> allow = [](const QString&) { return true; };
    std::vector<Asked> asked;
    QStringList events;  // "start", "finish", "fail <code>"
    Error lastError;

    bool shouldStartLoadWithRequest(WebView&, const QString& url, NavigationType type) override
    {
        asked.push_back({url, type});
        return allow(url);
    }
    void webViewDidStartLoad(WebView&) override { events << QStringLiteral("start"); }
    void webViewDidFinishLoad(WebView&) override { events << QStringLiteral("finish"); }
    void didFailLoadWithError(WebView&, const Error& error) override
    {
        events << QStringLiteral("fail %1").arg(error.code);
        lastError = error;
    }
};

bool isAppLink(const QString& url)
{
    return !url.startsWith(u"http") || url.contains(u"iosapp");
}

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        web = new WebView(QRectF(0, 20, 320, 548));
        window.addSubview(web);
        web->setDelegate(&recorder);
    }

    // Waits for the load under way to end; answers whether it finished.
    bool waitForEnd(qsizetype eventsBefore)
    {
        const auto ended = [&] {
            for (qsizetype i = eventsBefore; i < recorder.events.size(); ++i) {
                if (recorder.events[i] != u"start")
                    return true;
            }
            return false;
        };
        kt::pumpUntil(ended);
        return ended() && recorder.events.last() == u"finish";
    }
    bool load(const QString& url)
    {
        const qsizetype before = recorder.events.size();
        web->loadRequest(url);
        return waitForEnd(before);
    }
    Value evaluate(const QString& script)
    {
        Value result;
        bool done = false;
        web->evaluateJavaScript(script, [&](const Value& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(kt::pumpUntil([&] { return done; })) << qPrintable(script);
        return result;
    }
    // Whether the engine has painted the page: it does so a moment after the load finished, and
    // takes no touches before.
    bool waitUntilPainted()
    {
        return kt::pumpUntil([&] { return kt::painted(web); });
    }
    // Taps the middle of the page's element `id` with real mouse events, as a person would.
    void tapElement(const QString& id)
    {
        ASSERT_TRUE(waitUntilPainted());
        const Value centre = evaluate(QStringLiteral("(function () { var r = document.getElementById('%1')"
                                                     ".getBoundingClientRect(); return [r.left + r.width / 2, "
                                                     "r.top + r.height / 2]; })()")
                                          .arg(id));
        ASSERT_TRUE(centre.isArray()) << qPrintable(id);
        const QPointF at(centre.at(0).doubleValue(), centre.at(1).doubleValue());
        // Right after a step through the history the old frame is still on screen while the
        // engine takes no input yet: the tap waits until the page sees the pointer move.
        ASSERT_TRUE(kt::webViewTakesInput(web, at)) << qPrintable(id);
        // Every element tapped here is a link, and every link asks the delegate.
        const size_t askedBefore = recorder.asked.size();
        ASSERT_TRUE(kt::tapAt(web, at));
        EXPECT_TRUE(kt::pumpUntil([&] { return recorder.asked.size() > askedBefore; }))
            << "no tap on " << qPrintable(id) << " reached the page";
    }
    // One answer from the page's renderer: what the engine had to tell about the steps before
    // (a navigation it started, a load that ended) was told before the answer comes back.
    void roundTrip() { evaluate(QStringLiteral("0")); }
    // Waits until the delegate has been asked `count` times in all.
    bool waitForAsked(size_t count)
    {
        return kt::pumpUntil([&] { return recorder.asked.size() >= count; });
    }

    Window window;
    Recorder recorder;
    WebView* web = nullptr;
};

}  // namespace

TEST_F(WebViewTest, LoadsAServerPageAndRunsScriptsInIt)
{
    const QString url = pageUrl(kCheckPage);
    ASSERT_TRUE(load(url));
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0].url, url);
    EXPECT_EQ(recorder.asked[0].type, NavigationType::Other);
    EXPECT_EQ(recorder.events, (QStringList{"start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->requestURL(), url);
    EXPECT_FALSE(web->canGoBack());

    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value(u"网页视图检查"));
    struct Case {
        const char* script;
        Value expected;
    };
    const Case cases[] = {
        {"1 + 1", Value(2)},
        {"1.5", Value(1.5)},
        {"2147483648", Value(2147483648.0)},
        {"document.links.length > 3", Value(true)},
        {"null", Value::null()},
        {"undefined", Value::null()},
        {"throw new Error('no')", Value::null()},
        {"nosuchname.x", Value::null()},
        {"[1, 'a', null]", Value::array({1, "a", Value::null()})},
        {"({n: 1, s: 'b'})", Value::dictionary({{"n", 1}, {"s", "b"}})},
    };
    for (const Case& c : cases) {
        const Value result = evaluate(QString::fromUtf8(c.script));
        EXPECT_EQ(result, c.expected) << c.script;
        EXPECT_EQ(result.type(), c.expected.type()) << c.script;
    }

    // The engine paints a moment after the load has finished: the page's red header shows
    // under the status bar, across the view.
    const QColor headerRed(0xff, 0x5b, 0x5b);
    const auto headerShows = [&] {
        const QImage image = window.grab().toImage();
        const double scale = image.width() / 320.0;
        return QColor(image.pixel(QPointF(160 * scale, 40 * scale).toPoint())) == headerRed;
    };
    EXPECT_TRUE(kt::pumpUntil(headerShows));
    EXPECT_FALSE(QImage(kt::screenshot(&window, QStringLiteral("webview-check-page"))).isNull());
}

TEST_F(WebViewTest, AppLinksReachTheDelegateAsThePageWroteThemAndMayBeRefused)
{
    recorder.allow = [](const QString& url) { return !isAppLink(url); };
    const QString url = pageUrl(kCheckPage);
    ASSERT_TRUE(load(url));

    struct Case {
        const char* element;  // tapped; else `script` runs in the page
        const char* script;
        QString expected;
        NavigationType type;
    };
    const Case cases[] = {
        {"testapp", nullptr, QStringLiteral("testapp:1001"), NavigationType::LinkClicked},
        {"objc", nullptr, QStringLiteral("objc://share/title/url"), NavigationType::LinkClicked},
        {"parameters", nullptr, QStringLiteral("parameters:abc:def"), NavigationType::LinkClicked},
        {"photo", nullptr, url + QStringLiteral("#photo2iosapp"), NavigationType::LinkClicked},
        {"script", nullptr, QStringLiteral("testapp:2002"), NavigationType::Other},
        // Texts the engine would tidy when it parses them itself: they arrive untouched.
        {nullptr, "location.href = 'objc://doFunc1:/param'", QStringLiteral("objc://doFunc1:/param"),
         NavigationType::Other},
        {nullptr, "location.href = 'parameters:%E6%A5%BC:12:3'", QStringLiteral("parameters:%E6%A5%BC:12:3"),
         NavigationType::Other},
        {nullptr, "location.hash = 'p1|p2#p2iosapp'", url + QStringLiteral("#p1|p2#p2iosapp"), NavigationType::Other},
        {nullptr, "document.getElementById('testapp').click()", QStringLiteral("testapp:1001"),
         NavigationType::LinkClicked},
    };
    for (const Case& c : cases) {
        const size_t before = recorder.asked.size();
        if (c.element)
            tapElement(QString::fromUtf8(c.element));
        else
            evaluate(QString::fromUtf8(c.script));
        ASSERT_TRUE(waitForAsked(before + 1)) << (c.element ? c.element : c.script);
        EXPECT_EQ(recorder.asked[before].url, c.expected) << qPrintable(recorder.asked[before].url);
        EXPECT_EQ(recorder.asked[before].type, c.type) << qPrintable(c.expected);
    }
    // Refused: the page stayed where it was, and nothing failed.
    roundTrip();
    EXPECT_EQ(recorder.asked.size(), std::size(cases) + 1);
    EXPECT_EQ(recorder.events, (QStringList{"start", "finish"}));
    EXPECT_EQ(evaluate(QStringLiteral("location.href")), Value(url));
    EXPECT_EQ(web->requestURL(), url);
    EXPECT_FALSE(web->isLoading());
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, AllowedLinksNavigate)
{
    const QString url = pageUrl(kCheckPage);
    ASSERT_TRUE(load(url));

    // A jump within the page goes ahead once allowed.
    tapElement(QStringLiteral("photo"));
    ASSERT_TRUE(kt::pumpUntil([&] { return evaluate(QStringLiteral("location.hash")) == Value("#photo2iosapp"); }));
    EXPECT_EQ(recorder.asked.back().url, url + QStringLiteral("#photo2iosapp"));

    // An ordinary link loads the next page, and back returns.
    qsizetype before = recorder.events.size();
    tapElement(QStringLiteral("next"));
    ASSERT_TRUE(waitForEnd(before));
    EXPECT_EQ(recorder.asked.back().url, pageUrl(kNextPage));
    EXPECT_EQ(recorder.asked.back().type, NavigationType::LinkClicked);
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value(u"下一页"));
    EXPECT_EQ(web->requestURL(), pageUrl(kNextPage));
    ASSERT_TRUE(web->canGoBack());
    before = recorder.events.size();
    web->goBack();
    ASSERT_TRUE(waitForEnd(before));
    EXPECT_EQ(recorder.asked.back().type, NavigationType::BackForward);
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value(u"网页视图检查"));
    ASSERT_TRUE(web->canGoForward());
    before = recorder.events.size();
    web->goForward();
    ASSERT_TRUE(waitForEnd(before));
    EXPECT_EQ(recorder.asked.back().url, pageUrl(kNextPage));
    EXPECT_EQ(recorder.asked.back().type, NavigationType::BackForward);
    before = recorder.events.size();
    web->reload();
    ASSERT_TRUE(waitForEnd(before));
    EXPECT_EQ(recorder.asked.back().type, NavigationType::Reload);
    before = recorder.events.size();
    web->goBack();
    ASSERT_TRUE(waitForEnd(before));

    // An app link let through leads nowhere: the load fails as an unsupported address.
    before = recorder.events.size();
    tapElement(QStringLiteral("testapp"));
    EXPECT_FALSE(waitForEnd(before));
    EXPECT_EQ(recorder.events.mid(before), (QStringList{"start", "fail -1002"}));
    EXPECT_EQ(recorder.lastError.domain, u"NSURLErrorDomain");
    EXPECT_EQ(recorder.lastError.userInfo["NSErrorFailingURLStringKey"], Value("testapp:1001"));
}

TEST_F(WebViewTest, RefusingALoadIsNotAFailure)
{
    const QString url = pageUrl(kCheckPage);
    recorder.allow = [](const QString&) { return false; };
    web->loadRequest(url);
    ASSERT_TRUE(waitForAsked(1));
    web->loadHTMLString(QStringLiteral("<p>never shown</p>"));
    ASSERT_TRUE(waitForAsked(2));
    EXPECT_EQ(recorder.asked[1].url, u"about:blank");
    roundTrip();
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_FALSE(web->isLoading());

    // The same address, allowed now, loads as usual.
    recorder.allow = [](const QString&) { return true; };
    ASSERT_TRUE(load(url));
    EXPECT_EQ(recorder.events, (QStringList{"start", "finish"}));

    // An ordinary link refused: the page stays, and nothing starts or fails.
    recorder.allow = [](const QString& address) { return !address.endsWith(kNextPage); };
    const size_t asked = recorder.asked.size();
    tapElement(QStringLiteral("next"));
    ASSERT_TRUE(waitForAsked(asked + 1));
    EXPECT_EQ(recorder.asked.back().url, pageUrl(kNextPage));
    roundTrip();
    EXPECT_EQ(recorder.events, (QStringList{"start", "finish"}));
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value(u"网页视图检查"));
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, TimeOutAndStopEndALoadWithAFailure)
{
    kt::SampleServer& server = kt::SampleServer::shared();
    server.reset();
    const QString path = QStringLiteral("app/html/") + kCheckPage;
    // Held for ten minutes of the server's clock: only the load's own time-out of a second ends it.
    server.injectFault(path, Fault::Delay, 2, 600.0);

    QElapsedTimer elapsed;
    elapsed.start();
    web->loadRequest(pageUrl(kCheckPage), WebView::CachePolicy::ReloadIgnoringLocalCacheData, 1.0);
    EXPECT_FALSE(waitForEnd(0));
    EXPECT_GE(elapsed.elapsed(), 900);
    EXPECT_EQ(recorder.events, (QStringList{"start", QStringLiteral("fail %1").arg(WebView::TimedOut)}));
    EXPECT_EQ(recorder.lastError.userInfo["NSErrorFailingURLStringKey"], Value(pageUrl(kCheckPage)));
    EXPECT_FALSE(web->isLoading());
    // The request asked caches to stand aside.
    EXPECT_EQ(server.lastRequest(path)["headers"]["cache-control"], Value("no-cache"));

    // Stopped by the app: cancelled, and said once.
    web->loadRequest(pageUrl(kCheckPage));
    ASSERT_TRUE(kt::pumpUntil([&] { return web->isLoading(); }));
    web->stopLoading();
    EXPECT_EQ(recorder.events.mid(2), (QStringList{"start", QStringLiteral("fail %1").arg(WebView::Cancelled)}));
    // The engine's own word on the stop, and the held page once the server sends it, are not
    // a second end.
    server.advanceClock(600);
    roundTrip();
    EXPECT_EQ(recorder.events.size(), 4);
    server.reset();

    // An address that is not one.
    web->loadRequest(QStringLiteral("no scheme here"));
    ASSERT_TRUE(kt::pumpUntil([&] { return recorder.events.size() == 5; }));
    EXPECT_EQ(recorder.events.last(), QStringLiteral("fail %1").arg(WebView::BadURL));
}

TEST_F(WebViewTest, ErrorPagesShowAndUnreachableServersFail)
{
    // An error status still brings the server's own page: it shows, and the load finished.
    ASSERT_TRUE(load(pageUrl(QStringLiteral("no-such-page.html"))));
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value("404 Not Found"));

    const quint16 closedPort = kt::closedPort();
    EXPECT_FALSE(load(QStringLiteral("http://127.0.0.1:%1/app/html/x.html").arg(closedPort)));
    EXPECT_EQ(recorder.lastError.code, WebView::CannotConnectToHost);
    EXPECT_EQ(recorder.events,
              (QStringList{"start", "finish", "start", QStringLiteral("fail %1").arg(WebView::CannotConnectToHost)}));
}

TEST_F(WebViewTest, HtmlStringsResolveAgainstTheirBase)
{
    const QString base = kt::SampleServer::shared().root() + QStringLiteral("app/html/");
    const qsizetype before = recorder.events.size();
    web->loadHTMLString(QStringLiteral("<html><head><title>本地</title></head><body>"
                                       "<a id=\"next\" href=\"%1\">下一页</a> "
                                       "<a id=\"app\" href=\"testapp:12\">楼栋</a></body></html>")
                            .arg(kNextPage),
                        base);
    ASSERT_TRUE(waitForEnd(before));
    ASSERT_FALSE(recorder.asked.empty());
    EXPECT_EQ(recorder.asked[0].url, base);
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value(u"本地"));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('next').href")), Value(base + kNextPage));

    recorder.allow = [](const QString& url) { return !isAppLink(url); };
    tapElement(QStringLiteral("app"));
    ASSERT_TRUE(waitForAsked(2));
    EXPECT_EQ(recorder.asked[1].url, u"testapp:12");

    const qsizetype beforeNext = recorder.events.size();
    tapElement(QStringLiteral("next"));
    ASSERT_TRUE(waitForEnd(beforeNext));
    EXPECT_EQ(recorder.asked.back().url, base + kNextPage);
    EXPECT_EQ(evaluate(QStringLiteral("document.title")), Value(u"下一页"));
}

TEST_F(WebViewTest, AMouseDragScrollsThePageAsAFingerWouldAndATapStillClicks)
{
    // A long page with a scrolling box in it and a link at its top.
    const qsizetype before = recorder.events.size();
    web->loadHTMLString(QStringLiteral(
        "<html><body style=\"margin:0\"><a id=\"link\" href=\"testapp:1\" style=\"display:block;height:60px\">楼盘</a>"
        "<div id=\"box\" style=\"height:150px;overflow-y:scroll\"><div style=\"height:900px\">box</div></div>"
        "<div style=\"height:3000px\">long</div></body></html>"));
    ASSERT_TRUE(waitForEnd(before));
    ASSERT_TRUE(waitUntilPainted());
    const auto scrollOf = [&](const QString& expression) { return evaluate(expression).doubleValue(); };

    // Dragged up by 200 points below the box: the page follows the pointer.
    ASSERT_TRUE(kt::drag(web, QPointF(160, 450), QPointF(160, 250), 10));
    EXPECT_TRUE(kt::pumpUntil([&] { return scrollOf(QStringLiteral("window.scrollY")) >= 190; }))
        << scrollOf(QStringLiteral("window.scrollY"));
    EXPECT_LE(scrollOf(QStringLiteral("window.scrollY")), 200);
    // And back down: it returns to the top, and a drag never clicked the link it started on.
    ASSERT_TRUE(kt::drag(web, QPointF(160, 100), QPointF(160, 500), 10));
    EXPECT_TRUE(kt::pumpUntil([&] { return scrollOf(QStringLiteral("window.scrollY")) == 0; }));
    EXPECT_EQ(recorder.asked.size(), 1u);

    // A drag inside the box scrolls the box, not the page.
    ASSERT_TRUE(kt::drag(web, QPointF(160, 180), QPointF(160, 100), 8));
    EXPECT_TRUE(
        kt::pumpUntil([&] { return scrollOf(QStringLiteral("document.getElementById('box').scrollTop")) >= 70; }));
    EXPECT_EQ(scrollOf(QStringLiteral("window.scrollY")), 0);

    // A tap (press and release in place) is still a click.
    recorder.allow = [](const QString& url) { return !isAppLink(url); };
    tapElement(QStringLiteral("link"));
    EXPECT_EQ(recorder.asked.back().url, u"testapp:1");
}

TEST_F(WebViewTest, AWebViewThatDoesNotScrollHandsTheWheelToThePageAroundIt)
{
    // A chart-sized web view inside a long scrolling page.
    auto* page = new ScrollView(QRectF(0, 20, 320, 548));
    page->setContentSize(QSizeF(320, 2000));
    window.addSubview(page);
    auto* chart = new WebView(QRectF(0, 100, 320, 200));
    page->addSubview(chart);
    chart->setDelegate(&recorder);
    const qsizetype before = recorder.events.size();
    chart->loadHTMLString(QStringLiteral("<body style=\"margin:0\"><div style=\"height:1000px\">chart</div></body>"));
    ASSERT_TRUE(waitForEnd(before));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(chart); }));
    const auto turn = [&] {
        QWidget* engine = chart->engineView()->focusProxy() ? chart->engineView()->focusProxy() : chart->engineView();
        const QPointF at(160, 100);
        QWheelEvent wheel(at, engine->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(engine, &wheel);
    };

    const auto scrollY = [&] {
        Value result;
        bool done = false;
        chart->evaluateJavaScript(QStringLiteral("window.scrollY"), [&](const Value& v) {
            result = v;
            done = true;
        });
        kt::pumpUntil([&] { return done; });
        return result.doubleValue();
    };

    // Scrolling on: the page under the pointer takes the turn (its renderer scrolls when it gets
    // to it), the page around it stays. A renderer that does not take input yet drops a turn
    // without a trace (seen once under a full parallel run): a turn that moved nothing for a long
    // while is sent again.
    bool scrolled = false;
    for (int attempt = 0; attempt < 6 && !scrolled; ++attempt) {
        turn();
        scrolled = kt::pumpUntil([&] { return scrollY() > 0; }, kt::kHangGuardMs / 6);
    }
    ASSERT_TRUE(scrolled);
    EXPECT_EQ(page->contentOffset().y(), 0);
    const double webTop = scrollY();

    // Off: the page around it scrolls, the web page stays where it was.
    chart->setScrollEnabled(false);
    turn();
    EXPECT_GT(page->contentOffset().y(), 0);
    kt::settle();
    EXPECT_EQ(scrollY(), webTop);
}

TEST_F(WebViewTest, ScalesWidePagesToFitWhenAsked)
{
    web->setScalesPageToFit(true);
    const qsizetype before = recorder.events.size();
    web->loadHTMLString(
        QStringLiteral("<body style=\"margin:0\"><div style=\"width:640px;height:40px\"></div></body>"));
    ASSERT_TRUE(waitForEnd(before));
    EXPECT_TRUE(kt::pumpUntil([&] { return std::abs(web->engineView()->zoomFactor() - 0.5) < 0.01; }))
        << web->engineView()->zoomFactor();

    // A page that flows with the view is left as it is.
    const qsizetype beforeFlowing = recorder.events.size();
    web->loadHTMLString(QStringLiteral("<body><p>flows</p></body>"));
    ASSERT_TRUE(waitForEnd(beforeFlowing));
    web->setScalesPageToFit(false);
    EXPECT_DOUBLE_EQ(web->engineView()->zoomFactor(), 1.0);
}

TEST_F(WebViewTest, GoingAwayFromInsideItsOwnCallbacksIsSafe)
{
    // A screen that closes when its page has loaded, with a script still running.
    struct Closer : Recorder {
        WebView* view = nullptr;
        bool scriptAnswered = false;
        void webViewDidFinishLoad(WebView& webView) override
        {
            Recorder::webViewDidFinishLoad(webView);
            webView.evaluateJavaScript(QStringLiteral("document.title"),
                                       [this](const Value&) { scriptAnswered = true; });
            delete view;
            view = nullptr;
        }
    } closer;
    closer.view = web;
    web->setDelegate(&closer);
    web->loadRequest(pageUrl(kCheckPage));
    ASSERT_TRUE(kt::pumpUntil([&] { return closer.view == nullptr; }));

    // One that closes while asked about a link.
    auto* second = new WebView(QRectF(0, 20, 320, 548));
    window.addSubview(second);
    struct Refuser : Recorder {
        WebView* view = nullptr;
        bool shouldStartLoadWithRequest(WebView& webView, const QString& url, NavigationType type) override
        {
            Recorder::shouldStartLoadWithRequest(webView, url, type);
            if (url.startsWith(u"testapp")) {
                delete view;
                view = nullptr;
                return false;
            }
            return true;
        }
    } refuser;
    refuser.view = second;
    second->setDelegate(&refuser);
    second->loadRequest(pageUrl(kCheckPage));
    ASSERT_TRUE(kt::pumpUntil([&] { return refuser.events.contains(u"finish"); }));
    second->evaluateJavaScript(QStringLiteral("document.getElementById('testapp').click()"));
    ASSERT_TRUE(kt::pumpUntil([&] { return refuser.view == nullptr; }));

    // A page loaded afterwards, and a script of it, end after anything the closed views still
    // had coming: the script the first one ran never answers.
    auto* third = new WebView(QRectF(0, 20, 320, 548));
    window.addSubview(third);
    Recorder after;
    third->setDelegate(&after);
    third->loadHTMLString(QStringLiteral("<p>after</p>"));
    ASSERT_TRUE(kt::pumpUntil([&] { return after.events.contains(u"finish"); }));
    bool answered = false;
    third->evaluateJavaScript(QStringLiteral("document.body.textContent"), [&](const Value&) { answered = true; });
    ASSERT_TRUE(kt::pumpUntil([&] { return answered; }));
    EXPECT_FALSE(closer.scriptAnswered);
    third->setDelegate(nullptr);
}

namespace {

// A screen showing a page, as the app's pages are: it is its web view's delegate, and puts all it
// hears into a member first, so a call after its own parts are gone writes into freed memory.
class PageScreen : public ViewController, public WebViewDelegate {
public:
    explicit PageScreen(std::shared_ptr<QStringList> heard) : heard_(std::move(heard)) {}
    WebView* page = nullptr;
    void loadView() override
    {
        auto* root = new View(QRectF(0, 0, 320, 568));
        page = new WebView(QRectF(0, 20, 320, 548));
        page->setDelegate(this);
        root->addSubview(page);
        setView(root);
    }
    void webViewDidStartLoad(WebView&) override { hear(QStringLiteral("start")); }
    void webViewDidFinishLoad(WebView&) override { hear(QStringLiteral("finish")); }
    void didFailLoadWithError(WebView&, const Error& error) override
    {
        hear(QStringLiteral("fail %1").arg(error.code));
    }

private:
    void hear(const QString& what)
    {
        own_ << what;
        *heard_ << what;
    }
    QStringList own_;
    std::shared_ptr<QStringList> heard_;
};

}  // namespace

TEST_F(WebViewTest, AScreenThatGoesWhileItsPageLoadsIsNeverCalledAgain)
{
    kt::SampleServer& server = kt::SampleServer::shared();
    server.reset();
    server.injectFault(QStringLiteral("app/html/") + kCheckPage, Fault::Delay, 3, 5.0);
    auto heard = std::make_shared<QStringList>();

    // A screen on show whose page is still loading goes, without clearing anything: the load
    // ends as its web view goes, and the screen hears nothing of it.
    auto screen = std::make_shared<PageScreen>(heard);
    window.addSubview(screen->view());
    screen->page->loadRequest(pageUrl(kCheckPage));
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->page->isLoading(); }));
    EXPECT_EQ(*heard, QStringList{"start"});
    const QPointer<WebView> page = screen->page;
    screen.reset();
    EXPECT_TRUE(page.isNull());

    // A screen that lent itself to a web view that stays goes while that view has news for it:
    // an address that is not one (reported a moment later) and a load under way.
    auto lender = std::make_shared<PageScreen>(heard);
    web->setDelegate(lender.get());
    web->loadRequest(QStringLiteral("no scheme here"));
    lender.reset();
    EXPECT_EQ(web->delegate(), nullptr);
    web->loadRequest(pageUrl(kCheckPage));
    ASSERT_TRUE(kt::pumpUntil([&] { return web->isLoading(); }));
    server.advanceClock(10);
    ASSERT_TRUE(kt::pumpUntil([&] { return !web->isLoading(); }));
    roundTrip();
    EXPECT_EQ(*heard, QStringList{"start"});
    server.reset();
}
