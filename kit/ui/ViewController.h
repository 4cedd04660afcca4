#pragma once

#include "BarButtonItem.h"
#include "Image.h"
#include "Responder.h"
#include "View.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class NavigationController;
class TabBarController;
class ViewController;

template <class T>
using Ref = std::shared_ptr<T>;

// What a screen shows in the tab bar of a tab controller.
struct TabBarItem {
    QString title;
    Image image;
    Image selectedImage;
    int tag = 0;
    QString badgeValue;
};

// A screen: it owns its root view (made on first use by loadView, then viewDidLoad), is told
// when it appears and disappears, and sits in containers (navigation and tab controllers) or
// is presented over another screen. Screens are shared objects (kit::Ref); containers and
// presenters hold them, views hold no screen.
//
// Appearance: every screen, containers included, begins an analytics page view named by its
// class name when it is about to appear, and ends it when it is about to disappear.
class ViewController : public QObject, public Responder, public std::enable_shared_from_this<ViewController> {
    Q_OBJECT

public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    ~ViewController() override;

    View* view();
    bool isViewLoaded() const { return !view_.isNull(); }
    void setView(View* view);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    NavigationItem& navigationItem() { return navigationItem_; }
    // A container's item is its first screen's, unless it was given one of its own.
    virtual TabBarItem& tabBarItem() { return tabBarItem_; }
    void setTabBarItem(const TabBarItem& item);
    bool hidesBottomBarWhenPushed = false;

    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    ViewController* parentViewController() const { return parent_; }
    const std::vector<Ref<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const Ref<ViewController>& child);
    void removeFromParentViewController();

    // Presents `controller` over the whole window, above this screen.
    void presentViewController(const Ref<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presents (or, when it presents nothing, itself).
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }

    Appearance appearance() const { return appearance_; }
    // Drives the will/did calls; containers and the window call these for their children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // The screen's class name, as analytics reports it.
    QString className() const;
    // The parent controller, else the presenting one, else nothing (the application ends it).
    Responder* nextResponder() const override;

    static constexpr double kTransitionDuration = 0.35;

protected:
    // Containers: forward appearance to the children that show.
    virtual void forwardAppearance(bool /*appearing*/, bool /*animated*/, bool /*begin*/) {}

private:
    QPointer<View> view_;
    QString title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    ViewController* parent_ = nullptr;
    std::vector<Ref<ViewController>> children_;
    Ref<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Appearance appearance_ = Appearance::Disappeared;
    bool pendingAppearing_ = false;
    bool pendingAnimated_ = false;
};

}  // namespace kit
