// 300 pictures from the sample server through kit::ImageLoader (two downloads at a time, each
// decoded and written to the disk cache), with a cold cache, then warm from disk, and the small
// sizes (which all fit in the memory cache) warm from memory. The loads ask for the size a
// project row shows its picture at (100 x 85 points at 2x), as the lists do; the cold run is
// also timed for whole pictures, as a view showing them at their own size gets them. Beside
// curl fetching the same addresses two at a time in one process (--parallel --parallel-max 2,
// connections kept alive, each body written to a file). One curl process for all of them is the
// fair peer: the loader, too, keeps its connections, and a curl process per picture would
// mostly measure process start-up. Prints both and the ratio.
#include "kit/foundation/Paths.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/JpegReader.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "server/data/PictureSeed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>

using kit::ImageLoader;
using quvan::server::PictureKind;
using quvan::server::PictureSeed;

namespace {

constexpr int kPictures = 300;

// Every size of every picture the seed draws, then plain addresses (the largest size) until 300.
QList<QUrl> addresses(const QString& root)
{
    QList<QUrl> urls;
    for (const PictureKind kind : PictureSeed::kKinds) {
        for (int n = 1; n <= PictureSeed::count(kind); ++n) {
            for (const PictureSeed::Variant& variant : PictureSeed::variants(kind))
                urls << QUrl(root + PictureSeed::fileName(kind, n, variant.suffix));
        }
    }
    for (const PictureKind kind : PictureSeed::kKinds) {
        for (int n = 1; n <= PictureSeed::count(kind) && urls.size() < kPictures; ++n)
            urls << QUrl(root + PictureSeed::path(kind, n).mid(1));
    }
    return urls.mid(0, kPictures);
}

// Loads every address and runs the event loop until all have been reported, as the app's loop
// would: the timing is the loader's own, not a polling loop's.
// The pixels of a project row's picture.
const QSize kRowPicture(200, 170);

double runLoader(const QList<QUrl>& urls, bool* allLoaded, const QSize& shown = kRowPicture)
{
    int done = 0, failed = 0;
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    for (const QUrl& url : urls) {
        ImageLoader::shared().load(
            url, shown, 0, nullptr,
            [&](const QImage& image, const std::optional<kit::Error>&, kit::ImageCacheType, const QUrl&) {
                failed += image.isNull();
                if (++done == urls.size())
                    loop.quit();
            });
    }
    if (done < urls.size()) {
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    *allLoaded = done == urls.size() && failed == 0;
    return ms;
}

// The same GETs through a bare QNetworkAccessManager, two at a time, bodies read and dropped:
// what Qt's HTTP stack alone costs, to tell the loader's own share from Qt's.
double runBare(const QList<QUrl>& urls)
{
    QNetworkAccessManager manager;
    QEventLoop loop;
    qsizetype started = 0, done = 0;
    std::function<void()> next = [&] {
        if (started >= urls.size())
            return;
        QNetworkReply* reply = manager.get(QNetworkRequest(urls[started++]));
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            reply->readAll();
            reply->deleteLater();
            if (++done == urls.size())
                loop.quit();
            next();
        });
    };
    QElapsedTimer timer;
    timer.start();
    next();
    next();
    loop.exec();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Decoding the 300 pictures whole, one after another, as the loader does: the work it does that
// curl does not.
double runDecode(const QList<QUrl>& urls)
{
    QList<QByteArray> files;
    for (const QUrl& url : urls) {
        QFile file(ImageLoader::shared().diskCachePath(url));
        files << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& bytes : files)
        kit::JpegReader(bytes).read();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// What a round cost the process beside its time: processor time (all threads) and page faults.
// On a busy machine these vary far less than the time, and the faults are what fresh memory costs.
struct Cost {
    double processorMs = 0;
    long faults = 0;
};

Cost usage()
{
    rusage now{};
    getrusage(RUSAGE_SELF, &now);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return {ms(now.ru_utime) + ms(now.ru_stime), now.ru_minflt + now.ru_majflt};
}

double runCold(const QList<QUrl>& urls, bool* allLoaded, const QSize& shown = kRowPicture, Cost* cost = nullptr)
{
    ImageLoader& loader = ImageLoader::shared();
    loader.clearMemory();
    bool cleared = false;
    loader.clearDisk([&] { cleared = true; });
    kit::testing::pumpUntil([&] { return cleared; }, 60000);
    const Cost before = usage();
    const double ms = runLoader(urls, allLoaded, shown);
    if (cost) {
        const Cost after = usage();
        *cost = {after.processorMs - before.processorMs, after.faults - before.faults};
    }
    // The disk writes follow the completions; the warm runs need them done.
    kit::testing::pumpUntil(
        [&] {
            return std::all_of(urls.begin(), urls.end(),
                               [&](const QUrl& url) { return QFileInfo::exists(loader.diskCachePath(url)); });
        },
        60000);
    return ms;
}

double runCurl(const QString& curl, const QList<QUrl>& urls, bool* allFetched)
{
    QTemporaryDir out;
    QString config;
    for (qsizetype i = 0; i < urls.size(); ++i)
        config += QStringLiteral("url = \"%1\"\noutput = \"%2/%3.jpg\"\n").arg(urls[i].toString(), out.path()).arg(i);
    const QString configFile = out.filePath(QStringLiteral("urls.txt"));
    QFile file(configFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(config.toUtf8());
    file.close();

    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(curl,
                  {QStringLiteral("--silent"), QStringLiteral("--parallel"), QStringLiteral("--parallel-max"),
                   QStringLiteral("2"), QStringLiteral("--config"), configFile});
    process.waitForFinished(600000);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    int fetched = 0;
    for (qsizetype i = 0; i < urls.size(); ++i)
        fetched += QFileInfo(out.filePath(QStringLiteral("%1.jpg").arg(i))).size() > 0;
    *allFetched = process.exitCode() == 0 && fetched == urls.size();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    QCoreApplication app(argc, argv);
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        std::fprintf(stderr, "image_loader: curl is not installed (scripts/setup installs it)\n");
        return 1;
    }
    auto& server = kit::testing::SampleServer::shared();
    const QList<QUrl> urls = addresses(server.root());

    // The small sizes, whose decoded pictures all fit in the memory cache at once.
    QList<QUrl> small;
    for (const QUrl& url : urls) {
        if (url.path().endsWith(QStringLiteral("_tiny.jpg")) || url.path().endsWith(QStringLiteral("_small.jpg")))
            small << url;
    }

    // Warm the server's file cache and both clients' connections before measuring.
    bool ok = true;
    runCold(urls, &ok);
    runCurl(curl, urls, &ok);

    double cold = 1e300, coldWhole = 1e300, disk = 1e300, memory = 1e300, peer = 1e300, smallPeer = 1e300, bare = 1e300,
           decoding = 1e300;
    Cost coldCost, coldWholeCost;
    bool loaded = true, fetched = true;
    qint64 bytes = 0;
    for (const QUrl& url : urls)
        bytes += QFileInfo(ImageLoader::shared().diskCachePath(url)).size();
    // Interleaved, best of five, so one noisy moment does not decide a ratio.
    for (int round = 0; round < 5; ++round) {
        bool good = true;
        Cost cost;
        const double coldRound = runCold(urls, &good, kRowPicture, &cost);
        if (coldRound < cold)
            coldCost = cost;
        cold = std::min(cold, coldRound);
        loaded = loaded && good;
        const double wholeRound = runCold(urls, &good, QSize(), &cost);
        if (wholeRound < coldWhole)
            coldWholeCost = cost;
        coldWhole = std::min(coldWhole, wholeRound);
        loaded = loaded && good;
        ImageLoader::shared().clearMemory();
        disk = std::min(disk, runLoader(urls, &good));
        loaded = loaded && good;
        peer = std::min(peer, runCurl(curl, urls, &good));
        fetched = fetched && good;
        bare = std::min(bare, runBare(urls));
        decoding = std::min(decoding, runDecode(urls));

        ImageLoader::shared().clearMemory();
        runLoader(small, &good);
        memory = std::min(memory, runLoader(small, &good));
        loaded = loaded && good;
        smallPeer = std::min(smallPeer, runCurl(curl, small, &good));
        fetched = fetched && good;
    }
    if (!loaded)
        std::fprintf(stderr, "image_loader: some pictures did not load\n");
    if (!fetched)
        std::fprintf(stderr, "image_loader: curl did not fetch every picture\n");

    std::printf("image_loader: %lld pictures (%.1f MB) from the sample server, 2 at a time\n",
                static_cast<long long>(urls.size()), static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("%-34s %12s %12s %8s\n", "mode", "ImageLoader", "curl", "ratio");
    std::printf("%-34s %9.1f ms %9.1f ms %7.2fx\n", "cold: download, decode, store", cold, peer, cold / peer);
    std::printf("%-34s %9.1f ms %9.1f ms %7.2fx\n", "(cold, whole pictures)", coldWhole, peer, coldWhole / peer);
    std::printf("%-34s %9.1f ms %9ld faults\n", "(cold: processor time, page faults)", coldCost.processorMs,
                coldCost.faults);
    std::printf("%-34s %9.1f ms %9ld faults\n", "(cold whole: the same)", coldWholeCost.processorMs,
                coldWholeCost.faults);
    std::printf("%-34s %9.1f ms %9.1f ms %7.2fx\n", "warm disk cache", disk, peer, disk / peer);
    std::printf("%-34s %9.1f ms %9.1f ms %7.2fx\n", "(bare QNetworkAccessManager GETs)", bare, peer, bare / peer);
    std::printf("%-34s %9.1f ms\n", "(decoding them whole, one thread)", decoding);
    const QString memoryRow = QStringLiteral("warm memory cache (%1 small sizes)").arg(small.size());
    std::printf("%-34s %9.1f ms %9.1f ms %7.3fx\n", qPrintable(memoryRow), memory, smallPeer, memory / smallPeer);
    kit::testing::SampleServer::shutdownShared();
    return loaded && fetched ? 0 : 1;
}
