#pragma once

#include "AppShell/Widgets/ParticleEmitter.h"
#include "kit/foundation/Timer.h"
#include "kit/ui/View.h"

// A view that draws a ParticleEmitter's particles, stepping it 30 times a second on the process
// clock while the view lives. The decorative emitter views configure its emitter.
class ParticleView : public kit::View {
    Q_OBJECT

public:
    static constexpr double kFrame = 1.0 / 30;

    explicit ParticleView(const QRectF& frame);
    ~ParticleView() override;

    ParticleEmitter& emitter() { return emitter_; }
    // Seconds since the view was made, as its clock moved.
    double elapsed() const { return elapsed_; }

    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    // Each frame, before the emitter steps.
    virtual void advance(double seconds);
    // Under the particles.
    virtual void drawBackground(QPainter& painter);

private:
    ParticleEmitter emitter_;
    kit::Ref<kit::Timer> timer_;
    double elapsed_ = 0;
};
