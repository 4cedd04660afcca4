/*
 * Shows pictures full screen in a horizontal pager, one per page, and closes on a tap. loadView()
 * creates the pager, then viewDidLoad() calls initView(), which fills it once from imageUrls_, so
 * the paths and the chosen index have to be set before the view loads. Page i, entry i of
 * zoomViews_, entry i of scales_ and the tag kFirstPageTag + i belong together: pinch() goes from
 * the touched view's tag to its scale, and applyScale() from the same index back to the view.
 */
#include "House/ProjectPage/HouseImageViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Format.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

HouseImageViewController::HouseImageViewController() = default;

void HouseImageViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::black, AppStyle::Page::Stretch::No);
    auto* pager = new kit::ScrollView(QRectF(QPointF(0, 0), screen));
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    root->addSubview(pager);
    setView(root);
    imageScrollView = pager;
}

void HouseImageViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    initView();
}

void HouseImageViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // A screen presented on its own may have no navigation controller, and then there is no bar to
    // hide.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void HouseImageViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // The screen below had its bar: it gets it back.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void HouseImageViewController::initView()
{
    const QSizeF screen = kit::Window::screenSize();
    const double w = screen.width();
    const double h = screen.height();
    const auto n = static_cast<int>(imageUrls_.size());

    AppStyle::PushedBar bar;
    bar.backSize = QSizeF(20, 40);
    AppStyle::dressPushedScreen(this, kit::stringWithFormat(QStringLiteral("%d/%d"), {1, n}), bar);

    // The pages, the counter and the closing tap are all built after this point, so without the
    // pager none of them exists.
    if (!imageScrollView)
        return;
    imageScrollView->setBackgroundColor(AppStyle::Colour::black);
    imageScrollView->setFrame(QRectF(0, 0, w, h));
    imageScrollView->setDelegate(this);
    // One screen width per picture: three pictures on a 375-wide screen give 1125, with the last
    // page starting at 750.
    imageScrollView->setContentSize(QSizeF(w * n, h));

    QString root = ApiServerRoot();
    // Root and path are joined as they stand, so once the root's slash is gone the path has to
    // bring its own.
    if (root.endsWith(u'/'))
        root.chop(1);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x850"));
    zoomViews_.clear();
    // Refilled together with zoomViews_, because one index serves both lists.
    scales_.assign(static_cast<size_t>(n), 1.0);
    for (int i = 0; i < n; ++i) {
        auto* page = new kit::View(QRectF(i * w, 0, w, h));
        page->setBackgroundColor(AppStyle::Colour::black);
        // The inner view is what stretches; the page around it keeps its frame, so the
        // neighbouring pages stay in place.
        auto* inner = new kit::View(QRectF(0, 0, w, h));
        inner->setTag(kFirstPageTag + i);
        auto* picture = new kit::ImageView(QRectF(0, h / 2 - kPictureHeight / 2, w, kPictureHeight));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
        kit::setImageWithURL(picture, QUrl(root + imageUrls_[i]), placeholder);
        inner->addSubview(picture);
        inner->addGestureRecognizer(std::make_shared<kit::PinchGestureRecognizer>(kit::guarded(
            this, [this](kit::GestureRecognizer& g) { pinch(static_cast<kit::PinchGestureRecognizer&>(g)); })));
        // The pager takes the touches that fall on a page: a tap there closes the screen too.
        inner->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(this, [this](kit::GestureRecognizer&) { tap(); })));
        page->addSubview(inner);
        imageScrollView->addSubview(page);
        zoomViews_.emplace_back(inner);
    }
    // std::clamp needs a low bound no greater than the high one, which 0 and n - 1 break when
    // there are no pictures. With three pictures an index of 5 opens page 2, at x = 2 * w.
    const int first = n > 0 ? std::clamp(selectedIndex_, 0, n - 1) : 0;
    imageScrollView->scrollRectToVisible(QRectF(first * w, h / 2 - kPictureHeight / 2, w, kPictureHeight), true);

    auto* counter = new kit::Label(QRectF(0, h - 120, w, 40));
    counter->setTextColor(AppStyle::Colour::white);
    counter->setBackgroundColor(AppStyle::Colour::clear);
    counter->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(counter);
    picNumLabel = counter;
    showCounter(selectedIndex_ + 1);
    view()->addGestureRecognizer(
        std::make_shared<kit::TapGestureRecognizer>(kit::guarded(this, [this](kit::GestureRecognizer&) { tap(); })));
}

void HouseImageViewController::showCounter(int page)
{
    if (picNumLabel)
        picNumLabel->setText(
            kit::stringWithFormat(QStringLiteral("%d/%d"), {page, static_cast<int>(imageUrls_.size())}));
}

void HouseImageViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double width = scrollView.frame().width();
    // The offset is divided into whole pages and counted from 1: 750 on a 375-wide pager gives
    // page 3. A pager without width would divide by zero, so the counter then keeps its text.
    if (width > 0)
        showCounter(static_cast<int>(scrollView.contentOffset().x() / width) + 1);
}

void HouseImageViewController::tap()
{
    // Both the page's inner view and the screen's view report taps here. Without this flag a
    // second report during the closing animation could pop the screen below as well.
    if (closing_)
        return;
    closing_ = true;
    // A presented screen is dismissed; one that was pushed is popped instead.
    if (presentingViewController())
        dismissViewControllerAnimated(true);
    else if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HouseImageViewController::back(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Answers null for an index outside the pages, so callers check the result before using it.
kit::View* HouseImageViewController::zoomView(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < zoomViews_.size() ? zoomViews_[static_cast<size_t>(index)].data()
                                                                        : nullptr;
}

double HouseImageViewController::verticalScale(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < scales_.size() ? scales_[static_cast<size_t>(index)] : 1.0;
}

void HouseImageViewController::pinch(kit::PinchGestureRecognizer& recognizer)
{
    kit::View* pinched = recognizer.view();
    if (!pinched)
        return;
    if (kit::View* parent = pinched->superview())
        parent->bringSubviewToFront(pinched);
    // Handled before the tag is looked at, so the step base returns to 1 for the next pinch
    // whichever view ended this one. The page's own scale stays.
    if (recognizer.state() == kit::GestureRecognizer::State::Ended) {
        lastScale_ = 1;
        return;
    }
    const int index = pinched->tag() - kFirstPageTag;
    if (index < 0 || static_cast<size_t>(index) >= scales_.size())
        return;
    // The picture stretches along its height only; its width stays the screen's.
    scales_[static_cast<size_t>(index)] *= 1 - (lastScale_ - recognizer.scale());
    // The recognizer reports its scale since the pinch began, so the last value is kept to get the
    // step. Readings of 1.2 and then 1.5 multiply the page's scale by 1.2 and by 1.3, giving 1.56.
    lastScale_ = recognizer.scale();
    applyScale(index);
}

void HouseImageViewController::applyScale(int index)
{
    kit::View* inner = zoomView(index);
    if (!inner)
        return;
    const QSizeF screen = kit::Window::screenSize();
    const double scale = scales_[static_cast<size_t>(index)];
    const double height = screen.height() * scale;
    // Half of the extra height goes above the screen, which keeps the picture centred. At 800 high
    // and scale 1.5 the inner view is 1200 high from y = -200; the picture starts at 412.5 and is
    // 375 high, so its middle is at 600 there and at 400 on the screen.
    inner->setFrame(QRectF(0, (screen.height() - height) / 2, screen.width(), height));
    for (kit::View* picture : inner->subviews())
        picture->setFrame(
            QRectF(0, (screen.height() / 2 - kPictureHeight / 2) * scale, screen.width(), kPictureHeight * scale));
}
