#pragma once

#include "Image.h"
#include "ImageView.h"
#include "kit/net/ImageLoader.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace kit {

// The loaded picture as the view shows it (pixels at their size in points), or a null image
// with the error.
using ImageViewCompletion = std::function<void(const Image& image, const std::optional<Error>& error,
                                               ImageCacheType cacheType, const QUrl& url)>;

// Loads the picture at `url` into the view through the shared ImageLoader (decoded for the view's
// size when the view was told so, below). The placeholder is
// shown at once (a null placeholder empties the view); the picture replaces it when it
// arrives, and a failure leaves the placeholder. A picture the loader holds in memory is shown
// before this returns. A new load into the same view cancels the one before, whose completion
// is then never called; so does deleting the view.
void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder = Image(),
                     ImageLoader::Options options = 0, ImageLoader::Progress progress = nullptr,
                     ImageViewCompletion completed = nullptr);

// Loads into the view decode the picture just large enough to cover the view's bounds (for the
// content modes that fit the picture to them), keeping its size in points. For views that only
// ever show it at that size, such as list rows; a view that zooms needs the whole picture.
void setDecodesForShownSize(ImageView* view, bool on);

// Stops the view's load, if any, without touching what it shows; its completion is never called.
void cancelCurrentImageLoad(ImageView* view);

// The address last given to setImageWithURL for the view (empty before the first).
QUrl imageURL(const ImageView* view);
// The same address as text (QUrl::toString), made once for each address given: a list asks at
// every row it fills whether the row's picture is the one its view shows already.
QString imageURLText(const ImageView* view);

// Whether a load into the view is still under way (its picture or failure yet to come).
bool isLoadingImage(const ImageView* view);

}  // namespace kit
