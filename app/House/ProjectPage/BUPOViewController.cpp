#include "House/ProjectPage/BUPOViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Tap.h"

#include <algorithm>

BUPOViewController::BUPOViewController() = default;

void BUPOViewController::loadView()
{
    buildBUPOViewController(this);
}

void BUPOViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (scrollImages)
        scrollImages->setDelegate(this);
    if (backButton)
        kit::onTap(backButton, this, &BUPOViewController::backBtnAction);
    createPhotosImage();
    createTypeBtns();
}

void BUPOViewController::createTypeBtns()
{
    if (!scrollBtns)
        return;
    buildBUPOTypeButtons(this, model_);
    for (const auto& button : typeButtons)
        if (button)
            kit::onTap(button, this, &BUPOViewController::typebtn);
}

std::vector<kit::View*> BUPOViewController::pictureViews() const
{
    std::vector<kit::View*> views;
    if (!scrollImages)
        return views;
    for (kit::View* view : scrollImages->subviews())
        if (view->tag() >= kFirstPictureTag)
            views.push_back(view);
    std::sort(views.begin(), views.end(), [](kit::View* a, kit::View* b) { return a->tag() < b->tag(); });
    return views;
}

void BUPOViewController::createPhotosImage()
{
    if (!scrollImages)
        return;
    for (kit::View* view : pictureViews()) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    // Each group starts on its first picture.
    scrollImages->setContentOffset(QPointF(0, 0));
    if (currentNumLab)
        currentNumLab->setText(model_.counterText(1));
    buildBUPOPictures(this, model_);
}

void BUPOViewController::typebtn(kit::Button* sender)
{
    model_.setCurrentTypeIndex(static_cast<unsigned>(sender->tag() - 1));
    createPhotosImage();
    for (const auto& button : typeButtons)
        if (button)
            button->setTitleColor(button->tag() == sender->tag() ? AppStyle::Colour::orange : AppStyle::Colour::white);
    if (scrollBtns) {
        const QSizeF bar = scrollBtns->frame().size();
        const double x = model_.typeBarAtEnd() ? bar.width() : 0;
        scrollBtns->scrollRectToVisible(QRectF(x, 0, bar.width(), bar.height()), true);
    }
}

void BUPOViewController::backBtnAction(kit::Button*)
{
    dismissViewControllerAnimated(true);
}

void BUPOViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    if (&scrollView != scrollImages.data() || !currentNumLab)
        return;
    const double width = scrollView.frame().width();
    if (width <= 0)
        return;
    currentNumLab->setText(model_.counterText(BUPOViewControllerModel::pageAt(scrollView.contentOffset().x(), width)));
}
