#pragma once

#include "AppShell/Widgets/ParticleView.h"

// Fireworks: a rocket a second rises from the bottom edge and bursts into grey sparks.
class LYFireworksView : public ParticleView {
    Q_OBJECT

public:
    explicit LYFireworksView(const QRectF& frame);
};
