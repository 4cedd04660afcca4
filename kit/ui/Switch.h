#pragma once

#include "Control.h"
#include "Tween.h"

namespace kit {

// The platform's on/off switch: a 51 x 31 rounded track with a round knob. A tap toggles it; a
// drag decides by the side it ends on. A change a person makes sends ValueChanged; setOn() from
// code never does. The knob slides for 0.25 seconds on the process clock when animated.
class Switch : public Control {
    Q_OBJECT

public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;
    static constexpr double kAnimationDuration = 0.25;

    explicit Switch(const QRectF& frame = QRectF());
    ~Switch() override;

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

    QColor onTintColor() const { return onTint_; }
    void setOnTintColor(const QColor& color);
    // The track's outline while off.
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& color);
    QColor thumbTintColor() const { return thumbTint_; }

    // The switch keeps its own size; only the origin of a frame counts.
    void setFrame(const QRectF& frame) override;
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& target, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void slideTo(double target, bool animated);

    bool on_ = false;
    double position_ = 0;  // where the knob is drawn: 0 at the off end, 1 at the on end
    bool pressed_ = false;
    bool dragged_ = false;
    double pressX_ = 0;
    QColor onTint_ = QColor::fromRgbF(0.30f, 0.85f, 0.39f);
    QColor tint_ = QColor(227, 227, 227);
    QColor thumbTint_ = QColor(255, 255, 255);
    Tween slide_;
};

}  // namespace kit
