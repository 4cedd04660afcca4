#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"

#include "kit/foundation/Guarded.h"

#include <cmath>

const QString UIHouseDetailPreferentialCell::kReuseIdentifier = QStringLiteral("house_detail_preferential_cell");

namespace {

constexpr qint64 kDay = 86400;

QString box(qint64 value)
{
    return value > 9 ? QString::number(value) : QStringLiteral("0") + QString::number(value);
}

}  // namespace

UIHouseDetailPreferentialCell* UIHouseDetailPreferentialCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new UIHouseDetailPreferentialCell(reuseIdentifier);
    buildUIHouseDetailPreferentialCell(cell);
    return cell;
}

UIHouseDetailPreferentialCell::UIHouseDetailPreferentialCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

UIHouseDetailPreferentialCell::~UIHouseDetailPreferentialCell()
{
    stop();
}

UIHouseDetailPreferentialCell::Display UIHouseDetailPreferentialCell::display(qint64 seconds, int type)
{
    // What has run out shows as nothing left, never as negative boxes.
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 days = s / kDay;
    QString caption = type == kQueue ? QStringLiteral("排号倒计时") : QStringLiteral("秒杀倒计时");
    if (s >= kDay)
        caption += QStringLiteral("    %1天").arg(days);
    const qint64 hours = s / 3600 - 24 * days;
    const qint64 minutes = s / 60 - 60 * (s / 3600);
    return {caption, box(hours), box(minutes), box(s % 60)};
}

void UIHouseDetailPreferentialCell::show(qint64 seconds)
{
    const Display shown = display(seconds, type_);
    if (timeLabel)
        timeLabel->setText(shown.caption);
    if (hourLabel)
        hourLabel->setText(shown.hours);
    if (minuteLabel)
        minuteLabel->setText(shown.minutes);
    if (secondLabel)
        secondLabel->setText(shown.seconds);
}

void UIHouseDetailPreferentialCell::setSeconds(qint64 seconds)
{
    stop();
    seconds_ = seconds;
    if (seconds <= 0)
        return;
    show(seconds);
    // The cell stops its timer when it goes; the guard covers a tick already on its way.
    timer_ = kit::Timer::scheduled(1.0, true, kit::guarded(this, [this](kit::Timer&) { countDown(); }));
}

void UIHouseDetailPreferentialCell::countDown()
{
    if (seconds_ <= 0) {
        stop();
        return;
    }
    const double left = date_.secondsSince(kit::Date::fromSeconds(kit::Clock::now()));
    const qint64 whole = static_cast<qint64>(std::floor(left + 1e-6));
    show(whole);
    if (whole <= 0)
        stop();
}

void UIHouseDetailPreferentialCell::stop()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void UIHouseDetailPreferentialCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    stop();
}
