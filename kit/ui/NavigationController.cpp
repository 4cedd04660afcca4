/*
 * Keeps a stack of view controllers, shows the last one's view in a content area and fills a bar
 * from its navigation item. Push, pop and replace each build a whole new stack and pass it to
 * transition, which swaps the stack, sends the begin-appearance calls and refreshes views and bar.
 * The end-appearance calls and the release of removed controllers wait in pendingFinish_, run at
 * once or from a timer, and before any later transition starts. Loading the view and changing the
 * stack call shared_from_this, so a shared pointer must already own the controller by then.
 */
#include "NavigationController.h"

#include "Animation.h"

#include "Button.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "TabBarController.h"
#include "TextMeasurer.h"
#include "Window.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kit {

namespace {

// In points. The bar starts below the status strip, so the backdrop behind both is 20 + 44 = 64
// high and starts at y 0.
constexpr double kStatusHeight = 20;
constexpr double kBarHeight = 44;
constexpr double kItemMargin = 16;
constexpr double kItemSpacing = 8;
const QColor kTint(0, 122, 255);

// The bar's background reaching up behind the status area.
class BarBackdrop final : public View {
public:
    // Touches are off because this view only paints, yet lies over the top of the content view.
    BarBackdrop(const QRectF& frame, NavigationBar* bar) : View(frame), bar_(bar) { setUserInteractionEnabled(false); }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        // The QPointer turns null once the bar is deleted, so a repaint after that draws nothing.
        if (!bar_)
            return;
        const Image image = bar_->backgroundImage();
        if (!image.isNull()) {
            image.draw(painter, rect);
            return;
        }
        // The tint comes through a dynamic property that the NavigationBar constructor sets. The
        // name must stay the same in both places, or the colour read here is invalid.
        painter.fillRect(rect, bar_->property("barTint").value<QColor>());
        // A hairline in the last half point, black at 77/255 (about 30%) opacity. A background
        // image returns earlier and so gets no line.
        painter.fillRect(QRectF(rect.left(), rect.bottom() - 0.5, rect.width(), 0.5), QColor(0, 0, 0, 77));
    }

private:
    QPointer<NavigationBar> bar_;
};

// The default back button: a chevron and a title in the tint colour.
class BackButton final : public Button {
public:
    // Sizes itself from its title, because the bar's layout only positions views and keeps the
    // size they have. The title starts at 14, clear of the chevron, and 4 points remain after it:
    // a title 40 wide makes a button 18 + 40 = 58 wide.
    explicit BackButton(const QString& title) : Button(QRectF(), Type::Custom)
    {
        setTitle(title);
        setTitleColor(kTint);
        setTitleColor(kTint.lighter(170), Highlighted);
        titleLabel()->setFont(Font::system(17));
        titleEdgeInsets.left = 14;
        const double width = 18 + TextMeasurer::width(title, titleLabel()->font());
        setFrame(QRectF(0, 0, width, kBarHeight));
        contentHorizontalAlignment = HorizontalAlignment::Left;
        refresh();
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        Button::drawRect(painter, rect);
        QPen pen(isHighlighted() ? kTint.lighter(170) : kTint, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const double cy = rect.center().y();
        // The tip sits at 1.5, half the pen's width of 3, so the stroke is not cut off at the left
        // edge. Its right end reaches 10 + 1.5 = 11.5, short of the title at 14.
        painter.drawPolyline(QPolygonF({QPointF(10, cy - 10), QPointF(1.5, cy), QPointF(10, cy + 10)}));
    }
};

}  // namespace

// One set of defaults for the process, created on first use. A bar reads it in its constructor, so
// set the values before making the bars that should have them.
NavigationBar::Appearance& NavigationBar::appearance()
{
    static Appearance a;
    return a;
}

NavigationBar::NavigationBar(const QRectF& frame)
    : View(frame), barTintColor_(appearance().barTintColor), titleFont_(appearance().titleFont),
      titleColor_(appearance().titleColor), titleLabel_(new Label())
{
    setProperty("barTint", barTintColor_);
    titleLabel_->setTextAlignment(Qt::AlignCenter);
    titleLabel_->setFont(titleFont_);
    titleLabel_->setTextColor(titleColor_);
    addSubview(titleLabel_);
}

// The image is painted by the backdrop, a sibling the bar holds no pointer to. That is why the
// superview and each of its subviews are repainted, not just the bar.
void NavigationBar::setBackgroundImage(const Image& image)
{
    backgroundImage_ = image;
    update();
    if (superview())
        superview()->update();
    for (View* sibling : superview() ? superview()->subviews() : std::vector<View*>{})
        sibling->update();
}

void NavigationBar::setTitleTextAttributes(const QFont& font, const QColor& color)
{
    titleFont_ = font;
    titleColor_ = color;
    titleLabel_->setFont(font);
    titleLabel_->setTextColor(color);
    // The title's frame is measured from its font, so a new font needs a new layout.
    setNeedsLayout();
}

// Detaches the item views, then deletes only the buttons made by the bar itself (ownedViews_).
// Custom views and the title view belong to others and are merely taken out. Detaching has to come
// before deleting, since leftViews_ and rightViews_ also point at the owned buttons.
void NavigationBar::clearItemViews()
{
    for (View* v : leftViews_)
        v->removeFromSuperview();
    for (View* v : rightViews_)
        v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    for (const auto& owned : ownedViews_)
        delete owned.data();
    ownedViews_.clear();
    if (titleView_)
        titleView_->removeFromSuperview();
    titleView_ = nullptr;
}

// Gives no view for a fixed space, which exists only as a shift in layoutSubviews. A custom view
// is passed through without being owned; a button made here is recorded in ownedViews_ so that
// clearItemViews deletes it.
View* NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item)
{
    if (!item || item->isFixedSpace())
        return nullptr;
    if (item->customView())
        return item->customView();
    // A titled or pictured item becomes a plain button in the tint colour.
    auto* button = new Button(QRectF(), Button::Type::Custom);
    if (!item->image().isNull())
        button->setImage(item->image());
    if (!item->title().isEmpty()) {
        button->setTitle(item->title());
        button->setTitleColor(kTint);
        button->setTitleColor(kTint.lighter(170), Control::Highlighted);
        button->titleLabel()->setFont(Font::system(17));
    }
    button->setEnabled(item->isEnabled());
    const QSizeF fit = button->sizeThatFits(QSizeF());
    // The item's width is a minimum: a button that fits in 30 with an item width of 50 becomes 50
    // wide, while one that needs 60 stays 60.
    button->setFrame(QRectF(0, 0, std::max(fit.width(), item->width()), kBarHeight));
    // Held weakly so the button does not keep its item alive. Locking it in the handler keeps the
    // item in existence while its action runs, even if that action changes the bar's items.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(
        [weak](Control&) {
            if (auto it = weak.lock())
                if (it->action())
                    it->action()();
        },
        Control::TouchUpInside);
    ownedViews_.emplace_back(button);
    return button;
}

// Rebuilds the bar from scratch. Changes made to the item's button lists afterwards do not show
// until this is called again.
void NavigationBar::showItem(NavigationItem* item, const std::shared_ptr<BarButtonItem>& back)
{
    clearItemViews();
    item_ = item;
    // Keeps the back item alive for the button below, whose handler holds it only weakly;
    // updateBar lets go of its own pointer on return.
    backItem_ = back;
    leftItems_ = item ? item->leftBarButtonItems : BarButtonItems{};
    rightItems_ = item ? item->rightBarButtonItems : BarButtonItems{};
    // Left items of the screen's own take the place of the back button; hidesBackButton drops it
    // even without any.
    if (leftItems_.empty() && back && !(item && item->hidesBackButton)) {
        if (back->customView() || !back->title().isEmpty() || !back->image().isNull()) {
            auto* button = new BackButton(back->title().isEmpty() ? QStringLiteral("返回") : back->title());
            std::weak_ptr<BarButtonItem> weak = back;
            button->addTarget(
                [weak](Control&) {
                    if (auto it = weak.lock())
                        if (it->action())
                            it->action()();
                },
                Control::TouchUpInside);
            ownedViews_.emplace_back(button);
            // Goes into leftViews_ with no entry in leftItems_. That mismatch is how
            // layoutSubviews recognises a lone back button.
            leftViews_.push_back(button);
            addSubview(button);
        }
    }
    for (const auto& it : leftItems_) {
        if (View* v = viewForItem(it)) {
            leftViews_.push_back(v);
            addSubview(v);
        }
    }
    for (const auto& it : rightItems_) {
        if (View* v = viewForItem(it)) {
            rightViews_.push_back(v);
            addSubview(v);
        }
    }
    if (item && item->titleView) {
        titleView_ = item->titleView;
        addSubview(titleView_);
        titleLabel_->setHidden(true);
    } else {
        titleLabel_->setText(item ? item->title : QString());
        titleLabel_->setHidden(false);
    }
    // Called directly, so the new views have their places before this returns.
    layoutSubviews();
}

// Moves a cursor inwards from each side, keeping every item view's size, then fits the title
// between the two edges reached. On the left, a view 40 wide lies at 16 to 56 and the next starts
// at 64. A fixed space moves the cursor by its width alone, without the spacing of 8.
void NavigationBar::layoutSubviews()
{
    const double h = bounds().height();
    // Left items from the left edge, fixed spaces shifting what follows.
    double x = kItemMargin;
    // Counts views, not items: fixed spaces have no view, so the index advances only when a view
    // is placed.
    size_t viewIndex = 0;
    auto placeLeft = [&](View* v) {
        const QSizeF s = v->frame().size();
        v->setFrame(QRectF(x, (h - s.height()) / 2.0, s.width(), s.height()));
        x += s.width() + kItemSpacing;
    };
    if (!leftViews_.empty() && leftItems_.empty()) {
        // Only the back button.
        x = 8;
        placeLeft(leftViews_[0]);
    } else {
        for (const auto& it : leftItems_) {
            if (it->isFixedSpace()) {
                x += it->width();
                continue;
            }
            if (viewIndex < leftViews_.size())
                placeLeft(leftViews_[viewIndex++]);
        }
    }
    const double leftEdge = x;
    double r = bounds().width() - kItemMargin;
    viewIndex = 0;
    // Mirrors the left side, so the first right item is the outermost. In a bar 320 wide, a first
    // view of 40 lies at 264 to 304 and the next one ends at 256.
    for (const auto& it : rightItems_) {
        if (it->isFixedSpace()) {
            r -= it->width();
            continue;
        }
        if (viewIndex < rightViews_.size()) {
            View* v = rightViews_[viewIndex++];
            const QSizeF s = v->frame().size();
            v->setFrame(QRectF(r - s.width(), (h - s.height()) / 2.0, s.width(), s.height()));
            r -= s.width() + kItemSpacing;
        }
    }
    const double rightEdge = r;
    if (titleView_) {
        // Centred on the bar and, where it fits between the bar's items but would cover one of
        // them, moved clear of it. A view as wide as the bar keeps its centred place: its
        // content is laid out around the items.
        const QSizeF s = titleView_->frame().size();
        double left = (bounds().width() - s.width()) / 2.0;
        // With a bar 320 wide, edges at 100 and 304 and a view 150 wide, the centred left of 85
        // becomes 100. The test also keeps std::clamp's lower bound from exceeding its upper one,
        // which would be undefined.
        if (s.width() <= rightEdge - leftEdge)
            left = std::clamp(left, leftEdge, rightEdge - s.width());
        titleView_->setFrame(QRectF(left, (h - s.height()) / 2.0, s.width(), s.height()));
    } else {
        // Centred on the bar, narrowed only as far as the items need.
        const double textWidth = TextMeasurer::width(titleLabel_->text(), titleFont_);
        // The tighter side limits both halves, so the text stays centred. In a bar 320 wide with
        // edges at 100 and 304, a text of 200 gets a half of min(100, 60, 144) = 60, a width of
        // 120.
        const double half =
            std::min(textWidth / 2.0, std::min(bounds().width() / 2.0 - leftEdge, rightEdge - bounds().width() / 2.0));
        // The half is negative when items reach past the bar's centre; the title then gets no
        // width.
        const double width = std::max(0.0, half * 2.0);
        titleLabel_->setFrame(QRectF((bounds().width() - width) / 2.0, 0, width, h));
    }
}

// Paints nothing: the background is drawn by BarBackdrop behind the bar, which covers the status
// strip as well.
void NavigationBar::drawRect(QPainter&, const QRectF&) {}

// The controller.

NavigationController::NavigationController(const Ref<ViewController>& root)
{
    // Fills the stack directly because transition needs shared_from_this, which does not work
    // inside a constructor. The root's view is loaded later, by showTop.
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
    }
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView()
{
    const QSizeF size = Window::screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // The content fills the whole screen and runs beneath the bar. The order of the addSubview
    // calls puts the backdrop over the content and the bar over the backdrop.
    content_ = new View(QRectF(QPointF(0, 0), size));
    content_->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(content_);
    bar_ = new NavigationBar(QRectF(0, kStatusHeight, size.width(), kBarHeight));
    bar_->setAutoresizingMask(View::FlexibleWidth);
    barBackdrop_ = new BarBackdrop(QRectF(0, 0, size.width(), kStatusHeight + kBarHeight), bar_);
    barBackdrop_->setAutoresizingMask(View::FlexibleWidth);
    root->addSubview(barBackdrop_);
    root->addSubview(bar_);
    setView(root);

    // Swipe from the left edge goes back.
    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    // The controller owns the recognizer, so its handlers hold the controller weakly; a strong
    // pointer would form a cycle and neither would be freed.
    swipeBack_ = std::make_shared<PanGestureRecognizer>([weakSelf](GestureRecognizer& g) {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (!self || g.state() != GestureRecognizer::State::Ended)
            return;
        // Judged only when the finger lifts: it must end more than 80 points to the right of where
        // it began.
        if (static_cast<PanGestureRecognizer&>(g).translationInView().x() > 80)
            self->popViewControllerAnimated(true);
    });
    swipeBack_->shouldBegin = [weakSelf](GestureRecognizer& g) {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (!self || self->stack_.size() < 2)
            return false;
        // Works out where the touch began: a finger now at 45 that has moved 30 started at 15,
        // within the 20 points that count as the edge. The shouldBeginSwipeBack hook, when set,
        // then has the last word.
        const QPointF start = g.locationInView(nullptr) - static_cast<PanGestureRecognizer&>(g).translationInView();
        if (start.x() > 20)
            return false;
        return self->shouldBeginSwipeBack ? self->shouldBeginSwipeBack() : true;
    };
    content_->addGestureRecognizer(swipeBack_);
    // Applies what was decided before the views existed. Until then the setter only remembers
    // barHidden_, and showTop and updateBar return without doing anything.
    setNavigationBarHidden(barHidden_);
    showTop();
    updateBar();
}

TabBarItem& NavigationController::tabBarItem()
{
    TabBarItem& own = ViewController::tabBarItem();
    // With neither title nor image of its own, the controller answers with its root controller's
    // item. This is a reference, so a caller changing it then changes the root's item.
    if (own.title.isEmpty() && own.image.isNull() && !stack_.empty())
        return stack_.front()->tabBarItem();
    return own;
}

NavigationBar* NavigationController::navigationBar()
{
    // Asks for the view first, since bar_ is only created in loadView.
    view();
    return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    if (bar_) {
        bar_->setHidden(hidden);
        barBackdrop_->setHidden(hidden);
    }
}

bool NavigationController::isShowing() const
{
    // False while disappearing, so a stack change made then sends the child controllers no
    // appearance calls.
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

void NavigationController::showTop()
{
    if (!content_)
        return;
    ViewController* top = topViewController();
    // Covers only controllers still on the stack. The view of one just popped stays in the content
    // view until the pending finish removes it. Loading is checked first because view() would
    // otherwise load a view just to remove it.
    for (const auto& vc : stack_) {
        if (vc.get() != top && vc->isViewLoaded() && vc->view()->superview() == content_)
            vc->view()->removeFromSuperview();
    }
    if (top) {
        View* v = top->view();
        v->setFrame(content_->bounds());
        content_->addSubview(v);
        v->setHidden(false);
    }
}

void NavigationController::updateBar()
{
    if (!bar_)
        return;
    ViewController* top = topViewController();
    std::shared_ptr<BarButtonItem> back;
    if (stack_.size() >= 2) {
        ViewController* previous = stack_[stack_.size() - 2].get();
        std::weak_ptr<ViewController> weakSelf = shared_from_this();
        auto pop = [weakSelf] {
            if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
                self->popViewControllerAnimated(true);
        };
        // The back title is chosen by the screen beneath, not the one on top. Only the title of
        // its item is used: the button always pops, whatever action that item has.
        const auto& custom = previous->navigationItem().backBarButtonItem;
        back = BarButtonItem::withTitle(custom && !custom->title().isEmpty() ? custom->title() : QStringLiteral("返回"),
                                        pop);
    }
    bar_->showItem(top ? &top->navigationItem() : nullptr, back);
    // The backdrop behind the status area is the bar's own background: a screen that fades the
    // bar out (alpha 0 while it shows, from its will-appear) fades it too. Screens change the
    // alpha as they come and go, and every push and pop passes here after their will-appear and
    // will-disappear.
    barBackdrop_->setAlpha(bar_->alpha());
}

void NavigationController::updateTabBarVisibility()
{
    TabBarController* tabs = tabBarController();
    if (!tabs || tabs == static_cast<ViewController*>(this))
        return;
    bool hide = false;
    // Starts above the root, whose own flag does not count. One controller that hides the bar
    // hides it for those above it too: with A, B, C and the flag on B, the bar stays hidden on C
    // and returns on A.
    for (size_t i = 1; i < stack_.size(); ++i)
        hide = hide || stack_[i]->hidesBottomBarWhenPushed;
    // A controller in an unselected tab must not change the bar under the tab on screen;
    // forwardAppearance applies its wish when it appears.
    if (tabs->selectedViewController() == this)
        tabs->setTabBarHidden(hide);
}

void NavigationController::finishTransition()
{
    if (transitionTimer_)
        transitionTimer_->invalidate();
    transitionTimer_.reset();
    if (pendingFinish_) {
        // Taken out of the member before it runs: its callbacks may start another transition,
        // which calls this again and must neither run the same finish twice nor have its own
        // overwritten.
        auto finish = std::move(pendingFinish_);
        pendingFinish_ = nullptr;
        finish();
    }
}

void NavigationController::transition(const std::vector<Ref<ViewController>>& newStack, bool animated)
{
    // Completes the previous change first, so its end-appearance calls come before the new begin
    // calls.
    finishTransition();
    const Ref<ViewController> oldTop = stack_.empty() ? nullptr : stack_.back();
    const Ref<ViewController> newTop = newStack.empty() ? nullptr : newStack.back();
    std::vector<Ref<ViewController>> removed;
    // Going from A, B, C to A, D removes B and C; the old top is C and the new one D.
    for (const auto& vc : stack_)
        if (std::find(newStack.begin(), newStack.end(), vc) == newStack.end())
            removed.push_back(vc);
    for (const auto& vc : newStack)
        addChildViewController(vc);
    // Set before the delegate and the appearance callbacks run, so they see the new stack.
    stack_ = newStack;

    const bool showing = isShowing() && isViewLoaded();
    const bool topChanged = oldTop != newTop;
    if (topChanged && newTop && showing)
        newTop->view();  // loaded before the appearance calls, as the platform does
    // Changing only controllers below the top is never animated and sends no appearance calls.
    animated = animated && showing && topChanged;
    if (topChanged && newTop && delegate_)
        delegate_->navigationControllerWillShowViewController(this, newTop.get(), animated);
    if (showing && topChanged) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, animated);
    }
    if (isViewLoaded()) {
        showTop();
        updateBar();
    }
    updateTabBarVisibility();

    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    // Showing and topChanged are captured as they are now, so each begin call gets its matching
    // end call. The captured references also keep popped controllers alive until then.
    pendingFinish_ = [weakSelf, oldTop, newTop, removed, showing, topChanged, animated] {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (showing && topChanged) {
            if (oldTop)
                oldTop->endAppearanceTransition();
            if (newTop)
                newTop->endAppearanceTransition();
        }
        for (const auto& vc : removed) {
            if (vc->isViewLoaded())
                vc->view()->removeFromSuperview();
            // An end-appearance callback may have put the controller back on the stack; it then
            // keeps its parent.
            if (!self || std::find(self->stack_.begin(), self->stack_.end(), vc) == self->stack_.end())
                vc->removeFromParentViewController();
        }
        if (self && topChanged && newTop && self->delegate_)
            self->delegate_->navigationControllerDidShowViewController(self.get(), newTop.get(), animated);
    };
    if (animated) {
        // The new view is already in place by now; the timer delays only the finish.
        transitionTimer_ = Timer::scheduled(motionSeconds(kTransitionDuration), false, [weakSelf](Timer&) {
            if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock()))
                self->finishTransition();
        });
    } else {
        finishTransition();
    }
}

void NavigationController::pushViewController(const Ref<ViewController>& controller, bool animated)
{
    // A controller may be on the stack only once, since positions and removals are found by
    // comparing pointers.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
        return;
    auto next = stack_;
    next.push_back(controller);
    transition(next, animated);
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    // The root is never popped; null tells the caller that nothing changed.
    if (stack_.size() < 2)
        return nullptr;
    Ref<ViewController> popped = stack_.back();
    auto next = stack_;
    next.pop_back();
    transition(next, animated);
    return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    const auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& vc) { return vc.get() == controller; });
    if (it == stack_.end())
        return {};
    // Copied before transition replaces stack_, which would invalidate the iterator. Popping A, B,
    // C, D to B returns C, D, lowest first. An unknown controller, or the one already on top,
    // gives an empty list and no transition.
    std::vector<Ref<ViewController>> popped(it + 1, stack_.end());
    if (popped.empty())
        return {};
    std::vector<Ref<ViewController>> next(stack_.begin(), it + 1);
    transition(next, animated);
    return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (stack_.size() < 2)
        return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(const std::vector<Ref<ViewController>>& controllers, bool animated)
{
    // Drops nulls and keeps the first of any repeats: A, B, A becomes A, B, which makes B the top.
    // An empty list is allowed and leaves no top.
    std::vector<Ref<ViewController>> unique;
    for (const auto& vc : controllers)
        if (vc && std::find(unique.begin(), unique.end(), vc) == unique.end())
            unique.push_back(vc);
    transition(unique, animated);
}

// Passes this controller's own appearance on to the top child alone. Views, bar and tab bar are
// brought up to date before the child's begin call, so its view is already in place when it hears
// that it will appear.
void NavigationController::forwardAppearance(bool appearing, bool animated, bool begin)
{
    ViewController* top = topViewController();
    if (begin && appearing && isViewLoaded()) {
        showTop();
        updateBar();
        updateTabBarVisibility();
    }
    if (!top)
        return;
    if (begin)
        top->beginAppearanceTransition(appearing, animated);
    else
        top->endAppearanceTransition();
}

}  // namespace kit
