/*
 * Runs a full-screen pager that places and releases its pages as it scrolls. loadView builds the
 * pager and the tool bar, and present puts the view into the key window. Each scroll callback then
 * runs showPhotos, which matches the placed pages to the visible range, and updateTollbarState,
 * which derives the current index from the offset. Choosing a group swaps the photo list under the
 * same pager. Closing takes two steps: a single tap removes the tool bar and clears the
 * background, and the end of the page's zoom removes the view and drops the browser's owner.
 */
#include "PBPhotoBrowser.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "PBPhoto.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/net/ImageLoader.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <QUrl>

#include <algorithm>

const QString PBPhotoBrowser::kNoPicturesText = QStringLiteral("暂无该类型图片");
const QString PBPhotoBrowser::kGroupPlaceholder = QStringLiteral("default_img_640x428");

namespace {

// Null when there is no key window, so callers check before use.
kit::View* statusBar()
{
    kit::Window* window = kit::Window::keyWindow();
    return window ? window->statusBar() : nullptr;
}

}  // namespace

PBPhotoBrowser::PBPhotoBrowser() = default;

PBPhotoBrowser::~PBPhotoBrowser()
{
    // Released pages have left the pager, so nothing else takes them along.
    for (const QPointer<PBPhotoView>& page : reusable_.takeAll())
        delete page.data();
}

QString PBPhotoBrowser::pictureBaseAddress()
{
    const QUrl root(ApiServerRoot());
    // Only scheme, host and port stay: a root with the path /api/v1 and a query loses both, and an
    // entry's own path is then appended as text.
    return root.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::StripTrailingSlash);
}

void PBPhotoBrowser::setPhotos(const std::vector<std::shared_ptr<PBPhoto>>& photos)
{
    // Pages already placed show photos of the list being replaced.
    if (isViewLoaded())
        removeAllPages();
    photos_.clear();
    // Null entries are dropped here, so the paging code can dereference each photo, and indices
    // count only the photos kept.
    for (const auto& photo : photos) {
        if (photo)
            photos_.push_back(photo);
    }
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        photos_[i]->setIndex(static_cast<qint32>(i));
        photos_[i]->setFirstShow(i == currentPhotoIndex_);
    }
    // The pager's extent and the tool bar's count follow the list shown, so that a chosen group
    // pages through its own photos and counts them.
    if (isViewLoaded()) {
        layoutPager();
        if (toolbar_)
            toolbar_->setPhotos(photos_);
    }
}

void PBPhotoBrowser::setPhotosTypes(const kit::Value& photosTypes)
{
    photosTypes_ = photosTypes;
}

void PBPhotoBrowser::setCurrentPhotoIndex(unsigned index)
{
    currentPhotoIndex_ = index;
    for (std::size_t i = 0; i < photos_.size(); ++i)
        photos_[i]->setFirstShow(i == index);
    // Before the view exists only the index and the marks are stored; loadView later turns the
    // index into the pager's starting offset.
    if (!isViewLoaded() || !photoScrollView_)
        return;
    photoScrollView_->setContentOffset(QPointF(photoScrollView_->frame().width() * index, 0));
    // Called directly, so that placing the pages does not depend on the pager reporting a scroll,
    // for instance when the offset was already right.
    showPhotos();
    updateTollbarState();
}

void PBPhotoBrowser::layoutPager()
{
    if (!photoScrollView_)
        return;
    const double w = photoScrollView_->frame().width();
    // The pager's width includes the gaps between pages: on a screen 375 wide it is 395, and three
    // photos give a content width of 1185.
    photoScrollView_->setContentSize(QSizeF(PBPhotoBrowserModel::contentWidth(w, static_cast<int>(photos_.size())), 0));
}

void PBPhotoBrowser::loadView()
{
    kit::View* status = statusBar();
    // Read before the bar is hidden, as photoViewSingleTap puts this state back when the browser
    // closes.
    statusBarHiddenAtOpening_ = status && status->isHidden();
    if (status)
        status->setHidden(true);

    kit::View* root = AppStyle::Page::root(AppStyle::Colour::black, AppStyle::Page::Stretch::No);
    setView(root);

    // The pager sticks out 10 points on each side. On a screen 375 wide it starts at -10 and is
    // 395 wide, so a page inset by 10 fills the screen exactly and the gaps show only while
    // swiping.
    const QRectF frame =
        root->bounds().adjusted(-PBPhotoBrowserModel::kPagePadding, 0, PBPhotoBrowserModel::kPagePadding, 0);
    photoScrollView_ = new kit::ScrollView(frame);
    photoScrollView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    photoScrollView_->pagingEnabled = true;
    photoScrollView_->showsHorizontalScrollIndicator = false;
    photoScrollView_->showsVerticalScrollIndicator = false;
    photoScrollView_->setBackgroundColor(AppStyle::Colour::clear);
    root->addSubview(photoScrollView_);
    layoutPager();

    const double height = root->bounds().height();
    toolbar_ = new PBPhotoToolbar(QRectF(0, height - 80, root->bounds().width(), 80));
    toolbar_->setAutoresizingMask(kit::View::FlexibleTopMargin);
    // The tool bar gets a weak reference and so does not keep the browser alive. The browser must
    // already be held by a shared_ptr at this point.
    toolbar_->setDelegate(std::weak_ptr<PBPhotoToolbarDlegate>(kit::sharedFrom(this)));
    toolbar_->setPhotos(photos_);
    toolbar_->setPhotoTypes(photosTypes_);
    root->addSubview(toolbar_);

    // When the browser opens at an index above 0, the first pages come from scrollViewDidScroll,
    // so the delegate has to be in place before the offset moves. Index 2 with a pager 395 wide
    // starts at 790.
    photoScrollView_->setDelegate(this);
    photoScrollView_->setContentOffset(QPointF(frame.width() * currentPhotoIndex_, 0));
    updateTollbarState();
}

void PBPhotoBrowser::present(bool withGroups)
{
    // Asking for the view first has loadView build it, so the tool bar exists by the time its
    // parts are hidden below.
    kit::View* root = view();
    kit::Window* window = kit::Window::keyWindow();
    if (window) {
        window->addSubview(root);
        auto self = shared_from_this();
        // The root controller owns the browser if there is one. Otherwise self_ makes the browser
        // own itself, a cycle that lasts until photoViewDidEndZoom resets it.
        if (const auto host = window->rootViewController())
            host->addChildViewController(self);
        else
            self_ = self;
    }
    if (!withGroups && toolbar_) {
        if (toolbar_->typeScrollView())
            toolbar_->typeScrollView()->setHidden(true);
        if (toolbar_->saveImageBtn())
            toolbar_->saveImageBtn()->setHidden(true);
        if (toolbar_->indexLabel())
            toolbar_->indexLabel()->setTextAlignment(Qt::AlignCenter);
    }
    // At index 0 the offset set in loadView does not move the pager, so the first page is placed
    // by hand.
    if (currentPhotoIndex_ == 0)
        showPhotos();
}

void PBPhotoBrowser::showWithToolBar()
{
    present(true);
}

void PBPhotoBrowser::show()
{
    present(false);
}

std::vector<PBPhotoView*> PBPhotoBrowser::visiblePhotoViews() const
{
    std::vector<PBPhotoView*> pages;
    for (const auto& page : visible_) {
        if (page)
            pages.push_back(page);
    }
    return pages;
}

PBPhotoView* PBPhotoBrowser::photoViewAtIndex(int index) const
{
    for (const auto& page : visible_) {
        if (page && page->tag() == PBPhotoBrowserModel::kPageTagBase + index)
            return page;
    }
    return nullptr;
}

void PBPhotoBrowser::showPhotos()
{
    if (!photoScrollView_ || photos_.empty())
        return;
    const int count = static_cast<int>(photos_.size());
    // Entries whose page has been deleted have turned null; they must go before the loop below
    // reads each page's tag.
    visible_.erase(std::remove(visible_.begin(), visible_.end(), nullptr), visible_.end());
    if (count == 1) {
        // The pager of one photo holds one page; a bounce must not pile up more.
        if (!photoViewAtIndex(0)) {
            // A single photo has no neighbours to trigger a fetch ahead, so its picture is
            // requested here.
            kit::ImageLoader::shared().downloadWithURL(photos_[0]->url());
            showPhotoViewAtIndex(0);
        }
        return;
    }
    const QRectF visibleBounds = photoScrollView_->visibleContentRect();
    const auto range = PBPhotoBrowserModel::visiblePages(visibleBounds.x(), visibleBounds.width(), count);
    std::vector<int> shown;
    for (const auto& page : visible_)
        shown.push_back(page->tag() - PBPhotoBrowserModel::kPageTagBase);
    // With pages 1 and 2 placed and a visible range of 2 to 3, the plan releases 1, places 3 and
    // leaves 2 untouched.
    const auto plan = PBPhotoBrowserModel::planPages(shown, range);
    // Releasing comes before placing, so that a page just freed can be taken from the pool for a
    // new index instead of building another.
    for (const int index : plan.release) {
        if (PBPhotoView* page = photoViewAtIndex(index)) {
            visible_.erase(std::remove(visible_.begin(), visible_.end(), page), visible_.end());
            releasePage(page);
        }
    }
    for (const int index : plan.place)
        showPhotoViewAtIndex(index);
}

void PBPhotoBrowser::releasePage(PBPhotoView* page)
{
    // The load is cancelled first, as the page may soon be given a different photo.
    page->cancelLoad();
    page->removeFromSuperview();
    // The pool keeps two pages and hands back the oldest beyond that, which nobody else would
    // delete.
    for (const QPointer<PBPhotoView>& extra : reusable_.put(page))
        disposePage(extra);
}

void PBPhotoBrowser::disposePage(PBPhotoView* page)
{
    // Deletion waits for the event loop, so a call still running inside the page can finish.
    if (page)
        page->deleteLater();
}

// Bypasses the pool and also empties it, so the next photo list starts with newly built pages.
void PBPhotoBrowser::removeAllPages()
{
    for (const QPointer<PBPhotoView>& page : visible_) {
        if (page) {
            page->cancelLoad();
            page->removeFromSuperview();
            disposePage(page);
        }
    }
    visible_.clear();
    for (const QPointer<PBPhotoView>& page : reusable_.takeAll())
        disposePage(page);
}

void PBPhotoBrowser::showPhotoViewAtIndex(int index)
{
    const int count = static_cast<int>(photos_.size());
    if (!photoScrollView_ || index < 0 || index >= count)
        return;
    PBPhotoView* page = nullptr;
    // A pooled page may have been deleted meanwhile and its pointer turned null. Such entries are
    // skipped until a live page turns up or the pool is empty.
    while (!page && !reusable_.empty())
        page = reusable_.take().value_or(nullptr);
    if (!page) {
        page = new PBPhotoView();
        // Set once for a new page; a page from the pool still has its delegate.
        page->setPhotoViewDelegate(std::weak_ptr<PBPhotoViewDelegate>(kit::sharedFrom(this)));
    }
    const double w = photoScrollView_->frame().width();
    // photoViewAtIndex and showPhotos recover the photo index from this tag, so a reused page must
    // be tagged anew: index 3 becomes 1003.
    page->setTag(PBPhotoBrowserModel::kPageTagBase + index);
    page->setFrame(PBPhotoBrowserModel::pageFrame(index, w, photoScrollView_->contentOffset().y(),
                                                  photoScrollView_->frame().height()));
    page->setPhoto(photos_[static_cast<std::size_t>(index)]);
    visible_.emplace_back(page);
    photoScrollView_->addSubview(page);
    // Placing page 3 of 10 requests pictures 2 and 4 ahead of the swipe.
    for (const int neighbour : PBPhotoBrowserModel::neighbours(index, count))
        kit::ImageLoader::shared().downloadWithURL(photos_[static_cast<std::size_t>(neighbour)]->url());
}

void PBPhotoBrowser::updateTollbarState()
{
    if (!photoScrollView_)
        return;
    int index =
        PBPhotoBrowserModel::currentIndex(photoScrollView_->contentOffset().x(), photoScrollView_->frame().width());
    // Pulling past the end can give an index beyond the list: with three photos and a pager 395
    // wide, offset 1200 gives 3, which is cut to 2.
    if (!photos_.empty())
        index = std::min(index, static_cast<int>(photos_.size()) - 1);
    // currentIndex does not go below 0, so the cast cannot wrap.
    currentPhotoIndex_ = static_cast<unsigned>(index);
    if (toolbar_)
        toolbar_->setCurrentPhotoIndex(currentPhotoIndex_);
}

void PBPhotoBrowser::scrollViewDidScroll(kit::ScrollView&)
{
    showPhotos();
    updateTollbarState();
}

void PBPhotoBrowser::changePhotoType(int index)
{
    // Groups that are not an array give an empty value, which ends in the message below with the
    // present photos left in place.
    const kit::Value group = photosTypes_.isArray() ? photosTypes_.at(index) : kit::Value();
    const kit::Value list = group["imgurl"];
    QStringList entries;
    if (list.isArray()) {
        for (const kit::Value& entry : list.elements()) {
            // Entries that are not text are skipped, so the group's photo count can be smaller
            // than its array.
            if (entry.isString())
                entries << entry.toString();
        }
    }
    if (entries.isEmpty()) {
        AppStyle::Hud::success(kNoPicturesText);
        return;
    }

    const QString base = pictureBaseAddress();
    const kit::Image placeholder = kit::Image::named(kGroupPlaceholder);
    std::vector<std::shared_ptr<PBPhoto>> photos;
    // No source view is passed, so each photo makes one of its own and starts loading over the
    // placeholder.
    for (const QString& entry : entries)
        photos.push_back(PBPhoto::loading(QUrl(PBPhotoBrowserModel::pictureAddress(base, entry)), placeholder));

    chosenPhotoType_ = index;
    if (toolbar_)
        toolbar_->setChosenPhotoType(index);
    // The index returns to 0 before setPhotos marks the photo shown first and resizes the pager.
    // setCurrentPhotoIndex then scrolls to the start and places the new list's pages.
    currentPhotoIndex_ = 0;
    setPhotos(photos);
    setCurrentPhotoIndex(0);
}

void PBPhotoBrowser::photoViewImageFinishLoad(PBPhotoView*)
{
    if (toolbar_)
        toolbar_->setCurrentPhotoIndex(currentPhotoIndex_);
}

// Starts closing but leaves the browser in place: with the background clear, the screen beneath
// shows until photoViewDidEndZoom removes the view.
void PBPhotoBrowser::photoViewSingleTap(PBPhotoView*)
{
    if (kit::View* status = statusBar())
        status->setHidden(statusBarHiddenAtOpening_);
    if (isViewLoaded())
        view()->setBackgroundColor(AppStyle::Colour::clear);
    if (toolbar_) {
        // toolbar_ turns null once the deferred deletion has run, and the null checks elsewhere
        // then skip the tool bar.
        toolbar_->removeFromSuperview();
        toolbar_->deleteLater();
    }
}

void PBPhotoBrowser::photoViewDidEndZoom(PBPhotoView*)
{
    // Closing runs once, even if the end of the zoom is reported again.
    if (closing_)
        return;
    closing_ = true;
    // The page calling us lives in this browser's view: let go of the browser only after the
    // call has returned.
    std::shared_ptr<kit::ViewController> keep = shared_from_this();
    if (isViewLoaded())
        view()->removeFromSuperview();
    // Together with the reset below this drops whichever owner present chose, the parent
    // controller or self_.
    removeFromParentViewController();
    self_.reset();
    kit::dispatch::main([keep]() mutable { keep.reset(); });
}
