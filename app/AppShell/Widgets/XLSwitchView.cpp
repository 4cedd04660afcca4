/*
 * Builds a strip of title buttons over a paged scroll view and keeps the two in step.
 * createUserInterface collects the controllers, buildTitles makes a button for each, and
 * layoutSubviews places the pages. A tap and a settled swipe both end in chooseTitle, which marks
 * the title, slides the indicator and then scrolls the pages. The button tag, kFirstTag plus the
 * position in vcArray_, is the link between title and page, and selectedTabIndex_ holds such a tag
 * rather than a plain index.
 */
#include "XLSwitchView.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <cmath>

XLSwitchView::XLSwitchView(const QRectF& frame) : kit::View(frame)
{
    const double screenWidth = kit::Window::screenSize().width();

    topScrollView_ = new kit::ScrollView(QRectF(0, 0, screenWidth, kStripHeight));
    topScrollView_->showsHorizontalScrollIndicator = false;
    topScrollView_->showsVerticalScrollIndicator = false;
    topScrollView_->pagingEnabled = false;
    topScrollView_->setBackgroundColor(AppStyle::Colour::clear);
    topScrollView_->setAutoresizingMask(FlexibleWidth);
    // This view is the delegate of both scroll views, so the callbacks must tell them apart.
    topScrollView_->setDelegate(this);
    addSubview(topScrollView_);

    contentScrollView_ =
        new kit::ScrollView(QRectF(0, kStripHeight, screenWidth, std::max(0.0, bounds().height() - kStripHeight)));
    contentScrollView_->showsHorizontalScrollIndicator = false;
    contentScrollView_->showsVerticalScrollIndicator = false;
    contentScrollView_->pagingEnabled = true;
    contentScrollView_->setBackgroundColor(AppStyle::Colour::clear);
    contentScrollView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleBottomMargin);
    contentScrollView_->setDelegate(this);
    addSubview(contentScrollView_);
}

void XLSwitchView::createUserInterface()
{
    // The lock keeps the delegate alive through the whole loop; without a delegate the count is 0
    // and no page is made.
    auto source = delegate_.lock();
    const int count = source ? source->numberOfItemsInSwitchView(this) : 0;
    for (int i = 0; i < count; ++i) {
        kit::Ref<kit::ViewController> page = source->switchView(this, i);
        // A page the delegate cannot make is left out rather than leaving a hole in the tags.
        if (!page)
            continue;
        // Tags follow the position here, not the delegate's index: if the second of three pages is
        // null, the third gets tag 101.
        vcArray_.push_back(page);
        contentScrollView_->addSubview(page->view());
    }
    buildTitles();
    // Set once the pages exist, since layoutSubviews does nothing before it.
    isCreateUserInterface_ = true;
    setNeedsLayout();
}

// Lays the titles left to right with a margin before, between and after them. Titles 40 and 60
// wide start at 16 and 72, and the strip's content ends at 148.
void XLSwitchView::buildTitles()
{
    // Added before the buttons, so the line lies beneath them.
    shadowView_ = new kit::View();
    topScrollView_->addSubview(shadowView_);

    const QFont font = WidgetsStyle::switcherTab().font;
    const double stripWidth = topScrollView_->bounds().width();
    double x = kTitleMargin;
    for (size_t i = 0; i < vcArray_.size(); ++i) {
        const QString title = vcArray_[i]->title();
        // Rounded up so that the text is not cut by a fraction of a point, and capped at the
        // strip's width for a very long title.
        const double titleWidth = std::min(std::ceil(kit::TextMeasurer::width(title, font)), stripWidth);
        auto* button = new kit::Button(QRectF(x, 0, titleWidth, kStripHeight), kit::Button::Type::Custom);
        button->setTag(kFirstTag + static_cast<int>(i));
        button->setTitle(title, kit::Control::Normal);
        AppStyle::buttonTitle(button, font);
        button->setBackgroundColor(AppStyle::Colour::clear);
        button->setTitleColor(AppStyle::Colour::black, kit::Control::Normal);
        button->setTitleColor(AppStyle::Colour::black, kit::Control::Selected);
        kit::onTap(button, this, &XLSwitchView::tabSelected);
        topScrollView_->addSubview(button);
        if (i == 0) {
            button->setSelected(true);
            selectedTabIndex_ = kFirstTag;
            // The first line reaches beyond its title: a 40-wide title at 16 gets a line from 12
            // to 58. Its height of 2 is the one chooseTitle carries on.
            shadowView_->setFrame(QRectF(12, 40, titleWidth + 6, 2));
        }
        x += titleWidth + kTitleMargin;
    }
    topScrollView_->setContentSize(QSizeF(x, kStripHeight));
}

// The strip also holds the indicator line, so a view with the right tag must be a button too. Null
// when no title has the tag.
kit::Button* XLSwitchView::titleButtonWithTag(int tag) const
{
    for (kit::View* v : topScrollView_->subviews()) {
        if (v->tag() == tag)
            if (auto* button = dynamic_cast<kit::Button*>(v))
                return button;
    }
    return nullptr;
}

void XLSwitchView::layoutSubviews()
{
    if (!isCreateUserInterface_)
        return;
    const QSizeF screen = kit::Window::screenSize();
    // The pages stand one screen width apart: three pages on a 375-wide screen make 1125.
    contentScrollView_->setContentSize(QSizeF(screen.width() * static_cast<double>(vcArray_.size()), 0));
    for (size_t i = 0; i < vcArray_.size(); ++i) {
        if (kit::View* page = vcArray_[i]->view())
            page->setFrame(QRectF(static_cast<double>(i) * screen.width(), 0, screen.width(), screen.height() - 108));
    }
}

void XLSwitchView::tabSelected(kit::Button* button)
{
    chooseTitle(button, false);
}

void XLSwitchView::chooseTitle(kit::Button* button, bool afterSwipe)
{
    if (!button)
        return;
    // Brings the title into sight even when it is already the selected one; in that case just the
    // selection change below is skipped.
    adjustCenter(button);
    if (selectedTabIndex_ != button->tag()) {
        // Looked up by the old tag, so this must come before selectedTabIndex_ is overwritten.
        if (kit::Button* previous = titleButtonWithTag(selectedTabIndex_))
            previous->setSelected(false);
        button->setSelected(true);
        selectedTabIndex_ = button->tag();
    }
    const QRectF target = button->frame();
    const int page = button->tag() - kFirstTag;
    kit::animate(
        kIndicatorDuration,
        [this, target] {
            if (shadowView_)
                shadowView_->setFrame(QRectF(target.x(), 40, target.width(), shadowView_->frame().height()));
        },
        kit::guarded(this, [this, page, afterSwipe, settledAt = contentScrollView_->contentOffset()](bool) {
            kit::ScrollView* pages = contentScrollView_;
            // A tab the owner chose, or a drag begun, since the swipe settled stands.
            if (afterSwipe && (pages->contentOffset() != settledAt || pages->animationTarget() || pages->isDragging()))
                return;
            // A tap gets here without the check above. After a swipe this only evens out a page
            // that did not stop exactly on its edge.
            pages->setContentOffset(QPointF(page * bounds().width(), 0), true);
        }));
}

// Turns the offset where a swipe came to rest into a title tag. With a width of 375, an offset of
// 750 gives 102, and 400 gives 101 because the cast drops the fraction. An offset left of the
// first page gives 99, which has no button.
void XLSwitchView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    if (&scrollView != contentScrollView_)
        return;
    const double width = bounds().width();
    // Guards the division below before the view has a width.
    if (width <= 0)
        return;
    const int tag = static_cast<int>(std::floor(scrollView.contentOffset().x()) / width + kFirstTag);
    // A settled offset with no page under it (past the last one) chooses nothing.
    kit::Button* button = titleButtonWithTag(tag);
    if (!button)
        return;
    // Only a swipe reports here; a title tap does not call isScroll.
    if (auto listener = delegate_.lock())
        listener->isScroll(tag);
    chooseTitle(button, true);
}

void XLSwitchView::adjustCenter(kit::Button* button)
{
    if (!button)
        return;
    const QRectF b = button->frame();
    const double margin = kTitleMargin;
    // Past the right edge: with a 375-wide strip at offset 0, a 60-wide button at 350 moves the
    // offset to 51, which puts its right end at 359, 16 from the edge.
    if (b.x() - topScrollView_->contentOffset().x() > bounds().width() - (b.width() + margin))
        topScrollView_->setContentOffset(QPointF(b.x() - (topScrollView_->bounds().width() - (b.width() + margin)), 0),
                                         true);
    // Past the left edge: a button at 116 under an offset of 200 moves the offset to 100. The
    // first title, at 16, brings it back to 0.
    if (b.x() - topScrollView_->contentOffset().x() < margin)
        topScrollView_->setContentOffset(QPointF(b.x() - margin, 0), true);
}
