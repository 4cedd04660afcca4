#include "AppShell/Helpers/CodeCountdownModel.h"

CodeCountdownModel::CodeCountdownModel(Texts texts) : texts_(std::move(texts)) {}

CodeCountdownModel::~CodeCountdownModel()
{
    // The countdown is its owner's: it ends with it rather than firing into an owner that went.
    endTimer();
}

void CodeCountdownModel::start()
{
    remaining_ = kSeconds;
    endTimer();
    timer_ = kit::Timer::scheduled(1.0, true, [this](kit::Timer&) {
        if (!tick())
            endTimer();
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
    remaining_ = 0;
    endTimer();
}

QString CodeCountdownModel::title() const
{
    if (!isRunning())
        return texts_.idle;
    return QString(texts_.counting).replace(QStringLiteral("%1"), QString::number(remaining_));
}

void CodeCountdownModel::endTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}
