#pragma once

#include "kit/ui/Label.h"

// A label that can draw a line through its text (an old price beside the offer's).
class StrikeThroughLabel : public kit::Label {
    Q_OBJECT

public:
    explicit StrikeThroughLabel(const QRectF& frame = QRectF());

    bool strikeThroughEnabled() const { return strikeThroughEnabled_; }
    // Redraws at once.
    void setStrikeThroughEnabled(bool enabled);

    // Where the line goes in a drawing rectangle: across the text's width at half the height,
    // starting where the alignment puts the text.
    QRectF strikeThroughRect(const QRectF& rect) const;

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    bool strikeThroughEnabled_ = false;
};
