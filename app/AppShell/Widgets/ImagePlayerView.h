#pragma once

#include "kit/foundation/Timer.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>
#include <QStringList>

class ImagePlayerView;

// What the carousel asks of its owner: the picture of each page, and (optionally) a tapped page.
class ImagePlayerViewDelegate {
public:
    virtual ~ImagePlayerViewDelegate() = default;
    virtual void imagePlayerView(ImagePlayerView& view, kit::ImageView* loadImageForImageView, int index) = 0;
    virtual void imagePlayerView_didTapAtIndex(ImagePlayerView& /*view*/, int /*index*/) {}
};

// A carousel of pictures that turns to the next page every `scrollInterval` seconds (after the
// last, back to the first at once), with a page control and a "page/count" label. A person's
// scroll restarts the wait and chooses the page wholly in view.
class ImagePlayerView : public kit::View, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr int kFirstTag = 1000;
    enum class PageControlPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };

    explicit ImagePlayerView(const QRectF& frame = QRectF());
    ~ImagePlayerView() override;

    // Makes `count` pages, each asking the delegate for its picture.
    void initWithCount(int count, kit::WeakDelegate<ImagePlayerViewDelegate> delegate,
                       const kit::EdgeInsets& edgeInsets = {});
    // As many pages as addresses; the addresses themselves are the delegate's to load.
    void initWithImageURLs(const QStringList& imageURLs, const QString& placeholder,
                           kit::WeakDelegate<ImagePlayerViewDelegate> delegate, const kit::EdgeInsets& edgeInsets = {});

    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool on);
    int scrollInterval() const { return scrollInterval_; }
    void setScrollInterval(int seconds);
    PageControlPosition pageControlPosition() const { return position_; }
    void setPageControlPosition(PageControlPosition position);
    void setHidePageControl(bool hide);
    void setHidePageLab(bool hide);

    int count() const { return count_; }
    int currentPage() const;
    kit::ScrollView* scrollView() const { return scrollView_; }
    kit::PageControl* pageControl() const { return pageControl_; }
    kit::Label* pageLabel() const { return pageLabel_; }

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

private:
    void startTimer();
    void next();
    void showPage(int page);
    void userScrollEnded();
    void placePageControl();

    QPointer<kit::ScrollView> scrollView_;
    QPointer<kit::PageControl> pageControl_;
    QPointer<kit::Label> pageLabel_;
    kit::WeakDelegate<ImagePlayerViewDelegate> delegate_;
    kit::Ref<kit::Timer> timer_;
    int count_ = 0;
    bool autoScroll_ = true;
    int scrollInterval_ = 2;
    PageControlPosition position_ = PageControlPosition::BottomRight;
};
