#pragma once

#include "kit/ui/NavigationController.h"

// The navigation controller of every stack: its own delegate; once a screen has been shown the
// key window takes touches again (screens switch them off during a request or a transition);
// the swipe back does not begin on a stack's root screen.
class QVNavigationController : public kit::NavigationController, public kit::NavigationControllerDelegate {
    Q_OBJECT

public:
    explicit QVNavigationController(const kit::Ref<kit::ViewController>& root = nullptr);

    void viewDidLoad() override;
    void navigationControllerWillShowViewController(kit::NavigationController*, kit::ViewController*, bool) override;
    void navigationControllerDidShowViewController(kit::NavigationController*, kit::ViewController*, bool) override;
    bool gestureRecognizerShouldBegin() const;
};
