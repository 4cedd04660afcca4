#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/Image.h"

#include <QColor>
#include <QString>

namespace kit {
class ImageView;
class Label;
}  // namespace kit

// The app's own on/off switch: a rounded track with a round knob sliding between its ends,
// optional pictures and short titles for the two states (the on side is the left part, uncovered
// while the knob sits at the right end), and a knob that widens while a finger is on it.
// A tap of 0.2 seconds or less toggles it; a longer touch decides by the side it is lifted on.
// A change made by a touch sends ValueChanged; setOn() from code never does.
class QVSwitch : public kit::Control {
    Q_OBJECT

public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kTapDuration = 0.2;

    // 50 by 30 at the origin.
    QVSwitch();
    // An empty frame gives (0, 0, 50, 30).
    explicit QVSwitch(const QRectF& frame);
    ~QVSwitch() override;

    bool isOn() const { return on_; }
    void setOn(bool on);
    void setOn(bool on, bool animated);
    // The look of a state, without changing the state.
    void showOn(bool animated);
    void showOff(bool animated);

    bool isRounded() const { return isRounded_; }
    void setIsRounded(bool rounded);
    QColor inactiveColor() const { return inactiveColor_; }
    void setInactiveColor(const QColor& color);
    // Stored only: it shows at the next touch.
    QColor activeColor() const { return activeColor_; }
    void setActiveColor(const QColor& color) { activeColor_ = color; }
    QColor onColor() const { return onColor_; }
    void setOnColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    QColor knobColor() const { return knobColor_; }
    void setKnobColor(const QColor& color);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    kit::Image onImage() const { return onImage_; }
    void setOnImage(const kit::Image& image);
    kit::Image offImage() const { return offImage_; }
    void setOffImage(const kit::Image& image);
    QString onTitle() const { return onTitle_; }
    void setOnTitle(const QString& title);
    QString offTitle() const { return offTitle_; }
    void setOffTitle(const QString& title);

    // The parts, back to front.
    kit::View* background() const { return background_; }
    kit::ImageView* onImageView() const { return onImageView_; }
    kit::ImageView* offImageView() const { return offImageView_; }
    kit::Label* onLab() const { return onLab_; }
    kit::Label* offLab() const { return offLab_; }
    kit::View* knob() const { return knob_; }
    bool isAnimating() const { return isAnimating_; }
    double startTime() const { return startTime_; }

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setup();
    double knobWidth() const;
    void setKnobFrame(const QRectF& frame);
    void applyCornerRadii();
    // Runs `change` as a 0.3-second move; isAnimating holds until the last move started ends.
    void animateKnob(const std::function<void()>& change);
    void moveToOn();
    void moveToOff();

    bool on_ = false;
    bool isRounded_ = true;
    QColor inactiveColor_;
    QColor activeColor_;
    QColor onColor_;
    QColor borderColor_;
    QColor knobColor_;
    QColor shadowColor_;
    kit::Image onImage_;
    kit::Image offImage_;
    QString onTitle_;
    QString offTitle_;

    kit::View* background_ = nullptr;
    kit::ImageView* onImageView_ = nullptr;
    kit::ImageView* offImageView_ = nullptr;
    kit::Label* onLab_ = nullptr;
    kit::Label* offLab_ = nullptr;
    kit::View* knobShadow_ = nullptr;
    kit::View* knob_ = nullptr;

    double startTime_ = 0;
    bool isAnimating_ = false;
    quint64 animation_ = 0;
};
