/*
 * Shows a full-screen overlay that pages through the pictures of one entry and reports the one
 * tapped. buildHouseTypeImgView creates the outlets and must run before initHouseTypeView, which
 * adds the pages to the strip; loadFromNib does the former. The index i ties a page to its element
 * in elements_ for position, tag, tap and picture fitting. Scrolling only updates the name, while
 * a pick and a tap outside both end in removeHouseTypeView, where closing_ makes the close happen
 * once.
 */
#include "House/ProjectUnitTypes/HouseTypeImgView.h"

#include "House/ProjectCompare/ContrastRows.h"
#include "AppShell/Widgets/HouseCell.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Window.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>

HouseTypeImgView* HouseTypeImgView::loadFromNib()
{
    auto* view = new HouseTypeImgView(QRectF(QPointF(0, 0), kit::Window::screenSize()));
    buildHouseTypeImgView(view);
    return view;
}

HouseTypeImgView::HouseTypeImgView(const QRectF& frame) : kit::View(frame) {}

void HouseTypeImgView::initHouseTypeView(const kit::Value& entry)
{
    // Anything but an array becomes an empty one, so the loop and the count checks elsewhere need
    // no further type test.
    elements_ = entry["data"].isArray() ? entry["data"] : kit::Value::array();
    if (!scrollView_img)
        return;
    const double S = kit::Window::screenSize().width();
    const double H = scrollView_img->frame().height();
    const int count = static_cast<int>(elements_.count());
    for (int i = 0; i < count; ++i) {
        // Page i starts at i screen widths: on a screen 375 wide the third page lies at x = 750.
        // The picture fills its page until the image arrives.
        auto* picture = new kit::ImageView(QRectF(i * S, 0, S, H));
        picture->setTag(i);
        picture->setUserInteractionEnabled(true);
        picture->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(this, [this, i](kit::GestureRecognizer&) { tapImg(i); })));
        scrollView_img->addSubview(picture);
        const QString path = ContrastRows::text(elements_.at(i)["img"]);
        // The load may finish after the picture is gone; the QPointer is then null and the
        // completion does nothing.
        QPointer<kit::ImageView> target(picture);
        kit::setImageWithURL(picture, path.isEmpty() ? QUrl() : QUrl(HouseCell::pictureAddress(path)),
                             kit::Image::named(QStringLiteral("default_img_640x850")), 0, nullptr,
                             kit::guarded(this,
                                          [this, target, i](const kit::Image& image, const std::optional<kit::Error>&,
                                                            kit::ImageCacheType, const QUrl&) {
                                              // A null image is not fitted, so the picture keeps
                                              // the full page frame.
                                              if (target && !image.isNull())
                                                  fitPicture(target, image, i);
                                          }));
    }
    scrollView_img->setContentSize(QSizeF(S * count, H));
    showName(0);
}

void HouseTypeImgView::fitPicture(kit::ImageView* view, const kit::Image& image, int index)
{
    const double S = kit::Window::screenSize().width();
    const double H = scrollView_img ? scrollView_img->frame().height() : view->frame().height();
    const QSizeF size = image.size();
    // Both sides are used as divisors below, so an image without a size is left as it is.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // A wide picture fills the page's width, centred in height; a tall one fills the height from
    // the page's left edge.
    if (H / S > size.height() / size.width()) {
        // With S = 400 and H = 300, an image of 800 x 400 has 0.75 > 0.5 and becomes 400 x 200,
        // placed 50 points down.
        const double height = size.height() * S / size.width();
        view->setFrame(QRectF(index * S, (H - height) * 0.5, S, height));
    } else {
        // On the same page an image of 300 x 600 gives 0.75 > 2, which is false, so it becomes 150
        // x 300.
        const QRectF frame = view->frame();
        view->setFrame(QRectF(frame.x(), frame.y(), size.width() * H / size.height(), H));
    }
}

int HouseTypeImgView::visibleIndex() const
{
    if (!scrollView_img || elements_.isEmpty())
        return 0;
    const double w = scrollView_img->frame().width();
    const double x = scrollView_img->contentOffset().x();
    // Rounds to the nearest page, the next one winning at exactly half. With w = 400, an offset of
    // 150 gives floor(-0.125) + 1 = 0 and one of 200 gives floor(0) + 1 = 1.
    const int index = w > 0 ? static_cast<int>(std::floor((x - w * 0.5) / w)) + 1 : 0;
    // std::clamp needs its upper bound not below the lower one, which the early return for no
    // elements ensures.
    return std::clamp(index, 0, static_cast<int>(elements_.count()) - 1);
}

void HouseTypeImgView::showName(int index)
{
    if (label_title)
        label_title->setText(ContrastRows::text(elements_.at(index)["name"]));
}

void HouseTypeImgView::scrollViewDidScroll(kit::ScrollView&)
{
    if (!elements_.isEmpty())
        showName(visibleIndex());
}

void HouseTypeImgView::tapImg(int tag)
{
    const auto listener = delegate.lock();
    // closing_ stops a second pick during the fade. Without a living delegate the tap is ignored
    // and the overlay stays open.
    if (closing_ || !listener || tag < 0 || tag >= elements_.count())
        return;
    // The pick is reported before closing, because removeHouseTypeView drops the delegate; the
    // locked pointer keeps the listener alive during the call.
    listener->houseTypeImgAcitonWithCurrentDic(elements_.at(tag), getDic, flag);
    removeHouseTypeView();
}

void HouseTypeImgView::tapImgAction(const QPointF& point)
{
    // The strip is a direct subview of the overlay, so its frame and the point share the same
    // coordinates.
    if (scrollView_img && scrollView_img->frame().contains(point))
        return;
    removeHouseTypeView();
}

void HouseTypeImgView::removeHouseTypeView()
{
    if (closing_)
        return;
    // Set before the fade starts, so further taps during it neither start another close nor report
    // a pick.
    closing_ = true;
    delegate.reset();
    // The view leaves its parent only after the fade. deleteLater puts the deletion off to the
    // event loop, so the view is not destroyed inside its own callback.
    kit::animate(
        kCloseDuration, [this] { setAlpha(0); }, kit::guarded(this, [this](bool) {
            removeFromSuperview();
            deleteLater();
        }));
}

void buildHouseTypeImgView(HouseTypeImgView* view)
{
    const QSizeF screen = kit::Window::screenSize();
    view->setBackgroundColor(AppStyle::Colour::veil);
    // Centres the strip: a screen 800 high gives top = 250, and the name label starts at 250 - 40
    // - 6 = 204.
    const double top = (screen.height() - HouseTypeImgView::kStripHeight) * 0.5;

    view->label_title = new kit::Label(
        QRectF(0, top - HouseTypeImgView::kTitleHeight - 6, screen.width(), HouseTypeImgView::kTitleHeight));
    view->label_title->setTextColor(AppStyle::Colour::white);
    view->label_title->setFont(AppStyle::Font::heading());
    view->label_title->setTextAlignment(Qt::AlignCenter);
    view->addSubview(view->label_title);

    // Takes the strip's exact place and is added before it, so white shows behind pictures that do
    // not fill their page.
    view->view_img = new kit::View(QRectF(0, top, screen.width(), HouseTypeImgView::kStripHeight));
    view->view_img->setBackgroundColor(AppStyle::Colour::white);
    view->addSubview(view->view_img);

    view->scrollView_img = new kit::ScrollView(QRectF(0, top, screen.width(), HouseTypeImgView::kStripHeight));
    view->scrollView_img->pagingEnabled = true;
    view->scrollView_img->showsHorizontalScrollIndicator = false;
    // Routes scrolling to scrollViewDidScroll, which keeps the name in step with the page.
    view->scrollView_img->setDelegate(view);
    view->addSubview(view->scrollView_img);

    view->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(view, [view](kit::GestureRecognizer& g) { view->tapImgAction(g.locationInView(view)); })));
}
