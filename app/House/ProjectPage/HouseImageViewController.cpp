#include "House/ProjectPage/HouseImageViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/NavigationController.h"

HouseImageViewController::HouseImageViewController() = default;

void HouseImageViewController::loadView()
{
    buildHouseImageViewController(this);
}

void HouseImageViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    initView();
}

void HouseImageViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void HouseImageViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // The screen below had its bar: it gets it back.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void HouseImageViewController::initView()
{
    AppStyle::PushedBar bar;
    bar.backSize = QSizeF(20, 40);
    AppStyle::dressPushedScreen(this, model_.counterText(1), bar);

    if (!imageScrollView)
        return;
    imageScrollView->setDelegate(this);
    buildHouseImagePages(this, model_);
    const QSizeF screen = imageScrollView->frame().size();
    imageScrollView->scrollRectToVisible(QRectF(model_.firstPage() * screen.width(),
                                                screen.height() / 2 - kPictureHeight / 2, screen.width(),
                                                kPictureHeight),
                                         true);
    showCounter(model_.selectedIndex() + 1);
}

void HouseImageViewController::showCounter(int page)
{
    if (picNumLabel)
        picNumLabel->setText(model_.counterText(page));
}

void HouseImageViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double width = scrollView.frame().width();
    if (width > 0)
        showCounter(HouseImageViewControllerModel::pageAt(scrollView.contentOffset().x(), width));
}

void HouseImageViewController::tap()
{
    if (closing_)
        return;
    closing_ = true;
    if (presentingViewController())
        dismissViewControllerAnimated(true);
    else if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HouseImageViewController::back(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

kit::View* HouseImageViewController::zoomView(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < zoomViews.size() ? zoomViews[static_cast<size_t>(index)].data()
                                                                       : nullptr;
}

void HouseImageViewController::pinch(kit::PinchGestureRecognizer& recognizer)
{
    kit::View* pinched = recognizer.view();
    if (!pinched)
        return;
    if (kit::View* parent = pinched->superview())
        parent->bringSubviewToFront(pinched);
    if (recognizer.state() == kit::GestureRecognizer::State::Ended) {
        model_.pinchEnded();
        return;
    }
    const int index = pinched->tag() - kFirstPageTag;
    if (!model_.pinched(index, recognizer.scale()))
        return;
    if (kit::View* inner = zoomView(index))
        stretchHouseImagePage(inner, model_.verticalScale(index));
}
