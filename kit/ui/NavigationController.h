#pragma once

#include "Font.h"
#include "Image.h"
#include "View.h"
#include "ViewController.h"
#include "kit/foundation/Timer.h"

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Button;
class Label;
class NavigationController;
class PanGestureRecognizer;

// The bar at the top of a navigation stack: 44 points under the 20-point status area, with a
// background (colour or picture) that reaches up behind the status area, the top screen's
// title or title view in the middle and its bar items at the sides.
class NavigationBar : public View {
    Q_OBJECT

public:
    explicit NavigationBar(const QRectF& frame);

    void setBackgroundImage(const Image& image);
    Image backgroundImage() const { return backgroundImage_; }
    void setTitleTextAttributes(const QFont& font, const QColor& color);
    QFont titleFont() const { return titleFont_; }
    QColor titleColor() const { return titleColor_; }

    // The shared look every new bar starts with.
    struct Appearance {
        QColor titleColor = QColor(0, 0, 0);
        QFont titleFont = Font::boldSystem(17);
        QColor barTintColor = QColor(248, 248, 248);
    };
    static Appearance& appearance();

    // Shows a screen's item; `back` is the back item to show when the item has no left items.
    void showItem(NavigationItem* item, const std::shared_ptr<BarButtonItem>& back);
    Label* titleLabel() const { return titleLabel_; }
    // The views of the items shown now (custom views and the buttons made for titled items).
    std::vector<View*> leftItemViews() const { return leftViews_; }
    std::vector<View*> rightItemViews() const { return rightViews_; }

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    View* viewForItem(const std::shared_ptr<BarButtonItem>& item);
    void clearItemViews();

    Image backgroundImage_;
    QColor barTintColor_;
    QFont titleFont_;
    QColor titleColor_;
    Label* titleLabel_;
    QPointer<View> titleView_;
    NavigationItem* item_ = nullptr;
    BarButtonItems leftItems_;
    BarButtonItems rightItems_;
    std::vector<View*> leftViews_;
    std::vector<View*> rightViews_;
    std::vector<QPointer<View>> ownedViews_;
    std::shared_ptr<BarButtonItem> backItem_;
};

// What a navigation controller tells its delegate.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(NavigationController*, ViewController*, bool) {}
    virtual void navigationControllerDidShowViewController(NavigationController*, ViewController*, bool) {}
};

// A stack of screens with a bar on top. The top screen's view fills the whole window (the bar
// lies over it, as on the phone since version 7). Pushing and popping call the appearance
// methods in the platform's order: the old top's will-disappear, the new top's will-appear,
// then (after the 0.35-second slide on the process clock when animated) the old top's
// did-disappear and the new top's did-appear.
class NavigationController : public ViewController {
    Q_OBJECT

public:
    explicit NavigationController(const Ref<ViewController>& root = nullptr);
    ~NavigationController() override;

    void pushViewController(const Ref<ViewController>& controller, bool animated);
    Ref<ViewController> popViewControllerAnimated(bool animated);
    std::vector<Ref<ViewController>> popToViewController(ViewController* controller, bool animated);
    std::vector<Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(const std::vector<Ref<ViewController>>& controllers, bool animated);
    std::vector<Ref<ViewController>> viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }
    NavigationControllerDelegate* delegate() const { return delegate_; }

    // Swipe from the left edge to go back. shouldBeginSwipeBack decides whether it may begin.
    std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer() const { return swipeBack_; }
    std::function<bool()> shouldBeginSwipeBack;

    // Completes a running slide at once (the next push or pop does so too).
    void finishTransition();

    void loadView() override;
    TabBarItem& tabBarItem() override;

protected:
    void forwardAppearance(bool appearing, bool animated, bool begin) override;

private:
    void transition(const std::vector<Ref<ViewController>>& newStack, bool animated);
    void showTop();
    void updateBar();
    void updateTabBarVisibility();
    bool isShowing() const;

    std::vector<Ref<ViewController>> stack_;
    NavigationBar* bar_ = nullptr;
    View* barBackdrop_ = nullptr;
    View* content_ = nullptr;
    bool barHidden_ = false;
    NavigationControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<PanGestureRecognizer> swipeBack_;
    std::function<void()> pendingFinish_;
    Ref<Timer> transitionTimer_;
};

}  // namespace kit
