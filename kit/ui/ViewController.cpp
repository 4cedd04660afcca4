/*
 * Gives a screen its life cycle: a root view built on first use, paired appearance calls, a tree
 * of child controllers, and a chain of screens presented over one another. A parent holds its
 * children and a presenter holds its presented screen by Ref, while the links back are plain
 * pointers that must be cleared when the tie ends. Presenting and dismissing both begin a
 * transition on the screen that goes and the one that comes, then end both in a shared closure, at
 * once or from a timer. The controllers must be owned by shared pointers, since several methods
 * call shared_from_this().
 */
#include "ViewController.h"

#include "Animation.h"

#include "Keyboard.h"
#include "NavigationController.h"
#include "TabBarController.h"
#include "View.h"
#include "Window.h"
#include "kit/foundation/Timer.h"
#include "kit/services/Analytics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace kit {

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // The title view waits off the bar while another screen is on top: it goes with its screen.
    if (navigationItem_.titleView && !navigationItem_.titleView->parentWidget())
        delete navigationItem_.titleView.data();
    if (view_) {
        // Clears the view's pointer back first, so nothing that runs during its deletion can reach
        // this half-destroyed controller through it.
        view_->setOwningController(nullptr);
        delete view_.data();
    }
}

View* ViewController::view()
{
    // Loading happens on the first call only. An override of loadView() must call setView() and
    // not view(), which would come back here while view_ is still null. viewDidLoad() may call
    // view(), as view_ is set by then.
    if (!view_) {
        loadView();
        if (!view_)
            setView(new View(QRectF(QPointF(0, 0), Window::screenSize())));
        viewDidLoad();
    }
    return view_.data();
}

void ViewController::setView(View* view)
{
    // A replaced view is unlinked, not deleted: the destructor deletes only the view held at that
    // time.
    if (view_ && view_ != view)
        view_->setOwningController(nullptr);
    view_ = view;
    if (view)
        view->setOwningController(this);
}

void ViewController::loadView()
{
    auto* root = new View(QRectF(QPointF(0, 0), Window::screenSize()));
    root->setBackgroundColor(Qt::white);
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(root);
}

void ViewController::viewWillAppear(bool)
{
    // An override has to call this base method for the page to be logged; the matching end in
    // viewWillDisappear() uses the same class name.
    Analytics::beginLogPageView(className());
}

void ViewController::viewDidAppear(bool) {}

void ViewController::viewWillDisappear(bool)
{
    Analytics::endLogPageView(className());
}

void ViewController::viewDidDisappear(bool) {}

void ViewController::setTitle(const QString& title)
{
    title_ = title;
    navigationItem_.title = title;
}

void ViewController::setTabBarItem(const TabBarItem& item)
{
    tabBarItem_ = item;
    if (auto* tabs = tabBarController())
        tabs->refreshTabBar();
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller gets the one around it, never
    // itself.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p))
            return tabs;
    }
    // Unlike navigationController(), this falls back to the controller itself, but only when no
    // ancestor is a tab bar controller.
    if (auto* self = dynamic_cast<const TabBarController*>(this))
        return const_cast<TabBarController*>(self);
    return nullptr;
}

void ViewController::addChildViewController(const Ref<ViewController>& child)
{
    if (!child || child.get() == this)
        return;
    // A child has one parent at a time: it leaves the old one first, and adding it again to the
    // same parent changes nothing, so children_ gets no duplicate.
    if (child->parent_ && child->parent_ != this)
        child->removeFromParentViewController();
    if (child->parent_ == this)
        return;
    child->parent_ = this;
    children_.push_back(child);
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = parent_;
    if (!parent)
        return;
    auto self = shared_from_this();  // keep alive while unlinking
    parent_ = nullptr;
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Repeating a direction already under way or finished is ignored, so the will-calls aren't
    // doubled. Reversing midway is allowed: Appearing then becomes Disappearing, and the end call
    // reports only viewDidDisappear().
    if (appearing && (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing))
        return;
    if (!appearing && (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing))
        return;
    pendingAppearing_ = appearing;
    pendingAnimated_ = animated;
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    if (appearing)
        view();
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    forwardAppearance(appearing, animated, true);
}

void ViewController::endAppearanceTransition()
{
    // The state decides which did-call is due and changes before it runs; a second end call finds
    // a settled state and does nothing.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(pendingAnimated_);
        forwardAppearance(true, pendingAnimated_, false);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(pendingAnimated_);
        forwardAppearance(false, pendingAnimated_, false);
    }
}

QString ViewController::className() const
{
    // typeid on the polymorphic object gives the class of the actual screen, so
    // kit::NavigationController is reported as NavigationController. The demangled buffer is
    // malloc'ed and freed only after QString has copied it; free() accepts the null of a failed
    // demangling.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    // Screens live in the global namespace; kit's own classes keep their kit:: prefix off.
    if (name.startsWith(QStringLiteral("kit::")))
        name.remove(0, 5);
    return name;
}

Responder* ViewController::nextResponder() const
{
    // A contained controller passes events to its parent; only one without a parent passes them to
    // its presenter.
    if (parent_)
        return parent_;
    if (presenting_)
        return presenting_;
    return nullptr;
}

void ViewController::presentViewController(const Ref<ViewController>& controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller)
        return;
    // What is already presented presents the new screen.
    if (presented_) {
        presented_->presentViewController(controller, animated, std::move(completion));
        return;
    }
    View* own = view();
    Window* window = own ? own->window() : nullptr;
    if (!window)
        window = Window::keyWindow();
    if (!window)
        return;
    // Linked before the walk below, which stops at the screen whose presented_ is the new
    // controller. With root R showing B, and B presenting C, the walk moves from R to B and stops,
    // so B is covered.
    presented_ = controller;
    controller->presenting_ = this;
    controller->view();  // loaded before the appearance calls, as the platform does

    // The screens that were showing are the ones that disappear: the whole root of the window.
    ViewController* root = window->rootViewController().get();
    ViewController* covered = root;
    for (ViewController* p = root; p && p->presented_ && p->presented_ != controller; p = p->presented_.get())
        covered = p->presented_.get();

    // The covered screens' inputs give up the keyboard: the presented screen opens without it.
    if (covered->isViewLoaded())
        Keyboard::endEditing(covered->view(), true);
    covered->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->showPresented(controller->view());
    // The closure holds both controllers by shared pointer, so they outlive the wait for the
    // timer. Without animation it runs before this method returns.
    auto finish = [covered = covered->shared_from_this(), controller, completion = std::move(completion)] {
        covered->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (animated)
        Timer::scheduled(motionSeconds(kTransitionDuration), false, [finish](Timer&) { finish(); });
    else
        finish();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // A screen that presents nothing asks its presenter, so a presented screen can close itself.
    // With neither, nothing happens and the completion isn't called.
    if (!presented_) {
        if (presenting_)
            presenting_->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    // Anything the presented screen presents goes with it.
    Ref<ViewController> dismissed = presented_;
    while (dismissed->presented_) {
        Ref<ViewController> top = dismissed->presented_;
        // Goes through both halves of its transition at once, without animation, whatever the
        // caller asked for.
        top->beginAppearanceTransition(false, false);
        if (View* v = top->view())
            v->removeFromSuperview();
        top->endAppearanceTransition();
        top->presenting_ = nullptr;
        dismissed->presented_.reset();
    }
    View* own = view();
    Window* window = own ? own->window() : nullptr;
    if (!window)
        window = Window::keyWindow();
    ViewController* root = window ? window->rootViewController().get() : this;
    ViewController* uncovered = root;
    // Relies on presented_ still being set: the walk ends at the screen that presents the
    // dismissed one. If R shows B and B shows the dismissed C, B is uncovered.
    for (ViewController* p = root; p && p->presented_ && p->presented_ != dismissed; p = p->presented_.get())
        uncovered = p->presented_.get();

    dismissed->beginAppearanceTransition(false, animated);
    uncovered->beginAppearanceTransition(true, animated);
    auto self = shared_from_this();
    auto finish = [self, dismissed, uncovered = uncovered->shared_from_this(), completion = std::move(completion)] {
        if (View* v = dismissed->view())
            v->removeFromSuperview();
        dismissed->endAppearanceTransition();
        uncovered->endAppearanceTransition();
        dismissed->presenting_ = nullptr;
        // Cleared only if it still names the dismissed screen, so another one set meanwhile stays.
        // This comes before the completion, which can then present a new screen from here
        // directly.
        if (self->presented_ == dismissed)
            self->presented_.reset();
        if (completion)
            completion();
    };
    if (animated)
        Timer::scheduled(motionSeconds(kTransitionDuration), false, [finish](Timer&) { finish(); });
    else
        finish();
}

}  // namespace kit
