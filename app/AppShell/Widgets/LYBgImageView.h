#pragma once

#include "AppShell/Widgets/ParticleView.h"

// A background: "bg1.png" under "bg2.png", which turns once in 200 seconds, with slow stars
// drifting over both.
class LYBgImageView : public ParticleView {
    Q_OBJECT

public:
    static constexpr double kTurn = 200;

    explicit LYBgImageView(const QRectF& frame);
    // The turn of the upper picture now, in radians.
    double rotation() const;

protected:
    void drawBackground(QPainter& painter) override;
};
