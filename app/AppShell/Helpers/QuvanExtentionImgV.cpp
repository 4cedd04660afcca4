#include "QuvanExtentionImgV.h"

#include "QVImageUtil.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

namespace QuvanExtentionImgV {

void qv_setImgVWithUrlStr(kit::ImageView* imageView, const QString& urlStr, qint32 size, qint32 ratio,
                          const QString& placeHolderStr)
{
    if (!imageView)
        return;
    QString address = urlStr.isEmpty() ? QString() : QVImageUtil::getActImageUrl(urlStr, size, ratio);
    // The server keeps every size as JPEG.
    for (const QStringView other : {u".png", u".gif"}) {
        if (address.contains(other))
            address.replace(other.toString(), QStringLiteral(".jpg"));
    }
    // An address the URL rules refuse loads nothing, as no address does; either way the
    // view's earlier load is cancelled, so it cannot arrive over the placeholder.
    const QUrl url(address, QUrl::StrictMode);
    kit::setImageWithURL(imageView, url.isValid() ? url : QUrl(), kit::Image::named(placeHolderStr),
                         kit::ImageLoader::RetryFailed);
}

}  // namespace QuvanExtentionImgV
