#pragma once

#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <vector>

namespace kit {
class Button;
}

class XLSwitchView;

// Supplies the pages of an XLSwitchView and hears where a swipe settled.
class XLSwitchViewDelegate {
public:
    virtual ~XLSwitchViewDelegate() = default;
    virtual int numberOfItemsInSwitchView(XLSwitchView* view) = 0;
    // The page's controller; its title is the page's title.
    virtual kit::Ref<kit::ViewController> switchView(XLSwitchView* view, int withViewOfItem) = 0;
    // A swipe settled on the page whose title button has `tag` (100 plus the page index).
    virtual void isScroll(int /*tag*/) {}
    // Offered to delegates; the switch view does not send it.
    virtual void didSelected(XLSwitchView* /*view*/, int /*withViewOfItem*/) {}
};

// Pages through child screens horizontally under a strip of their titles: an indicator line
// sits under the chosen title, a title tap scrolls the pages to it and a swipe moves the chosen
// title along. Title button i has the tag 100 + i.
class XLSwitchView : public kit::View, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr int kFirstTag = 100;
    static constexpr double kStripHeight = 44;
    static constexpr double kTitleMargin = 16;
    static constexpr double kIndicatorDuration = 0.25;

    explicit XLSwitchView(const QRectF& frame = QRectF());
    ~XLSwitchView() override;

    // Asks the delegate for the pages and builds the titles; call once, after setting it.
    void createUserInterface();
    // Chooses a title (the title buttons' action, and what a swipe leads to).
    void tabSelected(kit::Button* button);
    // Scrolls the strip so that the button shows with a 16-point margin.
    void adjustCenter(kit::Button* button);

    kit::ScrollView* topScrollView() const { return topScrollView_; }
    kit::ScrollView* contentScrollView() const { return contentScrollView_; }
    const std::vector<kit::Ref<kit::ViewController>>& vcArray() const { return vcArray_; }
    void setVcArray(const std::vector<kit::Ref<kit::ViewController>>& controllers) { vcArray_ = controllers; }
    kit::View* shadowView() const { return shadowView_; }
    void setShadowView(kit::View* view) { shadowView_ = view; }
    qint32 selectedTabIndex() const { return selectedTabIndex_; }
    void setSelectedTabIndex(qint32 tag) { selectedTabIndex_ = tag; }
    bool isCreateUserInterface() const { return isCreateUserInterface_; }
    void setIsCreateUserInterface(bool built) { isCreateUserInterface_ = built; }
    // Not retained.
    std::shared_ptr<XLSwitchViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<XLSwitchViewDelegate>& delegate) { delegate_ = delegate; }

    // The title button of a page, by its tag.
    kit::Button* titleButtonWithTag(int tag) const;

    void layoutSubviews() override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

private:
    void buildTitles();
    // Selects the title, slides the indicator under it, then scrolls the pages to its page. After a swipe
    // (`afterSwipe`) the pages only snap to it if nothing has moved them meanwhile.
    void chooseTitle(kit::Button* button, bool afterSwipe);

    kit::ScrollView* topScrollView_ = nullptr;
    kit::ScrollView* contentScrollView_ = nullptr;
    std::vector<kit::Ref<kit::ViewController>> vcArray_;
    QPointer<kit::View> shadowView_;
    qint32 selectedTabIndex_ = 0;
    bool isCreateUserInterface_ = false;
    std::weak_ptr<XLSwitchViewDelegate> delegate_;
};
