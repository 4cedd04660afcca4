#include "QVNavigationController.h"

#include "kit/ui/Window.h"

QVNavigationController::QVNavigationController(const kit::Ref<kit::ViewController>& root)
    : kit::NavigationController(root)
{
}

void QVNavigationController::viewDidLoad()
{
    kit::NavigationController::viewDidLoad();
    setDelegate(this);
    shouldBeginSwipeBack = [this] { return gestureRecognizerShouldBegin(); };
}

void QVNavigationController::navigationControllerWillShowViewController(kit::NavigationController*,
                                                                        kit::ViewController*, bool)
{
}

void QVNavigationController::navigationControllerDidShowViewController(kit::NavigationController*, kit::ViewController*,
                                                                       bool)
{
    if (kit::Window* key = kit::Window::keyWindow())
        key->setUserInteractionEnabled(true);
}

bool QVNavigationController::gestureRecognizerShouldBegin() const
{
    return viewControllers().size() != 1;
}
