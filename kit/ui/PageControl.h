#pragma once

#include "Control.h"
#include "Image.h"

namespace kit {

// A row of dots, one per page, the current one lit. A tap left of the current dot goes one page
// back, right of it one page on, and sends ValueChanged (the owner then scrolls its pages).
// Dots can be pictures instead of colours (the screens' grey page controls).
class PageControl : public Control {
    Q_OBJECT

public:
    explicit PageControl(const QRectF& frame = QRectF());

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
    QColor currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
    void setCurrentPageIndicatorTintColor(const QColor& colour);
    void setPageIndicatorImage(const Image& image);
    void setCurrentPageIndicatorImage(const Image& image);

    // The size the dots of `pages` pages need.
    static QSizeF sizeForNumberOfPages(int pages);
    // Where dot `page` is drawn, in the control's coordinates.
    QRectF rectForPage(int page) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateVisibility();

    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    QColor pageIndicatorTintColor_ = QColor(255, 255, 255, 80);
    QColor currentPageIndicatorTintColor_ = QColor(255, 255, 255);
    Image pageImage_;
    Image currentPageImage_;
};

}  // namespace kit
