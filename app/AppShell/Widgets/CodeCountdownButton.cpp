/*
 * Mirrors a countdown model onto a button and an optional seconds label. Starting, stopping and
 * each change the model reports end in show, which reads the model's state afresh.
 */
#include "AppShell/Widgets/CodeCountdownButton.h"

#include "AppShell/Style/AppStyle.h"

// The outlets are kept by reference, so the QPointers themselves must outlive this object; the
// widgets they point to may come later or go earlier.
CodeCountdownButton::CodeCountdownButton(CodeCountdownModel::Texts texts, RunningTitle where,
                                         const QPointer<kit::Button>& button, const QPointer<kit::Label>* seconds)
    : where_(where), button_(button), seconds_(seconds), countdown_(std::move(texts))
{
    countdown_.onChange([this] { show(); });
}

void CodeCountdownButton::start()
{
    countdown_.start();
    show();
}

void CodeCountdownButton::stop()
{
    countdown_.stop();
    show();
}

void CodeCountdownButton::show()
{
    const bool running = countdown_.isRunning();
    if (button_) {
        if (running && where_ == RunningTitle::Disabled) {
            button_->setTitle(countdown_.title(), kit::Control::Disabled);
            button_->setTitleColor(AppStyle::Colour::muted, kit::Control::Disabled);
        } else {
            button_->setTitle(countdown_.title());
        }
        button_->setEnabled(countdown_.buttonEnabled());
    }
    if (seconds_ && *seconds_) {
        // The text is left alone once the countdown is over, as the label is hidden then.
        if (running)
            (*seconds_)->setText(countdown_.secondsText());
        (*seconds_)->setHidden(!running);
    }
}
