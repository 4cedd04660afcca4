/*
 * Switches one full-screen overlay between a progress ring and a failure notice. The ring, the
 * label and its plate are made when first needed, then taken out and put back instead of being
 * made anew. The QPointer members go null when a parent deletes the child, which leaves the
 * destructor the parentless ones. A value reaches the ring only after showLoading() has made it.
 */
#include "PBPhotoLoadingView.h"

#include "AppShell/Style/AppStyle.h"
#include "PBPhotoProgressView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"
#include "AppShell/PhotoBrowser/PhotoBrowserStyle.h"

#include <algorithm>

const QString PBPhotoLoadingView::kFailureText = QStringLiteral("网络不给力，图片下载失败");

namespace {

constexpr double kFailurePlateMargin = 16;
constexpr double kFailurePlateRadius = 8;

}  // namespace

PBPhotoLoadingView::PBPhotoLoadingView(const QRectF& frame) : kit::View(frame)
{
    // Inside the constructor this runs the class's own override, which swaps the frame given to
    // the base for the screen's size.
    setFrame(frame);
    setUserInteractionEnabled(false);
}

PBPhotoLoadingView::~PBPhotoLoadingView()
{
    // Whichever of the two is out of the view has no parent to take it along.
    if (progressView_ && !progressView_->parentWidget())
        delete progressView_;
    if (failureLabel_ && !failureLabel_->parentWidget())
        delete failureLabel_;
    if (failurePlate_ && !failurePlate_->parentWidget())
        delete failurePlate_;
}

void PBPhotoLoadingView::setFrame(const QRectF&)
{
    kit::View::setFrame(QRectF(QPointF(0, 0), kit::Window::screenSize()));
}

void PBPhotoLoadingView::showLoading()
{
    if (failureLabel_)
        failureLabel_->removeFromSuperview();
    if (failurePlate_)
        failurePlate_->removeFromSuperview();
    if (!progressView_) {
        progressView_ = new PBPhotoProgressView(QRectF(0, 0, 60, 60));
        progressView_->setCenter(bounds().center());
    }
    // 0.0001 opens the sector by about 0.036 degrees, so little but the end discs shows at the
    // top.
    progressView_->setProgress(0.0001f);
    addSubview(progressView_);
}

void PBPhotoLoadingView::showFailure()
{
    if (progressView_)
        progressView_->removeFromSuperview();
    // The label comes before the plate, which measures with its font and copies its height, centre
    // and resizing mask.
    if (!failureLabel_) {
        failureLabel_ = new kit::Label(QRectF(0, 0, bounds().width(), 44));
        failureLabel_->setCenter(bounds().center());
        failureLabel_->setText(kFailureText);
        failureLabel_->setFont(PhotoBrowserStyle::loadFailed().font);
        failureLabel_->setTextColor(PhotoBrowserStyle::loadFailed().colour);
        failureLabel_->setBackgroundColor(AppStyle::Colour::clear);
        failureLabel_->setTextAlignment(Qt::AlignCenter);
        failureLabel_->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    }
    if (!failurePlate_) {
        // A text 200 wide gives 200 + 2 * 16 = 232, unless the view is narrower.
        const double width = std::min(
            bounds().width(), kit::TextMeasurer::width(kFailureText, failureLabel_->font()) + 2 * kFailurePlateMargin);
        failurePlate_ = new kit::View(QRectF(0, 0, width, failureLabel_->frame().height()));
        failurePlate_->setCenter(failureLabel_->center());
        failurePlate_->setBackgroundColor(AppStyle::Colour::progressTrack());
        failurePlate_->setCornerRadius(kFailurePlateRadius);
        failurePlate_->setAutoresizingMask(failureLabel_->autoresizingMask());
    }
    // Plate first, label second, so that the text lies on top.
    addSubview(failurePlate_);
    addSubview(failureLabel_);
}

void PBPhotoLoadingView::setProgress(float progress)
{
    progress_ = progress;
    if (!progressView_)
        return;
    progressView_->setProgress(progress);
    if (progress >= 1.0f)
        progressView_->removeFromSuperview();
}
