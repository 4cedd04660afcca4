// Sized picture addresses, the image view's loading of them, the picture file cache under
// Documents/SAVE_IMG and the small image helpers.
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Helpers/QVImageUtil.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Style/UIImageExtensions.h"
#include "kit/foundation/Dispatch.h"
#include "kit/net/ImageLoader.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>

using kit::testing::pumpUntil;
using kit::testing::SampleServer;
using kit::testing::settleWorkers;

namespace {

// One server object is used by the whole program, so its request log and injected faults outlive a
// test unless reset, which PictureTest::SetUp does before each of its tests.
SampleServer& server()
{
    return SampleServer::shared();
}

// The path is given without its leading slash, which is added here before comparing with the log.
// Sizes are part of the file name, so 3_large.jpg and 3_small.jpg are counted apart.
qsizetype getsOf(const QString& path)
{
    const kit::Value log = server().requests();
    qsizetype n = 0;
    // The whole condition is a bool, so each entry adds 1 when both method and path match and 0
    // otherwise.
    for (qsizetype i = 0; i < log.count(); ++i)
        n += log.at(i)["method"].toString() == u"GET" && log.at(i)["path"].toString() == u'/' + path;
    return n;
}

// Reads the picture from the server's own folder on disk rather than over HTTP, so using it to get
// expected bytes leaves no entry in the request log that getsOf counts. A file that can't be
// opened gives an empty array.
QByteArray served(const QString& path)
{
    QFile file(server().dataDirectory() + QStringLiteral("/pictures/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(QVImageUtil, SizeAndRatioKindPickTheNearestWidth)
{
    // size -> suffix for ratio kinds 1-3 and for kind 4, as the size table gives them.
    struct Row {
        qint32 size;
        const char* wide;
        const char* kind4;
    };
    // Kind 4 has narrower pictures, so the same size reaches a bigger suffix sooner: size 3 is
    // still _tiny for kinds 1 to 3 but already _small for kind 4. Outside 1 to 12 the two ends
    // differ: 0 and anything above 12 give _large, while negative sizes give _tiny.
    const Row rows[] = {
        {1, "_tiny", "_tiny"},
        {2, "_tiny", "_tiny"},
        {3, "_tiny", "_small"},
        {4, "_small", "_small"},
        {5, "_small", "_medium"},
        {6, "_small", "_medium"},
        {7, "_medium", "_medium"},
        {8, "_medium", "_large"},
        {9, "_medium", "_large"},
        {10, "_large", "_large"},
        {11, "_large", "_large"},
        {12, "_large", "_large"},
        {0, "_large", "_large"},
        {13, "_large", "_large"},
        {-1, "_tiny", "_tiny"},
        {std::numeric_limits<qint32>::min(), "_tiny", "_tiny"},
        {std::numeric_limits<qint32>::max(), "_large", "_large"},
    };
    // The address is only taken apart and rebuilt as text here, so the host is never contacted.
    const QString base = QStringLiteral("http://img.example.com/pic/a");
    const QString url = base + QStringLiteral(".jpg");
    auto sized = [&](const char* suffix) -> QString { return base + QLatin1String(suffix) + QStringLiteral(".jpg"); };
    for (const Row& row : rows) {
        for (const qint32 ratio : {1, 2, 3})
            EXPECT_EQ(QVImageUtil::getActImageUrl(url, row.size, ratio), sized(row.wide)) << row.size << " " << ratio;
        EXPECT_EQ(QVImageUtil::getActImageUrl(url, row.size, 4), sized(row.kind4)) << row.size;
        // A kind without widths always gets the smallest.
        for (const qint32 ratio : {0, 5, -1})
            EXPECT_EQ(QVImageUtil::getActImageUrl(url, row.size, ratio), sized("_tiny")) << row.size << " " << ratio;
    }
    // The result is an optional, so this comparison holds only if a value is present and all four
    // widths match. Kind 0 has no widths and gives an empty optional.
    EXPECT_EQ(QVImageUtil::getActSizes(2), (std::array<int, 4>{160, 320, 480, 800}));
    EXPECT_EQ(QVImageUtil::getActSizes(4), (std::array<int, 4>{120, 240, 360, 600}));
    EXPECT_FALSE(QVImageUtil::getActSizes(0).has_value());
    // The order matters: positions 0 to 3 line up with the four widths above and with the index
    // that convertUrl takes.
    EXPECT_EQ(QVImageUtil::getStringSuffix(),
              QStringList({QStringLiteral("_tiny"), QStringLiteral("_small"), QStringLiteral("_medium"),
                           QStringLiteral("_large")}));
}

TEST(QVImageUtil, TheSuffixGoesBeforeTheFileNamesOwnExtensionOnly)
{
    struct Row {
        const char* url;
        // Position in the suffix list, 0 for _tiny up to 3 for _large. Any other value must return
        // the address unchanged.
        int index;
        const char* expected;
    };
    // The suffix goes before the last dot of the file name, so a.b.jpg becomes a.b_tiny.jpg. A
    // query or fragment is set aside first and put back after, which is why the dot in v=1.2 is
    // not taken for an extension.
    const Row rows[] = {
        {"http://img.example.com/pic/a.jpg", 1, "http://img.example.com/pic/a_small.jpg"},
        {"http://img.example.com/pic/a.b.jpg", 0, "http://img.example.com/pic/a.b_tiny.jpg"},
        {"/upload/house/7.jpg", 3, "/upload/house/7_large.jpg"},
        {"a.png", 2, "a_medium.png"},
        {"http://img.example.com/pic/a.jpg?v=1.2", 0, "http://img.example.com/pic/a_tiny.jpg?v=1.2"},
        {"http://img.example.com/pic/a.jpg#top", 1, "http://img.example.com/pic/a_small.jpg#top"},
        // No extension in the file name: left alone, not a dot of the folder or the host.
        {"http://img.example.com/pic.d/a", 0, "http://img.example.com/pic.d/a"},
        {"http://img.example.com/pic/a", 0, "http://img.example.com/pic/a"},
        {"http://img.example.com", 3, "http://img.example.com"},
        {"http://img.example.com/", 3, "http://img.example.com/"},
        {"http://img.example.com/a?x=1.2", 0, "http://img.example.com/a?x=1.2"},
        {"noextension", 0, "noextension"},
        {"", 0, ""},
        {"?a.b", 0, "?a.b"},
        // Only the four sizes exist.
        {"http://img.example.com/pic/a.jpg", 4, "http://img.example.com/pic/a.jpg"},
        {"http://img.example.com/pic/a.jpg", -1, "http://img.example.com/pic/a.jpg"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QVImageUtil::convertUrl(QString::fromUtf8(row.url), row.index), QString::fromUtf8(row.expected))
            << row.url << " " << row.index;
}

class PictureTest : public ::testing::Test {
protected:
    // Tests here count requests exactly and expect pictures to come from the network, so the
    // server log, both loader caches and the saved files must all start empty.
    void SetUp() override
    {
        server().reset();
        auto& loader = kit::ImageLoader::shared();
        loader.clearMemory();
        // The loader can remember addresses that failed; without this, a failure provoked by one
        // test could change how the next one loads the same address.
        loader.forgetFailedURLs();
        bool cleared = false;
        loader.clearDisk([&] { cleared = true; });
        // Clearing the disk finishes later through a callback, which writes to a local variable.
        // Waiting keeps that variable alive for it and stops the clearing from running into the
        // test. If the wait fails, the test body is not run.
        ASSERT_TRUE(pumpUntil([&] { return cleared; }));
        QDir(ImageSaveManager::cacheFolder()).removeRecursively();
    }
    // The root already ends in a slash, so paths are passed without a leading one.
    static QString address(const QString& path) { return server().root() + path; }
};

TEST_F(PictureTest, TheImageViewLoadsTheSizedJpegAfterItsPlaceholder)
{
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    kit::ImageView view;
    // Size 12 of kind 1 is _large. The address asks for 3.png but the one loaded is 3_large.jpg,
    // so the extension changes as well as the name.
    QuvanExtentionImgV::qv_setImgVWithUrlStr(&view, address(QStringLiteral("upload/house/3.png")), 12, 1,
                                             QStringLiteral("default_img_640x428"));
    // Checked before any event is pumped: the placeholder has to be in place when the call
    // returns, not after the load.
    EXPECT_EQ(view.image().size(), placeholder.size());
    EXPECT_EQ(kit::imageURL(&view).path(), QStringLiteral("/upload/house/3_large.jpg"));
    // 800 is the _large width for kind 1, so this size can't be confused with the 640 by 428
    // placeholder.
    ASSERT_TRUE(pumpUntil([&] { return view.image().size() == QSizeF(800, 533); }));
    EXPECT_EQ(getsOf(QStringLiteral("upload/house/3_large.jpg")), 1);

    // No address, or one that is not a URL: the placeholder alone, and nothing is asked for.
    for (const QString& nothing : {QString(), QStringLiteral(""), address(QStringLiteral("upload/house/a b.jpg"))}) {
        QuvanExtentionImgV::qv_setImgVWithUrlStr(&view, nothing, 4, 1, QStringLiteral("default_img_640x428"));
        // The view was showing the loaded picture before the first pass, so this also shows that
        // an unusable address replaces an old picture instead of leaving it up.
        EXPECT_EQ(view.image().size(), placeholder.size());
    }
    // A picture asked for afterwards goes out behind anything those would have asked for.
    kit::ImageView later;
    QuvanExtentionImgV::qv_setImgVWithUrlStr(&later, address(QStringLiteral("upload/house/4.png")), 12, 1,
                                             QStringLiteral("default_img_640x428"));
    ASSERT_TRUE(pumpUntil([&] { return later.image().size() != placeholder.size(); }));
    // One request for 3_large.jpg and one for 4_large.jpg make the total of 2. Counting the whole
    // log, not a single path, would reveal a request from the loop above under any address.
    EXPECT_EQ(server().requests().count(), 2);
    EXPECT_EQ(getsOf(QStringLiteral("upload/house/4_large.jpg")), 1);
}

TEST_F(PictureTest, TheImageViewRetriesAnAddressThatFailedBefore)
{
    const QString path = QStringLiteral("upload/avatar/4_small.jpg");
    // The fault makes the server answer with something that can't be decoded as a picture, so the
    // load ends in an error although the server was reached.
    server().injectFault(path, SampleServer::Fault::NotJson);
    kit::ImageView view;
    bool failed = false;
    auto completed = [&](const kit::Image&, const std::optional<kit::Error>& error, kit::ImageCacheType, const QUrl&) {
        failed = error.has_value();
    };
    // Loaded directly, without the helper under test, so that the loader has seen this exact
    // address fail before the helper asks for it.
    kit::setImageWithURL(&view, QUrl(address(path)), kit::Image(), 0, nullptr, completed);
    ASSERT_TRUE(pumpUntil([&] { return failed; }));

    // Size 4 of kind 4 is "_small": the address that failed, tried again.
    QuvanExtentionImgV::qv_setImgVWithUrlStr(&view, address(QStringLiteral("upload/avatar/4.jpg")), 4, 4,
                                             QStringLiteral("default_img_640x428"));
    // 240 is the _small width for kind 4. Reaching it means the earlier failure did not block the
    // second attempt.
    ASSERT_TRUE(pumpUntil([&] { return view.image().size() == QSizeF(240, 240); }));
    EXPECT_EQ(getsOf(path), 2);
}

TEST_F(PictureTest, SavingDownloadsOnlyAMissingPictureOffTheMainThread)
{
    const QString path = QStringLiteral("upload/banner/3_medium.jpg");
    const ImageSaveManager manager;
    // The handler runs on a worker thread while the test polls from the main thread, hence the
    // atomics. onMain starts as true, so the later check passes only if the handler really stored
    // false.
    std::atomic<int> calls{0};
    std::atomic<bool> success{false}, onMain{true};
    auto handle = [&](bool ok) {
        success = ok;
        onMain = kit::dispatch::isMainThread();
        // Raised last, so once the main thread sees calls above 0 the other two values are already
        // stored.
        ++calls;
    };
    manager.saveImageWithUrlPath(address(path), SAVE_IMAGE_MODULE_PREFERENTIAL, handle);
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    EXPECT_TRUE(success);
    EXPECT_FALSE(onMain);
    // A saved file lies at the cache folder, then the module's name, then the last part of the
    // address, so upload/banner is dropped and 3_medium.jpg is kept.
    const QString file =
        ImageSaveManager::cacheFolder() + QStringLiteral("/SAVE_IMAGE_MODULE_PREFERENTIAL/3_medium.jpg");
    EXPECT_EQ(ImageSaveManager::filePath(address(path), SAVE_IMAGE_MODULE_PREFERENTIAL), file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds the bytes as served, not a decoded and re-encoded picture.
    EXPECT_EQ(saved.readAll(), served(path));

    // Saved already: nothing is fetched and nobody is called.
    manager.saveImageWithUrlPath(address(path), SAVE_IMAGE_MODULE_PREFERENTIAL, handle);
    ASSERT_TRUE(settleWorkers());
    // A picture saved afterwards is fetched behind anything that call would have fetched.
    std::atomic<bool> otherSaved{false};
    manager.saveImageWithUrlPath(address(QStringLiteral("upload/banner/2_medium.jpg")), SAVE_IMAGE_MODULE_PREFERENTIAL,
                                 [&](bool ok) { otherSaved = ok; });
    ASSERT_TRUE(pumpUntil([&] { return otherSaved.load(); }));
    ASSERT_TRUE(settleWorkers());
    // Still 1 after the second call and after the other picture has gone through: the handler
    // stays silent for a file that is already there. Code that waits for the handler must not
    // count on being called every time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(getsOf(path), 1);

    // Read from the module it went into, and from no other.
    EXPECT_EQ(manager.readWithUrlPath(address(path), SAVE_IMAGE_MODULE_PREFERENTIAL).size(), QSizeF(480, 255));
    // The module is part of the path, so the same address under another module is a different file
    // and reads as a null image.
    EXPECT_TRUE(manager.readWithUrlPath(address(path), SAVE_IMAGE_MODULE_CASTING).isNull());
    kit::Image read;
    // A plain bool is enough here because this callback runs on the main thread, unlike the save
    // handler above.
    bool readDone = false;
    manager.readWithUrlPath(address(path), SAVE_IMAGE_MODULE_PREFERENTIAL, [&](const kit::Image& image) {
        EXPECT_TRUE(kit::dispatch::isMainThread());
        read = image;
        readDone = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return readDone; }));
    EXPECT_EQ(read.size(), QSizeF(480, 255));
}

TEST_F(PictureTest, ARowShowsItsSavedPictureReadOffTheMainThreadOrLoadsAndSavesIt)
{
    const QString kept = QStringLiteral("upload/house/5_small.jpg");
    const QString fresh = QStringLiteral("upload/house/6_small.jpg");
    const ImageCacheModule module = SAVE_IMAGE_MODULE_NEW_HOUSE_LIST;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_166x136"));
    // Opening a file for writing does not create its folders, so the module folder must exist
    // first.
    ASSERT_TRUE(QDir().mkpath(ImageSaveManager::moduleFolder(module)));
    QFile file(ImageSaveManager::filePath(address(kept), module));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writing the file by hand puts the picture in the cache without a request, which lets the
    // test expect 0 GETs for it later.
    file.write(served(kept));
    file.close();
    auto rowPicture = [] {
        auto view = std::make_unique<kit::ImageView>(QRectF(10, 14, 100, 85));
        view->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        // Rows decode for the size they show, so this test covers saving and reading together with
        // that setting.
        kit::setDecodesForShownSize(view.get(), true);
        return view;
    };
    const ImageSaveManager manager;

    // The call returns with the placeholder up: the file is read and decoded by workers.
    auto row = rowPicture();
    manager.showWithUrlPath(row.get(), address(kept), module, placeholder);
    // Checked straight after the call, before any event is pumped. A picture already visible here
    // would mean the file was read on the main thread.
    EXPECT_EQ(row->image().size(), placeholder.size());
    ASSERT_TRUE(pumpUntil([&] { return row->image().size() != placeholder.size(); }));
    EXPECT_NEAR(row->image().size().width(), 320, 1);
    // With no GET for this address, the picture can only have come from the saved file.
    EXPECT_EQ(getsOf(kept), 0);

    // Nothing saved: the row loads the address, and the picture is saved as it was served.
    auto other = rowPicture();
    manager.showWithUrlPath(other.get(), address(fresh), module, placeholder);
    const QString path = ImageSaveManager::filePath(address(fresh), module);
    // Showing and saving are waited for together, since the test assumes no order between them.
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(path) && other->image().size() != placeholder.size(); }));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), served(fresh));
    // A single GET serves both the row and the saved file; the picture is not downloaded a second
    // time for saving.
    EXPECT_EQ(getsOf(fresh), 1);

    // A reused row given the picture it shows already keeps it: nothing is read or loaded again.
    manager.showWithUrlPath(other.get(), address(fresh), module, placeholder);
    EXPECT_EQ(kit::imageURL(other.get()), QUrl(address(fresh)));
    // No events are pumped between the call and this check, so a load just started would still be
    // seen as running.
    EXPECT_FALSE(kit::isLoadingImage(other.get()));
    EXPECT_NE(other->image().size(), placeholder.size());
}

TEST_F(PictureTest, OnlyPicturesAreSaved)
{
    const ImageSaveManager manager;
    const QString broken = QStringLiteral("upload/banner/4_small.jpg");
    server().injectFault(broken, SampleServer::Fault::NotJson);
    struct Case {
        QString url;
        const char* why;
    };
    // Three ways to fail: a reply that is not a picture, an error status, and a connection that is
    // refused. All must report false and leave no file, or a later read would find a broken
    // picture and not download it again.
    const Case cases[] = {
        {address(broken), "an error page with status 200"},
        {address(QStringLiteral("upload/banner/99_small.jpg")), "a missing picture (404)"},
        {QStringLiteral("http://127.0.0.1:1/upload/x.jpg"), "no server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::atomic<int> calls{0};
        // Starts as true so that the check below passes only if the handler reported false.
        std::atomic<bool> success{true};
        manager.saveImageWithUrlPath(c.url, SAVE_IMAGE_MODULE_NEW_HOUSE_LIST, [&](bool ok) {
            success = ok;
            ++calls;
        });
        // The handler refers to variables of this pass, so it must have run before the pass ends.
        ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
        EXPECT_FALSE(success);
        EXPECT_FALSE(QFileInfo::exists(ImageSaveManager::filePath(c.url, SAVE_IMAGE_MODULE_NEW_HOUSE_LIST)));
        EXPECT_TRUE(manager.readWithUrlPath(c.url, SAVE_IMAGE_MODULE_NEW_HOUSE_LIST).isNull());
    }
    // An address that names no file is not saved at all.
    for (const QString& noFile : {address(QStringLiteral("upload/")), address(QStringLiteral("upload/.."))}) {
        // An address ending in a slash has no file name, and ".." would lead to the parent folder
        // instead of a file within the module. Both give an empty path.
        EXPECT_TRUE(ImageSaveManager::filePath(noFile, SAVE_IMAGE_MODULE_NEW_HOUSE_LIST).isEmpty())
            << qPrintable(noFile);
    }
}

TEST_F(PictureTest, SavingAnImageAndClearingTheFolder)
{
    const ImageSaveManager manager;
    // SetUp removed the folder, so the manager starts with nothing saved.
    EXPECT_FALSE(manager.hasSaveImageInDocument());
    bool cleared = false;
    manager.deleteSaveImageInDocument([&](bool) { cleared = true; });
    // No callback is expected, so there is nothing to wait on; the workers are run dry instead
    // before checking that it stayed silent.
    ASSERT_TRUE(settleWorkers());
    EXPECT_FALSE(cleared);  // nothing to clear: no call

    QImage pixels(40, 20, QImage::Format_RGB32);
    pixels.fill(QColor(20, 120, 220));
    const kit::Image image(pixels, 1.0);
    // Counts over three saves: 1 for the failed one, 2 for the successful one, and still 2 after
    // the repeat.
    std::atomic<int> calls{0};
    std::atomic<bool> success{true};
    auto handle = [&](bool ok) {
        success = ok;
        ++calls;
    };
    // The module folder is not made for an image.
    manager.saveImageWithImage(image, QStringLiteral("a.jpg"), SAVE_IMAGE_MODULE_CASTING, handle);
    ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
    EXPECT_FALSE(success);
    // Saving from an address worked without this step, but saving an image needs the folder made
    // beforehand. With it in place, the same call now succeeds.
    ASSERT_TRUE(QDir().mkpath(ImageSaveManager::moduleFolder(SAVE_IMAGE_MODULE_CASTING)));
    manager.saveImageWithImage(image, QStringLiteral("a.jpg"), SAVE_IMAGE_MODULE_CASTING, handle);
    ASSERT_TRUE(pumpUntil([&] { return calls == 2; }));
    EXPECT_TRUE(success);
    const QImage back(ImageSaveManager::moduleFolder(SAVE_IMAGE_MODULE_CASTING) + QStringLiteral("/a.jpg"));
    EXPECT_EQ(back.size(), QSize(40, 20));
    // JPEG is lossy, so the blue value is compared within 4 of the 220 that was filled in.
    EXPECT_NEAR(back.pixelColor(20, 10).blue(), 220, 4);
    manager.saveImageWithImage(image, QStringLiteral("a.jpg"), SAVE_IMAGE_MODULE_CASTING, handle);
    ASSERT_TRUE(settleWorkers());
    // The file exists by now, so the repeated save does not call the handler, just as with saving
    // from an address.
    EXPECT_EQ(calls, 2);

    EXPECT_TRUE(manager.hasSaveImageInDocument());
    bool removed = false;
    manager.deleteSaveImageInDocument([&](bool ok) {
        EXPECT_TRUE(kit::dispatch::isMainThread());
        // Stored before cleared, the flag the wait below looks at. This handler runs on the main
        // thread, so plain bools will do.
        removed = ok;
        cleared = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return cleared; }));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(manager.hasSaveImageInDocument());
}

TEST(ImageHelpers, ColourStretchAndRotation)
{
    const kit::Image dot = QuvanExtention::createImageWithColor(QColor(237, 36, 44));
    EXPECT_EQ(dot.size(), QSizeF(1, 1));
    EXPECT_EQ(dot.pixels().pixelColor(0, 0), QColor(237, 36, 44));

    // Stretching keeps the corners and stretches the middle pixel row and column.
    const kit::Image named = kit::Image::named(QStringLiteral("default_img_640x428"));
    const kit::Image bubble = ResizeImage::resizeImage(QStringLiteral("default_img_640x428"));
    EXPECT_TRUE(bubble.isStretchable());
    const kit::EdgeInsets caps = bubble.capInsets();
    // Sizes are in points, so 1.0 / scale is one pixel. The left and right caps cover the whole
    // width but that one pixel column; at scale 1 an image 640 wide would have caps adding up to
    // 639.
    EXPECT_DOUBLE_EQ(caps.left + caps.right + 1.0 / named.scale(), named.size().width());
    EXPECT_DOUBLE_EQ(caps.top, caps.bottom);

    // A red top-left quarter turns clockwise, in a frame of the same size.
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.fillRect(0, 0, 10, 10, Qt::red);
    // Painting is ended before the pixels are handed to the image, so that the copy is complete.
    painter.end();
    // At scale 2 the 20 pixels are 10 points. A turn that mixed up the two units would change the
    // pixel size or the scale, which are both checked below.
    const kit::Image source(square, 2.0);
    struct Turn {
        double degrees;
        // Middle of the red quarter after the turn, in pixels.
        QPoint red;
    };
    // Positive degrees turn clockwise: 90 moves red from top left to top right, around (15, 5),
    // and -90 moves it to bottom left, around (5, 15). A full turn leaves it where it was.
    for (const Turn& turn : {Turn{90, {15, 5}}, Turn{180, {15, 15}}, Turn{-90, {5, 15}}, Turn{360, {5, 5}}}) {
        const kit::Image turned = InternalMethod::imageRotatedByDegrees(source, turn.degrees);
        EXPECT_EQ(turned.pixels().size(), QSize(20, 20));
        EXPECT_EQ(turned.scale(), 2.0);
        EXPECT_EQ(turned.pixels().pixelColor(turn.red), QColor(Qt::red)) << turn.degrees;
        // Looks at the diagonally opposite quarter: for 90 degrees, (15, 5) becomes (4, 14). It
        // must be white, so a result filled entirely with red would not pass.
        EXPECT_EQ(turned.pixels().pixelColor(19 - turn.red.x() + 0, 19 - turn.red.y()), QColor(Qt::white))
            << turn.degrees;
    }
    // A 45 degree turn cuts the corners off.
    EXPECT_EQ(InternalMethod::imageRotatedByDegrees(source, 45).pixels().pixelColor(0, 0).alpha(), 0);
}
