// The image loader against the sample server's pictures: placeholder then picture, the memory
// and disk caches and their week, the two-download limit and priorities, cancelling, deleted
// views, every kind of bad reply, and hostile pictures from a server of the test's own.
#include "PictureTestSupport.h"

#include "kit/foundation/Clock.h"
#include "kit/net/ImageLoader.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/View.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using kit::Image;
using kit::ImageCacheType;
using kit::ImageLoader;
using kit::ImageView;
using kit::testing::pumpUntil;
using kit::testing::SampleServer;
using kit::testing::settle;

namespace {

constexpr double kDay = 24 * 3600.0;

struct Outcome {
    int calls = 0;
    Image image;
    std::optional<kit::Error> error;
    ImageCacheType cacheType = ImageCacheType::None;
    bool done() const { return calls > 0; }
};

kit::ImageViewCompletion record(Outcome& out)
{
    return [&out](const Image& image, const std::optional<kit::Error>& error, ImageCacheType type, const QUrl&) {
        ++out.calls;
        out.image = image;
        out.error = error;
        out.cacheType = type;
    };
}

Image placeholder()
{
    QImage pixels(10, 10, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::red);
    return Image(pixels, 1.0);
}

}  // namespace

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server().reset();
        loader().clearMemory();
        loader().forgetFailedURLs();
        bool cleared = false;
        loader().clearDisk([&] { cleared = true; });
        ASSERT_TRUE(pumpUntil([&] { return cleared; }));
    }
    // A test about the time-out sets its own; every other download waits as long as a test's
    // wait may last (an answer the server holds back, until the test releases it).
    void TearDown() override { kit::testing::useTestTimeouts(); }

    static SampleServer& server() { return SampleServer::shared(); }
    static ImageLoader& loader() { return ImageLoader::shared(); }
    static QUrl url(const QString& path) { return QUrl(server().root() + path); }

    // The picture GETs the server received for a path, in arrival order of all GETs.
    static QStringList gets()
    {
        QStringList paths;
        const kit::Value log = server().requests();
        for (qsizetype i = 0; i < log.count(); ++i) {
            if (log.at(i)["method"].toString() == u"GET")
                paths << log.at(i)["path"].toString().mid(1);
        }
        return paths;
    }
    static qsizetype getsOf(const QString& path) { return gets().count(path); }

    // The server time at which it received the first GET of a path.
    static double askedAt(const QString& path)
    {
        const kit::Value log = server().requests();
        for (qsizetype i = 0; i < log.count(); ++i) {
            if (log.at(i)["method"].toString() == u"GET" && log.at(i)["path"].toString() == u'/' + path)
                return log.at(i)["time"].doubleValue();
        }
        return -1;
    }

    // Lets the server send what it holds back, then loads an address of its own and waits for
    // the outcome: anything the held answers would have brought was read before that outcome.
    static void releaseHeldAndWait()
    {
        server().advanceClock(SampleServer::kHeldSeconds);
        static int probes = 0;
        bool done = false;
        auto op = loader().load(
            url(QStringLiteral("no/probe-%1.jpg").arg(++probes)), 0, nullptr,
            [&](const QImage&, const std::optional<kit::Error>&, ImageCacheType, const QUrl&) { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        ASSERT_TRUE(settle());
    }

    // Waits until the disk worker has done what was handed to it so far: it runs in order, so a
    // sweep asked for now ends after every earlier write.
    static void diskDone()
    {
        bool swept = false;
        loader().cleanExpiredFiles([&] { swept = true; });
        ASSERT_TRUE(pumpUntil([&] { return swept; }));
    }

    static QByteArray served(const QString& path)
    {
        QFile file(server().dataDirectory() + QStringLiteral("/pictures/") + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ImageLoaderTest, ShowsThePlaceholderAtOnceThenThePicture)
{
    const QString path = QStringLiteral("upload/house/1_small.jpg");
    ImageView view;
    Outcome out;
    qint64 lastReceived = -1, lastExpected = -1;
    int progressCalls = 0;
    kit::setImageWithURL(
        &view, url(path), placeholder(), 0,
        [&](qint64 received, qint64 expected) {
            ++progressCalls;
            lastReceived = received;
            lastExpected = expected;
        },
        record(out));
    EXPECT_EQ(view.image().size(), QSizeF(10, 10));
    EXPECT_EQ(kit::imageURL(&view), url(path));
    EXPECT_EQ(out.calls, 0);

    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.error.has_value());
    EXPECT_EQ(out.cacheType, ImageCacheType::None);
    // Server pictures are shown at their pixel size in points.
    EXPECT_EQ(view.image().size(), QSizeF(320, 213));
    EXPECT_EQ(out.image.size(), QSizeF(320, 213));
    EXPECT_GT(progressCalls, 0);
    EXPECT_EQ(lastReceived, served(path).size());
    EXPECT_EQ(lastExpected, served(path).size());

    // The address as text follows the address asked last.
    EXPECT_EQ(kit::imageURLText(&view), url(path).toString());
    const QString other = QStringLiteral("upload/housetype/2_medium.jpg");
    kit::setImageWithURL(&view, url(other), placeholder());
    EXPECT_EQ(kit::imageURLText(&view), url(other).toString());
    kit::cancelCurrentImageLoad(&view);
}

TEST_F(ImageLoaderTest, CachedPicturesNeedNoSecondRequest)
{
    const QString path = QStringLiteral("upload/housetype/2_medium.jpg");
    Outcome first;
    ImageView one;
    kit::setImageWithURL(&one, url(path), placeholder(), 0, nullptr, record(first));
    ASSERT_TRUE(pumpUntil([&] { return first.done(); }));

    // From memory: shown before the call returns.
    Outcome second;
    ImageView two;
    kit::setImageWithURL(&two, url(path), placeholder(), 0, nullptr, record(second));
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.cacheType, ImageCacheType::Memory);
    EXPECT_EQ(two.image().size(), QSizeF(480, 360));

    // From disk, once the write that follows a download is done: the bytes as served.
    const QString file = loader().diskCachePath(url(path));
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(file); }));
    QFile cached(file);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), served(path));
    loader().clearMemory();
    Outcome third;
    ImageView three;
    kit::setImageWithURL(&three, url(path), placeholder(), 0, nullptr, record(third));
    EXPECT_EQ(third.calls, 0);  // the disk is read off the main thread
    ASSERT_TRUE(pumpUntil([&] { return third.done(); }));
    EXPECT_EQ(third.cacheType, ImageCacheType::Disk);
    EXPECT_EQ(three.image().size(), QSizeF(480, 360));

    EXPECT_EQ(getsOf(path), 1);
}

TEST_F(ImageLoaderTest, PicturesAreKeptForAWeekOnTheProcessClock)
{
    kit::testing::VirtualClock clock;
    const QString path = QStringLiteral("upload/house/2_tiny.jpg");
    auto load = [&] {
        Outcome out;
        ImageView view;
        kit::setImageWithURL(&view, url(path), placeholder(), 0, nullptr, record(out));
        EXPECT_TRUE(pumpUntil([&] { return out.done(); }));
        EXPECT_FALSE(out.error.has_value());
        return out.cacheType;
    };
    const QString file = loader().diskCachePath(url(path));
    EXPECT_EQ(load(), ImageCacheType::None);
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(file); }));

    clock.advance(7 * kDay - 60);
    EXPECT_EQ(load(), ImageCacheType::Memory);
    loader().clearMemory();
    EXPECT_EQ(load(), ImageCacheType::Disk);
    EXPECT_EQ(getsOf(path), 1);

    // A week and a minute after the download neither cache has it any more.
    clock.advance(120);
    EXPECT_EQ(load(), ImageCacheType::None);
    EXPECT_EQ(getsOf(path), 2);
    ASSERT_TRUE(pumpUntil([&] {
        return QFileInfo(file).lastModified().toMSecsSinceEpoch() / 1000 >= static_cast<qint64>(clock.now()) - 1;
    }));

    // The sweep removes files past their week, and only those.
    const QString fresh = QStringLiteral("upload/house/3_tiny.jpg");
    clock.advance(6 * kDay);
    Outcome out;
    ImageView view;
    kit::setImageWithURL(&view, url(fresh), Image(), 0, nullptr, record(out));
    ASSERT_TRUE(pumpUntil([&] { return out.done() && QFileInfo::exists(loader().diskCachePath(url(fresh))); }));
    clock.advance(2 * kDay);
    bool swept = false;
    loader().cleanExpiredFiles([&] { swept = true; });
    ASSERT_TRUE(pumpUntil([&] { return swept; }));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(loader().diskCachePath(url(fresh))));
}

TEST_F(ImageLoaderTest, AtMostTwoDownloadsRunAndLowPriorityOnesWaitBehind)
{
    const QString a = QStringLiteral("upload/house/4_tiny.jpg"), b = QStringLiteral("upload/house/5_tiny.jpg");
    const QString low = QStringLiteral("upload/house/6_tiny.jpg"), normal = QStringLiteral("upload/house/7_tiny.jpg");
    // Held until the server's clock moves on once (a, and the normal load that takes its place),
    // or twice (b), so that one place frees at a time.
    server().injectFault(a, SampleServer::Fault::Delay, 1, SampleServer::kHeldSeconds);
    server().injectFault(b, SampleServer::Fault::Delay, 1, 2 * SampleServer::kHeldSeconds);
    server().injectFault(normal, SampleServer::Fault::Delay, 1, SampleServer::kHeldSeconds);
    int done = 0;
    auto count = [&done](const QImage& image, const std::optional<kit::Error>&, ImageCacheType, const QUrl&) {
        EXPECT_FALSE(image.isNull());
        ++done;
    };
    auto opA = loader().load(url(a), 0, nullptr, count);
    auto opB = loader().load(url(b), 0, nullptr, count);
    auto opLow = loader().load(url(low), ImageLoader::LowPriority, nullptr, count);
    auto opNormal = loader().load(url(normal), 0, nullptr, count);

    // The first two run side by side (which of them reaches the server first is the network's
    // business); the others wait.
    ASSERT_TRUE(pumpUntil([&] { return gets().size() >= 2; }));
    ASSERT_TRUE(settle());
    QStringList first = gets();
    first.sort();
    EXPECT_EQ(first, QStringList({a, b}));

    // The first free place goes to the normal load, though the low-priority one was asked for
    // before it.
    server().advanceClock(SampleServer::kHeldSeconds);
    ASSERT_TRUE(pumpUntil([&] { return getsOf(normal) == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(getsOf(low), 0);
    EXPECT_GE(askedAt(normal), askedAt(a) + SampleServer::kHeldSeconds);

    // The low-priority load runs once a place is free again.
    server().advanceClock(SampleServer::kHeldSeconds);
    ASSERT_TRUE(pumpUntil([&] { return done == 4; }));
    EXPECT_EQ(getsOf(low), 1);
    EXPECT_GE(askedAt(low), askedAt(b) + 2 * SampleServer::kHeldSeconds);
}

TEST_F(ImageLoaderTest, ALaterLoadOrACancelStopsTheEarlierOne)
{
    const QString slow = QStringLiteral("upload/banner/1_large.jpg");
    const QString quick = QStringLiteral("upload/banner/1_tiny.jpg");
    server().injectFault(slow, SampleServer::Fault::Delay, 2, SampleServer::kHeldSeconds);

    // A view with subviews of its own: the load is found among its children all the same.
    ImageView view;
    view.addSubview(new kit::View(QRectF(0, 0, 4, 4)));
    Outcome first, second;
    kit::setImageWithURL(&view, url(slow), placeholder(), 0, nullptr, record(first));
    ASSERT_TRUE(pumpUntil([&] { return getsOf(slow) == 1; }));
    kit::setImageWithURL(&view, url(quick), placeholder(), 0, nullptr, record(second));
    ASSERT_TRUE(pumpUntil([&] { return second.done(); }));
    releaseHeldAndWait();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(view.image().size(), QSizeF(160, 85));

    // A cancel leaves what the view shows.
    Outcome third;
    loader().clearMemory();
    kit::setImageWithURL(&view, url(slow), placeholder(), 0, nullptr, record(third));
    ASSERT_TRUE(pumpUntil([&] { return getsOf(slow) == 2; }));
    kit::cancelCurrentImageLoad(&view);
    releaseHeldAndWait();
    EXPECT_EQ(third.calls, 0);
    EXPECT_EQ(view.image().size(), QSizeF(10, 10));
}

TEST_F(ImageLoaderTest, AViewDeletedWhileItsPictureLoadsIsNeverTouched)
{
    const QString path = QStringLiteral("upload/avatar/3_large.jpg");
    server().injectFault(path, SampleServer::Fault::Delay, 1, SampleServer::kHeldSeconds);
    Outcome out;
    auto* view = new ImageView();
    kit::setImageWithURL(view, url(path), placeholder(), 0, nullptr, record(out));
    ASSERT_TRUE(pumpUntil([&] { return getsOf(path) == 1; }));
    delete view;
    releaseHeldAndWait();
    EXPECT_EQ(out.calls, 0);

    // The place it held is free again.
    ImageView next;
    Outcome again;
    kit::setImageWithURL(&next, url(path), placeholder(), 0, nullptr, record(again));
    ASSERT_TRUE(pumpUntil([&] { return again.done(); }));
    EXPECT_EQ(next.image().size(), QSizeF(600, 600));
}

TEST_F(ImageLoaderTest, RepliesThatAreNotPicturesFailCleanly)
{
    struct Case {
        const char* name;
        std::optional<SampleServer::Fault> fault;
        QString path;
        int code;
        bool remembered;  // refused at once afterwards, unless retrying
    };
    const Case cases[] = {
        {"html page", SampleServer::Fault::NotJson, QStringLiteral("upload/house/8_small.jpg"),
         kit::urlerror::CannotDecodeContentData, true},
        {"empty body", SampleServer::Fault::EmptyBody, QStringLiteral("upload/house/9_small.jpg"),
         kit::urlerror::CannotDecodeContentData, true},
        {"status 500", SampleServer::Fault::Status500, QStringLiteral("upload/house/10_small.jpg"),
         kit::urlerror::BadServerResponse, true},
        {"cut reply", SampleServer::Fault::CloseMidReply, QStringLiteral("upload/house/11_small.jpg"),
         kit::urlerror::NetworkConnectionLost, false},
        {"missing picture", std::nullopt, QStringLiteral("upload/house/999_small.jpg"),
         kit::urlerror::BadServerResponse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            server().injectFault(c.path, *c.fault);
        ImageView view;
        Outcome out;
        kit::setImageWithURL(&view, url(c.path), placeholder(), 0, nullptr, record(out));
        ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
        ASSERT_TRUE(out.error.has_value());
        EXPECT_EQ(out.error->code, c.code);
        EXPECT_TRUE(out.image.isNull());
        EXPECT_EQ(view.image().size(), QSizeF(10, 10));
        // Nothing but pictures reaches the disk.
        diskDone();
        EXPECT_FALSE(QFileInfo::exists(loader().diskCachePath(url(c.path))));

        Outcome plain;
        kit::setImageWithURL(&view, url(c.path), placeholder(), 0, nullptr, record(plain));
        if (c.remembered) {
            EXPECT_EQ(plain.calls, 1);
            EXPECT_EQ(plain.error ? plain.error->code : 0, kit::urlerror::FileDoesNotExist);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return plain.done(); }));
            EXPECT_FALSE(plain.error.has_value());
        }
        Outcome retried;
        kit::setImageWithURL(&view, url(c.path), placeholder(), ImageLoader::RetryFailed, nullptr, record(retried));
        ASSERT_TRUE(pumpUntil([&] { return retried.done(); }));
        // The fault played once: a picture that exists arrives on the second request.
        EXPECT_EQ(!retried.error.has_value(), c.fault.has_value());
        EXPECT_EQ(getsOf(c.path), 2);
    }
}

TEST_F(ImageLoaderTest, ASilentServerTimesOutAndMayBeTriedAgain)
{
    loader().setDownloadTimeout(1.0);
    const QString path = QStringLiteral("upload/house/12_small.jpg");
    // Held for ten minutes of the server's clock: only the loader's own time-out ends it.
    server().injectFault(path, SampleServer::Fault::Delay, 1, 600.0);
    Outcome out;
    auto op = loader().load(url(path), 0, nullptr,
                            [&](const QImage&, const std::optional<kit::Error>& error, ImageCacheType, const QUrl&) {
                                ++out.calls;
                                out.error = error;
                            });
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    ASSERT_TRUE(out.error.has_value());
    EXPECT_EQ(out.error->code, kit::urlerror::TimedOut);

    // A time-out says nothing about the address: the next plain load goes out again.
    ImageView view;
    Outcome again;
    kit::setImageWithURL(&view, url(path), placeholder(), 0, nullptr, record(again));
    ASSERT_TRUE(pumpUntil([&] { return again.done(); }));
    EXPECT_FALSE(again.error.has_value());
    EXPECT_EQ(getsOf(path), 2);
}

TEST_F(ImageLoaderTest, AHugeReplyIsAbandoned)
{
    // A server of the test's own: one that announces 100 MB, one that streams without end.
    QTcpServer huge;
    ASSERT_TRUE(huge.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    QObject::connect(&huge, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = huge.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &sent] {
            const QByteArray request = socket->readAll();
            const bool announced = request.contains("announced");
            socket->write(announced ? "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 100000000\r\n\r\n"
                                    : "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n");
            auto more = [socket, &sent] {
                if (socket->state() == QAbstractSocket::ConnectedState && sent < 64 * 1024 * 1024 &&
                    socket->bytesToWrite() < 4 * 1024 * 1024) {
                    socket->write(QByteArray(1024 * 1024, '\xff'));
                    sent += 1024 * 1024;
                }
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        });
    });
    const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(huge.serverPort());
    for (const char* name : {"announced.jpg", "endless.jpg"}) {
        SCOPED_TRACE(name);
        sent = 0;
        Outcome out;
        ImageView view;
        kit::setImageWithURL(&view, QUrl(root + QLatin1String(name)), placeholder(), 0, nullptr, record(out));
        ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
        ASSERT_TRUE(out.error.has_value());
        EXPECT_EQ(out.error->code, kit::urlerror::ResponseTooLarge);
        EXPECT_EQ(view.image().size(), QSizeF(10, 10));
        EXPECT_LT(sent, 64 * 1024 * 1024);
    }
}

TEST_F(ImageLoaderTest, OneDownloadServesEveryoneWhoAsks)
{
    const QString path = QStringLiteral("upload/housetype/5_large.jpg");
    server().injectFault(path, SampleServer::Fault::Delay, 1, SampleServer::kHeldSeconds);
    // A prefetch and two views wanting the same address while it downloads.
    loader().downloadWithURL(url(path));
    ImageView one, two;
    Outcome first, second;
    kit::setImageWithURL(&one, url(path), placeholder(), 0, nullptr, record(first));
    kit::setImageWithURL(&two, url(path), placeholder(), ImageLoader::LowPriority, nullptr, record(second));
    ASSERT_TRUE(pumpUntil([&] { return getsOf(path) == 1; }));
    server().advanceClock(SampleServer::kHeldSeconds);
    ASSERT_TRUE(pumpUntil([&] { return first.done() && second.done(); }));
    EXPECT_EQ(one.image().size(), QSizeF(800, 600));
    EXPECT_EQ(two.image().size(), QSizeF(800, 600));
    EXPECT_EQ(getsOf(path), 1);

    // A prefetch alone fills both caches.
    const QString later = QStringLiteral("upload/housetype/6_large.jpg");
    loader().downloadWithURL(url(later));
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(loader().diskCachePath(url(later))); }));
    EXPECT_FALSE(loader().imageFromMemoryCache(url(later)).isNull());
    EXPECT_EQ(getsOf(later), 1);
}

TEST_F(ImageLoaderTest, APictureDownloadedWhileASecondCallerLooksOnDiskIsReadFromThereNotAgain)
{
    const QString path = QStringLiteral("upload/house/8_medium.jpg");
    server().injectFault(path, SampleServer::Fault::Delay, 1, SampleServer::kHeldSeconds);
    // A row asks for the picture at its size, a save for the whole picture.
    struct Load {
        bool done = false;
        QImage image;
        ImageCacheType from = ImageCacheType::None;
    } row, whole;
    auto into = [](Load& load) {
        return [&load](const QImage& image, const std::optional<kit::Error>&, ImageCacheType from, const QUrl&) {
            load = {true, image, from};
        };
    };
    auto rowLoad = loader().load(url(path), QSize(100, 85), 0, nullptr, into(row));
    ASSERT_TRUE(pumpUntil([&] { return getsOf(path) == 1; }));

    // The disk worker held behind another save, which reports from that worker; let go at the
    // latest when the test ends.
    struct Gate {
        QSemaphore entered, release;
    };
    const auto gate = std::make_shared<Gate>();
    struct LetGo {
        std::shared_ptr<Gate> gate;
        ~LetGo() { gate->release.release(); }
    } letGo{gate};
    QTemporaryDir saves;
    loader().saveOriginal(url(QStringLiteral("upload/house/8_tiny.jpg")), saves.filePath(QStringLiteral("8.jpg")),
                          [gate](bool) {
                              gate->entered.release();
                              gate->release.acquire();
                          });
    ASSERT_TRUE(pumpUntil([&] { return gate->entered.tryAcquire(); }));

    // The whole picture's look waits on that worker while the row's download arrives, is kept at
    // the row's size and queued for the disk behind the look.
    auto wholeLoad = loader().load(url(path), 0, nullptr, into(whole));
    server().advanceClock(SampleServer::kHeldSeconds);
    ASSERT_TRUE(pumpUntil([&] { return row.done; }));
    gate->release.release();

    // The look finds nothing, yet the picture is read from the file written after it, not asked
    // for again.
    ASSERT_TRUE(pumpUntil([&] { return whole.done; }));
    EXPECT_EQ(whole.from, ImageCacheType::Disk);
    EXPECT_EQ(whole.image.size(), QImage::fromData(served(path)).size());
    EXPECT_EQ(getsOf(path), 1);
}

TEST_F(ImageLoaderTest, AddressesThatCannotBeLoadedAreRefusedAtOnce)
{
    for (const QUrl& bad : {QUrl(), QUrl(QStringLiteral("relative/path.jpg")), QUrl(QStringLiteral("ftp://h/x.jpg")),
                            QUrl(QStringLiteral("http:///nohost.jpg"))}) {
        SCOPED_TRACE(bad.toString().toStdString());
        ImageView view;
        Outcome out;
        kit::setImageWithURL(&view, bad, placeholder(), 0, nullptr, record(out));
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.error ? out.error->code : 0, kit::urlerror::BadURL);
        EXPECT_EQ(view.image().size(), QSizeF(10, 10));
    }
    EXPECT_TRUE(gets().isEmpty());
}

namespace {

// A row picture: 100 x 85 points, filled by the picture.
std::unique_ptr<ImageView> rowPicture()
{
    auto view = std::make_unique<ImageView>(QRectF(0, 0, 100, 85));
    view->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    kit::setDecodesForShownSize(view.get(), true);
    return view;
}

}  // namespace

TEST_F(ImageLoaderTest, AViewThatFitsItsPictureGetsItDecodedForItsSize)
{
    const QString path = QStringLiteral("upload/housetype/3_large.jpg");  // 800 x 600
    auto first = rowPicture();
    const double ratio = std::max(1.0, first->devicePixelRatioF());
    Outcome out;
    int progressCalls = 0;
    kit::setImageWithURL(
        first.get(), url(path), placeholder(), 0, [&](qint64, qint64) { ++progressCalls; }, record(out));
    EXPECT_EQ(first->image().size(), QSizeF(10, 10));
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_FALSE(out.error.has_value());
    EXPECT_GT(progressCalls, 0);
    // Enough pixels to cover the view, far fewer than the picture's; its size in points is its own.
    const QImage& pixels = first->image().pixels();
    const double scale = std::max(100 * ratio / 800, 85 * ratio / 600);
    EXPECT_EQ(pixels.size(), QSize(static_cast<int>(std::ceil(800 * scale)), static_cast<int>(std::ceil(600 * scale))));
    EXPECT_NEAR(first->image().size().width(), 800, 1);
    EXPECT_NEAR(first->image().size().height(), 600, 1);

    // Another row gets it from memory; a view of the same size not told to decode for it (one
    // that zooms) is not handed the small one, it is decoded again from the disk.
    auto second = rowPicture();
    Outcome again;
    kit::setImageWithURL(second.get(), url(path), placeholder(), 0, nullptr, record(again));
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(again.cacheType, ImageCacheType::Memory);
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(loader().diskCachePath(url(path))); }));
    ImageView whole(QRectF(0, 0, 100, 85));
    whole.setContentMode(kit::View::ContentMode::ScaleAspectFill);
    Outcome full;
    kit::setImageWithURL(&whole, url(path), placeholder(), 0, nullptr, record(full));
    ASSERT_TRUE(pumpUntil([&] { return full.done(); }));
    EXPECT_EQ(full.cacheType, ImageCacheType::Disk);
    EXPECT_EQ(whole.image().pixels().size(), QSize(800, 600));
    EXPECT_EQ(getsOf(path), 1);
}

TEST_F(ImageLoaderTest, APhotoStoredSidewaysIsDecodedUprightJustLargeEnoughToCover)
{
    // 800 x 600 as stored, its left half red and its right half blue, with the EXIF orientation
    // of a phone held upright: shown turned a quarter clockwise, 600 x 800 with red on top.
    QImage stored(800, 600, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter(&stored).fillRect(0, 0, 400, 600, Qt::red);
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&jpeg, "JPEG", 95));
    const QByteArray exif = QByteArray::fromHex("ffe10022"
                                                "457869660000"  // "Exif"
                                                "4d4d002a00000008"  // big-endian TIFF, first directory at 8
                                                "0001"
                                                "011200030000000100060000"  // orientation 6
                                                "00000000");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("upright.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg.data().first(2) + exif + jpeg.data().sliced(2));
    file.close();

    std::optional<QImage> loaded;
    loader().load(
        QUrl::fromLocalFile(path), QSize(200, 170), 0, nullptr,
        [&](const QImage& image, const std::optional<kit::Error>&, ImageCacheType, const QUrl&) { loaded = image; });
    ASSERT_TRUE(pumpUntil([&] { return loaded.has_value(); }));
    // Upright 600 x 800 covering 200 x 170: a third of its size, 200 x 267.
    EXPECT_EQ(loaded->size(), QSize(200, 267));
    EXPECT_NEAR(loaded->deviceIndependentSize().width(), 600, 1);
    EXPECT_NEAR(loaded->deviceIndependentSize().height(), 800, 1.5);
    const auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 &&
            std::abs(qBlue(a) - b.blue()) < 40;
    };
    EXPECT_TRUE(near(loaded->pixel(100, 20), Qt::red));
    EXPECT_TRUE(near(loaded->pixel(100, 246), Qt::blue));
}

TEST_F(ImageLoaderTest, ASizedLoadCancelledOrLeftByItsViewIsNeverReported)
{
    // The download is held up, so each load is stopped while it runs; the decoding that follows
    // a download nobody wants any more must not reach a view either.
    const QString path = QStringLiteral("upload/avatar/2_large.jpg");
    for (const bool deleteView : {false, true}) {
        SCOPED_TRACE(deleteView ? "view deleted" : "load cancelled");
        server().reset();
        loader().clearMemory();
        bool cleared = false;
        loader().clearDisk([&] { cleared = true; });
        ASSERT_TRUE(pumpUntil([&] { return cleared; }));
        server().injectFault(path, SampleServer::Fault::Delay, 1, SampleServer::kHeldSeconds);
        auto view = rowPicture();
        auto keeper = rowPicture();
        Outcome out, other;
        kit::setImageWithURL(view.get(), url(path), placeholder(), 0, nullptr, record(out));
        // A second caller keeps the download going to its end, through the decoding.
        kit::setImageWithURL(keeper.get(), url(path), placeholder(), 0, nullptr, record(other));
        // Both have looked in the disk cache (its worker takes its work in order) and so wait on
        // the one download: the first to find nothing there may start it before the second has.
        bool looked = false;
        loader().hasDiskCache([&](bool) { looked = true; });
        ASSERT_TRUE(pumpUntil([&] { return looked; }));
        ASSERT_TRUE(pumpUntil([&] { return getsOf(path) == 1; }));
        if (deleteView)
            view.reset();
        else
            kit::cancelCurrentImageLoad(view.get());
        server().advanceClock(SampleServer::kHeldSeconds);
        ASSERT_TRUE(pumpUntil([&] { return other.done(); }));
        ASSERT_TRUE(kit::testing::settleWorkers());
        EXPECT_EQ(out.calls, 0);
        if (view) {
            EXPECT_EQ(view->image().size(), QSizeF(10, 10));
        }
        EXPECT_FALSE(other.error.has_value());
        EXPECT_EQ(getsOf(path), 1);
    }
}

TEST_F(ImageLoaderTest, LocalFilesAreReadAndDecodedOffTheMainThread)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QUrl saved = QUrl::fromLocalFile(folder.filePath(QStringLiteral("saved.jpg")));
    const QUrl text = QUrl::fromLocalFile(folder.filePath(QStringLiteral("note.jpg")));
    QFile note(text.toLocalFile());
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    note.close();

    struct Case {
        const char* name;
        QUrl url;
        int code;
    };
    for (const Case& c : {Case{"missing", saved, kit::urlerror::FileDoesNotExist},
                          Case{"not a picture", text, kit::urlerror::CannotDecodeContentData}}) {
        SCOPED_TRACE(c.name);
        auto view = rowPicture();
        Outcome out;
        kit::setImageWithURL(view.get(), c.url, placeholder(), 0, nullptr, record(out));
        EXPECT_EQ(out.calls, 0);
        ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
        ASSERT_TRUE(out.error.has_value());
        EXPECT_EQ(out.error->code, c.code);
        EXPECT_EQ(view->image().size(), QSizeF(10, 10));
    }

    // Written afterwards, the file loads: a failed local read is not remembered. The call
    // returns before the file is read.
    QFile file(saved.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(served(QStringLiteral("upload/house/1_small.jpg")));
    file.close();
    auto view = rowPicture();
    Outcome out;
    kit::setImageWithURL(view.get(), saved, placeholder(), 0, nullptr, record(out));
    EXPECT_EQ(out.calls, 0);
    EXPECT_EQ(view->image().size(), QSizeF(10, 10));
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_FALSE(out.error.has_value());
    EXPECT_NEAR(view->image().size().width(), 320, 1);
    // Nothing was downloaded, and the disk cache holds no copy of a local file.
    diskDone();
    EXPECT_TRUE(gets().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(loader().diskCachePath(saved)));
}

namespace {

// A server of the test's own on loopback: each path answered with the bytes given for it (any
// other with 404), one request a connection.
class PictureServer {
public:
    explicit PictureServer(QHash<QByteArray, QByteArray> pictures) : pictures_(std::move(pictures))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    const QByteArray path = request->split(' ').value(1);
                    ++asked_[path];
                    const auto found = pictures_.constFind(path);
                    const bool known = found != pictures_.cend();
                    const QByteArray body = known ? *found : QByteArray();
                    socket->write(QByteArray(known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                                  "Content-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path)));
    }
    int asked(const char* path) const { return asked_.value(path); }

private:
    QTcpServer server_;
    QHash<QByteArray, QByteArray> pictures_;
    QHash<QByteArray, int> asked_;
};

QByteArray png(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return buffer.data();
}

// Fifty thousand scans over a megapixel, 600 KB: most of a minute to decode without a limit.
QByteArray manyScans(bool grey)
{
    using picturetest::flat;
    return picturetest::withScans(
        picturetest::jpeg(flat(1024, 1024, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32), true), 50000);
}

}  // namespace

TEST_F(ImageLoaderTest, PicturesPastTheDecodingBoundsFailAsBrokenOnesAndAreCachedNowhere)
{
    using picturetest::announcing;
    // 2100 x 2100, four and a half megapixels: a PNG is decoded whole before it is reduced.
    const QByteArray largePng = png(picturetest::flat(2100, 2100));
    PictureServer hostile({
        {"/scans.jpg", manyScans(false)},
        {"/grey-scans.jpg", manyScans(true)},
        {"/huge.jpg", announcing(60000, 60000)},
        {"/huge-grey.jpg", announcing(60000, 60000, true)},
        {"/large-grey.jpg", announcing(9000, 9000, true)},
        {"/large.png", largePng},
        {"/large-whole.png", largePng},
    });
    const struct {
        const char* name;
        const char* path;
        bool row;  // shown as a row's picture, 100 x 85 points; otherwise whole
    } cases[] = {
        {"50,000 scans", "/scans.jpg", false},
        {"50,000 scans of a grey picture, for Qt's reader", "/grey-scans.jpg", true},
        {"60,000 x 60,000 in a few hundred bytes, for a row", "/huge.jpg", true},
        {"60,000 x 60,000 grey, for Qt's reader, for a row", "/huge-grey.jpg", true},
        // 81 megapixels: within what Qt's reader would allocate by itself.
        {"9,000 x 9,000 grey, for Qt's reader, whole", "/large-grey.jpg", false},
        {"four and a half megapixels of PNG for a row", "/large.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl address = hostile.url(c.path);
        auto view = c.row ? rowPicture() : std::make_unique<ImageView>(QRectF(0, 0, 100, 85));
        Outcome out;
        {
            const picturetest::LargestAllocation watch;
            kit::setImageWithURL(view.get(), address, placeholder(), 0, nullptr, record(out));
            ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
            // The download, not the pixels it announces.
            if (picturetest::LargestAllocation::available()) {
                EXPECT_LT(watch.bytes(), 16 << 20);
            }
        }
        ASSERT_TRUE(out.error.has_value());
        EXPECT_EQ(out.error->code, kit::urlerror::CannotDecodeContentData);
        EXPECT_EQ(view->image().size(), QSizeF(10, 10));
        diskDone();
        EXPECT_FALSE(QFileInfo::exists(loader().diskCachePath(address)));
        EXPECT_TRUE(loader().imageFromMemoryCache(address).isNull());
        // Nor kept in memory at the size it was shown: tried again, it is downloaded again.
        Outcome again;
        kit::setImageWithURL(view.get(), address, placeholder(), ImageLoader::RetryFailed, nullptr, record(again));
        ASSERT_TRUE(pumpUntil([&] { return again.done(); }));
        EXPECT_EQ(again.error ? again.error->code : 0, kit::urlerror::CannotDecodeContentData);
        EXPECT_EQ(hostile.asked(c.path), 2);
    }

    // The same PNG shown whole is a picture like any other.
    ImageView whole(QRectF(0, 0, 100, 85));
    Outcome out;
    kit::setImageWithURL(&whole, hostile.url("/large-whole.png"), placeholder(), 0, nullptr, record(out));
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_FALSE(out.error.has_value());
    EXPECT_EQ(whole.image().size(), QSizeF(2100, 2100));
}

TEST_F(ImageLoaderTest, HostilePicturesHoldUpNeitherOtherPicturesNorTheSharedPool)
{
    // Every thread of Qt's shared pool, which Qt's own drawing waits on, is held until the end:
    // pictures decode on kit's own threads, so they load all the same.
    QThreadPool* shared = QThreadPool::globalInstance();
    QSemaphore holding;
    QSemaphore release;
    struct Releaser {
        QSemaphore& release;
        int threads;
        ~Releaser()
        {
            release.release(threads);
            QThreadPool::globalInstance()->waitForDone();
        }
    } releaser{release, shared->maxThreadCount()};
    for (int i = 0; i < releaser.threads; ++i) {
        shared->start([&] {
            holding.release();
            release.acquire();
        });
    }
    holding.acquire(releaser.threads);

    // Ten hostile pictures, as ten rows of a list might ask for, among pictures from the server.
    QHash<QByteArray, QByteArray> pictures;
    const QByteArray scans[] = {manyScans(false), manyScans(true)};
    const QByteArray huge[] = {picturetest::announcing(60000, 60000), picturetest::announcing(60000, 60000, true)};
    for (int i = 0; i < 5; ++i) {
        pictures.insert("/scans-" + QByteArray::number(i) + ".jpg", scans[i % 2]);
        pictures.insert("/huge-" + QByteArray::number(i) + ".jpg", huge[i % 2]);
    }
    PictureServer hostile(pictures);
    std::vector<std::unique_ptr<ImageView>> views;
    std::vector<Outcome> refused(pictures.size());
    std::vector<Outcome> loaded(6);
    int next = 0;
    for (auto i = pictures.cbegin(); i != pictures.cend(); ++i) {
        views.push_back(rowPicture());
        kit::setImageWithURL(views.back().get(), hostile.url(i.key().constData()), placeholder(), 0, nullptr,
                             record(refused[next++]));
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        views.push_back(rowPicture());
        kit::setImageWithURL(views.back().get(), url(QStringLiteral("upload/house/%1_small.jpg").arg(13 + i)),
                             placeholder(), 0, nullptr, record(loaded[i]));
    }
    const auto done = [](const std::vector<Outcome>& outcomes) {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done(); });
    };
    ASSERT_TRUE(pumpUntil([&] { return done(refused) && done(loaded); }));
    for (const Outcome& out : refused)
        EXPECT_EQ(out.error ? out.error->code : 0, kit::urlerror::CannotDecodeContentData);
    for (const Outcome& out : loaded) {
        EXPECT_FALSE(out.error.has_value());
        EXPECT_FALSE(out.image.isNull());
    }
}

// Whatever a picture's server does, its download ends once, within its deadline, and gives its
// place to the next picture: two hostile downloads fill both places, and a good picture asked
// for after them still arrives.
TEST_F(ImageLoaderTest, EveryHostileServerEndsItsDownloadOnceAndFreesItsPlace)
{
    loader().setDownloadTimeout(0.4);
    loader().setDownloadDeadline(2.0);
    QTcpServer hostile;
    ASSERT_TRUE(hostile.listen(QHostAddress::LocalHost));
    QObject::connect(&hostile, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = hostile.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                const QByteArray request = socket->readAll();
                if (request.contains("/mute"))
                    return;
                if (request.contains("/empty")) {
                    socket->write("HTTP/1.1 204 No Content\r\nTransfer-Encoding: chunked\r\n\r\n");
                } else if (request.contains("/loop")) {
                    socket->write("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
                } else {
                    // 2.5 KB a second, above the floor on the rate, for longer than the deadline.
                    auto* timer = new QTimer(socket);
                    QObject::connect(timer, &QTimer::timeout, socket,
                                     [socket] { socket->write(QByteArray(256, 'x')); });
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 1000000\r\n\r\n");
                    timer->start(100);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    const quint16 refusedPort = kit::testing::closedPort();
    const QString root = QStringLiteral("http://127.0.0.1:%1").arg(hostile.serverPort());
    struct Case {
        const char* name;
        QString address;
        int code;
    };
    const std::vector<Case> cases = {
        {"unreachable", QStringLiteral("http://255.255.255.255/a.jpg"), kit::urlerror::CannotConnectToHost},
        {"refused", QStringLiteral("http://127.0.0.1:%1/a.jpg").arg(refusedPort), kit::urlerror::CannotConnectToHost},
        {"silent", root + "/mute.jpg", kit::urlerror::TimedOut},
        {"trickling", root + "/slow.jpg", kit::urlerror::TimedOut},
        {"a 204 that says chunked", root + "/empty.jpg", kit::urlerror::CannotDecodeContentData},
        {"a redirect loop", root + "/loop", kit::urlerror::HTTPTooManyRedirects},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        Outcome first, second, good;
        ImageView a, b, third;
        kit::setImageWithURL(&a, QUrl(c.address + "?1"), placeholder(), 0, nullptr, record(first));
        kit::setImageWithURL(&b, QUrl(c.address + "?2"), placeholder(), 0, nullptr, record(second));
        kit::setImageWithURL(&third, url(QStringLiteral("upload/house/%1_tiny.jpg").arg(12 + round)), placeholder(), 0,
                             nullptr, record(good));
        ASSERT_TRUE(pumpUntil([&] { return good.done(); }));
        ASSERT_TRUE(pumpUntil([&] { return first.done() && second.done(); }));
        ASSERT_TRUE(settle());
        EXPECT_FALSE(good.error.has_value());
        for (const Outcome* out : {&first, &second}) {
            EXPECT_EQ(out->calls, 1);
            ASSERT_TRUE(out->error.has_value());
            EXPECT_EQ(out->error->code, c.code) << out->error->localizedDescription.toStdString();
        }
        EXPECT_EQ(a.image().size(), QSizeF(10, 10));
    }
}

// Two pictures dripped a byte at a time hold both places only for the download's time-out, not
// until their deadline: below a kilobyte a second for that long, a download gives up its place,
// and a good picture asked for after them arrives. The deadline is an hour here, so only the
// floor on the rate ends the drips before the hang guard would.
TEST_F(ImageLoaderTest, DrippingPicturesGiveUpTheirPlacesAfterTheTimeOut)
{
    loader().setDownloadTimeout(1.0);
    loader().setDownloadDeadline(3600.0);
    QTcpServer dripping;
    ASSERT_TRUE(dripping.listen(QHostAddress::LocalHost));
    QObject::connect(&dripping, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = dripping.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 100000\r\n\r\n");
                auto* drip = new QTimer(socket);
                QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
                drip->start(100);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(dripping.serverPort());
    Outcome first, second, good;
    ImageView a, b, c;
    kit::setImageWithURL(&a, QUrl(root + "1.jpg"), placeholder(), 0, nullptr, record(first));
    kit::setImageWithURL(&b, QUrl(root + "2.jpg"), placeholder(), 0, nullptr, record(second));
    kit::setImageWithURL(&c, url(QStringLiteral("upload/house/20_tiny.jpg")), placeholder(), 0, nullptr, record(good));
    ASSERT_TRUE(pumpUntil([&] { return good.done(); }));
    EXPECT_FALSE(good.error.has_value());
    ASSERT_TRUE(pumpUntil([&] { return first.done() && second.done(); }));
    for (const Outcome* out : {&first, &second}) {
        ASSERT_TRUE(out->error.has_value());
        EXPECT_EQ(out->error->code, kit::urlerror::TimedOut);
    }
}
