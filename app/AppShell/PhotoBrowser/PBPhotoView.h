#pragma once

#include "PBPhotoLoadingView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ScrollView.h"

#include <QPointer>

#include <memory>

class PBPhoto;
class PBPhotoView;
namespace kit {
class GestureRecognizer;
}

// What a page tells the browser.
class PBPhotoViewDelegate {
public:
    virtual ~PBPhotoViewDelegate() = default;
    // The page's picture has finished loading.
    virtual void photoViewImageFinishLoad(PBPhotoView* photoView) = 0;
    // A single tap starts closing the browser.
    virtual void photoViewSingleTap(PBPhotoView* photoView) = 0;
    // The closing animation has ended.
    virtual void photoViewDidEndZoom(PBPhotoView* photoView) = 0;
};

// One page of the photo browser: a photo's picture fitted to the screen, zoomable (double tap,
// Ctrl with the wheel), loaded with a progress ring or a failure text. A single tap closes the
// browser 0.2 seconds later, unless a double tap comes within that time.
class PBPhotoView : public kit::ScrollView, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr double kHideDelay = 0.2;
    static constexpr double kHandOverDuration = 0.3;
    static constexpr double kResetDelay = 0.15;
    static constexpr double kCloseDuration = 0.25;

    explicit PBPhotoView(const QRectF& frame = QRectF());
    ~PBPhotoView() override;

    std::shared_ptr<PBPhoto> photo() const { return photo_; }
    // Stores the photo and displays it.
    void setPhoto(const std::shared_ptr<PBPhoto>& photo);
    // Not retained.
    std::weak_ptr<PBPhotoViewDelegate> photoViewDelegate() const { return photoViewDelegate_; }
    void setPhotoViewDelegate(const std::weak_ptr<PBPhotoViewDelegate>& delegate) { photoViewDelegate_ = delegate; }

    void showImage();
    void photoStartLoad();
    // A null image: the load failed.
    void photoDidFinishLoadWithImage(const kit::Image& image);
    void adjustFrame();
    void handleSingleTap(kit::GestureRecognizer& tap);
    void handleDoubleTap(kit::GestureRecognizer& tap);
    void hide();
    void reset();
    // Stops the page's running load (a page leaving the pager).
    void cancelLoad();

    kit::View* viewForZoomingInScrollView(kit::ScrollView& scrollView) override;
    void scrollViewDidZoom(kit::ScrollView& scrollView) override;

    kit::ImageView* imageView() const { return imageView_; }
    PBPhotoLoadingView* photoLoadingView() const { return photoLoadingView_; }
    bool isDoubleTap() const { return doubleTap_; }

private:
    void loadInto(const kit::Image& placeholder, bool withProgress);
    std::shared_ptr<PBPhotoViewDelegate> delegate() const { return photoViewDelegate_.lock(); }

    kit::ImageView* imageView_;
    QPointer<PBPhotoLoadingView> photoLoadingView_;
    std::shared_ptr<PBPhoto> photo_;
    bool doubleTap_ = false;
    std::weak_ptr<PBPhotoViewDelegate> photoViewDelegate_;
};
