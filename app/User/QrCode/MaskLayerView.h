#pragma once

#include "kit/ui/View.h"

#include <QRectF>

// The dimmed camera picture around the scanner's square: the whole view is shaded except
// `clearRect`, which shows the picture under it as it is.
class MaskLayerView : public kit::View {
    Q_OBJECT

public:
    explicit MaskLayerView(const QRectF& frame = QRectF());

    QRectF clearRect() const { return clearRect_; }
    void setClearRect(const QRectF& rect);

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QRectF clearRect_;
};
