#pragma once

#include "AppShell/Widgets/ParticleView.h"

#include <QPainterPath>

// Stars and glows streaming in every direction from a point that runs along a path, once every
// four seconds, for ever.
class LYMovePathView : public ParticleView {
    Q_OBJECT

public:
    static constexpr double kLap = 4;

    LYMovePathView(const QRectF& frame, const QPainterPath& movePath);

protected:
    void advance(double seconds) override;

private:
    QPainterPath movePath_;
};
