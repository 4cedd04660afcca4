// The photo album by picture type and the full-screen pager, opened directly with a project's
// pictures from the sample server.
#include "UnitTypeTestSupport.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectPage/BUPOViewController.h"
#include "House/ProjectPage/HouseImageViewController.h"
#include "kit/net/Reachability.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"

#include <QFile>

using namespace unittypetest;

namespace {

// The tests take a project's picture groups from the sample server and hand them to the album,
// which is presented over the opener, or to the pager, which is pushed. In the album a type button
// swaps the pictures, the counter and the highlighted title together; in the pager the scroll
// offset drives the counter. Pictures load and strips move over time, so the tests wait for a
// state before they read it. The network override and the file cache outlive a single screen,
// which matters to the order of steps in the mobile-network test.
class PictureScreens : public UnitTypeScreenTest {
protected:
    void TearDown() override
    {
        // The override is static state, so one left in place would make later tests in the same
        // process run as if on a mobile network.
        kit::Reachability::clearOverride();
        UnitTypeScreenTest::TearDown();
    }

    // The picture groups of a project page, each {tname, imgurl: [paths]}.
    static Value pictureGroups()
    {
        Value groups = projectDetail(richUnitType())["picture"];
        // The album tests read groups 0 and 1, so fewer than two would make their checks
        // meaningless.
        EXPECT_GE(groups.count(), 2);
        return groups;
    }

    kit::Ref<BUPOViewController> presentAlbum(const Value& groups)
    {
        // The groups are set before the view is asked for, and asking for it here builds it at
        // once, so a caller can read buttons and pictures straight after this returns.
        auto album = std::make_shared<BUPOViewController>();
        album->setPhotosArr(groups);
        navigation->topViewController()->presentViewController(album, false);
        album->view();
        return album;
    }

    static QStringList addresses(BUPOViewController* album)
    {
        QStringList out;
        // The cast is unchecked and relies on the album putting nothing but image views in this
        // list.
        for (kit::View* view : album->pictureViews())
            out << kit::imageURL(static_cast<kit::ImageView*>(view)).toString();
        return out;
    }
};

TEST_F(PictureScreens, TheAlbumShowsOneTypeAtATimeWithItsCounter)
{
    // A deep copy, so that the groups appended below do not reach the reply they came from.
    Value groups = pictureGroups().mutableDeepCopy();
    const Value first = groups.at(0)["imgurl"];
    const Value second = groups.at(1)["imgurl"];
    // The empty group lands at index n - 2 and the one with a single picture at n - 1, after all
    // the groups from the server.
    groups.append(Value::dictionary({{"tname", "空"}, {"imgurl", Value::array()}}));
    groups.append(Value::dictionary({{"tname", "再一组"}, {"imgurl", Value::array({first.at(0)})}}));
    auto album = presentAlbum(groups);
    const auto n = static_cast<size_t>(groups.count());

    ASSERT_EQ(album->typeBtns().size(), n);
    EXPECT_EQ(album->typeBtns()[0]->titleForState(kit::Control::Normal), textOf(groups.at(0)["tname"]));
    EXPECT_EQ(album->typeBtns()[0]->titleColorForState(kit::Control::Normal), AppStyle::Colour::orange);
    EXPECT_EQ(album->typeBtns()[1]->titleColorForState(kit::Control::Normal), AppStyle::Colour::white);
    // Each button takes 70 along the bar, less the 10 that would follow the last: five types give
    // 340.
    EXPECT_EQ(album->scrollBtns->contentSize().width(), n * 70.0 - 10);
    EXPECT_EQ(album->currentNumLab->text(), QStringLiteral("1/%1").arg(first.count()));
    ASSERT_EQ(static_cast<qsizetype>(album->pictureViews().size()), first.count());
    QString root = ApiServerRoot();
    // The root ends in a slash and the paths begin with one, so the root's is cut off before they
    // are joined.
    root.chop(1);
    // File names are compared, not whole addresses, because a picture may come from the server or
    // from its kept copy.
    EXPECT_EQ(QUrl(addresses(album.get()).front()).fileName(), QUrl(root + textOf(first.at(0))).fileName());
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(album->view()); }));
    // Each picture shown is kept in the file cache of the project pictures.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return QFile::exists(
            ImageSaveManager::filePath(root + textOf(first.at(0)), SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL));
    }));
    kt::screenshot(window.get(), "album_first_type");

    const double width = album->scrollImages->frame().width();
    // One page width along is the second picture. Choosing another type afterwards must start at 1
    // again, with no trace of this offset.
    album->scrollImages->setContentOffset(QPointF(width, 0));
    EXPECT_EQ(album->currentNumLab->text(), QStringLiteral("2/%1").arg(first.count()));

    ASSERT_TRUE(kt::tap(album->typeBtns()[1]));
    EXPECT_EQ(album->currentTypeIndex(), 1u);
    EXPECT_EQ(album->currentNumLab->text(), QStringLiteral("1/%1").arg(second.count()));
    EXPECT_EQ(static_cast<qsizetype>(album->pictureViews().size()), second.count());
    EXPECT_EQ(QUrl(addresses(album.get()).front()).fileName(), QUrl(root + textOf(second.at(0))).fileName());
    EXPECT_EQ(album->typeBtns()[1]->titleColorForState(kit::Control::Normal), AppStyle::Colour::orange);
    EXPECT_EQ(album->typeBtns()[0]->titleColorForState(kit::Control::Normal), AppStyle::Colour::white);

    // The empty group removes every picture of the one before. It is the fourth type or later, so the bar moves
    // on by its width, as far as it goes; the first three bring it back.
    ASSERT_GE(n - 2, 3u);
    // Calling the handler directly works even if the button lies outside the visible part of the
    // bar.
    album->typebtn(album->typeBtns()[n - 2]);
    kt::settle();
    EXPECT_EQ(album->currentNumLab->text(), "1/0");
    EXPECT_TRUE(album->pictureViews().empty());
    // The bar may still be moving when the handler returns, so its offset is awaited.
    const auto barAt = [&](double x) {
        return kt::pumpUntil([&] { return album->scrollBtns->contentOffset().x() == x; });
    };
    const double end = album->scrollBtns->maximumContentOffset().x();
    // If all buttons fitted, the end would be 0 as well, and the checks for both ends of the bar
    // could not be told apart.
    ASSERT_GT(end, 0);
    EXPECT_TRUE(barAt(end));
    kt::screenshot(window.get(), "album_empty_type");
    album->typebtn(album->typeBtns()[0]);
    EXPECT_TRUE(barAt(0));
    album->typebtn(album->typeBtns()[n - 1]);
    EXPECT_TRUE(barAt(end));
    // Index 2 is the third type, the last one that brings the bar back to its start.
    album->typebtn(album->typeBtns()[2]);
    EXPECT_TRUE(barAt(0));

    ASSERT_TRUE(kt::tap(album->backButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController()->presentedViewController() == nullptr; }));
}

// The show flat's group shows its rooms and the transport map's group a map, not building photos.
TEST_F(PictureScreens, TheShowFlatAndTheTransportMapShowPicturesOfTheirOwn)
{
    const Value groups = pictureGroups();
    auto album = presentAlbum(groups);
    struct Type {
        QString name, file, screenshot;
    };
    const Type types[] = {
        {QStringLiteral("样板间"), QStringLiteral("showflat-"), QStringLiteral("album_show_flat")},
        {QStringLiteral("交通图"), QStringLiteral("trafficmap-"), QStringLiteral("album_transport_map")}};
    for (const Type& type : types) {
        SCOPED_TRACE(type.name.toStdString());
        // The size stands for "not found": a missing type fails the assertion after the loop and
        // is not used as an index.
        size_t index = album->typeBtns().size();
        for (size_t i = 0; i < album->typeBtns().size(); ++i) {
            if (album->typeBtns()[i]->titleForState(kit::Control::Normal) == type.name)
                index = i;
        }
        ASSERT_LT(index, album->typeBtns().size());
        ASSERT_TRUE(kt::tap(album->typeBtns()[index]));
        EXPECT_EQ(album->currentTypeIndex(), index);
        const QStringList shown = addresses(album.get());
        ASSERT_FALSE(shown.isEmpty());
        for (const QString& address : shown)  // from the server or from the kept copy, under its own name
            EXPECT_TRUE(QUrl(address).fileName().startsWith(type.file)) << address.toStdString();
        ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(album->view()); }));
        kt::screenshot(window.get(), type.screenshot);
    }
}

TEST_F(PictureScreens, OnAMobileNetworkWithPicturesOnlyOnWiFiTheAlbumShowsPlaceholders)
{
    const Value groups = pictureGroups();
    // A first visit on Wi-Fi puts the pictures in the file cache.
    auto album = presentAlbum(groups);
    const Value first = groups.at(0)["imgurl"];
    QString root = ApiServerRoot();
    root.chop(1);
    // The copy has to be on disk before the second visit. Otherwise the placeholders there could
    // be put down to a picture that had not been kept yet.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return QFile::exists(
            ImageSaveManager::filePath(root + textOf(first.at(0)), SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL));
    }));
    // The first album has to be gone before another can be presented from the same screen.
    album->dismissViewControllerAnimated(false);
    kt::settle();

    // The network and the setting are both in place before the second album exists, because its
    // pictures are set up as its view is built.
    kit::Reachability::setOverride(kit::Reachability::Status::ReachableViaWWAN);
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::SHOW_IMAGE_WIFI);
    auto again = presentAlbum(groups);
    ASSERT_EQ(static_cast<qsizetype>(again->pictureViews().size()), first.count());
    for (kit::View* view : again->pictureViews()) {
        auto* picture = static_cast<kit::ImageView*>(view);
        // No address and no load under way show that nothing was asked for; the size then
        // identifies the placeholder.
        EXPECT_TRUE(kit::imageURL(picture).isEmpty());
        EXPECT_FALSE(kit::isLoadingImage(picture));
        EXPECT_EQ(picture->image().size(), kit::Image::named(QStringLiteral("default_img_640x320")).size());
    }
}

TEST_F(PictureScreens, ThePagerOpensOnTheChosenPictureAndCountsThePages)
{
    // Gathers the first five paths in group order; the fixed number makes the counters and widths
    // below predictable.
    QStringList paths;
    for (const Value& group : pictureGroups().elements())
        for (const Value& path : group["imgurl"].elements())
            if (paths.size() < 5)
                paths << textOf(path);
    ASSERT_EQ(paths.size(), 5);
    auto pager = std::make_shared<HouseImageViewController>();
    pager->setImageUrls(paths);
    // The index counts from 0, so 2 is the third page: the label says "3/5" and the strip rests
    // two widths along. The screen's title says "1/5" all the same.
    pager->setSelectedIndex(2);
    push(pager);
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->isNavigationBarHidden(); }));

    const double width = kit::Window::screenSize().width();
    EXPECT_EQ(pager->picNumLabel->text(), "3/5");
    EXPECT_EQ(pager->title(), "1/5");
    EXPECT_EQ(pager->imageScrollView->contentSize().width(), 5 * width);
    ASSERT_TRUE(kt::pumpUntil([&] { return pager->imageScrollView->contentOffset().x() == 2 * width; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(pager->view()); }));
    kt::screenshot(window.get(), "picture_pager");

    // A swipe to the next page, and the counter follows when the strip comes to rest.
    const double middle = kit::Window::screenSize().height() / 2;
    // The finger moves left by the width less 40 in twelve steps, and the strip must then settle
    // on a full page, offset 3 widths, which is the fourth picture.
    ASSERT_TRUE(kt::drag(pager->imageScrollView, QPointF(width - 20, middle), QPointF(20, middle), 12));
    ASSERT_TRUE(kt::pumpUntil([&] { return pager->picNumLabel->text() == "4/5"; }));
    EXPECT_EQ(pager->imageScrollView->contentOffset().x(), 3 * width);

    // A pinch stretches the picture's height and ends at its scale; the next one starts from 1.
    auto* inner = pager->zoomView(3);
    ASSERT_NE(inner, nullptr);
    auto pinch = std::dynamic_pointer_cast<kit::PinchGestureRecognizer>(inner->gestureRecognizers().front());
    ASSERT_NE(pinch, nullptr);
    // Scales multiply: 1.5 and then 2 give 3. For that the last scale must return to 1 when a
    // pinch ends; the height grows while the frame keeps its width.
    pinch->pinch(QPointF(width / 2, middle), 1.5);
    EXPECT_DOUBLE_EQ(pager->verticalScale(3), 1.5);
    EXPECT_DOUBLE_EQ(pager->lastScale(), 1.0);
    pinch->pinch(QPointF(width / 2, middle), 2);
    EXPECT_DOUBLE_EQ(pager->verticalScale(3), 3.0);
    EXPECT_DOUBLE_EQ(inner->frame().width(), width);

    // A tap anywhere closes the pager, and the screen below has its bar again.
    ASSERT_TRUE(kt::tapAt(pager->view(), QPointF(width / 2, 100)));
    // The test's own pointer keeps the pager alive after it leaves the stack, so comparing with it
    // here is valid.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() != pager.get(); }));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

}  // namespace
