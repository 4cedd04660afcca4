/*
 * Lays out a row of equally wide pages in a paging scroll view and turns them by a repeating timer
 * or by hand. initWithCount() builds the pages and asks the delegate to fill each one; the timer
 * then calls next(), while a finished drag goes through userScrollEnded(). Both paths end in
 * showPage(), which keeps the dots and the label in step. The page control itself stores the
 * current page, so next() reads its starting point from there.
 */
#include "AppShell/Widgets/ImagePlayerView.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"

#include <algorithm>

ImagePlayerView::ImagePlayerView(const QRectF& frame) : kit::View(frame)
{
    auto* scroll = new kit::ScrollView(QRectF(QPointF(0, 0), frame.size()));
    scroll->pagingEnabled = true;
    scroll->bounces = false;
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    scroll->directionalLockEnabled = true;
    scroll->setDelegate(this);
    addSubview(scroll);
    scrollView_ = scroll;

    auto* dots = new kit::PageControl(QRectF(0, 0, 100, 20));
    addSubview(dots);
    pageControl_ = dots;
    pageLabel_ =
        AppStyle::label(this, QRectF(frame.width() - 50, frame.height() - 30, 40, 20), WidgetsStyle::carouselPage());
    // Replaces the provisional 100 by 20 frame given above; with no pages yet, room for one dot is
    // reserved.
    placePageControl();
    // Also starts the timer, so ticks may come before any page exists; next() ignores them while
    // the count is zero.
    setScrollInterval(2);
}

ImagePlayerView::~ImagePlayerView()
{
    // The timer is empty after setAutoScroll(false), hence the check.
    if (timer_)
        timer_->invalidate();
}

void ImagePlayerView::initWithImageURLs(const QStringList& imageURLs, const QString&,
                                        kit::WeakDelegate<ImagePlayerViewDelegate> delegate,
                                        const kit::EdgeInsets& edgeInsets)
{
    initWithCount(static_cast<int>(imageURLs.size()), std::move(delegate), edgeInsets);
}

void ImagePlayerView::initWithCount(int count, kit::WeakDelegate<ImagePlayerViewDelegate> delegate,
                                    const kit::EdgeInsets& edgeInsets)
{
    delegate_ = std::move(delegate);
    // A negative count is treated as no pages.
    count_ = std::max(0, count);
    // Pages fill the view less its insets: a 320 wide view with 10 left and right gives 300 wide
    // pages, the third starting at x = 600.
    const QRectF pages(edgeInsets.left, edgeInsets.top, frame().width() - edgeInsets.left - edgeInsets.right,
                       frame().height() - edgeInsets.top - edgeInsets.bottom);
    scrollView_->setFrame(pages);
    // A repeated call replaces the earlier pages; without this the old ones would stay beneath the
    // new.
    for (kit::ImageView* old : scrollView_->findChildren<kit::ImageView*>(Qt::FindDirectChildrenOnly))
        delete old;
    for (int i = 0; i < count_; ++i) {
        auto* page = new kit::ImageView(QRectF(pages.width() * i, 0, pages.width(), pages.height()));
        page->setTag(kFirstTag + i);
        page->setUserInteractionEnabled(true);
        page->addGestureRecognizer(
            std::make_shared<kit::TapGestureRecognizer>(kit::guarded(this, [this, i](kit::GestureRecognizer&) {
                // The delegate is held weakly and locked at each tap, so a tap after it has gone
                // does nothing.
                if (auto held = delegate_.lock())
                    held->imagePlayerView_didTapAtIndex(*this, i);
            })));
        scrollView_->addSubview(page);
        // Asked once the page is tagged and in the scroll view, so the delegate may rely on both.
        if (auto held = delegate_.lock())
            held->imagePlayerView(*this, page, i);
    }
    scrollView_->setContentSize(QSizeF(pages.width() * count_, pages.height()));
    pageControl_->setNumberOfPages(count_);
    showPage(0);
    placePageControl();
}

void ImagePlayerView::setAutoScroll(bool on)
{
    autoScroll_ = on;
    if (on) {
        startTimer();
    } else if (timer_) {
        timer_->invalidate();
        // Clearing the reference lets the null checks elsewhere tell that no timer is running.
        timer_.reset();
    }
}

void ImagePlayerView::setScrollInterval(int seconds)
{
    // Zero or negative intervals become one second. Restarting the timer makes the new interval
    // count from now.
    scrollInterval_ = std::max(1, seconds);
    startTimer();
}

void ImagePlayerView::setPageControlPosition(PageControlPosition position)
{
    position_ = position;
    placePageControl();
}

void ImagePlayerView::setHidePageControl(bool hide)
{
    pageControl_->setHidden(hide);
}

void ImagePlayerView::setHidePageLab(bool hide)
{
    pageLabel_->setHidden(hide);
}

int ImagePlayerView::currentPage() const
{
    return pageControl_->currentPage();
}

void ImagePlayerView::startTimer()
{
    // The previous timer must stop first, or two would turn pages side by side.
    if (timer_)
        timer_->invalidate();
    timer_ = kit::Timer::scheduled(scrollInterval_, true, kit::guarded(this, [this](kit::Timer&) { next(); }));
}

void ImagePlayerView::next()
{
    if (count_ <= 0)
        return;
    // Wraps after the last page: with 3 pages, 0 goes to 1, 1 to 2, and 2 back to 0. The return to
    // 0 is not animated, so the pages between do not run past.
    const int page = currentPage() + 1 >= count_ ? 0 : currentPage() + 1;
    scrollView_->setContentOffset(QPointF(scrollView_->frame().width() * page, 0), page != 0);
    showPage(page);
}

void ImagePlayerView::showPage(int page)
{
    pageControl_->setCurrentPage(page);
    // Pages count from 0 but are shown from 1: page 2 of 5 reads "3/5", and an empty carousel
    // reads "1/0".
    pageLabel_->setText(QStringLiteral("%1/%2").arg(count_ > 0 ? page + 1 : 1).arg(count_));
}

void ImagePlayerView::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    // Holds the content at the top while keeping x. Once y is 0 the condition fails, so a further
    // callback caused by this correction ends here.
    if (scrollView.contentOffset().y() > 0)
        scrollView.setContentOffset(QPointF(scrollView.contentOffset().x(), 0));
}

void ImagePlayerView::scrollViewDidEndDragging(kit::ScrollView&, bool willDecelerate)
{
    // When the scroll view will still glide, the end is handled in scrollViewDidEndDecelerating()
    // instead, after the page has settled.
    if (!willDecelerate)
        userScrollEnded();
}

void ImagePlayerView::scrollViewDidEndDecelerating(kit::ScrollView&)
{
    userScrollEnded();
}

void ImagePlayerView::userScrollEnded()
{
    if (autoScroll_)
        startTimer();
    const QRectF visible = scrollView_->visibleContentRect();
    for (int i = 0; i < count_; ++i) {
        const QRectF page(scrollView_->frame().width() * i, 0, scrollView_->frame().width(),
                          scrollView_->frame().height());
        // Half a point of slack absorbs rounding: with 300 wide pages, an offset of 299.7 still
        // counts as page 1. If no page is wholly in view, the shown page number stays as it was.
        if (visible.adjusted(-0.5, -0.5, 0.5, 0.5).contains(page)) {
            showPage(i);
            return;
        }
    }
}

void ImagePlayerView::placePageControl()
{
    const double width = frame().width();
    const double height = frame().height();
    const double dotsWidth = 16.0 * std::max(1, count_);
    // For 5 pages in a 320 wide view the dots take 80 and start at 180, ending at 260, 10 short of
    // the label at 270.
    double x = width - dotsWidth - 60;  // beside the page label
    double y = height - 30;
    double dots = dotsWidth;
    switch (position_) {
    case PageControlPosition::TopLeft:
        x = 10;
        y = 0;
        break;
    case PageControlPosition::TopCenter:
        x = 0;
        y = 0;
        // The centred positions give the control the view's full width rather than computing an
        // offset.
        dots = width;
        break;
    case PageControlPosition::TopRight:
        x = width - dotsWidth - 10;
        y = 0;
        break;
    case PageControlPosition::BottomLeft: x = 10; break;
    case PageControlPosition::BottomCenter:
        x = 0;
        dots = width;
        break;
    case PageControlPosition::BottomRight: break;
    }
    pageControl_->setFrame(QRectF(x, y, dots, 20));
}
