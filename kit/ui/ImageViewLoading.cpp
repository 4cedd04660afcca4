#include "ImageViewLoading.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {

// Rides along as the view's child: it remembers the view's load and cancels it when the view
// goes, so a deleted view is never reached by a late picture.
class ImageViewLoad final : public QObject {
public:
    using QObject::QObject;
    ~ImageViewLoad() override { cancel(); }

    void cancel()
    {
        if (operation)
            operation->cancel();
        operation.reset();
    }

    ImageLoader::OperationRef operation;
    QUrl url;
    // `url` as text, once asked for.
    std::optional<QString> urlText;
    bool decodesForShownSize = false;
};

ImageViewLoad* loadOf(const ImageView* view, bool create)
{
    // Not findChild: without a meta-object of its own the class would match any child.
    for (QObject* child : view->children()) {
        if (auto* load = dynamic_cast<ImageViewLoad*>(child))
            return load;
    }
    return create ? new ImageViewLoad(const_cast<ImageView*>(view)) : nullptr;
}

// The pixels a picture fills in the view: its bounds at the screen's scale, for the modes that
// fit the picture to the view. Other modes show it at its own size, as does a view not laid
// out yet (nothing).
QSize shownPixels(const ImageView* view)
{
    const ImageViewLoad* load = loadOf(view, false);
    if (!load || !load->decodesForShownSize)
        return QSize();
    using Mode = View::ContentMode;
    const Mode mode = view->contentMode();
    if (mode != Mode::ScaleToFill && mode != Mode::ScaleAspectFit && mode != Mode::ScaleAspectFill)
        return QSize();
    const QSizeF points = view->bounds().size();
    if (points.isEmpty())
        return QSize();
    const double ratio = std::max(1.0, view->devicePixelRatioF());
    return QSize(static_cast<int>(std::ceil(points.width() * ratio)),
                 static_cast<int>(std::ceil(points.height() * ratio)));
}

}  // namespace

void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder, ImageLoader::Options options,
                     ImageLoader::Progress progress, ImageViewCompletion completed)
{
    if (!view)
        return;
    ImageViewLoad* load = loadOf(view, true);
    load->cancel();
    load->url = url;
    load->urlText.reset();
    view->setImage(placeholder);

    QPointer<ImageView> guard(view);
    QPointer<ImageViewLoad> owner(load);
    const ImageLoader::OperationRef operation = ImageLoader::shared().load(
        url, shownPixels(view), options, std::move(progress),
        [guard, owner, completed = std::move(completed)](const QImage& pixels, const std::optional<Error>& error,
                                                         ImageCacheType cacheType, const QUrl& loaded) {
            // A cancelled load never gets here; the guard covers a view that went meanwhile.
            if (!guard)
                return;
            // A picture decoded smaller than its own size keeps that size in points: its device
            // pixel ratio is the reduction.
            const Image image = pixels.isNull() ? Image() : Image(pixels, pixels.devicePixelRatio());
            if (!image.isNull()) {
                guard->setImage(image);
                guard->setNeedsLayout();
            }
            if (owner)
                owner->operation.reset();
            if (completed)
                completed(image, error, cacheType, loaded);
        });
    // A picture from memory has been shown already; only a load still running is kept.
    if (!operation->isFinished())
        load->operation = operation;
}

void setDecodesForShownSize(ImageView* view, bool on)
{
    if (view)
        loadOf(view, true)->decodesForShownSize = on;
}

void cancelCurrentImageLoad(ImageView* view)
{
    if (!view)
        return;
    if (ImageViewLoad* load = loadOf(view, false))
        load->cancel();
}

QUrl imageURL(const ImageView* view)
{
    if (!view)
        return QUrl();
    const ImageViewLoad* load = loadOf(view, false);
    return load ? load->url : QUrl();
}

QString imageURLText(const ImageView* view)
{
    ImageViewLoad* load = view ? loadOf(view, false) : nullptr;
    if (!load)
        return QString();
    if (!load->urlText)
        load->urlText = load->url.toString();
    return *load->urlText;
}

bool isLoadingImage(const ImageView* view)
{
    const ImageViewLoad* load = view ? loadOf(view, false) : nullptr;
    return load && load->operation;
}

}  // namespace kit
