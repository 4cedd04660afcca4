#pragma once

#include "Image.h"
#include "View.h"
#include "kit/foundation/Timer.h"

#include <vector>

namespace kit {

// A picture in a view, fitted by the content mode; or a sequence of pictures played in turn
// (animationImages over animationDuration seconds on the process clock). Not interactive
// unless told so.
class ImageView : public View {
    Q_OBJECT

public:
    explicit ImageView(const QRectF& frame = QRectF());
    explicit ImageView(const Image& image);

    Image image() const { return image_; }
    void setImage(const Image& image);
    Image highlightedImage() const { return highlightedImage_; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    void setAnimationImages(const std::vector<Image>& images) { animationImages_ = images; }
    const std::vector<Image>& animationImages() const { return animationImages_; }
    double animationDuration = 0;
    int animationRepeatCount = 0;  // 0: forever
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The picture shown now (the current frame while animating).
    Image displayedImage() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    // Clipped to rounded corners (a head picture, round), the picture is cut by a smooth edge,
    // transparent outside it, at the device's pixels.
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // While it holds no subviews, which a widget mask would have to clip.
    bool clipsRoundItself() const override;
    void addSubview(View* view) override;

    // Where an image of `imageSize` is drawn in `bounds` for a content mode.
    static QRectF placement(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode);

private:
    // The picture drawn in `rect` with the corners cut smoothly, made again only when the
    // picture, the size at the device's pixels, the corners or the content mode change: rows
    // paint the same heads again and again.
    const QImage& roundedPicture(const Image& image, const QRectF& rect, const QSize& pixels) const;
    // The picture placed by the content mode, within `rect`.
    void drawPicture(QPainter& painter, const Image& image, const QRectF& rect) const;

    struct Rounded {
        qint64 picture = 0;
        QSize pixels;
        double radius = 0;
        ContentMode mode = ContentMode::ScaleToFill;
        QImage drawn;
    };
    mutable Rounded rounded_;
    Image image_;
    Image highlightedImage_;
    bool highlighted_ = false;
    std::vector<Image> animationImages_;
    bool animating_ = false;
    size_t frame_ = 0;
    int cycles_ = 0;
    Ref<Timer> timer_;
};

}  // namespace kit
