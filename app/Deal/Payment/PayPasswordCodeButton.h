#pragma once

#include "Deal/Payment/SetSecurityCodeModel.h"
#include "kit/foundation/Timer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

#include <QObject>
#include <QPointer>

// The code button of the pay password forms with its countdown: a send shows "已发送..." on the
// disabled button and the seconds left in the label beside it, one second less each second; the
// 60th second, or `stop` (a refused or failed request, another way chosen), gives the button back
// ("获取验证码") and hides the label. It works on its screen's outlets, whichever widgets the
// layout put there, and its ticks end with the screen.
class PayPasswordCodeButton {
public:
    PayPasswordCodeButton(QObject* screen, const QPointer<kit::Button>& button, const QPointer<kit::Label>& label);
    ~PayPasswordCodeButton();
    PayPasswordCodeButton(const PayPasswordCodeButton&) = delete;
    PayPasswordCodeButton& operator=(const PayPasswordCodeButton&) = delete;

    void start();
    void stop();
    const SetSecurityCodeModel::Countdown& countdown() const { return countdown_; }

private:
    void tick();

    QObject* screen_;
    const QPointer<kit::Button>& button_;
    const QPointer<kit::Label>& label_;
    SetSecurityCodeModel::Countdown countdown_;
    kit::Ref<kit::Timer> timer_;
};
