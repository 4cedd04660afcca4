/*
 * Counts a code button down from 60 to 0, with the title and the enabled state both derived from
 * the remaining seconds.
 */
#include "AppShell/Helpers/CodeCountdownModel.h"

CodeCountdownModel::CodeCountdownModel(Texts texts) : texts_(std::move(texts)) {}

CodeCountdownModel::~CodeCountdownModel() = default;

void CodeCountdownModel::start()
{
    remaining_ = kSeconds;
    clock_.start([this] {
        // Stopped before the listener is called, so a listener that starts the countdown again is
        // not cut off afterwards.
        if (!tick())
            clock_.stop();
        if (changed_)
            changed_();
    });
}

bool CodeCountdownModel::tick()
{
    if (remaining_ > 0)
        --remaining_;
    return isRunning();
}

void CodeCountdownModel::stop()
{
    // The listener is not called here, so the caller refreshes the button itself.
    remaining_ = 0;
    clock_.stop();
}

QString CodeCountdownModel::title() const
{
    if (!isRunning())
        return texts_.idle;
    return QString(texts_.counting).replace(QStringLiteral("%1"), QString::number(remaining_));
}
