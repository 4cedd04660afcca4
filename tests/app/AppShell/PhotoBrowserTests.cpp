// The photo browser: its arithmetic without a window, then the screen over a window of
// thumbnails, loading the sample server's pictures, paged and zoomed with taps and drags.
#include "../AppTestSupport.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/Add.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowserModel.h"
#include "AppShell/PhotoBrowser/PBPhotoLoadingView.h"
#include "AppShell/PhotoBrowser/PBPhotoProgressView.h"
#include "AppShell/PhotoBrowser/PBPhotoToolbar.h"
#include "AppShell/PhotoBrowser/PBPhotoView.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/net/ImageLoader.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kt = kit::testing;
using Model = PBPhotoBrowserModel;
using Fault = kt::SampleServer::Fault;

// The pager's offset decides two separate things: which pages must be placed, and which one counts
// as current. The current index is the offset divided by the page width, rounded down and not
// rounded to the nearest page, so 300 of 340 still gives 0.
TEST(PhotoBrowserModel, VisiblePagesAndTheCurrentIndexFollowThePagerOffset)
{
    // Pager pages of 340 (a 320-point screen and 10 points each side).
    struct Row {
        // The pager's horizontal offset in points. The rows include offsets before the first page
        // and beyond the last, since a dragged pager can overshoot both ends.
        double left;
        int count;
        // First and last page to place, both inclusive, so {5, 5} means page 5 alone.
        Model::PageRange pages;
        int current;
    };
    // At offset 20 the window ends at 360 and shows 20 points of page 1, which is only padding; at
    // 21 it shows one point more and page 1 is placed. The last row shows that the page range is
    // held within the count while the current index is not: 5000 / 340 rounds down to 14 although
    // there is one photo.
    const Row rows[] = {
        {0, 8, {0, 0}, 0},
        {1700, 8, {5, 5}, 5},
        {170, 8, {0, 1}, 0},
        {300, 8, {0, 1}, 0},
        // A page that shows no more than its 20 points of padding is not placed.
        {320, 8, {1, 1}, 0},
        {339.9, 8, {1, 1}, 0},
        {20, 8, {0, 0}, 0},
        {21, 8, {0, 1}, 0},
        {340, 8, {1, 1}, 1},
        {-100, 8, {0, 0}, 0},
        {2380, 8, {7, 7}, 7},
        {2600, 8, {7, 7}, 7},
        {0, 1, {0, 0}, 0},
        {5000, 1, {0, 0}, 14},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Model::visiblePages(row.left, 340, row.count), row.pages) << row.left << " of " << row.count;
        EXPECT_EQ(Model::currentIndex(row.left, 340), row.current) << row.left;
    }
    // No photos, or a pager that has no width yet, gives an empty range instead of a division by
    // zero.
    EXPECT_TRUE(Model::visiblePages(0, 340, 0).isEmpty());
    EXPECT_TRUE(Model::visiblePages(0, 0, 8).isEmpty());
    // An offset that is not a number and a page width of zero both fall back to index 0. An offset
    // too large for an int stops at INT_MAX, because converting such a double directly is
    // undefined in C++.
    EXPECT_EQ(Model::currentIndex(NAN, 340), 0);
    EXPECT_EQ(Model::currentIndex(680, 0), 0);
    EXPECT_EQ(Model::currentIndex(1e300, 340), INT_MAX);

    // Page 5 starts at 5 × 340 = 1700. Its frame is moved in by 10 points of padding and is 340 -
    // 20 = 320 wide, so a page at rest fills the screen exactly.
    EXPECT_EQ(Model::pageFrame(5, 340, 0, 568), QRectF(1710, 0, 320, 568));
    EXPECT_EQ(Model::contentWidth(340, 8), 2720);
    // Neighbours are the pages to fetch ahead: one on each side, cut off at both ends. An index
    // outside the photos, such as 9 of 8, has none.
    EXPECT_EQ(Model::neighbours(0, 8), std::vector<int>{1});
    EXPECT_EQ(Model::neighbours(3, 8), (std::vector<int>{2, 4}));
    EXPECT_EQ(Model::neighbours(7, 8), std::vector<int>{6});
    EXPECT_TRUE(Model::neighbours(0, 1).empty());
    EXPECT_TRUE(Model::neighbours(9, 8).empty());

    // Going from pages 4 and 5 to the range 5 to 6 releases 4 and places 6. Page 5 is in neither
    // list, so a page that stays visible is not rebuilt while scrolling.
    const auto plan = Model::planPages({4, 5}, {5, 6});
    EXPECT_EQ(plan.release, std::vector<int>{4});
    EXPECT_EQ(plan.place, std::vector<int>{6});
    EXPECT_TRUE(Model::planPages({3}, {3, 3}).place.empty());
}

// A picture is fitted by width alone. For 800 × 533 on a 320-point page the scale is 320 / 800 =
// 0.4 and the height 533 × 0.4 = 213.2. The top would be (568 - 213.2) / 2 = 177.4 and is rounded
// down to 177.
TEST(PhotoBrowserModel, PicturesAreFittedToThePageWidth)
{
    const QSizeF page(320, 568);
    struct Row {
        QSizeF image;
        double scale;
        double minimum, maximum;
        QRectF frame;
    };
    // The columns are image size, screen scale, minimum zoom, maximum zoom and fitted frame. In
    // the second row a 160-point picture is drawn at 320 points while its minimum zoom stays 1, so
    // for narrow pictures the frame's width is not the image width times the zoom.
    const Row rows[] = {
        // Wider than the page: zooms out below 1; shorter than the page: centred.
        {{800, 533}, 2, 0.4, 1, {0, 177, 320, 213.2}},
        // Narrower: minimum 1, the same fitted width.
        {{160, 107}, 2, 1, 1, {0, 177, 320, 214}},
        // Taller than the page once fitted: from the top.
        {{600, 1200}, 2, 320.0 / 600, 1, {0, 0, 320, 640}},
        {{320, 568}, 2, 1, 1, {0, 0, 320, 568}},
        // The maximum is 2 ÷ the screen's scale, 2 without one.
        {{800, 533}, 3, 0.4, 2.0 / 3, {0, 177, 320, 213.2}},
        {{800, 533}, 0, 0.4, 2, {0, 177, 320, 213.2}},
    };
    for (const Row& row : rows) {
        // The result is optional and is asserted before use, since the lines below dereference it.
        const auto fit = Model::fit(page, row.image, row.scale);
        ASSERT_TRUE(fit) << row.image.width();
        EXPECT_DOUBLE_EQ(fit->minimumZoomScale, row.minimum) << row.image.width();
        EXPECT_DOUBLE_EQ(fit->maximumZoomScale, row.maximum) << row.image.width();
        EXPECT_NEAR(fit->imageFrame.y(), row.frame.y(), 1e-9);
        EXPECT_NEAR(fit->imageFrame.height(), row.frame.height(), 1e-9);
        EXPECT_EQ(fit->imageFrame.width(), 320);
        // The scrollable height equals the fitted picture's height, without the centring margin
        // above it. A 640-point picture on a 568-point page can therefore be scrolled.
        EXPECT_NEAR(fit->contentSize.height(), row.frame.height(), 1e-9);
    }
    // A picture with an empty or negative side, or a page without width, gives no fit, so no scale
    // is ever derived from a zero divisor.
    EXPECT_FALSE(Model::fit(page, QSizeF(0, 0), 2));
    EXPECT_FALSE(Model::fit(page, QSizeF(800, -1), 2));
    EXPECT_FALSE(Model::fit(QSizeF(0, 568), QSizeF(800, 533), 2));
}

// Photo indexes count from 0 through all groups laid end to end, and the text shown counts from 1.
// A group is found from the group sizes alone.
TEST(PhotoBrowserModel, ToolbarTextGroupHighlightAndReusePool)
{
    EXPECT_EQ(Model::indexText(5, 8), QStringLiteral("6 / 8"));
    EXPECT_EQ(Model::indexText(0, 1), QStringLiteral("1 / 1"));

    // With these sizes photos 0 and 1 belong to group 0, photos 2 to 4 to group 1, and photo 5 to
    // group 4, because the two empty groups are stepped over. Photos 6 and -1 lie outside the six
    // and give -1.
    const std::vector<int> sizes{2, 3, 0, 0, 1};
    const std::pair<int, int> positions[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 4}, {6, -1}, {-1, -1}};
    for (const auto& [index, group] : positions) {
        EXPECT_EQ(Model::groupAtIndex(sizes, index), group) << index;
        EXPECT_EQ(Model::highlightedGroup(sizes, index, -1), group) << index;
        // While one group's photos are paged alone, every page is that group's.
        EXPECT_EQ(Model::highlightedGroup(sizes, index, 1), 1) << index;
    }
    // A chosen group that does not exist, 9 of 5, is ignored, and the page's own group is lit:
    // photo 2 is in group 1.
    EXPECT_EQ(Model::highlightedGroup(sizes, 2, 9), 1);
    EXPECT_EQ(Model::groupAtIndex({}, 0), -1);
    // The root has no slash at its end and the path starts with one, so the two are simply joined.
    // The server fixture's root does end in a slash, which is why the helper further down joins
    // differently.
    EXPECT_EQ(Model::pictureAddress(QStringLiteral("http://127.0.0.1:8711"), QStringLiteral("/upload/house/3.jpg")),
              QStringLiteral("http://127.0.0.1:8711/upload/house/3.jpg"));

    // The pool holds at most two. Putting in a third hands the oldest back to the caller, who has
    // to dispose of it, while take gives out the newest: after 1, 2 and 3 go in, 1 is handed back,
    // 3 is taken and 2 remains.
    PBReusePool<int> pool;
    EXPECT_FALSE(pool.take());
    EXPECT_TRUE(pool.put(1).empty());
    EXPECT_TRUE(pool.put(2).empty());
    EXPECT_EQ(pool.put(3), std::vector<int>{1});
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.take(), 3);
    EXPECT_EQ(pool.takeAll(), std::vector<int>{2});
    EXPECT_TRUE(pool.empty());
}

// One view shows either the ring or the failure text. Each is made when first needed and
// afterwards only attached or detached, so code has to look at the superview, and not just at the
// pointer, to know what is on screen.
TEST(PhotoBrowserParts, LoadingViewSwapsRingAndFailureText)
{
    PBPhotoLoadingView loading(QRectF(5, 5, 10, 10));
    // Always the whole screen.
    EXPECT_EQ(loading.frame(), QRectF(0, 0, 320, 568));
    // Nothing is made before the first showLoading, so the progress view is null until then.
    EXPECT_FALSE(loading.progressView());
    loading.showLoading();
    ASSERT_TRUE(loading.progressView());
    EXPECT_EQ(loading.progressView()->superview(), &loading);
    // The 60-point ring is centred on the screen: (320 - 60) / 2 = 130 and (568 - 60) / 2 = 254.
    EXPECT_EQ(loading.progressView()->frame(), QRectF(130, 254, 60, 60));
    // Loading starts at a sliver above zero, not at zero itself.
    EXPECT_FLOAT_EQ(loading.progressView()->progress(), 0.0001f);
    loading.setProgress(0.5f);
    EXPECT_FLOAT_EQ(loading.progressView()->progress(), 0.5f);
    EXPECT_EQ(loading.progressView()->superview(), &loading);
    // Full progress takes the ring off by itself. The object stays alive, so the pointer can still
    // be asked for its superview.
    loading.setProgress(1.0f);
    EXPECT_EQ(loading.progressView()->superview(), nullptr);

    loading.showFailure();
    ASSERT_TRUE(loading.failureLabel());
    EXPECT_EQ(loading.failureLabel()->text(), QStringLiteral("网络不给力，图片下载失败"));
    EXPECT_EQ(loading.failureLabel()->frame(), QRectF(0, 262, 320, 44));
    // Under the text, a dark plate as wide as the text and a margin.
    kit::View* plate = loading.failurePlate();
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->superview(), &loading);
    const auto under = loading.subviews();
    // Subviews are ordered from back to front, so an earlier position means being drawn
    // underneath.
    EXPECT_LT(std::find(under.begin(), under.end(), plate),
              std::find(under.begin(), under.end(), loading.failureLabel()))
        << "the plate lies under the text";
    EXPECT_EQ(plate->backgroundColor(), AppStyle::Colour::progressTrack());
    EXPECT_EQ(plate->center(), loading.failureLabel()->center());
    // The width is measured from the text in the label's own font, with 16 points on each side,
    // because the label itself spans the whole 320 points.
    EXPECT_GE(plate->frame().width(),
              kit::TextMeasurer::width(loading.failureLabel()->text(), loading.failureLabel()->font()) + 2 * 16);
    // Starting again after a failure must detach both the text and its plate and bring the ring
    // back; otherwise a retry would show both states at once.
    loading.showLoading();
    EXPECT_EQ(loading.failureLabel()->superview(), nullptr);
    EXPECT_EQ(plate->superview(), nullptr);
    EXPECT_EQ(loading.progressView()->superview(), &loading);

    // The ring: track everywhere, the filled sector from the top clockwise, the middle cut out.
    PBPhotoProgressView ring;
    EXPECT_EQ(ring.trackTintColor(), QColor::fromRgbF(0, 0, 0, 0.7f));
    EXPECT_EQ(ring.progressTintColor(), QColor(255, 255, 255));
    // A quarter of progress fills the sector from twelve to three o'clock. The first two probes
    // off the centre lie about 24 points from it, within the band, on opposite sides; the corner
    // at (1, 1) is about 41 points away, beyond the radius of 30.
    const QImage quarter = PBPhotoProgressView::drawRing(QSizeF(60, 60), 1, 0.25f, Qt::black, Qt::white);
    EXPECT_EQ(quarter.pixelColor(30, 30).alpha(), 0);  // the middle
    EXPECT_EQ(quarter.pixelColor(52, 20), QColor(Qt::white));  // upper right: filled
    EXPECT_EQ(quarter.pixelColor(8, 40), QColor(Qt::black));  // lower left: track
    EXPECT_EQ(quarter.pixelColor(1, 1).alpha(), 0);  // outside the disc
}

namespace {

// The number is the file's own, not the photo's index: photo 5 of a list that starts at picture 1
// is 6.jpg.
QString pictureAddress(int number)
{
    return kt::SampleServer::shared().root() + QStringLiteral("upload/house/%1.jpg").arg(number);
}

// A project's photo grid: the thumbnails the browser opens from.
class Album : public kit::ViewController {
public:
    // Plain pointers to views placed in the root view. The list is filled by loadView, so it is
    // empty until the view has been loaded.
    std::vector<kit::ImageView*> thumbnails;
    void loadView() override
    {
        auto* root = new kit::View(QRectF(0, 0, 320, 568));
        root->setBackgroundColor(QColor(255, 255, 255));
        // Twelve thumbnails in three columns, 104 points apart across and 74 down. Thumbnail 5 is
        // in row 1, column 2, at (216, 146).
        for (int i = 0; i < 12; ++i) {
            const int row = i / 3, column = i % 3;
            auto* thumb = new kit::ImageView(QRectF(8 + column * 104, 72 + row * 74, 96, 66));
            // Every thumbnail needs a picture from the start, since the browser borrows it for the
            // opening page and gives it back.
            thumb->setImage(kit::Image::named(PBPhotoBrowser::kGroupPlaceholder));
            // ScaleAspectFill may draw beyond the frame, so the overflow has to be clipped.
            thumb->setClipsToBounds(true);
            thumb->setContentMode(kit::View::ContentMode::ScaleAspectFill);
            root->addSubview(thumb);
            thumbnails.push_back(thumb);
        }
        setView(root);
    }
};

// Each test gets a fresh window with the album as its root. The server, the image loader, the
// notices and the photo folder are shared by the whole process, so they are put back to a known
// state before each test.
class PhotoBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server().reset();
        setApiServerRoot(server().root());
        auto& loader = kit::ImageLoader::shared();
        // Tests count the requests for single pictures, and one left in a cache by an earlier test
        // would never be asked for again. Remembered failures go too, because 3.jpg is made to
        // fail in one test and is loaded normally in another.
        loader.clearMemory();
        loader.forgetFailedURLs();
        bool cleared = false;
        // The disk is cleared asynchronously, so the test must wait for the callback before it
        // loads anything.
        loader.clearDisk([&] { cleared = true; });
        ASSERT_TRUE(kt::pumpUntil([&] { return cleared; }));
        kit::StatusHUD::dismiss();
        kit::StatusHUD::clearHistory();
        // The path can hold a folder of saved photos or, if the saving test stopped half way, a
        // plain file. Each of the two calls removes one of these.
        QDir(PBPhotoToolbar::photoAlbumFolder()).removeRecursively();
        QFile::remove(PBPhotoToolbar::photoAlbumFolder());
        window = std::make_unique<kit::Window>();
        album = std::make_shared<Album>();
        window->setRootViewController(album);
        window->makeKeyAndVisible();
        // Asking for the view makes sure loadView has run. makePhotos takes an index modulo the
        // number of thumbnails, which would divide by zero on an empty list.
        album->view();
    }
    // Pending animations and delayed calls are run out while the window and album still exist;
    // only then are the two released.
    void TearDown() override
    {
        kit::StatusHUD::dismiss();
        clock.advance(2);
        window.reset();
        album.reset();
        // Objects given to deleteLater go only when their deferred-delete events are delivered. No
        // event loop is running here to do that, so they are sent by hand and nothing lingers into
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static kt::SampleServer& server() { return kt::SampleServer::shared(); }

    // Photos take consecutive pictures, and their thumbnails wrap round after the twelfth.
    // makePhotos(2, 11) gives 11.jpg and 12.jpg on thumbnails 0 and 1.
    std::vector<std::shared_ptr<PBPhoto>> makePhotos(int count, int firstPicture = 1)
    {
        std::vector<std::shared_ptr<PBPhoto>> photos;
        for (int i = 0; i < count; ++i) {
            auto photo = std::make_shared<PBPhoto>();
            photo->setUrl(QUrl(pictureAddress(firstPicture + i)));
            photo->setSrcImageView(album->thumbnails[static_cast<size_t>(i) % album->thumbnails.size()]);
            photos.push_back(photo);
        }
        return photos;
    }

    // Opened as the screens open it; the caller's reference is dropped at once, as theirs is.
    std::weak_ptr<PBPhotoBrowser> open(const std::vector<std::shared_ptr<PBPhoto>>& photos, unsigned index,
                                       const kit::Value& groups = kit::Value())
    {
        // This strong reference ends when the function returns. A caller that can still lock the
        // result has thereby shown that the browser is kept alive by being shown.
        auto browser = std::make_shared<PBPhotoBrowser>();
        browser->setPhotos(photos);
        // An absent value, the default, means no groups, and it also picks show over
        // showWithToolBar below. Photos, groups and index are all set before either call.
        if (!groups.isAbsent())
            browser->setPhotosTypes(groups);
        browser->setCurrentPhotoIndex(index);
        if (groups.isAbsent())
            browser->show();
        else
            browser->showWithToolBar();
        return browser;
    }

    // Waits for the page of `index` to show its picture.
    static bool pictureShown(PBPhotoBrowser* browser, int index)
    {
        // The page is looked up anew on every turn, since paging can replace it. The size 800 ×
        // 533 tells the full picture from the borrowed thumbnail, and the loading view must be
        // gone as well.
        return kt::pumpUntil([&] {
            PBPhotoView* page = browser->photoViewAtIndex(index);
            return page && !page->photo()->image().isNull() && page->imageView()->image().size() == QSizeF(800, 533) &&
                !page->photoLoadingView()->superview();
        });
    }

    void swipe(PBPhotoBrowser* browser, bool toNext)
    {
        // The finger travels from x = 300 to 40, or back. That is 260 of 340 points, well over
        // half a page. Dragging left brings the next page.
        kit::ScrollView* pager = browser->photoScrollView();
        const QPointF a(pager->frame().width() - 40, 300), b(40, 300);
        ASSERT_TRUE(kt::drag(pager, toNext ? a : b, toNext ? b : a));
        // The pager finishes its movement on the virtual clock, so without this step the checks
        // would see it between two pages.
        clock.advance(1);
    }

    // Time for animations and delays moves only when a test advances it. Network replies do not
    // depend on it, which is why the tests wait for those with pumpUntil.
    kt::VirtualClock clock;
    std::unique_ptr<kit::Window> window;
    std::shared_ptr<Album> album;
};

}  // namespace

TEST_F(PhotoBrowserTest, OpensAtItsIndexFromTheThumbnailAndPagesWithReuse)
{
    auto photos = makePhotos(8);
    kit::ImageView* thumbnail = album->thumbnails[5];
    // A copy taken before opening, because the thumbnail is emptied while its picture is lent to
    // the browser.
    const kit::Image thumbPicture = thumbnail->image();
    auto weak = open(photos, 5);
    auto browser = weak.lock();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->parentViewController(), album.get());
    EXPECT_EQ(browser->view()->superview(), window.get());
    EXPECT_TRUE(window->statusBar()->isHidden());

    // Scrolled to page 5 before laying out: one page, its picture borrowed from the thumbnail.
    kit::ScrollView* pager = browser->photoScrollView();
    // The pager reaches 10 points beyond the screen on each side, so the padding between pages is
    // off screen when a page is at rest.
    EXPECT_EQ(pager->frame(), QRectF(-10, 0, 340, 568));
    EXPECT_EQ(pager->contentSize().width(), 340 * 8);
    EXPECT_EQ(pager->contentOffset(), QPointF(1700, 0));
    EXPECT_EQ(browser->toolbar()->indexLabel()->text(), QStringLiteral("6 / 8"));
    ASSERT_EQ(browser->visiblePhotoViews().size(), 1u);
    PBPhotoView* page = browser->photoViewAtIndex(5);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->frame(), QRectF(1710, 0, 320, 568));
    EXPECT_TRUE(thumbnail->image().isNull());
    EXPECT_FALSE(photos[5]->firstShow());

    // The hand-over: the thumbnail gets its picture back and the page loads the full one.
    clock.advance(0.3);
    // The thumbnail must be restored even though the browser is still open, or the grid would show
    // a hole after closing.
    EXPECT_EQ(thumbnail->image().size(), thumbPicture.size());
    ASSERT_TRUE(pictureShown(browser.get(), 5));
    EXPECT_DOUBLE_EQ(page->minimumZoomScale(), 0.4);
    EXPECT_DOUBLE_EQ(page->maximumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 0.4);
    EXPECT_EQ(page->imageView()->frame(), QRectF(0, 177, 320, 213.2));
    EXPECT_TRUE(page->isScrollEnabled());
    // The neighbours are fetched ahead.
    EXPECT_TRUE(kt::pumpUntil([] {
        // Page 5 shows 6.jpg, so its neighbours are 5.jpg and 7.jpg. Exactly one request each also
        // shows that nothing is fetched twice.
        return getsOf(QStringLiteral("upload/house/5.jpg")) == 1 && getsOf(QStringLiteral("upload/house/7.jpg")) == 1;
    }));
    kt::screenshot(window.get(), "photo_browser_page");

    // Paging on through the last photo: pages come and go, at most two wait for reuse.
    for (int expected = 6; expected <= 7; ++expected) {
        swipe(browser.get(), true);
        EXPECT_EQ(browser->currentPhotoIndex(), static_cast<unsigned>(expected));
        EXPECT_EQ(browser->toolbar()->indexLabel()->text(), QStringLiteral("%1 / 8").arg(expected + 1));
        EXPECT_EQ(browser->visiblePhotoViews().size(), 1u);
        EXPECT_LE(browser->reusablePhotoViewCount(), 2u);
    }
    for (int i = 0; i < 7; ++i)
        swipe(browser.get(), false);
    EXPECT_EQ(browser->currentPhotoIndex(), 0u);
    EXPECT_LE(browser->reusablePhotoViewCount(), 2u);
    // Counts the page views really attached to the pager, which would reveal pages dropped from
    // the browser's lists but left in the view tree.
    EXPECT_LE(pager->findChildren<PBPhotoView*>().size(), 2);
    // Past the first page the index stays 0.
    swipe(browser.get(), false);
    EXPECT_EQ(browser->currentPhotoIndex(), 0u);
    EXPECT_EQ(browser->toolbar()->indexLabel()->text(), QStringLiteral("1 / 8"));
    // By now the page view has been through reuse, so this also checks that it shows photo 0's
    // picture and not one from an earlier page.
    ASSERT_TRUE(pictureShown(browser.get(), 0));
}

TEST_F(PhotoBrowserTest, OnePhotoIsPlacedAtOnceWithoutAnIndex)
{
    auto weak = open(makePhotos(1, 9), 0);
    auto browser = weak.lock();
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->toolbar()->indexLabel());
    // Opening at index 0 leaves the pager at offset 0, so the page has to be placed without any
    // scrolling to bring it about.
    ASSERT_EQ(browser->visiblePhotoViews().size(), 1u);
    EXPECT_TRUE(kt::pumpUntil([] { return getsOf(QStringLiteral("upload/house/9.jpg")) == 1; }));
    clock.advance(0.3);
    ASSERT_TRUE(pictureShown(browser.get(), 0));
    // Nothing to page to.
    ASSERT_TRUE(kt::drag(browser->photoScrollView(), QPointF(300, 300), QPointF(40, 300)));
    clock.advance(1);
    // One page makes the content 340 points wide, the same as the pager, so a drag must come back
    // to 0.
    EXPECT_EQ(browser->photoScrollView()->contentOffset().x(), 0);
    // Laying out again (the index set anew) keeps the one page.
    browser->setCurrentPhotoIndex(0);
    EXPECT_EQ(browser->visiblePhotoViews().size(), 1u);
    EXPECT_EQ(browser->photoScrollView()->findChildren<PBPhotoView*>().size(), 1);
}

TEST_F(PhotoBrowserTest, ASlowPictureShowsTheRingAndAFailedOneTheText)
{
    // The faults are set before the browser opens, because 2.jpg is already fetched ahead while
    // page 0 is on screen.
    server().injectFault(QStringLiteral("upload/house/2.jpg"), Fault::Delay, 0, kt::SampleServer::kHeldSeconds);
    server().injectFault(QStringLiteral("upload/house/3.jpg"), Fault::Status500, 0);
    auto photos = makePhotos(3);
    auto browser = open(photos, 0).lock();
    ASSERT_TRUE(browser);
    clock.advance(0.3);
    ASSERT_TRUE(pictureShown(browser.get(), 0));

    swipe(browser.get(), true);
    PBPhotoView* slow = browser->photoViewAtIndex(1);
    ASSERT_TRUE(slow);
    PBPhotoLoadingView* loading = slow->photoLoadingView();
    EXPECT_EQ(loading->superview(), slow);
    ASSERT_TRUE(loading->progressView());
    EXPECT_EQ(loading->progressView()->superview(), loading);
    // A page without its picture must not scroll; it is enabled again once the picture has been
    // fitted.
    EXPECT_FALSE(slow->isScrollEnabled());
    kt::screenshot(window.get(), "photo_browser_loading");
    // The request must have reached the server before the server's clock moves, otherwise the
    // delay would only begin afterwards and the picture would stay held.
    ASSERT_TRUE(kt::pumpUntil([] { return getsOf(QStringLiteral("upload/house/2.jpg")) > 0; }));
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(pictureShown(browser.get(), 1));
    EXPECT_FLOAT_EQ(loading->progress(), 1.0f);
    EXPECT_FALSE(loading->progressView()->superview());

    swipe(browser.get(), true);
    PBPhotoView* failed = browser->photoViewAtIndex(2);
    ASSERT_TRUE(failed);
    ASSERT_TRUE(kt::pumpUntil([&] { return failed->photoLoadingView()->failureLabel() != nullptr; }));
    // After a failure the loading view stays on the page to carry the text, whereas a loaded
    // picture removes it.
    EXPECT_EQ(failed->photoLoadingView()->superview(), failed);
    EXPECT_EQ(failed->photoLoadingView()->failureLabel()->superview(), failed->photoLoadingView());
    EXPECT_TRUE(failed->photo()->image().isNull());
    // The white text stands on a dark ground over the pale placeholder: beside the text, inside
    // the plate, the picture is dark.
    const QImage shot(kt::screenshot(window.get(), "photo_browser_failed"));
    ASSERT_FALSE(shot.isNull());
    kit::View* plate = failed->photoLoadingView()->failurePlate();
    ASSERT_TRUE(plate && plate->superview());
    const QRectF onScreen = plate->convertRectToView(plate->bounds(), nullptr);
    // The screenshot may have more pixels than the window has points, so positions are multiplied
    // by this ratio before a pixel is read.
    const double scale = shot.width() / kit::Window::screenSize().width();
    // Six points in from the plate's left edge is inside its 16-point margin, so the probe hits
    // the plate and not a letter.
    const QColor ground = shot.pixelColor(QPointF(onScreen.left() + 6, onScreen.center().y()).toPoint() * scale);
    EXPECT_LT(ground.lightness(), 100) << ground.name().toStdString();
    // The failed page can be paged away from.
    swipe(browser.get(), false);
    EXPECT_EQ(browser->currentPhotoIndex(), 1u);
}

TEST_F(PhotoBrowserTest, DoubleTapZoomsAndKeepsItOpenWhileASingleTapCloses)
{
    auto photos = makePhotos(2, 11);
    kit::ImageView* thumbnail = album->thumbnails[0];
    auto weak = open(photos, 0);
    {
        // The strong reference lives only inside this block, so that the last line of the test can
        // see the browser released.
        auto browser = weak.lock();
        clock.advance(0.3);
        ASSERT_TRUE(pictureShown(browser.get(), 0));
        PBPhotoView* page = browser->photoViewAtIndex(0);

        // In on the tapped point, as far as the maximum; again, back out.
        ASSERT_TRUE(kt::doubleTap(page));
        clock.advance(0.5);
        EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
        EXPECT_EQ(page->imageView()->frame().size(), QSizeF(800, 533));
        // At zoom 1 the picture is 800 points wide on a 320-point page, so a zoom around the
        // tapped point leaves the page scrolled to the right.
        EXPECT_GT(page->contentOffset().x(), 0);
        kt::screenshot(window.get(), "photo_browser_zoomed");
        EXPECT_FALSE(weak.expired());
        ASSERT_TRUE(kt::doubleTap(page));
        clock.advance(0.5);
        EXPECT_DOUBLE_EQ(page->zoomScale(), 0.4);
        EXPECT_EQ(page->imageView()->frame(), QRectF(0, 177, 320, 213.2));
        EXPECT_EQ(browser->view()->superview(), window.get());

        // Ctrl with the wheel zooms too.
        QWheelEvent wheel(QPointF(160, 284), page->mapToGlobal(QPointF(160, 284)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(page, &wheel);
        // An angle of 120 is one notch of an ordinary wheel; it takes the zoom from 0.4 to 0.5.
        EXPECT_DOUBLE_EQ(page->zoomScale(), 0.5);
        // Back to the minimum, so that the closing below starts from an unzoomed page.
        page->setZoomScale(0.4);

        // A single tap closes 0.2 seconds later: the bar goes and the backdrop clears, then the
        // browser leaves the window and lets go of itself; the thumbnail keeps its picture.
        ASSERT_TRUE(kt::tap(page));
        // The two steps stand on either side of the 0.2-second delay: at 0.19 nothing has changed,
        // at 0.21 closing has begun.
        clock.advance(0.19);
        EXPECT_TRUE(browser->toolbar());
        clock.advance(0.02);
        // Closing has two stages. The backdrop is already clear and the status bar back, but the
        // view is still in the window while the picture returns.
        EXPECT_FALSE(browser->view()->superview() == nullptr);
        EXPECT_EQ(browser->view()->backgroundColor().alpha(), 0);
        EXPECT_FALSE(window->statusBar()->isHidden());
        // The toolbar disappears only after pending events have been handled, so they are run
        // before it is checked.
        ASSERT_TRUE(kt::settle());
        EXPECT_FALSE(browser->toolbar());
        clock.advance(0.25);
        EXPECT_EQ(browser->view()->superview(), nullptr);
        EXPECT_EQ(browser->parentViewController(), nullptr);
        EXPECT_FALSE(thumbnail->image().isNull());
    }
    // With the local reference gone, anything still holding the browser must let go by itself; the
    // pump gives queued work time to do so.
    EXPECT_TRUE(kt::pumpUntil([&] { return weak.expired(); }));
}

TEST_F(PhotoBrowserTest, ASecondTapWithinTheDelayZoomsAndKeepsTheBrowserOpen)
{
    auto browser = open(makePhotos(2, 13), 0).lock();
    clock.advance(0.3);
    ASSERT_TRUE(pictureShown(browser.get(), 0));
    PBPhotoView* page = browser->photoViewAtIndex(0);
    ASSERT_TRUE(kt::tap(page));
    // The second tap comes 0.1 seconds after the first, inside the 0.2 seconds in which a single
    // tap waits to close.
    clock.advance(0.1);
    ASSERT_TRUE(kt::tap(page));
    EXPECT_TRUE(page->isDoubleTap());
    // Runs well past the moment the first tap would have closed the browser, so a close that had
    // not been cancelled would show here.
    clock.advance(1);
    // The test holds a strong reference itself, so it checks that the view is still in the window
    // and not merely that the browser exists.
    EXPECT_EQ(browser->view()->superview(), window.get());
    EXPECT_TRUE(browser->toolbar());
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
}

TEST_F(PhotoBrowserTest, GroupsFollowThePagesAndAChosenGroupPagesAlone)
{
    auto list = [](std::initializer_list<int> numbers) {
        kit::Value entries = kit::Value::array();
        for (int n : numbers)
            entries.append(QStringLiteral("/upload/house/%1.jpg").arg(n));
        return entries;
    };
    // The last three groups are empty in three ways: an empty list, a null and a missing key. All
    // have to be treated alike, and a null name must give an empty title.
    const kit::Value groups = kit::Value::array({
        kit::Value::dictionary({{"tname", "效果图"}, {"imgurl", list({15, 16})}}),
        kit::Value::dictionary({{"tname", "实景图"}, {"imgurl", list({17, 22, 23})}}),
        kit::Value::dictionary({{"tname", "样板间"}, {"imgurl", kit::Value::array()}}),
        kit::Value::dictionary({{"tname", kit::Value::null()}, {"imgurl", kit::Value::null()}}),
        kit::Value::dictionary({{"tname", "交通图"}}),
    });
    // The second group's second picture comes slowly, so that its page has to wait for it.
    server().injectFault(QStringLiteral("upload/house/22.jpg"), Fault::Delay, 0, kt::SampleServer::kHeldSeconds);
    std::vector<std::shared_ptr<PBPhoto>> photos;
    // The photos follow the order of the groups, since a page's group is worked out by counting
    // through them: photos 0 and 1 are in the first group, 2 to 4 in the second.
    const int numbers[] = {15, 16, 17, 22, 23};
    for (int i = 0; i < 5; ++i) {
        const int n = numbers[i];
        auto photo = std::make_shared<PBPhoto>();
        photo->setUrl(QUrl(PBPhotoBrowser::pictureBaseAddress() + QStringLiteral("/upload/house/%1.jpg").arg(n)));
        photo->setSrcImageView(album->thumbnails[static_cast<size_t>(i)]);
        photos.push_back(photo);
    }
    EXPECT_EQ(PBPhotoBrowser::pictureBaseAddress() + u'/', server().root());
    auto browser = open(photos, 1, groups).lock();
    clock.advance(0.3);
    PBPhotoToolbar* bar = browser->toolbar();
    kit::ScrollView* strip = bar->typeScrollView();
    ASSERT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->frame(), QRectF(10, 30, 320, 40));
    // Five buttons of 60 points each, including those of the empty groups.
    EXPECT_EQ(strip->contentSize().width(), 300);
    const QStringList titles = {"效果图", "实景图", "样板间", "", "交通图"};
    // Collects every button in the highlight colour, so comparing with a single index also proves
    // that the others are not lit.
    auto lit = [&] {
        std::vector<int> red;
        for (int i = 0; i < 5; ++i) {
            if (bar->groupButton(i)->titleColorForState(kit::Control::Normal) == PBPhotoToolbar::kHighlightColor)
                red.push_back(i);
        }
        return red;
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(bar->groupButton(i));
        EXPECT_EQ(bar->groupButton(i)->titleForState(kit::Control::Normal), titles[i]);
        EXPECT_EQ(bar->groupButton(i)->frame(), QRectF(60 * i, 0, 60, 40));
    }
    EXPECT_EQ(lit(), std::vector<int>{0});
    ASSERT_TRUE(pictureShown(browser.get(), 1));
    kt::screenshot(window.get(), "photo_browser_groups");

    // From the last photo of the first group to the first of the next.
    swipe(browser.get(), true);
    EXPECT_EQ(browser->currentPhotoIndex(), 2u);
    EXPECT_EQ(lit(), std::vector<int>{1});
    EXPECT_EQ(bar->indexLabel()->text(), QStringLiteral("3 / 5"));

    // Choosing the second group: its three photos alone, counted and lit as its own.
    kit::ImageLoader::shared().clearMemory();
    ASSERT_TRUE(kt::tap(bar->groupButton(1)));
    EXPECT_EQ(browser->chosenPhotoType(), 1);
    ASSERT_EQ(browser->photos().size(), 3u);
    // Choosing a group replaces the photo list with new entries built from the group's own paths,
    // joined to the base address.
    EXPECT_EQ(browser->photos()[1]->url().toString(), server().root() + QStringLiteral("upload/house/22.jpg"));
    // These photos have no thumbnail in the grid, so their source view carries the group
    // placeholder.
    EXPECT_EQ(browser->photos()[1]->srcImageView()->image().name(), PBPhotoBrowser::kGroupPlaceholder);
    EXPECT_EQ(browser->photoScrollView()->contentSize().width(), 340 * 3);
    EXPECT_EQ(browser->photoScrollView()->contentOffset().x(), 0);
    EXPECT_EQ(bar->indexLabel()->text(), QStringLiteral("1 / 3"));
    // The index now counts within the group. Photo 0 counted through all groups would light the
    // first button, so the chosen group has to take precedence.
    EXPECT_EQ(lit(), std::vector<int>{1});
    clock.advance(0.3);
    ASSERT_TRUE(pictureShown(browser.get(), 0));

    // A picture not loaded yet: the ring, then the picture; the group stays lit.
    swipe(browser.get(), true);
    EXPECT_EQ(bar->indexLabel()->text(), QStringLiteral("2 / 3"));
    EXPECT_EQ(lit(), std::vector<int>{1});
    PBPhotoView* page = browser->photoViewAtIndex(1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->photoLoadingView()->progressView());
    EXPECT_EQ(page->photoLoadingView()->superview(), page);
    ASSERT_TRUE(kt::pumpUntil([] { return getsOf(QStringLiteral("upload/house/22.jpg")) > 0; }));
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(pictureShown(browser.get(), 1));
    swipe(browser.get(), true);
    // The second swipe goes past the last page and must leave the index at 2.
    swipe(browser.get(), true);
    EXPECT_EQ(browser->currentPhotoIndex(), 2u);
    EXPECT_EQ(bar->indexLabel()->text(), QStringLiteral("3 / 3"));
    ASSERT_TRUE(pictureShown(browser.get(), 2));
    kt::screenshot(window.get(), "photo_browser_group_chosen");

    // Groups without pictures: a notice, and the pages stay (the tapped button is lit all the same).
    for (int empty : {2, 3, 4}) {
        // The history is emptied before each tap, so that its last entry can only be this tap's
        // notice.
        kit::StatusHUD::clearHistory();
        ASSERT_TRUE(kt::tap(bar->groupButton(empty)));
        ASSERT_FALSE(kit::StatusHUD::history().empty());
        EXPECT_EQ(kit::StatusHUD::history().back().kind, kit::StatusHUD::Kind::Success);
        EXPECT_EQ(kit::StatusHUD::history().back().text, QStringLiteral("暂无该类型图片"));
        EXPECT_EQ(browser->photos().size(), 3u);
        EXPECT_EQ(browser->currentPhotoIndex(), 2u);
        // The highlight moves to the tapped group although the photos and the index stay those of
        // the second group.
        EXPECT_EQ(lit(), std::vector<int>{empty});
    }
    clock.advance(0.3);
    kt::screenshot(window.get(), "photo_browser_group_empty");
}

TEST_F(PhotoBrowserTest, ShownWithoutGroupsTheIndexIsCentredAndTheStripHidden)
{
    auto browser = open(makePhotos(3, 20), 2).lock();
    EXPECT_TRUE(browser->toolbar()->typeScrollView()->isHidden());
    EXPECT_TRUE(browser->toolbar()->saveImageBtn()->isHidden());
    // The alignment also holds vertical flags, so only the horizontal part is compared.
    EXPECT_EQ(browser->toolbar()->indexLabel()->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The bar is 80 points high and sits at the bottom of the screen: 568 - 80 = 488.
    EXPECT_EQ(browser->toolbar()->frame(), QRectF(0, 488, 320, 80));
    EXPECT_EQ(browser->toolbar()->indexLabel()->text(), QStringLiteral("3 / 3"));
}

TEST_F(PhotoBrowserTest, SavingTellsItsOutcomeWithTheMatchingIcon)
{
    auto photos = makePhotos(2, 21);
    QImage pixels(800, 533, QImage::Format_RGB32);
    pixels.fill(QColor(90, 140, 200));
    // The picture is set directly, so saving does not depend on a download. At scale 1.0 its
    // pixels and points agree, and the saved file can be compared by size.
    photos[0]->setImage(kit::Image(pixels, 1.0));
    auto browser = open(photos, 0).lock();
    clock.advance(0.3);
    kit::Button* save = browser->toolbar()->saveImageBtn();
    // The button is kept hidden on screen; shown here to reach it with a tap.
    save->setHidden(false);
    EXPECT_TRUE(save->isEnabled());

    // Looks the notice up on each call, because the two saves each show their own and the pointer
    // is null in between.
    auto notice = [&] { return kit::AttachedHUD::HUDForView(window.get()); };
    // The album's folder cannot be made: a failure, with the error icon.
    QDir().mkpath(QFileInfo(PBPhotoToolbar::photoAlbumFolder()).path());
    {
        // A plain file at the folder's path stops the folder from being created. The block closes
        // the file before the tap.
        QFile blocker(PBPhotoToolbar::photoAlbumFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(kt::tap(save));
    ASSERT_TRUE(kt::pumpUntil([&] { return notice() != nullptr; }));
    EXPECT_EQ(notice()->labelText(), QStringLiteral("保存失败"));
    auto* icon = dynamic_cast<kit::ImageView*>(notice()->customView());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image().name(), kit::Image::named(QStringLiteral("error.png")).name());
    // A failed save leaves the photo unsaved and the button enabled, so the user can try again.
    EXPECT_FALSE(photos[0]->save());
    EXPECT_TRUE(save->isEnabled());
    clock.advance(0.3);
    kt::screenshot(window.get(), "photo_browser_save_failed");
    clock.advance(1.5);
    // The first notice must be gone before the second save; otherwise the next wait would find it
    // and compare the old text.
    EXPECT_TRUE(kt::pumpUntil([&] { return notice() == nullptr; }));

    QFile::remove(PBPhotoToolbar::photoAlbumFolder());
    ASSERT_TRUE(kt::tap(save));
    ASSERT_TRUE(kt::pumpUntil([&] { return notice() != nullptr; }));
    EXPECT_EQ(notice()->labelText(), QStringLiteral("成功保存到相册"));
    icon = dynamic_cast<kit::ImageView*>(notice()->customView());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image().name(), kit::Image::named(QStringLiteral("success.png")).name());
    EXPECT_TRUE(photos[0]->save());
    // A saved photo disables the button, which prevents a second copy.
    EXPECT_FALSE(save->isEnabled());
    const QStringList saved =
        QDir(PBPhotoToolbar::photoAlbumFolder()).entryList({QStringLiteral("*.JPG")}, QDir::Files);
    // The folder was removed before the test and the first attempt failed, so exactly one file
    // proves that one tap saves one picture.
    ASSERT_EQ(saved.size(), 1);
    clock.advance(0.3);
    // Reading the file back shows that it is a complete picture at full size, not just that a file
    // with the right name exists.
    EXPECT_EQ(QImage(PBPhotoToolbar::photoAlbumFolder() + u'/' + saved.front()).size(), QSize(800, 533));
    kt::screenshot(window.get(), "photo_browser_saved");
}
