// The project page opened for 50 projects in turn against the sample server: each is pushed and
// timed until every section it shows is filled (both replies in, the table laid out, the map
// made and the price chart drawn). Beside it, per project, the bare reference: a QWebEngineView
// loading the same local chart page and drawing the same series, and the same two requests sent
// through a bare QNetworkAccessManager. Prints the median and 99th percentile of both and the
// ratio. One untimed round on each side starts the web engine first.
#include "BenchStats.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/BuildPaths.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProjects = 50;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

class Opener : public kit::ViewController {};

// The reference: the chart page in a bare engine view drawing the series, and the two form posts.
double reference(QNetworkAccessManager& network, const QString& hid, int& failures)
{
    QElapsedTimer timer;
    timer.start();
    int replies = 0;
    kit::Value series;
    for (const char* path : {"newhouse/show", "newhouse/baseinfo"}) {
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("hid"), hid);
        form.addQueryItem(QStringLiteral("htype"), QStringLiteral("1"));
        form.addQueryItem(QStringLiteral("i"), QStringLiteral("123456"));
        form.addQueryItem(QStringLiteral("k"), ClientKey());
        QNetworkRequest request(QUrl(ApiBaseUrl() + QString::fromLatin1(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        const bool detail = QByteArrayView(path) == "newhouse/show";
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, detail, &replies, &series] {
            const kit::Value body = kit::Value::fromJson(reply->readAll());
            if (detail)
                series = body["data"]["averagepricechats"];
            ++replies;
            reply->deleteLater();
        });
    }
    QWebEngineView view;
    view.resize(kWidth, 134);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    view.load(QUrl::fromLocalFile(kit::Paths::resources() + QStringLiteral("/sales_bb_chat.html")));
    if (!kit::testing::pumpUntil([&] { return loaded && replies == 2; }, 30000))
        ++failures;
    bool drawn = false;
    view.page()->runJavaScript(HouseDetailViewController::chartScript(series),
                               [&drawn](const QVariant&) { drawn = true; });
    if (!kit::testing::pumpUntil([&] { return drawn; }, 30000))
        ++failures;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the tests run the engine: no sandbox (the machine may run as root) and no GPU.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));
    kit::WebView::registerSchemes();
    QApplication app(argc, argv);
    QApplication::setFont(kit::Font::system(14));

    auto& server = kit::testing::SampleServer::shared();
    setApiServerRoot(server.root());
    const kit::Value listed = server.call(QStringLiteral("app/v1/newhouse/list"),
                                          kit::Value::dictionary({{"htype", "1"},
                                                                  {"currentpage", 1},
                                                                  {"pagesize", kProjects},
                                                                  {"i", 123456},
                                                                  {"k", ClientKey()}}))["data"]["list"];
    if (listed.count() < kProjects) {
        std::fprintf(stderr, "project_page_open: the sample server lists %lld projects\n",
                     static_cast<long long>(listed.count()));
        return 1;
    }

    kit::Window window(QRectF(0, 0, kWidth, kHeight));
    auto navigation = std::make_shared<kit::NavigationController>(std::make_shared<Opener>());
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    QNetworkAccessManager network;

    int failures = 0;
    const auto openPage = [&](const kit::Value& row) {
        QElapsedTimer timer;
        timer.start();
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(row["hid"].toString());
        page->setHtype(1);
        page->setBuildingDic(row);
        navigation->pushViewController(page, false);
        const bool filled = kit::testing::pumpUntil(
            [&] {
                if (!page->houseDetail().isDictionary() || !page->houseBase().isDictionary() || !page->mapView())
                    return false;
                return !page->sections().isContatinChart || page->chartDrawn();
            },
            30000);
        page->detailTable()->layoutIfNeeded();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!filled)
            ++failures;
        navigation->popViewControllerAnimated(false);
        page.reset();
        kit::testing::settle();
        return ms;
    };

    // One untimed round on each side first: the first web view of the process starts the engine
    // (half a second on the main thread), a cost of the process and not of either page.
    openPage(listed.at(0));
    reference(network, listed.at(0)["hid"].toString(), failures);
    kit::testing::settle();

    std::vector<double> pageMs, referenceMs;
    for (int n = 0; n < kProjects; ++n) {
        const kit::Value row = listed.at(n);
        pageMs.push_back(openPage(row));
        referenceMs.push_back(reference(network, row["hid"].toString(), failures));
        kit::testing::settle();
    }

    const Stats p = summarise(pageMs);
    const Stats r = summarise(referenceMs);
    std::printf("project_page_open: %d projects pushed in turn against the sample server%s\n", kProjects,
                failures ? " (some did not finish in 30 s)" : "");
    std::printf("  project page (push to every section filled)  median %.1f ms  p99 %.1f ms\n", p.median, p.p99);
    std::printf("  bare web view + two bare requests           median %.1f ms  p99 %.1f ms\n", r.median, r.p99);
    std::printf("  ratio                                       median %.2fx  p99 %.2fx\n",
                r.median > 0 ? p.median / r.median : 0.0, r.p99 > 0 ? p.p99 / r.p99 : 0.0);
    std::fflush(stdout);
    navigation.reset();
    kit::testing::SampleServer::shutdownShared();
    return failures ? 1 : 0;
}
