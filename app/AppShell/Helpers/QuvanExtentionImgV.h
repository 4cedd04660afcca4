#pragma once

#include <QString>

namespace kit {
class ImageView;
}

// The image view's loading of server pictures in the size that suits it.
namespace QuvanExtentionImgV {

// Shows the application image `placeHolderStr` and, for a non-empty address, loads the
// address's size for `size` twelfths of 800 pixels and the ratio kind (QVImageUtil), with
// ".png" and ".gif" asked for as ".jpg", retrying an address that failed before. Without an
// address, or with one that is not a URL, only the placeholder shows and nothing is loaded.
void qv_setImgVWithUrlStr(kit::ImageView* imageView, const QString& urlStr, qint32 size, qint32 ratio,
                          const QString& placeHolderStr);

}  // namespace QuvanExtentionImgV
