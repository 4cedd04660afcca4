// The residential project list with 500 projects, loaded page by page from the sample server
// (its seed padded with copies of its projects), scrolled top to bottom in 40-point steps
// offscreen while the row pictures arrive: each step sets the offset, lays out the screen and
// paints the list's table at 2x (what a scroll redraws; the filter tabs above it stay). Beside it, the kit reference of
// table_scroll: a kit::TableView of as many rows of the same height with standard subtitle cells and local pictures,
// stepped in turn. Both sides scroll twice; prints the median and 99th percentile of a step for both and the ratio,
// for the first scroll of the process and for the second, measured one.
#include "BenchStats.h"
#include "ReferenceRows.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ScreenHouesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/BuildPaths.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"
#include "kit/net/ImageLoader.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProjects = 500;
constexpr double kStep = 40;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

// How many new residential projects the list would show.
qint64 listed()
{
    return kit::testing::SampleServer::shared()
        .call(QStringLiteral("app/v1/newhouse/list"),
              kit::Value::dictionary({{"htype", "1"},
                                      {"ispoop", "0"},
                                      {"currentpage", 1},
                                      {"pagesize", 1},
                                      {"i", 123456},
                                      {"k", ClientKey()}}))["data"]["count"]
        .integerValue();
}

// Copies of the new residential projects, each under a new id, until the list holds at least
// kProjects.
bool padProjects(const QString& database)
{
    auto db = kit::Sqlite::open(database);
    if (!db)
        return false;
    const QString where = QStringLiteral("htype = 1 AND ispoop = 0 AND hid < 1000000");
    const QStringList columns = db->columnsOfTable(QStringLiteral("projects"));
    QStringList selected;
    for (const QString& column : columns) {
        if (column == u"hid")
            selected << QStringLiteral("hid + ?1 * 1000000");
        else if (column == u"name")
            selected << QStringLiteral("name || ' ' || ?1");
        else
            selected << column;
    }
    for (qint64 copy = 1; listed() < kProjects; ++copy) {
        if (copy > 100 ||
            !db->update(QStringLiteral("INSERT INTO projects (%1) SELECT %2 FROM projects WHERE %3")
                            .arg(columns.join(u','), selected.join(u','), where),
                        {kit::Value(copy)}))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));
    QApplication app(argc, argv);
    QApplication::setFont(kit::Font::system(14));

    auto& server = kit::testing::SampleServer::shared();
    setApiServerRoot(server.root());
    if (!padProjects(QDir(server.dataDirectory()).filePath(QStringLiteral("quvan.db")))) {
        std::fprintf(stderr, "list_scroll: could not add projects to the sample data\n");
        return 1;
    }

    kit::Window window(QRectF(0, 0, kWidth, kHeight));
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(1);
    auto navigation = std::make_shared<kit::NavigationController>(list);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    // Page by page, as pulling up would.
    QElapsedTimer loading;
    loading.start();
    kit::TableView* table = list->mainTable;
    kit::testing::pumpUntil([&] { return list->houseArrays().count() >= 10 && !list->loadHead(); }, 30000);
    while (list->houseArrays().count() < kProjects) {
        const qsizetype before = list->houseArrays().count();
        list->footerRereshing();
        if (!kit::testing::pumpUntil([&] { return list->houseArrays().count() > before; }, 30000)) {
            std::fprintf(stderr, "list_scroll: stopped at %lld projects\n", static_cast<long long>(before));
            return 1;
        }
    }
    const double loadMs = static_cast<double>(loading.nsecsElapsed()) / 1e6;
    const int projects = static_cast<int>(list->houseArrays().count());

    ReferenceRows reference;
    reference.rows = projects;
    reference.rowHeight = 113;
    reference.images = referencePictures(QSize(200, 170));
    kit::TableView referenceTable(QRectF(0, 0, kWidth, table->frame().height()));
    referenceTable.showsVerticalScrollIndicator = false;
    referenceTable.setDataSource(&reference);
    referenceTable.setDelegate(&reference);
    referenceTable.layoutIfNeeded();

    QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    QElapsedTimer timer;
    // One scroll from the top of both, the list's pictures arriving during it, not before.
    const auto scroll = [&](std::vector<double>& listMs, std::vector<double>& referenceMs) {
        kit::ImageLoader::shared().clearMemory();
        table->setContentOffset(QPointF(0, 0));
        list->view()->layoutIfNeeded();
        referenceTable.setContentOffset(QPointF(0, 0));
        referenceTable.layoutIfNeeded();
        QCoreApplication::processEvents();
        const double listMax = table->maximumContentOffset().y();
        for (double y = 0; y <= listMax; y += kStep) {
            timer.start();
            table->setContentOffset(QPointF(0, y));
            list->view()->layoutIfNeeded();
            // A scroll redraws the table; the filter tabs above it stay as they were.
            table->render(&frame);
            listMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

            timer.start();
            referenceTable.setContentOffset(QPointF(0, y));
            referenceTable.layoutIfNeeded();
            referenceTable.render(&frame);
            referenceMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

            // A turn of the event loop between frames, where the pictures land, outside the measurement.
            QCoreApplication::processEvents();
        }
    };
    // The first scroll of the process also meets every glyph, font size and text for the first time,
    // the list first at each step and the reference after it; the second, measured, scroll of both
    // sides starts with the pictures gone from memory again.
    std::vector<double> firstListMs, firstReferenceMs, listMs, referenceMs;
    scroll(firstListMs, firstReferenceMs);
    scroll(listMs, referenceMs);

    const auto report = [](const std::vector<double>& listSteps, const std::vector<double>& referenceSteps) {
        const Stats l = summarise(listSteps);
        const Stats r = summarise(referenceSteps);
        std::printf("  residential list (layout + paint)  median %.3f ms  p99 %.3f ms\n", l.median, l.p99);
        std::printf("  kit table reference                median %.3f ms  p99 %.3f ms\n", r.median, r.p99);
        std::printf("  ratio                              median %.2fx  p99 %.2fx\n",
                    r.median > 0 ? l.median / r.median : 0.0, r.p99 > 0 ? l.p99 / r.p99 : 0.0);
    };
    std::printf("list_scroll: %d projects in %d pages from the sample server (%.0f ms), %zu steps of %.0f points, "
                "%dx%d at 2x, pictures arriving\n",
                projects, (projects + 9) / 10, loadMs, listMs.size(), kStep, kWidth, kHeight);
    std::printf(" second scroll (measured)\n");
    report(listMs, referenceMs);
    std::printf(" first scroll of the process, glyphs and fonts met for the first time (for comparison)\n");
    report(firstListMs, firstReferenceMs);
    std::fflush(stdout);
    referenceTable.setDataSource(nullptr);
    referenceTable.setDelegate(nullptr);
    navigation.reset();
    list.reset();
    kit::testing::SampleServer::shutdownShared();
    return 0;
}
