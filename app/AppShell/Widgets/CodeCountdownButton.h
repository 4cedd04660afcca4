#pragma once

#include "AppShell/Helpers/CodeCountdownModel.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

#include <QPointer>

// A code button showing its CodeCountdownModel: disabled while it runs, with the countdown's title,
// and given back (the idle title, enabled) when it ends or stops. A label beside the button, if
// the form has one, shows the seconds left and hides when it is over. It works on the screen's
// outlets, whichever widgets the layout put there, and its ticks end with the screen.
class CodeCountdownButton {
public:
    // Where the running title goes: the button's normal title, or its disabled one in the muted
    // colour (the normal title keeps the idle text underneath).
    enum class RunningTitle { Normal, Disabled };

    CodeCountdownButton(CodeCountdownModel::Texts texts, RunningTitle where, const QPointer<kit::Button>& button,
                        const QPointer<kit::Label>* seconds = nullptr);
    CodeCountdownButton(const CodeCountdownButton&) = delete;
    CodeCountdownButton& operator=(const CodeCountdownButton&) = delete;

    void start();
    void stop();
    const CodeCountdownModel& countdown() const { return countdown_; }

private:
    void show();

    RunningTitle where_;
    const QPointer<kit::Button>& button_;
    const QPointer<kit::Label>* seconds_;
    CodeCountdownModel countdown_;
};
