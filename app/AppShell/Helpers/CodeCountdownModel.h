#pragma once

#include "AppShell/Helpers/CountdownClock.h"

#include <QString>

#include <functional>

// The countdown of a button that texts or mails a verification code, without widgets: a send
// starts it at 60, each second of its own CountdownClock takes one off, and the
// 60th second ends it; a refused or failed request may stop it at once. It says what the code button shows
// meanwhile: its title and whether it can be tapped, and the seconds left as a label beside it
// shows them. Each form words its button its own way (`Texts`).
class CodeCountdownModel {
public:
    static constexpr int kSeconds = 60;

    struct Texts {
        // The title while it runs; "%1" stands for the seconds left ("重新获取%1"), a text
        // without it stays as it is ("已发送...").
        QString counting;
        // The title when it does not run.
        QString idle = QStringLiteral("获取验证码");
    };

    explicit CodeCountdownModel(Texts texts);
    ~CodeCountdownModel();
    CodeCountdownModel(const CodeCountdownModel&) = delete;
    CodeCountdownModel& operator=(const CodeCountdownModel&) = delete;

    // Starts again from 60 and runs on the clock; `changed` is heard after each second it counts,
    // the one that ends it too.
    void start();
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }
    // One second passed (what the clock does each second); answers whether it still runs.
    bool tick();
    // Ends it now, its timer with it.
    void stop();

    bool isRunning() const { return remaining_ > 0; }
    int remaining() const { return remaining_; }
    QString title() const;
    bool buttonEnabled() const { return !isRunning(); }
    // The seconds left as the label beside the button shows them ("60").
    QString secondsText() const { return QString::number(remaining_); }

private:
    Texts texts_;
    int remaining_ = 0;
    std::function<void()> changed_;
    CountdownClock clock_;
};
