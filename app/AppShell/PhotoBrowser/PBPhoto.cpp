#include "PBPhoto.h"

#include "AppShell/Style/AppStyle.h"

#include "kit/ui/ImageView.h"

#include <QPainter>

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
        pixels.setDevicePixelRatio(1.0);
        painter.drawImage(0, 0, pixels);
    }
    return kit::Image(opaque, scale);
}
