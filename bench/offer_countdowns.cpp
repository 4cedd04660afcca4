// The offer list's flash-sale tab with 200 running countdown rows (the sample server's seed given
// 200 more running flash sales on one project, loaded page by page), scrolled offscreen while the
// process clock moves one virtual second a tick for 60 ticks: each tick scrolls a step, lets the
// countdown's timer fire (every row's countdown moves on, the rows on screen show it), lays out
// and paints the table at 2x. Beside it, a plain kit::TableView of as many rows of the same height
// showing what a flash-sale row shows: a photo of the pixel size the list's photos have, aspect-filled
// into the same 300x150-point frame, and three texts that differ on every row in the row's fonts,
// scrolled through the same offsets, its scroll indicator shown as the list's is. The step is
// table_scroll's 40 points, a list read while its seconds run; then 60 ticks each a whole screen
// further (a fling through all 200 rows, every row new at every tick). After one untimed pass of
// each, where the list meets its rows for the first time, both are run 50 times in turn, so
// each row's percentiles are taken over 3,000 ticks: its p99 is the 31st slowest tick, which one
// slow frame or page fault does not decide. Then the list is pushed, shown on its flash-sale tab
// and popped 20 times, and the countdown timers still alive afterwards are counted. Prints the
// median and 99th percentile of a tick for both, the ratios, and the timer count.
#include "BenchStats.h"
#include "ReferenceRows.h"
#include "AppShell/Style/AppStyle.h"
#include "Deal/Offers/OfferCells.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "AppShell/Shell/ApiConfig.h"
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
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kSales = 200;
constexpr int kTicks = 60;
constexpr int kPasses = 50;  // 3,000 ticks a row: fewer, and a handful of slow frames decide the p99
constexpr int kTicksPerRow = kTicks * kPasses;
constexpr double kStep = 40;  // table_scroll's step
constexpr int kPops = 20;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

// The reference's rows: a plain kit cell with what the flash-sale row shows, a photo over three
// texts in the row's fonts and colours, each text new on every row.
class PhotoRows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    int rows = 0;
    std::vector<kit::Image> photos;

    int numberOfRowsInSection(kit::TableView&, int) override { return rows; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override
    {
        auto* cell = static_cast<Cell*>(table.dequeueReusableCellWithIdentifier(QStringLiteral("sale")));
        if (!cell)
            cell = new Cell;
        const int n = path.row + 1;
        cell->title->setText(QStringLiteral("锦城湖岸 %1 期   秒杀倒计时").arg(n));
        cell->name->setText(QStringLiteral("特价房 %1栋%2单元%3").arg(n % 9 + 1).arg(n % 3 + 1).arg(1000 + n));
        cell->price->setText(QStringLiteral("¥%1万").arg(180 + n * 7 % 400));
        if (!photos.empty())
            cell->photo->setImage(photos[static_cast<size_t>(path.row) % photos.size()]);
        return cell;
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override
    {
        return SecondKillCell::kRowHeight;
    }

private:
    struct Cell : kit::TableViewCell {
        Cell() : kit::TableViewCell(Style::Default, QStringLiteral("sale"))
        {
            photo = new kit::ImageView(QRectF(10, 20, 300, 150));
            photo->setContentMode(kit::View::ContentMode::ScaleAspectFill);
            photo->setClipsToBounds(true);
            contentView()->addSubview(photo);
            const double top = 180;
            title = AppStyle::label(contentView(), QRectF(10, top + 4, 300, 18),
                                    AppStyle::text(12, AppStyle::Colour::faint));
            name = AppStyle::label(contentView(), QRectF(10, top + 22, 300, 22),
                                   {AppStyle::Font::heading(), AppStyle::Colour::title});
            price = AppStyle::label(contentView(), QRectF(54, top + 46, 110, 24),
                                    {AppStyle::Font::boldPrice(17), AppStyle::Colour::price});
        }
        kit::ImageView* photo = nullptr;
        kit::Label* title = nullptr;
        kit::Label* name = nullptr;
        kit::Label* price = nullptr;
    };
};

// Four photos of `size` pixels, one colour each, with a shape so that scaling shows.
std::vector<kit::Image> photosOfSize(const QSize& size)
{
    std::vector<kit::Image> out;
    for (const kit::Image& plain : referencePictures(size)) {
        QImage image = plain.pixels().convertToFormat(QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 255, 255, 150));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(size.width() / 4.0, size.height() / 4.0, size.width() / 2.0, size.height() / 2.0));
        p.end();
        out.emplace_back(image);
    }
    return out;
}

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

    // The photo the rows show, once the pictures on screen have arrived: the reference's photos
    // are as many pixels. The table is on screen as the list is, so both pay for showing and moving
    // their rows' widgets.
    const qint64 placeholder = kit::Image::named(QStringLiteral("default_img_640x320")).pixels().cacheKey();
    const auto shownPhoto = [&]() -> QSize {
        for (kit::TableViewCell* cell : table->visibleCells()) {
            auto* sale = qobject_cast<SecondKillCell*>(cell);
            if (sale && sale->imgView_img && !sale->imgView_img->image().isNull() &&
                sale->imgView_img->image().pixels().cacheKey() != placeholder)
                return sale->imgView_img->image().pixels().size();
        }
        return QSize();
    };
    kit::testing::pumpUntil([&] { return !shownPhoto().isEmpty(); }, 30000);
    const QSize photoPixels = shownPhoto();
    if (photoPixels.isEmpty()) {
        std::fprintf(stderr, "offer_countdowns: the rows' photos did not arrive\n");
        return 1;
    }
    // Two references: photos of the rows' pixel size, which a plain image view scales at each
    // paint; and, the stricter peer, photos already of the view's pixels, which it only copies.
    struct Reference {
        PhotoRows rows;
        kit::Window window{QRectF(0, 0, kWidth, kHeight)};
        kit::TableView table;
        explicit Reference(double height) : table(QRectF(0, 0, kWidth, height)) {}
    };
    std::vector<std::unique_ptr<Reference>> references;
    for (const QSize& pixels : {photoPixels, QSize(600, 300)}) {
        auto& reference = *references.emplace_back(std::make_unique<Reference>(table->frame().height()));
        reference.rows.rows = rows;
        reference.rows.photos = photosOfSize(pixels);
        reference.window.addSubview(&reference.table);
        reference.window.makeKeyAndVisible();
        reference.table.setDataSource(&reference.rows);
        reference.table.setDelegate(&reference.rows);
        reference.table.layoutIfNeeded();
    }

    QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    struct Pass {
        std::vector<double> list;
        std::vector<double> update;
        std::vector<double> reference[2];
        // Room for every tick up front, so that no vector grows inside a timed tick.
        Pass()
        {
            for (auto* ms : {&list, &update, &reference[0], &reference[1]})
                ms->reserve(kTicksPerRow);
        }
    };
    Pass steady;
    Pass fling;
    {
        kit::testing::VirtualClock clock(kit::Clock::now());
        // One untimed tick on each side: the first paint meets the fonts and sizes.
        clock.advance(1.0);
        table->render(&frame);
        double maxOffset = table->maximumContentOffset().y();
        for (const auto& reference : references) {
            reference->table.render(&frame);
            maxOffset = std::min(maxOffset, reference->table.maximumContentOffset().y());
        }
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

                for (size_t r = 0; r < references.size(); ++r) {
                    kit::TableView& reference = references[r]->table;
                    timer.start();
                    reference.setContentOffset(QPointF(0, y));
                    reference.layoutIfNeeded();
                    reference.render(&frame);
                    pass.reference[r].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                }
                QCoreApplication::sendPostedEvents();
            }
        };
        const auto steadily = [](int tick) { return kStep * tick; };
        const auto flinging = [&](int tick) { return std::round(maxOffset * tick / (kTicks - 1)); };
        // One untimed pass of each first, as list_scroll's first scroll and map_pan's first round:
        // the first fling shows most rows for the first time, and in some runs a few dozen of its
        // ticks take several times as long on the list's side alone, a first meeting the
        // reference, its photos in memory from the start, does not have. Counted, they would sit
        // at the p99 itself. The timed passes measure the countdown and the scroll over rows met.
        Pass untimed;
        run(untimed, steadily);
        run(untimed, flinging);
        for (int pass = 0; pass < kPasses; ++pass) {
            run(steady, steadily);
            run(fling, flinging);
        }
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
        "offer_countdowns: %d running flash-sale rows of %.0f points, %d passes of %d ticks of 1 virtual second (%d "
        "ticks a row), %dx%d at 2x; the reference's photos %dx%d pixels as the rows'\n",
        rows, SecondKillCell::kRowHeight, kPasses, kTicks, kTicksPerRow, kWidth, kHeight, photoPixels.width(),
        photoPixels.height());
    const auto print = [](const char* title, const Pass& pass) {
        const Stats l = summarise(pass.list);
        const Stats u = summarise(pass.update);
        std::printf("  %s\n", title);
        std::printf("    offer list tick (update + paint)     median %.3f ms  p99 %.3f ms\n", l.median, l.p99);
        std::printf("      of which the countdown's step     median %.3f ms  p99 %.3f ms\n", u.median, u.p99);
        const char* names[2] = {"kit::TableView, the rows' photos", "kit::TableView, photos at view size"};
        for (int r = 0; r < 2; ++r) {
            const Stats s = summarise(pass.reference[r]);
            std::printf("    %-36s median %.3f ms  p99 %.3f ms\n", names[r], s.median, s.p99);
            std::printf("      ratio                              median %.2fx  p99 %.2fx\n",
                        s.median > 0 ? l.median / s.median : 0.0, s.p99 > 0 ? l.p99 / s.p99 : 0.0);
        }
    };
    print("scrolled 40 points a tick (table_scroll's step):", steady);
    print("a whole screen further each tick (a fling, every row new):", fling);
    std::printf("  countdown timers alive after %d pops: %d (of %d started; %d still held)\n", kPops, alive,
                static_cast<int>(timers.size()), started);
    std::fflush(stdout);
    kit::testing::SampleServer::shutdownShared();
    return alive == 0 ? 0 : 1;
}
