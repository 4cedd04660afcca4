// The offer list's flash-sale tab with 200 running countdown rows (the sample server's seed given
// 200 more running flash sales on one project, loaded page by page), scrolled offscreen while the
// process clock moves one virtual second a tick for 60 ticks: each tick scrolls a step, lets the
// countdown's timer fire (every row's countdown moves on, the rows on screen show it), lays out
// and paints the table at 2x. Beside it, the kit reference of table_scroll: a kit::TableView of as
// many rows of the same height with standard subtitle cells and local pictures, scrolled through
// the same offsets, its scroll indicator shown as the list's is. The step is table_scroll's 40 points, a list read
// while its seconds run; then the same 60 ticks again, each a whole screen further (a fling through all 200 rows, every
// row new at every tick). Then the list is pushed, shown on its flash-sale tab and popped 20 times, and the countdown
// timers still alive afterwards are counted. Prints the median and 99th percentile of a tick for both, the ratios, and
// the timer count.
#include "BenchStats.h"
#include "ReferenceRows.h"
#include "Deal/Offers/OfferCells.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "Network/ApiConfig.h"
#include "kit/testing/BuildPaths.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSales = 200;
constexpr int kTicks = 60;
constexpr double kStep = 40;  // table_scroll's step
constexpr int kPops = 20;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

// The project with the most flash sales, given 200 more that run from an hour ago to a day ahead.
QString padSales(const QString& database)
{
    auto db = kit::Sqlite::open(database);
    if (!db) {
        std::fprintf(stderr, "offer_countdowns: cannot open %s\n", qPrintable(database));
        return QString();
    }
    const auto rows = db->query(QStringLiteral("SELECT hid FROM seckills GROUP BY hid ORDER BY count(*) DESC LIMIT 1"));
    if (rows.empty()) {
        std::fprintf(stderr, "offer_countdowns: no flash sales in %s (%s)\n", qPrintable(database),
                     qPrintable(db->lastErrorMessage()));
        return QString();
    }
    const kit::Value hid = rows.front()[QStringLiteral("hid")];
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!db->update(
            QStringLiteral("INSERT INTO seckills (hid, roomid, title, oldprice_cents, newprice_cents, starts_at, "
                           "ends_at, content, imgurl, sold) SELECT ?1, r.id, '特价房 ' || r.number, "
                           "r.totalprice_cents, r.totalprice_cents * 90 / 100, ?2 - 3600, ?2 + 86400 + r.id % 3600, "
                           "'<p>限时特价</p>', "
                           "(SELECT imgurl FROM projects WHERE hid = ?1), 0 FROM rooms r WHERE NOT EXISTS "
                           "(SELECT 1 FROM seckills k WHERE k.roomid = r.id) ORDER BY r.id LIMIT ?3"),
            {hid, kit::Value(static_cast<long long>(now)), kit::Value(kSales)})) {
        std::fprintf(stderr, "offer_countdowns: %s\n", qPrintable(db->lastErrorMessage()));
        return QString();
    }
    return hid.description();
}

// Pushes the list of the project and waits until its flash-sale tab shows at least `rows` rows,
// pulling up page after page.
std::shared_ptr<PreferentialViewController> openFlashSales(kit::NavigationController& navigation, const QString& hid,
                                                           int rows)
{
    auto list = std::make_shared<PreferentialViewController>();
    list->setHid(hid);
    list->setHtype(QStringLiteral("1"));
    navigation.pushViewController(list, false);
    kit::testing::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) > 0; }, 30000);
    list->seckillButtonPressed();
    kit::testing::pumpUntil([&] { return list->pageOf(PreferentialViewController::FlashSales) > 0; }, 30000);
    kit::TableView* table = list->tableOf(PreferentialViewController::FlashSales);
    while (list->rowsOf(PreferentialViewController::FlashSales).count() < rows) {
        const qsizetype before = list->rowsOf(PreferentialViewController::FlashSales).count();
        kit::testing::settle();
        kit::RefreshFooter::of(table)->beginRefreshing();
        if (!kit::testing::pumpUntil(
                [&] { return list->rowsOf(PreferentialViewController::FlashSales).count() > before; }, 30000))
            break;
    }
    return list;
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
    const QString hid = padSales(QDir(server.dataDirectory()).filePath(QStringLiteral("quvan.db")));
    if (hid.isEmpty()) {
        std::fprintf(stderr, "offer_countdowns: could not add flash sales to the sample data\n");
        return 1;
    }

    kit::Window window(QRectF(0, 0, kWidth, kHeight));
    auto navigation = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    auto list = openFlashSales(*navigation, hid, kSales);
    const int rows = static_cast<int>(list->rowsOf(PreferentialViewController::FlashSales).count());
    if (rows < kSales) {
        std::fprintf(stderr, "offer_countdowns: the list stopped at %d rows\n", rows);
        return 1;
    }
    kit::TableView* table = list->tableOf(PreferentialViewController::FlashSales);

    // table_scroll's rows: an 80-point picture beside the title and the subtitle, which show (a
    // wider picture pushes both past the row's edge, and a row that draws no text measures
    // nothing). The table is on screen as the list is, so both pay for showing and moving their
    // rows' widgets.
    ReferenceRows reference;
    reference.rows = rows;
    reference.rowHeight = SecondKillCell::kRowHeight;
    reference.images = referencePictures(QSize(80, 80));
    kit::Window referenceWindow(QRectF(0, 0, kWidth, kHeight));
    kit::TableView referenceTable(QRectF(0, 0, kWidth, table->frame().height()));
    referenceWindow.addSubview(&referenceTable);
    referenceWindow.makeKeyAndVisible();
    referenceTable.setDataSource(&reference);
    referenceTable.setDelegate(&reference);
    referenceTable.layoutIfNeeded();

    QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    struct Pass {
        std::vector<double> list;
        std::vector<double> update;
        std::vector<double> reference;
    };
    Pass steady;
    Pass fling;
    {
        kit::testing::VirtualClock clock(kit::Clock::now());
        // One untimed tick on each side: the first paint meets the fonts and sizes.
        clock.advance(1.0);
        table->render(&frame);
        referenceTable.render(&frame);
        const double maxOffset = std::min(table->maximumContentOffset().y(), referenceTable.maximumContentOffset().y());
        const auto run = [&](Pass& pass, const std::function<double(int)>& offset) {
            QElapsedTimer timer;
            QElapsedTimer part;
            for (int tick = 0; tick < kTicks; ++tick) {
                const double y = std::min(maxOffset, offset(tick));
                timer.start();
                table->setContentOffset(QPointF(0, y));
                part.start();
                clock.advance(1.0);
                pass.update.push_back(static_cast<double>(part.nsecsElapsed()) / 1e6);
                list->view()->layoutIfNeeded();
                table->render(&frame);
                pass.list.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

                timer.start();
                referenceTable.setContentOffset(QPointF(0, y));
                referenceTable.layoutIfNeeded();
                referenceTable.render(&frame);
                pass.reference.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                QCoreApplication::sendPostedEvents();
            }
        };
        run(steady, [](int tick) { return kStep * tick; });
        run(fling, [&](int tick) { return std::round(maxOffset * tick / (kTicks - 1)); });
    }

    // The countdown's timers: each list starts one; popping the list must end it.
    std::vector<std::weak_ptr<kit::Timer>> timers;
    timers.push_back(list->countdownTimer());
    navigation->popViewControllerAnimated(false);
    list.reset();
    for (int i = 1; i < kPops; ++i) {
        auto again = openFlashSales(*navigation, hid, 1);
        timers.push_back(again->countdownTimer());
        navigation->popViewControllerAnimated(false);
        again.reset();
        kit::testing::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    kit::testing::settleRequests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int started = 0;
    int alive = 0;
    for (const auto& weak : timers) {
        started += weak.expired() ? 0 : 1;
        if (auto t = weak.lock(); t && t->isValid())
            ++alive;
    }

    std::printf(
        "offer_countdowns: %d running flash-sale rows of %.0f points, %d ticks of 1 virtual second, %dx%d at 2x\n",
        rows, SecondKillCell::kRowHeight, kTicks, kWidth, kHeight);
    const auto print = [](const char* title, const Pass& pass) {
        const Stats l = summarise(pass.list);
        const Stats u = summarise(pass.update);
        const Stats r = summarise(pass.reference);
        std::printf("  %s\n", title);
        std::printf("    offer list tick (update + paint)   median %.3f ms  p99 %.3f ms\n", l.median, l.p99);
        std::printf("      of which the countdown's step   median %.3f ms  p99 %.3f ms\n", u.median, u.p99);
        std::printf("    kit::TableView reference           median %.3f ms  p99 %.3f ms\n", r.median, r.p99);
        std::printf("    ratio                              median %.2fx  p99 %.2fx\n",
                    r.median > 0 ? l.median / r.median : 0.0, r.p99 > 0 ? l.p99 / r.p99 : 0.0);
    };
    print("scrolled 40 points a tick (table_scroll's step):", steady);
    print("a whole screen further each tick (a fling, every row new):", fling);
    std::printf("  countdown timers alive after %d pops: %d (of %d started; %d still held)\n", kPops, alive,
                static_cast<int>(timers.size()), started);
    std::fflush(stdout);
    kit::testing::SampleServer::shutdownShared();
    return alive == 0 ? 0 : 1;
}
