#pragma once

#include "kit/ui/Label.h"

// A label made in one call: a text in a font, left-aligned on a clear ground.
class LIXCustomizeLabel : public kit::Label {
    Q_OBJECT

public:
    explicit LIXCustomizeLabel(const QRectF& frame = QRectF());
    LIXCustomizeLabel(const QRectF& frame, const QString& text, const QFont& font);
};
