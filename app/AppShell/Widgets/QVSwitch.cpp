/*
 * Draws a sliding switch and turns touches into state changes. The state on_ changes only in
 * setOn(), while showOn() and showOff() move the knob and recolour the track, so a drag can
 * preview either side without deciding anything. A press widens the knob, moves preview a side,
 * and the release picks the new state and sends ValueChanged if it differs. Animated moves go
 * through animateKnob(), whose flag keeps layoutSubviews() from placing the knob while it slides.
 */
#include "QVSwitch.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Clock.h"
#include "kit/ui/Animation.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

const QRectF kDefaultFrame(0, 0, 50, 30);

// Seconds since 1970 in a double are only exact to about a microsecond, so a touch lifted
// exactly at the tap limit must not fall out of it by rounding.
constexpr double kClockSlack = 1e-6;

// The knob's soft shadow, drawn from the knob's layer settings around the knob (a view cannot
// paint outside itself, so the shadow is a view of its own right under the knob).
class KnobShadow final : public kit::View {
public:
    static constexpr double kMargin = 6;

    explicit KnobShadow(const kit::View* knob) : knob_(knob) { setUserInteractionEnabled(false); }

    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        // The layer is read at each paint, so a change to the knob's look only needs an update()
        // of this view.
        const kit::Layer& look = knob_->layer();
        if (look.shadowOpacity <= 0)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        // The view is kMargin larger than the knob on each side, so shrinking by that gives back
        // the knob's outline. With a shadow radius of 2 and an offset of 3 the shadow reaches 5
        // below the knob, inside the margin of 6.
        const QRectF shape = rect.adjusted(kMargin, kMargin, -kMargin, -kMargin).translated(look.shadowOffset);
        const double radius = look.cornerRadius;
        // A blur of the shadow radius, built from a few widening rings of falling strength.
        const int rings = 4;
        // With a radius of 2 the rings grow by 2, 1.5, 1, 0.5 and 0. At an opacity of 0.5 each of
        // the five fills has alpha 0.1, which replaces the colour's own; they overlap, so the
        // shadow is about 0.41 strong in the middle and 0.1 at its edge.
        for (int i = rings; i >= 0; --i) {
            const double grow = look.shadowRadius * i / rings;
            QColor colour = look.shadowColor;
            colour.setAlphaF(static_cast<float>(look.shadowOpacity / (rings + 1)));
            QPainterPath path;
            path.addRoundedRect(shape.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
            painter.fillPath(path, colour);
        }
    }

private:
    const kit::View* knob_;
};

}  // namespace

QVSwitch::QVSwitch() : QVSwitch(kDefaultFrame) {}

QVSwitch::QVSwitch(const QRectF& frame) : kit::Control(frame.isEmpty() ? kDefaultFrame : frame)
{
    setup();
}

QVSwitch::~QVSwitch() = default;

void QVSwitch::setup()
{
    on_ = false;
    isRounded_ = true;
    inactiveColor_ = AppStyle::Colour::clear;
    activeColor_ = AppStyle::Colour::switchTrack();
    onColor_ = AppStyle::Colour::switchOn();
    borderColor_ = AppStyle::Colour::switchBorder();
    knobColor_ = AppStyle::Colour::white;
    shadowColor_ = AppStyle::Colour::switchShadow();

    const double w = bounds().width();
    const double h = bounds().height();

    background_ = new kit::View(QRectF(0, 0, w, h));
    background_->setBackgroundColor(AppStyle::Colour::clear);
    background_->setCornerRadius(h / 2);
    background_->setBorder(1, borderColor_);
    background_->setUserInteractionEnabled(false);
    addSubview(background_);

    onImageView_ = new kit::ImageView(QRectF(0, 0, w - h, h));
    onImageView_->setAlpha(0);
    onImageView_->setContentMode(ContentMode::Center);
    addSubview(onImageView_);

    offImageView_ = new kit::ImageView(QRectF(h, 0, w - h, h));
    offImageView_->setAlpha(1);
    offImageView_->setContentMode(ContentMode::Center);
    addSubview(offImageView_);

    // The titles are not faded as the pictures are, because the knob hides the unused side. In a
    // 50 by 30 switch the on side spans 0 to 20 and the off side 30 to 50, while the knob covers 1
    // to 29 when off and 21 to 49 when on.
    onLab_ = new kit::Label(QRectF(0, 0, w - h, h));
    onLab_->setFont(AppStyle::Font::strong());
    onLab_->setTextColor(AppStyle::Colour::white);
    onLab_->setTextAlignment(Qt::AlignCenter);
    addSubview(onLab_);

    offLab_ = new kit::Label(QRectF(h, 0, w - h, h));
    offLab_->setFont(AppStyle::Font::strong());
    offLab_->setTextColor(AppStyle::Colour::switchOffText());
    offLab_->setTextAlignment(Qt::AlignCenter);
    addSubview(offLab_);

    knob_ = new kit::View();
    kit::Layer knobLook;
    // Half the knob's height of h - 2, which makes it a circle: 14 for a knob of 28.
    knobLook.cornerRadius = h / 2 - 1;
    knobLook.shadowColor = shadowColor_;
    knobLook.shadowRadius = 2;
    knobLook.shadowOpacity = 0.5;
    knobLook.shadowOffset = QPointF(0, 3);
    knobLook.masksToBounds = false;
    knob_->setLayer(knobLook);
    knob_->setBackgroundColor(knobColor_);
    knob_->setUserInteractionEnabled(false);
    // The shadow reads the knob's layer, so the knob must exist first; it is added before the knob
    // to lie beneath it.
    knobShadow_ = new KnobShadow(knob_);
    addSubview(knobShadow_);
    addSubview(knob_);
    setKnobFrame(QRectF(1, 1, h - 2, h - 2));
}

// At a height of 30 the knob is 28 wide at rest and 33 under a touch.
double QVSwitch::knobWidth() const
{
    const double h = bounds().height();
    return isTracking() ? h + 3 : h - 2;
}

// Move the knob only through here: the shadow is a separate view and would stay behind if the
// knob's frame were set directly.
void QVSwitch::setKnobFrame(const QRectF& frame)
{
    knob_->setFrame(frame);
    const double m = KnobShadow::kMargin;
    knobShadow_->setFrame(frame.adjusted(-m, -m, m, m));
    knobShadow_->update();
}

// The knob is inset by 1, so its radius is 1 less than the track's and the two curves run
// parallel, 14 inside 15 at a height of 30.
void QVSwitch::applyCornerRadii()
{
    const double h = bounds().height();
    background_->setCornerRadius(isRounded_ ? h / 2 : 2);
    knob_->setCornerRadius(isRounded_ ? h / 2 - 1 : 2);
    knobShadow_->update();
}

// --- State

void QVSwitch::setOn(bool on)
{
    setOn(on, false);
}

// Sends no event; the release handler does that itself after comparing the old and new states.
void QVSwitch::setOn(bool on, bool animated)
{
    on_ = on;
    if (on)
        showOn(animated);
    else
        showOff(animated);
}

void QVSwitch::showOn(bool animated)
{
    if (animated)
        animateKnob([this] { moveToOn(); });
    else
        moveToOn();
}

void QVSwitch::showOff(bool animated)
{
    if (animated)
        animateKnob([this] { moveToOff(); });
    else
        moveToOff();
}

void QVSwitch::moveToOn()
{
    const double width = knobWidth();
    const QRectF k = knob_->frame();
    // The right edge stays 1 short of the track's end, so a wider knob grows to the left: in a 50
    // by 30 switch x is 21 at rest and 16 under a touch.
    setKnobFrame(QRectF(bounds().width() - width - 1, k.y(), width, k.height()));
    background_->setBackgroundColor(onColor_);
    background_->setBorder(background_->layer().borderWidth, onColor_);
    onImageView_->setAlpha(1);
    offImageView_->setAlpha(0);
}

void QVSwitch::moveToOff()
{
    const QRectF k = knob_->frame();
    setKnobFrame(QRectF(1, k.y(), knobWidth(), k.height()));
    // The active colour is for a touch in progress; once the touch has ended, the same call paints
    // the inactive one.
    background_->setBackgroundColor(isTracking() ? activeColor_ : inactiveColor_);
    background_->setBorder(background_->layer().borderWidth, borderColor_);
    onImageView_->setAlpha(0);
    offImageView_->setAlpha(1);
}

void QVSwitch::animateKnob(const std::function<void()>& change)
{
    // A newer move takes over from one under way; only the last one's end clears the flag.
    isAnimating_ = true;
    // If a press starts move 1 and the release starts move 2 before it ends, the end of move 1
    // finds the counter at 2 and leaves the flag set for move 2.
    const quint64 generation = ++animation_;
    kit::animate(kAnimationDuration, change, kit::guarded(this, [this, generation](bool) {
                     if (animation_ == generation)
                         isAnimating_ = false;
                 }));
}

// --- Properties

void QVSwitch::setIsRounded(bool rounded)
{
    isRounded_ = rounded;
    applyCornerRadii();
}

void QVSwitch::setInactiveColor(const QColor& color)
{
    inactiveColor_ = color;
    // During a touch the off track wears activeColor_, and when on it wears onColor_. The new
    // colour is then only stored, and the next moveToOff() without a touch shows it.
    if (!on_ && !isTracking())
        background_->setBackgroundColor(color);
}

void QVSwitch::setOnColor(const QColor& color)
{
    onColor_ = color;
    if (on_ && !isTracking()) {
        background_->setBackgroundColor(color);
        background_->setBorder(background_->layer().borderWidth, color);
    }
}

void QVSwitch::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    // While the switch is on, the border is drawn in onColor_, so the new colour waits for
    // moveToOff().
    if (!on_)
        background_->setBorder(background_->layer().borderWidth, color);
}

void QVSwitch::setKnobColor(const QColor& color)
{
    knobColor_ = color;
    knob_->setBackgroundColor(color);
}

void QVSwitch::setShadowColor(const QColor& color)
{
    shadowColor_ = color;
    // The shadow is painted by another view from this layer, so both the layer and that view's
    // repaint are needed.
    kit::Layer look = knob_->layer();
    look.shadowColor = color;
    knob_->setLayer(look);
    knobShadow_->update();
}

void QVSwitch::setOnImage(const kit::Image& image)
{
    onImage_ = image;
    onImageView_->setImage(image);
}

void QVSwitch::setOffImage(const kit::Image& image)
{
    offImage_ = image;
    offImageView_->setImage(image);
}

void QVSwitch::setOnTitle(const QString& title)
{
    onTitle_ = title;
    onLab_->setText(title);
}

void QVSwitch::setOffTitle(const QString& title)
{
    offTitle_ = title;
    offLab_->setText(title);
}

// --- Touches

void QVSwitch::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, since isTracking() tells afterwards whether the
    // touch was taken.
    kit::Control::mousePressEvent(event);
    if (!isTracking())
        return;
    startTime_ = kit::Clock::now();
    const double h = bounds().height();
    animateKnob([this, h] {
        const QRectF k = knob_->frame();
        if (on_) {
            // When on, the knob widens leftwards from its right edge; when off, it keeps its x and
            // widens to the right.
            setKnobFrame(QRectF(bounds().width() - (h + 3) - 1, k.y(), h + 3, k.height()));
            background_->setBackgroundColor(onColor_);
        } else {
            setKnobFrame(QRectF(k.x(), k.y(), h + 3, k.height()));
            background_->setBackgroundColor(activeColor_);
        }
    });
}

void QVSwitch::mouseMoveEvent(QMouseEvent* event)
{
    kit::Control::mouseMoveEvent(event);
    if (!isTracking())
        return;
    // Only a preview: on_ keeps its value until the release. In a switch 50 wide, x = 25 still
    // counts as the off side.
    if (event->position().x() > bounds().width() / 2)
        showOn(true);
    else
        showOff(true);
}

void QVSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isTracking()) {
        kit::Control::mouseReleaseEvent(event);
        return;
    }
    const QPointF at = event->position();
    // A scroll view that takes a touch over lets the control go by releasing it far outside
    // the window; that is a cancelled touch, not a lift on the off side.
    const bool cancelled = !window() || !QRectF(window()->rect()).contains(mapTo(window(), at));
    // The base class's release may run code that destroys the switch, so no member is touched
    // before this pointer is checked.
    QPointer<QVSwitch> alive(this);
    kit::Control::mouseReleaseEvent(event);
    if (!alive)
        return;
    // Undoes any preview from the drag by showing the state that on_ still holds; nothing is sent.
    if (cancelled) {
        if (on_)
            showOn(true);
        else
            showOff(true);
        return;
    }
    const bool wasOn = on_;
    bool newState;
    // A tap flips the state wherever it lands, so it does send the event. The knob drops to its
    // resting width at once, before the slide starts.
    if (kit::Clock::now() - startTime_ <= kTapDuration + kClockSlack) {
        const QRectF k = knob_->frame();
        setKnobFrame(QRectF(k.x(), k.y(), bounds().height() - 2, k.height()));
        newState = !on_;
    } else {
        // A longer touch takes the side it ends on: lifted at x = 40 of 50 it gives on, and no
        // event follows if the switch was on already.
        newState = at.x() > bounds().width() / 2;
    }
    setOn(newState, true);
    // Sent after setOn(), so a receiver that asks isOn() gets the new state.
    if (newState != wasOn)
        sendActionsForControlEvents(ValueChanged);
}

// --- Layout

void QVSwitch::layoutSubviews()
{
    // Placing the knob here would cut a running move short, so the frames are left alone until a
    // pass finds no move under way.
    if (isAnimating_)
        return;
    const double w = bounds().width();
    const double h = bounds().height();
    background_->setFrame(QRectF(0, 0, w, h));
    onImageView_->setFrame(QRectF(0, 0, w - h, h));
    offImageView_->setFrame(QRectF(h, 0, w - h, h));
    // These must match the resting places that moveToOn() and moveToOff() use, or the knob would
    // jump at the next layout.
    setKnobFrame(on_ ? QRectF(w - (h - 2) - 1, 1, h - 2, h - 2) : QRectF(1, 1, h - 2, h - 2));
    applyCornerRadii();
}
