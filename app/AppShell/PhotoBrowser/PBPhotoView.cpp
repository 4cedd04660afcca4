/*
 * Shows one photo in a zoomable page, from opening to closing. setPhoto() leads to showImage(): on
 * a photo's first show adjustFrame() moves the picture from the source view's place to its fitted
 * frame and then calls photoStartLoad(); otherwise photoStartLoad() runs directly. Its load ends
 * in photoDidFinishLoadWithImage(), which fits the page again. Closing starts with a tap and runs
 * through hide(). Pages are reused, so callbacks that outlast a photo hold on to the one they were
 * started for.
 */
#include "PBPhotoView.h"

#include "AppShell/Style/AppStyle.h"
#include "PBPhoto.h"
#include "PBPhotoBrowserModel.h"
#include "PBPhotoLoadingView.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Dispatch.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr kit::ImageLoader::Options kLoadOptions = kit::ImageLoader::RetryFailed | kit::ImageLoader::LowPriority;

double mainScreenScale()
{
    // Without a screen the scale is 0, and PBPhotoBrowserModel::fit() receives it as such.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 0.0;
}

}  // namespace

PBPhotoView::PBPhotoView(const QRectF& frame) : kit::ScrollView(frame)
{
    setClipsToBounds(true);
    setBackgroundColor(AppStyle::Colour::clear);
    // The page is its own scroll delegate, which is how the zoom callbacks at the end reach it.
    setDelegate(this);
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    decelerationRate = DecelerationRateFast;
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);

    imageView_ = new kit::ImageView();
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    addSubview(imageView_);

    // Has no parent until a load puts it on the page, so the destructor must free it when it is
    // out of the view.
    photoLoadingView_ = new PBPhotoLoadingView();

    // The single tap does not wait for the double tap: it schedules the close, and a double tap
    // within the delay keeps the browser open. Added first, so that on the second tap of a double
    // tap it clears the flag before the double tap sets it.
    auto single =
        std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& g) { handleSingleTap(g); });
    auto twice = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& g) { handleDoubleTap(g); });
    twice->numberOfTapsRequired = 2;
    addGestureRecognizer(single);
    addGestureRecognizer(twice);
}

PBPhotoView::~PBPhotoView()
{
    // The ScrollViewDelegate base is destroyed before the ScrollView base, which must not be left
    // pointing at it.
    setDelegate(nullptr);
    if (photoLoadingView_ && !photoLoadingView_->parentWidget())
        delete photoLoadingView_;
}

void PBPhotoView::setPhoto(const std::shared_ptr<PBPhoto>& photo)
{
    // A reused page must not receive the picture its previous photo was loading.
    cancelLoad();
    photo_ = photo;
    showImage();
}

void PBPhotoView::cancelLoad()
{
    kit::cancelCurrentImageLoad(imageView_);
}

void PBPhotoView::loadInto(const kit::Image& placeholder, bool withProgress)
{
    // Needs a photo in photo_; both callers check that. Without progress this is the quiet load
    // behind the opening animation, with progress the one the user watches.
    kit::ImageLoader::Progress progress;
    if (withProgress) {
        progress = kit::guarded(this, [this](qint64 received, qint64 expected) {
            // Until the server has said how much is coming there is no fraction to show.
            if (!photoLoadingView_ || received <= 0 || expected <= 0)
                return;
            // 256 of 1024 bytes give 0.25; a full count gives 1 and takes the ring away.
            photoLoadingView_->setProgress(
                static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
        });
    }
    const std::shared_ptr<PBPhoto> photo = photo_;
    kit::setImageWithURL(
        imageView_, photo->url(), placeholder, kLoadOptions, std::move(progress),
        kit::guarded(this,
                     [this, photo, withProgress](const kit::Image& image, const std::optional<kit::Error>&,
                                                 kit::ImageCacheType, const QUrl&) {
                         // The page has moved on to another photo, so this answer is dropped.
                         if (photo_ != photo)
                             return;
                         if (withProgress) {
                             photoDidFinishLoadWithImage(image);
                             return;
                         }
                         // The quiet load reports no failure. If the photo still has no picture
                         // when photoStartLoad() runs, that starts a load with the ring.
                         photo->setImage(image);
                         adjustFrame();
                     }));
}

void PBPhotoView::showImage()
{
    if (!photo_)
        return;
    if (photo_->firstShow()) {
        imageView_->setImage(photo_->placeholder());
        // The source view is emptied so that the picture seems to leave it; the end of the
        // animation in adjustFrame() gives it the placeholder back.
        if (kit::ImageView* source = photo_->srcImageView())
            source->setImage(kit::Image());
        // A moving picture waits for the hand-over from the source view.
        if (!photo_->url().toString().endsWith(QStringLiteral("gif")))
            loadInto(photo_->placeholder(), false);
    } else {
        photoStartLoad();
    }
    adjustFrame();
}

void PBPhotoView::photoStartLoad()
{
    if (!photo_)
        return;
    // A picture already held, for example from the quiet load, is shown without another request.
    if (!photo_->image().isNull()) {
        setScrollEnabled(true);
        imageView_->setImage(photo_->image());
        return;
    }
    // Scrolling stays off until a picture is there, and so also after a failure.
    setScrollEnabled(false);
    photoLoadingView_->showLoading();
    addSubview(photoLoadingView_);
    kit::ImageView* source = photo_->srcImageView();
    loadInto(source ? source->image() : kit::Image(), true);
}

void PBPhotoView::photoDidFinishLoadWithImage(const kit::Image& image)
{
    if (!photo_)
        return;
    if (!image.isNull()) {
        setScrollEnabled(true);
        // Stored before the delegate is told, so that the delegate finds the picture in the photo.
        photo_->setImage(image);
        photoLoadingView_->removeFromSuperview();
        if (auto d = delegate())
            d->photoViewImageFinishLoad(this);
    } else {
        addSubview(photoLoadingView_);
        photoLoadingView_->showFailure();
    }
    // The loaded picture may differ in size from the placeholder, so zoom limits and frame are
    // worked out again.
    adjustFrame();
}

void PBPhotoView::adjustFrame()
{
    const kit::Image image = imageView_->image();
    if (image.isNull())
        return;
    const auto fit = PBPhotoBrowserModel::fit(bounds().size(), image.size(), mainScreenScale());
    if (!fit)
        return;
    // The limits go first, so that the new scale is set against them and not against those of the
    // previous picture.
    setMaximumZoomScale(fit->maximumZoomScale);
    setMinimumZoomScale(fit->minimumZoomScale);
    setZoomScale(fit->minimumZoomScale);
    setContentSize(fit->contentSize);

    if (photo_ && photo_->firstShow()) {
        // Cleared before the animation starts: a quiet load finishing during it calls
        // adjustFrame() again and must not start a second hand-over.
        photo_->setFirstShow(false);
        kit::ImageView* source = photo_->srcImageView();
        imageView_->setFrame(source ? source->convertRectToView(source->bounds(), nullptr) : QRectF());
        const std::shared_ptr<PBPhoto> photo = photo_;
        const QRectF fitted = fit->imageFrame;
        // The picture it came from gets its placeholder back even when this view has gone.
        auto startLoad = kit::guarded(this, [this, photo] {
            if (photo_ == photo)
                photoStartLoad();
        });
        kit::animate(kHandOverDuration, kit::guarded(this, [this, fitted]() { imageView_->setFrame(fitted); }),
                     [photo, startLoad](bool) mutable {
                         // Must come before startLoad(): photoStartLoad() takes the source view's
                         // image as its placeholder, and that is still empty until this line.
                         if (QPointer<kit::ImageView> src = photo->srcImageView())
                             src->setImage(photo->placeholder());
                         startLoad();
                     });
    } else {
        imageView_->setFrame(fit->imageFrame);
    }
}

void PBPhotoView::handleSingleTap(kit::GestureRecognizer&)
{
    // Take taps at 0 and 0.1 seconds. They schedule hide() for 0.2 and 0.3, but the second also
    // sets the flag to true in handleDoubleTap(), so both calls return without closing. The next
    // single tap clears the flag again.
    doubleTap_ = false;
    kit::dispatch::after(kHideDelay, kit::guarded(this, [this]() { hide(); }));
}

void PBPhotoView::handleDoubleTap(kit::GestureRecognizer& tap)
{
    doubleTap_ = true;
    // Compared with a tolerance because the scale is a computed double. Already at the maximum, a
    // double tap goes back to the minimum.
    if (std::abs(zoomScale() - maximumZoomScale()) > 1e-9) {
        const double scale = zoomScale() > 0 ? zoomScale() : 1.0;
        // Dividing by the scale turns a place on the enlarged picture into one on the unzoomed
        // picture: 100 at scale 2 is 50. The 1 by 1 rectangle asks for the closest zoom around
        // that point.
        const QPointF point = tap.locationInView(imageView_) / scale;
        zoomToRect(QRectF(point, QSizeF(1, 1)), true);
    } else {
        setZoomScale(minimumZoomScale(), true);
    }
}

void PBPhotoView::hide()
{
    if (doubleTap_ || !photo_)
        return;
    photoLoadingView_->removeFromSuperview();
    setContentOffset(QPointF(0, 0));
    kit::ImageView* source = photo_->srcImageView();
    // Emptied for the closing as for the opening; the completion below restores the placeholder.
    if (source)
        source->setImage(kit::Image());
    if (source && source->clipsToBounds()) {
        // At 0.15 of the 0.25 seconds, so the captured picture replaces the full one for the last
        // 0.1 while the animation still runs.
        kit::dispatch::after(kResetDelay, kit::guarded(this, [this]() { reset(); }));
    }
    // Pictures here hold one frame, so a moving picture already shows its first.
    const std::shared_ptr<PBPhoto> photo = photo_;
    const std::weak_ptr<PBPhotoViewDelegate> weakDelegate = photoViewDelegate_;
    // The picture it came from gets its placeholder back even when this view has gone.
    auto ended = kit::guarded(this, [this, weakDelegate] {
        if (auto d = weakDelegate.lock())
            d->photoViewDidEndZoom(this);
    });
    // The delegate is called inside the animation block, so view changes it makes there belong to
    // the closing animation. At the end the source view is restored first and the delegate told
    // second.
    kit::animate(kCloseDuration,
                 kit::guarded(this,
                              [this, weakDelegate] {
                                  if (auto d = weakDelegate.lock())
                                      d->photoViewSingleTap(this);
                              }),
                 [photo, ended](bool) mutable {
                     if (QPointer<kit::ImageView> src = photo->srcImageView())
                         src->setImage(photo->placeholder());
                     ended();
                 });
}

void PBPhotoView::reset()
{
    if (!photo_)
        return;
    imageView_->setImage(photo_->capture());
    // Stretched to the frame, so the capture fills it with no empty edges.
    imageView_->setContentMode(ContentMode::ScaleToFill);
}

kit::View* PBPhotoView::viewForZoomingInScrollView(kit::ScrollView&)
{
    return imageView_;
}

void PBPhotoView::scrollViewDidZoom(kit::ScrollView&)
{
    // The zoomed picture sits at the content's origin; one shorter than the page stays centred.
    const QRectF frame = imageView_->frame();
    const double bh = bounds().height();
    // A picture 501 high on a page of 800 goes to floor(299 / 2) = 149, a whole number; one as
    // high as the page or higher starts at 0.
    const double y = frame.height() < bh ? std::floor((bh - frame.height()) / 2.0) : 0.0;
    // The frame is set only when y really changes; x is left alone.
    if (std::abs(frame.y() - y) > 1e-9)
        imageView_->setFrame(QRectF(QPointF(frame.x(), y), frame.size()));
}
