#include "PBWebCache.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

namespace PBWebCache {

void setImageURL(kit::ImageView* imageView, const QUrl& url, const kit::Image& placeholder)
{
    kit::setImageWithURL(imageView, url, placeholder, kit::ImageLoader::RetryFailed | kit::ImageLoader::LowPriority);
}

void setImageURLStr(kit::ImageView* imageView, const QString& urlStr, const kit::Image& placeholder)
{
    setImageURL(imageView, QUrl(urlStr, QUrl::StrictMode), placeholder);
}

}  // namespace PBWebCache
