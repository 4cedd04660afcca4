#pragma once

#include "kit/ui/View.h"

#include <QColor>

#include <optional>

// The ring that fills clockwise from the top while a photo loads, its two ends rounded off by
// small discs.
class PBPhotoProgressView : public kit::View {
    Q_OBJECT

public:
    explicit PBPhotoProgressView(const QRectF& frame = QRectF());

    float progress() const { return progress_; }
    // 0 to 1; redraws.
    void setProgress(float progress);
    // Black at alpha 0.7 unless set.
    QColor trackTintColor();
    void setTrackTintColor(const QColor& color);
    // White unless set.
    QColor progressTintColor();
    void setProgressTintColor(const QColor& color);

    // The ring for `progress` in a rectangle, on a transparent ground: a disc in the track colour,
    // a sector in the progress colour from the top clockwise, the end discs, and the middle cut out.
    static QImage drawRing(const QSizeF& size, double scale, float progress, const QColor& track, const QColor& fill);

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    float progress_ = 0;
    std::optional<QColor> trackTintColor_;
    std::optional<QColor> progressTintColor_;
};
