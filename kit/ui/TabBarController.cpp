/*
 * Shows one of several child controllers above a bar of tab buttons. A button's tap travels
 * through TabBar::onTap to tapItem(), which asks for permission, then either switches tabs through
 * setSelectedIndex() or pops the current stack, and reports at the end. show() brings the views,
 * the highlight and the bar's visibility in line with the selection. The content view and the bar
 * are created in loadView(), so the methods that touch them check for null and the selection can
 * be set before that.
 */
#include "TabBarController.h"

#include "NavigationController.h"
#include "TextMeasurer.h"
#include "Window.h"

#include <QPainter>
#include <QPainterPath>

namespace kit {

namespace {

// Paints one tab: picture, title and badge. It does not own its item, which has to outlive the
// button or be replaced through setItem().
class TabButton final : public Control {
public:
    explicit TabButton(TabBarItem* item) : item_(item) {}
    void setItem(TabBarItem* item) { item_ = item; }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        if (!item_)
            return;
        const auto& look = TabBar::appearance();
        // A selected tab without a selected picture falls back to the normal one.
        const Image image = isSelected() && !item_->selectedImage.isNull() ? item_->selectedImage : item_->image;
        const QSizeF s = image.size();
        const bool hasTitle = !item_->title.isEmpty();
        // With a title the picture sits 4 from the top to leave room below; alone, it is centred
        // in height.
        const double top = hasTitle ? 4 : (rect.height() - s.height()) / 2.0;
        const QRectF imageRect(rect.center().x() - s.width() / 2.0, top, s.width(), s.height());
        image.draw(painter, imageRect);
        if (hasTitle) {
            painter.setFont(look.titleFont);
            painter.setPen(isSelected() ? look.selectedTitleColor : look.titleColor);
            painter.drawText(QRectF(rect.left(), rect.bottom() - 16, rect.width(), 14), Qt::AlignCenter, item_->title);
        }
        if (!item_->badgeValue.isEmpty()) {
            const QFont badgeFont = Font::system(13);
            // The least width equals the height, so a short badge is a circle; a text 20 wide
            // gives a badge of 30.
            const double w = std::max(18.0, TextMeasurer::width(item_->badgeValue, badgeFont) + 10);
            const QRectF badge(imageRect.right() - 6, 2, w, 18);
            QPainterPath path;
            path.addRoundedRect(badge, 9, 9);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(path, QColor(255, 59, 48));
            painter.setFont(badgeFont);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, item_->badgeValue);
        }
    }

private:
    TabBarItem* item_;
};

}  // namespace

TabBar::Appearance& TabBar::appearance()
{
    // One look for all bars. Changing it through the reference repaints nothing by itself.
    static Appearance a;
    return a;
}

TabBar::TabBar(const QRectF& frame) : View(frame) {}

void TabBar::setItems(const std::vector<TabBarItem*>& items)
{
    for (Control* b : buttons_)
        delete b;
    buttons_.clear();
    items_ = items;
    for (size_t i = 0; i < items.size(); ++i) {
        auto* button = new TabButton(items[i]);
        const int index = static_cast<int>(i);
        // The index is copied into each handler, but onTap is looked up at the time of the tap, so
        // it may be set after the items.
        button->addTarget(
            [this, index](Control&) {
                if (onTap)
                    onTap(index);
            },
            Control::TouchUpInside);
        buttons_.push_back(button);
        insertSubview(button, static_cast<int>(i));
    }
    // New buttons start unselected, so the stored selection is applied to them again.
    setSelectedIndex(selected_);
    layoutSubviews();
}

void TabBar::setSelectedIndex(int index)
{
    // Kept even if no button has this index; no tab is highlighted then, and a later setItems()
    // applies it again.
    selected_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(static_cast<int>(i) == index);
}

void TabBar::setBackgroundImage(const Image& image)
{
    background_ = image;
    update();
}

Control* TabBar::buttonAt(int index) const
{
    return index >= 0 && index < count() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void TabBar::layoutSubviews()
{
    // Also keeps the width from being divided by zero.
    if (buttons_.empty())
        return;
    // Equal shares: four buttons in 320 are 80 wide, and button 2 starts at 160.
    const double w = bounds().width() / static_cast<double>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(QRectF(w * static_cast<double>(i), 0, w, bounds().height()));
}

void TabBar::drawRect(QPainter& painter, const QRectF& rect)
{
    if (!background_.isNull())
        background_.draw(painter, rect);
    else
        painter.fillRect(rect, QColor(248, 248, 248));
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 0.5), QColor(0, 0, 0, 77));
}

TabBarController::TabBarController() = default;

void TabBarController::loadView()
{
    const QSizeF size = Window::screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->setBackgroundColor(Qt::white);
    // The content fills the whole root and the bar is added after it, so the bar covers the lower
    // edge of the child's view.
    content_ = new View(QRectF(QPointF(0, 0), size));
    content_->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(content_);
    bar_ = new TabBar(QRectF(0, size.height() - TabBar::kHeight, size.width(), TabBar::kHeight));
    bar_->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
    bar_->onTap = [this](int index) { tapItem(index); };
    root->addSubview(bar_);
    setView(root);
    refreshTabBar();
    show(selected_);
}

TabBar* TabBarController::tabBar()
{
    // Called for its effect: it makes sure the view is loaded, which creates bar_.
    view();
    return bar_;
}

void TabBarController::refreshTabBar()
{
    if (!bar_)
        return;
    std::vector<TabBarItem*> items;
    // The bar gets plain pointers into the controllers, so this has to run again whenever
    // controllers_ changes.
    for (const auto& vc : controllers_)
        items.push_back(&vc->tabBarItem());
    bar_->setItems(items);
    bar_->setSelectedIndex(selected_);
}

void TabBarController::setViewControllers(const std::vector<Ref<ViewController>>& controllers)
{
    // The old children leave before the new ones join, so a controller in both lists ends up as a
    // child again.
    for (const auto& vc : controllers_)
        vc->removeFromParentViewController();
    controllers_ = controllers;
    for (const auto& vc : controllers_)
        addChildViewController(vc);
    // With tab 4 selected, a new list of three goes back to 0; tab 2 would stay selected. An empty
    // list also gives 0, and selectedViewController() is then null.
    if (selected_ >= static_cast<int>(controllers_.size()))
        selected_ = 0;
    refreshTabBar();
    if (isViewLoaded())
        show(selected_);
}

ViewController* TabBarController::selectedViewController() const
{
    return selected_ >= 0 && selected_ < static_cast<int>(controllers_.size())
        ? controllers_[static_cast<size_t>(selected_)].get()
        : nullptr;
}

void TabBarController::show(int index)
{
    if (!content_)
        return;
    for (size_t i = 0; i < controllers_.size(); ++i) {
        const auto& vc = controllers_[i];
        if (static_cast<int>(i) == index) {
            // view() loads the child on its first showing. The other branch asks isViewLoaded()
            // first, so tabs that were never opened are not loaded just to be removed.
            View* v = vc->view();
            v->setFrame(content_->bounds());
            content_->addSubview(v);
            v->setHidden(false);
        } else if (vc->isViewLoaded() && vc->view()->superview() == content_) {
            vc->view()->removeFromSuperview();
        }
    }
    if (bar_)
        bar_->setSelectedIndex(index);
    // A stack whose top hides the bar keeps it hidden while it is selected.
    bool hide = false;
    if (auto* nav = dynamic_cast<NavigationController*>(selectedViewController())) {
        // Every controller above the root counts, not just the top one: with root, A and B, the
        // bar stays hidden if only A asks for it. The root is skipped because it was not pushed.
        const auto stack = nav->viewControllers();
        for (size_t i = 1; i < stack.size(); ++i)
            hide = hide || stack[i]->hidesBottomBarWhenPushed;
    }
    setTabBarHidden(hide);
}

void TabBarController::setSelectedIndex(int index)
{
    // An index out of range is ignored. Choosing the current tab again only refreshes its frame
    // and the bar, with no appearance calls.
    if (index < 0 || index >= static_cast<int>(controllers_.size()) || index == selected_) {
        if (index == selected_ && isViewLoaded())
            show(index);
        return;
    }
    // The children hear of the change only while this controller is itself on screen or arriving.
    // The view swap lies between the begin and end calls, so each child is told before and after
    // it.
    const bool showing = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    ViewController* old = selectedViewController();
    ViewController* next = controllers_[static_cast<size_t>(index)].get();
    if (showing) {
        old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    // Must come before show(), which reads the selected controller to decide whether the bar is
    // hidden.
    selected_ = index;
    show(index);
    if (showing) {
        old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
}

void TabBarController::setTabBarHidden(bool hidden)
{
    // show() calls this with its own answer, so a value set by other code lasts only until the
    // next show().
    tabBarHidden_ = hidden;
    if (bar_)
        bar_->setHidden(hidden);
}

void TabBarController::tabBarDidSelectItem(TabBar*, TabBarItem&) {}

void TabBarController::tapItem(int index)
{
    if (index < 0 || index >= static_cast<int>(controllers_.size()))
        return;
    ViewController* target = controllers_[static_cast<size_t>(index)].get();
    // A refusal stops everything: no hook, no switch, no pop and no report.
    if (shouldSelectViewController && !shouldSelectViewController(target))
        return;
    // Runs before the switch, so selected_ still names the old tab here.
    tabBarDidSelectItem(bar_, target->tabBarItem());
    // A tap on the current tab takes its navigation stack back to the root.
    // didSelectViewController is called for this case as well.
    if (index == selected_) {
        if (auto* nav = dynamic_cast<NavigationController*>(target))
            nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (didSelectViewController)
        didSelectViewController(target);
}

void TabBarController::forwardAppearance(bool appearing, bool animated, bool begin)
{
    // Only the selected child takes part in this controller's own appearing and disappearing; the
    // hidden tabs hear nothing. With begin false, the other two flags are not used.
    ViewController* selected = selectedViewController();
    if (!selected)
        return;
    if (begin)
        selected->beginAppearanceTransition(appearing, animated);
    else
        selected->endAppearanceTransition();
}

}  // namespace kit
