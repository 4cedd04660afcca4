// The pictures the seed draws and the route that serves them: sizes per suffix, what a client
// may cache, what a missing or malformed address gets, and that nothing outside the picture
// folder can be reached.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"
#include "server/data/PictureSeed.h"
#include "server/routes/PictureRoutes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quvan::server;
using namespace servertest;
using kit::testing::SampleServer;

namespace {

QString address(PictureKind kind, int number, QStringView suffix)
{
    return PictureSeed::fileName(kind, number, suffix);
}

// Standard deviation of the luminance: a flat or nearly flat picture scores close to 0.
double luminanceSpread(const QImage& image)
{
    // Grayscale8 holds one byte per pixel, so line[x] below is the luminance of pixel x. Scan
    // lines may be padded at their end, which is why the loops go by width and fetch each line
    // afresh.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0, squares = 0;
    const double n = static_cast<double>(grey.width()) * grey.height();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            sum += line[x];
            squares += static_cast<double>(line[x]) * line[x];
        }
    }
    const double mean = sum / n;
    // The variance is the mean of the squares less the square of the mean: half black and half
    // white gives 32512.5 - 16256.25, a spread of 127.5. Rounding can push a flat picture's
    // variance just under 0, where sqrt would yield NaN, hence the max. An image without pixels
    // divides 0 by 0, and max(0.0, NaN) returns its first argument, so it scores 0 too.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

}  // namespace

TEST(PictureSeed, EveryObjectIdNamesAPictureThatExists)
{
    struct Case {
        PictureKind kind;
        qint64 id;
        const char16_t* path;
    };
    const Case cases[] = {
        {PictureKind::Building, 1, u"/upload/house/1.jpg"},
        {PictureKind::Building, 24, u"/upload/house/24.jpg"},
        {PictureKind::Building, 25, u"/upload/house/1.jpg"},
        {PictureKind::FloorPlan, 2, u"/upload/housetype/2.jpg"},
        {PictureKind::Avatar, 13, u"/upload/avatar/1.jpg"},
        {PictureKind::Banner, 6, u"/upload/banner/6.jpg"},
        {PictureKind::ShowFlat, 9, u"/upload/showflat/showflat-1.jpg"},
    };
    // Pictures are numbered from 1 and ids wrap round them: building 24 is the last picture and 25
    // starts again at 1.
    for (const Case& c : cases)
        EXPECT_EQ(PictureSeed::pathFor(c.kind, c.id), QString::fromUtf16(c.path)) << c.id;

    // Odd ids still land inside each kind's pictures.
    for (const PictureKind kind : PictureSeed::kKinds) {
        // A plain (id - 1) % count + 1 fails on these: a remainder in C++ takes the sign of the
        // dividend, so with 24 pictures id -1 would give -1, and taking 1 from the smallest qint64
        // overflows.
        for (const qint64 id : {qint64(0), qint64(-1), qint64(-25), std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max()}) {
            const QString path = PictureSeed::pathFor(kind, id);
            // "showflat-1.jpg" loses its extension and then everything up to the dash, leaving
            // "1". "24.jpg" has no dash, and section then returns the whole "24".
            const QString number = path.section(u'/', -1).section(u'.', 0, 0).section(u'-', -1);
            bool ok = false;
            const int n = number.toInt(&ok);
            EXPECT_TRUE(ok && n >= 1 && n <= PictureSeed::count(kind)) << qPrintable(path);
        }
    }
}

// An article's second picture shows what its first one does: an article picture stays in its
// topic, whose pictures it goes round.
TEST(PictureSeed, CompanionPicturesKeepTheSubject)
{
    for (const ArticleTopic topic : {ArticleTopic::Buying, ArticleTopic::Market, ArticleTopic::Policy}) {
        QSet<QString> seen;
        QString path = PictureSeed::articlePath(topic, 0);
        // Following companion for as many steps as the topic has pictures must meet each of them
        // once. A shorter cycle would repeat an address and leave the set too small.
        for (int n = 0; n < PictureSeed::kArticlesPerTopic; ++n) {
            seen << path;
            const int number = path.section(u'/', -1).section(u'.', 0, 0).toInt();
            const int next = PictureSeed::companion(PictureKind::Article, number);
            EXPECT_NE(next, number);
            // Article pictures are numbered from 1 in blocks, one block per topic in the order of
            // the enum's values. Were a block 8 long, 1 to 8 would give 0 and 9 to 16 would give
            // 1; without the - 1, picture 8 would fall to the next topic.
            EXPECT_EQ((next - 1) / PictureSeed::kArticlesPerTopic, static_cast<int>(topic)) << next;
            path = PictureSeed::path(PictureKind::Article, next);
        }
        EXPECT_EQ(seen.size(), PictureSeed::kArticlesPerTopic);
        for (const qint64 id : {qint64(-7), qint64(5), std::numeric_limits<qint64>::max()})
            EXPECT_TRUE(seen.contains(PictureSeed::articlePath(topic, id))) << id;
    }
    EXPECT_EQ(PictureSeed::companion(PictureKind::Building, PictureSeed::count(PictureKind::Building)), 1);
}

TEST(PictureSeed, PicturesAreDrawnTheSameEveryTimeAndAreNotBlank)
{
    for (const PictureKind kind : PictureSeed::kKinds) {
        // Picture 3 is drawn here and again after picture 4, and whole images are compared, so
        // anything one drawing leaves behind for the next shows up as a difference.
        const QImage first = PictureSeed::draw(kind, 3, 320);
        EXPECT_EQ(first.size(), QSize(320, PictureSeed::heightFor(kind, 320)));
        // Another picture drawn in between leaves the allocator handing out other addresses.
        EXPECT_NE(first, PictureSeed::draw(kind, 4, 320)) << qPrintable(PictureSeed::folderName(kind));
        EXPECT_EQ(first, PictureSeed::draw(kind, 3, 320)) << qPrintable(PictureSeed::folderName(kind));
        EXPECT_GT(luminanceSpread(first), 20.0) << qPrintable(PictureSeed::folderName(kind));
    }
}

TEST(PictureRoutes, EverySizeIsServedAtItsWidth)
{
    for (const PictureKind kind : PictureSeed::kKinds) {
        for (const PictureSeed::Variant& variant : PictureSeed::variants(kind)) {
            // The first and the last number stand for the range, where a seed that stops one short
            // would show.
            for (const int number : {1, PictureSeed::count(kind)}) {
                const QString path = address(kind, number, variant.suffix);
                const HttpResult picture = request("GET", path);
                ASSERT_EQ(picture.status, 200) << qPrintable(path);
                EXPECT_EQ(picture.contentType, "image/jpeg");
                // A body that does not decode gives a null image of size 0 x 0, so the size check
                // also catches broken data behind a correct content type.
                const QImage image = QImage::fromData(picture.body, "JPG");
                EXPECT_EQ(image.size(), QSize(variant.width, PictureSeed::heightFor(kind, variant.width)))
                    << qPrintable(path);
            }
        }
        // A plain address is the largest size; one past the last picture is missing.
        const HttpResult plain = request("GET", address(kind, 2, u""));
        EXPECT_EQ(plain.status, 200);
        EXPECT_EQ(plain.body, request("GET", address(kind, 2, u"_large")).body);
        EXPECT_EQ(request("GET", address(kind, PictureSeed::count(kind) + 1, u"_small")).status, 404);
    }
    // The widths follow the app's size table: kinds 1-3 and kind 4.
    EXPECT_EQ(PictureSeed::variants(PictureKind::Building)[1].width, 320);
    // Both width checks pick the variant by position, so they hold the order of the sizes as well
    // as the widths.
    EXPECT_EQ(PictureSeed::variants(PictureKind::Avatar)[3].width, 600);
    // The seed module put the files where the route reads them.
    EXPECT_TRUE(QFile::exists(PictureSeed::folderIn(SampleServer::shared().dataDirectory()) +
                              QStringLiteral("/upload/housetype/24_tiny.jpg")));
}

TEST(PictureRoutes, ClientsMayKeepPicturesAndRevalidateThem)
{
    // Doubled slashes, as clients that join a root ending in "/" with a path starting with one send.
    const HttpResult picture = request("GET", QStringLiteral("/upload//house/5_small.jpg"));
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.header("Cache-Control"), PictureRoutes::kCacheControl);
    const QByteArray etag = picture.header("ETag");
    EXPECT_FALSE(etag.isEmpty());
    EXPECT_TRUE(picture.header("Last-Modified").endsWith(" GMT"));

    // The tag came from the address with doubled slashes and goes back, unchanged, with the plain
    // one: both spellings must yield the same tag for this to be a 304.
    const RawExchange revalidate =
        raw("GET /upload/house/5_small.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\nIf-None-Match: " + etag +
            "\r\nConnection: close\r\n\r\n");
    QList<RawAnswer> answers = splitAnswers(revalidate.received);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].status, 304);
    EXPECT_TRUE(answers[0].body.isEmpty());
    // Nothing may follow the blank line that ends the headers. A 304 has no body, and on a
    // connection kept open stray bytes would be read as the start of the next answer.
    EXPECT_TRUE(revalidate.received.endsWith("\r\n\r\n"));

    // HEAD must declare the length that GET sends, here the size of the body fetched above, while
    // sending no body itself.
    const RawExchange head =
        raw("HEAD /upload/house/5_small.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    answers = splitAnswers(head.received);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].declaredLength, picture.body.size());
    EXPECT_TRUE(answers[0].body.isEmpty());

    const HttpResult post = request("POST", QStringLiteral("upload/house/5_small.jpg"), "a=1");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.header("Allow"), "GET, HEAD");

    // API replies stay uncacheable.
    EXPECT_EQ(servertest::post(QStringLiteral("test")).header("Cache-Control"), "no-store");
}

TEST(PictureRoutes, OnlyPictureFilesInsideTheFolderAreServed)
{
    // A folder made by hand, asked through fileFor without HTTP. The files stay empty, since only
    // names and places decide here.
    QTemporaryDir dir;
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures + QStringLiteral("/upload/house")));
    for (const char* name : {"1_large.jpg", "2_small.jpg", "3_large.png"}) {
        QFile f(pictures + QStringLiteral("/upload/house/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The link's name is as well formed as its neighbours', so its target outside the folder is
    // the one thing that can rule it out.
    QFile secret(dir.filePath(QStringLiteral("secret_large.jpg")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(secret.fileName(), pictures + QStringLiteral("/upload/house/out_large.jpg")));
    const PictureRoutes routes(pictures);
    // Expected paths start from the canonical folder because fileFor returns resolved paths, and
    // the temporary directory may itself lie behind a link. The folder has to exist by now:
    // canonicalFilePath is empty for a missing one.
    const QString house = QFileInfo(pictures).canonicalFilePath() + QStringLiteral("/upload/house/");

    struct Case {
        const char16_t* path;
        const char16_t* served;  // in upload/house; nullptr: nothing
    };
    const Case cases[] = {
        {u"upload/house/1_large.jpg", u"1_large.jpg"},
        {u"/upload//house/1_large.jpg", u"1_large.jpg"},
        {u"upload/house/1.jpg", u"1_large.jpg"},  // plain address: the largest size
        {u"upload/house/3.png", u"3_large.png"},
        {u"upload/house/2.jpg", nullptr},  // no largest size to fall back to
        {u"upload/house/2_small.jpg", u"2_small.jpg"},
        {u"upload/house/2_tiny.jpg", nullptr},
        {u"upload/house/1_large.JPG", nullptr},
        {u"upload/house/1_large.txt", nullptr},
        {u"upload/house/out_large.jpg", nullptr},  // a link that leads out
        {u"upload/house/../house/1_large.jpg", nullptr},
        {u"upload/./house/1_large.jpg", nullptr},
        {u"upload/house/.1_large.jpg", nullptr},
        {u"upload/house\\1_large.jpg", nullptr},
        {u"upload/house/1_large.jpg/x.jpg", nullptr},
        {u"upload/1_large.jpg", nullptr},
        {u"upload/house/", nullptr},
        {u"Upload/house/1_large.jpg", nullptr},
        {u"house/1_large.jpg", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        const QString expected = c.served ? house + QString::fromUtf16(c.served) : QString();
        EXPECT_EQ(routes.fileFor(path), expected) << qPrintable(path);
    }
    // This case stands outside the table because fromUtf16 on a plain pointer stops at the first
    // NUL and would drop the very character under test.
    EXPECT_EQ(routes.fileFor(QString(QStringLiteral("upload/house/1_large.jpg") + QChar(u'\0'))), QString());
    EXPECT_EQ(PictureRoutes(dir.filePath(QStringLiteral("missing"))).fileFor(u"upload/house/1_large.jpg"), QString());
}

TEST(PictureRoutes, NothingEscapesThePictureFolderOverHttp)
{
    // Raw bytes, so that no client tidies the path first. quvan.db sits two folders above
    // upload/: any escape would find it.
    const char* paths[] = {
        "/upload/../../quvan.db",
        "/upload/%2e%2e/%2e%2e/quvan.db",
        "/upload/house/..%2f..%2f..%2fquvan.db",
        "/upload/house/%252e%252e/quvan.db",
        "/upload/house/..\\..\\..\\quvan.db",
        "/upload/house/1_large.jpg%00.png",
        "/upload/house/1_huge.jpg",
        "/upload/house/999_large.jpg",
        "/upload//etc/passwd",
        "/upload/",
    };
    // %2e is a dot and %2f a slash, so these paths turn into climbs once decoded. %252e decodes to
    // the text %2e and must stay that text; decoding twice would make it a dot again.
    for (const char* path : paths) {
        const QList<RawAnswer> answers = rawGet(path);
        ASSERT_EQ(answers.size(), 1) << path;
        EXPECT_EQ(answers[0].status, 404) << path;
        // An SQLite file starts with these words, and "root:" is what a password file would show,
        // so the body is checked as well as the status.
        EXPECT_FALSE(answers[0].body.startsWith("SQLite format")) << path;
        EXPECT_FALSE(answers[0].body.contains("root:")) << path;
    }
    // An ordinary picture still answers, so the 404s above are not owed to an empty folder or a
    // stopped server.
    EXPECT_EQ(request("GET", QStringLiteral("upload/house/1_large.jpg")).status, 200);
}

TEST(PictureRoutes, TestHooksLogPictureRequestsAndPlayFaultsOnThem)
{
    SampleServer& server = SampleServer::shared();
    // The server is shared with the other tests; the count of 2 below holds only if the log starts
    // empty here.
    server.reset();
    const QString path = QStringLiteral("upload/banner/2_medium.jpg");
    // The fault is used up by one request: the first gets the HTML page, the second the real
    // picture.
    server.injectFault(path, SampleServer::Fault::NotJson);
    const HttpResult broken = request("GET", path);
    EXPECT_EQ(broken.status, 200);
    EXPECT_TRUE(broken.contentType.startsWith("text/html"));
    // A faulty answer carries neither a lifetime nor a tag, or a client could keep the HTML page
    // in the picture's place.
    EXPECT_EQ(broken.header("Cache-Control"), "no-store");
    EXPECT_TRUE(broken.header("ETag").isEmpty());

    const HttpResult picture = request("GET", path);
    EXPECT_EQ(picture.contentType, "image/jpeg");
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());

    // The log has the faulted request as well as the good one, in order, and gives the path a
    // leading slash although the request was made without it.
    const kit::Value log = server.requests();
    ASSERT_EQ(log.count(), 2);
    EXPECT_EQ(log.at(0)["method"].toString(), "GET");
    EXPECT_EQ(log.at(1)["path"].toString(), QStringLiteral("/") + path);
}
