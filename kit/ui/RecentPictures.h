#pragma once

#include "kit/ui/View.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <utility>

namespace kit {

// What a picture was drawn for at the device's pixels: the picture, how it fills the view, the
// view's size, the painter's scale and the fraction of a device pixel the view sits at.
struct DevicePictureKey {
    qint64 picture = 0;
    View::ContentMode mode = View::ContentMode::ScaleAspectFill;
    QSizeF size;
    double scaleX = 0;
    double scaleY = 0;
    QPointF phase;
    bool operator==(const DevicePictureKey&) const = default;

    // The device pixels a drawing for this key covers.
    QSize pixels() const
    {
        return QSize(static_cast<int>(std::ceil(size.width() * scaleX + phase.x())),
                     static_cast<int>(std::ceil(size.height() * scaleY + phase.y())));
    }
};

// The last `Kept` pictures drawn, the latest first, so that rows showing the same picture at the
// same size draw it once. A key is anything that tells two drawings apart by ==.
template <std::size_t Kept, class Key = DevicePictureKey>
class RecentPictures {
public:
    // The picture kept for the key, now the latest; a null image when there is none.
    QImage find(const Key& key)
    {
        for (auto it = recent_.begin(); it != recent_.end(); ++it) {
            if (it->first == key) {
                if (it != recent_.begin())
                    std::rotate(recent_.begin(), it, it + 1);
                return recent_.front().second;
            }
        }
        return QImage();
    }

    void keep(const Key& key, const QImage& picture)
    {
        recent_.emplace_front(key, picture);
        if (recent_.size() > Kept)
            recent_.pop_back();
    }

private:
    std::deque<std::pair<Key, QImage>> recent_;
};

}  // namespace kit
