/*
 * Runs the resend wait of a code button: start disables the button and sets a repeating one-second
 * timer, each tick moves the countdown and its label on, and stop puts button and label back,
 * whether called from outside or by the last tick.
 */
#include "Deal/Payment/PayPasswordCodeButton.h"

#include "kit/foundation/Guarded.h"

// The two QPointers are kept by reference and read at each use, so the layout may fill them after
// construction, but they must outlive this object.
PayPasswordCodeButton::PayPasswordCodeButton(QObject* screen, const QPointer<kit::Button>& button,
                                             const QPointer<kit::Label>& label)
    : screen_(screen), button_(button), label_(label)
{
}

PayPasswordCodeButton::~PayPasswordCodeButton()
{
    // The countdown is the screen's: it ends with it rather than firing into a screen that went.
    if (timer_)
        timer_->invalidate();
}

void PayPasswordCodeButton::start()
{
    countdown_.start();
    if (button_) {
        button_->setTitle(QStringLiteral("已发送..."));
        button_->setEnabled(false);
    }
    if (label_) {
        label_->setText(countdown_.label());
        label_->setHidden(false);
    }
    // A second start must end the running timer first, or two timers would tick the one countdown
    // twice a second.
    if (timer_)
        timer_->invalidate();
    timer_ = kit::Timer::scheduled(1.0, true, kit::guarded(screen_, [this](kit::Timer&) { tick(); }));
}

void PayPasswordCodeButton::tick()
{
    // True means the wait is over; the early return keeps the label stop has just hidden from
    // being written again.
    if (countdown_.tick()) {
        stop();
        return;
    }
    if (label_)
        label_->setText(countdown_.label());
}

void PayPasswordCodeButton::stop()
{
    countdown_.cancel();
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    if (button_) {
        button_->setTitle(QStringLiteral("获取验证码"));
        button_->setEnabled(true);
    }
    if (label_)
        label_->setHidden(true);
}
