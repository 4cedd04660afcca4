/*
 * Ties a photo to the image view it was opened from and looks after that view's lifetime. Setting
 * a source view first releases the previous one if the photo owned it, then takes the new view's
 * picture as placeholder and, for a clipping view, an opaque snapshot. A view without a parent
 * widget counts as owned and is deleted on release only if it still has no parent.
 */
#include "PBPhoto.h"

#include "AppShell/Style/AppStyle.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

#include <QPainter>

#include <memory>
#include <optional>

std::shared_ptr<PBPhoto> PBPhoto::loading(const QUrl& url, const kit::Image& placeholder, kit::ImageView* source)
{
    auto photo = std::make_shared<PBPhoto>();
    photo->setUrl(url);
    if (!source)
        source = new kit::ImageView();
    // A picture the loader has in memory arrives before the load call returns; a later one is
    // the page's to show.
    const auto atHand = std::make_shared<bool>(false);
    // The callback may run long after this function has returned, so it shares the flag instead of
    // referring to a local.
    kit::setImageWithURL(source, url, placeholder, 0, nullptr,
                         [atHand](const kit::Image& image, const std::optional<kit::Error>&, kit::ImageCacheType,
                                  const QUrl&) { *atHand = !image.isNull(); });
    const bool loaded = *atHand;
    photo->setSrcImageView(source);
    if (loaded)
        photo->setImage(source->image());
    return photo;
}

PBPhoto::~PBPhoto()
{
    releaseOwnedSource();
}

void PBPhoto::releaseOwnedSource()
{
    if (ownsSource_ && srcImageView_ && !srcImageView_->parentWidget())
        srcImageView_->deleteLater();
    ownsSource_ = false;
}

void PBPhoto::setSrcImageView(kit::ImageView* view)
{
    // Setting the same view again must stop here, or the release below would schedule an owned
    // view for deletion while it stays in use.
    if (view == srcImageView_)
        return;
    releaseOwnedSource();
    srcImageView_ = view;
    ownsSource_ = view && !view->parentWidget();
    placeholder_ = view ? view->image() : kit::Image();
    if (view && view->clipsToBounds())
        capture_ = capture(view);
}

kit::Image PBPhoto::capture(kit::View* view)
{
    if (!view)
        return kit::Image();
    QImage pixels = view->renderToImage();
    if (pixels.isNull())
        return kit::Image();
    // Opaque, as the snapshot stands in for the source view over the backdrop.
    const double scale = pixels.devicePixelRatio() > 0 ? pixels.devicePixelRatio() : 2.0;
    QImage opaque(pixels.size(), QImage::Format_RGB32);
    opaque.fill(AppStyle::Colour::black);
    {
        QPainter painter(&opaque);
        // At ratio 1 the pixels are drawn one to one; at ratio 2 a picture 200 pixels wide would
        // cover only 100 of the opaque image's.
        pixels.setDevicePixelRatio(1.0);
        painter.drawImage(0, 0, pixels);
    }
    return kit::Image(opaque, scale);
}
