#pragma once

#include "kit/ui/Image.h"

#include <QString>
#include <QUrl>

namespace kit {
class ImageView;
}

// Loading a picture into an image view the way the photo browser does: retrying an address
// that failed before, behind the other downloads.
namespace PBWebCache {

void setImageURL(kit::ImageView* imageView, const QUrl& url, const kit::Image& placeholder);
// The same from an address text; text that is not an address shows the placeholder alone.
void setImageURLStr(kit::ImageView* imageView, const QString& urlStr, const kit::Image& placeholder);

}  // namespace PBWebCache
