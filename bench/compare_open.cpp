// The comparison of two projects opened 50 times in turn against the sample server: each time it
// is pushed, handed the pair, and timed until its price chart has drawn the pair (both replies
// in, the table shown, the price tab chosen and its chart row on screen). Beside it, each time,
// the bare reference: a QWebEngineView loading the same local chart page and drawing the same
// series. Prints the median and 99th percentile of both and the ratio. One untimed round on each
// side starts the web engine first.
#include "BenchStats.h"
#include "House/ProjectCompare/ContrastRows.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/BuildPaths.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 50;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

class Opener : public kit::ViewController {};

// The reference: the chart page in a bare engine view, drawing the pair's series.
double reference(const QString& script, int& failures)
{
    QElapsedTimer timer;
    timer.start();
    QWebEngineView view;
    view.resize(kWidth, static_cast<int>(ContrastRows::rowHeight(ContrastRows::Price, ContrastRows::kPriceChartRow)));
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    view.load(QUrl::fromLocalFile(kit::Paths::resources() + QStringLiteral("/price_trend.html")));
    if (!kit::testing::pumpUntil([&] { return loaded; }, 30000))
        ++failures;
    bool drawn = false;
    view.page()->runJavaScript(script, [&drawn](const QVariant&) { drawn = true; });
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
    const kit::Value listed = server.call(
        QStringLiteral("app/v1/newhouse/list"),
        kit::Value::dictionary(
            {{"htype", "1"}, {"currentpage", 1}, {"pagesize", 2}, {"i", 123456}, {"k", ClientKey()}}))["data"]["list"];
    if (listed.count() < 2) {
        std::fprintf(stderr, "compare_open: the sample server lists %lld projects\n",
                     static_cast<long long>(listed.count()));
        return 1;
    }
    const kit::Value pair = kit::Value::array({listed.at(0), listed.at(1)});

    kit::Window window(QRectF(0, 0, kWidth, kHeight));
    auto navigation = std::make_shared<kit::NavigationController>(std::make_shared<Opener>());
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    int failures = 0;
    QString script;
    const auto openComparison = [&] {
        QElapsedTimer timer;
        timer.start();
        auto screen = std::make_shared<HousingContrastViewController>();
        screen->setHtype(1);
        navigation->pushViewController(screen, false);
        screen->contrastHouseWithContrastArr(pair);
        bool drawn = kit::testing::pumpUntil(
            [&] { return screen->loadFinish() == 2 && !screen->_mainTabView->isHidden(); }, 30000);
        screen->priceInfoBtnButtonPressed();
        screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(ContrastRows::kPriceChartRow, 0),
                                                     kit::TableView::ScrollPosition::Bottom, false);
        screen->_mainTabView->layoutIfNeeded();
        drawn = drawn && kit::testing::pumpUntil([&] { return !screen->lastChartScript().isEmpty(); }, 30000);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!drawn)
            ++failures;
        script = ContrastRows::chartScript(screen->contrastDicFirst(), screen->contrastDicSecond());
        kit::StatusHUD::dismiss();
        navigation->popViewControllerAnimated(false);
        screen.reset();
        kit::testing::settle();
        return ms;
    };

    // One untimed round on each side first: the first web view of the process starts the engine
    // (half a second on the main thread), a cost of the process and not of either screen.
    openComparison();
    reference(script, failures);
    kit::testing::settle();

    std::vector<double> screenMs, referenceMs;
    for (int n = 0; n < kRounds; ++n) {
        screenMs.push_back(openComparison());
        referenceMs.push_back(reference(script, failures));
        kit::testing::settle();
    }

    const Stats c = summarise(screenMs);
    const Stats r = summarise(referenceMs);
    std::printf("compare_open: the comparison of two projects opened %d times against the sample server%s\n", kRounds,
                failures ? " (some did not finish in 30 s)" : "");
    std::printf("  comparison (push to the pair's chart drawn)  median %.1f ms  p99 %.1f ms\n", c.median, c.p99);
    std::printf("  bare web view drawing the same chart page   median %.1f ms  p99 %.1f ms\n", r.median, r.p99);
    std::printf("  ratio                                       median %.2fx  p99 %.2fx\n",
                r.median > 0 ? c.median / r.median : 0.0, r.p99 > 0 ? c.p99 / r.p99 : 0.0);
    std::fflush(stdout);
    navigation.reset();
    kit::testing::SampleServer::shutdownShared();
    return failures ? 1 : 0;
}
