/*
 * Draws a centred row of page indicators and turns a tap on either side of the current one into a
 * step of one page. The setters keep the current page between 0 and the last page, or at 0 when
 * there are none. Drawing and tap handling both take their positions from rectForPage(), so they
 * agree. Only a tap sends ValueChanged; setting the page from code does not.
 */
#include "PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kit {

namespace {

constexpr double kDot = 7;
constexpr double kSpacing = 9;
constexpr double kHeight = 37;
constexpr int kMaxPages = 10'000;

}  // namespace

PageControl::PageControl(const QRectF& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages)
{
    numberOfPages_ = std::clamp(pages, 0, kMaxPages);
    // Follows the new count: on page 4 of 5, a cut to 3 pages moves to page 2. The inner max keeps
    // the upper bound from becoming -1, below the lower one, when there are no pages.
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, numberOfPages_ - 1));
    updateVisibility();
    update();
}

void PageControl::setCurrentPage(int page)
{
    currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    // Hidden only by this rule; a control hidden by its owner stays so.
    if (hidesForSinglePage_)
        setHidden(numberOfPages_ <= 1);
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& colour)
{
    currentPageIndicatorTintColor_ = colour;
    update();
}

void PageControl::setPageIndicatorImage(const Image& image)
{
    pageImage_ = image;
    update();
}

void PageControl::setCurrentPageIndicatorImage(const Image& image)
{
    currentPageImage_ = image;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages)
{
    const int n = std::clamp(pages, 0, kMaxPages);
    // Three pages take 3 * 7 + 2 * 9 = 39 points. Zero is handled apart, as the formula would give
    // -9.
    return QSizeF(n > 0 ? n * kDot + (n - 1) * kSpacing : 0, kHeight);
}

QSizeF PageControl::sizeThatFits(const QSizeF&) const
{
    return sizeForNumberOfPages(numberOfPages_);
}

QRectF PageControl::rectForPage(int page) const
{
    const QSizeF all = sizeForNumberOfPages(numberOfPages_);
    // In a frame 100 wide, three pages start at 30.5 and page 1 is centred on 50. A row wider than
    // the frame gets a negative left and overhangs both sides equally.
    const double left = (frame().width() - all.width()) / 2.0;
    return QRectF(left + page * (kDot + kSpacing), (frame().height() - kDot) / 2.0, kDot, kDot);
}

void PageControl::drawRect(QPainter& painter, const QRectF&)
{
    if (numberOfPages_ <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int page = 0; page < numberOfPages_; ++page) {
        const bool current = page == currentPage_;
        const QRectF dot = rectForPage(page);
        const Image& image = current ? currentPageImage_ : pageImage_;
        if (!image.isNull()) {
            // A picture keeps its own size, centred where the dot would be.
            QRectF target(QPointF(0, 0), image.size());
            target.moveCenter(dot.center());
            image.draw(painter, target);
            continue;
        }
        painter.setBrush(current ? currentPageIndicatorTintColor_ : pageIndicatorTintColor_);
        painter.drawEllipse(dot);
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the base handler runs, since that may change the state or lead to this control's
    // deletion, which the guard detects.
    const bool tracked = isTracking();
    const bool inside = QRectF(rect()).contains(event->position());
    const double x = event->position().x();
    QPointer<PageControl> self(this);
    Control::mouseReleaseEvent(event);
    if (!self || !tracked || !inside || !isEnabled() || numberOfPages_ <= 1)
        return;
    const double centre = rectForPage(currentPage_).center().x();
    // Distance does not matter, only the side; a tap exactly on the centre goes forward. At either
    // end the clamp leaves the page unchanged and no event is sent.
    const int page = std::clamp(currentPage_ + (x < centre ? -1 : 1), 0, numberOfPages_ - 1);
    if (page == currentPage_)
        return;
    setCurrentPage(page);
    sendActionsForControlEvents(ValueChanged);
}

}  // namespace kit
