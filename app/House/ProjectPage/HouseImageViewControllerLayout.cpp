/*
 * Builds the pager's views and hands them to the controller through its outlets.
 * buildHouseImageViewController() has to run first, since buildHouseImagePages() takes its sizes
 * from the pager that the first one stores. Gestures go back to the controller's pinch() and
 * tap(), while stretchHouseImagePage() only sets frames from the scale it is given and keeps no
 * state.
 */
#include "House/ProjectPage/HouseImageViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/ProjectPageStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

void buildHouseImageViewController(HouseImageViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::black, AppStyle::Page::Stretch::No);
    // The pictures cover the whole screen, under the hidden bar too.
    auto* pager = new kit::ScrollView(root->frame());
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    pager->setBackgroundColor(AppStyle::Colour::black);
    root->addSubview(pager);
    controller->setView(root);
    controller->imageScrollView = pager;
}

void buildHouseImagePages(HouseImageViewController* controller, const HouseImageViewControllerModel& model)
{
    // Used without a check, so the outlet must already be set and the pager alive.
    kit::ScrollView* pager = controller->imageScrollView;
    const QSizeF screen = pager->frame().size();
    const double w = screen.width();
    const double h = screen.height();
    const int n = model.pageCount();
    const double pictureHeight = HouseImageViewController::kPictureHeight;
    pager->setContentSize(QSizeF(w * n, h));

    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x850"));
    // Entries are added in page order below, so a rebuild has to start from an empty list for
    // index i to mean page i.
    controller->zoomViews.clear();
    for (int i = 0; i < n; ++i) {
        auto* page = new kit::View(QRectF(i * w, 0, w, h));
        page->setBackgroundColor(AppStyle::Colour::black);
        auto* inner = new kit::View(QRectF(0, 0, w, h));
        // The tag carries the page number: page 2 gets 702, and subtracting kFirstPageTag gives
        // the index back.
        inner->setTag(HouseImageViewController::kFirstPageTag + i);
        auto* picture = new kit::ImageView(QRectF(0, h / 2 - pictureHeight / 2, w, pictureHeight));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
        kit::setImageWithURL(picture, QUrl(model.pictureAddress(i)), placeholder);
        inner->addSubview(picture);
        inner->addGestureRecognizer(std::make_shared<kit::PinchGestureRecognizer>(
            kit::guarded(controller, [controller](kit::GestureRecognizer& g) {
                // The handler receives the base type; the cast holds because this handler is
                // attached to a pinch recognizer only.
                controller->pinch(static_cast<kit::PinchGestureRecognizer&>(g));
            })));
        // The pager takes the touches that fall on a page: a tap there closes the screen too.
        inner->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(controller, [controller](kit::GestureRecognizer&) { controller->tap(); })));
        page->addSubview(inner);
        pager->addSubview(page);
        controller->zoomViews.emplace_back(inner);
    }

    controller->picNumLabel =
        AppStyle::label(controller->view(), QRectF(0, h - 120, w, 40), ProjectPageStyle::pictureCounter());
    // Covers touches outside the pages, such as those on the counter, which lies over the pager.
    controller->view()->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(controller, [controller](kit::GestureRecognizer&) { controller->tap(); })));
}

// `scale` is the total stretch, not a step. It is measured against the superview, whose size stays
// fixed, because the inner view's own frame already carries the previous stretch.
void stretchHouseImagePage(kit::View* inner, double scale)
{
    // The page the inner view stretches in: the whole screen.
    const QSizeF screen = inner->superview() ? inner->superview()->frame().size() : inner->frame().size();
    const double pictureHeight = HouseImageViewController::kPictureHeight;
    const double height = screen.height() * scale;
    inner->setFrame(QRectF(0, (screen.height() - height) / 2, screen.width(), height));
    // The picture's top and height grow by the same factor as the inner view, so it stays in the
    // middle. The scale for 250 high at 1.5 gives 375.
    for (kit::View* picture : inner->subviews())
        picture->setFrame(
            QRectF(0, (screen.height() / 2 - pictureHeight / 2) * scale, screen.width(), pictureHeight * scale));
}
